// Reply checks, the fractional-value refusal and the error reports of the
// link, on hand-made reply frames. The user-interface hooks are recorded;
// one case goes through the real Win32 controls and message box.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "link/device_errors.h"
#include "link/error_log.h"
#include "link/frame_codec.h"
#include "link/link_model.h"
#include "link/link_state.h"
#include "link/link_host.h"
#include "link/reply_checks.h"
#include "link/text_codepage.h"
#include "link/transaction.h"
#include "msgbox_watcher.h"
#include "shell/transfer/shell_link_host.h"
#include "shell/transfer/transfer_display.h"
#include "utf8.h"
#include "vkd752_link_model.h"
#include "shell/pages/page_host.h"
#include "shell/transfer/box_owner.h"
#include "shell/pages/value_fields.h"

using namespace std::chrono_literals;

namespace {

// What the link did to the user interface.
struct UiLog {
  std::vector<std::wstring> status;        // "part:text"
  std::vector<uint32_t> paints;
  std::vector<int> selections;
  std::vector<std::wstring> texts;
  struct Box {
    HWND owner;
    std::wstring caption, text;
  };
  std::vector<Box> boxes;
  int autotuneResets = 0;
};
// One record shared by the whole test binary. SetUp empties it, and tests that run several cases
// assign UiLog{} again, so each expectation sees just the effects since the last reset.
UiLog Seen;

// The configurator's decisions; what they show recorded.
class RecordingHost : public ShellLinkHost {
 public:
  // Records the box and answers IDOK at once, so a report never blocks a test. Box stores owner,
  // caption, text, while the parameters put the text before the caption; the initializer swaps
  // them on purpose.
  int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT) override {
    Seen.boxes.push_back({owner, caption, text});
    return IDOK;
  }
};
RecordingHost Recording;
// Bound again in TearDown so that nothing stays connected to the recording host, or to the
// configurator's host, once a test has ended.
LinkHost PlainHost;

// Stand-in handles: the recording hooks never touch them.
HWND const kControl = reinterpret_cast<HWND>(0x1000);
// The page and the box owner are different values so that a test can tell which of the two a box
// was given.
HWND const kPage = reinterpret_cast<HWND>(0x2000);
HWND const kOwner = reinterpret_cast<HWND>(0x3000);

// Record numbers, used as indexes into WorkTable, ParamInfoTable and ParamStatusTable alike.
constexpr int kSP = 3, kInputType = 7, kSlope = 15, kPV = 1, kVer = 50, kNodes = 25, kProtection = 59;

const std::wstring kErrorCaption = L"VKD752  Ошибка";

// A check or report as it runs inside a transfer whose boxes the shell puts over kOwner.
template <class Check>
int OverOwner(Check check) {
  // The scope must outlive the call: the return expression is evaluated first, and only then does
  // the destructor take kOwner away again.
  const BoxOwnerScope boxes(kOwner);
  return check();
}

class LinkCoreTest : public ::testing::Test {
 protected:
  // The model and a fresh link state come first, because the address, the decimal point and the
  // current page set below would otherwise be lost to the reset or stay from the previous test.
  void SetUp() override {
    vkd752::UseLinkModel();
    ResetLinkState();
    Network().address = 16;
    Network().addressLength = Address8Bit;
    CopyRecordText(WorkTable[9].value, "1");  // dP of input 1
    CurrentPage = kPage;
    Seen = UiLog{};
    Shown = nullptr;
    BindLinkHost(Recording);
  }
  void TearDown() override {
    BindLinkHost(PlainHost);
    ErrorLogPath.clear();
    ErrorLog.Reset();
  }

  // Builds the request for `record` as the callers do; `control` shows it.
  static void Ask(int record, int kind = ReadOperation, uint16_t tag = '!', HWND control = nullptr) {
    Report.ErrorSlot = ValueSide;  // as the value transaction marks it
    // A null control is the case without a display: Shows() then passes shown = false to the
    // check, and the outcome leaves no paint, selection or text.
    Shown = control;
    // A fatal assertion in a helper leaves only the helper. The test itself goes on, so a request
    // that could not be built also shows up in the checks that follow.
    ASSERT_EQ(PrepareValueRequest(record, tag, kind), FrameBuilt);
  }

