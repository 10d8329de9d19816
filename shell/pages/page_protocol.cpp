/*
 * Turns a dialog's messages into reads and writes of instrument parameters. A button command
 * enters through HandlePageMessage, RunParamCommand copies the control into WorkTable, and the
 * page then sends itself 117 or 118, which transfers the parameter held in Command. A choice from
 * the menu is posted instead, so it runs after the click has stored the control. Worker steps
 * arrive as PageStepMsg and use the same Command, so StepInHand, UserCommandDepth and
 * PendingChoice keep steps and user commands apart. BindPageProtocol must come first for the hints
 * and the attribute read after a single read, which look up the bound page.
 */
#include "shell/pages/page_protocol.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "link/attribute_transfers.h"
#include "link/device_errors.h"
#include "link/frame_codec.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/link_host.h"
#include "link/reply_checks.h"
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "link/value_codec.h"
#include "winui/window_utils.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_attribute_lists.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_steps.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/transfer_display.h"
#include "shell/transfer/worker_slot.h"
#include "shell/transfer/box_owner.h"

HMENU ParamContextMenu = nullptr;
char PreviousValueText[16] = {};
// Zero is the one value that holds a WriteOrigin write back. Only a field stored in auto-write
// mode can set it to zero, so list writes go out without a comparison.
int ValueChanged = 0xFF;
ParkedCommand ParkedPageCommand;

