/*
 * Keeps a registry value that names a model's configurator. A missing key is created and filled
 * without asking; a different path already stored is replaced only if the user answers yes.
 */
#include "shell/app/app_registry.h"

#include <cwchar>
#include <vector>

#include "shell/config/config_names.h"

namespace {

constexpr wchar_t kValueName[] = L"Application";

void WritePath(HKEY key, const std::wstring& path) {
  // The size is in bytes and includes the terminator: a path of 10 characters is stored as 22
  // bytes.
  RegSetValueExW(key, kValueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                 static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

// The stored path; false when the value cannot be read as a string.
bool ReadPath(HKEY key, std::wstring* path) {
  wchar_t buffer[MAX_PATH + 1] = {};
  // The buffer holds 261 characters but only 260 are offered, so the last stays zero. A longer
  // value makes the query fail, and the function returns false.
  DWORD size = sizeof(buffer) - sizeof(wchar_t);  // room for a terminator the value may lack
  DWORD type = 0;
  if (RegQueryValueExW(key, kValueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return false;
  *path = buffer;
  return true;
}

}  // namespace

void RegisterConfiguratorPath(HWND owner, const wchar_t* keyName, const std::wstring& programPath,
                              const std::wstring& modelName) {
  HKEY key = nullptr;
  const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, keyName, 0, KEY_ALL_ACCESS, &key);
  if (opened == ERROR_FILE_NOT_FOUND) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
      WritePath(key, programPath);
      RegCloseKey(key);
    }
    return;
  }
  if (opened != ERROR_SUCCESS) return;

  std::wstring stored;
  // Case is ignored, as in Windows file names, so a path differing only in case raises no
  // question. A value ReadPath rejects is left as it is.
  if (ReadPath(key, &stored) && _wcsicmp(stored.c_str(), programPath.c_str()) != 0) {
    std::wstring question =
        L"Вероятно, на вашем компьютере установлено несколько конфигураторов этого прибора, что не "
        L"рекомендуется, но допускается. Установить запущенный конфигуратор [" +
        programPath + L"] как основной или оставить ссылку на конфигуратор прибора " + modelName +
        L" как она сейчас есть [" + stored + L"] ?";
    if (MessageBoxW(owner, question.c_str(), ConfiguratorCaption().c_str(),
                    MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES)
      WritePath(key, programPath);
  }
  RegCloseKey(key);
}
