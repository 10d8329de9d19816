// The registration dialog: channels, count and interval, the file, start and stop.
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <cstdlib>
#include <string>

#include "link/identification.h"
#include "link/link_lock.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "shell/app/command_ids.h"
#include "shell/app/configurator_model.h"
#include "shell/app/main_window_state.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"
#include "shell/registration/registration.h"
#include "shell/registration/registration_history.h"
#include "shell/registration/registration_ids.h"
#include "shell/registration/registration_internal.h"
#include "shell/app/toolbar_status.h"
#include "shell/transfer/worker_slot.h"

// Shared by the dialog's thread and the registration thread. A non-null thread handle is what
// counts as "registration runs"; it is closed and cleared on the dialog's side, by
// StopRegistrationThread or ForgetEndedThread.
RegistrationState Reg;

namespace {

constexpr int kMaxCount = 256000;
constexpr int kMaxInterval = 21600;
constexpr DWORD kStopSettleMs = 14;

std::wstring Caption(const wchar_t* text) { return ModelName + text; }

void Box(HWND owner, const wchar_t* text, const std::wstring& caption, UINT icon = MB_ICONWARNING) {
  MessageBoxW(owner, text, caption.c_str(), MB_OK | icon);
}

// Tells whether the handle is still held, not whether the thread still executes: a thread that
// ended by itself counts as running until the dialog has handled its WM_APP.
bool RegistrationThreadExists() { return Reg.thread != nullptr; }

void SetIdleButtons(HWND dialog) {
  SetDlgItemTextW(dialog, IDOK, L"Начать регистрацию");
  EnableWindow(GetDlgItem(dialog, IDC_REG_CHOOSE_FILE), TRUE);
  EnableWindow(GetDlgItem(dialog, IDC_REG_OPEN_FILE), TRUE);
}

// Matches the four channel boxes to the model by control id. A box no channel names is hidden and
// unchecked; each value field lies at the same offset from IDC_REG_VALUE_FIRST as its box from
// IDC_REG_CHANNEL_FIRST, so the two id ranges must stay parallel.
void ShowChannels(HWND dialog) {
  const RegistrationModel& model = Configurator().registration;
  const bool keyOutputs = KeyParamCache[IdentificationData().outputKindRecord] == 0;
  for (int box = IDC_REG_CHANNEL_FIRST; box < IDC_REG_CHANNEL_FIRST + 4; ++box) {
    const RegistrationChannel* channel = nullptr;
    for (int i = 0; i < model.channelCount; ++i)
      if (model.channels[i].checkBox == box) channel = &model.channels[i];
    const bool shown = channel && !channel->hidden && !(channel->hiddenWithKeyOutputs && keyOutputs);
    if (channel) SetDlgItemTextW(dialog, box, channel->boxText);
    CheckDlgButton(dialog, box, shown && channel->checkedAtOpen ? BST_CHECKED : BST_UNCHECKED);
    ShowWindow(GetDlgItem(dialog, box), shown ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dialog, box + (IDC_REG_VALUE_FIRST - IDC_REG_CHANNEL_FIRST)), shown ? SW_SHOW : SW_HIDE);
  }
  // Comes after the loop, which would otherwise clear it: the model's first channel starts checked
  // whatever its checkedAtOpen says.
  if (model.channelCount > 0) CheckDlgButton(dialog, model.channels[0].checkBox, BST_CHECKED);
}

// Writes the model's empty workbook; false (and the dialog closes) when it cannot be created.
bool EnsureWorkbook(HWND dialog, DWORD disposition) {
  const DWORD error = WriteEmptyWorkbook(Reg.fileName, disposition);
  // With CREATE_NEW an existing file is a success, so opening the dialog keeps the measurements
  // already in the default workbook.
  if (error == 0 || (disposition == CREATE_NEW && error == ERROR_FILE_EXISTS)) return true;
  Box(dialog, L"Программа не может создать файл регистрации и будет зкрыта.  ", Caption(L"  ошибка"));
  // Posted, not sent: InitDialog calls this too, and the dialog must not be destroyed while it is
  // still handling WM_INITDIALOG.
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  return false;
}

