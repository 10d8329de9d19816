// A message box wide enough for its whole caption. The system sizes a box by its text and
// buttons only, so a long caption over a short text is cut at the box's edge.
#pragma once

#include <windows.h>

// MessageBoxW whose box, once laid out and before it shows, is widened (contents and
// position re-centred, kept on its monitor) until the caption fits beside the close button.
int MessageBoxWithWholeCaption(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
