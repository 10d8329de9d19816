/*
 * Creates the main window, sets its titles, menu state and layout, and routes its messages.
 * CreateMainWindow takes the size from the base size, and its CreateWindowExW call already
 * delivers WM_CREATE, in which MainWndProc runs RunStartup. After that, WM_SIZE leads to
 * LayOutPageArea, tab notifications to SwitchPage and commands to HandleMainCommand.
 * PageAreaSubclassProc turns size changes into scroll ranges and scroll messages into movement of
 * the child windows. The globals defined here are shared state: the base size must be adjusted
 * before it is used, and ModelName goes into the titles.
 */
#include "shell/main_window.h"

#include <commctrl.h>

#include <cwchar>
#include <cwctype>

#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/window_utils.h"
#include "main_window_ids.h"
#include "shell/config_file.h"
#include "shell/configurator_main.h"
#include "shell/main_commands.h"
#include "shell/mode_flags.h"
#include "shell/page_host.h"
#include "shell/page_protocol.h"
#include "shell/toolbar_status.h"

HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;
// Starting values: AdjustBaseWindowSize adds to them, and both the window size and the page area's
// scroll ranges are derived from them.
int BaseWindowWidth = 932;
int BaseWindowHeight = 672;
int OsMajorVersion = 0;
int StartMode = 0;
std::wstring CommandLine;
std::wstring LoaderFolder;
std::wstring LastConfigName;
std::wstring FileTitle;
std::wstring ModelName;
HBRUSH HatchedDialogBrush = nullptr;
HBRUSH WhiteDialogBrush = nullptr;

namespace {

constexpr int kTitleModelLength = 6;
constexpr wchar_t kConfiguratorMark[] = L" - Конфигуратор";

// Width and height the base size loses to give the window size.
constexpr int kWidthMargin = 154;
constexpr int kHeightMargin = 38;
constexpr int kTabHeight = 31;

std::wstring WindowTitle(HWND window) {
  // GetWindowTextW counts the terminator in its limit of 128, so at most 127 characters come back.
  wchar_t title[129] = {};
  GetWindowTextW(window, title, 128);
  return title;
}

// Position of `mark` in `text`, ignoring case; npos when absent.
size_t FindIgnoringCase(const std::wstring& text, const std::wstring& mark) {
  if (mark.size() > text.size()) return std::wstring::npos;
  // The bound keeps each compared stretch of mark.size() characters inside `text`; the first match
  // wins.
  for (size_t i = 0; i + mark.size() <= text.size(); ++i)
    if (CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, text.c_str() + i,
                       static_cast<int>(mark.size()), mark.c_str(),
                       static_cast<int>(mark.size())) == CSTR_EQUAL)
      return i;
  return std::wstring::npos;
}

// One scroll bar of the page area: moves by the request and scrolls the page by the change.
void ScrollPageArea(HWND window, int bar, WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  const int before = info.nPos;
  int position = info.nPos;
  // The horizontal request codes have the same values (SB_LINELEFT equals SB_LINEUP), so one
  // switch serves both bars.
  switch (request) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= static_cast<int>(info.nPage); break;
    case SB_PAGEDOWN: position += static_cast<int>(info.nPage); break;
    // nTrackPos has 32 bits, while the position carried by the message has only 16.
    case SB_THUMBTRACK: position = info.nTrackPos; break;
    case SB_TOP: if (bar == SB_VERT) position = info.nMin; break;
    case SB_BOTTOM: if (bar == SB_VERT) position = info.nMax; break;
    default: break;
  }
  info.fMask = SIF_POS;
  info.nPos = position;
  SetScrollInfo(window, bar, &info, TRUE);
  // SetScrollInfo clamps the position, so it is read back: with a range of 0..470 and a page of
  // 300, SB_BOTTOM asks for 470 and gets 171. The page must move by what the bar really moved, or
  // the two would drift apart.
  GetScrollInfo(window, bar, &info);
  if (info.nPos == before) return;
  // Going down from 0 to 10 gives -10: the content moves up.
  const int delta = before - info.nPos;
  ScrollWindowEx(window, bar == SB_HORZ ? delta : 0, bar == SB_VERT ? delta : 0, nullptr, nullptr,
                 nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
  UpdateWindow(window);
}

