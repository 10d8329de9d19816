// The access-level view of the family's pages (VKD742, VKD741, VKD740): which attribute lists
// each level shows, and at the user and factory levels the instrument's edit attributes, read
// once per page and level. A model describes each page in a PageView; the routine is one.
#pragma once

#include <cstdint>

namespace vkd742 {

using RowCondition = bool (*)();
bool Always();
bool Never();

struct ViewRow {
  int record;
  uint16_t tag;
  int editList;  // the owner list is the next control; 0: no lists, the attribute is only read
  RowCondition present = Always;
  bool factoryShown = true;       // LuPV's lists keep their state at the factory level
  RowCondition hidden = Never;    // the lists hidden at both levels while it holds
  bool readAtUserLevel = true;    // false: read at the factory level only
};

struct ListSet {
  const int* ids;
  int count;
};
template <int N>
constexpr ListSet Lists(const int (&ids)[N]) {
  return {ids, N};
}

struct PageView {
  const ViewRow* rows;
  int count;
  int headings[2];  // 0: none
  // The row whose read marks the page; 0: the pass as a whole.
  int markingRecord;
  void (*closingRule)();
  bool closingAtOperatorLevel;
  uint8_t bit;  // the page's flag in the masks (the factory mask holds it in both bytes)
  ListSet operatorHidden = {nullptr, 0};  // lists of no row hidden at the operator level
  ListSet userHidden = {nullptr, 0};      // and at the user level
};

void NoClosingRule();
template <int N>
constexpr PageView ViewOf(const ViewRow (&rows)[N], uint8_t bit, int heading, int secondHeading = 0,
                          int markingRecord = 0, void (*closing)() = NoClosingRule, bool atOperatorLevel = false,
                          ListSet operatorHidden = {nullptr, 0}, ListSet userHidden = {nullptr, 0}) {
  return {rows, N, {heading, secondHeading}, markingRecord, closing, atOperatorLevel, bit, operatorHidden, userHidden};
}

// The rows the family's models share: the input pages (input 1 and 2), Comm and secrecy.
constexpr int kInputViewRows = 11;
extern const ViewRow Lvin1ViewRows[kInputViewRows];
extern const ViewRow Lvin2ViewRows[kInputViewRows];
extern const ViewRow CommViewRows[4];
extern const ViewRow SecrViewRows[3];

// Applies the level in force to the page on show, views[CurrentPageType] describing it.
void ApplyAccessView(const PageView* views, int count);

}  // namespace vkd742
