/*
 * Finds out which instrument answers and reads the settings the program depends on. Requests go
 * through ReadRecord; the answers are taken from WorkTable and passed on to the key cache, the
 * record formats and the access level. The name comes first, then the version, then the output
 * kinds, which must be cached before the key settings because these may depend on them. The
 * functions that read hold a BusTurn throughout, while SendApplyCommand takes the link lock and
 * the port itself.
 */
#include "identification.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "family_names.h"
#include "frame_codec.h"
#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "link_lock.h"
#include "serial_port.h"
#include "text_codepage.h"
#include "transaction.h"
#include "transaction_state.h"
#include "unsupported_version.h"

std::string DeviceNameText;
std::string FirmwareVersionText;

namespace {

int32_t LinkUnsupportedFirmware = 0;
const IdentificationModel* ActiveIdentificationModel = nullptr;
// The access level is left alone by the rules of the first connection: the
// start-up has just set it from EdPt itself.
bool ConnectedBefore = false;

// Run states of the option-driven runs.
constexpr int kWriteRun = 1;
constexpr int kReadRun = 2;
constexpr int kSilentRun = 3;

constexpr DWORD kBusWaitMs = 2000;
constexpr DWORD kLongBusWaitMs = 28000;  // the registration may be inside a long sample
constexpr DWORD kPauseAfterBusTaken = 180;
constexpr DWORD kPauseAfterRequest = 14;
constexpr int kMinRtsHoldMs = 1;
constexpr int kMaxRtsHoldMs = 50;

constexpr wchar_t kFrameFailureText[] = L"Failed to form parcel to send.  ";
constexpr char kIdentityLines[] = "Идентификатор прибора\t%s\t\t\nВерсия программы\t\t%s\t\t\n\n";
constexpr char kWrongDeviceText[] = "Подключенный прибор не соответствует выбранному типу.  ";

// While the registration thread exists every read here waits its turn on the
// bus and gives the bus back on every way out.
class BusTurn {
 public:
  // Remembers whether the bus was taken, so that a registration starting or ending meanwhile
  // cannot cause a release without a take, or a take without a release.
  explicit BusTurn(DWORD timeoutMs) : taken_(IsRegistrationRunning()) {
    if (!taken_) return;
    Host().TakeBus(timeoutMs);
    Sleep(kPauseAfterBusTaken);
  }
  ~BusTurn() {
    if (taken_) Host().ReleaseBus();
  }
  BusTurn(const BusTurn&) = delete;
  BusTurn& operator=(const BusTurn&) = delete;