  // What the outcome shows: recorded, and applied to a real control as the configurator does.
  static void Show(const TransferOutcome& outcome) {
    // Status lines are recorded before the test for a control, since they belong to the status bar
    // and are expected even when no control shows the parameter.
    for (const StatusText& line : outcome.status) Seen.status.push_back(std::to_wstring(line.part) + L":" + line.text);
    if (!outcome.shown) return;
    // kNoPaint means the outcome asks for no background change. Skipping it lets a test use an
    // empty list as proof that nothing was painted.
    if (outcome.colour != kNoPaint) Seen.paints.push_back(outcome.colour);
    if (outcome.list == ListFate::SelectItem) Seen.selections.push_back(outcome.listItem);
    if (outcome.hasControlText) Seen.texts.push_back(outcome.controlText);
    if (IsWindow(Shown)) ApplyTransferOutcome(Shown, outcome);
  }
  static TransferOutcome Shows() {
    TransferOutcome outcome;
    outcome.shown = Shown != nullptr;
    return outcome;
  }
  static int CheckValue(HWND owner = kOwner) {
    const BoxOwnerScope boxes(owner);
    TransferOutcome outcome = Shows();
    const int result = CheckValueReply(outcome);
    Show(outcome);
    return result;
  }
  static int CheckAttribute() {
    const BoxOwnerScope boxes(kOwner);
    TransferOutcome outcome = Shows();
    const int result = CheckAttributeReply(outcome);
    Show(outcome);
    return result;
  }
  // Opens no BoxOwnerScope, unlike the other wrappers, so a refusal's box falls back to the
  // current page. The fractional-value test relies on this when it expects kPage as owner.
  static int RejectNonInteger() {
    TransferOutcome outcome = Shows();
    const int result = RejectNonIntegerValue(outcome);
    Show(outcome);
    return result;
  }
  // An error report for the request in flight, as a transfer makes it, and what follows once
  // its outcome is shown.
  static void ReportError(int code) {
    const BoxOwnerScope boxes(kOwner);
    ReportDeviceError(code);
    TransferOutcome outcome = Shows();
    NoteReportedError(outcome, code);
    // Selecting item 0 after a report is what counts as resetting the autotuning list, so the test
    // can check it without a real list.
    if (outcome.list == ListFate::SelectItem && outcome.listItem == 0) ++Seen.autotuneResets;
    // Runs last, as in a transfer: boxes that depend on the outcome come only after the code has
    // been reported and noted.
    FollowTransferOutcome(outcome);
  }

  // Static, because the helpers are static too. It holds the control of the request in flight and
  // must be set before a check runs; SetUp clears it.
  static inline HWND Shown = nullptr;

  // Builds an attribute read of `record` under the hashed record `name`.
  static void AskAttribute(int record, int name = 56, HWND list = nullptr) {
    Request.ChannelTag = '!';
    // Two records take part: this one is the parameter whose attribute is read, while
    // NameParamIndex supplies the name hashed into the frame. A good reply carries the name's hash
    // in its head and the parameter's hash at the end of its data.
    Request.CurrentParamIndex = record;
    Request.NameParamIndex = name;
    Request.RequestFormat = 3;
    Shown = list;
    Request.OperationKind = ReadOperation;
    Report.ErrorSlot = AttributeSide;  // as the attribute transaction marks it
    ASSERT_EQ(BuildAttributeFrame(0, ReadOperation), FrameBuilt);
  }

  // Puts a reply frame into Reply.ReplyBytes: address, flags (length added),
  // hash, data, checksum (spoiled on request).
  static void Answer(uint16_t hash, std::vector<uint8_t> data, uint8_t address = 16, uint8_t flags = 0,
                     bool goodCrc = true) {
    // The length shares its byte with the flags, so flags 0xA0 with three data bytes give 0xA3.
    // The data must stay short enough not to run into the flag bits. The hash goes high byte
    // first.
    std::vector<uint8_t> frame = {address, static_cast<uint8_t>(flags | data.size()), uint8_t(hash >> 8), uint8_t(hash)};
    frame.insert(frame.end(), data.begin(), data.end());
    uint16_t crc = FrameCrc(frame.data(), frame.size());
    // Flips one bit in each checksum byte, so the result can never equal the right checksum, while
    // address, length and hash stay valid.
    if (!goodCrc) crc ^= 0x0101;
    frame.push_back(uint8_t(crc >> 8));
    frame.push_back(uint8_t(crc));
    // Clears the whole buffer first so that no bytes of a longer earlier reply remain behind this
    // one.
    std::memset(Reply.ReplyBytes, 0, sizeof Reply.ReplyBytes);
    std::memcpy(Reply.ReplyBytes, frame.data(), frame.size());
    // Counts the checksum as well: three data bytes make 4 + 3 + 2 = 9.
    Reply.ReplyByteCount = static_cast<int>(frame.size());
  }

