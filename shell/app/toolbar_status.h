// Toolbar, status bar, menu pictures and the field menu of the main window.
#pragma once

#include <windows.h>

extern HWND ToolbarWindow;
extern HWND StatusBar;      // also where the link's status texts go
extern HMENU MainMenuBar;

// Creates the toolbar (returned), the status bar and the field menu; below the factory level the
// access-level menu is taken out of the menu bar.
HWND CreateToolbarAndStatusBar(HWND mainWindow);
// The tooltip windows left for after the window's first paint (each is a top-level window, slow
// to make): the window's own, without tools (it was once made before any child), and the
// toolbar's, a tool per button whose text ToolbarTooltipText gives.
void MakeMainWindowTooltips(HWND mainWindow);
// The menu commands' pictures: seen only once a menu opens, which the message loop serves after
// the window's first paint, so they are loaded then.
void LoadMenuPictures();
// Text of a toolbar button's tooltip (the string of its command); false for other ids.
bool ToolbarTooltipText(NMHDR* header);
// Shows the command's help text in part 0 of the status bar while its item is highlighted.
void ShowMenuHelp(UINT commandId, UINT flags);

void SetMenuCommandEnabled(int command, bool enabled);
void SetMenuCommandChecked(int command, bool checked);
void SetToolbarButtonEnabled(int command, bool enabled);
// Enables or greys both items of the pages' field menu.
void SetFieldMenuEnabled(bool enabled);

// Releases the menu pictures, the toolbar picture and the pages' brushes.
void DeleteGdiObjects();
