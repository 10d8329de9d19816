/*
 * Changes the access level in force, Run.CurrentAccessLevel, and brings the menu and the attribute
 * lists of the page on show into line with it. A command goes through RequestAccessLevel into the
 * modal dialog, where ConfirmLevel sets the level; an IDOK result then leads to ApplyAccessLevel.
 * There the instrument's protection value may override the choice before the menu is marked and
 * the model's rules run, which can pass their table to ApplyPageAccessView. RequestedAccessLevel
 * must be set before the dialog opens, since the dialog takes its prompt and its action from it.
 */
#include "shell/app/access_levels.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "link/attribute_transfers.h"
#include "link/link_state.h"
#include "shell/app/command_ids.h"
#include "shell/app/group_codes.h"
#include "shell/app/mode_flags.h"
#include "shell/app/shared_resource_ids.h"
#include "shell/app/main_window_state.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/transfer_display.h"

int RequestedAccessLevel = UserLevel;

namespace {

constexpr wchar_t kFactoryCodeSetting[] = L"FactoryLevelCode";
constexpr wchar_t kFactoryCodeNotSet[] = L"Пароль уровня доступа ЗАВОД не задан.";
constexpr int kAccessMenuPosition = 3;  // the fourth item of the menu bar
constexpr wchar_t kAccessMenuText[] = L"&Уровень доступа";

bool DialogOpen = false;

HMENU MainMenu() { return MainWindow ? GetMenu(MainWindow) : nullptr; }

// The bar item the factory level inserts (or the start-up menu it stands for).
bool IsAccessMenuItem(HMENU menu, int position) {
  // GetMenuItemID gives -1 for an item that opens a submenu, so such an item is recognised by the
  // first command inside its popup.
  if (GetMenuItemID(menu, position) == CMD_USER_LEVEL) return true;
  HMENU popup = GetSubMenu(menu, position);
  return popup && GetMenuItemID(popup, 0) == CMD_USER_LEVEL;
}

void InsertAccessMenuItem() {
  HMENU menu = MainMenu();
  // Checking the position first keeps a repeated factory confirmation from inserting a second
  // item.
  if (!menu || IsAccessMenuItem(menu, kAccessMenuPosition)) return;
  InsertMenuW(menu, kAccessMenuPosition, MF_BYPOSITION | MF_STRING, CMD_USER_LEVEL, kAccessMenuText);
  DrawMenuBar(MainWindow);
}

void RemoveAccessMenuItem() {
  HMENU menu = MainMenu();
  if (!menu || !IsAccessMenuItem(menu, kAccessMenuPosition)) return;
  // RemoveMenu detaches a popup without destroying it. The check above matters because removal by
  // position would otherwise take whichever item stands fourth.
  RemoveMenu(menu, kAccessMenuPosition, MF_BYPOSITION);
  DrawMenuBar(MainWindow);
}

// Lives on the stack of ShowAccessLevelDialog; the dialog holds a pointer to it in DWLP_USER,
// which stays valid because the dialog is modal.
struct LevelDialog {
  std::wstring factoryCode;
  CodeField field{IDC_ACCESS_LEVEL_CODE};
};

void InitLevelDialog(HWND dialog, LevelDialog& state) {
  ShowWindow(GetDlgItem(dialog, IDC_ACCESS_LEVEL_MINIMUM), SW_HIDE);
  const wchar_t* prompt = nullptr;
  switch (RequestedAccessLevel) {
    case OperatorLevel: prompt = L"Подтвердите переход на минимальный уровень доступа - ОПЕРАТОР"; break;
    case UserLevel: prompt = L"Подтвердите переход на уровень доступа - ПОЛЬЗОВАТЕЛЬ"; break;
    default: prompt = L"Введите пароль для получения уровня доступа - ЗАВОД"; break;
  }
  if (RequestedAccessLevel != FactoryLevel) ShowWindow(GetDlgItem(dialog, IDC_ACCESS_LEVEL_CODE), SW_HIDE);
  SetDlgItemTextW(dialog, IDC_ACCESS_LEVEL_PROMPT, prompt);
  PrepareCodeField(dialog, state.field);
}

// OK: the level asked for, the factory level only with its code.
void ConfirmLevel(HWND dialog, LevelDialog& state) {
  switch (RequestedAccessLevel) {
    case OperatorLevel:
      Run.CurrentAccessLevel = OperatorLevel;
      break;
    case UserLevel:
      Run.CurrentAccessLevel = UserLevel;
      RemoveAccessMenuItem();
      break;
    case FactoryLevel:
      switch (CheckTypedCode(GetDlgItem(dialog, IDC_ACCESS_LEVEL_CODE), kFactoryCodeSetting, state.factoryCode)) {
        case CodeVerdict::Accepted:
          InsertAccessMenuItem();
          Run.CurrentAccessLevel = FactoryLevel;
          break;
        case CodeVerdict::TryAgain:
          // The dialog stays open and the level unchanged, so the code can be typed again.
          return;
        case CodeVerdict::Blocked:
          // IDCANCEL keeps ShowAccessLevelDialog from calling ApplyAccessLevel.
          EndDialog(dialog, IDCANCEL);
          return;
      }
      break;
    default:
      return;
  }
  EndDialog(dialog, IDOK);
}

INT_PTR CALLBACK AccessLevelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<LevelDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    InitLevelDialog(dialog, *reinterpret_cast<LevelDialog*>(lParam));
    return FALSE;  // the focus is set
  }
  INT_PTR result = FALSE;
  // Messages such as WM_SETFONT arrive before WM_INITDIALOG has stored the state, hence the null
  // test ahead of any use of it.
  if (!state || HandleCodeFieldMessage(dialog, state->field, message, wParam, lParam, result)) return result;
  if (message != WM_COMMAND || LOWORD(wParam) != IDOK) return FALSE;
  ConfirmLevel(dialog, *state);
  return TRUE;
}