namespace {

// Overwritten by each parameter command, and also while a message box of a transfer serves
// messages. Reads and writes therefore work on a local copy.
CommandParam Command;

constexpr int kStoredCharacters = 8;
// Eight characters and the terminating zero.
constexpr size_t kClearedValueBytes = 9;
constexpr DWORD kPauseAfterAttributeRead = 14;
constexpr DWORD kPauseAfterAutoWrite = 14;
constexpr DWORD kPauseAfterMeasuredRead = 50;
constexpr int kMenuOffsetX = 40;
constexpr int kMenuOffsetY = -20;
constexpr wchar_t kReadItemText[] = L"Считать параметр";
constexpr wchar_t kWriteItemText[] = L"Записать параметр";
constexpr wchar_t kFrameNotFormed[] = L"Failed to form parcel to send.  ";

// The choice of a parameter's menu, posted to the page once the click's command has
// stored the control (wParam: 117 or 118).
constexpr UINT ParamMenuChoiceMsg = WM_APP + 62;

// Set and cleared together with BoundPage, so a non-null protocol goes with the page it was bound
// for.
const PageProtocol* BoundProtocol = nullptr;
HWND BoundPage = nullptr;
// Set while the registration thread replays the parked command, so that a
// repeated click is parked again instead of being taken for the replay.
std::atomic<bool> ReplayingParkedCommand{false};
ParamMenuTracker MenuTracker = TrackParamMenu;
// A copy of a constant defined further down. That constant holds only function addresses, so it is
// filled before this copy is made, and both pointers can be called without a null check.
RegistrationPause Registration = NoRegistrationPause;

// Who has the command's parameter in hand (user-interface thread only).
bool StepInHand = false;
// A count rather than a flag because commands nest: a list selection with auto-write sends the
// button's command from inside its own handling, which takes the depth to 2 and back to 1 while
// the outer command is still running.
int UserCommandDepth = 0;
struct MenuChoice {
  HWND page = nullptr;  // null: no choice on its way
  const PageParam* param = nullptr;
  int command = 0;
};
// Worker steps are deferred while its page is set, so every path that gives a choice up has to
// clear it: the choice being performed, a failed post and the page being unbound.
MenuChoice PendingChoice;

// A user's command (a click, a list's selection, an auto-write, a replay) for its length.
class UserCommandScope {
 public:
  UserCommandScope() { ++UserCommandDepth; }
  ~UserCommandScope() { --UserCommandDepth; }
  UserCommandScope(const UserCommandScope&) = delete;
  UserCommandScope& operator=(const UserCommandScope&) = delete;
};

void NoRegistrationToHold() {}

// The mnemonic as the model stores it, padding blanks included.
std::wstring Mnemonic(int record) { return Utf8ToWide(ParamMnemonic(record)); }

void ShowStatus(int part, const wchar_t* text) { ShowStatusText(part, text); }

void Paint(HWND control, uint32_t colour) { PaintControl(control, colour); }

// A real click carries the button's window handle in lParam, so whatever is not exactly 1 or 2
// counts as the user's click.
int OriginOf(LPARAM lParam) {
  return lParam == ReadOrigin || lParam == WriteOrigin ? static_cast<int>(lParam) : UserClickOrigin;
}

// The combo box a drop-down's edit part belongs to; the control itself otherwise.
HWND ListOf(HWND control) {
  // Sixteen characters hold "ComboBox" with room to spare; a longer class name is cut to 15
  // characters and cannot match it.
  wchar_t name[16] = L"";
  HWND parent = GetParent(control);
  if (parent && GetClassNameW(parent, name, 16) && _wcsicmp(name, L"ComboBox") == 0) return parent;
  return control;
}


void StoreListSelection(const PageParam& param, HWND list) {
  StoreListIndex(param, list);
  SetSavedSelection(param.record, static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
}

// "Записать параметр" is offered only for what the instrument will take.
bool WriteForbidden(int record) {
  // An edit attribute of '0' bars the write at every access level; an owner attribute of '0' bars
  // it at every level but FactoryLevel.
  const ParamRecord& work = WorkTable[record];
  return work.edit[0] == '0' || (work.owner[0] == '0' && Run.CurrentAccessLevel != FactoryLevel);
}

// The command chosen in the menu (0: none).
int ShowParamContextMenu(HWND page, const PageProtocol& protocol, const PageParam& param) {
  if (!ParamContextMenu) CreateParamContextMenu();
  POINT cursor{};
  GetCursorPos(&cursor);
  // The attributes in WorkTable count only while a device is connected, whereas the page's own bar
  // applies either way.
  const bool removeWrite = (DeviceConnected() && WriteForbidden(param.record)) || protocol.writeBarred(param);
  if (removeWrite) RemoveMenu(ParamContextMenu, WriteParamCommand, MF_BYCOMMAND);
  const int chosen = MenuTracker(ParamContextMenu, cursor.x + kMenuOffsetX, cursor.y + kMenuOffsetY, page);
  // The popup is shared by all parameters, so the item goes back at once. Position 2 is its
  // original place, after the read item (0) and the separator (1).
  if (removeWrite) InsertMenuW(ParamContextMenu, 2, MF_BYPOSITION | MF_STRING, WriteParamCommand, kWriteItemText);
  return chosen == ReadParamCommand || chosen == WriteParamCommand ? chosen : 0;
}

// The menu's choice reaches the page after the click's command; until then the command's
// parameter stays the menu's.
void PostMenuChoice(HWND page, const PageParam& param, int command) {
  PendingChoice = MenuChoice{page, &param, command};
  // If the message cannot be posted nothing would ever pick the choice up, and every later worker
  // step would stay deferred; hence the reset.
  if (!PostMessageW(page, ParamMenuChoiceMsg, static_cast<WPARAM>(command), 0)) PendingChoice = MenuChoice{};
}

// Step 1 of a parameter command while registration runs. true: parked, stop here.
bool ParkWhileRegistrationRuns(HWND page, const PageParam& param, int origin, bool* suspended) {
  *suspended = false;
  // Reads sent with ReadOrigin and parameters marked neverParked go straight on, as does
  // everything when registration is idle.
  if (origin == ReadOrigin || param.neverParked || !IsRegistrationRunning()) return false;
  // The replayed command has come back for its own button: the slot is emptied, registration is
  // suspended and the command runs on. RunParamCommand resumes registration at its end when
  // *suspended is true.
  if (ReplayingParkedCommand && ParkedPageCommand.controlId == param.buttonId) {
    ParkedPageCommand = ParkedCommand{};
    Registration.suspend();
    *suspended = true;
    return false;
  }
  // There is one slot, so a later command replaces the one already parked. The page on show is
  // stored as null and looked up again at replay time; another window is kept by handle.
  ParkedPageCommand = ParkedCommand{param.buttonId, origin, page == CurrentPage ? nullptr : page};
  return true;
}

// Every origin ends in a read here, WriteOrigin included. The edited colour is given only to a
// user's click with a device connected.
INT_PTR RunMeasuredValueCommand(HWND page, const PageParam& param, int origin) {
  HWND field = GetDlgItem(page, param.controlId);
  SetCommandParam(param.record, param.channelTag, field);
  if (origin == UserClickOrigin && DeviceConnected()) {
    ParamInfoTable[param.record].valueColour = EditedColour;
    Paint(field, EditedColour);
  }
  // The whole value is cleared before the request, so the text of an earlier read is gone by the
  // time the transfer starts.
  std::memset(WorkTable[param.record].value, 0, sizeof WorkTable[param.record].value);
  // Sent, not posted: the read and the page's follow-up are finished before the pause begins.
  SendMessageW(page, WM_COMMAND, ReadParamCommand, 0);
  Sleep(kPauseAfterMeasuredRead);
  return 1;
}

// Command 117 or 118 on the current parameter, then the page's follow-up.
void TransferCommand(HWND page, const PageProtocol& protocol, int command) {
  // Taken before the transfer, since Command may name another parameter by the time it returns.
  const int record = Command.record;
  const int sent = command == ReadParamCommand ? ReadCurrentParam(page) : WriteCurrentParam(page, protocol);
  // A refused write, a frame that was not built or a stop request skips the follow-up. The
  // parameter passed on is null when the record is not in the page's table.
  if (sent != kParamNotSent) protocol.afterTransfer(page, FindParamByRecord(protocol, record), record, command);
}

void PerformMenuChoice(HWND page, const PageProtocol& protocol, int command) {
  // Copied and cleared before the transfer, so the choice cannot run twice. From here the
  // UserCommandScope below keeps worker steps away in its place.
  const MenuChoice choice = PendingChoice;
  PendingChoice = MenuChoice{};
  // A message whose page or command no longer matches the noted choice is dropped, as is one that
  // arrives after the choice was cleared.
  if (choice.page != page || choice.command != command || !choice.param) return;
  UserCommandScope user;
  // Named again because other commands may have changed Command between the click and this
  // message.
  SetCommandParam(choice.param->record, choice.param->channelTag, GetDlgItem(page, choice.param->controlId));
  ValueChanged = 0xFF;
  TransferCommand(page, protocol, command);
}

// One read of a re-read run; the attribute read after it replaces the run's pause.
StepOutcome ReadIntoTables(HWND page, int record, uint16_t tag, bool withAttributes) {
  const BoxOwnerScope boxes(page);
  const TransferOutcome read = TransferValue({record, tag, ReadOperation});
  // With a null control the outcome goes to the tables only.
  ApplyTransferOutcome(nullptr, read);
  if (read.frame != FrameBuilt) ShowAsciiMessage(page, kFrameNotFormed);
  // The attribute read needs the caller's wish, AutoReadMode and one of the two access levels.
  // Without it the result is CommandRan; after it, Done.
  if (!withAttributes || !AutoReadMode || (Run.CurrentAccessLevel != UserLevel && Run.CurrentAccessLevel != FactoryLevel))
    return StepOutcome::CommandRan;
  Sleep(kPauseAfterAttributeRead);
  TransferAttributeShown(ReadParamAttribute, record, tag, nullptr);
  return StepOutcome::Done;
}

StepOutcome PerformStep(HWND page, const PageProtocol& protocol, const PageStep& step, int origin) {
  // Handled ahead of the checks below, so the final action runs even after a stop request or while
  // a user's command is in hand.
  if (step.kind == StepKind::Final) {
    step.action();
    return StepOutcome::Done;
  }
  if (WorkerStopRequested()) return StepOutcome::Stopped;
  // Nothing of the step has been done at this point, so a deferred step can be sent again
  // unchanged.
  if (StepInHand || UserCommandDepth > 0 || PendingChoice.page) return StepOutcome::Deferred;
  // Cleared only after the switch, so the cases leave by break. A return from inside one would
  // leave it set: later steps would be deferred for good and the user's commands refused.
  StepInHand = true;
  ServingWorkerStep serving;
  StepOutcome outcome = StepOutcome::Done;
  switch (step.kind) {
    case StepKind::Command:
      if (const PageParam* param = FindParamByButton(protocol, step.id); param && step.condition()) {
        // RunParamCommand is called directly here, without the reset that HandleCommand makes for
        // a command that arrives as a message.
        ValueChanged = 0xFF;
        RunParamCommand(page, protocol, *param, origin);
        outcome = StepOutcome::CommandRan;
      }
      break;
    case StepKind::RefreshKey:
      // The id is checked before it indexes the tables. Text that does not start with a number
      // gives 0.
      if (step.id >= 0 && step.id < kRecordCount) KeyParamCache[step.id] = std::atoi(WorkTable[step.id].value);
      break;
    case StepKind::MarkRead:
      SetPageFlags(PageReadMask, step.id == kPageOnShow ? CurrentPageType : step.id);
      break;
    case StepKind::Call:
      step.action();
      break;
    case StepKind::SilentRead:
      if (step.condition()) outcome = ReadIntoTables(page, step.id, step.tag, true);
      break;
    case StepKind::SilentValueRead:
      if (step.condition()) outcome = ReadIntoTables(page, step.id, step.tag, false);
      break;
    case StepKind::SwitchParam:
      if (const PageParam* param = FindParamByButton(protocol, step.id); param && step.condition()) {
        // For this kind of step the tag is a switch and not a channel: 0 disables the button and
        // its control, any other value enables both.
        EnableWindow(GetDlgItem(page, param->buttonId), step.tag != 0);
        EnableWindow(GetDlgItem(page, param->controlId), step.tag != 0);
      }
      break;
    case StepKind::StorePage:
      SendMessageW(page, StorePageMsg, 0, 0);
      break;
    case StepKind::LoadPage:
      SendMessageW(page, LoadPageMsg, 0, 0);
      break;
    case StepKind::Pause:
    case StepKind::Final:
      break;
  }
  StepInHand = false;
  return outcome;
}

// An owner attribute is only marked and kept in WorkTable. An edit attribute is also written to a
// connected device at once, whether or not auto-write is on.
void HandleAttributeListSelection(HWND page, const PageParam& param, HWND list, bool ownerList) {
  const int selection = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  char text[4];
  // One digit is stored: no selection gives "0", index 3 gives "3" and index 12 would give "2".
  std::snprintf(text, sizeof text, "%d", selection < 0 ? 0 : selection % 10);
  if (ownerList) {
    MarkChangedControl(list, param.record, OwnerAttributeCompare);
    CopyRecordText(WorkTable[param.record].owner, text);
    return;
  }
  MarkChangedControl(list, param.record, EditAttributeCompare);
  Request.CurrentParamIndex = param.record;
  CopyRecordText(WorkTable[param.record].edit, text);
  if (DeviceConnected()) TransferAttributeShown(WriteParamAttribute, param.record, param.channelTag, list);
}

INT_PTR ListColour(HDC dc, HWND control, const PageProtocol& protocol) {
  // The message names the edit part inside a drop-down, while the parameter tables hold the id of
  // the combo box around it.
  HWND list = ListOf(control);
  const int id = GetDlgCtrlID(list);
  const PageParam* param = FindParamByControl(protocol, id);
  bool ownerList = false;
  if (param && param->shape == ParamShape::List) {
    SetBkColor(dc, ParamInfoTable[param->record].valueColour);
  } else if ((param = FindParamByAttrList(protocol, id, &ownerList)) != nullptr) {
    const ParamRecord& info = ParamInfoTable[param->record];
    if (!ownerList) SetBkColor(dc, info.editColour);
    else if (protocol.ownerListsColoured) SetBkColor(dc, info.ownerColour);
  } else {
    return PageControlColour(dc, control);
  }
  // The background colour set above shows behind the text; the brush returned here fills the rest
  // of the control.
  return reinterpret_cast<INT_PTR>(PlainPageBrush());
}

bool HandleCommand(HWND page, const PageProtocol& protocol, WPARAM wParam, LPARAM lParam, INT_PTR* result) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  *result = 1;

  // The commands a step's own command sends go on; any other command the protocol acts on
  // would take the command's parameter from the step in hand (a box of its transfer serves
  // messages): refused.
  const bool transfer = code == 0 && (id == ReadParamCommand || id == WriteParamCommand);
  if (!transfer && StepInHand && (code == BN_CLICKED || code == CBN_SETFOCUS || code == CBN_SELENDOK)) return true;
  ValueChanged = 0xFF;
  // No UserCommandScope is opened for 117 and 118: sent from a user's command they already run
  // inside its scope, and sent from a step they are covered by StepInHand.
  if (transfer) {
    TransferCommand(page, protocol, id);
    return true;
  }
  UserCommandScope user;
  if (code == BN_CLICKED) {
    // An id that is not in the table falls through to the final false and is left to the page.
    if (const PageParam* param = FindParamByButton(protocol, id)) {
      *result = RunParamCommand(page, protocol, *param, OriginOf(lParam));
      return true;
    }
  }

  HWND control = reinterpret_cast<HWND>(lParam);
  if (code == CBN_SETFOCUS) {
    // A list taking the focus is the moment to compare the field edited before it, in the mode
    // that allows for auto-write.
    MarkChangedControl(LastEditedField.control, LastEditedField.record, FieldCompareAutoWrite);
    return true;
  }
  if (code != CBN_SELENDOK) return false;
  if (const PageParam* param = FindParamByControl(protocol, id); param && param->shape == ParamShape::List) {
    MarkChangedControl(control, param->record, ListCompare);
    // The page's rule runs after the marking and can veto the auto-write by answering false.
    if (protocol.afterListChange(page, *param)) AutoWriteParam(page, *param);
    return true;
  }
  bool ownerList = false;
  if (const PageParam* param = FindParamByAttrList(protocol, id, &ownerList)) {
    HandleAttributeListSelection(page, *param, control, ownerList);
    return true;
  }
  return false;
}

}  // namespace