 private:
  bool taken_;
};

bool IsOptionReadOrWriteRun() { return Run.ExitState == kWriteRun || Run.ExitState == kReadRun; }
bool SkipsKeyReads() { return Run.ExitState == kWriteRun || Run.ExitState == kSilentRun; }

int WorkTableInt(int record) { return std::atoi(WorkTable[record].value); }

void SetRtsHoldDelayFromAnswerDelay() { SetRtsHoldDelay(WorkTableInt(IdentificationData().answerDelayRecord)); }

// One read request; true when the instrument's value was accepted. A frame
// that cannot be built is reported and the transaction still runs: it then
// sends nothing usable and ends as a failed read.
bool ReadRecord(int record, uint16_t tag) {
  const TransferOutcome transfer = TransferValue({record, tag, ReadOperation}, UnbuiltFrame::SentAnyway);
  Host().LinkTransferEnded(transfer);
  if (transfer.frame != FrameBuilt) Host().ShowBox(kFrameFailureText, L"ASCII string", MB_OK);
  Sleep(kPauseAfterRequest);
  return transfer.result == 0;
}

// Reads `record` and puts its value colour back afterwards.
bool ReadKeepingColour(int record, uint16_t tag) {
  const uint32_t colour = ParamInfoTable[record].valueColour;
  const bool read = ReadRecord(record, tag);
  ParamInfoTable[record].valueColour = colour;
  return read;
}

uint16_t NoIndexTag() { return Model().noIndexTag; }

// Reads dev; on success keeps the name proper in WorkTable and DeviceNameText.
bool ReadDeviceName() {
  const IdentificationModel& m = IdentificationData();
  if (!ReadRecord(m.deviceNameRecord, NoIndexTag())) return false;
  const char* decoded = WorkTable[m.deviceNameRecord].value;
  // A reply shorter than the part to skip yields an empty name instead of a pointer past the
  // text's end.
  const size_t skip = std::min(std::strlen(decoded), static_cast<size_t>(m.deviceNameSkip));
  const std::string name(decoded + skip);
  CopyRecordText(WorkTable[m.deviceNameRecord].value, name.c_str());
  DeviceNameText = name;
  return true;
}

bool DeviceNameMatchesModel() {
  return InstrumentNameMatches(DeviceNameText.c_str(), IdentificationData().modelName);
}

// A failed read leaves the earlier version text and echo setting as they were; a good one sets the
// echo check before the next request goes out.
bool ReadVersion() {
  const IdentificationModel& m = IdentificationData();
  if (!ReadRecord(m.versionRecord, NoIndexTag())) return false;
  FirmwareVersionText = WorkTable[m.versionRecord].value;
  TakeEchoCheckFromVersion(FirmwareVersionText.c_str());
  return true;
}

bool VersionAccepted() {
  const IdentificationModel& m = IdentificationData();
  for (int i = 0; i < m.acceptedVersionCount; ++i)
    if (std::strncmp(FirmwareVersionText.c_str(), m.acceptedVersions[i], kVersionLength) == 0) return true;
  return false;
}

int OutputKind() { return KeyParamCache[IdentificationData().outputKindRecord]; }

// The output kinds into the key cache; the first decides the wire format of the
// output-dependent records.
void TakeOutputKinds() {
  // All kinds are cached before the first rule runs, so a rule for one output already finds the
  // others' new values in the cache.
  const IdentificationModel& m = IdentificationData();
  for (int i = 0; i < m.outputKindReadCount; ++i) {
    const int record = m.outputKindReads[i].record;
    KeyParamCache[record] = WorkTableInt(record);
  }
  const int kind = OutputKind();
  // The kind is an index into outputFormats, so values other than 0 and 1 must not reach it; the
  // records then keep the formats they had.
  if (kind == 0 || kind == 1)
    for (int i = 0; i < m.outputFormatRecords.count; ++i)
      ParamInfoTable[m.outputFormatRecords.items[i]].format = m.outputFormats[kind];
  // The rules that follow an output kind (the DAC mode's) take the one just read.
  for (int i = 0; i < m.outputKindReadCount; ++i) Host().ApplyKeyRule(m.outputKindReads[i].record);
}

// Unanswered records take the model's default text, so TakeOutputKinds has a value for each and
// the work goes on. ReadOutputKindAndDecimalPoints stops at the first failure instead.
void ReadOutputKindsOrDefault() {
  const IdentificationModel& m = IdentificationData();
  for (int i = 0; i < m.outputKindReadCount; ++i) {
    const KeySettingRead& read = m.outputKindReads[i];
    if (!ReadRecord(read.record, read.tag)) CopyRecordText(WorkTable[read.record].value, read.defaultText);
  }
  TakeOutputKinds();
}

void ReadKeySettings() {
  const IdentificationModel& m = IdentificationData();
  for (int i = 0; i < m.keyReadCount; ++i) {
    const KeySettingRead& key = m.keyReads[i];
    if (SkipsKeyReads() && !key.readInWriteRuns) continue;
    // Depends on the order of keyReads: the condition is looked up in the cache, so the record it
    // names must be cached earlier, by TakeOutputKinds or by a preceding entry with intoKeyCache.
    // A record of 0 means no condition.
    if (key.onlyWhenRecord != 0 && KeyParamCache[key.onlyWhenRecord] != key.onlyWhenValue) continue;
    const uint32_t colour = ParamInfoTable[key.record].valueColour;
    if (!ReadRecord(key.record, key.tag)) CopyRecordText(WorkTable[key.record].value, key.defaultText);
    if (key.restoreColour) ParamInfoTable[key.record].valueColour = colour;
    // Taken from the table whether or not the read succeeded, so a default passes into the cache
    // and the access level just as an answer does.
    const int value = WorkTableInt(key.record);
    if (key.intoKeyCache) KeyParamCache[key.record] = value;
    if (key.setsAccessLevel) {
      if (value == 0) Run.CurrentAccessLevel = OperatorLevel;
      else if (value == 1) Run.CurrentAccessLevel = UserLevel;
    }
  }
}

// Fills each "%s" of a UTF-8 layout with the next of the given texts.
std::wstring FillLayout(const char* layout, std::initializer_list<std::wstring> texts) {
  // Only the pattern is scanned, so a "%s" inside an inserted text stays as it is. With fewer
  // texts than marks the surplus marks are copied out literally.
  const std::wstring pattern = Utf8ToWide(layout);
  std::wstring out;
  auto next = texts.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == L'%' && i + 1 < pattern.size() && pattern[i + 1] == L's' && next != texts.end()) {
      out += *next++;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The instrument's name and version as the tables hold them, then `tail`.
std::wstring IdentityText(const std::wstring& tail) {
  const IdentificationModel& m = IdentificationData();
  return FillLayout(kIdentityLines, {Cp1251ToWide(WorkTable[m.deviceNameRecord].value),
                                     Cp1251ToWide(WorkTable[m.versionRecord].value)}) +
         tail;
}

std::wstring ModelCaption(const char* suffix) { return Utf8ToWide(Model().name) + Utf8ToWide(suffix); }

}  // namespace

// Keeps the delay within 1 to 50: 0, which atoi also gives for a text without a number, becomes 1,
// and 80 becomes 50.
void SetRtsHoldDelay(int answerDelay) {
  if (answerDelay < kMinRtsHoldMs) answerDelay = kMinRtsHoldMs;
  if (answerDelay > kMaxRtsHoldMs) answerDelay = kMaxRtsHoldMs;
  RtsHoldDelay = answerDelay;
}

// The version verdict is stored through this pointer, so it lands in whatever variable the pointer
// names at that time; ResetIdentificationState points it back here.
int32_t* UnsupportedFirmwareFlag = &LinkUnsupportedFirmware;

void TakeEchoCheckFromVersion(const char* version) {
  const IdentificationModel& m = IdentificationData();
  // Switched off first, so a version outside the list ends an echo check left on by an earlier
  // instrument.
  EchoAddressEnabled = false;
  for (int i = 0; i < m.echoAddressVersionCount; ++i)
    if (std::strncmp(version, m.echoAddressVersions[i], kVersionLength) == 0) EchoAddressEnabled = true;
}

// Keeps the pointer, not a copy: the model must outlive its use, and it must be set before the
// first read, as IdentificationData dereferences it.
void SetIdentificationModel(const IdentificationModel* model) { ActiveIdentificationModel = model; }

const IdentificationModel& IdentificationData() { return *ActiveIdentificationModel; }

void ResetIdentificationState() {
  DeviceNameText.clear();
  FirmwareVersionText.clear();
  LinkUnsupportedFirmware = 0;
  UnsupportedFirmwareFlag = &LinkUnsupportedFirmware;
  ConnectedBefore = false;
}

// A mismatch of name or version ends only write and read runs; in other states it passes and the
// result is still Identified.
int IdentifyDeviceSilently() {
  BusTurn bus(kBusWaitMs);
  SetRtsHoldDelayFromAnswerDelay();

  if (!ReadDeviceName()) return NoDeviceNameReply;
  if (!DeviceNameMatchesModel() && IsOptionReadOrWriteRun()) {
    Host().WrongInstrumentForRun();
    return WrongDevice;
  }
  if (!ReadVersion()) return NoVersionReply;
  if (!VersionAccepted() && IsOptionReadOrWriteRun()) {
    Host().WrongInstrumentForRun();
    return WrongDevice;
  }
  Request.CurrentParamIndex = 1;
  return Identified;
}

int ConnectAndIdentifyDevice() {
  const IdentificationModel& m = IdentificationData();
  BusTurn bus(kBusWaitMs);
  SetRtsHoldDelayFromAnswerDelay();

  if (!ReadDeviceName()) return NoDeviceNameReply;
  if (!DeviceNameMatchesModel()) {
    Host().ShowBox(Utf8ToWide(kWrongDeviceText).c_str(), ModelCaption("  ошибка").c_str(),
                  MB_OK | MB_ICONERROR);
    return WrongDevice;
  }

  if (!ReadVersion()) return NoVersionReply;
  if (VersionAccepted()) {
    *UnsupportedFirmwareFlag = 0;
  } else {
    const std::wstring question = IdentityText(UnsupportedVersionQuestion(Host().MakerSite()));
    const int answer = Host().ShowBox(question.c_str(), m.unknownVersionCaption, MB_YESNO | MB_ICONWARNING);
    if (answer != IDYES) return WrongDevice;
    *UnsupportedFirmwareFlag = 1;
  }

  // Comes before the information box, whose line on the output is chosen from the cache these
  // reads fill.
  ReadOutputKindsOrDefault();
  if (*UnsupportedFirmwareFlag == 0) {
    const char* kindLine = m.outputKindTexts[OutputKind() == 1 ? 1 : 0];
    Host().ShowBox(IdentityText(Utf8ToWide(kindLine)).c_str(),
                  ModelCaption("  Конфигуратор - Общие параметры прибора ").c_str(), MB_OK | MB_ICONINFORMATION);
  }

  Host().RecreatePageTooltips();
  ReadKeySettings();
  // Gets false on the first connection after a reset and true afterwards, which is why the flag is
  // set only after the call.
  Host().ApplyRules(ConnectedBefore);
  ConnectedBefore = true;

  Request.CurrentParamIndex = 1;
  return Identified;
}

// Goes through to the end whatever the instrument answers: the results of the first two reads are
// dropped, unread settings take their defaults and KeysRead is returned in either case.
int ReadDeviceKeySettings() {
  BusTurn bus(kBusWaitMs);
  SetRtsHoldDelayFromAnswerDelay();

  ReadDeviceName();
  ReadVersion();
  ReadOutputKindsOrDefault();
  ReadKeySettings();

  Request.CurrentParamIndex = 1;
  return KeysRead;
}

int ReadOutputKindAndDecimalPoints() {
  BusTurn bus(kLongBusWaitMs);

  const IdentificationModel& m = IdentificationData();
  // Each record has its own result: a failure of the second entry gives OutputKindNotRead + 1. No
  // kind is cached here until all have been read.
  for (int i = 0; i < m.outputKindReadCount; ++i)
    if (!ReadRecord(m.outputKindReads[i].record, m.outputKindReads[i].tag)) return OutputKindNotRead + i;
  TakeOutputKinds();
  if (SkipsKeyReads()) {
    // "/write" and "/silent" runs take the rest from the configuration file.
  } else if (m.startupReadCount > 0) {
    for (int i = 0; i < m.startupReadCount; ++i) {
      const StartupRead& read = m.startupReads[i];
      const bool answered = read.restoreColour ? ReadKeepingColour(read.record, read.tag)
                                              : ReadRecord(read.record, read.tag);
      // Stops at the first unanswered entry with that entry's own result; what earlier entries put
      // into the cache, and the rules they ran, stand.
      if (!answered) return read.failureResult;
      if (read.intoKeyCache) {
        KeyParamCache[read.record] = WorkTableInt(read.record);
        Host().ApplyKeyRule(read.record);
      }
    }
  } else {
    // The input number serves as the request's tag too. A failure at input 1 has its own result
    // only on models that ask for it; other failures give DecimalPointNotRead.
    for (uint16_t input = 0; input < m.startDecimalPointCount; ++input)
      if (!ReadKeepingColour(Model().decimalPointRecord[input], input))
        return input == 1 && m.decimalPointResultPerChannel ? SecondDecimalPointNotRead : DecimalPointNotRead;
  }
  Request.CurrentParamIndex = 1;
  return KeysRead;
}

int SendApplyCommand() {
  const LinkLock lock;
  if (Run.ParentLinkMode != 0 && PortClosed == 1) TakePortForTransfer();

  const int apply = Model().applyRecord;
  // No ChannelTag here: every caller sends the command right after a
  // request without index, so it goes out without one as well.
  Request.CurrentParamIndex = apply;
  Request.NameParamIndex = apply;
  Request.RequestFormat = static_cast<uint8_t>(ParamInfoTable[apply].format);
  Request.OperationKind = ReadOperation;
  CopyRecordText(WorkTable[apply].value, "1");
  CopyRecordText(WorkTable[apply].edit, "1");
  CopyRecordText(WorkTable[apply].owner, "1");

  if (BuildRequestFrame(apply, WriteOperation) != FrameBuilt) {
    Host().ShowBox(kFrameFailureText, L"ASCII string", MB_OK);
    return 1;
  }
  TransferOutcome outcome;
  outcome.record = apply;
  outcome.kind = WriteOperation;
  outcome.sent = true;
  outcome.result = RunTransaction(outcome);
  ReleasePortAfterTransfer(false);
  Host().LinkTransferEnded(outcome);
  // Tells that the command's transaction was run, not that it succeeded; its result goes to the
  // host in the outcome.
  return 0;
}
