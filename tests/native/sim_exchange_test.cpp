// Request handling of the simulated VKD752, driven through its responder (no terminal).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "frame_assembler.h"
#include "sim_test_support.h"

namespace vkdsim {
namespace {

using namespace vkdsim::testing;

// Sends frames and control commands to the simulated instrument and compares what comes back with
// the protocol's rules. A table of cases pairs setup commands and one request with an expected
// value, error or silence, and one loop runs each case on a bench of its own. Later tests cover
// what a single exchange can't show: state that builds up over several requests, such as
// attributes, network settings taken over by APLY and faults that run out by count. The last ones
// check the parameter table for hash clashes and feed in pseudo-random requests and garbage.
constexpr std::uint16_t kErrHash = 0x0233;

// What the instrument is expected to send back.
struct Expect {
  // Value is the default. For Silence the data and the address aren't looked at.
  enum Kind { Value, Error, Silence } kind = Value;
  Bytes data;                   // Value: reply data; Error: {code, refused hash}
  std::uint8_t replyAddress = 16;
};

// The address has a default because a reply about input 2 comes from 17, the address the request
// went to, and not from 16.
Expect Answer(Bytes data, std::uint8_t address = 16) { return {Expect::Value, std::move(data), address}; }
// Fixed to address 16. A refusal from 17 has to be spelled out as an Expect, as the case reading
// SP on address+1 does.
Expect Refusal(std::uint8_t code, std::string_view refused) {
  return {Expect::Error, ErrorData(code, refused), 16};
}
Expect Quiet() { return {Expect::Silence, {}, 0}; }

// The table fills this by position, so a new or moved field means changing each row.
struct Case {
  const char* what;
  std::vector<const char*> setup;  // control commands run first
  Frame request;
  Expect expect;
};

// Takes `a` by value, so the shared constants such as k25 stay as they are when an index or a hash
// is appended to them.
Bytes Cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Bytes Hash(std::string_view name) {
  Bytes out;
  AppendU16(out, ParamNameHash(name));
  return out;
}

// The wire form is the upper three bytes of the IEEE 754 single: 25.0 is 41 C8 00 00, so 41 C8 00
// is sent. These three values lose nothing by it, so they can be compared byte for byte.
const Bytes k25{0x41, 0xC8, 0x00};    // 25.0
const Bytes k20_5{0x41, 0xA4, 0x00};  // 20.5
const Bytes k12_5{0x41, 0x48, 0x00};  // 12.5

// Each row starts from the defaults (PV 25, SP 30 = 41 F0 00) plus its own setup. An index follows
// the value as two bytes, high byte first: {4, 0, 1} is list position 3 on the wire for input 2.
// Attribute replies end with the hash of the parameter asked about, while their refusals name
// "Attr" instead of that parameter.
std::vector<Case> Cases() {
  // The row with address 130 sent as 11 bits is chosen to collide: 130 >> 3 is 16, the bench's own
  // address byte, and the low three bits, 2, go into the flags. Only those flag bits tell it from
  // a frame for address 16, so an answer would mean they were ignored. Likewise 01 2C is 300,
  // which doesn't fit an 8-bit address and is taken once A.LEn is 1.
  return {
      // Values
      {"read PV", {}, ReadReq("PV"), Answer(k25)},
      {"read PV with index 0", {}, ReadReq("PV", 0), Answer(Cat(k25, {0, 0}))},
      {"read PV of input 2 by index", {"set PV:1 20.5"}, ReadReq("PV", 1), Answer(Cat(k20_5, {0, 1}))},
      {"PV on address+1 is input 2", {"set PV:1 20.5"}, ReadReq("PV", {}, 17), Answer(k20_5, 17)},
      {"LuPV on address+1 is input 2", {"set LuPV:1 12.5"}, ReadReq("LuPV", {}, 17), Answer(k12_5, 17)},
      {"address+1 serves only PV and LuPV", {}, ReadReq("SP", {}, 17), {Expect::Error, ErrorData(40, "SP"), 17}},
      {"read SP default", {}, ReadReq("SP"), Answer({0x41, 0xF0, 0x00})},
      {"write SP echoes the stored value", {}, WriteReq("SP", k12_5), Answer(k12_5)},
      {"in.t goes on the wire as list index + 1", {"set in.t 5"}, ReadReq("in.t"), Answer({6})},
      {"in.t of input 2", {"set in.t:1 3"}, ReadReq("in.t", 1), Answer({4, 0, 1})},
      {"write in.t byte 6", {}, WriteReq("in.t", {6}), Answer({6})},
      {"in.t byte 0 is out of range", {}, WriteReq("in.t", {0}), Refusal(6, "in.t")},
      {"LBA is a 16-bit word", {"set LBA 300"}, ReadReq("LBA"), Answer({0x01, 0x2C})},
      {"dev is sent last character first", {}, ReadReq("dev"), Answer(TextBytes("257\xC4\xCA\xC2  "))},
      {"ver is sent last character first", {}, ReadReq("ver"), Answer(TextBytes("5200.20V"))},
      {"ver settable", {"set ver V02.0023"}, ReadReq("ver"), Answer(TextBytes("3200.20V"))},
      {"graph point 9", {"set X:9 12.5"}, ReadReq("X", 9), Answer(Cat(k12_5, {0, 9}))},
      {"sentinel replaces the measured value", {"set PV sentinel:F0"}, ReadReq("PV"), Answer({0xF0, 0, 0})},
      {"sentinel on input 2", {"set PV:1 sentinel:FE"}, ReadReq("PV", {}, 17), Answer({0xFE, 0, 0}, 17)},
      {"command write carries no data", {}, WriteReq("APLY", {}), Answer({})},
      {"mvEr is one byte with key outputs", {}, WriteReq("mvEr", {50}), Answer({50})},
      {"mvEr is Float24 with analog outputs", {"set tdev 1"}, WriteReq("mvEr", k12_5), Answer(k12_5)},
      // Refusals
      {"unknown name", {}, ReadReq("ZZZZ"), Refusal(40, "ZZZZ")},
      {"write PV is read-only", {}, WriteReq("PV", k25), Refusal(3, "PV")},
      {"write ver is read-only", {}, WriteReq("ver", TextBytes("5200.20V")), Refusal(3, "ver")},
      {"write SP with two bytes", {}, WriteReq("SP", {0x41, 0x48}), Refusal(49, "SP")},
      {"read with one data byte", {}, Request(16, 8, true, ParamNameHash("SP"), {0}), Refusal(49, "SP")},
      {"mvEr Float24 and index with key outputs", {}, WriteReq("mvEr", k12_5, 0), Refusal(49, "mvEr")},
      // Three bytes to a one-byte parameter read as value and index 0x4800.
      {"mvEr Float24 with key outputs", {}, WriteReq("mvEr", k12_5), Refusal(53, "mvEr")},
      {"index beyond the inputs", {}, ReadReq("in.t", 2), Refusal(53, "in.t")},
      {"index beyond the graph", {}, ReadReq("X", 10), Refusal(53, "X")},
      {"dP above 3", {}, WriteReq("dP", {4}), Refusal(2, "dP")},
      {"write while not editable", {"attr SP 0 1"}, WriteReq("SP", k12_5), Refusal(51, "SP")},
      {"Addr above 255 with 8-bit addresses", {}, WriteReq("Addr", {0x01, 0x2C}), Refusal(6, "Addr")},
      {"Addr above 255 with 11-bit addresses", {"set A.LEn 1"}, WriteReq("Addr", {0x01, 0x2C}), Answer({0x01, 0x2C})},
      // Attributes
      {"Attr read", {}, AttrReadReq("SP"), Answer(Cat({1}, Hash("SP")))},
      {"Attr read indexed", {"attr in.t:1 0 1"}, AttrReadReq("in.t", 1), Answer(Cat({0, 0, 1}, Hash("in.t")))},
      {"m.s.t.r. read is edit + 2 x owner", {"attr SP 1 1"}, AttrReadReq("SP", {}, "m.s.t.r."), Answer(Cat({3}, Hash("SP")))},
      {"m.s.t.r. read factory owner", {"attr SP 1 0"}, AttrReadReq("SP", {}, "m.s.t.r."), Answer(Cat({1}, Hash("SP")))},
      {"Attr write", {}, AttrWriteReq(0, "SP"), Answer(Cat({0}, Hash("SP")))},
      {"PV attributes start at 0 0", {}, AttrReadReq("PV", {}, "m.s.t.r."), Answer(Cat({0}, Hash("PV")))},
      {"parameter without attributes", {}, AttrReadReq("koF"), Refusal(8, "Attr")},
      {"attributes of an unknown name", {}, AttrReadReq("ZZZZ"), Refusal(40, "Attr")},
      {"Attr read of wrong size", {}, Request(16, 8, true, ParamNameHash("Attr"), {0, 1, 2}), Refusal(49, "Attr")},
      // Not for this instrument
      {"other address", {}, ReadReq("PV", {}, 15), Quiet()},
      {"8-bit frame with address flag bits", {}, Request(130, 11, true, ParamNameHash("PV"), {}), Quiet()},
      // Request rules of the fault injection
      {"fault silent", {"fault silent"}, ReadReq("PV"), Quiet()},
      {"fault silent-param hits its parameter", {"fault silent-param SP"}, ReadReq("SP"), Quiet()},
      {"fault silent-param spares others", {"fault silent-param SP"}, ReadReq("PV"), Answer(k25)},
      {"fault silent-param @M hits attribute requests", {"fault silent-param @SP"}, AttrReadReq("SP"), Quiet()},
      {"fault silent-param @M spares values", {"fault silent-param @SP"}, ReadReq("PV"), Answer(k25)},
      {"fault silent-param Attr hits all attributes", {"fault silent-param Attr"}, AttrReadReq("dP"), Quiet()},
      {"fault error with parameter", {"fault error 65 SP"}, ReadReq("SP"), Refusal(65, "SP")},
      {"fault error spares others", {"fault error 65 SP"}, ReadReq("PV"), Answer(k25)},
      {"fault error any parameter", {"fault error 0"}, ReadReq("dev"), Refusal(0, "dev")},
      {"fault refuse writes", {"fault refuse SP 51"}, WriteReq("SP", k12_5), Refusal(51, "SP")},
      {"fault refuse spares reads", {"fault refuse SP 51"}, ReadReq("SP"), Answer({0x41, 0xF0, 0x00})},
      {"fault clear", {"fault silent", "fault clear"}, ReadReq("PV"), Answer(k25)},
  };
}

// A failed ASSERT leaves the whole test, so the cases after it don't run; a failed EXPECT lets the
// loop go on. The trace puts the case's name into either message.
TEST(SimExchange, RequestsAnsweredByTheProtocolRules) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    // A new bench for each case keeps values, attributes and faults of one row from reaching the
    // next.
    SimBench bench;
    for (const char* command : c.setup) ASSERT_EQ(bench.Control(command), "ok\n") << command;
    bool crcOk = false;
    const auto reply = bench.Send(c.request, &crcOk);
    if (c.expect.kind == Expect::Silence) {
      // Looks at what the responder produced and not at the decoded frame, so a reply that was
      // sent but can't be decoded doesn't pass as silence.
      EXPECT_FALSE(bench.last.reply);
      continue;
    }
    ASSERT_TRUE(reply);
    EXPECT_TRUE(crcOk);
    EXPECT_EQ(reply->address, c.expect.replyAddress);
    EXPECT_FALSE(reply->IsRead()) << "reply with the request bit";
    // A value reply repeats the hash of the request, which for attribute requests is that of
    // "Attr" or "m.s.t.r."; an error reply carries the hash of "N.err", and the refused name moves
    // into the data.
    EXPECT_EQ(reply->hash, c.expect.kind == Expect::Error ? kErrHash : c.request.hash);
    EXPECT_EQ(HexBytes(reply->data), HexBytes(c.expect.data));
  }
}

