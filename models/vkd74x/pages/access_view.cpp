// The access-level view of the page on show: which attribute lists the level shows, and at the
// user and factory levels the instrument's attributes, read once per page and level. The level
// itself is the shell's (it follows EdPt).
#include <cstdlib>
#include <iterator>

#include "access_view.h"
#include "io_pages.h"
#include "vkd742_records.h"
#include "link/attribute_transfers.h"
#include "link/link_state.h"
#include "shell/app/main_window_state.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_form.h"
#include "shell/pages/page_host.h"

namespace vkd742 {

// Tables pair parameter records with their edit and owner lists, and one routine applies the
// access level to them. ApplyAccessView picks the PageView of the page on show, runs the view for
// the level and then the page's closing rule. The user and factory views end in ReadPass, which
// reads attributes only while the page's bits are missing from that level's mask. The masks keep
// their bits between calls, so at the user level a marked page gets its lists from WorkTable
// without new requests.
uint16_t UserAttrReadMask = 0;
uint16_t FactoryAttrReadMask = 0;

// With every bit set in both masks, ReadPass finds nothing due and sends no request. Read all runs
// this ahead of its input type and DAC mode rules.
void MarkEveryPageAttributesRead() {
  UserAttrReadMask = 0xFFFF;
  FactoryAttrReadMask = 0xFFFF;
}

// Row conditions and closing rules are called without a null test, so a table entry that needs
// none still has to hold one of these functions.
bool Always() { return true; }
bool Never() { return false; }
void NoClosingRule() {}


// A count above the rows the macro lists would compile and add an entry of record 0 whose present
// defaults to Always, and ReadPass would request it.
constexpr int kLvouRows = 14;

// Control ids run in pairs, edit list then owner list: 11 rows from 1204 take 1204 to 1225, so
// input 2 starts at 1226. The sensor and signal conditions fill present while hidden stays Never,
// so the factory view skips a row that fails them and does not hide it.
#define LVIN_ROWS(tag, o, first, sensor, signal)                                                              \
  {                                                                                                           \
    {kInputType + (o), tag, first}, {kDisplayPrecision + (o), tag, first + 2, sensor},                        \
        {kLogicInput + (o), tag, first + 4}, {kDecimalPoint + (o), tag, first + 6, signal},                   \
        {kLowLimit + (o), tag, first + 8, signal}, {kHighLimit + (o), tag, first + 10, signal},               \
        {kSquareRoot + (o), tag, first + 12, signal}, {kShift + (o), tag, first + 14},                        \
        {kSlope + (o), tag, first + 16}, {kFilterBand + (o), tag, first + 18}, { kFilter + (o), tag, first + 20 } \
  }
const ViewRow Lvin1ViewRows[kInputViewRows] = LVIN_ROWS(kChannel1, 0, 1204, Input1Sensor, Input1Signal);
const ViewRow Lvin2ViewRows[kInputViewRows] = LVIN_ROWS(kChannel2, kSecondBlockOffset, 1226, Input2Sensor, Input2Signal);
#undef LVIN_ROWS

// The same pairing over 14 rows takes 1248 to 1275 for channel 1 and 1276 to 1303 for channel 2;
// the Comm rows follow at 1304. A row inserted here needs a new id pair that the dialog has too.
#define LVOU_ROWS(tag, o, first, key, dac, regulator, registration)                                                                           \
  {                                                                                                            \
    {kSetpointLow + (o), tag, first}, {kSetpointHigh + (o), tag, first + 2},                                   \
        {kComparator + (o), tag, first + 4, key}, {kHysteresis + (o), tag, first + 6, key}, \
        {kOnDelay + (o), tag, first + 8, key}, {kOffDelay + (o), tag, first + 10, key},     \
        {kOnHold + (o), tag, first + 12, key}, {kOffHold + (o), tag, first + 14, key},      \
        {kErrorState + (o), tag, first + 16}, {kDacMode + (o), tag, first + 18, dac},                 \
        {kControlKind + (o), tag, first + 20, regulator},                                                  \
        {kProportionalBand + (o), tag, first + 22, regulator},                                             \
        {kRegistrationLow + (o), tag, first + 24, registration},                                           \
        { kRegistrationHigh + (o), tag, first + 26, registration }                                         \
  }
const ViewRow kLvou1View[kLvouRows] = LVOU_ROWS(kChannel1, 0, 1248, KeyOutput1, DacOutput1, DacRegulator1, DacRegistration1);
const ViewRow kLvou2View[kLvouRows] = LVOU_ROWS(kChannel2, kSecondBlockOffset, 1276, KeyOutput2, DacOutput2, DacRegulator2,
                                                  DacRegistration2);
#undef LVOU_ROWS

// The false is factoryShown: the factory view leaves the lists of these two rows as they are, but
// ReadPass still reads their attributes.
const ViewRow kLvopView[] = {
    {kLuPV, kNoIndexTag, 1190, Always, false}, {kSP, kChannel1, 1194},
    {kLuPV2, kNextAddressTag, 1196, Always, false}, {kSP2, kChannel2, 1198},
    {kDisplayMode, kNoIndexTag, 1200},         {kReturnTime, kNoIndexTag, 1202},
};
const ViewRow CommViewRows[4] = {{kAddress, kNoIndexTag, 1304},
                             {kAddressLength, kNoIndexTag, 1306},
                             {kBaudRate, kNoIndexTag, 1308},
                             {kAnswerDelay, kNoIndexTag, 1310}};
// A point row carries two conditions: present lets it be read and shown, hidden takes its lists
// away. Where neither holds, the view leaves the edit list as it was.
const ViewRow kCalibrationView[] = {{kCompensation, kNoIndexTag, 1312},
                                    {kCurrent1Low, kNoIndexTag, 1314, DacOutput1, true, KeyOutput1},
                                    {38, kNoIndexTag, 1316, DacOutput1, true, KeyOutput1},  // i1-1
                                    {39, kNoIndexTag, 1318, DacOutput2, true, KeyOutput2},  // i2-0
                                    {kCurrent2High, kNoIndexTag, 1320, DacOutput2, true, KeyOutput2}};
const ViewRow SecrViewRows[3] = {{kProtection, kNoIndexTag, 1322},
                             {kViewProtection, kNoIndexTag, 1324},
                             {kWriteProtection, kNoIndexTag, 1326}};

namespace {

// closingRule takes no argument, so the channel index, counted from 0, is bound here.
void ApplyInput1Rules() { ApplyInputTypeRules(0); }
void ApplyInput2Rules() { ApplyInputTypeRules(1); }
void ApplyOutput1Rules() { ApplyDacModeSelection(0); }
void ApplyOutput2Rules() { ApplyDacModeSelection(1); }

// In PageType order.
const PageView kPageViews[] = {
    ViewOf(kLvopView, 0x01, 284, 285),
    ViewOf(Lvin1ViewRows, 0x02, 286, 0, 0, ApplyInput1Rules),
    ViewOf(Lvin2ViewRows, 0x04, 287, 0, 0, ApplyInput2Rules),
    ViewOf(kLvou1View, 0x08, 288, 0, 0, ApplyOutput1Rules),
    ViewOf(kLvou2View, 0x10, 289, 0, 0, ApplyOutput2Rules),
    ViewOf(CommViewRows, 0x20, 290),
    // The calibration page counts as read only once i2-1 was read: with a key output 2 never.
    ViewOf(kCalibrationView, 0x40, 291, 0, kCurrent2High, ApplyCalibrationOutputRules, true),
    ViewOf(SecrViewRows, 0x80, 292),
};

// The page leaves its attribute lists out until one is wanted: one not made yet is hidden, and
// only hiding needs none made (Control); showing, enabling and transfers make it (ControlInUse).
HWND Control(int id) { return id ? GetDlgItem(CurrentPage, id) : nullptr; }
HWND ControlInUse(int id) { return id ? AttributeListOnShow(id) : nullptr; }
// An id of 0 gives no window and is ignored, so callers can pass an unused heading without a test.
void Show(int id, bool shown) {
  if (HWND control = shown ? ControlInUse(id) : Control(id)) ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}
void Enable(int id, bool enabled) {
  if (HWND control = ControlInUse(id)) EnableWindow(control, enabled);
}

// Reads the attributes of the page's present rows while the page is not yet marked; marks it
// once the reads went to the instrument (a pass while disconnected sends nothing and marks
// nothing, so the lists show the instrument's attributes after connecting).
void ReadPass(const PageView& view, uint16_t& mask, uint16_t bits, bool factory, void (*showRow)(const ViewRow&)) {
  // Settled before the loop, so a bit set by this pass cannot cut it short. With AutoReadMode
  // other than 1 nothing is read and the page stays unmarked.
  const bool due = (mask & bits) != bits && AutoReadMode == 1;
  bool sent = false;
  bool markingRowSent = false;
  for (const ViewRow* row = view.rows; row != view.rows + view.count; ++row) {
    if (!row->present() || (!factory && !row->readAtUserLevel)) continue;
    Request.ChannelTag = row->tag;
    Request.CurrentParamIndex = row->record;
    // When nothing is due the test stops before ControlInUse, so no list is made for a transfer.
    // Only a result of 1 counts as sent.
    if (due && ReadParamAttribute(row->record, row->tag, ControlInUse(row->editList)) == 1) {
      sent = true;
      if (row->record == view.markingRecord) markingRowSent = true;
    }
    // Runs after the row's own read, and also without one, so a page already marked still has its
    // lists set. The factory view passes a null showRow, which this test keeps from being called.
    if (!factory) showRow(*row);
  }
  // Without a markingRecord one successful read marks the page. With one, the whole page is read
  // again on later passes until that row itself is read.
  if (due && (view.markingRecord ? markingRowSent : sent)) mask |= bits;
}

// Owner 1 shows and enables the edit list, 0 hides and disables it; another value leaves the list
// untouched.
void ShowByOwner(const ViewRow& row) {
  const int owner = std::atoi(WorkTable[row.record].owner);
  if (owner != 0 && owner != 1) return;
  Enable(row.editList, owner == 1);
  Show(row.editList, owner == 1);
}

void HideLists(ListSet lists) {
  for (int i = 0; i < lists.count; ++i) Show(lists.ids[i], false);
}

void OperatorView(const PageView& view) {
  for (int heading : view.headings) Show(heading, false);
  for (int i = 0; i < view.count; ++i) {
    // A row without lists has editList 0, and its owner list would wrongly resolve to control 1.
    if (!view.rows[i].editList) continue;
    Show(view.rows[i].editList, false);
    Show(view.rows[i].editList + 1, false);
  }
  HideLists(view.operatorHidden);
}

// ReadPass comes last because it decides the edit lists of the present rows from their owners;
// hiding them afterwards would undo that.
void UserView(const PageView& view) {
  Show(view.headings[0], true);
  Show(view.headings[1], false);
  for (int i = 0; i < view.count; ++i)
    if (view.rows[i].editList) Show(view.rows[i].editList + 1, false);
  HideLists(view.userHidden);
  for (int i = 0; i < view.count; ++i)
    if (view.rows[i].hidden()) Show(view.rows[i].editList, false);
  ReadPass(view, UserAttrReadMask, view.bit, false, ShowByOwner);
}

void FactoryView(const PageView& view) {
  for (int heading : view.headings) Show(heading, true);
  for (int i = 0; i < view.count; ++i) {
    const ViewRow& row = view.rows[i];
    if (!row.present() || !row.factoryShown || !row.editList) continue;
    Show(row.editList, true);
    Show(row.editList + 1, true);
    Enable(row.editList, true);
  }
  // Runs after the showing loop, so a row that is both present and hidden ends up hidden.
  for (int i = 0; i < view.count; ++i) {
    const ViewRow& row = view.rows[i];
    if (!row.hidden()) continue;
    Show(row.editList, false);
    Show(row.editList + 1, false);
    Enable(row.editList, false);
  }
  // The factory mask holds the page's flag in both bytes: bit 0x40 becomes 0x4040, and both must
  // be set before the page counts as read.
  ReadPass(view, FactoryAttrReadMask, static_cast<uint16_t>(view.bit | (view.bit << 8)), true, nullptr);
}

}  // namespace

// The closing rule follows the view because the view may have just shown lists that the rule has
// to correct. At the operator level it runs only for pages that ask for it.
void ApplyAccessView(const PageView* views, int count) {
  const int pageType = CurrentPageType;
  const int level = Run.CurrentAccessLevel;
  // With no page, or a page type outside the table such as 8 for the eight views here, no control
  // is touched.
  if (CurrentPage && pageType >= 0 && pageType < count) {
    const PageView& view = views[pageType];
    if (level == OperatorLevel) {
      OperatorView(view);
      if (view.closingAtOperatorLevel) view.closingRule();
    } else if (level == UserLevel) {
      UserView(view);
      view.closingRule();
    } else if (level == FactoryLevel) {
      FactoryView(view);
      view.closingRule();
    }
  }
  // Done on every path: ReadPass leaves the index at the last row it visited.
  Request.CurrentParamIndex = 1;
}

void ApplyPageAccessLevel742() { ApplyAccessView(kPageViews, static_cast<int>(std::size(kPageViews))); }

}  // namespace vkd742
