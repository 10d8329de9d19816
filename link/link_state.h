// State of the instrument link: the parameter tables, the context of a
// request in flight, the reply and value buffers, the error-report state and
// the few run flags the link reads.
//
// The request context, reply, value and report buffers are each thread's own:
// a transaction is prepared, sent and decoded against the scratch of the
// thread that runs it, so a reply never lands in a record or channel
// that another thread named meanwhile. The line itself is taken one request at
// a time under the link lock (link_lock.h).
//
// Windows-free: the frame codec and the value packer compile natively too.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// ---------------------------------------------------------------------------
// Parameter records and tables

constexpr int kRecordCount = 202;      // records 0..201 in every table
constexpr int kSecondBlockOffset = 101;  // record r + 101 is the second input's twin of r

// Wire form and byte count of a value (also the number of value bytes of a write).
namespace ValueFormat {
constexpr uint8_t Command = 0;        // no value bytes (APLY, INIT)
constexpr uint8_t Byte = 1;           // unsigned byte
constexpr uint8_t Unsigned16 = 2;     // unsigned 16-bit, high byte first
constexpr uint8_t Float24 = 3;        // three high bytes of an IEEE single
constexpr uint8_t Float24Padded = 5;  // Float24 and two zero bytes
constexpr uint8_t ReversedText8 = 8;  // 8 characters, last one first (read only)
}  // namespace ValueFormat

// How a page shows a record's value.
enum ControlKind : uint32_t {
  FieldControl = 0,  // Rich Edit field, background painted with valueColour
  ListControl = 4,   // drop-down list; the value text is the item index
};

// COLORREF (0x00BBGGRR) painted as a control's background.
enum StatusColour : uint32_t {
  PlainColour = 0xFFFFFF,
  EditedColour = 0xFFD7AE,
  ChangedColour = 0x43A7FF,
  ReadColour = 0xA9FFFF,
  WrittenColour = 0xAAFF99,
  NoAnswerColour = 0x0000EE,
  ErrorColour = 0xFF00FF,
};

// One parameter: the 56-byte record shared by every table and by the
// configuration file (little-endian, no padding).
struct ParamRecord {
  uint32_t format;       // ValueFormat
  uint32_t index;        // the record's own number
  uint32_t reserved;     // 0
  uint32_t name;         // 32-bit slot carried through the file as it stands;
                         // mnemonics come from the active LinkModel (ParamMnemonic)
  char value[16];        // value text, NUL-terminated
  char owner[4];         // OwnerAttribute text: "0" factory, "1" user
  uint32_t ownerColour;  // StatusColour of the owner-attribute list
  char edit[4];          // EditAttribute text: "0" not editable, "1" editable
  uint32_t editColour;   // StatusColour of the edit-attribute list
  uint32_t valueColour;  // StatusColour of the value control
  uint32_t controlKind;  // ControlKind
};
static_assert(sizeof(ParamRecord) == 56, "ParamRecord is a file format");
static_assert(offsetof(ParamRecord, format) == 0);
static_assert(offsetof(ParamRecord, index) == 4);
static_assert(offsetof(ParamRecord, reserved) == 8);
static_assert(offsetof(ParamRecord, name) == 12);
static_assert(offsetof(ParamRecord, value) == 16);
static_assert(offsetof(ParamRecord, owner) == 32);
static_assert(offsetof(ParamRecord, ownerColour) == 36);
static_assert(offsetof(ParamRecord, edit) == 40);
static_assert(offsetof(ParamRecord, editColour) == 44);
static_assert(offsetof(ParamRecord, valueColour) == 48);
static_assert(offsetof(ParamRecord, controlKind) == 52);

using ParamTable = std::array<ParamRecord, kRecordCount>;
static_assert(sizeof(ParamTable) == 11312, "the record block of the configuration file");

// Fixed facts (format, index, controlKind) and the live status colours.
// Filled from the active model by InitParamInfoTable (link_model.h).
extern ParamTable ParamInfoTable;
// The configuration being edited: the record part of the configuration file.
extern ParamTable WorkTable;
// Texts last confirmed by the instrument. Until a record's text has been
// confirmed it compares unequal to every text: use the helpers below rather
// than comparing the arrays directly.
extern ParamTable ReferenceTable;

// In ParamInfoTable, bytes 12..15 of a list record's value hold the list
// selection made before the request; failed requests put it back.
int32_t SavedSelection(int record);
void SetSavedSelection(int record, int32_t selection);
// The edit-attribute list beside a value list keeps its own saved selection, so that the
// attribute read before a write never replaces the value list's.
int32_t SavedAttributeSelection(int record);
void SetSavedAttributeSelection(int record, int32_t selection);

// ReferenceTable access. Set* copy the text (cut to the field) and mark it
// confirmed; *Equals is false while the text is unconfirmed.
void ForgetReferenceTable();
void SetReferenceValue(int record, const char* text);
void SetReferenceEdit(int record, const char* text);
void SetReferenceOwner(int record, const char* text);
bool ReferenceValueEquals(int record, const char* text);
bool ReferenceEditEquals(int record, const char* text);
bool ReferenceOwnerEquals(int record, const char* text);

// Copies a text into a fixed text field of a record, NUL-terminated and cut to fit.
template <size_t N>
void CopyRecordText(char (&field)[N], const char* text) {
  const size_t length = text ? strnlen(text, N - 1) : 0;
  std::memmove(field, text ? text : "", length);  // a record's text may be copied onto itself
  std::memset(field + length, 0, N - length);
}

// Last error code per record: [ValueSide] value requests, [AttributeSide]
// attribute requests (also 6 for a value a page refused by its range check).
enum ErrorSide : int { ValueSide = 0, AttributeSide = 1 };
using ParamStatusRow = std::array<int32_t, 2>;
extern std::array<ParamStatusRow, kRecordCount> ParamStatusTable;

