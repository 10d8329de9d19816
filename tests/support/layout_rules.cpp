/*
 * Measures the controls of a live window and reports static texts that collide with their
 * neighbours. A caller gathers the controls, for example with VisibleChildren, and passes them to
 * CheckStaticTexts, which compares their screen rectangles pair by pair. Group boxes are the
 * special case: they are meant to surround other controls, so FrameLines reduces them to four thin
 * bands and the space between is free. Name and Describe word the faults.
 */
#include "layout_rules.h"

#include <sstream>

#include "utf8.h"

namespace vkdtest {
namespace {

bool IsStaticText(HWND control) { return _wcsicmp(ClassOf(control).c_str(), L"Static") == 0; }

// The band a group box's frame is drawn in: its etched lines, the top one through the middle of
// the caption's line of text.
std::vector<RECT> FrameLines(HWND box) {
  HDC dc = GetDC(box);
  // A DC from GetDC does not carry the control's font, so it is selected before measuring the
  // caption's height.
  HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, previous);
  ReleaseDC(box, dc);
  const RECT r = ScreenRect(box);
  // With top 100 and a text height of 16 the line is 107, so the upper band covers rows 107 and
  // 108.
  const LONG line = r.top + metrics.tmHeight / 2 - 1;
  return {{r.left, line, r.right, line + 2},
          {r.left, r.bottom - 2, r.right, r.bottom},
          {r.left, line, r.left + 2, r.bottom},
          {r.right - 2, line, r.right, r.bottom}};
}

}  // namespace

std::wstring ClassOf(HWND window) {
  // Longer names are cut to 63 characters; a failed call leaves the result empty.
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::string TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return WideToUtf8(text);
}

std::string Name(HWND control) {
  std::ostringstream out;
  out << "control " << GetDlgCtrlID(control);
  const std::string text = TextOf(control);
  if (!text.empty()) out << " \"" << text << '"';
  return out.str();
}

std::string Describe(const RECT& r) {
  std::ostringstream out;
  out << '(' << r.left << ',' << r.top << ")-(" << r.right << ',' << r.bottom << ')';
  return out.str();
}

bool IsGroupBox(HWND control) {
  // The button types are numbers within the mask, not separate flags, so the masked value is
  // compared whole.
  return ClassOf(control) == L"Button" && (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
}

// Shared edges count as inside.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Touching is no overlap: right and bottom are exclusive, so (0,0)-(10,10) and (10,0)-(20,10) do
// not meet.
bool Overlap(const RECT& a, const RECT& b) {
  RECT both{};
  return IntersectRect(&both, &a, &b) != FALSE;
}

RECT ScreenRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

// Direct children in z-order. Under a hidden parent the list is empty, since IsWindowVisible also
// looks at the ancestors.
std::vector<HWND> VisibleChildren(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (IsWindowVisible(child)) children.push_back(child);
  return children;
}

void CheckStaticTexts(const std::vector<HWND>& controls, std::vector<std::string>& faults) {
  for (HWND text : controls) {
    if (!IsStaticText(text)) continue;
    const RECT r = ScreenRect(text);
    for (HWND other : controls) {
      if (other == text) continue;
      if (IsGroupBox(other)) {
        for (const RECT& line : FrameLines(other))
          if (Overlap(r, line)) {
            faults.push_back(Name(text) + " " + Describe(r) + " lies on the frame line " + Describe(line) +
                             " of group box \"" + TextOf(other) + "\"");
            // One fault per text and box is enough, even where the text crosses a corner and meets
            // two lines.
            break;
          }
      } else if (Overlap(r, ScreenRect(other))) {
        // Two static texts that overlap are reported twice, once from each side.
        faults.push_back(Name(text) + " " + Describe(r) + " covers " + Name(other) + " " + Describe(ScreenRect(other)));
      }
    }
  }
}

}  // namespace vkdtest
