#include "loader/loader_link.h"

#include <array>
#include <string>

#include "link/frame_codec.h"
#include "link/link_host.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/request_send.h"
#include "link/serial_port.h"
#include "link/transaction.h"
#include "link/transaction_state.h"
#include "winui/window_utils.h"
#include "loader/instrument_types.h"
#include "loader/loader_state.h"

int RtsManualControl = 0;

namespace {

constexpr uint16_t kNoIndexTag = '!';
constexpr uint16_t kNextAddressTag = ',';
constexpr DWORD kOldFirmwareRtsHoldMs = 20;
constexpr unsigned kRtsDisabled = 0;
constexpr unsigned kRtsToggledByDriver = 3;

const std::array<RecordFacts, kRecordCount> kLoaderRecords = [] {
  std::array<RecordFacts, kRecordCount> records{};
  for (RecordFacts& facts : records) facts = {"", ValueFormat::Command, FieldControl};
  records[kEdPtRecord] = {"EdPt", ValueFormat::Byte, FieldControl};
  records[kDevRecord] = {"dev ", ValueFormat::ReversedText8, FieldControl};
  records[kVerRecord] = {"ver ", ValueFormat::ReversedText8, FieldControl};
  records[kVerfRecord] = {"verf", ValueFormat::ReversedText8, FieldControl};
  records[kRsdlRecord] = {"rSdL", ValueFormat::Byte, FieldControl};
  return records;
}();

// The loader makes no attribute requests: the codes of their errors have no text here.
const ErrorTextOverride kNoAttributeErrorTexts[] = {{205, nullptr}, {207, nullptr}};

// Its captions begin "VKD640, VKD7xx"; 11-bit reply addresses are checked only while the
// firmware found echoes them.
const LinkModel kLoaderLinkModel = [] {
  LinkModel m{};
  m.name = "VKD640, VKD7xx";
  m.records = kLoaderRecords.data();
  m.noIndexTag = kNoIndexTag;
  m.nextAddressTag = kNextAddressTag;
  m.edPtRecord = kEdPtRecord;
  m.maxNetworkAddress = 2047;
  m.errorTextOverrides = kNoAttributeErrorTexts;
  m.errorTextOverrideCount = 2;
  m.echoCheck = EchoCheck::WhenEchoEnabled;
  m.transaction.beforeValueWrite = SendValueWriteAsBuilt;
  return m;
}();

const wchar_t kPortCaption[] = L"VKD640, VKD7xx  Ошибка порта";
const wchar_t kLinkFailureQuestion[] =
    L"Программа не получила ответной квитанции от прибора,  \nвозможно отсутствует связь. Продолжить?  ";
const wchar_t kLinkFailureCaption[] = L"  Конфигуратор - ошибка связи";

bool StoredConverterIsQl5() { return LoaderHeader.network.converter == Ql5Converter; }

// The loader's three ways of putting a frame on the line, by the transaction and the row the
// port was opened for: the program drives RTS around a frame whose carriage return goes apart;
// the whole frame with RTS held after it; the old firmware's whole frame, whose RTS the driver
// toggles on the NT family (the port was opened so).
SendForm LoaderSendForm(LoaderTransactionForm form) {
  const bool ql5 = StoredConverterIsQl5();
  if (form == LoaderTransactionForm::Check && !IsNewerFirmwareRow(LoaderHeader.instrumentType))
    return {false, Win9xPlatform != 0 && ql5, kOldFirmwareRtsHoldMs};
  if (RtsManualControl == 1) return {true, ql5, 0};
  return {false, ql5, static_cast<DWORD>(RtsHoldDelay)};
}

// What the link asks of the loader: the send form of the transaction in flight, the port
// reopened as the row sets it up, its boxes over the window of the read, and the question after
// five failed transactions in a row.
class LoaderLinkHost : public LinkHost {
 public:
  LoaderTransactionForm form = LoaderTransactionForm::Identification;
  HWND owner = nullptr;  // of the read in flight

