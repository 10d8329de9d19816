/*
 * Builds the main window's toolbar and status bar and keeps their handles, with the menu bar's, in
 * globals that the small setters below use. CreateToolbarAndStatusBar has to run first, because it
 * fills those globals; tooltips and menu pictures are added to the finished windows by separate
 * calls. Command identifiers tie the parts together: the same number names a menu item, a toolbar
 * button, a tooltip tool and the string resource with its help text. The bitmaps made here stay in
 * file-level variables until DeleteGdiObjects releases them.
 */
#include "shell/app/toolbar_status.h"

#include <commctrl.h>

#include <iterator>

#include "link/link_state.h"
#include "link/link_host.h"
#include "link/serial_port.h"
#include "link/window_utils.h"
#include "shell/app/command_ids.h"
#include "shell/app/shared_resource_ids.h"
#include "shell/app/main_window_state.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_protocol.h"
#include "shell/pages/value_fields.h"

HWND ToolbarWindow = nullptr;
HWND StatusBar = nullptr;
HMENU MainMenuBar = nullptr;

namespace {

constexpr int kToolbarImageSize = 24;
constexpr int kSeparator = -1;

// Image i of the toolbar strip belongs to the i-th command here.
constexpr int kToolbarCommands[] = {CMD_NEW,        CMD_OPEN,      CMD_SAVE,          kSeparator,
                                    CMD_READ_ALL,   CMD_WRITE_GROUP, CMD_WRITE_ALL,   kSeparator,
                                    CMD_REGISTRATION, kSeparator,  CMD_CHECK_CONNECTION};
// Size of the strip as announced to the toolbar, not the number of buttons: the eight commands
// above use images 0 to 7.
constexpr int kToolbarImageCount = 11;

struct MenuPicture {
  int command;
  int bitmap;
};
constexpr MenuPicture kMenuPictures[] = {
    {CMD_NEW, IDB_MENU_NEW},
    {CMD_OPEN, IDB_MENU_OPEN},
    {CMD_SAVE, IDB_MENU_SAVE},
    {CMD_EXIT, IDB_MENU_EXIT},
    {CMD_READ_ALL, IDB_MENU_READ_ALL},
    {CMD_WRITE_GROUP, IDB_MENU_WRITE_GROUP},
    {CMD_WRITE_ALL, IDB_MENU_WRITE_ALL},
    {CMD_REGISTRATION, IDB_MENU_REGISTRATION},
    {CMD_EXPORT_HTML, IDB_MENU_HTML},
    {CMD_PRINT, IDB_MENU_PRINT},
    {CMD_NETWORK_SETTINGS, IDB_MENU_NETWORK},
    {CMD_CHECK_CONNECTION, IDB_MENU_CHECK},
    {CMD_HELP, IDB_MENU_HELP},
    {CMD_ABOUT, IDB_MENU_ABOUT},
};
// Runs parallel to kMenuPictures. A menu does not own the bitmaps set on its items, so the handles
// are kept here for deletion; the first entry also marks whether the pictures are loaded.
HBITMAP MenuBitmaps[std::size(kMenuPictures)] = {};
HBITMAP ToolbarBitmap = nullptr;

// Zero-based place in the menu bar, so it must change if a menu is inserted before this one.
constexpr int kAccessLevelMenuPosition = 3;  // "&Уровень доступа"

// Replaces the colour found at pixel (1, 1) by the button face, so the pictures sit on the
// toolbar's own background.
HBITMAP ReplaceBitmapBackground(HBITMAP bitmap) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  HGDIOBJ previousBrush = SelectObject(dc, face);
  // The fill spreads from the corner over touching pixels of the same colour only; an area of that
  // colour enclosed by the drawing keeps it.
  ExtFloodFill(dc, 1, 1, GetPixel(dc, 1, 1), FLOODFILLSURFACE);
  // The old brush and bitmap go back into the device context first, since GDI objects must not be
  // deleted or reused while still selected.
  SelectObject(dc, previousBrush);
  DeleteObject(face);
  SelectObject(dc, previousBitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

// Without TBSTYLE_TOOLTIPS: its tooltip window comes after the first paint (MakeToolbarTooltips).
HWND CreateToolbar(HWND mainWindow) {
  HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                 WS_CHILD | TBSTYLE_FLAT, 0, 0, 0, 0, mainWindow,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TOOLBAR)),
                                 AppInstance, nullptr);
  if (!toolbar) return nullptr;
  // A toolbar made through CreateWindowExW must learn the TBBUTTON size before any button is
  // added, and the image size before any bitmap.
  SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageW(toolbar, TB_SETBITMAPSIZE, 0, MAKELPARAM(kToolbarImageSize, kToolbarImageSize));
  SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(kToolbarImageSize, kToolbarImageSize));

  ToolbarBitmap = ReplaceBitmapBackground(LoadBitmapW(AppInstance, MAKEINTRESOURCEW(IDB_TOOLBAR)));
  // With a null instance the second member is taken as a bitmap handle instead of a resource
  // number.
  TBADDBITMAP strip{nullptr, reinterpret_cast<UINT_PTR>(ToolbarBitmap)};
  SendMessageW(toolbar, TB_ADDBITMAP, kToolbarImageCount, reinterpret_cast<LPARAM>(&strip));

  TBBUTTON buttons[std::size(kToolbarCommands)] = {};
  // Counts pictures apart from array places, as separators use none: CMD_READ_ALL stands at index
  // 4 but takes image 3, and CMD_CHECK_CONNECTION at index 10 takes image 7.
  int image = 0;
  for (size_t i = 0; i < std::size(kToolbarCommands); ++i) {
    if (kToolbarCommands[i] == kSeparator) {
      buttons[i].fsStyle = TBSTYLE_SEP;
      continue;
    }
    buttons[i].iBitmap = image++;
    buttons[i].idCommand = kToolbarCommands[i];
    buttons[i].fsState = TBSTATE_ENABLED;
    buttons[i].fsStyle = TBSTYLE_BUTTON;
  }
  SendMessageW(toolbar, TB_ADDBUTTONSW, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
  SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
  ShowWindow(toolbar, SW_SHOW);
  return toolbar;
}

