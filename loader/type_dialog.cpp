/*
 * Lets the user choose the instrument type or have it identified, and ends with the start mode
 * that the loader hands to the configurator. Connecting and starting without an instrument share
 * one order: take the row from the list, save the settings file, open the port, end the dialog.
 * Connecting also checks the instrument before it reports success. The choices are kept in
 * LoaderHeader, which the network dialog changes too, while the list's selection remains the
 * source of the row.
 */
#include "loader/type_dialog.h"

#include <string>

#include "link/text_codepage.h"
#include "loader/identification.h"
#include "loader/instrument_types.h"
#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "loader/loader_state.h"
#include "loader/network_dialog.h"
#include "resources/loader/loader_ids.h"

namespace {

// These values leave the dialog as its result; 1 and 2 then become the configurator's command
// line, so their numbers are part of the agreement between the programs.
enum HandOver : INT_PTR { NothingStarted = 0, StartConnected = 1, StartWithoutInstrument = 2 };

const wchar_t kSubtypeQuestion[] =
    L"Загрузить набор параметров для прибора с ВУ1, ВУ2 ключевого типа?  \n\nЧтобы загрузить набор "
    L"параметров для прибора с ВУ1 аналогового типа - нажмите 'Нет'.  \n";
const wchar_t kSubtypeCaption[] = L"  VKD640, VKD7xx  Конфигуратор - Определение подтипа прибора";
const wchar_t kNotFoundQuestion[] = L"Прибор не обнаружен. Настроить сетевые параметры?  ";

HWND TypeList(HWND dialog) { return GetDlgItem(dialog, IDC_TYPE_LIST); }

void FillTypeList(HWND dialog) {
  HWND list = TypeList(dialog);
  // The list has its own display order, so each item carries its table row as item data; an item's
  // position must not be used as a row.
  for (int row : kInstrumentTypeListOrder) {
    const std::wstring text = Utf8ToWide(InstrumentTypeTable[row].description);
    const LRESULT item = SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(list, CB_SETITEMDATA, static_cast<WPARAM>(item), row);
  }
}

// Hiding the list does not clear its selection, so SelectedTypeListRow still works in automatic
// mode.
void ShowManualMode(HWND dialog, bool manual) {
  const int show = manual ? SW_SHOW : SW_HIDE;
  ShowWindow(TypeList(dialog), show);
  ShowWindow(GetDlgItem(dialog, IDC_TYPE_LABEL), show);
  EnableWindow(GetDlgItem(dialog, IDC_OFFLINE_BUTTON), manual ? TRUE : FALSE);
}

void InitTypeDialog(HWND dialog) {
  FillTypeList(dialog);
  const int row = LoaderHeader.instrumentType;
  SelectTypeListRow(dialog, IsInstrumentTypeRow(row) ? row : kFallbackRow);
  // A value other than 0 or 1 leaves the radio buttons and the controls as the dialog template has
  // them.
  if (LoaderHeader.handoverAutoIdentified == 0) {
    CheckRadioButton(dialog, IDC_MANUAL_RADIO, IDC_AUTOMATIC_RADIO, IDC_MANUAL_RADIO);
    ShowManualMode(dialog, true);
  } else if (LoaderHeader.handoverAutoIdentified == 1) {
    CheckRadioButton(dialog, IDC_MANUAL_RADIO, IDC_AUTOMATIC_RADIO, IDC_AUTOMATIC_RADIO);
    ShowManualMode(dialog, false);
  }
}

void OnTypeChosen(HWND dialog) {
  const int row = SelectedTypeListRow(dialog);
  if (!ReadTypeFile(dialog, row)) {
    MessageBoxW(dialog, kRestoreFailedText, kLoaderErrorCaption, MB_OK | MB_ICONWARNING);
    EndDialog(dialog, NothingStarted);
    return;
  }
  // Set after the read, so that the chosen row stands whatever the file has put into the header.
  LoaderHeader.instrumentType = row;
}

void OpenNetworkDialog(HWND dialog) {
  if (!TakeInstrumentType(dialog, SelectedTypeListRow(dialog))) {
    EndDialog(dialog, NothingStarted);
    return;
  }
  RunLoaderNetworkDialog(dialog);
  // The network dialog's result is not needed here, but a file routine called during it may have
  // asked for the loader's end, and then this dialog has to close as well.
  if (LoaderEndRequested) EndDialog(dialog, NothingStarted);
}

void StartWithoutInstrumentChosen(HWND dialog) {
  const int row = SelectedTypeListRow(dialog);
  if (!TakeInstrumentType(dialog, row)) {
    EndDialog(dialog, NothingStarted);
    return;
  }
  // The question is put just for types that have both variants. Yes stores 0 for key-type outputs,
  // No stores 1 for an analogue first output.
  if (AsksOutputSubtype(row))
    LoaderHeader.offlineOutputKind =
        MessageBoxW(dialog, kSubtypeQuestion, kSubtypeCaption, MB_YESNO | MB_ICONQUESTION) == IDYES ? 0 : 1;
  LoaderHeader.handoverConnected = 0;
  if (WriteLoaderConfigFile(dialog, kLoaderSettingsFile) != 0) {
    EndDialog(dialog, NothingStarted);
    return;
  }
  // The result does not change the outcome: the configurator is started without an instrument
  // whether or not the port opened.
  OpenLoaderPort(dialog);
  EndDialog(dialog, StartWithoutInstrument);
}

// The automatic identification before the check. False when the dialog is to stay as it is.
bool IdentifyBeforeCheck(HWND dialog) {
  LoaderHeader.handoverAutoIdentified = 1;
  // Read before the header's row is replaced by the one used for identification, so that it can be
  // put back if the port cannot be set up.
  const int remembered = SelectedTypeListRow(dialog);
  LoaderHeader.instrumentType = kIdentificationPortRow;
  LoaderHeader.unsupportedFirmware = 0;
  const int opened = OpenLoaderPort(dialog);
  if (opened == 1) {
    const int found = IdentifyInstrumentAutomatically(dialog);
    if (found == InstrumentNotSupported || found == UserDeclined) return false;
    if (found == IdentificationEndsDialog) {
      EndDialog(dialog, NothingStarted);
      return false;
    }
  } else if (opened == 0) {
    // A port that did not open is no reason to stop here. The function still returns true, and
    // ConnectChosen goes on with the list's row and decides by its own attempt to open the port.
    LoaderHeader.instrumentType = remembered;
  }
  return true;
}

void ConnectChosen(HWND dialog) {
  if (AutomaticModeChecked(dialog)) {
    if (!IdentifyBeforeCheck(dialog)) return;
  } else {
    LoaderHeader.handoverAutoIdentified = 0;
  }
  // Both modes read the row from the list, so the code after this point does not depend on how the
  // type was found.
  if (!TakeInstrumentType(dialog, SelectedTypeListRow(dialog))) {
    EndDialog(dialog, NothingStarted);
    return;
  }
  // The file says "not connected" until the check has succeeded; only then is 1 stored and the
  // file written again. A check that fails therefore leaves 0 on disk.
  LoaderHeader.handoverConnected = 0;
  if (WriteLoaderConfigFile(dialog, kLoaderSettingsFile) != 0) {
    EndDialog(dialog, NothingStarted);
    return;
  }
  const int opened = OpenLoaderPort(dialog);
  // A port that opened but could not be set up leads to a start without the instrument. A failed
  // open, which gives a Windows error, keeps the dialog up for another try.
  if (opened == 0) {
    EndDialog(dialog, StartWithoutInstrument);
    return;
  }
  if (opened != 1) return;
  switch (CheckChosenInstrumentType(dialog)) {
    case InstrumentFound:
      LoaderHeader.handoverConnected = 1;
      WriteLoaderConfigFile(dialog, kLoaderSettingsFile);
      EndDialog(dialog, StartConnected);
      return;
    // Silence from the instrument may come from wrong port settings, so the network dialog is
    // offered. After other results the dialog simply stays open.
    case NoNameReply:
    case NoVersionReply:
      if (MessageBoxW(dialog, kNotFoundQuestion, kLoaderErrorCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        OpenNetworkDialog(dialog);
      return;
    default:
      return;
  }
}

void OnCommand(HWND dialog, int id, int code) {
  switch (id) {
    case IDC_MANUAL_RADIO:
      // Other notifications of the button are ignored. The mode is changed in memory alone here; a
      // later save writes it to a file.
      if (code != BN_CLICKED) return;
      ShowManualMode(dialog, true);
      LoaderHeader.handoverAutoIdentified = 0;
      return;
    case IDC_AUTOMATIC_RADIO:
      if (code != BN_CLICKED) return;
      ShowManualMode(dialog, false);
      LoaderHeader.handoverAutoIdentified = 1;
      return;
    case IDC_TYPE_LIST:
      if (code == CBN_SELENDOK) OnTypeChosen(dialog);
      return;
    case IDC_NETWORK_BUTTON:
      OpenNetworkDialog(dialog);
      return;
    case IDC_OFFLINE_BUTTON:
      StartWithoutInstrumentChosen(dialog);
      return;
    case IDC_CONNECT_BUTTON:
      ConnectChosen(dialog);
      return;
    case IDCANCEL:
      EndDialog(dialog, NothingStarted);
      return;
  }
}

}  // namespace

int SelectedTypeListRow(HWND dialog) {
  HWND list = TypeList(dialog);
  const LRESULT item = SendMessageW(list, CB_GETCURSEL, 0, 0);
  // -1 stands for no selection and is not a row of the table.
  if (item == CB_ERR) return -1;
  return static_cast<int>(SendMessageW(list, CB_GETITEMDATA, static_cast<WPARAM>(item), 0));
}

void SelectTypeListRow(HWND dialog, int row) {
  if (!IsInstrumentTypeRow(row)) return;
  const std::wstring text = Utf8ToWide(InstrumentTypeTable[row].description);
  HWND list = TypeList(dialog);
  // The search starts at the top (-1) and compares whole texts, so the text must be built exactly
  // as in FillTypeList. Selecting by CB_SETCURSEL sends no notification, so OnTypeChosen does not
  // run and no type file is read.
  const LRESULT item =
      SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
  if (item != CB_ERR) SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
}

bool AutomaticModeChecked(HWND dialog) { return IsDlgButtonChecked(dialog, IDC_AUTOMATIC_RADIO) == BST_CHECKED; }

INT_PTR CALLBACK InstrumentTypeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitTypeDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
    case WM_CLOSE:
      EndDialog(dialog, NothingStarted);
      return TRUE;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return PaintLoaderDialog(message, wParam);
    default:
      return FALSE;
  }
}