void OnTabChanged(HWND window) {
  // When TCN_SELCHANGE arrives, the control already reports the new tab.
  const int tab = TabCtrl_GetCurSel(TabControl);
  SwitchPage(PageContainer, PageTypeOfTab(tab));
  (void)window;
}

}  // namespace

int MainWindowWidth() { return BaseWindowWidth - kWidthMargin; }
int MainWindowHeight() { return BaseWindowHeight - kHeightMargin; }

// Reads only the leading number: "2" and "02 x" give 2, "17" gives 1, while "0", "x", an empty
// text and null give 0.
int StartModeFromCommandLine(const wchar_t* commandLine) {
  const wchar_t* p = commandLine ? commandLine : L"";
  while (*p == L' ' || *p == L'\t') ++p;
  long number = 0;
  bool any = false;
  for (; *p >= L'0' && *p <= L'9'; ++p) {
    any = true;
    // Once the value has reached 100000, further digits are dropped, so a long run of them cannot
    // overflow; the largest possible value is 999999.
    if (number < 100000) number = number * 10 + (*p - L'0');
  }
  if (!any || number == 0) return 0;
  return number == 2 ? 2 : 1;
}

// Adds to the globals, so a second call would enlarge them again. With major version 6, not
// Windows 9x, 932 x 672 becomes 938 x 678 at 96 dpi, which makes the window 784 x 640; at 120 dpi
// it becomes 1190 x 801. A screen with 120 on one axis only gets no dpi addition.
void AdjustBaseWindowSize(int majorVersion, bool win9x, int dpiX, int dpiY) {
  const bool both120 = dpiX == 120 && dpiY == 120;
  const bool neither120 = dpiX != 120 && dpiY != 120;
  if (majorVersion > 5) BaseWindowWidth += 6, BaseWindowHeight += 6;
  if (both120) BaseWindowWidth += 252, BaseWindowHeight += 110;
  if (!win9x && both120) BaseWindowHeight += 13;
  if (win9x && both120) BaseWindowWidth += 252, BaseWindowHeight += 156;
  if (win9x && neither120) BaseWindowWidth += 252, BaseWindowHeight += 104;
}

bool RegisterMainWindowClass(HINSTANCE instance, const wchar_t* className) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_BYTEALIGNWINDOW;
  windowClass.lpfnWndProc = MainWndProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAIN));
  windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SMALL));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A class background given as a system colour must be the colour's index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
  windowClass.lpszClassName = className;
  return RegisterClassExW(&windowClass) != 0;
}

int CreateMainWindow(HINSTANCE instance, const wchar_t* className, const wchar_t* title,
                     int showCommand) {
  // Set before the window is created, because the start-up runs inside CreateWindowExW.
  AppInstance = instance;
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  if (!GetVersionExW(&version)) ShowSystemErrorDescription(0);
#pragma GCC diagnostic pop
  OsMajorVersion = static_cast<int>(version.dwMajorVersion);
  Win9xPlatform = version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? 1 : 0;

  HDC screen = GetDC(nullptr);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX);
  const int dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  AdjustBaseWindowSize(OsMajorVersion, Win9xPlatform != 0, dpiX, dpiY);

  int x = 0, y = 0, width = MainWindowWidth(), height = MainWindowHeight();
  ComputeCenteredPosition(width, height, &x, &y);
  // One negative coordinate discards the computed size along with the position and leaves both to
  // the system.
  if (x < 0 || y < 0) x = y = width = height = CW_USEDEFAULT;

  HWND window = CreateWindowExW(0, className, title,
                                WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, x, y,
                                width, height, nullptr, nullptr, instance, nullptr);
  if (!window) return 0;
  ShowWindow(window, showCommand);
  UpdateWindow(window);
  return 1;
}