// The tooltip a toolbar made with TBSTYLE_TOOLTIPS would have: the toolbar registers its buttons
// only with a tooltip it has when they are added, so one given later gets them here.
void MakeToolbarTooltips(HWND toolbar) {
  // A toolbar that already has a tooltip window is left alone, so a repeated call adds no second
  // set of tools.
  if (!toolbar || SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0)) return;
  HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, toolbar, nullptr, AppInstance, nullptr);
  if (!tooltip) return;
  SendMessageW(toolbar, TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(tooltip), 0);
  const int count = static_cast<int>(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    TBBUTTON button{};
    SendMessageW(toolbar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button));
    if (button.fsStyle & TBSTYLE_SEP) continue;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // the version-5 size, as AddControlTooltip
    tool.hwnd = toolbar;
    // This identifier comes back as idFrom when the tooltip asks for its text, and
    // ToolbarTooltipText selects by it.
    tool.uId = static_cast<UINT_PTR>(button.idCommand);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(toolbar, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&tool.rect));
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  SetWindowLongPtrW(toolbar, GWL_STYLE, GetWindowLongPtrW(toolbar, GWL_STYLE) | TBSTYLE_TOOLTIPS);
}

}  // namespace

HWND CreateToolbarAndStatusBar(HWND mainWindow) {
  MainMenuBar = GetMenu(mainWindow);
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof(classes);
  classes.dwICC = ICC_BAR_CLASSES | ICC_TAB_CLASSES;
  InitCommonControlsEx(&classes);

  ToolbarWindow = CreateToolbar(mainWindow);

  StatusBar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP,
                              0, 0, 0, 0, mainWindow,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_STATUSBAR)),
                              AppInstance, nullptr);
  // Right edges of the two parts in client pixels; -1 stretches the second to the end of the bar.
  const int parts[2] = {Win9xPlatform ? 960 : 600, -1};
  SendMessageW(StatusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(parts));

  // Removing by position moves every later menu one place to the left, so positions used after
  // this differ between access levels; lookups by command are unaffected.
  if (Run.CurrentAccessLevel != FactoryLevel) RemoveMenu(MainMenuBar, kAccessLevelMenuPosition, MF_BYPOSITION);
  CreateParamContextMenu();
  return ToolbarWindow;
}

