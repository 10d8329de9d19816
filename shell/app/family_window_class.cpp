/*
 * Registers the main window's class with the icons, menu and arrow cursor its windows get by
 * default. The result is false when RegisterClassExW fails, as it does for a class name this
 * module has already registered.
 */
#include "shell/app/family_window_class.h"

#include "shell/app/shared_resource_ids.h"

bool RegisterFamilyWindowClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.style = CS_BYTEALIGNWINDOW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_MAIN));
  windowClass.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_SMALL));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour index plus one is accepted in place of a brush, so there is none to free.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszMenuName = MAKEINTRESOURCEW(IDR_MAIN_MENU);
  windowClass.lpszClassName = className;
  return RegisterClassExW(&windowClass) != 0;
}
