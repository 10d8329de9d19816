/*
 * Holds the window handles, names and brushes shared across the shell, and derives the title and
 * the enabled commands from them. The connection functions read Run.DeviceDisconnected at
 * different moments: ShowConnectionMode expects the value before the change, SetConnectionTitle
 * the value after it. SetTitleModelName replaces just the front of the existing title, using the
 * configurator mark as the dividing point.
 */
#include "shell/app/main_window_state.h"

#include "link/link_state.h"
#include "shell/app/command_ids.h"
#include "shell/config/command_line.h"
#include "shell/config/config_file.h"
#include "shell/app/configurator_model.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/config/text_search.h"
#include "shell/app/toolbar_status.h"

HINSTANCE AppInstance = nullptr;
HWND MainWindow = nullptr;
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
constexpr size_t kMaxTitleLength = 256;
constexpr wchar_t kConfiguratorMark[] = L" - Конфигуратор";

std::wstring WindowTitle(HWND window) {
  wchar_t title[129] = {};
  // The count includes the terminator, so at most 127 characters are read; a window without a
  // title gives an empty string.
  GetWindowTextW(window, title, 128);
  return title;
}

}  // namespace

void SetTitleModelName(HWND window) {
  // Shortens the shared name itself, so later titles use the cut form as well. A name of six
  // characters or fewer is unchanged.
  ModelName = ModelName.substr(0, kTitleModelLength);
  const std::wstring title = WindowTitle(window);
  std::wstring model = ModelName;
  if (LiveConfigHeader.unsupportedFirmware == 1) model += L" Нештатный режим";
  const size_t mark = FindIgnoringCase(title, kConfiguratorMark);
  // Text from the mark onwards is kept, which preserves the connection state and file name.
  // Without a mark the whole old title is kept behind the model.
  const std::wstring tail = mark == std::wstring::npos ? title : title.substr(mark);
  SetWindowTextW(window, (L"  " + model + tail).c_str());
}

void SetConnectionTitle(HWND window, const std::wstring& fileTitle) {
  std::wstring title = L"  " + ModelName + L" - Конфигуратор  " +
                       (Run.DeviceDisconnected ? L"[прибор отключен]" : L"[прибор подключен]") +
                       L"    " + fileTitle;
  if (title.size() > kMaxTitleLength) title.resize(kMaxTitleLength);
  SetWindowTextW(window, title.c_str());
}

void ShowConnectionMode(HWND window) {
  // A nonzero flag means disconnected now, so the connected look is shown for the state the caller
  // is about to enter.
  const bool showConnected = Run.DeviceDisconnected != 0;
  SetWindowTextW(window, (L"  " + ModelName +
                          (showConnected ? L" - Конфигуратор" : L" - Конфигуратор 'режим - прибор отключен'"))
                             .c_str());
  for (int command : {CMD_AUTO_WRITE, CMD_AUTO_READ, CMD_READ_ALL, CMD_WRITE_GROUP, CMD_WRITE_ALL,
                      CMD_WRITE_CHANGED, CMD_REGISTRATION})
    SetMenuCommandEnabled(command, showConnected);
  for (int command : {CMD_READ_ALL, CMD_WRITE_GROUP, CMD_WRITE_ALL, CMD_REGISTRATION})
    SetToolbarButtonEnabled(command, showConnected);
  // The loops above enabled the group write; automatic writing takes it away again.
  if (showConnected && AutoWriteMode == 1) {
    SetMenuCommandEnabled(CMD_WRITE_GROUP, false);
    SetToolbarButtonEnabled(CMD_WRITE_GROUP, false);
  }
  SetFieldMenuEnabled(showConnected);
  const ConfiguratorModel& model = Configurator();
  // Measured value buttons exist per page, so they are handled only while one is on show; the
  // model can keep a single button disabled even when connected.
  if (CurrentPage)
    for (int i = 0; i < model.measuredValueButtonCount; ++i)
      EnableWindow(GetDlgItem(CurrentPage, model.measuredValueButtons[i]),
                   showConnected && model.measuredValueButtonUsable(model.measuredValueButtons[i]));
  SetMenuCommandEnabled(CMD_CONNECT, !showConnected);
  SetMenuCommandEnabled(CMD_DISCONNECT, showConnected);
  // This comes last because it overrides the enabling above: in this link mode connecting, network
  // settings and the check stay disabled in either state.
  if (Run.ParentLinkMode == kNoPortOptionLink) {
    for (int command : {CMD_CONNECT, CMD_NETWORK_SETTINGS, CMD_CHECK_CONNECTION})
      SetMenuCommandEnabled(command, false);
    SetToolbarButtonEnabled(CMD_CHECK_CONNECTION, false);
  }
  // Changes to menu items do not redraw the menu bar by themselves.
  DrawMenuBar(window);
}

INT_PTR HatchedDialogColour(UINT message, WPARAM wParam) {
  // The dialog gets its brush straight away; for other messages wParam is used as the device
  // context, whose text background is made transparent so that the white brush shows behind the
  // letters.
  if (message == WM_CTLCOLORDLG) return reinterpret_cast<INT_PTR>(HatchedDialogBrush);
  SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
  return reinterpret_cast<INT_PTR>(WhiteDialogBrush);
}
