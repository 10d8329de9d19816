/*
 * Loads the Rich Edit library and keeps no handle, so it stays loaded until the process ends.
 */
#include "rich_edit_library.h"

#include <windows.h>

#include <string>

bool LoadRichEditFromSystemFolder() {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, not a usable path.
  if (length == 0 || length >= MAX_PATH) return false;
  return LoadLibraryW((std::wstring(system) + L"\\RICHED20.DLL").c_str()) != nullptr;
}
