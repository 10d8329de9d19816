// A page whose parameters are not built yet: its template shows, it answers the page messages
// and nothing else, and its read and write-group threads end at once. A model names these in
// its page table until the page exists.
#pragma once

#include <windows.h>

INT_PTR CALLBACK EmptyPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
// Reads and writes nothing; the page stays unread, so that it is read once it exists.
DWORD WINAPI EmptyPageThread(LPVOID workerOperation);
