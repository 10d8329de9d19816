// Small window and file helpers shared by the configurators and the loader.
#pragma once

#include <windows.h>

// Plain OK box captioned "ASCII string" for frame-building failures.
int ShowAsciiMessage(HWND owner, const wchar_t* text);

// Top-left corner that centres a width x height window on the primary screen.
void ComputeCenteredPosition(int width, int height, int* x, int* y);

// Topmost tooltip window owned by `window`, tips wrapped at 400 px, without tools.
HWND CreateTooltipWindow(HWND window, HINSTANCE instance);
// CreateTooltipWindow with one tool per child control; each tool's text is the
// string resource numbered by the control's id.
HWND CreateControlTooltips(HWND window, HINSTANCE instance);

// What AddControlTooltip needs to know while it walks the children.
struct ControlTooltipContext {
  HWND tooltip;        // the tooltip window receiving the tools
  HWND owner;          // the window whose children are walked
  HINSTANCE instance;  // module holding the string table
};
// Enumeration step of CreateControlTooltips: adds the child (identified and
// subclassed by its handle) as a tool. `context` points to a
// ControlTooltipContext. Always continues the enumeration.
BOOL CALLBACK AddControlTooltip(HWND child, LPARAM context);

// -1 when count is 0, 0 when the bytes are equal, otherwise the 1-based
// position of the first byte that differs.
int FindFirstDifference(const void* a, const void* b, size_t count);

// Writes the embedded resource "#number" of `type` into `fileName` created
// with `disposition`. 0 on success, otherwise the Windows error.
DWORD ExtractResourceToFile(HMODULE module, const wchar_t* fileName, DWORD disposition,
                            unsigned long resourceNumber, const wchar_t* resourceType);

// 2 * count upper-case hexadecimal digits and a terminating zero into `text`
// (room for 2 * count + 1 characters); nothing at all when count is 0.
void FormatHexBytes(char* text, const void* bytes, size_t count);