void NoFollowUp(HWND, const PageParam*, int, int) {}
bool AutoWriteListChange(HWND, const PageParam&) { return true; }
int KeepOrigin(HWND, const PageParam&, int origin) { return origin; }
bool NoRefusal(HWND, const PageParam&) { return false; }
bool NoWriteBar(const PageParam&) { return false; }

const RegistrationPause NoRegistrationPause{NoRegistrationToHold, NoRegistrationToHold};
void SetRegistrationPause(const RegistrationPause& pause) { Registration = pause; }

int TrackParamMenu(HMENU menu, int x, int y, HWND page) {
  // The owner window has to be in the foreground, otherwise the popup may stay open when the user
  // clicks elsewhere.
  SetForegroundWindow(GetAncestor(page, GA_ROOT));
  // TPM_RETURNCMD hands the chosen id back as the result instead of sending it as WM_COMMAND. A
  // menu closed without a choice gives 0.
  return static_cast<int>(
      TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, page, nullptr));
}

void SetParamMenuTracker(ParamMenuTracker tracker) { MenuTracker = tracker; }

const PageParam* FindParamByButton(const PageProtocol& protocol, int buttonId) {
  for (int i = 0; i < protocol.count; ++i)
    if (protocol.params[i].buttonId == buttonId) return &protocol.params[i];
  return nullptr;
}

