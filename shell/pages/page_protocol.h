// The parameter command protocol every page follows: a parameter's button
// command (WM_COMMAND with the button id and a CommandOrigin), its context
// menu, the single read (117) and write (118) of the current parameter, the
// range refusal, the command held back while registration runs, the
// attribute read after a single read and the error hint of the control under
// the cursor.
//
// A page describes its parameters in a PageProtocol table and hands its
// messages to HandlePageMessage (page_form.h does so for a page described by
// tables); it keeps only what is its own (rules, special parameters) in the
// protocol's rules.
//
// The parameter of the page's command (CommandParam: record, channel tag,
// control) belongs to one command at a time; other threads transfer
// against their own request contexts: a worker's step
// (page_steps.h) waits while the user's command is in hand, from the click to
// the end of the command chosen in its menu, and a user's command that arrives
// while a step is in hand (a box of its transfer serving messages) is refused.
#pragma once

#include <windows.h>

#include <cstdint>

// Who sent a page a parameter command: the lParam of WM_COMMAND(button, origin).
enum CommandOrigin : int {
  UserClickOrigin = 0,  // any value but 1 and 2: show the context menu
  ReadOrigin = 1,       // a page read or re-read thread: read now
  WriteOrigin = 2,      // a write-group thread or auto-write: write when changed
};

// Commands a page sends itself (through ParamContextMenu or the protocol).
constexpr int ReadParamCommand = 117;   // "Считать параметр"
constexpr int WriteParamCommand = 118;  // "Записать параметр"

// Result of ReadCurrentParam / WriteCurrentParam when nothing was sent.
constexpr int kParamNotSent = -1;

enum class ParamShape : uint8_t {
  MeasuredValue,  // read-only field: every command is a read, no menu, never parked
  Field,          // Rich Edit value field
  List,           // drop-down list whose item index is the value
};

// One parameter of a page.
struct PageParam {
  int buttonId;           // the parameter's button: its WM_COMMAND is the parameter command
  int controlId;          // value field or list
  int record;
  uint16_t channelTag;
  ParamShape shape;
  int editAttrListId = 0;   // edit-attribute list beside it, 0 none
  int ownerAttrListId = 0;  // owner-attribute list beside it, 0 none
  bool commaToPoint = false;  // the stored text takes a point for its first decimal comma
  bool neverParked = false;   // runs at once even while registration runs
  bool hasRange = false;      // integer bounds (inclusive) checked before a write
  int32_t rangeLow = 0;
  int32_t rangeHigh = 0;
  // A value field the user only reads (the instrument sets it): its commands are reads, as a
  // measured value's, but the tables show and keep its text and its attribute lists.
  bool readOnly = false;
  // A single read leaves its attributes alone (the instrument keeps none worth refreshing).
  bool noAttributeAfterRead = false;
};

// The explicit "nothing of the page's own" of each rule below.
void NoFollowUp(HWND page, const PageParam* param, int record, int command);
bool AutoWriteListChange(HWND page, const PageParam& param);
int KeepOrigin(HWND page, const PageParam& param, int origin);
bool NoRefusal(HWND page, const PageParam& param);
bool NoWriteBar(const PageParam& param);

// A page's parameters and what the page adds to the protocol.
struct PageProtocol {
  const PageParam* params;
  int count;
  // After the transaction of command 117 or 118 (also a failed one): the page's rules.
  void (*afterTransfer)(HWND page, const PageParam* param, int record, int command) = NoFollowUp;
  // After a value list's selection was confirmed and marked, before its auto-write.
  // false: the page has dealt with it, no auto-write.
  bool (*afterListChange)(HWND page, const PageParam& param) = AutoWriteListChange;
  // Before a parameter command is handled; returns the origin to go on with, or
  // -1 when the page has handled the command itself.
  int (*beforeParamCommand)(HWND page, const PageParam& param, int origin) = KeepOrigin;
  // A write's own checks of the stored value, after the attribute read and before the range
  // check; true: refused (the page has said why), nothing is sent.
  bool (*refuseWrite)(HWND page, const PageParam& param) = NoRefusal;
  // The page's own reasons to leave "Записать параметр" out of the parameter's menu, beside
  // the attributes the instrument reported (connected or not).
  bool (*writeBarred)(const PageParam& param) = NoWriteBar;
  // Whether an owner-attribute list shows its record's owner colour; a page that never transfers
  // owner attributes leaves its owner lists plain.
  bool ownerListsColoured = true;
};

const PageParam* FindParamByButton(const PageProtocol& protocol, int buttonId);
const PageParam* FindParamByControl(const PageProtocol& protocol, int controlId);
const PageParam* FindParamByRecord(const PageProtocol& protocol, int record);
// The parameter whose edit or owner list is `listId`; *owner tells which (may be null).
const PageParam* FindParamByAttrList(const PageProtocol& protocol, int listId, bool* owner);

// The page on show and its protocol, for the routines called without them
// (ReadAttributeAfterRead, ShowParamErrorHint).
void BindPageProtocol(HWND page, const PageProtocol* protocol);
void UnbindPageProtocol(HWND page);