// The number at the start of a text; false when it begins with none.
bool LeadingNumber(const char* text, int& number) {
  // One sign may precede the first digit, but a space may not: "-1" gives -1 and "1 abc" gives 1,
  // while " 1" and "" return false and leave number untouched.
  const char* digits = (*text == '-' || *text == '+') ? text + 1 : text;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  number = std::atoi(text);
  return true;
}

// A list to hide: only one the page has made.
HWND MadeListOf(const PageForm& form, const PageParam& param, bool owner) {
  const int id = owner ? param.ownerAttrListId : param.editAttrListId;
  return id ? FormControl(form, id) : nullptr;
}

void ShowEveryList(const PageForm& form, bool show) {
  ShowWindow(FormControl(form, form.attributeHeadingId), show ? SW_SHOW : SW_HIDE);
  for (const PageParam& param : TableRef<PageParam>(form.protocol.params, form.protocol.count))
    for (bool owner : {false, true})
      if (HWND list = show ? FormAttributeList(form, param, owner) : MadeListOf(form, param, owner))
        ShowWindow(list, show ? SW_SHOW : SW_HIDE);
}

void WalkUserLevel(const PageForm& form, const PageAccessView& view) {
  if (view.userWalk.count == 0) {  // a page whose lists the levels never show
    // The page counts as read even though nothing was transferred.
    if (AutoReadMode == 1) SetPageFlags(AttributeReadMask, view.pageType);
    return;
  }
  ShowWindow(FormControl(form, form.attributeHeadingId), SW_SHOW);
  for (const PageParam& param : TableRef<PageParam>(form.protocol.params, form.protocol.count))
    if (HWND list = MadeListOf(form, param, true)) ShowWindow(list, SW_HIDE);
  for (const LevelParam& entry : view.hiddenFirst) {
    // applies() is called only for a parameter the form has; the walk below calls it for every
    // entry, in table order, so a key refreshed by one entry is there for the next.
    const PageParam* param = FindParamByRecord(form.protocol, entry.record);
    if (param && entry.applies())
      if (HWND list = MadeListOf(form, *param, false)) ShowWindow(list, SW_HIDE);
  }
  // Taken once before the loop, and the flag is set only after it, so one pass reads the
  // attributes of all applicable entries and later passes for this page type skip the transfers.
  const bool readAttributes = AutoReadMode == 1 && !PageFlagsSet(AttributeReadMask, view.pageType);
  for (const LevelParam& entry : view.userWalk) {
    if (!entry.applies()) continue;
    const PageParam* param = FindParamByRecord(form.protocol, entry.record);
    HWND list = param ? FormAttributeList(form, *param, false) : nullptr;
    Request.CurrentParamIndex = entry.record;
    Request.ChannelTag = view.channelTag;
    // Runs even when the form has no list for the record; the list is then null and only the
    // showing and hiding below is skipped.
    if (readAttributes) TransferAttributeShown(ReadParamAttribute, entry.record, view.channelTag, list);
    int owner = -1;
    if (!list || !LeadingNumber(WorkTable[entry.record].owner, owner)) continue;
    // Owner "1" enables and shows the list, "0" disables and hides it; another number or a text
    // without one leaves the list as it was.
    if (owner == 0 || owner == 1) {
      EnableWindow(list, owner == 1);
      ShowWindow(list, owner == 1 ? SW_SHOW : SW_HIDE);
    }
  }
  if (AutoReadMode == 1) SetPageFlags(AttributeReadMask, view.pageType);
}

}  // namespace

