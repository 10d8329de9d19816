// What a window's controls must not do to each other, measured from their real rectangles: the
// rules the layout of pages and dialogs is held against.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace vkdtest {

std::wstring ClassOf(HWND window);
std::string TextOf(HWND window);  // UTF-8
// A control as a fault names it: its id and text.
std::string Name(HWND control);
std::string Describe(const RECT& r);
bool IsGroupBox(HWND control);
bool Inside(const RECT& inner, const RECT& outer);
bool Overlap(const RECT& a, const RECT& b);
RECT ScreenRect(HWND window);
std::vector<HWND> VisibleChildren(HWND parent);

// A static text covers no other control and keeps off every group box's lines; each fault is
// added to `faults`.
void CheckStaticTexts(const std::vector<HWND>& controls, std::vector<std::string>& faults);

}  // namespace vkdtest