  // Returns a marker instead of reading past the end, so a missing box gives a readable mismatch
  // rather than a crash.
  static std::wstring BoxText(size_t i) { return i < Seen.boxes.size() ? Seen.boxes[i].text : L"<no box>"; }
  // Mnemonics are padded to four characters, so "SP  " plus the closing space ends the message
  // with three spaces.
  static std::wstring ValueSuffix(const char* mnemonic) { return L"  Параметр - " + Utf8ToWide(mnemonic) + L" "; }
};

// Names are hashed with their padding; "SP" without the two spaces would be a different input.
const uint16_t kSpHash = HashParamName("SP  ");

// ---------------------------------------------------------------------------
// Value replies

TEST_F(LinkCoreTest, ValueReplyWithoutControlFillsBothTables) {
  struct Case {
    const char* dp;
    int kind;
    uint8_t secondByte;
    const char* text;
    uint32_t colour;
  };
  // Values travel as the upper three bytes of a 32-bit float: 41 48 00 is 0x41480000 = 12.5 and 41
  // 50 00 is 13.0. The decimal point setting decides the text, so the same 12.5 reads "12.5" with
  // 1 and "12.500" with 3.
  const Case cases[] = {{"1", ReadOperation, 0x48, "12.5", ReadColour},
                        {"3", ReadOperation, 0x48, "12.500", ReadColour},
                        {"0", WriteOperation, 0x50, "13", WrittenColour}};  // 13.0 comes back
  for (const Case& c : cases) {
    CopyRecordText(WorkTable[9].value, c.dp);
    CopyRecordText(WorkTable[kSP].value, "12.5");
    Ask(kSP, c.kind);
    Answer(kSpHash, {0x41, c.secondByte, 0x00});
    EXPECT_EQ(CheckValue(), ReplyAccepted);
    EXPECT_STREQ(WorkTable[kSP].value, c.text);
    // The reference copy must follow the reply too, in the same text form as WorkTable.
    EXPECT_TRUE(ReferenceValueEquals(kSP, c.text));
    EXPECT_EQ(ParamInfoTable[kSP].valueColour, c.colour);
    EXPECT_EQ(Reply.ReplyBytes[0], 0) << "the reply is cleared after decoding";
  }
  EXPECT_TRUE(Seen.boxes.empty());
  EXPECT_TRUE(Seen.paints.empty());
}

TEST_F(LinkCoreTest, ValueReplyShownInItsControl) {
  Ask(kSP, ReadOperation, '!', kControl);
  Answer(kSpHash, {0x41, 0x48, 0x00});
  ASSERT_EQ(CheckValue(), ReplyAccepted);
  EXPECT_EQ(Seen.texts, std::vector<std::wstring>{L"12.5"});
  EXPECT_EQ(Seen.paints, std::vector<uint32_t>{ReadColour});
  EXPECT_STREQ(WorkTable[kSP].value, "") << "a value with a control reaches WorkTable through the page";

  // A list selects the item; in.t comes as list index + 1.
  Seen = UiLog{};
  Ask(kInputType, ReadOperation, '!', kControl);
  Answer(HashParamName("in.t"), {6});
  ASSERT_EQ(CheckValue(), ReplyAccepted);
  EXPECT_EQ(Seen.selections, std::vector<int>{5});
  EXPECT_TRUE(Seen.paints.empty()) << "lists get no background";
  EXPECT_TRUE(ReferenceValueEquals(kInputType, "5"));
}

TEST_F(LinkCoreTest, TextAndKeyValueReplies) {
  Ask(kVer);
  // Text arrives last character first: "5200.20V" read backwards is "V02.0025".
  Answer(HashParamName("ver "), {'5', '2', '0', '0', '.', '2', '0', 'V'});
  ASSERT_EQ(CheckValue(), ReplyAccepted);
  EXPECT_STREQ(WorkTable[kVer].value, "V02.0025");

  Ask(kNodes);
  Answer(HashParamName("nOdE"), {7});
  ASSERT_EQ(CheckValue(), ReplyAccepted);
  // This parameter is also kept as a number in KeyParamCache, apart from its text in WorkTable.
  EXPECT_EQ(KeyParamCache[kNodes], 7);
}