void InitDialog(HWND dialog) {
  Reg.dialog = dialog;
  InitializeCriticalSection(&Reg.lock);
  Reg.lockMade = true;
  // Manual-reset, so it stays signalled after a stop until StartRecording resets it. CloseDialog
  // leaves it in place and the next dialog reuses it, unlike the lock, which is made anew each
  // time.
  if (!Reg.wake) Reg.wake = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetWindowTextW(dialog, (L"  " + Caption(L" Регистрация")).c_str());
  SetDlgItemTextW(dialog, IDC_REG_GROUP, Configurator().registration.groupText);
  ShowChannels(dialog);
  CheckDlgButton(dialog, IDC_REG_KEEP_HISTORY, BST_CHECKED);
  SetIdleButtons(dialog);
  SetDlgItemTextW(dialog, IDCANCEL, L"Закрыть");
  // Six digits are enough for kMaxCount (256000), and the five of the next field for kMaxInterval
  // (21600); values such as 999999 still fit and are refused by ReadLimitedNumber.
  SendDlgItemMessageW(dialog, IDC_REG_COUNT, EM_LIMITTEXT, 6, 0);
  SendDlgItemMessageW(dialog, IDC_REG_INTERVAL, EM_LIMITTEXT, 5, 0);
  SetDlgItemInt(dialog, IDC_REG_COUNT, static_cast<UINT>(StoredRegistrationCount()), FALSE);
  SetDlgItemInt(dialog, IDC_REG_INTERVAL, static_cast<UINT>(StoredRegistrationInterval()), FALSE);
  ShowWindow(GetDlgItem(dialog, IDC_REG_COUNT_SPIN), SW_HIDE);
  ShowWindow(GetDlgItem(dialog, IDC_REG_INTERVAL_SPIN), SW_HIDE);
  // The history window belongs to the main window, not to this dialog, so its rows outlast a
  // closing and reopening of the dialog.
  Reg.history = RegistrationHistoryWindow(MainWindow);
  SetHistoryButtonOwner(dialog);
  Reg.fileName = DefaultRegistrationFile();
  EnsureWorkbook(dialog, CREATE_NEW);
}

// Reads a field of up to 7 digits, 0 as 1 (shown so); false with its box above `limit`.
bool ReadLimitedNumber(HWND dialog, int field, int limit, const wchar_t* refusal, int* value) {
  wchar_t text[8] = {};
  GetDlgItemTextW(dialog, field, text, 8);
  *value = _wtoi(text);
  // _wtoi also gives 0 for an empty field or one without leading digits, so these become 1 as
  // well.
  if (*value == 0) {
    *value = 1;
    SetDlgItemTextW(dialog, field, L"1");
  }
  if (*value <= limit) return true;
  Box(dialog, refusal, L"  " + Caption(L" Регистрация  "));
  return false;
}

bool AnyChannelChecked(HWND dialog) {
  const RegistrationModel& model = Configurator().registration;
  for (int i = 0; i < model.channelCount; ++i)
    if (IsDlgButtonChecked(dialog, model.channels[i].checkBox) == BST_CHECKED) return true;
  return false;
}

bool WorkbookOpenInSpreadsheet() {
  // For "C:\data\log.xls" the title part is "log.xls" and the window looked for is "Microsoft
  // Excel - log.xls". FindWindowW compares the whole title, so a window titled in another way is
  // not found.
  const size_t slash = Reg.fileName.find_last_of(L"\\/");
  const std::wstring title = slash == std::wstring::npos ? Reg.fileName : Reg.fileName.substr(slash + 1);
  return FindWindowW(nullptr, (L"Microsoft Excel - " + title).c_str()) != nullptr;
}

// The thread ended by itself (WM_APP): what the end leaves.
void ForgetEndedThread(HWND dialog) {
  // The handle is null when StartRecording comes here after a failed CreateThread; then only the
  // controls are restored.
  if (Reg.thread) {
    // The handle is closed only once the thread is really over. Serving sent messages meanwhile
    // lets a SendMessage from that thread to this one return, without which both would wait for
    // each other.
    WaitServingSentMessages(Reg.thread);
    CloseHandle(Reg.thread);
    Reg.thread = nullptr;
  }
  EnableMeasuredValueReads(true);
  SetIdleButtons(dialog);
  if (!AutoWriteMode) EnableGroupWrite(true);
}