// Id 0 matches nothing, even if an entry holds 0. Among entries with the same id the first one
// wins, as in the other lookups.
const PageParam* FindParamByControl(const PageProtocol& protocol, int controlId) {
  for (int i = 0; controlId != 0 && i < protocol.count; ++i)
    if (protocol.params[i].controlId == controlId) return &protocol.params[i];
  return nullptr;
}

const PageParam* FindParamByRecord(const PageProtocol& protocol, int record) {
  for (int i = 0; i < protocol.count; ++i)
    if (protocol.params[i].record == record) return &protocol.params[i];
  return nullptr;
}

// Most useful to guard here: 0 means "no list" in a parameter, so a lookup of 0 would otherwise
// match the first parameter lacking one.
const PageParam* FindParamByAttrList(const PageProtocol& protocol, int listId, bool* owner) {
  for (int i = 0; listId != 0 && i < protocol.count; ++i) {
    const PageParam& p = protocol.params[i];
    if (p.editAttrListId == listId || p.ownerAttrListId == listId) {
      if (owner) *owner = p.ownerAttrListId == listId;
      return &p;
    }
  }
  return nullptr;
}

// Only the pointer is kept, so the protocol must outlive the binding.
void BindPageProtocol(HWND page, const PageProtocol* protocol) {
  BoundPage = page;
  BoundProtocol = protocol;
}