  SendForm LineSendForm() override { return LoaderSendForm(form); }
  int ReopenPort() override { return ReopenLoaderPort(owner); }
  int ShowBox(const wchar_t* text, const wchar_t* caption, UINT type) override {
    return MessageBoxW(owner, text, caption, type);
  }
  void DeviceError(const DeviceErrorReport& report) override {
    ShowBox(report.message.c_str(), report.caption.c_str(), MB_OK | MB_ICONWARNING);
    LinkHost::DeviceError(report);
  }
  void LinkFailed() override {
    MessageBoxW(owner, kLinkFailureQuestion, kLinkFailureCaption, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
  }
};
LoaderLinkHost LoaderHost;

void ShowPortMessage(HWND owner, const std::wstring& text) {
  MessageBoxW(owner, text.c_str(), kPortCaption, MB_OK | MB_ICONWARNING);
}

std::wstring PortOpenFailureText(DWORD error, int port) {
  wchar_t text[96];
  if (error == ERROR_FILE_NOT_FOUND)
    swprintf(text, 96, L"  Порт COM%lu не обнаружен.  ", static_cast<unsigned long>(port));
  else if (error == ERROR_ACCESS_DENIED)
    swprintf(text, 96, L"  Порт COM%lu занят.  ", static_cast<unsigned long>(port));
  else
    swprintf(text, 96, L"  Ошибка [ %lu ] порта COM%lu.  ", static_cast<unsigned long>(error),
             static_cast<unsigned long>(port));
  return text;
}

// RTS mode of the port by the converter and the row's firmware generation.
unsigned ChooseRtsMode() {
  const bool newer = IsNewerFirmwareRow(LoaderHeader.instrumentType);
  switch (LoaderHeader.network.converter) {
    case AutoConverter:
      RtsManualControl = 0;
      return kRtsDisabled;
    case Ql5Converter:
      RtsManualControl = 1;
      return newer ? kRtsDisabled : kRtsToggledByDriver;
    default:
      if (newer) RtsManualControl = 1;
      return kRtsDisabled;
  }
}

int OpenPort(HWND owner, bool showOpenFailure) {
  NetworkSettings& net = LoaderHeader.network;
  net.parity = 0;
  net.dataBits = 8;
  net.stopBits = 0;
  const unsigned rtsMode = ChooseRtsMode();
  CloseLoaderPort();
  ComPortHandle = OpenComPort(static_cast<unsigned>(net.port), static_cast<DWORD>(net.baudRate),
                              static_cast<BYTE>(net.parity), static_cast<BYTE>(net.dataBits),
                              static_cast<BYTE>(net.stopBits), rtsMode);
  if (!ComPortHandle) {
    const DWORD error = GetLastError();
    if (!showOpenFailure) return 0;
    ShowPortMessage(owner, PortOpenFailureText(error, net.port));
    return error ? static_cast<int>(error) : ERROR_FILE_NOT_FOUND;
  }
  PortConverterMode = net.converter;
  const wchar_t* setupFailure = nullptr;
  if (!SetComQueueSizes(ComPortHandle, ComQueueSize, ComQueueSize))
    setupFailure = L"Ошибка установки буфера порта.  ";
  else if (!SetComTimeouts(ComPortHandle, ComTotalTimeoutMs, ComTotalTimeoutMs))
    setupFailure = L"Ошибка установки тайм-аута порта.  ";
  else if (RtsManualControl == 1 && !SetCommMask(ComPortHandle, EV_TXEMPTY))
    setupFailure = L"Ошибка установки маски событий порта.  ";
  if (!setupFailure) return 1;
  CloseLoaderPort();
  ShowPortMessage(owner, setupFailure);
  return 0;
}

}  // namespace

void BindLoaderLink() {
  SetActiveLinkModel(&kLoaderLinkModel);
  ActiveNetworkSettings = &LoaderHeader.network;
  BindLinkHost(LoaderHost);
}

int OpenLoaderPort(HWND owner) { return OpenPort(owner, true); }
int ReopenLoaderPort(HWND owner) { return OpenPort(owner, false); }

void CloseLoaderPort() {
  if (!ComPortHandle) return;
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
}

int ReadLoaderRecord(HWND owner, int record, LoaderTransactionForm form) {
  LoaderHost.form = form;
  LoaderHost.owner = owner;
  const TransferOutcome transfer =
      TransferValue(ValueRequest{record, kNoIndexTag, ReadOperation}, UnbuiltFrame::SentAnyway);
  if (transfer.frame != FrameBuilt) ShowAsciiMessage(owner, L"Failed to form parcel to send.  ");
  FollowTransferOutcome(transfer);
  return transfer.result;
}
