/*
 * Independent helpers for windows, byte buffers and resources. The tooltip functions work as a
 * chain: one tooltip window is created, then the child windows are enumerated and each is
 * registered with it through a shared context.
 */
#include "window_utils.h"

#include <commctrl.h>

#include <cstring>

int ShowAsciiMessage(HWND owner, const wchar_t* text) {
  return MessageBoxW(owner, text, L"ASCII string", MB_OK);
}

// With a screen width of 1366 and a window width of 101, x is 683 - 50 = 633, while halving the
// difference would give 632.
void ComputeCenteredPosition(int width, int height, int* x, int* y) {
  // Each term is halved on its own, so odd sizes round as the placement
  // of the main window always has.
  *x = (GetSystemMetrics(SM_CXSCREEN) >> 1) - (width >> 1);
  *y = (GetSystemMetrics(SM_CYSCREEN) >> 1) - (height >> 1);
}

// The control's id doubles as the number of its string resource. Returning TRUE keeps the
// enumeration going.
BOOL CALLBACK AddControlTooltip(HWND child, LPARAM context) {
  const auto* tooltips = reinterpret_cast<const ControlTooltipContext*>(context);
  wchar_t text[256] = L"";
  LoadStringW(tooltips->instance, static_cast<UINT>(GetDlgCtrlID(child)), text, 256);

  TTTOOLINFOW tool{};
  // The version-5 size: the tooltip control of a program without a
  // common-controls 6 manifest refuses the longer structure.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  // The tool is identified by its window handle, and the tooltip subclasses that window to see its
  // mouse messages, so the owner need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = tooltips->owner;
  tool.uId = reinterpret_cast<UINT_PTR>(child);
  tool.hinst = tooltips->instance;
  tool.lpszText = text;
  SendMessageW(tooltips->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return TRUE;
}

HWND CreateTooltipWindow(HWND window, HINSTANCE instance) {
  INITCOMMONCONTROLSEX classes{sizeof classes, 0xFFFF};
  InitCommonControlsEx(&classes);

  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                 WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, window, nullptr, instance, nullptr);
  if (!tooltip)
    return nullptr;
  SetWindowPos(tooltip, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  // Setting a maximum width also lets long texts wrap onto several lines.
  SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, 400);
  return tooltip;
}

HWND CreateControlTooltips(HWND window, HINSTANCE instance) {
  HWND tooltip = CreateTooltipWindow(window, instance);
  if (!tooltip)
    return nullptr;
  // A local context is enough, because EnumChildWindows returns only after its last callback.
  ControlTooltipContext context{tooltip, window, instance};
  EnumChildWindows(window, AddControlTooltip, reinterpret_cast<LPARAM>(&context));
  return tooltip;
}

// Returns the 1-based position of the first differing byte, 0 when the buffers match and -1 when
// there is nothing to compare. For 41 42 43 against 41 42 44 the result is 3.
int FindFirstDifference(const void* a, const void* b, size_t count) {
  if (count == 0)
    return -1;
  const auto* left = static_cast<const unsigned char*>(a);
  const auto* right = static_cast<const unsigned char*>(b);
  for (size_t i = 0; i < count; ++i) {
    if (left[i] != right[i])
      return static_cast<int>(i + 1);
  }
  return 0;
}

// Returns 0 on success, otherwise a Windows error code. The disposition goes straight to
// CreateFileW and decides what happens to an existing file.
DWORD ExtractResourceToFile(HMODULE module, const wchar_t* fileName, DWORD disposition,
                            unsigned long resourceNumber, const wchar_t* resourceType) {
  wchar_t resourceName[24];
  // A name of the form "#123" makes FindResourceW look for the integer id 123.
  wsprintfW(resourceName, L"#%lu", resourceNumber);
  HRSRC resource = FindResourceW(module, resourceName, resourceType);
  if (!resource)
    return GetLastError();
  HGLOBAL loaded = LoadResource(module, resource);
  if (!loaded)
    return GetLastError();
  const void* bytes = LockResource(loaded);
  const DWORD size = SizeofResource(module, resource);
  if (!bytes)
    return GetLastError();

  // Opened only once the resource is in hand, so a missing resource leaves an existing file
  // untouched.
  HANDLE file = CreateFileW(fileName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return GetLastError();
  DWORD written = 0;
  const BOOL ok = WriteFile(file, bytes, size, &written, nullptr);
  // A short write leaves a truncated copy behind: it is a failure too.
  const DWORD error = !ok ? GetLastError() : written != size ? ERROR_WRITE_FAULT : 0;
  if (error) {
    CloseHandle(file);
    return error;
  }
  if (!CloseHandle(file))
    return GetLastError();
  return 0;
}

// The buffer needs 2 * count + 1 characters: bytes 3F A0 become "3FA0" plus the terminator. With a
// count of 0 nothing is written, not even the terminator.
void FormatHexBytes(char* text, const void* bytes, size_t count) {
  if (count == 0)
    return;
  static const char digits[] = "0123456789ABCDEF";
  const auto* p = static_cast<const unsigned char*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    text[2 * i] = digits[p[i] >> 4];
    text[2 * i + 1] = digits[p[i] & 15];
  }
  text[2 * count] = '\0';
}
