// What one value or attribute transfer came to, as a value the caller owns: what was asked,
// what the line and the reply gave, and what a display of the parameter would show for it.
// The link fills it and touches no window; the shell applies it to a control, the status bar
// and the rest of what the user sees (ApplyTransferOutcome).
//
// Who writes what:
// - the link writes the tables as it always did: WorkTable (a value no control shows, an
//   attribute), ReferenceTable, the colours in ParamInfoTable, ParamStatusTable (through the
//   error report) and the key cache;
// - the shell, from the outcome, writes the control (colour, text, list selection) and the
//   status bar, and then lets follow what comes after the display (FollowTransferOutcome).
//
// Windows-free.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "link_result.h"
#include "link_state.h"

struct Code71Box;

// Which side of a parameter the transfer was about.
enum class TransferSide { Value, Attribute };

// What becomes of a list showing the parameter.
enum class ListFate {
  Keep,          // as it is
  SelectItem,    // select TransferOutcome::listItem
  Reselect,      // select its current item again (a failed transport keeps it)
};

// One text for a part of the status bar: 0 the parameter's mnemonic or a message, 1 the link.
struct StatusText {
  int part;
  std::wstring text;
};

constexpr uint32_t kNoPaint = 0xFFFFFFFFu;

struct TransferOutcome {
  // The request.
  int record = 0;
  uint16_t tag = 0;
  int kind = ReadOperation;
  TransferSide side = TransferSide::Value;
  bool shown = false;  // a control shows the parameter: the shell applies what follows to it

  // What came of it.
  bool sent = false;   // the transaction ran (an attribute transfer: whatever it came to)
  int frame = 0;       // FrameBuildResult of its frame
  int result = LinkAccepted;
  char text[16] = {};  // accepted: the value text as the reply gave it (a write: as sent); an
                       // attribute: the attribute's number
  bool sentinel = false;  // a measured-value sentinel came back in place of a number
  int error = 0;          // ErrorNumber of the result; 0 when it reports nothing

  // What a display shows, in the order the transfer would have shown it.
  std::vector<StatusText> status;
  uint32_t colour = kNoPaint;  // background for the control; kNoPaint leaves it
  ListFate list = ListFate::Keep;
  int listItem = 0;
  bool hasControlText = false;  // a field's new text (the value, or the text of an unknown code)
  std::wstring controlText;

  // What follows once the above is shown (FollowTransferOutcome), so that a box never opens over
  // a display that still shows the time before the transfer.
  const Code71Box* explanation = nullptr;  // the model's own box for a refused combination (code 71)
  bool linkFailed = false;  // the fifth value transfer in a row went unanswered: the question is due

  void Status(int part, std::wstring statusText) { status.push_back({part, std::move(statusText)}); }
  void Paint(uint32_t paint) { colour = paint; }
  void SelectItem(int item) {
    list = ListFate::SelectItem;
    listItem = item;
  }
  void SetControlText(std::wstring textShown) {
    hasControlText = true;
    controlText = std::move(textShown);
  }
};
