/*
 * Defines the globals shared by the start-up code and both dialogs, and answers the dialogs'
 * colour messages with the brushes that the start-up creates.
 */
#include "loader/loader_state.h"

ConfigHeader LoaderHeader;
ConfigHeader LoaderHeaderBackup;
int TypeFileInMemory = kSettingsFileInMemory;
HWND LoaderMainWindow = nullptr;
bool LoaderEndRequested = false;
HBRUSH DialogHatchBrush = nullptr;
HBRUSH StaticTextBrush = nullptr;

const wchar_t kLoaderSettingsFile[] = L"VKD7xx.cf_";
const wchar_t kLoaderErrorCaption[] = L"VKD640, VKD7xx  ошибка";
const wchar_t kRestoreFailedText[] =
    L"Программа не может восстановить конфигурацию из файла и будет закрыта.  ";

INT_PTR PaintLoaderDialog(UINT message, WPARAM wParam) {
  switch (message) {
    case WM_CTLCOLORDLG:
      return reinterpret_cast<INT_PTR>(DialogHatchBrush);
    case WM_CTLCOLORSTATIC:
      // Without this the text would be drawn on boxes of the device context's own background
      // colour instead of the brush.
      SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
      return reinterpret_cast<INT_PTR>(StaticTextBrush);
    default:
      return 0;
  }
}

// The window handle and the brushes keep their values.
void ResetLoaderState() {
  LoaderHeader = ConfigHeader{};
  LoaderHeaderBackup = ConfigHeader{};
  TypeFileInMemory = kSettingsFileInMemory;
  LoaderEndRequested = false;
}
