/*
 * Asks for a code in a modal dialog and compares it with the stored one. AskGroupCode reads the
 * stored code, turns away a missing or blocked one, and lends a CodeRequest to the dialog
 * procedure, which passes messages through the shared field handler and hands OK to
 * CheckTypedCode. The failure counts are kept by setting name outside the dialog, so closing and
 * reopening it gives no new tries.
 */
#include "shell/app/group_codes.h"

#include <map>

#include "shell/app/configurator_model.h"
#include "shell/app/program_settings.h"
#include "shell/app/shared_resource_ids.h"

namespace {

constexpr int kCodeChars = 4;  // at most this much of the typed text is read
constexpr COLORREF kCodeFieldColour = 0xE0FFFF;
// Counts 1 and 2 still leave a try; the third failure makes 3 > 2 and blocks.
constexpr int kFailuresAllowed = 2;
constexpr wchar_t kCheckCaption[] = L" Проверка пароля  ";
constexpr wchar_t kWrongCodeText[] = L" Пароль неверен. ";
constexpr wchar_t kBlockedText[] =
    L"Лимит попыток ввода пароля превышен. Ввод заблокирован.  \nДля снятия блокировки необходимо "
    L"перезапустить программу.  ";
constexpr wchar_t kCodesSection[] = L"Codes";
constexpr wchar_t kGroupCodeNotSet[] = L"Пароль этой группы параметров не задан.";

// Wrong codes per setting, for the whole run.
std::map<std::wstring, int> Failures;

std::wstring RegistryCode(const wchar_t* settingName) {
  wchar_t code[64] = {};
  // In bytes, one character short of the buffer. A value that does not fit makes the read fail and
  // counts as no registry code.
  DWORD size = sizeof code - sizeof code[0];
  std::wstring text;
  if (RegGetValueW(HKEY_CURRENT_USER, Configurator().registryKey, settingName, RRF_RT_REG_SZ, nullptr, code,
                   &size) == ERROR_SUCCESS)
    text = code;
  SecureZeroMemory(code, sizeof code);
  return text;
}

struct CodeRequest {
  const CodeGroup* group;
  std::wstring expected;
  CodeField field{IDC_GROUP_CODE_FIELD};
};

INT_PTR CALLBACK GroupCodeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null for messages sent before WM_INITDIALOG, which therefore leave with FALSE below.
  auto* request = reinterpret_cast<CodeRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (message == WM_INITDIALOG) {
    request = reinterpret_cast<CodeRequest*>(lParam);
    SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    SetDlgItemTextW(dialog, IDC_GROUP_CODE_PROMPT, request->group->prompt);
    PrepareCodeField(dialog, request->field);
    return FALSE;  // the focus is set
  }
  INT_PTR result = FALSE;
  if (!request || HandleCodeFieldMessage(dialog, request->field, message, wParam, lParam, result)) return result;
  if (message != WM_COMMAND || LOWORD(wParam) != IDOK) return FALSE;
  switch (CheckTypedCode(GetDlgItem(dialog, IDC_GROUP_CODE_FIELD), request->group->setting, request->expected)) {
    case CodeVerdict::Accepted: EndDialog(dialog, IDOK); break;
    // Ends like Cancel, so AskGroupCode, which accepts IDOK alone, returns false.
    case CodeVerdict::Blocked: EndDialog(dialog, IDCANCEL); break;
    case CodeVerdict::TryAgain: break;
  }
  return TRUE;
}

}  // namespace

std::wstring ReadCodeSetting(const wchar_t* setting) {
  std::wstring code = RegistryCode(setting);
  // The registry wins; an empty string there falls through to the settings file just as a missing
  // value does.
  return code.empty() ? ReadProgramSetting(kCodesSection, setting) : code;
}

void ShowCodeNotSet(HWND owner, const wchar_t* setting, const wchar_t* notSet) {
  std::wstring file = ProgramSettingsPath();
  if (file.empty()) file = L"codes.ini";
  const std::wstring text = std::wstring(notSet) + L"  \nЗадайте его строкой " + setting + L"=<пароль> в разделе [" +
                            kCodesSection + L"] файла " + file + L"  \nили строковым параметром " + setting +
                            L" в разделе реестра HKEY_CURRENT_USER\\" + Configurator().registryKey + L".  ";
  MessageBoxW(owner, text.c_str(), kCheckCaption, MB_OK | MB_ICONWARNING);
}