// An 11-bit address is split: the upper eight bits fill the address byte and the lower three the
// top of the flags. 1234 is 0x4D2, giving 0x9A and 2 << 5 = 0x40; 1235 differs only in the low
// bits, giving 0x9A again and 0x60. So both inputs share the address byte and the flags alone tell
// them apart.
TEST(SimExchange, ElevenBitAddressesAndTheSecondInput) {
  SimBench bench(1234, 11);
  ASSERT_EQ(bench.Control("set PV:1 20.5"), "ok\n");
  const auto own = bench.Send(ReadReq("PV", {}, 1234, 11));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->address, 0x9A);
  EXPECT_EQ(own->flagsHigh, 0x40);
  EXPECT_EQ(own->data, k25);
  const auto second = bench.Send(ReadReq("PV", {}, 1235, 11));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->address, 0x9A);
  EXPECT_EQ(second->flagsHigh, 0x60);
  EXPECT_EQ(second->data, k20_5);
  // The address just below the own one gets no answer: the second input extends the range upwards
  // only.
  EXPECT_FALSE(bench.Send(ReadReq("PV", {}, 1233, 11)));
}

TEST(SimExchange, ValuesAreStoredAsFloat24) {
  SimBench bench;
  // The program sends 0.1 as 3D CC CC; the instrument keeps exactly that.
  ASSERT_TRUE(bench.Send(WriteReq("SP", {0x3D, 0xCC, 0xCC})));
  // As a single, 0.1 is 3D CC CC CD; without the last byte it is about 0.0999985, which the
  // control text rounds back to 0.1.
  EXPECT_EQ(bench.Control("get SP"), "ok 0.1\n");
  ASSERT_EQ(bench.Control("set SP 123.456"), "ok\n");
  const auto reply = bench.Send(ReadReq("SP"));
  ASSERT_TRUE(reply);
  // 123.456 is 42 F6 E9 79 as a single. Dropping 79 leaves about 123.45508, hence the 123.4551
  // read back below: a value set by control command loses the same precision as one written over
  // the line.
  const auto expected = PackFloat24(123.456f);
  EXPECT_EQ(reply->data, Bytes(expected.begin(), expected.end()));
  EXPECT_EQ(bench.Control("get SP"), "ok 123.4551\n");  // what the instrument kept
}

