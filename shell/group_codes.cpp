/*
 * Asks for a group's code and counts the wrong ones. AskGroupCode reads the expected code from the
 * registry, refuses at once if there is none or the group is blocked, and otherwise runs the modal
 * GroupCodeDlgProc, whose OK button leads to CheckTypedCode. The dialog reaches the CodeRequest on
 * AskGroupCode's stack through DWLP_USER, and only a result of IDOK counts as acceptance. Failures
 * outlives each dialog, so reopening it gives no new attempts.
 */
#include "shell/group_codes.h"

#include <map>
#include <string>

#include "shell/configurator_model.h"
#include "shell/shared_resource_ids.h"

namespace {

constexpr int kCodeChars = 4;  // at most this much of the typed text is read
constexpr int kFailuresAllowed = 2;
constexpr COLORREF kCodeFieldColour = 0xE0FFFF;
constexpr wchar_t kCheckCaption[] = L" Проверка пароля  ";
constexpr wchar_t kWrongCodeText[] = L" Пароль неверен. ";
constexpr wchar_t kBlockedText[] =
    L"Лимит попыток ввода пароля превышен. Ввод заблокирован.  \nДля снятия блокировки необходимо "
    L"перезапустить программу.  ";

// Wrong codes per setting, for the whole run.
std::map<std::wstring, int> Failures;

// The setting's text, or empty when the key or the value is missing or is no string.
std::wstring ReadCodeSetting(const wchar_t* settingName) {
  wchar_t code[64] = {};
  // In bytes, and one character short of the buffer, so that the last element stays zero. A longer
  // value makes the call fail and so reads as unset.
  DWORD size = sizeof code - sizeof code[0];
  if (RegGetValueW(HKEY_CURRENT_USER, Configurator().registryKey, settingName, RRF_RT_REG_SZ, nullptr, code,
                   &size) != ERROR_SUCCESS)
    return L"";
  std::wstring text = code;
  SecureZeroMemory(code, sizeof code);
  return text;
}

struct CodeRequest {
  const CodeGroup* group;
  std::wstring expected;
  // Created in WM_INITDIALOG and deleted in WM_DESTROY.
  HBRUSH fieldBrush = nullptr;
};

void ShowBlocked(HWND dialog) { MessageBoxW(dialog, kBlockedText, kCheckCaption, MB_OK | MB_ICONERROR); }

// Compares the typed code and forgets it; ends the dialog when it is decided.
void CheckTypedCode(HWND dialog, CodeRequest& request) {
  wchar_t typed[kCodeChars + 1] = {};
  GetDlgItemTextW(dialog, IDC_GROUP_CODE_FIELD, typed, kCodeChars + 1);
  SetDlgItemTextW(dialog, IDC_GROUP_CODE_FIELD, L"");
  // An exact, case-sensitive comparison. As `typed` holds at most four characters, a longer
  // setting never matches.
  const bool accepted = request.expected == typed;
  SecureZeroMemory(typed, sizeof typed);
  // Keyed by the setting's name, so groups that share a setting share the count; the first use
  // starts it at 0.
  int& failures = Failures[request.group->setting];
  if (accepted) {
    failures = 0;
    EndDialog(dialog, IDOK);
    return;
  }
  MessageBoxW(dialog, kWrongCodeText, kCheckCaption, MB_OK | MB_ICONWARNING);
  // Counts 1 and 2 leave the dialog open for another try; the third wrong code makes 3 > 2 and
  // closes it.
  if (++failures > kFailuresAllowed) {
    ShowBlocked(dialog);
    EndDialog(dialog, IDCANCEL);
  }
}

INT_PTR CALLBACK GroupCodeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until WM_INITDIALOG has stored it, which is why the colour and destroy messages test it.
  auto* request = reinterpret_cast<CodeRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      request = reinterpret_cast<CodeRequest*>(lParam);
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SetDlgItemTextW(dialog, IDC_GROUP_CODE_PROMPT, request->group->prompt);
      SendDlgItemMessageW(dialog, IDC_GROUP_CODE_FIELD, EM_LIMITTEXT, kCodeChars, 0);
      request->fieldBrush = CreateSolidBrush(kCodeFieldColour);
      SetFocus(GetDlgItem(dialog, IDC_GROUP_CODE_FIELD));
      return FALSE;  // the focus is set
    }
    case WM_CTLCOLOREDIT:
      if (reinterpret_cast<HWND>(lParam) == GetDlgItem(dialog, IDC_GROUP_CODE_FIELD) && request) {
        SetBkColor(reinterpret_cast<HDC>(wParam), kCodeFieldColour);
        return reinterpret_cast<INT_PTR>(request->fieldBrush);
      }
      return FALSE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        CheckTypedCode(dialog, *request);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        SetDlgItemTextW(dialog, IDC_GROUP_CODE_FIELD, L"");
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (request && request->fieldBrush) DeleteObject(request->fieldBrush);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

bool AskGroupCode(HWND owner, const CodeGroup& group) {
  CodeRequest request{&group, ReadCodeSetting(group.setting)};
  if (request.expected.empty()) return false;
  bool accepted = false;
  // A count of 3 left by earlier dialogs refuses here, before the field is shown.
  if (Failures[group.setting] > kFailuresAllowed)
    ShowBlocked(owner);
  else
    accepted = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GROUP_CODE), owner,
                               GroupCodeDlgProc, reinterpret_cast<LPARAM>(&request)) == IDOK;
  // Wipes the copy read from the registry, whether or not the code was accepted.
  SecureZeroMemory(request.expected.data(), request.expected.size() * sizeof(wchar_t));
  return accepted;
}

void ResetGroupCodeFailures() { Failures.clear(); }