bool AlwaysApplies() { return true; }

void RequestAccessLevel(HWND mainWindow, int level) {
  // DialogOpen turns away requests for every level, which also keeps RequestedAccessLevel from
  // changing under a dialog that is already open.
  if (DialogOpen || (level == FactoryLevel && Run.CurrentAccessLevel == FactoryLevel)) return;
  RequestedAccessLevel = level;
  ShowAccessLevelDialog(mainWindow);
}

int ShowAccessLevelDialog(HWND owner) {
  LevelDialog state;
  if (RequestedAccessLevel == FactoryLevel) {
    if (CodeBlocked(kFactoryCodeSetting)) {
      ShowCodeBlocked(owner);
      return Run.CurrentAccessLevel;
    }
    state.factoryCode = ReadCodeSetting(kFactoryCodeSetting);
    // An empty setting ends here, so the dialog never compares typed text with an empty code.
    if (state.factoryCode.empty()) {
      ShowCodeNotSet(owner, kFactoryCodeSetting, kFactoryCodeNotSet);
      return Run.CurrentAccessLevel;
    }
  }
  DialogOpen = true;
  const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ACCESS_LEVEL), owner,
                                         AccessLevelDlgProc, reinterpret_cast<LPARAM>(&state));
  DialogOpen = false;
  // The string is about to be destroyed, and an ordinary memset could be optimised away;
  // SecureZeroMemory is guaranteed to clear the code.
  SecureZeroMemory(state.factoryCode.data(), state.factoryCode.size() * sizeof(wchar_t));
  if (result == IDOK) ApplyAccessLevel();
  return Run.CurrentAccessLevel;
}

void ShowAccessLevelInMenu(HMENU menu) {
  if (!menu) return;
  for (int level : {OperatorLevel, UserLevel, FactoryLevel}) {
    const bool current = level == Run.CurrentAccessLevel;
    CheckMenuItem(menu, level, MF_BYCOMMAND | (current ? MF_CHECKED : MF_UNCHECKED));
    EnableMenuItem(menu, level, MF_BYCOMMAND | (current ? MF_GRAYED : MF_ENABLED));
  }
}

int ApplyAccessLevel() {
  const int record = ActivePageSet->accessLevelRecord;
  int protection = -1;
  // The protection value has the last word over the level the dialog set: "0" gives operator and
  // "1" user, while "2", an unreadable text or a record outside the table keeps it. This must
  // precede the menu and the page rules, which depend on the result.
  if (record > 0 && record < kRecordCount && LeadingNumber(WorkTable[record].value, protection)) {
    if (protection == 0) Run.CurrentAccessLevel = OperatorLevel;
    else if (protection == 1) Run.CurrentAccessLevel = UserLevel;
  }
  ShowAccessLevelInMenu(MainMenu());
  ActivePageSet->rules.applyAccessLevel();
  // WalkUserLevel moves this index from record to record, so it is put back to 1 at the end.
  Request.CurrentParamIndex = 1;
  return 1;
}

void ApplyPageAccessView(TableRef<PageAccessView> views) {
  const PageForm* form = PageFormOnShow();
  if (!form) return;
  const PageAccessView* view = nullptr;
  // With two views for the same page type the later one wins. A page without a view still has its
  // lists hidden for the operator and shown for the factory level, but the user level leaves it
  // untouched.
  for (const PageAccessView& candidate : views)
    if (candidate.pageType == CurrentPageType) view = &candidate;
  switch (Run.CurrentAccessLevel) {
    case OperatorLevel:
      ShowEveryList(*form, false);
      if (view) view->operatorRules();
      break;
    case UserLevel:
      if (!view) break;
      WalkUserLevel(*form, *view);
      view->userRules();
      break;
    case FactoryLevel:
      if (view && view->userWalk.count == 0) break;
      ShowEveryList(*form, true);
      if (view) view->userRules();
      break;
    default:
      break;
  }
}