TEST(SimExchange, AttributeWritesChangeWhatWritesMayDo) {
  SimBench bench;
  ASSERT_TRUE(bench.Send(AttrWriteReq(0, "SP")));
  // The first number is the edit attribute, the second the owner. Writing Attr to 0 closes
  // editing, and the owner reads 1.
  EXPECT_EQ(bench.Control("getattr SP"), "ok 0 1\n");
  auto reply = bench.Send(WriteReq("SP", k12_5));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->hash, kErrHash);
  EXPECT_EQ(reply->data[0], 51);
  // Here the byte is edit + 2 x owner, so 1 means editable with owner 0. This one write changes
  // both numbers, and the SP write refused with 51 above goes through afterwards.
  ASSERT_TRUE(bench.Send(AttrWriteReq(1, "SP", {}, "m.s.t.r.")));
  EXPECT_EQ(bench.Control("getattr SP"), "ok 1 0\n");
  reply = bench.Send(WriteReq("SP", k12_5));
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->hash, ParamNameHash("SP"));
}

TEST(SimExchange, ApplyAdoptsTheWrittenNetworkSettings) {
  SimBench bench;
  // Addr is a 16-bit word, so address 20 needs its leading zero byte. The write only stores the
  // number; the bench goes on answering at 16 until APLY.
  ASSERT_TRUE(bench.Send(WriteReq("Addr", {0x00, 20})));
  EXPECT_TRUE(bench.Send(ReadReq("PV")));  // not in force before APLY
  const auto applied = bench.Send(WriteReq("APLY", {}));
  ASSERT_TRUE(applied);
  EXPECT_EQ(applied->address, 16);  // the reply still comes from the old address
  ASSERT_TRUE(bench.last.applied);
  EXPECT_EQ(bench.last.applied->address, 20);
  // From here on the old address is dead, so the requests below have to go to 20.
  EXPECT_FALSE(bench.Send(ReadReq("PV")));
  EXPECT_TRUE(bench.Send(ReadReq("PV", {}, 20)));
  EXPECT_EQ(bench.Control("get APLY"), "ok 1\n");

  // 11-bit addressing with an address above 255.
  ASSERT_TRUE(bench.Send(WriteReq("A.LEn", {1}, {}, 20)));
  // 04 D2 is 1234. A.LEn must be written first: with 8-bit addresses an Addr above 255 is refused
  // with code 6. Both writes and the APLY still go to address 20, as the new addressing counts
  // only after it.
  ASSERT_TRUE(bench.Send(WriteReq("Addr", {0x04, 0xD2}, {}, 20)));
  ASSERT_TRUE(bench.Send(WriteReq("APLY", {}, {}, 20)));
  EXPECT_EQ(bench.instrument.AddressBits(), 11);
  EXPECT_TRUE(bench.Send(ReadReq("PV", {}, 1234, 11)));
}

