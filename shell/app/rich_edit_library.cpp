/*
 * Loads the library either on the calling thread or on a helper thread whose exit code 1 means
 * success; the loading call joins that helper and closes its handle.
 */
#include "shell/app/rich_edit_library.h"

#include <windows.h>

#include <string>

namespace {

HANDLE PreloadThread = nullptr;

bool LoadFromSystemFolder() {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  return LoadLibraryW((std::wstring(system) + L"\\RICHED20.DLL").c_str()) != nullptr;
}

DWORD WINAPI Preload(LPVOID) { return LoadFromSystemFolder() ? 1 : 0; }

}  // namespace

void PreloadRichEditFromSystemFolder() {
  if (!PreloadThread) PreloadThread = CreateThread(nullptr, 0, Preload, nullptr, 0, nullptr);
}

bool LoadRichEditFromSystemFolder() {
  if (HANDLE thread = PreloadThread) {
    // Cleared before the wait, so a later call never touches the closed handle and goes straight
    // to LoadFromSystemFolder.
    PreloadThread = nullptr;
    WaitForSingleObject(thread, INFINITE);
    DWORD loaded = 0;
    const bool preloaded = GetExitCodeThread(thread, &loaded) && loaded == 1;
    CloseHandle(thread);
    if (preloaded) return true;
  }
  return LoadFromSystemFolder();
}