void LoadMenuPictures() {
  if (MenuBitmaps[0]) return;
  for (size_t i = 0; i < std::size(kMenuPictures); ++i) {
    MenuBitmaps[i] = LoadBitmapW(AppInstance, MAKEINTRESOURCEW(kMenuPictures[i].bitmap));
    // One picture serves both the checked and the unchecked state, so a check set on one of these
    // items would not be visible.
    SetMenuItemBitmaps(MainMenuBar, kMenuPictures[i].command, MF_BYCOMMAND, MenuBitmaps[i],
                       MenuBitmaps[i]);
  }
}

void MakeMainWindowTooltips(HWND mainWindow) {
  CreateTooltipWindow(mainWindow, AppInstance);
  MakeToolbarTooltips(ToolbarWindow);
}

bool ToolbarTooltipText(NMHDR* header) {
  switch (header->idFrom) {
    case CMD_NEW: case CMD_OPEN: case CMD_SAVE: case CMD_READ_ALL: case CMD_WRITE_GROUP:
    case CMD_WRITE_ALL: case CMD_REGISTRATION: case CMD_CHECK_CONNECTION: {
      auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
      info->hinst = AppInstance;
      // The string is passed as a resource number, which the tooltip loads from the instance given
      // above.
      info->lpszText = MAKEINTRESOURCEW(header->idFrom);
      return true;
    }
    default:
      return false;
  }
}

void ShowMenuHelp(UINT commandId, UINT flags) {
  wchar_t text[128] = {};
  // For a submenu the identifier is a position, not a command, so no string is loaded and the
  // empty text clears the part. The flags 0xFFFF that Windows sends when a menu closes contain
  // MF_POPUP as well, with the same effect.
  if (!(flags & MF_POPUP)) LoadStringW(AppInstance, commandId, text, 100);
  std::wstring shown = text;
  if (commandId == CMD_AUTO_WRITE && !(flags & MF_POPUP))
    shown += AutoWriteMode ? L" - включен" : L" - выключен";
  else if (commandId == CMD_AUTO_READ && !(flags & MF_POPUP))
    shown += AutoReadMode ? L" - включен" : L" - выключен";
  else if (commandId == CMD_HINTS && !(flags & MF_POPUP))
    shown += HintsEnabled ? L" - включена" : L" - выключена";
  SendMessageW(StatusBar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(shown.c_str()));
}

void SetMenuCommandEnabled(int command, bool enabled) {
  // Lookup by command also searches the submenus, so the menu bar's handle is enough for an item
  // at any depth.
  EnableMenuItem(MainMenuBar, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void SetMenuCommandChecked(int command, bool checked) {
  CheckMenuItem(MainMenuBar, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void SetToolbarButtonEnabled(int command, bool enabled) {
  SendMessageW(ToolbarWindow, TB_ENABLEBUTTON, command, MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void SetFieldMenuEnabled(bool enabled) {
  // Nothing to do until CreateParamContextMenu has made the field menu.
  if (!ParamContextMenu) return;
  for (int command : {CMD_READ_ALL, CMD_WRITE_GROUP})
    EnableMenuItem(ParamContextMenu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void DeleteGdiObjects() {
  if (!MenuBitmaps[0]) return;
  for (HBITMAP& bitmap : MenuBitmaps) {
    if (bitmap) DeleteObject(bitmap);
    // Clearing the entries makes a second call return at once and lets LoadMenuPictures load the
    // set again.
    bitmap = nullptr;
  }
  if (ToolbarBitmap) DeleteObject(ToolbarBitmap);
  ToolbarBitmap = nullptr;
  DeletePageBrushes();  // with the tab picture they are made from
}