TEST(SimExchange, LineNoiseIsNeverAnswered) {
  SimBench bench;
  // Among these are a good request without its carriage return and one with two of them, so the
  // framing must match exactly. Each text must also leave a note that says why it got no answer.
  const char* kNoise[] = {"", "\r", "#\r", "#HGHGROTVRSIQ", "#HGHGROTVRSIR\r", "xyz\r",
                          "#HGHGROTVRSIQ\r\r", "#\xff\xfe\r"};
  for (const char* text : kNoise) {
    const Exchange exchange = bench.responder.Handle(text);
    EXPECT_FALSE(exchange.reply) << text;
    EXPECT_FALSE(exchange.note.empty()) << text;
  }
  // One letter away from a good PV request and still well-formed as text, so it gets as far as the
  // checksum and is turned down there.
  EXPECT_EQ(bench.responder.Handle("#HGHGROTVRSIR\r").note, "crc");
}

// Each reply fault set for two replies: the first two replies show it, the third is clean.
TEST(SimExchange, CountedFaultsActOnTheNextRepliesOnly) {
  struct FaultCase {
    const char* command;
    // Gets the raw reply text, or no text if the instrument kept silent.
    std::function<bool(const std::optional<std::string>& text)> spoiled;
  };
  // Yields no frame for silence or for text that doesn't decode. A frame with a bad checksum can
  // still be returned, with `crcOk` telling the difference.
  const auto decoded = [](const std::optional<std::string>& text, bool* crcOk) {
    std::optional<Frame> frame;
    if (text)
      if (auto bytes = DecodeFrameText(*text)) frame = ParseFrameBytes(*bytes, crcOk);
    return frame;
  };
  // Where a predicate tests the checksum, `ok` starts at the value that would fail it, so a result
  // never set can't pass. A sound PV reply is 20 characters long: 9 bytes as two letters each,
  // plus the start sign and the carriage return. Garbling keeps that length but spoils the
  // decoding, while shortening cuts the text to 5 characters or to the length given.
  const FaultCase kFaults[] = {
      {"fault silent-next 2", [](auto& text) { return !text; }},
      {"fault crc 2", [&](auto& text) { bool ok = true; return decoded(text, &ok) && !ok; }},
      {"fault addr 2", [&](auto& text) { bool ok = false; auto f = decoded(text, &ok); return f && ok && f->address != 16; }},
      {"fault reqbit 2", [&](auto& text) { bool ok = false; auto f = decoded(text, &ok); return f && ok && f->IsRead(); }},
      {"fault garble 2", [](auto& text) { return text && text->size() == 20 && !DecodeFrameText(*text); }},
      {"fault short 2", [](auto& text) { return text && text->size() == 5; }},
      {"fault short 2 12", [](auto& text) { return text && text->size() == 12; }},
      {"fault error 65 * 2", [&](auto& text) { bool ok = false; auto f = decoded(text, &ok); return f && f->hash == kErrHash; }},
      {"fault hash 2", [&](auto& text) {
         // The frame must be sound apart from its hash, and the hash mustn't be that of an error
         // reply: a client can notice this fault only by comparing hashes.
         bool ok = false;
         auto f = decoded(text, &ok);
         return f && ok && f->hash != ParamNameHash("PV") && f->hash != kErrHash && f->data == k25;
       }},
      {"fault index 2", [&](auto& text) {
         // Same hash and same length, only the last byte differs.
         bool ok = false;
         auto f = decoded(text, &ok);
         return f && ok && f->hash == ParamNameHash("PV") && f->data.size() == k25.size() && f->data.back() != k25.back();
       }},
  };
  for (const FaultCase& fault : kFaults) {
    SCOPED_TRACE(fault.command);
    SimBench bench;
    ASSERT_EQ(bench.Control(fault.command), "ok\n");
    // Uses SendText, since some of these replies can't be turned into a frame.
    EXPECT_TRUE(fault.spoiled(bench.SendText(ReadReq("PV"))));
    EXPECT_TRUE(fault.spoiled(bench.SendText(ReadReq("PV"))));
    const auto clean = bench.Send(ReadReq("PV"));
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->data, k25);
  }
}