// Integers the rules and threads read instead of converting table texts, one
// per record number (only the model's key records are kept up to date), plus
// the slots that mirror no record.
struct KeyParamValues {
  std::array<int32_t, kRecordCount> byRecord{};
  int32_t output2Kind = 0;  // kind of output 2; never set by the VKD752
  int32_t& operator[](int record) { return byRecord[static_cast<size_t>(record)]; }
  int32_t operator[](int record) const { return byRecord[static_cast<size_t>(record)]; }
};
extern KeyParamValues KeyParamCache;

// Mnemonic of a record as the active model stores it (blanks included);
// "" without an active model or outside 0..201.
const char* ParamMnemonic(int record);

// ---------------------------------------------------------------------------
// Network settings (the fields of the configuration header the link uses;
// the header's byte layout belongs to the configuration file)

enum AddressLengthCode : int32_t { Address8Bit = 0, Address11Bit = 1 };
enum ConverterCode : int32_t { AutoConverter = 0, Ql5Converter = 1 };

struct NetworkSettings {
  int32_t port = 1;            // COM port 1..32
  int32_t baudRate = 115200;   // 2400..115200
  int32_t parity = 0;          // forced to 0 when the port opens
  int32_t dataBits = 8;        // forced to 8 when the port opens
  int32_t stopBits = 0;        // forced to 0 (one stop bit) when the port opens
  int32_t converter = Ql5Converter;
  int32_t addressLength = Address8Bit;
  int32_t address = 0;         // 0..255 (8-bit) or 0..2047 (11-bit)
};
static_assert(sizeof(NetworkSettings) == 32, "first 32 bytes of the configuration header");

// The settings in force (the shell keeps them inside its configuration header).
extern NetworkSettings* ActiveNetworkSettings;
NetworkSettings& Network();

// ---------------------------------------------------------------------------
// The request in flight

constexpr int kMaxFrameBytes = 21;       // 6 + up to 15 data bytes
constexpr int kMaxFrameDataBytes = 15;
constexpr int kMaxFrameText = 44;        // "#", 2 letters per byte, carriage return
constexpr int kMinFrameText = 14;

enum OperationKindCode : int { ReadOperation = 1, WriteOperation = 2 };

struct RequestContext {
  // No-index mark, next-address mark (LinkModel::noIndexTag / nextAddressTag)
  // or the 16-bit index sent after the value bytes.
  uint16_t ChannelTag = 33;
  int CurrentParamIndex = 0;   // record whose value is sent and receives the reply
  int NameParamIndex = 0;      // record whose mnemonic is hashed into the frame
  uint8_t RequestFormat = 0;   // ValueFormat of the request
  int OperationKind = ReadOperation;     // chooses ReadColour or WrittenColour

  // Left by the frame builders for the transaction.
  int LastFrameKind = 0;                    // 1 read, 2 write: kind of the frame last built
  uint8_t Frame[1 + kMaxFrameBytes] = {};   // Frame[0] = '#', the frame proper from Frame[1]
  int FrameLength = 0;                      // bytes of the frame proper
  char RequestText[kMaxFrameText + 1] = {}; // text form, NUL after the carriage return
  int RequestTextLength = 0;
};
extern thread_local RequestContext Request;

// The reply being checked.
struct ReplyState {
  char ReplyText[kMaxFrameText + 1] = {};  // as received (head and rest)
  int ReplyTextLength = 0;
  uint8_t ReplyBytes[kMaxFrameBytes] = {}; // decoded frame; cleared after a value reply
  int ReplyByteCount = 0;                  // decoded bytes (6 + N)
};
extern thread_local ReplyState Reply;

// Value text being packed or decoded, and the single of the last Float24.
struct ValueState {
  char ValueTextBuffer[200] = {};
  float PackedValue = 0.0f;
  // Whether the text of the last write packed is a number its format carries (ValueFitsFormat);
  // a frame of one that is not must not go out.
  bool PackedTextFits = false;
};
extern thread_local ValueState Values;

// ---------------------------------------------------------------------------
// Error reports

struct ReportState {
  int ErrorSlot = ValueSide;       // ErrorSide of the transfer being reported
  int ErrorReportsEnabled = 1;     // 0: only the code is stored
  std::wstring LastErrorText;      // last message with its suffix; consumed by the error log
};
extern thread_local ReportState Report;

// ---------------------------------------------------------------------------
// Run state the link reads (the shell owns and extends it)

enum AccessLevelCode : int { OperatorLevel = 279, UserLevel = 280, FactoryLevel = 281 };

struct RunState {
  int ExitState = 0;             // process exit code; 1, 2, 3, 5 mark option-driven runs
  int ParentLinkMode = 0;        // non-zero in a run started with operation options
  int DeviceDisconnected = 1;    // 1 while no instrument is connected
  int AutotuneActive = 0;
  uintptr_t AutotuneTimer = 0;   // non-zero while the autotuning poll timer runs
  int AutotuneStartedFromPage = 0;
  int AutotuneResultsPass = 0;
  int CurrentAccessLevel = UserLevel;
  // Set by the shell; null answers false.
  bool (*workerRunningQuery)() = nullptr;        // a worker occupies the WorkerSlot
  bool (*registrationRunningQuery)() = nullptr;  // the registration thread exists
};
extern RunState Run;

// An instrument is connected (the program runs in the connected mode).
inline bool DeviceConnected() { return Run.DeviceDisconnected == 0; }

bool IsWorkerRunning();
bool IsRegistrationRunning();

// Puts every piece of state above back to its start value (tests, new run); the
// per-thread buffers of the calling thread.
void ResetLinkState();
