// The smallest ordinary Win32 program: one class, one main window of the configurators' size, a
// message loop. The start benchmark times it beside a configurator, so that what Wine and the
// machine cost is told apart from what the configurator adds.
//   minimal-window [--controls] [--page MODULE TEMPLATE]
// With --controls it first loads the common-controls library, as the configurators do for their
// toolbar, status bar and tabs (they import it), and registers those classes.
// With --page the main window also holds, before it is shown, the dialog template TEMPLATE (a
// number) of MODULE's resources, made as a configurator makes its first page (the Rich Edit
// library loaded from the system folder for its fields, the page maker of the configurators,
// which leaves the hidden drop-down lists out), with a dialog procedure that does nothing of its
// own (it lets the dialog manager give the first control the focus, as a page does): what the
// page's controls cost the platform (each drop-down list is a top-level window of its own) apart
// from what the page's code does.
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "shell/pages/page_template.h"

namespace {

LRESULT CALLBACK MinimalWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

INT_PTR CALLBACK InertPageProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

bool LoadRichEdit() {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  return length > 0 && length < MAX_PATH &&
         LoadLibraryW((std::wstring(system) + L"\\RICHED20.DLL").c_str()) != nullptr;
}

// The template `id` of `modulePath` as a child page of `window`; false when it cannot be made.
bool MakePage(HWND window, const wchar_t* modulePath, int id) {
  if (!LoadRichEdit()) return false;
  HMODULE module = LoadLibraryExW(modulePath, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  return module && CreatePageDialog(module, id, window, InertPageProc) != nullptr;
}

// Loaded at run time, so that the plain minimal program does not load it at its start.
bool LoadCommonControls() {
  using InitProc = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  HMODULE library = LoadLibraryW(L"comctl32.dll");
  auto init = library ? reinterpret_cast<InitProc>(reinterpret_cast<void*>(GetProcAddress(library, "InitCommonControlsEx")))
                      : nullptr;
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  return init && init(&classes);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv) return 2;
  int next = 1;
  const bool controls = next < argc && std::wcscmp(argv[next], L"--controls") == 0;
  if (controls) ++next;
  const wchar_t* pageModule = nullptr;
  int pageTemplate = 0;
  if (next + 3 == argc && std::wcscmp(argv[next], L"--page") == 0) {
    pageModule = argv[next + 1];
    pageTemplate = static_cast<int>(std::wcstol(argv[next + 2], nullptr, 10));
  } else if (next != argc) {
    return 2;
  }
  if (controls && !LoadCommonControls()) return 1;

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = MinimalWndProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"MinimalWindow";
  if (!RegisterClassExW(&windowClass)) return 1;
  HWND window = CreateWindowExW(0, L"MinimalWindow", L"Minimal", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, 784, 640, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (pageModule && !MakePage(window, pageModule, pageTemplate)) return 1;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
