/*
 * Decides when a page's At list hands over to the autotuning dialog. Choosing entry 1 while
 * connected opens it at once and withholds the page's auto-write; otherwise the page writes the
 * choice and AfterWorkingPageTransfer opens the dialog once At = 1 is confirmed.
 */
#include "shell/autotune/autotune_start.h"

#include <cstdlib>
#include <cstring>

#include "link/link_model.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "shell/pages/page_host.h"
#include "shell/pages/page_protocol.h"
#include "shell/pages/value_fields.h"

bool AutotuneListChosen(HWND page, const AutotuneStart& start) {
  HWND list = GetDlgItem(page, start.listId);
  // A refusal returns before the key is stored, so KeyParamCache keeps the At state from before
  // the choice.
  if (std::strcmp(WorkTable[start.record].edit, "0") == 0) {
    SendMessageW(list, CB_SETCURSEL, 0, 0);
    ParamInfoTable[start.record].valueColour = ErrorColour;
    PaintStatusColour(list, ErrorColour);
    const std::wstring caption = Utf8ToWide(Model().name) + L"  Ошибка";
    Host().ShowBox(page, L"EACC Редактирование параметра запрещено. ", caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  const int selection = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
  KeyParamCache[start.record] = selection;
  if (selection == 1 && DeviceConnected()) {
    start.openDialog(page);
    return false;
  }
  return true;
}

void AfterWorkingPageTransfer(HWND page, const AutotuneStart& start, int pageType, int record, int command) {
  if (command == ReadParamCommand) {
    if (PageFlagsSet(PageReadMask, pageType)) start.applyRunStateRules();
    return;
  }
  if (command != WriteParamCommand) return;
  start.applyRunStateRules();
  KeyParamCache[start.record] = std::atoi(WorkTable[start.record].value);
  // Another record's write, or an At of 1 that is not coloured as written, must not open the
  // dialog.
  if (record == start.record && ParamInfoTable[start.record].valueColour == WrittenColour &&
      KeyParamCache[start.record] == 1) {
    Run.AutotuneStartedFromPage = 1;
    start.openDialog(page);
  }
}