TEST_F(LinkCoreTest, SentinelReadingIsNoErrorButShowsErrorColour) {
  Ask(kPV, ReadOperation, '!', kControl);
  // These bytes stand for a failed measurement, not a number. The exchange itself succeeded, so
  // the result is ReplyAccepted and no box appears; only the text and the colour tell the user.
  Answer(HashParamName("PV  "), {0xF0, 0x00, 0x00});
  EXPECT_EQ(CheckValue(), ReplyAccepted);
  EXPECT_EQ(Seen.texts, std::vector<std::wstring>{L"ош. вычисл."});
  EXPECT_EQ(ParamInfoTable[kPV].valueColour, ErrorColour);
  EXPECT_EQ(Seen.paints.back(), ErrorColour);
  // The tables keep their text in code page 1251 while the control gets wide text, so the expected
  // string is converted before comparing.
  EXPECT_TRUE(ReferenceValueEquals(kPV, Utf8ToCp1251("ош. вычисл.").c_str()));
  EXPECT_TRUE(Seen.boxes.empty());
}

struct FailedReplyCase {
  const char* name;
  int result;
  const wchar_t* status;  // part 1, or null
  const wchar_t* message;
};

TEST_F(LinkCoreTest, FailedValueRepliesAreColouredStoredAndReported) {
  const FailedReplyCase cases[] = {
      {"checksum", 206, L"1:CRC ошибка", L"CRC Ошибка контрольной суммы. "},
      {"address", 202, L"1:Addr ошибка", L"Addr Ошибка адреса в ответе от прибора. "},
      {"error reply", 51, nullptr, L"EACC Редактирование параметра запрещено. "},
      {"error reply by echo", 8, nullptr, L"EPERM У запрошенного параметра отсутствуют признаки. "},
      {"unknown code", 0x80, nullptr, L"ошибка 0x80"},
  };
  for (const FailedReplyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied for each case, so after the loop the log holds the last case alone; the check on the
    // texts below the loop depends on that order.
    Seen = UiLog{};
    // Cleared so that a code stored by the previous case cannot satisfy this one.
    ParamStatusTable = {};
    Ask(kSP, ReadOperation, '!', kControl);
    const std::string name = c.name;
    // Each branch spoils one thing. The "address" reply comes from 17 instead of 16. An error
    // reply carries the code and then the hash it refers to. The "echo" case has an unrelated hash
    // in the head, 0x1234, and is recognised by the requested hash at the end of its data.
    if (name == "checksum") Answer(kSpHash, {0x41, 0x48, 0x00}, 16, 0, false);
    else if (name == "address") Answer(kSpHash, {0x41, 0x48, 0x00}, 17);
    else if (name == "error reply") Answer(kErrorReplyHash, {51, uint8_t(kSpHash >> 8), uint8_t(kSpHash)});
    else if (name == "error reply by echo") Answer(0x1234, {8, uint8_t(kSpHash >> 8), uint8_t(kSpHash)});
    else Answer(kErrorReplyHash, {0x80, 0, 0});

    EXPECT_EQ(ErrorNumber(CheckValue()), c.result);
    EXPECT_EQ(ParamInfoTable[kSP].valueColour, ErrorColour);
    EXPECT_EQ(ParamStatusTable[kSP][ValueSide], c.result);
    ASSERT_FALSE(Seen.paints.empty());
    EXPECT_EQ(Seen.paints.back(), ErrorColour);
    if (c.status) {
      EXPECT_EQ(Seen.status, std::vector<std::wstring>{c.status});
    }
    ASSERT_EQ(Seen.boxes.size(), 1u);
    EXPECT_EQ(Seen.boxes[0].caption, kErrorCaption);
    EXPECT_EQ(Seen.boxes[0].owner, kOwner);
    EXPECT_EQ(BoxText(0), c.message + ValueSuffix("SP  "));
    EXPECT_EQ(Report.LastErrorText, c.message + ValueSuffix("SP  "));
    // The checksum and address frames do carry 12.5, so this shows that a rejected reply never
    // reaches the reference copy.
    EXPECT_FALSE(ReferenceValueEquals(kSP, "12.5"));
  }
  // The code without a text also replaces the field's content.
  EXPECT_EQ(Seen.texts, std::vector<std::wstring>{L"ошибка 0x80"});
}