void UnbindPageProtocol(HWND page) {
  // Done before the check on the bound page, so a choice of this page is dropped even when another
  // page is bound.
  if (PendingChoice.page == page) PendingChoice = MenuChoice{};
  // A page unbound after its successor was bound leaves the successor's binding alone.
  if (BoundPage != page) return;
  BoundPage = nullptr;
  BoundProtocol = nullptr;
}

bool HandlePageMessage(HWND page, const PageProtocol& protocol, UINT message, WPARAM wParam, LPARAM lParam,
                       INT_PTR* result) {
  INT_PTR ignored = 0;
  if (!result) result = &ignored;
  switch (message) {
    case WM_COMMAND:
      return HandleCommand(page, protocol, wParam, lParam, result);
    case ParamMenuChoiceMsg:
      PerformMenuChoice(page, protocol, static_cast<int>(wParam));
      *result = 1;
      return true;
    case PageStepMsg:
      // The outcome is written back into the sender's request, which must stay alive until this
      // message has been handled.
      if (auto* request = reinterpret_cast<PageStepRequest*>(lParam))
        request->outcome = PerformStep(page, protocol, *request->step, request->origin);
      *result = 1;
      return true;
    case WM_SETFOCUS: {
      HWND lost = reinterpret_cast<HWND>(wParam);
      // wParam is the window that lost the focus. Only a direct child of the page is looked up, so
      // ids from other windows cannot be mistaken for its own.
      const PageParam* param = lost && GetParent(lost) == page ? FindParamByControl(protocol, GetDlgCtrlID(lost)) : nullptr;
      if (param && param->shape == ParamShape::Field) MarkChangedControl(lost, param->record, FieldCompare);
      *result = 1;
      return true;
    }
    case WM_SETCURSOR:
      ShowParamErrorHint(reinterpret_cast<HWND>(wParam));
      *result = 0;
      return true;
    case WM_CTLCOLOREDIT:
      *result = ListColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam), protocol);
      return true;
    case WM_CTLCOLORLISTBOX:
      *result = reinterpret_cast<INT_PTR>(PlainPageBrush());
      return true;
    default:
      return false;
  }
}

