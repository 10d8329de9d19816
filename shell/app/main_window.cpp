/*
 * Creates the main window and routes its messages to the layout, the tabs, the toolbar, the menu
 * help and the command table. CreateMainWindow records the Windows version and adjusts the base
 * size before it creates the window. The start-up runs inside that creation, from WM_CREATE, so
 * the instance and version globals must be set by then.
 */
#include "shell/app/main_window.h"

#include <commctrl.h>

#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/window_utils.h"
#include "shell/app/configurator_lifecycle.h"
#include "shell/app/command_ids.h"
#include "shell/app/family_window_class.h"
#include "shell/app/main_commands.h"
#include "shell/app/main_window_layout.h"
#include "shell/app/main_window_state.h"
#include "shell/pages/page_host.h"
#include "shell/app/shared_resource_ids.h"
#include "shell/app/toolbar_status.h"

namespace {

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // CreateWindowExW has not returned yet, so both copies of the handle are stored here for the
      // start-up code that runs next.
      MainWindow = window;
      Run.MainWindow = window;
      RunStartup(window);
      return 0;
    case WM_SIZE:
      LayOutPageArea(window);
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Notifications of the tab control are answered first, whatever their code; tooltip requests
      // from other senders come after.
      if (header->hwndFrom == TabControl) return HandlePageTabNotify(header);
      if (header->code == TTN_GETDISPINFOW && ToolbarTooltipText(header)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_MENUSELECT:
      ShowMenuHelp(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_COMMAND:
      if (HandleMainCommand(window, LOWORD(wParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_CLOSE:
      // Closing takes the same path as the Exit command, so the window is not destroyed by the
      // default handling of WM_CLOSE.
      SendMessageW(window, WM_COMMAND, CMD_EXIT, 0);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: {
      // Nothing of its own to draw. BeginPaint validates this window alone; a plain
      // ValidateRect would validate the children's areas too and they would never paint.
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_RBUTTONUP:
      return 0;
    case kAfterFirstShowMsg:
      RunAfterFirstShow();
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace

bool RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className) {
  return RegisterFamilyWindowClass(instance, className, MainWndProc);
}

int CreateMainWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title,
                     int showCommand) {
  AppInstance = instance;
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&version)) ShowSystemErrorDescription(0);
#pragma GCC diagnostic pop
  // The version structure starts zeroed, so after a failed query the major version is 0 and the
  // platform does not count as Windows 9x.
  OsMajorVersion = static_cast<int>(version.dwMajorVersion);
  Win9xPlatform = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 0;

  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // This adds to the base size and must come before the width and height are read below.
  AdjustBaseWindowSize(OsMajorVersion, Win9xPlatform != 0, dpiX, dpiY);

  int x = 0, y = 0, width = MainWindowWidth(), height = MainWindowHeight();
  ComputeCenteredPosition(width, height, &x, &y);
  // A negative corner means the window does not fit the centred position; position and size are
  // then both left to Windows.
  if (x < 0 || y < 0) x = y = width = height = CW_USEDEFAULT;

  HWND window = CreateWindowExW(0, className, title,
                                WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, x, y,
                                width, height, nullptr, nullptr, instance, nullptr);
  // The handle is also null when the start-up destroyed the window during its creation.
  if (!window) return 0;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return 1;
}