TEST_F(LinkCoreTest, ElevenBitReplyWithRequestBitIsAnAddressError) {
  Network().addressLength = Address11Bit;
  Network().address = 13;  // byte 1, bits 2..0 = 5
  Ask(kSP);
  // Address 13 is split: 13 >> 3 = 1 fills the first byte, and the low three bits, 5, sit at the
  // top of the second as 5 << 5 = 0xA0.
  Answer(kSpHash, {0x41, 0x48, 0x00}, 0x01, 0xA0);
  EXPECT_EQ(CheckValue(), ReplyAccepted);
  Ask(kSP);
  // Address bits and checksum are still right; the request bit alone turns the frame down, because
  // a frame marked as a request is no answer.
  Answer(kSpHash, {0x41, 0x48, 0x00}, 0x01, 0xA0 | kRequestBit);
  EXPECT_EQ(CheckValue(), ReplyAddressError);
}

TEST_F(LinkCoreTest, FailedListRequestReturnsToItsSavedSelection) {
  // The rejected reply carries 6, which would select item 5, so seeing 3 proves that the selection
  // came from the saved one.
  SetSavedSelection(kInputType, 3);
  Ask(kInputType, ReadOperation, '!', kControl);
  Answer(HashParamName("in.t"), {6}, 16, 0, false);
  EXPECT_EQ(CheckValue(), ReplyCrcError);
  EXPECT_EQ(Seen.selections, std::vector<int>{3});
  EXPECT_EQ(ParamInfoTable[kInputType].valueColour, ErrorColour);
}

TEST_F(LinkCoreTest, InputTwoReadingsGoToTheNextAddress) {
  // Record 110 sets the decimals for this reading, hence "12.50" here while input 1 would show
  // "12.5".
  CopyRecordText(WorkTable[110].value, "2");
  Ask(102, ReadOperation, ',');
  // Tag ',' moves the expected address from 16 to 17, so the reply from the base address is
  // refused although its hash and checksum fit.
  Answer(HashParamName("PV  "), {0x41, 0x48, 0x00}, 16);
  EXPECT_EQ(CheckValue(), ReplyAddressError);
  Ask(102, ReadOperation, ',');
  Answer(HashParamName("PV  "), {0x41, 0x48, 0x00}, 17);
  EXPECT_EQ(CheckValue(), ReplyAccepted);
  EXPECT_STREQ(WorkTable[102].value, "12.50");
}

// ---------------------------------------------------------------------------
// Attribute replies

TEST_F(LinkCoreTest, AttributeReplyStoresAndSelects) {
  AskAttribute(kSP, 56, kControl);
  Answer(0x749F, {1, uint8_t(kSpHash >> 8), uint8_t(kSpHash)});
  ASSERT_EQ(CheckAttribute(), ReplyAccepted);
  EXPECT_STREQ(WorkTable[kSP].edit, "1");
  EXPECT_TRUE(ReferenceEditEquals(kSP, "1"));
  EXPECT_EQ(ParamInfoTable[kSP].editColour, ReadColour);
  EXPECT_EQ(Seen.selections, std::vector<int>{1});

  // m.s.t.r. carries the owner attribute above the edit bit.
  AskAttribute(kSP, 55);
  // 3 is binary 11: the lowest bit is the edit attribute and the rest, 3 >> 1 = 1, is stored as
  // the owner.
  Answer(HashParamName("m.s.t.r."), {3, uint8_t(kSpHash >> 8), uint8_t(kSpHash)});
  ASSERT_EQ(CheckAttribute(), ReplyAccepted);
  EXPECT_STREQ(WorkTable[kSP].owner, "1");
  EXPECT_EQ(ParamInfoTable[kSP].ownerColour, ReadColour);
}

// box tells whether a report is expected. For the same wrong reply it can depend on protection,
// which is why "hash" and "size" appear twice.
struct AttributeFailureCase {
  const char* name;
  const char* protection;  // EdPt
  int result;
  const wchar_t* status;
  bool box;
};