INT_PTR RunParamCommand(HWND page, const PageProtocol& protocol, const PageParam& param, int origin) {
  // The page's rule comes before everything else and may change the origin; a negative one ends
  // the command with nothing stored or sent.
  origin = protocol.beforeParamCommand(page, param, origin);
  if (origin < 0) return 1;
  // Branches off before the parking step, so these parameters read at once even while registration
  // runs.
  if (param.shape == ParamShape::MeasuredValue || param.readOnly) return RunMeasuredValueCommand(page, param, origin);

  bool suspended = false;
  // From here on there is no early return: a suspended registration is resumed only at the bottom.
  if (ParkWhileRegistrationRuns(page, param, origin, &suspended)) return 1;

  HWND control = GetDlgItem(page, param.controlId);
  SetCommandParam(param.record, param.channelTag, control);

  int chosen = 0;
  if (origin == UserClickOrigin) {
    // The choice is only remembered here. The control has not been stored yet, and a write started
    // now would send the old text.
    chosen = ShowParamContextMenu(page, protocol, param);
    if (DeviceConnected()) {
      ParamInfoTable[param.record].valueColour = EditedColour;
      if (param.shape == ParamShape::Field) Paint(control, EditedColour);
    }
  }

  // Must precede the store below, which overwrites the text it saves.
  CopyRecordText(PreviousValueText, WorkTable[param.record].value);
  if (param.shape == ParamShape::List) {
    StoreListSelection(param, control);
    if (origin == UserClickOrigin) SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(SavedSelection(param.record)), 0);
  } else {
    StoreFieldText(param, control);
    // Typing "12" over "10" gives a non-zero result and the write goes out; leaving "10" gives 0
    // and a WriteOrigin command sends nothing. Outside auto-write mode the 0xFF stands and the
    // write is not held back.
    if (AutoWriteMode) ValueChanged = std::strcmp(PreviousValueText, WorkTable[param.record].value);
  }

  // A worker that has been asked to stop sends nothing more.
  if (!WorkerStopRequested()) {
    // A user's click matches neither origin and sends nothing here; its transfer comes from the
    // menu's choice.
    if (origin == ReadOrigin) SendMessageW(page, WM_COMMAND, ReadParamCommand, 0);
    else if (origin == WriteOrigin && ValueChanged != 0) SendMessageW(page, WM_COMMAND, WriteParamCommand, 0);
  }

  if (chosen) PostMenuChoice(page, param, chosen);
  if (suspended) Registration.resume();
  return 1;
}

void StoreFieldText(const PageParam& param, HWND field) {
  char* value = WorkTable[param.record].value;
  std::memset(value, 0, kClearedValueBytes);
  wchar_t text[kStoredCharacters + 1] = L"";
  // The count includes the terminator, so at most eight characters are taken and the rest of a
  // longer text is left out.
  GetWindowTextW(field, text, kStoredCharacters + 1);
  // Four bytes for each UTF-16 unit is more than UTF-8 ever needs (three), so the conversion
  // cannot run out of room.
  char utf8[kStoredCharacters * 4 + 1] = "";
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  const std::string stored = Utf8ToCp1251(utf8);
  // At most eight bytes are copied, which leaves the ninth cleared byte as the terminator. With
  // commaToPoint "12,5" then becomes "12.5".
  std::memcpy(value, stored.c_str(), stored.size() < kStoredCharacters ? stored.size() : kStoredCharacters);
  if (param.commaToPoint) ReplaceFirstComma(value, kClearedValueBytes);
}

