// The main window's size and the layout of what it holds: the toolbar, the tabs, the page
// area (which scrolls the page inside it) and the status bar.
#pragma once

#include <windows.h>

// Base size, adjusted once at creation for the Windows version and the screen resolution; the
// window is (BaseWindowWidth - 154) x (BaseWindowHeight - 38).
extern int BaseWindowWidth;
extern int BaseWindowHeight;
int MainWindowWidth();
int MainWindowHeight();

// Adds the adjustments of the Windows version and the resolution to the base size.
void AdjustBaseWindowSize(int majorVersion, bool win9x, int dpiX, int dpiY);

// Creates the page area (PageContainer): a child of `mainWindow` with no size yet.
void CreatePageArea(HWND mainWindow);
// Sets the page area's scroll bars to the page on show: a page larger than the area gets a bar
// that reaches its far end; one that fits gets none.
void FitPageAreaToPage(HWND area);
// Places the tab control and the page area under the toolbar and above the status bar.
void LayOutPageArea(HWND window);