TEST_F(LinkCoreTest, FailedAttributeReplies) {
  const uint16_t other = HashParamName("SL-L");
  const AttributeFailureCase cases[] = {
      {"hash", "1", 205, L"1:Ошибка hash ответа Attr/Mstr", true},
      {"hash", "0", 205, L"1:Ошибка hash ответа Attr/Mstr", false},
      {"size", "1", 207, L"1:Ошибка размера ответа Attr/Mstr", true},
      {"size", "0", 207, L"1:Ошибка размера ответа Attr/Mstr", false},
      {"checksum", "0", 206, L"1:CRC ошибка", true},
      {"error reply", "0", 7, nullptr, true},
      {"busy", "0", 65, nullptr, false},  // code 65 on the attribute side shows no box
  };
  for (const AttributeFailureCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " EdPt " + c.protection);
    Seen = UiLog{};
    ParamStatusTable = {};
    CopyRecordText(WorkTable[kProtection].value, c.protection);
    SetSavedSelection(kSP, 1);           // the value list's: never used for the attribute list
    SetSavedAttributeSelection(kSP, 0);
    AskAttribute(kSP, 56, kControl);
    const std::string name = c.name;
    // The wrong-size reply has five data bytes instead of three but still ends in the right hash,
    // so only its length is at fault. Error replies name the attribute's hash, 0x749F, rather than
    // the parameter's.
    if (name == "hash") Answer(0x749F, {1, uint8_t(other >> 8), uint8_t(other)});
    else if (name == "size") Answer(0x749F, {1, 0, 0, 0, uint8_t(kSpHash >> 8), uint8_t(kSpHash)});
    else if (name == "checksum") Answer(0x749F, {1, uint8_t(kSpHash >> 8), uint8_t(kSpHash)}, 16, 0, false);
    else Answer(kErrorReplyHash, {uint8_t(c.result), 0x74, 0x9F});

    EXPECT_EQ(ErrorNumber(CheckAttribute()), c.result);
    EXPECT_EQ(ParamInfoTable[kSP].editColour, ErrorColour);
    EXPECT_EQ(ParamInfoTable[kSP].valueColour, PlainColour) << "attributes never touch the value colour";
    EXPECT_EQ(Seen.selections, std::vector<int>{0});
    if (c.status) {
      EXPECT_EQ(Seen.status, std::vector<std::wstring>{c.status});
    }
    EXPECT_EQ(Seen.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_NE(BoxText(0).find(L"  Атрибут параметра - SP   "), std::wstring::npos) << BoxText(0);
    }
    // A hash or size error with EdPt at 0 leaves no code behind, while code 65 is stored even
    // though it stays silent.
    const bool stored = c.box || c.result == 65;
    EXPECT_EQ(ParamStatusTable[kSP][AttributeSide], stored ? c.result : 0);
    EXPECT_EQ(ParamStatusTable[kSP][ValueSide], 0);
  }
}

TEST_F(LinkCoreTest, AttributeWriteUnderAnotherNameShowsTheAsciiBox) {
  Request.ChannelTag = '!';
  Request.CurrentParamIndex = kSP;
  // The frame is still built and FrameBuilt returned, so the box is the only sign of the problem.
  // The edit text "1" is not what goes out.
  Request.NameParamIndex = kSP;  // no attribute pseudo-parameter
  Request.RequestFormat = 3;
  CopyRecordText(WorkTable[kSP].edit, "1");
  ASSERT_EQ(BuildAttributeFrame(0, WriteOperation), FrameBuilt);
  // The first data byte lies behind one leading byte and the frame head.
  EXPECT_EQ(Request.Frame[1 + kFrameHeadBytes], 0) << "the attribute byte sent is 0";
  ASSERT_EQ(Seen.boxes.size(), 1u);
  EXPECT_EQ(Seen.boxes[0].caption, L"ASCII string");
  EXPECT_EQ(Seen.boxes[0].text, L"Ошибка формирования параметра атрибутов.  ");
}

// ---------------------------------------------------------------------------
// Fractional values