// The page's messages the protocol knows: WM_COMMAND (parameter commands, 117,
// 118, value and attribute list notifications), the menu's choice, a worker's
// step, WM_SETFOCUS, WM_SETCURSOR, WM_CTLCOLOREDIT, WM_CTLCOLORLISTBOX. true
// when handled; *result is what the dialog procedure returns.
bool HandlePageMessage(HWND page, const PageProtocol& protocol, UINT message, WPARAM wParam, LPARAM lParam,
                       INT_PTR* result);

// ---------------------------------------------------------------------------
// The steps, for pages that handle a message themselves

// A parameter command with `origin` (steps of the field, list and measured-value parameter).
INT_PTR RunParamCommand(HWND page, const PageProtocol& protocol, const PageParam& param, int origin);
// Command 117 on the current parameter: read request, transaction, attribute
// read after the read. The transaction's result, kParamNotSent when no frame was built.
int ReadCurrentParam(HWND page);
// Command 118: attribute read, range check, write request, transaction. The
// transaction's result, kParamNotSent when refused or no frame was built.
int WriteCurrentParam(HWND page, const PageProtocol& protocol);
// Range refusal of `param`'s WorkTable text, by the parameter's bounds and by what its wire
// format holds (a byte 0..255): true when refused (error 6 stored, ErrorColour, box or status
// text). Nothing is sent then; the field keeps what was typed.
bool RefuseOutOfRange(HWND page, const PageParam& param);
// The range refusal itself, for a page that judges the bounds on its own.
void ShowRangeRefusal(HWND page, const PageParam& param);
// After a single read: the record's attributes (with the read's channel tag) into its
// edit-attribute list on the page on show. 0 when a worker runs, else 1.
int ReadAttributeAfterRead(int record, uint16_t tag);
// Error text of `control` (a value control or edit-attribute list of the page on
// show) in status-bar part 0. Returns 1 when the control belongs to a parameter.
int ShowParamErrorHint(HWND control);
// The same for a control of a dialog that follows the protocol with parameters of its own.
int ShowParamErrorHintOf(const PageProtocol& protocol, HWND control);
// The parameter the read (117) and write (118) commands act on: its record, channel tag and
// the control that shows it (null: the tables only). A page that sends itself 117 for a record
// of its own sets it first. User-interface thread only.
struct CommandParam {
  int record = 0;
  uint16_t tag = 33;
  HWND control = nullptr;
};
void SetCommandParam(int record, uint16_t tag, HWND control);
const CommandParam& CurrentCommandParam();
// A page's refusal of a fraction for the integer parameter being written (its write checks):
// true when refused (204 reported, the error colour on the command's control).
bool RefuseNonIntegerValue();
// The write check of a page whose every field holds a whole number (lists carry item indices).
bool RefuseFractionInAnyField(HWND page, const PageParam& param);

// Sends the parameter's command with WriteOrigin when auto-write is on and an
// instrument is connected (the write of a list or a field that lost the focus).
void AutoWriteParam(HWND page, const PageParam& param);

// The field's text into the record's WorkTable value: at most 8 characters, in the
// tables' single-byte code page, the first decimal comma a point where the
// parameter says so.
void StoreFieldText(const PageParam& param, HWND field);
// The list's selected index into the record's WorkTable value as decimal text
// ("-1" with no selection).
void StoreListIndex(const PageParam& param, HWND list);

// ---------------------------------------------------------------------------
// Shared state

// The popup of every parameter button: 117 "Считать параметр", separator,
// 118 "Записать параметр". Made once by CreateParamContextMenu (at start-up).
extern HMENU ParamContextMenu;
HMENU CreateParamContextMenu();
void DestroyParamContextMenu();

// WorkTable text of the current parameter before its control was stored, and
// whether the new text differs (0xFF at every page command; auto-write compares).
extern char PreviousValueText[16];
extern int ValueChanged;

// The one command a page holds back while registration runs.
struct ParkedCommand {
  int controlId = 0;  // 0: none
  int origin = 0;
  HWND window = nullptr;  // a dialog over the page that parked it; null: the page on show
};
extern ParkedCommand ParkedPageCommand;

// Shows ParamContextMenu for `page` at (x, y) (screen) and answers the command
// chosen, 0 for none. The page performs the choice after the click's command
// has stored the control.
using ParamMenuTracker = int (*)(HMENU menu, int x, int y, HWND page);
// The system's popup menu, the tracker in force unless a test puts its own.
int TrackParamMenu(HMENU menu, int x, int y, HWND page);
void SetParamMenuTracker(ParamMenuTracker tracker);

// The registration thread's part in a replayed command: held while it runs.
struct RegistrationPause {
  void (*suspend)();
  void (*resume)();
};
// Until registration binds its own: nothing to hold.
extern const RegistrationPause NoRegistrationPause;
void SetRegistrationPause(const RegistrationPause& pause);

// Replays the parked command to CurrentPage (the registration thread, between samples).
void ReplayParkedPageCommand();