// The checks come before any control or shared state changes, so a refusal leaves the dialog idle.
// The count is stored before the interval is read: with 500 and 30000 entered, the interval is
// refused but 500 is already kept.
void StartRecording(HWND dialog) {
  if (!AnyChannelChecked(dialog)) {
    Box(dialog, L"Выберете один или несколько параметров.  ", L"  Регистрация измерений");
    return;
  }
  if (WorkbookOpenInSpreadsheet()) {
    Box(dialog, L"Убедитесь что файл XLS ЗАКРЫТ.  ", L"  " + Caption(L" Регистрация  "));
    return;
  }
  int count = 0, interval = 0;
  if (!ReadLimitedNumber(dialog, IDC_REG_COUNT, kMaxCount, L"Количество измерений не должно превышать 256000  ", &count))
    return;
  StoreRegistrationCount(count);
  if (!ReadLimitedNumber(dialog, IDC_REG_INTERVAL, kMaxInterval,
                         L"Интервал измерений не должен превышать 21600 секунд  ", &interval))
    return;
  StoreRegistrationInterval(interval);
  SendDlgItemMessageW(dialog, IDC_REG_PROGRESS, PBM_SETPOS, 0, 0);
  // Both must be cleared before CreateThread. An earlier stop left the flag true and the event
  // signalled, and the new thread would take them for its own stop.
  Reg.stop = false;
  ResetEvent(Reg.wake);
  SetDlgItemTextW(dialog, IDOK, L"Остановить");
  EnableWindow(GetDlgItem(dialog, IDC_REG_CHOOSE_FILE), FALSE);
  EnableWindow(GetDlgItem(dialog, IDC_REG_OPEN_FILE), FALSE);
  EnableMeasuredValueReads(false);
  Reg.thread = CreateThread(nullptr, 0, RegistrationThread, nullptr, 0, &Reg.threadId);
  if (!Reg.thread) {
    // Undoes the button texts, the disabled file buttons and the disabled reads set just above.
    ForgetEndedThread(dialog);
    return;
  }
  if (!AutoWriteMode) EnableGroupWrite(false);
}

void OpenWorkbook(HWND dialog) {
  const INT_PTR result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(dialog, L"open", Reg.fileName.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success by a value above 32; 2 and 3 mean that the file or its path was
  // not found.
  if (result == 2 || result == 3) {
    Box(dialog, Reg.fileName.c_str(), Caption(L" Файл не найден"));
  } else if (result <= 32) {
    wchar_t text[MAX_PATH + 128];
    swprintf(text, sizeof(text) / sizeof(text[0]),
             L"Ошибка открытия файла %ls с информацией регистрации. Microsoft Excel не обнаружен. ",
             Reg.fileName.c_str());
    Box(dialog, text, Caption(L" ошибка открытия файла"));
  }
}

void ChooseWorkbook(HWND dialog) {
  // The save dialog may change the current directory of the process; it is put back afterwards so
  // that relative paths keep their meaning.
  wchar_t folder[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, folder);
  wchar_t file[MAX_PATH] = {};
  OPENFILENAMEW choice{};
  choice.lStructSize = sizeof(choice);
  choice.hwndOwner = dialog;
  // The filter list has to end with two nulls: the one written here and the literal's own
  // terminator.
  choice.lpstrFilter = L"Файл Excel (*.xls)\0*.xls\0";
  choice.lpstrFile = file;
  choice.nMaxFile = MAX_PATH;
  choice.lpstrTitle = L"Записывать данные регистрации в файл XLS";
  choice.lpstrDefExt = L"xls";
  choice.Flags = OFN_OVERWRITEPROMPT | OFN_LONGNAMES | OFN_EXPLORER;
  const BOOL chosen = GetSaveFileNameW(&choice);
  SetCurrentDirectoryW(folder);
  if (!chosen) {
    // Reached on a cancel as well as on a failure of the dialog: the file becomes the default one
    // again, even if another had been chosen before.
    Reg.fileName = DefaultRegistrationFile();
    return;
  }
  Reg.fileName = file;
  // CREATE_ALWAYS empties an existing file; OFN_OVERWRITEPROMPT has already asked the user about
  // it.
  EnsureWorkbook(dialog, CREATE_ALWAYS);
}

// The thread is stopped first because StopRegistrationThread still uses the lock and Reg.dialog,
// which are given up below. The dialog is modeless, so it ends by DestroyWindow, not EndDialog.
void CloseDialog(HWND dialog) {
  StopRegistrationThread();
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_CHECKBUTTON, CMD_REGISTRATION, MAKELPARAM(FALSE, 0));
  if (Reg.history) ShowWindow(Reg.history, SW_HIDE);
  SetHistoryButtonOwner(nullptr);
  if (Reg.lockMade) DeleteCriticalSection(&Reg.lock);
  Reg.lockMade = false;
  if (!AutoWriteMode) EnableGroupWrite(true);
  Reg.dialog = nullptr;
  DestroyWindow(dialog);
}

