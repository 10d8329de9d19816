/*
 * Derives the path of the settings file from the running executable's own full name and reads
 * single values from it through the private-profile API, wiping the stack buffer each value passes
 * through.
 */
#include "shell/app/program_settings.h"

#include <windows.h>

namespace {

constexpr wchar_t kSettingsFile[] = L"codes.ini";
constexpr wchar_t kMakerSection[] = L"Maker";
constexpr wchar_t kMakerSiteSetting[] = L"MakerSite";
constexpr DWORD kLongestSetting = 256;

}  // namespace

std::wstring ProgramSettingsPath() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"";
  std::wstring file(path, length);
  file.resize(file.find_last_of(L"\\/") + 1);
  return file + kSettingsFile;
}

std::wstring ReadProgramSetting(const wchar_t* section, const wchar_t* name) {
  const std::wstring file = ProgramSettingsPath();
  if (file.empty()) return L"";
  wchar_t text[kLongestSetting] = {};
  GetPrivateProfileStringW(section, name, L"", text, kLongestSetting, file.c_str());
  std::wstring setting = text;
  SecureZeroMemory(text, sizeof text);
  return setting;
}

std::wstring ReadMakerSite() { return ReadProgramSetting(kMakerSection, kMakerSiteSetting); }