void StoreListIndex(const PageParam& param, HWND list) {
  char* value = WorkTable[param.record].value;
  std::memset(value, 0, kClearedValueBytes);
  std::snprintf(value, kClearedValueBytes, "%d", static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
}

namespace {

// One read or write of the parameter the command was given, shown on its control.
int TransferParam(HWND page, const CommandParam& param, int kind) {
  const BoxOwnerScope boxes(page);
  // The last member is true when a control is there to show the result.
  const TransferOutcome transfer = TransferValue({param.record, param.tag, kind, param.control != nullptr});
  ApplyTransferOutcome(param.control, transfer);
  if (transfer.frame != FrameBuilt) {
    ShowAsciiMessage(page, kFrameNotFormed);
    return kParamNotSent;
  }
  return transfer.result;
}

}  // namespace

int ReadCurrentParam(HWND page) {
  if (WorkerStopRequested()) return kParamNotSent;
  const CommandParam param = Command;
  const int result = TransferParam(page, param, ReadOperation);
  // Follows any request that was sent, whatever its result.
  if (result != kParamNotSent) ReadAttributeAfterRead(param.record, param.tag);
  return result;
}

int WriteCurrentParam(HWND page, const PageProtocol& protocol) {
  if (WorkerStopRequested()) return kParamNotSent;
  // Taken whole before anything else runs: the attribute read and the page's checks below
  // prepare requests of their own.
  const CommandParam request = Command;
  const PageParam* param = FindParamByRecord(protocol, request.record);

  // The instrument's attributes decide whether the write can succeed.
  TransferAttributeShown(ReadParamAttribute, request.record, request.tag,
                         param ? AttributeList(page, *param, false) : nullptr);
  // A box of the attribute read serves messages: the command's parameter is put back whole,
  // and the page's checks below judge the request about to go.
  Command = request;
  Request.CurrentParamIndex = request.record;
  Request.ChannelTag = request.tag;

  // The page's check comes first and a refusal there skips the range check. A record outside the
  // page's table has neither.
  if (param && (protocol.refuseWrite(page, *param) || RefuseOutOfRange(page, *param))) return kParamNotSent;

  return TransferParam(page, request, WriteOperation);
}

bool RefuseOutOfRange(HWND page, const PageParam& param) {
  double value = 0.0;
  const bool fits = ValueFitsFormat(param.record, static_cast<uint8_t>(ParamInfoTable[param.record].format),
                                    WorkTable[param.record].value, &value);
  // Both bounds belong to the range: with 1 to 10, "10" passes and "12" is refused. Text that does
  // not fit the format is refused whatever the value left here.
  const bool inRange = !param.hasRange || (value >= param.rangeLow && value <= param.rangeHigh);
  if (fits && inRange) return false;
  ShowRangeRefusal(page, param);
  return true;
}

void ShowRangeRefusal(HWND page, const PageParam& param) {
  const std::wstring text =
      L"Значение параметра выходит за допустимый диапазон.  Параметр - " + Mnemonic(param.record) + L" ";
  ParamInfoTable[param.record].valueColour = ErrorColour;
  Paint(GetDlgItem(page, param.controlId), ErrorColour);
  // Kept with the error colour so that the hint under the cursor can explain the refusal later.
  ParamStatusTable[param.record][ValueSide] = kRangeRefused;
  // In auto-write mode the refusal goes to the status bar, so a write nobody asked for by hand
  // does not stop at a message box.
  if (AutoWriteMode) {
    ShowStatus(0, text.c_str());
  } else {
    const std::wstring caption = Utf8ToWide(Model().name) + L" неверное значение параметра";
    ShowBoxOver(page, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
}

int ReadAttributeAfterRead(int record, uint16_t tag) {
  if (IsWorkerRunning()) return 0;
  Sleep(kPauseAfterAttributeRead);
  const PageParam* param = BoundProtocol ? FindParamByRecord(*BoundProtocol, record) : nullptr;
  // A parameter without an edit-attribute list, or one that opts out, skips the transfer; the
  // pause before it has already been made.
  if (param && param->editAttrListId && !param->noAttributeAfterRead) {
    TransferAttributeShown(ReadParamAttribute, record, tag, AttributeList(BoundPage, *param, false));
  }
  Request.CurrentParamIndex = 1;
  return 1;
}

int ShowParamErrorHint(HWND control) {
  if (!BoundProtocol) {
    ShowParamErrorHintOf(PageProtocol{nullptr, 0}, nullptr);
    return 0;
  }
  return ShowParamErrorHintOf(*BoundProtocol, control);
}

int ShowParamErrorHintOf(const PageProtocol& protocol, HWND control) {
  // A hint only reads: the tables it looks at and the text it shows. Transfers of other threads
  // go on meanwhile, so it writes no request context, report state or exit state.
  if (!control) return 0;

  HWND target = ListOf(control);
  const int id = GetDlgCtrlID(target);
  int slot = ValueSide;
  const PageParam* param = FindParamByControl(protocol, id);
  bool ownerList = false;
  if (!param) {
    param = FindParamByAttrList(protocol, id, &ownerList);
    // Owner-attribute lists have no hint of their own.
    if (!param || ownerList) return 0;
    slot = AttributeSide;
  }
  const int record = param->record;

  // The colour doubles as the state of the last transfer or edit and decides which hint is shown.
  const uint32_t colour = slot == ValueSide ? ParamInfoTable[record].valueColour : ParamInfoTable[record].editColour;
  std::wstring text;
  switch (colour) {
    case PlainColour:
    case ReadColour:
    case WrittenColour:
    case EditedColour:
    case ChangedColour:
      // These colours report no error, so a hint left by another control is wiped.
      ShowStatus(0, L"");
      break;
    case NoAnswerColour:
      text = L"Нет ответа от прибора. " +
             std::wstring(slot == ValueSide ? L"  Параметр - " : L"  Атрибут параметра - ") + Mnemonic(record) +
             ChannelDigit(record) + L" ";
      break;
    case ErrorColour:
      // An error colour without a stored code adds no text, and the status bar keeps what it had.
      if (const int code = ParamStatusTable[record][slot]; code != 0) text = DeviceErrorReportText(record, slot, code);
      break;
    default:
      break;
  }
  if (!text.empty()) ShowStatus(0, text.c_str());
  return 1;
}

void AutoWriteParam(HWND page, const PageParam& param) {
  if (!AutoWriteMode || !DeviceConnected()) return;
  // Comes back through HandleCommand as a button command, so the control is stored again and an
  // unchanged field is not written. The pause below starts once the write is over.
  SendMessageW(page, WM_COMMAND, MAKEWPARAM(param.buttonId, 0), WriteOrigin);
  Sleep(kPauseAfterAutoWrite);
}

HMENU CreateParamContextMenu() {
  if (ParamContextMenu) return ParamContextMenu;
  ParamContextMenu = CreatePopupMenu();
  if (!ParamContextMenu) return nullptr;
  // ShowParamContextMenu puts the write item back by position, so a change in the order or number
  // of items here must be matched there.
  AppendMenuW(ParamContextMenu, MF_STRING, ReadParamCommand, kReadItemText);
  AppendMenuW(ParamContextMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(ParamContextMenu, MF_STRING, WriteParamCommand, kWriteItemText);
  return ParamContextMenu;
}

void DestroyParamContextMenu() {
  if (ParamContextMenu) DestroyMenu(ParamContextMenu);
  // Cleared so that the next CreateParamContextMenu builds a new popup instead of returning a
  // destroyed handle.
  ParamContextMenu = nullptr;
}

void ReplayParkedPageCommand() {
  // A copy, because the replay empties the slot while it runs. With no page on show the command
  // stays parked for a later call.
  const ParkedCommand parked = ParkedPageCommand;
  HWND target = parked.window ? parked.window : CurrentPage;
  if (parked.controlId == 0 || !target) return;
  if (!IsWindow(target)) {
    ParkedPageCommand = ParkedCommand{};  // the dialog that parked it has closed
    return;
  }
  // Set for exactly the length of the send, which waits until the window has handled the command.
  ReplayingParkedCommand = true;
  SendMessageW(target, WM_COMMAND, MAKEWPARAM(parked.controlId, 0), parked.origin);
  ReplayingParkedCommand = false;
}

void SetCommandParam(int record, uint16_t tag, HWND control) { Command = CommandParam{record, tag, control}; }

const CommandParam& CurrentCommandParam() { return Command; }

// Fills in an outcome as if a write of the current parameter had taken place, so the refusal is
// shown the same way as a transfer's result. It relies on Command, which WriteCurrentParam puts
// back before it calls the page's checks.
bool RefuseNonIntegerValue() {
  TransferOutcome outcome;
  outcome.record = Command.record;
  outcome.kind = WriteOperation;
  outcome.shown = true;
  if (RejectNonIntegerValue(outcome) == 0) return false;
  ApplyTransferOutcome(Command.control, outcome);
  return true;
}

bool RefuseFractionInAnyField(HWND, const PageParam& param) {
  return param.shape == ParamShape::Field && RefuseNonIntegerValue();
}