INT_PTR CALLBACK RegistrationDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      return TRUE;
    case WM_APP:
      ForgetEndedThread(dialog);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == IDOK) {
        // OK is a toggle: it stops when a thread handle is held and starts otherwise.
        if (RegistrationThreadExists()) {
          StopRegistrationThread();
          SetWindowTextW(dialog, Caption(L" Измерения остановлены").c_str());
          SetIdleButtons(dialog);
          if (!AutoWriteMode) EnableGroupWrite(true);
        } else {
          StartRecording(dialog);
        }
      } else if (id == IDCANCEL) {
        CloseDialog(dialog);
      } else if (id == IDC_REG_OPEN_FILE) {
        OpenWorkbook(dialog);
      } else if (id == IDC_REG_CHOOSE_FILE) {
        ChooseWorkbook(dialog);
      } else if (id == IDC_REG_SHOW_HISTORY) {
        // Stays disabled while the history is shown; closing the history window enables it again.
        EnableWindow(GetDlgItem(dialog, IDC_REG_SHOW_HISTORY), FALSE);
        if (Reg.history) ShowWindow(Reg.history, SW_SHOW);
      } else if (id >= IDC_REG_CHANNEL_FIRST && id < IDC_REG_CHANNEL_FIRST + 4 &&
                 IsDlgButtonChecked(dialog, id) != BST_CHECKED) {
        SetDlgItemTextW(dialog, id + (IDC_REG_VALUE_FIRST - IDC_REG_CHANNEL_FIRST), L"");
      } else {
        return FALSE;
      }
      return TRUE;
    }
    // The colour messages are among the few whose result a dialog procedure returns directly, here
    // the brush, instead of TRUE with DWLP_MSGRESULT.
    case WM_CTLCOLOREDIT:
      return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
      return HatchedDialogColour(message, wParam);
    default:
      return FALSE;
  }
}

}  // namespace

// Does nothing without a thread, so CloseDialog can call it unconditionally. It blocks until the
// thread has ended and must therefore not be called on the registration thread itself.
void StopRegistrationThread() {
  if (!Reg.thread) return;
  // Set before the event, so that a thread woken by it already finds the stop request.
  Reg.stop = true;
  SetEvent(Reg.wake);
  // The thread finishes the transfer in hand, which may need this thread's messages.
  WaitServingSentMessages(Reg.thread);
  EnterCriticalSection(&Reg.lock);
  // Only after the wait, when the thread can no longer be using the connection.
  Reg.odbc.Disconnect(Reg.dialog);
  LeaveCriticalSection(&Reg.lock);
  Sleep(kStopSettleMs);
  if (BusFreeEvent) SetEvent(BusFreeEvent);
  CloseHandle(Reg.thread);
  Reg.thread = nullptr;
  // A run started by the network program holds the port only while something uses it.
  ReleasePortAfterTransfer(false);
  EnableMeasuredValueReads(true);
}

void ToggleRegistrationDialog(HWND mainWindow) {
  if (Reg.dialog) {
    // Sent, so the dialog is closed and Reg.dialog null when this returns.
    SendMessageW(Reg.dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  if (ToolbarWindow) SendMessageW(ToolbarWindow, TB_CHECKBUTTON, CMD_REGISTRATION, MAKELPARAM(TRUE, 0));
  WorkerOperation = RegistrationOperation;
  HWND dialog = CreateDialogParamW(AppInstance, MAKEINTRESOURCEW(IDD_REGISTRATION), mainWindow, RegistrationDlgProc, 0);
  if (dialog) ShowWindow(dialog, SW_SHOW);
}

HWND RegistrationDialog() { return Reg.dialog; }

void StopRegistrationForLink() {
  // Posted because the OK handling waits for the registration thread: a send from that thread
  // would never return. Since OK toggles, this must be called only while registration runs, or it
  // would start a recording.
  if (Reg.dialog) PostMessageW(Reg.dialog, WM_COMMAND, IDOK, 0);
}

// False on every other thread, so code that several threads run is not cut short there by a
// registration stop.
bool RegistrationStopRequested() { return Reg.thread && GetCurrentThreadId() == Reg.threadId && Reg.stop; }

void BindRegistration() { Run.registrationRunningQuery = RegistrationThreadExists; }

// Disabling needs only a page; enabling also needs a connected device, and then each button must
// be usable by the model's own test.
void EnableMeasuredValueReads(bool enable) {
  HWND page = CurrentPage;
  if (!page) return;
  if (enable && !DeviceConnected()) return;
  const ConfiguratorModel& model = Configurator();
  for (int i = 0; i < model.measuredValueButtonCount; ++i)
    EnableWindow(GetDlgItem(page, model.measuredValueButtons[i]),
                 enable && model.measuredValueButtonUsable(model.measuredValueButtons[i]));
}

void EnableGroupWrite(bool enable) {
  SetToolbarButtonEnabled(CMD_WRITE_GROUP, enable);
  SetMenuCommandEnabled(CMD_WRITE_GROUP, enable);
}