// Five spoiled replies in a row show that 0 isn't counted down like other counts.
TEST(SimExchange, CountZeroMeansEveryReply) {
  SimBench bench;
  ASSERT_EQ(bench.Control("fault crc 0"), "ok\n");
  for (int i = 0; i < 5; ++i) {
    bool crcOk = true;
    ASSERT_TRUE(bench.Send(ReadReq("PV"), &crcOk));
    EXPECT_FALSE(crcOk);
  }
  // The delay is read from the fault settings, so the test needn't wait for it.
  ASSERT_EQ(bench.Control("fault delay 250"), "ok\n");
  EXPECT_EQ(bench.faults.DelayMs(), 250u);
}

}  // namespace
}  // namespace vkdsim

namespace vkdsim {
namespace {

using namespace vkdsim::testing;

// A request names its parameter by the 16-bit hash alone, so two names with one hash couldn't be
// told apart. The list starts with the names the protocol itself uses, and each mnemonic is
// compared with all those before it, which catches a name entered twice as well.
TEST(SimModel, MnemonicsHashApartFromEachOtherAndTheProtocolNames) {
  std::vector<std::uint16_t> seen = {ParamNameHash("Attr"), ParamNameHash("m.s.t.r."),
                                     ParamNameHash("N.err")};
  for (std::size_t i = 0; i < kVkd752Model.paramCount; ++i) {
    const char* mnemonic = kVkd752Model.params[i].mnemonic;
    const std::uint16_t hash = ParamNameHash(mnemonic);
    EXPECT_NE(hash, 0) << mnemonic;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), hash), 0) << mnemonic;
    seen.push_back(hash);
  }
}

