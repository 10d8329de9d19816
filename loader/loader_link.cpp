#include "loader/loader_link.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "link/device_errors.h"
#include "link/frame_codec.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/serial_port.h"
#include "link/text_codepage.h"
#include "link/transaction_state.h"
#include "link/window_utils.h"
#include "loader/instrument_types.h"
#include "loader/loader_state.h"

int RtsManualControl = 0;
int FirmwareFlag = 0;

namespace {

constexpr uint16_t kNoIndexTag = '!';
constexpr uint16_t kNextAddressTag = ',';
constexpr DWORD kFailedWritePauseMs = 18;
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

const LinkModel kLoaderLinkModel = [] {
  LinkModel m{};
  m.name = "VKD7xx";
  m.records = kLoaderRecords.data();
  m.noIndexTag = kNoIndexTag;
  m.nextAddressTag = kNextAddressTag;
  m.edPtRecord = kEdPtRecord;
  m.maxNetworkAddress = 2047;
  m.errorTextOverrides = kNoAttributeErrorTexts;
  m.errorTextOverrideCount = 2;
  m.transaction.beforeValueWrite = SendValueWriteAsBuilt;
  return m;
}();

const wchar_t kPortCaption[] = L"VKD640, VKD7xx  Ошибка порта";
const wchar_t kLinkFailureQuestion[] =
    L"Программа не получила ответной квитанции от прибора,  \nвозможно отсутствует связь. Продолжить?  ";
const wchar_t kLinkFailureCaption[] = L"  Конфигуратор - ошибка связи";

bool StoredConverterIsQl5() { return LoaderHeader.network.converter == Ql5Converter; }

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

bool WriteBytes(const void* bytes, DWORD count, DWORD* written) {
  *written = 0;
  return ComPortHandle && WriteComPort(ComPortHandle, bytes, count, written);
}

// 0 sent, 1 write failed, 2 short write.
int SendResult(bool ok, DWORD written, DWORD count) {
  if (!ok) {
    Sleep(kFailedWritePauseMs);
    return 1;
  }
  return written < count ? 2 : 0;
}

int SendWithProgramRts() {
  const DWORD length = static_cast<DWORD>(Request.RequestTextLength);
  const char carriageReturn = '\r';
  DWORD written = 0;
  if (StoredConverterIsQl5()) RaiseComRts(ComPortHandle);
  const DWORD body = length > 0 ? length - 1 : 0;
  bool ok = WriteBytes(Request.RequestText, body, &written);
  int result = SendResult(ok, written, body);
  if (result == 0) {
    WaitComTransmitterEmpty(ComPortHandle);
    ok = WriteBytes(&carriageReturn, 1, &written);
    result = SendResult(ok, written, 1);
    if (result == 0) WaitComTransmitterEmpty(ComPortHandle);
    const bool secondReturn = Win9xPlatform == 0 || LoaderHeader.network.baudRate == 2400;
    if (result == 0 && secondReturn && WriteBytes(&carriageReturn, 1, &written))
      WaitComTransmitterEmpty(ComPortHandle);
  }
  if (StoredConverterIsQl5()) DropComRts(ComPortHandle);
  return result;
}

int SendWholeFrame() {
  const DWORD length = static_cast<DWORD>(Request.RequestTextLength);
  DWORD written = 0;
  if (StoredConverterIsQl5()) RaiseComRts(ComPortHandle);
  const bool ok = WriteBytes(Request.RequestText, length, &written);
  if (StoredConverterIsQl5()) {
    Sleep(static_cast<DWORD>(RtsHoldDelay));
    DropComRts(ComPortHandle);
  }
  return SendResult(ok, written, length);
}

// Old firmware: on the NT family the driver toggles RTS (the port was opened so).
int SendForOldFirmware() {
  const DWORD length = static_cast<DWORD>(Request.RequestTextLength);
  const bool programRts = Win9xPlatform != 0 && StoredConverterIsQl5();
  DWORD written = 0;
  if (programRts) RaiseComRts(ComPortHandle);
  const bool ok = WriteBytes(Request.RequestText, length, &written);
  if (programRts) {
    Sleep(kOldFirmwareRtsHoldMs);
    DropComRts(ComPortHandle);
  }
  return SendResult(ok, written, length);
}

int SendRequest(LoaderTransactionForm form) {
  if (form == LoaderTransactionForm::Check && !IsNewerFirmwareRow(LoaderHeader.instrumentType))
    return SendForOldFirmware();
  return RtsManualControl == 1 ? SendWithProgramRts() : SendWholeFrame();
}

// 0 when a whole reply was read and decoded into Reply.ReplyBytes, else the failure code 3..7.
int ReceiveReply() {
  Reply = ReplyState{};
  DWORD got = 0;
  if (!ComPortHandle || !ReadComPort(ComPortHandle, Reply.ReplyText, 5, &got)) return 3;
  if (got < 5 || Reply.ReplyText[0] != '#') return 4;
  const int dataLength = DataLengthFromHead(Reply.ReplyText);
  if (dataLength < 0) return 4;
  const DWORD rest = static_cast<DWORD>(2 * dataLength + 9);
  if (5 + rest > kMaxFrameText) return 6;
  if (!ReadComPort(ComPortHandle, Reply.ReplyText + 5, rest, &got)) return 5;
  if (got < rest) return 6;
  Reply.ReplyTextLength = static_cast<int>(5 + rest);
  const uint16_t decoded = DecodeAsciiFrame(Reply.ReplyText, static_cast<size_t>(Reply.ReplyTextLength), Reply.ReplyBytes);
  if (decoded != Reply.ReplyTextLength) return 7;
  Reply.ReplyByteCount = dataLength + 6;
  return 0;
}

int RunLoaderTransaction(HWND owner, int record, LoaderTransactionForm form) {
  int code = 0;
  for (int attempt = 0; attempt < kTransactionAttempts; ++attempt) {
    if (ComPortHandle) PurgeComPort(ComPortHandle);
    code = SendRequest(form);
    if (code == 0) code = ReceiveReply();
    if (code == 0) {
      FailedTransactionCount = 0;
      return CheckLoaderValueReply(owner);
    }
    if (ComPortHandle) PurgeComPort(ComPortHandle);
    ReopenLoaderPort(owner);
    Sleep(static_cast<DWORD>(RtsHoldDelay));
    BuildRequestFrame(nullptr, record, ReadOperation);
    if (Win9xPlatform != 0 && StoredConverterIsQl5() && ComPortHandle) {
      Sleep(static_cast<DWORD>(RtsHoldDelay));
      DropComRts(ComPortHandle);
    }
  }
  if (++FailedTransactionCount >= kFailedTransactionsBeforeQuestion) {
    MessageBoxW(owner, kLinkFailureQuestion, kLinkFailureCaption, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    FailedTransactionCount = 0;
  }
  return code;
}

bool ReplyAddressMatches(const uint8_t* reply) {
  const NetworkSettings& net = LoaderHeader.network;
  if (net.addressLength == Address8Bit) return reply[0] == static_cast<uint8_t>(net.address);
  if (net.addressLength == Address11Bit && FirmwareFlag == 1)
    return reply[0] == static_cast<uint8_t>(net.address / 8) &&
           (reply[1] & 0xF0) == static_cast<uint8_t>((net.address % 8) * 32);
  return true;
}

}  // namespace

void BindLoaderLink() {
  SetActiveLinkModel(&kLoaderLinkModel);
  ActiveNetworkSettings = &LoaderHeader.network;
}

int OpenLoaderPort(HWND owner) { return OpenPort(owner, true); }
int ReopenLoaderPort(HWND owner) { return OpenPort(owner, false); }

void CloseLoaderPort() {
  if (!ComPortHandle) return;
  CloseComPort(ComPortHandle);
  ComPortHandle = nullptr;
}

int ReadLoaderRecord(HWND owner, int record, LoaderTransactionForm form) {
  Request.CurrentParamIndex = record;
  Request.NameParamIndex = record;
  Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[record].format);
  Request.ValueControl = nullptr;
  Request.OperationKind = ReadOperation;
  Request.ChannelTag = kNoIndexTag;
  if (BuildRequestFrame(nullptr, record, ReadOperation) != FrameBuilt)
    ShowAsciiMessage(owner, L"Failed to form parcel to send.  ");
  return RunLoaderTransaction(owner, record, form);
}

