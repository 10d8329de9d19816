// VKD7xx, the loader: identifies the instrument or takes the user's choice of its type, writes
// that type's configuration file and starts the type's configurator, all while its main window
// is being created; it never shows a working main window.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <string>

#include "link/serial_port.h"
#include "link/text_codepage.h"
#include "link/window_utils.h"
#include "loader/instrument_types.h"
#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "loader/loader_state.h"
#include "loader/type_dialog.h"
#include "resources/loader/loader_ids.h"
#include "shell/app/family_window_class.h"
#include "shell/app/rich_edit_library.h"

namespace {

// COLORREF keeps blue, green and red in one byte each; all three are 0xF4 here, so the byte order
// does not matter and the hatch is a light grey.
constexpr COLORREF kHatchColour = 0xF4F4F4;
constexpr int kTextBuffer = 100;
constexpr INT_PTR kShellStarted = 33;  // ShellExecute results above 32 mean success

// The loader's folder (its program's folder) becomes the current directory.
void EnterLoaderFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A length of 0 means failure and MAX_PATH means a cut path; either way the current directory
  // stays as it was.
  if (length == 0 || length >= MAX_PATH) return;
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L'\\');
  if (slash == std::wstring::npos) return;
  SetCurrentDirectoryW(folder.substr(0, slash).c_str());
}

void ShowStartupFailure(const wchar_t* text) {
  MessageBoxW(nullptr, text, kLoaderErrorCaption, MB_OK | MB_ICONWARNING);
}

// False when the run cannot go on (its message has been shown).
bool PrepareConfiguration(HWND window) {
  // CREATE_NEW refuses to overwrite, so settings saved by an earlier run survive.
  // ERROR_FILE_EXISTS is therefore the normal answer on later runs and counts as success below.
  const DWORD extracted = ExtractResourceToFile(GetModuleHandleW(nullptr), kLoaderSettingsFile, CREATE_NEW,
                                                IDR_LOADER_SETTINGS, RT_RCDATA);
  if (extracted != 0 && extracted != ERROR_FILE_EXISTS) {
    ShowStartupFailure(L"Программа не может создать файл конфигурации и будет закрыта.  ");
    return false;
  }
  if (ReadLoaderConfigFile(window, kLoaderSettingsFile) != 0) {
    ShowStartupFailure(kRestoreFailedText);
    return false;
  }
  // Up to here memory holds the settings file. A valid row then has its own type file read as
  // well; with an invalid row that step is skipped and the start-up still succeeds.
  TypeFileInMemory = kSettingsFileInMemory;
  if (IsInstrumentTypeRow(LoaderHeader.instrumentType) && !ReadTypeFile(window, LoaderHeader.instrumentType)) {
    ShowStartupFailure(kRestoreFailedText);
    return false;
  }
  return true;
}

// Starts the configurator of the row in InstrumentType by its full path, working in the
// loader's folder, with the start mode as its whole command line.
void ConfiguratorLaunch(HWND window, INT_PTR startMode) {
  // Windows gives a COM port to one opener at a time, so the loader lets go of it before the other
  // program starts.
  CloseLoaderPort();
  const std::wstring mode = std::to_wstring(startMode);
  WriteTypeFile(window);
  // An invalid row is replaced by kFallbackRow, which keeps the table index below in range.
  const int row = IsInstrumentTypeRow(LoaderHeader.instrumentType) ? LoaderHeader.instrumentType : kFallbackRow;
  const std::wstring programPath = Utf8ToWide(InstrumentTypeTable[row].programPath);
  const std::wstring program = LoaderFolderPath(programPath.c_str());
  const std::wstring folder = LoaderFolderPath(L"");
  const INT_PTR result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(window, L"open", program.c_str(), mode.c_str(), folder.c_str(), SW_SHOWNORMAL));
  if (result >= kShellStarted) return;
  // File or path not found gets its own text; every other failure code, such as access denied,
  // gets the general one.
  const std::wstring text = result == SE_ERR_FNF || result == SE_ERR_PNF
                                ? L"Файл '" + programPath + L"' не найден.  "
                                : L"Ошибка открытия Файла '" + programPath + L"'  ";
  MessageBoxW(window, text.c_str(), L"VKD640, VKD7xx ошибка", MB_OK | MB_ICONWARNING);
}

// Does the whole run inside WM_CREATE, so CreateWindowExW returns only after the type dialog has
// closed and the configurator has been started. The order matters: the folder is set before files
// are read, the brushes exist before a dialog asks for them, and the link is bound before a dialog
// can open the port.
void RunLoader(HWND window) {
  LoaderMainWindow = window;
  EnterLoaderFolder();
  DialogHatchBrush = CreateHatchBrush(HS_BDIAGONAL, kHatchColour);
  StaticTextBrush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  if (!LoadRichEditFromSystemFolder())
    MessageBoxW(nullptr, L"Error loading RichEdit32 (or RICHED20) DLL.  ", L"CLib RichEdit", MB_ICONWARNING);
  BindLoaderLink();

  if (!PrepareConfiguration(window)) {
    // The main window is not destroyed on this path; the quit message ends the loop in wWinMain
    // instead.
    PostQuitMessage(0);
    return;
  }
  const INT_PTR mode = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_INSTRUMENT_TYPE), window,
                                       InstrumentTypeDlgProc, 0);
  // The dialog's result doubles as the start mode. 0 (nothing chosen) and -1 (the dialog could not
  // be created) start no program.
  if (mode == 1 || mode == 2) ConfiguratorLaunch(window, mode);
  // Sent rather than posted, so the window is destroyed before WM_CREATE returns. CreateWindowExW
  // then yields null and wWinMain leaves without entering its loop.
  SendMessageW(window, WM_COMMAND, LOADER_EXIT_COMMAND, 0);
}

LRESULT CALLBACK LoaderMainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      RunLoader(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) != LOADER_EXIT_COMMAND) break;
      CloseLoaderPort();
      // The hatch brush was created by RunLoader and has to be deleted. StaticTextBrush is a stock
      // object, which needs no deletion.
      if (DialogHatchBrush) DeleteObject(DialogHatchBrush);
      DialogHatchBrush = nullptr;
      DestroyWindow(window);
      return 0;
    case WM_CLOSE:
      // Closing takes the same way as the exit command, so the port and the brush are released
      // before the window goes.
      SendMessageW(window, WM_COMMAND, LOADER_EXIT_COMMAND, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RecordPlatform() {
  OSVERSIONINFOW version{};
  // GetVersionExW rejects a structure whose size field is not filled in.
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&version)) return false;
#pragma GCC diagnostic pop
  Win9xPlatform = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 0;
  return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  wchar_t title[kTextBuffer] = {};
  wchar_t className[kTextBuffer] = {};
  LoadStringW(instance, IDS_LOADER_TITLE, title, kTextBuffer);
  LoadStringW(instance, IDS_LOADER_CLASS, className, kTextBuffer);
  // One program of the family at a time: a loader or configurator already running wins.
  if (FindWindowW(className, nullptr)) return 0;

  // The network dialog's up-down control belongs to these classes. They must be registered before
  // CreateWindowExW, since the dialogs run inside that call.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  RegisterFamilyWindowClass(instance, className, LoaderMainWndProc);
  if (!RecordPlatform()) ShowSystemErrorDescription(0);
  HWND window = CreateWindowExW(0, className, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (!window) return 0;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  MSG message;
  // The comparison with 0 ends the loop on WM_QUIT (0) and also on an error (-1), which a plain
  // truth test would take for a message.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