// Well-formed requests with arbitrary contents to every name, and line garbage: every
// answer is a frame that checks, and nothing overruns (run under the sanitizers).
TEST(SimModel, ArbitraryRequestsAlwaysGetWellFormedAnswers) {
  SimBench bench;
  // A fixed seed repeats the same run, so a failure can be reproduced. The arithmetic is meant to
  // wrap at 32 bits, and the low eight bits are dropped because they repeat soonest in such a
  // generator.
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  std::vector<std::uint16_t> hashes = {ParamNameHash("Attr"), ParamNameHash("m.s.t.r."), 0x1234};
  for (std::size_t i = 0; i < kVkd752Model.paramCount; ++i)
    hashes.push_back(ParamNameHash(kVkd752Model.params[i].mnemonic));

  for (int round = 0; round < 20000; ++round) {
    // The + 1 makes the longest permitted data possible too; lengths run from 0 to kMaxDataLength.
    Bytes data(next(kMaxDataLength + 1));
    for (auto& b : data) b = static_cast<std::uint8_t>(next(256));
    // Only 16 and 17 are used, the two addresses this bench answers, so silence is a failure
    // whatever the contents. The bench is kept for all rounds, so requests also meet values left
    // by earlier writes.
    Frame request = Request(16 + static_cast<int>(next(2)), 8, next(2) == 0,
                            hashes[next(static_cast<std::uint32_t>(hashes.size()))], data);
    bool crcOk = false;
    const auto reply = bench.Send(request, &crcOk);
    ASSERT_TRUE(reply) << HexBytes(FrameBytes(request));
    EXPECT_TRUE(crcOk);
    EXPECT_EQ(reply->address, request.address);
    EXPECT_FALSE(reply->IsRead());
  }

  FrameAssembler assembler;
  std::string garbage(200000, '\0');
  // Eight characters, so next(8) never picks the string's closing zero. With both start and end
  // signs among them, lines of many shapes come up.
  for (char& c : garbage) c = "#\rGHOV\n\xff"[next(8)];
  std::size_t lines = 0;
  assembler.Feed(garbage.data(), garbage.size(), [&](std::string_view text, std::string_view note) {
    ++lines;
    EXPECT_LE(text.size(), kMaxFrameText);
    // The answer is ignored on purpose: this part looks for overruns, and texts with a note are
    // those the assembler has already objected to.
    if (note.empty()) bench.responder.Handle(text);
  });
  // Without this the test would pass even if the callback were never called.
  EXPECT_GT(lines, 0u);
}

}  // namespace
}  // namespace vkdsim
