// The text a tooltip window holds for the tool of `child` (registered by its window handle) on
// `owner`; empty when it has none.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>

inline std::wstring ToolText(HWND tooltip, HWND owner, HWND child)
{
    wchar_t text[1100] = L"";
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    tool.lpszText = text;
    SendMessageW(tooltip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}