void SetTitleModelName(HWND window) {
  // Shortens the global itself, so later titles use the short name too: "VKD752v020025" would
  // become "VKD752".
  ModelName = ModelName.substr(0, kTitleModelLength);
  const std::wstring title = WindowTitle(window);
  std::wstring model = ModelName;
  if (LiveConfigHeader.unsupportedFirmware == 1) model += L" Нештатный режим";
  // What stands before the mark is replaced; the mark and the text after it are kept. A title
  // without the mark is kept whole behind the model name.
  const size_t mark = FindIgnoringCase(title, kConfiguratorMark);
  const std::wstring tail = mark == std::wstring::npos ? title : title.substr(mark);
  SetWindowTextW(window, (L"  " + model + tail).c_str());
}

void SetConnectionTitle(HWND window, const std::wstring& fileTitle) {
  std::wstring title = L"  " + ModelName + L" - Конфигуратор  " +
                       (Run.DeviceDisconnected ? L"[прибор отключен]" : L"[прибор подключен]") +
                       L"    " + fileTitle;
  if (title.size() > 256) title.resize(256);
  SetWindowTextW(window, title.c_str());
}

std::wstring FileTitleOf(const std::wstring& path) {
  // The colon covers a path relative to a drive: C:b.cfg gives b.cfg. A path that ends in a
  // separator gives an empty title.
  const size_t slash = path.find_last_of(L"\\/:");
  return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

void ShowConnectionMode(HWND window) {
  const bool showConnected = Run.DeviceDisconnected != 0;
  SetWindowTextW(window, (L"  " + ModelName +
                          (showConnected ? L" - Конфигуратор" : L" - Конфигуратор 'режим - прибор отключен'"))
                             .c_str());
  for (int command : {CMD_AUTO_WRITE, CMD_AUTO_READ, CMD_READ_ALL, CMD_WRITE_GROUP, CMD_WRITE_ALL,
                      CMD_WRITE_CHANGED, CMD_REGISTRATION})
    SetMenuCommandEnabled(command, showConnected);
  for (int command : {CMD_READ_ALL, CMD_WRITE_GROUP, CMD_WRITE_ALL, CMD_REGISTRATION})
    SetToolbarButtonEnabled(command, showConnected);
  // Must follow the two loops above, which have just enabled the group write.
  if (showConnected && AutoWriteMode == 1) {
    SetMenuCommandEnabled(CMD_WRITE_GROUP, false);
    SetToolbarButtonEnabled(CMD_WRITE_GROUP, false);
  }
  SetFieldMenuEnabled(showConnected);
  // An id that the current page lacks gives a null window, for which EnableWindow changes nothing.
  if (CurrentPage && ActiveConfigurator)
    for (int i = 0; i < ActiveConfigurator->measuredValueButtonCount; ++i)
      EnableWindow(GetDlgItem(CurrentPage, ActiveConfigurator->measuredValueButtons[i]), showConnected);
  SetMenuCommandEnabled(CMD_CONNECT, !showConnected);
  SetMenuCommandEnabled(CMD_DISCONNECT, showConnected);
  // Must come after CMD_CONNECT is set above, so that mode 4 keeps it disabled in either state.
  if (Run.ParentLinkMode == 4) {
    for (int command : {CMD_CONNECT, CMD_NETWORK_SETTINGS, CMD_CHECK_CONNECTION})
      SetMenuCommandEnabled(command, false);
    SetToolbarButtonEnabled(CMD_CHECK_CONNECTION, false);
  }
  DrawMenuBar(window);
}

void LayOutPageArea(HWND window) {
  // The toolbar adjusts its own size first, because its height is measured below.
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_AUTOSIZE, 0, 0);
  RECT client{}, bar{};
  GetClientRect(window, &client);
  // A child that does not exist counts as height 0, so the layout also works while a bar is
  // missing.
  auto heightOf = [&bar](HWND child) {
    if (!child || !GetWindowRect(child, &bar)) return 0;
    return static_cast<int>(bar.bottom - bar.top);
  };
  const int toolbarHeight = heightOf(ToolbarWindow);
  const int tabHeight = heightOf(TabControl);
  const int statusHeight = heightOf(StatusBar);
  const int width = client.right - 4;
  if (TabControl) MoveWindow(TabControl, 2, toolbarHeight + 2, width, kTabHeight, TRUE);
  if (PageContainer)
    MoveWindow(PageContainer, 2, toolbarHeight + tabHeight, width,
               client.bottom - statusHeight - toolbarHeight - tabHeight, TRUE);
  // On WM_SIZE a status bar places itself at the bottom of its parent, so it needs no coordinates.
  if (StatusBar) SendMessageW(StatusBar, WM_SIZE, 0, 0);
  if (PageContainer) {
    SendMessageW(PageContainer, WM_VSCROLL, SB_PAGEUP, 0);
    SendMessageW(PageContainer, WM_HSCROLL, SB_PAGELEFT, 0);
  }
}