int CheckLoaderValueReply(HWND owner) {
  const uint8_t* reply = Reply.ReplyBytes;
  const int dataLength = Reply.ReplyByteCount - 6;
  const uint8_t* data = reply + kFrameHeadBytes;
  const uint16_t crc = FrameCrc(reply, static_cast<size_t>(kFrameHeadBytes + dataLength));
  const uint16_t sentCrc = static_cast<uint16_t>(data[dataLength] << 8 | data[dataLength + 1]);
  if (dataLength < 0 || crc != sentCrc) {
    ReportLoaderDeviceError(owner, 206);
    return 206;
  }
  if (!ReplyAddressMatches(reply)) {
    ReportLoaderDeviceError(owner, 202);
    return 202;
  }
  const uint16_t replyHash = static_cast<uint16_t>(reply[2] << 8 | reply[3]);
  const uint16_t requestHash = static_cast<uint16_t>(Request.Frame[3] << 8 | Request.Frame[4]);
  const bool echoesRequest = dataLength >= 3 && (data[1] << 8 | data[2]) == requestHash &&
                             data[1] != reply[2] && data[2] != reply[3];
  if (echoesRequest || replyHash == kErrorReplyHash) {
    const int code = dataLength > 0 ? data[0] : 0;
    ReportLoaderDeviceError(owner, code);
    return code;
  }

  char text[9] = {};
  if (Request.RequestFormat == ValueFormat::Byte && dataLength > 0) {
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(data[dataLength - 1]));
  } else if (Request.RequestFormat == ValueFormat::ReversedText8) {
    const int count = dataLength < 8 ? dataLength : 8;
    for (int i = 0; i < count; ++i) text[i] = static_cast<char>(data[count - 1 - i]);
  }
  char* value = WorkTable[Request.CurrentParamIndex].value;
  std::memcpy(value, text, sizeof text);
  return 0;
}

void ReportLoaderDeviceError(HWND owner, int code) {
  if (code == 0) return;
  std::wstring text = DeviceErrorMessage(code);
  text += L"  Параметр - " + Cp1251ToWide(ParamMnemonic(Request.CurrentParamIndex)) + L" ";
  MessageBoxW(owner, text.c_str(), L"VKD640, VKD7xx  Ошибка", MB_OK | MB_ICONWARNING);
}
