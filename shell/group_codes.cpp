#include "shell/group_codes.h"

#include <string>

#include "shell/configurator_model.h"
#include "shell/shared_resource_ids.h"

namespace {

constexpr DWORD kMaxCodeChars = 32;

// The setting's text, or empty when the key or the value is missing or is no string.
std::wstring ReadCodeSetting(const wchar_t* settingName) {
  wchar_t code[kMaxCodeChars + 1] = {};
  DWORD size = sizeof code - sizeof code[0];
  DWORD type = 0;
  if (RegGetValueW(HKEY_CURRENT_USER, Configurator().registryKey, settingName, RRF_RT_REG_SZ, &type, code,
                   &size) != ERROR_SUCCESS)
    return L"";
  return code;
}

struct CodeRequest {
  std::wstring expected;
  bool accepted = false;
};

// Overwrites the field's text before the dialog goes, so that the code typed is not left in
// the field's memory.
void WipeField(HWND dialog) {
  SetDlgItemTextW(dialog, IDC_GROUP_CODE_FIELD, L"");
}

INT_PTR CALLBACK GroupCodeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      SendDlgItemMessageW(dialog, IDC_GROUP_CODE_FIELD, EM_LIMITTEXT, kMaxCodeChars, 0);
      return TRUE;
    case WM_COMMAND: {
      auto* request = reinterpret_cast<CodeRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
      if (LOWORD(wParam) == IDOK) {
        wchar_t typed[kMaxCodeChars + 1] = {};
        GetDlgItemTextW(dialog, IDC_GROUP_CODE_FIELD, typed, kMaxCodeChars + 1);
        request->accepted = request->expected == typed;
        SecureZeroMemory(typed, sizeof typed);
        WipeField(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        WipeField(dialog);
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

bool AskGroupCode(HWND owner, const wchar_t* settingName) {
  CodeRequest request{ReadCodeSetting(settingName)};
  if (request.expected.empty()) return false;
  DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_GROUP_CODE), owner, GroupCodeDlgProc,
                  reinterpret_cast<LPARAM>(&request));
  SecureZeroMemory(request.expected.data(), request.expected.size() * sizeof(wchar_t));
  return request.accepted;
}