LRESULT CALLBACK PageAreaSubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_RANGE | SIF_PAGE;
      // nMin stays 0. With a base height of 678 the range is 0..476; an area at least 477 pixels
      // high shows all of it, and the system then hides the bar.
      info.nMax = BaseWindowHeight - 202;
      info.nPage = HIWORD(lParam);
      SetScrollInfo(window, SB_VERT, &info, TRUE);
      info.nMax = BaseWindowWidth - 180;
      info.nPage = LOWORD(lParam);
      SetScrollInfo(window, SB_HORZ, &info, TRUE);
      return 0;
    }
    case WM_VSCROLL:
      ScrollPageArea(window, SB_VERT, LOWORD(wParam));
      return 0;
    case WM_HSCROLL:
      ScrollPageArea(window, SB_HORZ, LOWORD(wParam));
      return 0;
    case WM_COMMAND:
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      // Other messages go straight to DefWindowProcW, not to a previous window procedure.
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_SIZE:
      EndDialog(dialog, IDOK);
      return TRUE;
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(HatchedDialogBrush);
    case WM_CTLCOLORSTATIC:
      // Lets the returned brush show behind the text instead of the text's own background colour.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(WhiteDialogBrush);
    default:
      return FALSE;
  }
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // CreateWindowExW has not returned yet, so the handle is stored here for the code that
      // RunStartup calls.
      MainWindow = window;
      Run.MainWindow = window;
      RunStartup(window);
      return 0;
    case WM_SIZE:
      LayOutPageArea(window);
      return 0;
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom == TabControl && header->code == TCN_SELCHANGING) {
        // During TCN_SELCHANGING the selection is still the old tab; returning FALSE lets the
        // change go on.
        HighlightedTab = TabCtrl_GetCurSel(TabControl);
        return FALSE;
      }
      if (header->hwndFrom == TabControl && header->code == TCN_SELCHANGE) {
        OnTabChanged(window);
        return 0;
      }
      if (header->code == TTN_GETDISPINFOW && ToolbarTooltipText(header)) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    }
    case WM_MENUSELECT:
      ShowMenuHelp(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_COMMAND:
      // Only the id is passed on, so a menu item and a toolbar button with the same id act alike.
      if (HandleMainCommand(window, LOWORD(wParam))) return 0;
      return DefWindowProcW(window, message, wParam, lParam);
    case WM_CLOSE:
      // Closing takes the way of the Exit command; DefWindowProcW would destroy the window at
      // once.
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
    // Handled here because DefWindowProcW would turn it into WM_CONTEXTMENU.
    case WM_RBUTTONUP:
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