TEST_F(LinkCoreTest, FractionalValueForIntegerParameterIsRefused) {
  struct Case {
    int record;
    const char* text;
    int result;
  };
  // A result of 1 means refused. A comma counts as a decimal separator just like a point, and
  // records 15 and 32 let a fraction through.
  const Case cases[] = {
      {kSP, "20.5", 1}, {kSP, "1,5", 1}, {kSP, "20", 0}, {kSlope, "1.5", 0} /* exempt */, {32, "0.5", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Seen = UiLog{};
    ParamInfoTable[c.record].valueColour = PlainColour;
    CopyRecordText(WorkTable[c.record].value, c.text);
    Request.CurrentParamIndex = c.record;
    Shown = kControl;
    // Set to the wrong side on purpose: the code must still land under ValueSide, so the refusal
    // has to choose the slot itself.
    Report.ErrorSlot = AttributeSide;
    EXPECT_EQ(RejectNonInteger(), c.result);
    if (c.result == 0) {
      EXPECT_TRUE(Seen.boxes.empty());
      continue;
    }
    EXPECT_EQ(ParamInfoTable[c.record].valueColour, ErrorColour);
    EXPECT_EQ(Seen.paints, std::vector<uint32_t>{ErrorColour});
    EXPECT_EQ(ParamStatusTable[c.record][ValueSide], 204);
    ASSERT_EQ(Seen.boxes.size(), 1u);
    EXPECT_EQ(Seen.boxes[0].owner, kPage);
    EXPECT_EQ(BoxText(0), L"Значение параметра должно быть целочисленным. " + ValueSuffix("SP  "));
  }
}

// ---------------------------------------------------------------------------
// Error reports

TEST_F(LinkCoreTest, Code71OnAutotuningShowsOnlyItsOwnBox) {
  Request.CurrentParamIndex = 5;  // At
  Shown = kControl;
  ReportError(71);
  EXPECT_EQ(Seen.autotuneResets, 1);
  ASSERT_EQ(Seen.boxes.size(), 1u);
  EXPECT_EQ(Seen.boxes[0].caption, L"VKD752 редактирование параметра At недоступно ");
  EXPECT_EQ(Seen.boxes[0].text, L"Для запуска автонастройки необходимо сначала запустить регулятор. ");
  EXPECT_EQ(Seen.boxes[0].owner, kPage);
  EXPECT_EQ(ParamStatusTable[5][ValueSide], 71);

  // mvSt has its own box and then the general one.
  Seen = UiLog{};
  // Same code, other parameter: the order of the two boxes matters, the specific advice first and
  // the general error after it.
  Request.CurrentParamIndex = 39;
  ReportError(71);
  ASSERT_EQ(Seen.boxes.size(), 2u);
  EXPECT_EQ(Seen.boxes[0].text,
            L"Для изменения значения параметра mvSt необходимо \r\nсначала записать параметр mdSt в значение 'mvSt'. ");
  EXPECT_EQ(Seen.boxes[1].caption, kErrorCaption);

  // r-S never reaches the general box, whatever the code.
  Seen = UiLog{};
  Request.CurrentParamIndex = 4;
  // Code 51 does open a box for SP, so the silence here comes from the parameter. The message is
  // still composed and kept in LastErrorText.
  OverOwner([] { return ReportDeviceError(51); });
  EXPECT_TRUE(Seen.boxes.empty());
  EXPECT_FALSE(Report.LastErrorText.empty());
}

TEST_F(LinkCoreTest, BusyOrQuietReportsOnlyStoreAndLog) {
  // Static so that the lambda can read it without a capture and each case can change the answer
  // after the hook has been set.
  static bool workerRunning;
  ::Run.workerRunningQuery = [] { return workerRunning; };
  ErrorLogPath = L"errors.log";
  Request.CurrentParamIndex = kSP;

  struct Case {
    const char* name;
    bool worker;
    uintptr_t autotuneTimer;
    int reportsEnabled;
  };
  // Each row turns on one reason to stay quiet and leaves the other two off, so every condition is
  // proved on its own.
  const Case cases[] = {
      {"worker runs", true, 0, 1},
      {"autotuning polls", false, 101, 1},
      {"reports off", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seen = UiLog{};
    ParamStatusTable = {};
    workerRunning = c.worker;
    ::Run.AutotuneTimer = c.autotuneTimer;
    Report.ErrorReportsEnabled = c.reportsEnabled;
    // Emptied before the report, so what is there afterwards was written by this case. With
    // reports off the code is still stored but no message is kept.
    Report.LastErrorText.clear();
    OverOwner([] { return ReportDeviceError(206); });
    EXPECT_TRUE(Seen.boxes.empty());
    EXPECT_EQ(ParamStatusTable[kSP][ValueSide], 206);
    EXPECT_EQ(Report.LastErrorText.empty(), c.reportsEnabled == 0);
  }

  // A "/read" run records the error and ends with 204.
  Seen = UiLog{};
  workerRunning = true;
  ::Run.AutotuneTimer = 0;
  Report.ErrorReportsEnabled = 1;
  ::Run.ExitState = 2;
  OverOwner([] { return ReportDeviceError(51); });
  EXPECT_EQ(::Run.ExitState, 204);
  // The whole log is compared, so this also proves that the quiet reports in the loop above added
  // no entry of their own.
  EXPECT_EQ(ErrorLog.text, L"SP  :  EACC Редактирование параметра запрещено. " + ValueSuffix("SP  ") + L"\r\n");
  EXPECT_TRUE(Report.LastErrorText.empty()) << "the log consumes the message";
  ::Run.workerRunningQuery = nullptr;
}

TEST(DeviceErrorTexts, GroupAttributeLevelsAndUnknownCodes) {
  // This test has no fixture, so it must install the model itself before asking for texts.
  vkd752::UseLinkModel();
  bool known = false;
  // Codes 57 to 63 give the level as code minus 56. The next code, 64, has no text and falls back
  // to its hexadecimal form, 0x40, with known set to false.
  EXPECT_EQ(DeviceErrorMessage(57, &known), L"LEVGRATT1 Запрещающий групповой атрибут находится на уровне 1. ");
  EXPECT_TRUE(known);
  EXPECT_EQ(DeviceErrorMessage(63), L"LEVGRATT7 Запрещающий групповой атрибут находится на уровне 7. ");
  EXPECT_EQ(DeviceErrorMessage(64, &known), L"ошибка 0x40");
  EXPECT_FALSE(known);
  EXPECT_EQ(DeviceErrorMessage(203), L"ошибка 0xCB");
  EXPECT_EQ(DeviceErrorMessage(65), L"Выполняется другая задача. ");
}

// ---------------------------------------------------------------------------
// The configurator's hooks on real controls and a real message box.

TEST_F(LinkCoreTest, ConfiguratorHostDrivesRealControls) {
  // Replaces the recording host that SetUp bound, so Seen.boxes gets nothing here and boxes really
  // open; TearDown binds the plain host again.
  BindLinkHost(ConfiguratorLinkHost());
  HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
  HWND list = CreateWindowExW(0, L"COMBOBOX", L"", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(edit && list);
  // Seven items, so that index 5 exists: a combo box asked to select an index it does not have
  // ends up with no selection.
  for (const wchar_t* item : {L"a", L"b", L"c", L"d", L"e", L"f", L"g"})
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));

  Ask(kSP, ReadOperation, '!', edit);
  Answer(kSpHash, {0x41, 0x48, 0x00});
  ASSERT_EQ(CheckValue(), ReplyAccepted);
  wchar_t text[32] = {};
  GetWindowTextW(edit, text, 32);
  EXPECT_STREQ(text, L"12.5");
  uint32_t colour = 0;
  ASSERT_TRUE(GetControlColour(edit, &colour));
  EXPECT_EQ(colour, ReadColour);

  Ask(kInputType, ReadOperation, '!', list);
  Answer(HashParamName("in.t"), {6});
  ASSERT_EQ(CheckValue(), ReplyAccepted);
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 5);

  // Must exist before the check runs: the message box is modal and holds this thread until the
  // watcher answers it with IDOK.
  vkdtest::MessageBoxWatcher watcher(IDOK);
  Ask(kSP, ReadOperation, '!', edit);
  Answer(kErrorReplyHash, {51, uint8_t(kSpHash >> 8), uint8_t(kSpHash)});
  // Null owner, because Windows refuses a message box whose owner handle is not a real window.
  EXPECT_EQ(CheckValue(nullptr), 51);
  const auto box = watcher.WaitForBox(0, 5s);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->caption, "VKD752  Ошибка");
  EXPECT_EQ(box->text, "EACC Редактирование параметра запрещено.   Параметр - SP   ");
  ASSERT_TRUE(GetControlColour(edit, &colour));
  EXPECT_EQ(colour, ErrorColour);

  DestroyWindow(edit);
  DestroyWindow(list);
}

}  // namespace