void PrepareCodeField(HWND dialog, CodeField& field) {
  SendDlgItemMessageW(dialog, field.id, EM_LIMITTEXT, kCodeChars, 0);
  field.brush = CreateSolidBrush(kCodeFieldColour);
  SetFocus(GetDlgItem(dialog, field.id));
}

bool HandleCodeFieldMessage(HWND dialog, CodeField& field, UINT message, WPARAM wParam, LPARAM lParam,
                            INT_PTR& result) {
  result = FALSE;
  switch (message) {
    case WM_CTLCOLOREDIT:
      // Other edit controls of the dialog keep their default colours.
      if (reinterpret_cast<HWND>(lParam) != GetDlgItem(dialog, field.id)) return false;
      SetBkColor(reinterpret_cast<HDC>(wParam), kCodeFieldColour);
      // The brush fills the field around the text, while SetBkColor colours the cells behind the
      // characters; both need the same colour. The brush stays owned by the field until
      // WM_DESTROY.
      result = reinterpret_cast<INT_PTR>(field.brush);
      return true;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return false;
      SetDlgItemTextW(dialog, field.id, L"");
      EndDialog(dialog, IDCANCEL);
      result = TRUE;
      return true;
    case WM_DESTROY:
      if (field.brush) DeleteObject(field.brush);
      field.brush = nullptr;
      return true;
    default:
      return false;
  }
}

// A setting not seen before gets a zero count here, so it reads as not blocked.
bool CodeBlocked(const wchar_t* setting) { return Failures[setting] > kFailuresAllowed; }

void ShowCodeBlocked(HWND owner) { MessageBoxW(owner, kBlockedText, kCheckCaption, MB_OK | MB_ICONERROR); }

CodeVerdict CheckTypedCode(HWND field, const wchar_t* setting, const std::wstring& expected) {
  wchar_t typed[kCodeChars + 1] = {};
  GetWindowTextW(field, typed, kCodeChars + 1);
  // Emptied before any box opens, so the typed code does not stay in the field behind it and the
  // next try starts afresh.
  SetWindowTextW(field, L"");
  // Without the empty test, a blank field would match a code that is not set. The comparison is
  // exact, letter case included.
  const bool accepted = !expected.empty() && expected == typed;
  SecureZeroMemory(typed, sizeof typed);
  // The reference stays valid while the box below runs its own message loop, since insertions into
  // a std::map move no elements.
  int& failures = Failures[setting];
  if (accepted) {
    // Only failures in a row count: wrong, wrong, right, wrong leaves 1, not 3.
    failures = 0;
    return CodeVerdict::Accepted;
  }
  MessageBoxW(GetParent(field), kWrongCodeText, kCheckCaption, MB_OK | MB_ICONWARNING);
  if (++failures <= kFailuresAllowed) return CodeVerdict::TryAgain;
  ShowCodeBlocked(GetParent(field));
  return CodeVerdict::Blocked;
}

bool AskGroupCode(HWND owner, const CodeGroup& group) {
  // The request can live on the stack because DialogBoxParamW returns only after the dialog has
  // ended.
  CodeRequest request{&group, ReadCodeSetting(group.setting)};
  // Tested before the block, so a code set nowhere is reported as such and never reaches the
  // counter.
  if (request.expected.empty()) {
    ShowCodeNotSet(owner, group.setting, kGroupCodeNotSet);
    return false;
  }
  bool accepted = false;
  if (CodeBlocked(group.setting))
    ShowCodeBlocked(owner);
  else
    accepted = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GROUP_CODE), owner,
                               GroupCodeDlgProc, reinterpret_cast<LPARAM>(&request)) == IDOK;
  // Wiped on the blocked path as well as after the dialog, before the string gives its memory
  // back.
  SecureZeroMemory(request.expected.data(), request.expected.size() * sizeof(wchar_t));
  return accepted;
}

void ResetGroupCodeFailures() { Failures.clear(); }
