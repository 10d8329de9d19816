// Read all, write all and write changed of the VKD752 under the progress dialog, against a
// simulated VKD752 on COM2: the requests the instrument saw, in order, for several instrument
// structures; the bar's range and steps; the end of a run and a stop in its middle.
//
// The expected requests come from the instrument's bulk sequence written out below as the
// instrument's documentation lists it, not from the program's own table.
#include "vkd752_config_file.h"
#include "link_transaction_helpers.h"
#include "shell/bulk/bulk_run.h"
#include "shell/config/config_file.h"
#include "shell/config/config_names.h"
#include "shell/pages/page_host.h"
#include "shell/bulk/progress_dialog.h"
#include "shell/transfer/transfer_error_log.h"
#include "shell/transfer/worker_slot.h"
#include "link/identification.h"
#include "bench_env.h"
#include "bulk_bench.h"
#include "bulk_dialog_watch.h"
#include "sim_control.h"
#include "vkd752_bulk.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace linktest;
using namespace bulktest;
using vkdtest::SimControl;

namespace {

// Fallback control port of the simulator; SetUp takes VKD_BENCH_CONTROL from the environment in
// its place when that is set.
const unsigned short kControlPort = vkdtest::SimControlPort(2);
// The address the link starts with. Tests compare Network().address with it to see whether a run
// changed the program's own setting.
constexpr int kSimAddress = 16;

// --- the bulk sequence as documented ---------------------------------------

struct Structure {
    // Cases fill these fields by position, so reordering them silently changes every case. {1, 3,
    // 1, 21, 5, 5, 1, 3, 1, 0} reads as inP2 1, CALC 3, running, in.t 21 and 5, LBA 5, ALt 1,
    // three graph points, tdev 1, CntL 0.
    int inP2, calc, runState, inType1, inType2, lba, alt, points, tdev, cntl;
};

using Condition = std::function<bool(const Structure&)>;
// One row of the sequence. `attribute` says that the row has an edit attribute to transfer after
// its value; `holds` decides from the structure whether the row takes part at all.
struct DocRow {
    std::string name;
    int index;  // -1: no index
    bool attribute;
    Condition holds;
};

// Returns every row, whether or not it applies; the callers test `holds` themselves. The order of
// the rows is the order of requests the tests demand, so a row moved here changes the expectations
// of read all and write all together.
std::vector<DocRow> DocumentedSequence()
{
    const Condition always = [](const Structure&) { return true; };
    const auto in2 = [](const Structure& s) { return s.inP2 == 1; };
    const auto driven = [](const Structure& s) { return s.tdev != 0 || s.inP2 == 3 || s.inP2 == 4; };
    std::vector<DocRow> rows = {
        {"SP", -1, true, always},
        {"r-S", -1, true, always},
        {"At", -1, true, [](const Structure& s) { return s.runState == 1; }},
        {"r-L", -1, false, always},
        {"r.oUt", -1, false, always},
        {"in.t", 0, true, always},
        {"dPt", 0, true, [](const Structure& s) { return s.inType1 <= 20; }},
    };
    // Input 1 gets either dPt or these four, split at type 20/21: a structure with in.t 20 expects
    // dPt:0, one with 21 expects dP:0, in.L:0, in.H:0 and Sqr:0.
    for (const char* name : {"dP", "in.L", "in.H", "Sqr"})
        rows.push_back({name, 0, true, [](const Structure& s) { return s.inType1 >= 21 && s.inType1 <= 25; }});
    for (const char* name : {"SH", "KU", "Fb", "inF"})
        rows.push_back({name, 0, true, always});
    rows.push_back({"in.t", 1, true, in2});
    rows.push_back({"dPt", 1, true, [](const Structure& s) { return s.inP2 == 1 && s.inType2 <= 20; }});
    for (const char* name : {"dP", "in.L", "in.H", "Sqr"})
        rows.push_back({name, 1, true, [](const Structure& s) { return s.inP2 == 1 && s.inType2 >= 21; }});
    for (const char* name : {"SH", "KU", "Fb", "inF"})
        rows.push_back({name, 1, true, in2});
    rows.push_back({"inP2", -1, true, [](const Structure& s) { return s.runState == 0; }});
    rows.push_back({"CALC", -1, true, in2});
    for (const char* name : {"KPV1", "KPV2"})
        rows.push_back({name, -1, true, [](const Structure& s) { return s.inP2 == 1 && s.calc != 3; }});
    for (const char* name : {"SL-L", "SL-H", "orEU", "Pv0", "ramP", "P", "i", "d", "db", "vSP"})
        rows.push_back({name, -1, true, always});
    // `driven` is captured by value because the rows outlive this function. With tdev 0 and inP2 0
    // it is false, so oL-L, oL-H, LBA and LbAb drop out even at CntL 0, while mvEr and mvSt stay.
    const Condition limits = [driven](const Structure& s) { return s.cntl == 0 && driven(s); };
    const Condition regulated = [](const Structure& s) { return s.cntl == 0; };
    rows.push_back({"oL-L", -1, true, limits});
    rows.push_back({"oL-H", -1, true, limits});
    rows.push_back({"mvEr", -1, true, regulated});
    rows.push_back({"mdSt", -1, true, [](const Structure& s) { return s.cntl == 0 && s.tdev == 1; }});
    rows.push_back({"mvSt", -1, true, regulated});
    rows.push_back({"LBA", -1, true, limits});
    rows.push_back({"LbAb", -1, true, [driven](const Structure& s) { return s.cntl == 0 && s.lba > 0 && driven(s); }});
    rows.push_back({"ALt", -1, true, [](const Structure& s) { return s.tdev == 1; }});
    for (const char* name : {"AL-d", "AL-H"})
        rows.push_back({name, -1, true, [](const Structure& s) { return s.tdev == 1 && s.alt != 0; }});
    rows.push_back({"V.MOt", -1, true, always});
    rows.push_back({"V.db", -1, true, always});
    // The valve rows and diS4 as the pages offer them: the valve rows with every output kind but
    // analog outputs, diS4 with every kind but key outputs.
    for (const char* name : {"V.GAP", "V.rEV", "V.tOF"})
        rows.push_back({name, -1, true, [](const Structure& s) { return s.tdev != 1; }});
    rows.push_back({"diS1", -1, true, always});
    rows.push_back({"diS2", -1, true, [](const Structure& s) { return s.inP2 != 0 && s.inP2 != 2; }});
    rows.push_back({"diS3", -1, true, [](const Structure& s) { return s.inP2 == 1 && s.calc != 3; }});
    rows.push_back({"diS4", -1, true, [](const Structure& s) { return s.tdev != 0; }});
    // With tdev 1 the row also needs input 2 at 1: inP2 1, CALC 0, tdev 1 has it; inP2 0, tdev 1
    // does not; CALC 3 rules it out for every output kind.
    rows.push_back({"diS5", -1, true, [](const Structure& s) {
                        return s.tdev != 0 && (s.tdev != 1 || s.inP2 == 1) && s.calc != 3;
                    }});
    rows.push_back({"rEt", -1, true, always});
    rows.push_back({"nOdE", -1, true, [](const Structure& s) { return s.inP2 == 1 && s.calc == 3; }});
    // Points count from 1, their index on the line from 0, and only the first pair carries
    // attributes. Three points give X:0, @X:0, Y:0, @Y:0, X:1, Y:1, X:2, Y:2 in a read all. `k` is
    // captured by value since each row must keep its own number after the loop moves on.
    for (int k = 1; k <= 10; ++k)
        for (const char* name : {"X", "Y"})
            rows.push_back({name, k - 1, k == 1, [k](const Structure& s) {
                                return s.inP2 == 1 && s.calc == 3 && k <= s.points && s.points <= 10;
                            }});
    for (const char* name : {"Addr", "A.LEn", "bPS", "rSdL", "EdPt", "oAPt", "wtPt", "Pv_1", "Pv_2", "tA_1",
                             "tA_2", "mv_1", "mv_2", "vSP_", "koF", "inF_", "Fb_"})
        rows.push_back({name, -1, true, always});
    return rows;
}

// Parameters whose attribute requests never reach the line (read all skips EdPt; the SELF
// results have no attributes).
const std::set<std::string> kNoAttributeOnLine = {"EdPt", "Pv_1", "Pv_2", "tA_1", "tA_2",
                                                  "mv_1", "mv_2", "vSP_", "koF"};
// Rows that a write all leaves out while their page is not on show. These 13 are the difference
// between the 98 documented rows and the 85 steps a write all takes.
const std::set<std::string> kSecrecyAndSelf = {"EdPt", "oAPt", "wtPt", "Pv_1", "Pv_2", "tA_1", "tA_2",
                                               "mv_1", "mv_2", "vSP_", "koF", "inF_", "Fb_"};

// Requests as tokens: "SP" read, "=SP" write, "@SP" / "=@SP" its attribute, ":N" the index.
std::string Token(const DocRow& row, bool write, bool attribute)
{
    // For in.t of input 2, index 1, the four forms are "in.t:1", "@in.t:1", "=in.t:1" and
    // "=@in.t:1". SeenRequests builds the same spelling from the frames, so the two must change
    // together.
    return std::string(write ? "=" : "") + (attribute ? "@" : "") + row.name +
           (row.index >= 0 ? ":" + std::to_string(row.index) : "");
}

std::vector<std::string> ExpectedReadAll(const Structure& s)
{
    // The run first reads inP2 and CALC silently, because the conditions of later rows depend on
    // them. Both appear again at their own places in the sequence when their rows hold.
    std::vector<std::string> tokens = {"inP2", "CALC"};
    for (const DocRow& row : DocumentedSequence()) {
        if (!row.holds(s))
            continue;
        tokens.push_back(Token(row, false, false));
        if (row.attribute && !kNoAttributeOnLine.count(row.name))
            tokens.push_back(Token(row, false, true));
    }
    return tokens;
}

// Write all with the SELF page not on show, factory level, connected, r-L 0, At 0.
std::vector<std::string> ExpectedWriteAll(const Structure& s)
{
    std::vector<std::string> tokens;
    for (const DocRow& row : DocumentedSequence()) {
        if (kSecrecyAndSelf.count(row.name))
            continue;
        // At is handled before `holds` is consulted: its value is never written, but it is read
        // back even with the regulator stopped. Running, its attribute goes first; o-Ed's
        // attribute follows the read only when CntL is 0 as well.
        if (row.name == "At") {
            if (s.runState == 1)
                tokens.push_back("=@At");
            tokens.push_back("At");
            if (s.cntl == 0 && s.runState == 1)
                tokens.push_back("=@o-Ed");
            continue;
        }
        // r.oUt is left out because r-L is taken as 0 here; a test that sets r-L to 1 inserts the
        // request itself.
        if (row.name == "r.oUt" || !row.holds(s))
            continue;
        tokens.push_back(Token(row, true, false));
        if (row.attribute && !kNoAttributeOnLine.count(row.name))
            tokens.push_back(Token(row, true, true));
        // r-S is read back after its value and attribute, which gives "=r-S", "=@r-S", "r-S".
        if (row.name == "r-S")
            tokens.push_back("r-S");
    }
    // APLY closes the list, after the communication rows that stand last in what remains of the
    // sequence.
    tokens.push_back("=APLY");
    return tokens;
}

// The requests one list has and the other lacks, for a failure's message.
std::string Difference(const std::vector<std::string>& seen, const std::vector<std::string>& expected)
{
    // Compares by presence only. If both parts of the message come out empty although the lists
    // differ, the fault is in the order or in a repeated request.
    const auto missing = [](const std::vector<std::string>& from, const std::vector<std::string>& in) {
        std::string text;
        for (const std::string& token : from)
            if (std::find(in.begin(), in.end(), token) == in.end())
                text += " " + token;
        return text;
    };
    return "not sent:" + missing(expected, seen) + "; not expected:" + missing(seen, expected);
}

// --- what the simulator saw -------------------------------------------------

const std::set<std::string> kIndexed = {"in.t", "dPt", "dP", "in.L", "in.H", "Sqr", "SH", "KU", "Fb", "inF", "X", "Y"};

// A hash cannot be turned back into a name, so each known name is hashed and compared. APLY, o-Ed
// and Attr are added because they occur on the line but have no row in the sequence; an unknown
// hash comes back as "?" and its number, so that it shows up in a failed comparison.
std::string NameOfHash(uint16_t hash)
{
    std::set<std::string> names = {"APLY", "o-Ed", "Attr"};
    for (const DocRow& row : DocumentedSequence())
        names.insert(row.name);
    for (const std::string& name : names)
        if (HashParamName(name.c_str()) == hash)
            return name;
    return "?" + std::to_string(hash);
}

// Turns the simulator's log into tokens. Only "rx" entries count, being what the instrument
// received; its replies are skipped. A frame that does not decode becomes a "garbled" token
// instead of vanishing, so it still breaks the comparison.
std::vector<std::string> SeenRequests(SimControl& sim)
{
    std::vector<std::string> tokens;
    for (const auto& entry : sim.Frames()) {
        if (entry.dir != "rx")
            continue;
        // The decoder is given the frame with its closing carriage return, which is appended here;
        // it must then consume the whole text, CR included.
        const std::string text = entry.text + "\r";
        uint8_t bytes[kMaxFrameBytes] = {};
        if (DecodeAsciiFrame(text.c_str(), text.size(), bytes) != text.size()) {
            tokens.push_back("garbled " + entry.text);
            continue;
        }
        // Byte 1 holds the read flag in bit 0x10 and the data length in its low four bits: 0x14 is
        // a read with four data bytes. Bytes 2 and 3 are the hash, high byte first, and the data
        // starts at byte 4.
        const bool read = (bytes[1] & 0x10) != 0;
        const int n = bytes[1] & 0x0F;
        const uint8_t* data = bytes + 4;
        std::string name = NameOfHash(static_cast<uint16_t>(bytes[2] << 8 | bytes[3]));
        const bool attribute = name == "Attr";
        // An attribute request is addressed to Attr; the parameter it concerns is named by the
        // hash in the last two data bytes.
        if (attribute)
            name = NameOfHash(static_cast<uint16_t>(data[n - 2] << 8 | data[n - 1]));
        std::string token = std::string(read ? "" : "=") + (attribute ? "@" : "") + name;
        if (kIndexed.count(name)) {
            // Where the index stands depends on the request: at the start of the data in an
            // attribute read, one byte later in an attribute write, and in the last two bytes of a
            // plain request. High byte 0 and low byte 1 give ":1".
            const int at = attribute ? (read ? 0 : 1) : n - 2;
            token += ":" + std::to_string(data[at] << 8 | data[at + 1]);
        }
        tokens.push_back(token);
    }
    return tokens;
}

// Sets up the link, the bulk model and the simulator anew for each test. Much of what the runs
// touch is global (WorkTable, KeyParamCache, PageReadMask, Network()), so a test must not rely on
// values another one left behind.
class BulkTransferTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        SetActiveConfigModel(vkd752::ConfigFileData);
        BindLiveConfigHeader();
        UseBulkRunLink(2, kSimAddress);
        // Cleared so that a mask found set later can only come from the run under test.
        PageReadMask[0] = PageReadMask[1] = PageReadMask[2] = 0;
        // Also puts the VKD752 model back after the test that installs a model of its own.
        SetBulkModel(vkd752::BulkTransfers);

        wchar_t folder[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, folder);
        configPath_ = std::wstring(folder) + L"bulk_transfer_test.cfg";
        // A file left by an earlier run would make ConfigSaved() true before anything was saved.
        DeleteFileW(configPath_.c_str());
        ConfigNames.DefaultConfigName = configPath_;
        ConfigNames.CurrentConfigPath.clear();

        sim_ = std::make_unique<SimControl>(vkdtest::BenchPortFromEnv("VKD_BENCH_CONTROL", kControlPort));
        // Faults live in the simulator, not in this process, so one left by an aborted run has to
        // be cleared before the port is opened.
        sim_->Fault("clear");
        ASSERT_EQ(OpenConfiguredPort(), 1);
        ASSERT_TRUE(StartWatching());
    }

    void TearDown() override
    {
        // The worker is stopped first, before the dialog watch and the base fixture it may still
        // be using are taken down.
        StopWorker();
        StopWatching();
        DeleteFileW(configPath_.c_str());
        // GoogleTest calls TearDown even when SetUp failed, so the simulator may not have been
        // created.
        if (sim_)
            sim_->Fault("clear");
        LinkTest::TearDown();
    }

    // The structure in the instrument; tdev and CntL also where the connection left them.
    void SetStructure(const Structure& s)
    {
        // ":0" and ":1" select the input. At and r-L are reset each time because the expected
        // lists assume 0 for both.
        const std::pair<const char*, int> values[] = {
            {"inP2", s.inP2}, {"CALC", s.calc}, {"r-S", s.runState}, {"in.t:0", s.inType1}, {"in.t:1", s.inType2},
            {"LBA", s.lba},   {"ALt", s.alt},   {"nOdE", s.points},  {"tdev", s.tdev},        {"CntL", s.cntl},
            {"At", 0},        {"r-L", 0},
        };
        for (const auto& [param, value] : values)
            sim_->Set(param, std::to_string(value));
        // The sequence has no row for tdev or CntL, so a read all would not bring them; the
        // program's copy is set by hand to match the simulator.
        KeyParamCache[vkd752::kOutputKind] = s.tdev;
        CopyRecordText(WorkTable[vkd752::kOutputKind].value, std::to_string(s.tdev).c_str());
        KeyParamCache[vkd752::kControlMode] = s.cntl;
        KeyParamCache[vkd752::kInput2Function] = 0;  // the silent reads must bring the real ones
        KeyParamCache[vkd752::kFormula] = 0;
    }

    // Opens the dialog for `operation` and returns once it has ended; requests since then.
    std::vector<std::string> RunDialog(int operation, int stopAtStep = -1)
    {
        // The log is emptied first, so the returned tokens belong to this run alone. The log stays
        // filled afterwards and a test can look at it again.
        sim_->Clear();
        RunWatchedDialog(operation, stopAtStep);
        return SeenRequests(*sim_);
    }

    // What the instrument last confirmed is what the configuration holds.
    static void ConfirmWholeConfiguration()
    {
        // Makes reference and configuration equal, so that a following write changed finds only
        // what the test alters afterwards. Record 0 is not touched, nor are the owner attributes.
        for (int r = 1; r < kRecordCount; ++r) {
            SetReferenceValue(r, WorkTable[r].value);
            SetReferenceEdit(r, WorkTable[r].edit);
        }
    }

    bool ConfigSaved() const { return GetFileAttributesW(configPath_.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::unique_ptr<SimControl> sim_;
    std::wstring configPath_;
};

// Logged at the end of a complete read all; the stop test checks that it is absent.
const std::wstring kReadAllDone = L"ЧТЕНИЕ ВСЕХ ПАРАМЕТРОВ ЗАВЕРШЕНО";

TEST_F(BulkTransferTest, ReadAllFollowsTheInstrumentStructure)
{
    struct Case {
        const char* what;
        Structure s;
        // A row that does not apply usually still takes its step: the 98 documented rows give 98
        // steps in the first two cases. The third expects 100 under a range of 99, so the steps
        // follow the structure and are not held to the range.
        int steps;
    };
    const Case cases[] = {
        {"input 2 off, stopped, sensor, key outputs", {0, 0, 0, 20, 16, 0, 0, 1, 0, 0}, 98},
        {"graph of 3 points, running, signal input, analog", {1, 3, 1, 21, 5, 5, 1, 3, 1, 0}, 98},
        {"weighted inputs, input 2 signal, manual control", {1, 0, 0, 3, 22, 0, 0, 1, 1, 1}, 100},
        // Neither kind of output: mdSt, ALt, AL-d and AL-H skipped without a step.
        {"an output kind of neither kind, weighted inputs", {1, 0, 0, 20, 3, 0, 1, 1, 2, 0}, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetStructure(c.s);
        // File and mask are reset for each case; otherwise the checks below would pass on what the
        // previous case left.
        DeleteFileW(configPath_.c_str());
        PageReadMask[0] = 0;

        const std::vector<std::string> seen = RunDialog(ReadAllOperation), expected = ExpectedReadAll(c.s);
        EXPECT_EQ(seen, expected) << Difference(seen, expected);
        EXPECT_TRUE(Watch.ended);
        EXPECT_EQ(Watch.rangesSet, std::vector<int>{99});
        EXPECT_EQ(Watch.steps, c.steps);
        // SetStructure put 0 in this cache entry, so a nonzero inP2 here proves that the run read
        // it from the instrument.
        EXPECT_EQ(KeyParamCache[vkd752::kInput2Function], c.s.inP2);
        EXPECT_EQ(KeyParamCache[vkd752::kInputType], c.s.inType1);
        EXPECT_TRUE(ConfigSaved());
        EXPECT_EQ(PageReadMask[0], 0xFF);
        EXPECT_NE(TransferErrorLog.Wide().find(kReadAllDone), std::wstring::npos) << TransferErrorLog.Text();
    }
}

TEST_F(BulkTransferTest, WriteAllSendsTheConfigurationWithTheCommRowsLastThenApply)
{
    const Structure s{1, 3, 1, 21, 5, 5, 1, 3, 1, 0};
    SetStructure(s);
    RunDialog(ReadAllOperation);  // the configuration to write: what the instrument holds
    ASSERT_TRUE(Watch.ended);

    EXPECT_EQ(RunDialog(WriteAllOperation), ExpectedWriteAll(s));
    EXPECT_TRUE(Watch.ended);
    // 98 documented rows less the 13 of the secrecy and SELF pages make 85 steps.
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{86});
    EXPECT_EQ(Watch.steps, 85);
    // The configuration was just read from the same instrument, so writing its address and baud
    // rate back must leave the link settings as they were.
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_EQ(Network().baudRate, 115200);
}

TEST_F(BulkTransferTest, WriteChangedSendsOnlyTheDifferences)
{
    const Structure s{0, 0, 0, 20, 16, 0, 0, 1, 0, 0};
    SetStructure(s);
    RunDialog(ReadAllOperation);
    ASSERT_TRUE(Watch.ended);
    ConfirmWholeConfiguration();

    SCOPED_TRACE("nothing changed");
    EXPECT_EQ(RunDialog(WriteChangedOperation), std::vector<std::string>{});
    EXPECT_TRUE(Watch.ended);
    // The bar is first ranged for comparing the whole sequence, 99, then for the number of
    // differences found. With 0 differences no third range follows.
    EXPECT_EQ(Watch.rangesSet, (std::vector<int>{99, 0}));
    EXPECT_EQ(Watch.steps, 0);
    EXPECT_EQ(TransferErrorLog.Wide(), L"ЗАПИСЬ ИЗМЕНЕННЫХ ПАРАМЕТРОВ ЗАВЕРШЕНА");

    SCOPED_TRACE("a value, an edit attribute and a Comm value changed");
    CopyRecordText(WorkTable[3].value, "31.5");  // SP
    // Flipped rather than set to a fixed text, so it differs from the confirmed attribute
    // whichever of the two that was.
    CopyRecordText(WorkTable[12].edit, WorkTable[12].edit[0] == '1' ? "0" : "1");  // SL-L
    CopyRecordText(WorkTable[46].value, "25");  // rSdL
    // APLY goes because a Comm value, rSdL, was written; the runs below that write only SP expect
    // none.
    const std::vector<std::string> expected = {"=SP", "=@SL-L", "=rSdL", "=APLY"};
    EXPECT_EQ(RunDialog(WriteChangedOperation), expected);
    // Three counted, two values written: the closing fills the bar (range 1, two steps).
    EXPECT_EQ(Watch.rangesSet, (std::vector<int>{99, 3, 1}));
    EXPECT_EQ(Watch.steps, 3 + 2);
    EXPECT_EQ(sim_->Get("SP"), "31.5");

    SCOPED_TRACE("written values are confirmed");
    // No confirmation by hand this time: the run itself must have taken the written values over as
    // the new reference.
    EXPECT_EQ(RunDialog(WriteChangedOperation), std::vector<std::string>{});
}

TEST_F(BulkTransferTest, StoppedReadAllSendsNothingMoreAndDoesNotClose)
{
    SetStructure({0, 0, 0, 20, 16, 0, 0, 1, 0, 0});
    const std::vector<std::string> seen = RunDialog(ReadAllOperation, 20);
    ASSERT_TRUE(Watch.cancelled);
    EXPECT_FALSE(Watch.ended);
    ASSERT_FALSE(seen.empty());
    EXPECT_LT(seen.size(), ExpectedReadAll({0, 0, 0, 20, 16, 0, 0, 1, 0, 0}).size());

    // Leaves time for a request that was still pending at the stop; the log has not been cleared,
    // so any late one would make it longer.
    Sleep(400);
    EXPECT_TRUE(SeenRequests(*sim_).size() == seen.size()) << "a request after the stop";
    EXPECT_EQ(TransferErrorLog.Wide().find(kReadAllDone), std::wstring::npos);
    // A stopped run must leave neither a saved file nor pages marked as read, since part of the
    // configuration was never fetched.
    EXPECT_FALSE(ConfigSaved());
    EXPECT_EQ(PageReadMask[0], 0);
}

// --- a bulk model of its own: the shell's runs serve any model ----------------

namespace own {

// Evaluate turns these into a verdict of presence and steps: Present gives {true, 1},
// AbsentStepped {false, 1}, AbsentUnstepped {false, 0}. Within this namespace the name hides the
// Condition alias above.
enum Condition : uint8_t { Present, AbsentStepped, AbsentUnstepped };

std::vector<std::string> Calls;  // seeds, special rows and rules, in order
// The thread of each rule call, so the test can check that the rules ran on the thread that opened
// the dialog.
std::vector<DWORD> RuleThreads;
bool PageOnShow = false;

RowVerdict Evaluate(const BulkSequenceRow& row)
{
    return {row.condition == Present, row.condition == AbsentUnstepped ? 0 : 1};
}
void Seed(int operation) { Calls.push_back("seed " + std::to_string(operation)); }
void Refresh(const BulkSequenceRow&, bool, int) {}
bool OnShow() { return PageOnShow; }

// Notes the call and leaves the work to the shell's WriteRow, so the requests are the same as for
// a plain row and only Calls shows that the row's own handler was used.
bool SpecialWrite(const BulkSequenceRow& row, BulkWalk& walk)
{
    Calls.push_back("special");
    return WriteRow(row, walk);
}
// Only the write all handler is replaced; "special" therefore never appears in Calls for a read
// all or a write changed.
const BulkRowHandlers kSpecial{ReadRow, SpecialWrite, WriteChangedRow};

void Rule(const char* name)
{
    Calls.push_back(name);
    RuleThreads.push_back(GetCurrentThreadId());
}
void RuleA() { Rule("rule A"); }
void RuleB() { Rule("rule B"); }
void RuleC() { Rule("rule C"); }
// Separate rules for the two operations let the test see that a read all runs A and B in this
// order and a write all runs only C.
const BulkRule kReadRules[] = {RuleA, RuleB};
const BulkRule kWriteRules[] = {RuleC};

constexpr uint16_t kNone = vkd752::kNoIndexTag;
// in.t of input 2 shows itself as 7 here: the number is the row's, not its tag's.
const BulkSequenceRow kRows[] = {
    {{3, kNone, RowLabel::Unnumbered}, true, BulkSection::Main, false, Present, 0, &kSpecial},        // SP
    {{108, 1, RowLabel::Numbered, 7}, true, BulkSection::Main, false, Present, 0, &PlainBulkRow},     // in.t 2
    {{9, 0, RowLabel::Numbered, 1}, true, BulkSection::Main, false, AbsentStepped, 0, &PlainBulkRow},  // dP
    {{10, 0, RowLabel::Numbered, 1}, true, BulkSection::Main, false, AbsentUnstepped, 0, &PlainBulkRow},  // in.L
    {{46, kNone, RowLabel::Comm}, true, BulkSection::Network, false, Present, 0, &PlainBulkRow},      // rSdL
    {{60, kNone, RowLabel::Comm}, false, BulkSection::ReadOnly, false, Present, 0, &PlainBulkRow},    // oAPt
    {{79, kNone, RowLabel::Unnumbered}, false, BulkSection::PageBound, false, Present, 0, &PlainBulkRow},  // Pv_1
};
// The model names SP's value (record 3) and rSdL's owner attribute (record 46) for comparison; the
// write changed part of the test alters exactly these two and expects a count of 2.
constexpr RecordSpan kValues[] = {{3, 3}};
constexpr RecordSpan kOwners[] = {{46, 46}};

// The model's ranges are 7, 4 and 5: the test sees 7 for read all and for the comparison of write
// changed, and 5 for write all with the page on show. Records 43 to 45 are where the shell finds
// address, A.LEn and bPS.
const BulkModel kModel{
    kRows, static_cast<int>(std::size(kRows)), Seed, Evaluate, Refresh, 7, 4, 5, OnShow,
    {43, 44, 45}, BulkNever, {SpansOf(kValues), kNoRecords, SpansOf(kOwners), kNoRecords},
    RulesOf(kReadRules), RulesOf(kWriteRules), kNoBulkRules, BulkNothing,
};

}  // namespace own

// Mend: write all took the written address and baud rate as the program's own even when the
// instrument had refused them, and went on talking at settings the instrument did not have.
TEST_F(BulkTransferTest, WriteAllFollowsOnlyTheNetworkSettingsTheInstrumentTook)
{
    const Structure s{1, 3, 1, 21, 5, 5, 1, 3, 1, 0};
    SetStructure(s);
    for (const char* param : {"Addr", "A.LEn", "bPS"})
        sim_->SetAttr(param, true, true);
    RunDialog(ReadAllOperation);
    ASSERT_TRUE(Watch.ended);

    // Both values differ from the settings in use, 16 and 115200, so a program that adopted them
    // despite the refusal would fail the checks below.
    CopyRecordText(WorkTable[43].value, "17");
    CopyRecordText(WorkTable[45].value, "7");  // 57 600 baud
    // The refusals are armed after the read all, so only the write meets them.
    sim_->Fault("refuse Addr 6");
    sim_->Fault("refuse bPS 6");
    RunDialog(WriteAllOperation);
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Network().address, kSimAddress);
    EXPECT_EQ(Network().baudRate, 115200);
    sim_->Fault("clear");
}

TEST_F(BulkTransferTest, AModelOfItsOwnRunsItsRowsThroughTheShell)
{
    SetStructure({0, 0, 0, 20, 16, 0, 0, 1, 0, 0});
    // From here on the shell walks this model; the next test's SetUp installs the VKD752 model
    // again.
    SetBulkModel(own::kModel);
    own::Calls.clear();
    own::RuleThreads.clear();

    SCOPED_TRACE("read all: every section, absent rows skipped, the read-all rules on the dialog's thread");
    // No inP2 or CALC at the head, because this model's Seed only notes its call. dP and in.L are
    // absent by their conditions, and oAPt and Pv_1 have no attribute to read.
    const std::vector<std::string> read = {"SP", "@SP", "in.t:1", "@in.t:1", "rSdL", "@rSdL", "oAPt", "Pv_1"};
    EXPECT_EQ(RunDialog(ReadAllOperation), read);
    EXPECT_TRUE(Watch.ended);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{7});
    // Seven rows less in.L, whose condition takes no step; dP is skipped too but does step.
    EXPECT_EQ(Watch.steps, 6);
    EXPECT_NE(std::find(Watch.captions.begin(), Watch.captions.end(), L"Чтение параметра in.t 7"),
              Watch.captions.end());
    EXPECT_EQ(own::Calls, (std::vector<std::string>{"seed 11", "rule A", "rule B"}));
    EXPECT_EQ(own::RuleThreads, (std::vector<DWORD>{GetCurrentThreadId(), GetCurrentThreadId()}));
    ConfirmWholeConfiguration();

    SCOPED_TRACE("write all with the page of the PageBound rows on show: they go before the network rows");
    own::Calls.clear();
    own::PageOnShow = true;
    // The model has no rows for these three records, so nothing here reaches the line; they only
    // show which settings the program adopts once the run is over.
    const std::pair<int, const char*> network[] = {{43, "17"}, {44, "0"}, {45, "7"}};
    for (const auto& [record, value] : network) {
        CopyRecordText(WorkTable[record].value, value);
        CopyRecordText(WorkTable[record].edit, "1");
    }
    // Pv_1 comes before rSdL although its row stands after it in the table, and oAPt, in the
    // ReadOnly section, is not written at all.
    const std::vector<std::string> written = {"=SP", "=@SP", "=in.t:1", "=@in.t:1", "=Pv_1", "=rSdL", "=@rSdL",
                                              "=APLY"};
    EXPECT_EQ(RunDialog(WriteAllOperation), written);
    EXPECT_EQ(Watch.rangesSet, std::vector<int>{5});
    EXPECT_EQ(own::Calls, (std::vector<std::string>{"seed 22", "special", "rule C"}));
    // The model's network records, bPS by its list index (7: 57600).
    EXPECT_EQ(Network().address, 17);
    EXPECT_EQ(Network().baudRate, 57600);
    // The instrument was never sent the new address and baud rate. Without going back to the old
    // ones and reopening the port, the next run would talk past it.
    Network().address = kSimAddress;
    Network().baudRate = 115200;
    ASSERT_EQ(ReopenComPort(), 1);

    SCOPED_TRACE("write changed: an owner attribute counts at factory level but is not written");
    own::Calls.clear();
    own::PageOnShow = false;
    // Also takes in the network values changed above, so they do not count as differences now.
    ConfirmWholeConfiguration();
    CopyRecordText(WorkTable[3].value, "12.5");  // SP
    CopyRecordText(WorkTable[46].owner, WorkTable[46].owner[0] == '1' ? "0" : "1");  // rSdL
    EXPECT_EQ(RunDialog(WriteChangedOperation), std::vector<std::string>{"=SP"});
    // 7 for the comparison, 2 differences counted, then the closing range of 1. Neither the
    // special handler nor a rule appears in Calls.
    EXPECT_EQ(Watch.rangesSet, (std::vector<int>{7, 2, 1}));
    EXPECT_EQ(own::Calls, std::vector<std::string>{"seed 44"});
}

// Not a test: the driver of scripts/bench-transfer.sh (tests/bulk_bench.h).

// --- the runs at each access level --------------------------------------------

constexpr int kSetpointLow = 12, kSlope1 = 15, kRemoteControl = 91, kOutputEdit = 57;

// Write all writes every edit attribute, except at the user level those the factory owns
// (owner "0"); r.oUt goes only while the PC has the output (r-L 1).
TEST_F(BulkTransferTest, WriteAllWritesTheAttributesTheLevelAllowsAndROutOnlyUnderRemoteControl)
{
    const Structure s{0, 0, 1, 20, 16, 0, 0, 1, 1, 0};
    SetStructure(s);
    RunDialog(ReadAllOperation);
    ASSERT_TRUE(Watch.ended);
    // Every record is first given to the user, so at the user level only SP and KU:0 (record 15),
    // set to "0" below, lose their attribute requests.
    for (int r = 1; r < kRecordCount; ++r)
        CopyRecordText(WorkTable[r].owner, "1");
    CopyRecordText(WorkTable[vkd752::kSP].owner, "0");
    CopyRecordText(WorkTable[kSlope1].owner, "0");

    // Takes its list by value and removes every token named in `left`; the order of the rest is
    // kept.
    const auto without = [](std::vector<std::string> tokens, const std::set<std::string>& left) {
        tokens.erase(std::remove_if(tokens.begin(), tokens.end(), [&](const std::string& t) { return left.count(t); }),
                     tokens.end());
        return tokens;
    };
    const struct {
        int level;
        std::vector<std::string> expected;
    } cases[] = {
        {OperatorLevel, ExpectedWriteAll(s)},
        {UserLevel, without(ExpectedWriteAll(s), {"=@SP", "=@KU:0"})},
        {FactoryLevel, ExpectedWriteAll(s)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ::Run.CurrentAccessLevel = c.level;
        EXPECT_EQ(RunDialog(WriteAllOperation), c.expected);
        EXPECT_TRUE(Watch.ended);
    }

    SCOPED_TRACE("r-L 1: r.oUt follows r-L");
    ::Run.CurrentAccessLevel = FactoryLevel;
    // Only the configuration says 1; the simulator learns it from this very write, and r.oUt must
    // follow directly after it.
    CopyRecordText(WorkTable[kRemoteControl].value, "1");
    std::vector<std::string> expected = ExpectedWriteAll(s);
    const auto remote = std::find(expected.begin(), expected.end(), "=r-L");
    ASSERT_NE(remote, expected.end());
    expected.insert(remote + 1, "=r.oUt");
    EXPECT_EQ(RunDialog(WriteAllOperation), expected);
    EXPECT_EQ(Watch.steps, 85);  // r.oUt takes its step whether or not it is written
}

// The regulator stopped, or under external control (CntL 1): At and o-Ed as the run state says.
TEST_F(BulkTransferTest, WriteAllTakesAtAndOEdFromTheRunStateAndTheControlMode)
{
    const Structure cases[] = {
        {0, 0, 0, 20, 16, 0, 0, 1, 0, 0},  // stopped: no At attribute, inP2 written
        {0, 0, 1, 20, 16, 0, 0, 1, 0, 1},  // running under CntL 1: no o-Ed, no output limits
        {0, 0, 1, 20, 16, 5, 0, 1, 1, 0},  // running, manual: At and o-Ed attributes
    };
    for (const Structure& s : cases) {
        SCOPED_TRACE(std::to_string(s.runState) + " " + std::to_string(s.cntl));
        SetStructure(s);
        RunDialog(ReadAllOperation);
        ASSERT_TRUE(Watch.ended);
        const std::vector<std::string> seen = RunDialog(WriteAllOperation);
        EXPECT_EQ(seen, ExpectedWriteAll(s));
        // Counted apart from the list comparison, so the rules for At, o-Ed and inP2 are also
        // checked without ExpectedWriteAll, which could share a mistake with them.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "=@At"), s.runState == 1 ? 1 : 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "=@o-Ed"), s.runState == 1 && s.cntl == 0 ? 1 : 0);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), "=inP2"), s.runState == 0 ? 1 : 0);
    }
}

// Write changed at each level: values at every level, edit attributes from the user level on,
// the factory's only at the factory level.
TEST_F(BulkTransferTest, WriteChangedWritesTheAttributesTheLevelAllows)
{
    const Structure s{0, 0, 0, 20, 16, 0, 0, 1, 0, 0};
    SetStructure(s);
    const struct {
        int level;
        // Different in each case: the previous case left its setpoint in the instrument, and the
        // read all brings it back, so the same text again would not be a change.
        const char* setpoint;
        std::vector<std::string> expected;
        // Range of the write pass. At the user level it is 3 with only two requests sent, because
        // KU:0's attribute is counted as a difference although the factory owns it. At the
        // operator level only the value counts.
        int range;
    } cases[] = {
        {OperatorLevel, "31.5", {"=SP"}, 1},
        {UserLevel, "32.5", {"=SP", "=@SL-L"}, 3},
        {FactoryLevel, "33.5", {"=SP", "=@KU:0", "=@SL-L"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        ::Run.CurrentAccessLevel = FactoryLevel;
        // Each case starts from a fresh read all at the factory level; the level under test is set
        // only after the changes are in place.
        RunDialog(ReadAllOperation);
        ASSERT_TRUE(Watch.ended);
        ConfirmWholeConfiguration();
        CopyRecordText(WorkTable[kSetpointLow].owner, "1");
        CopyRecordText(WorkTable[kSlope1].owner, "0");
        CopyRecordText(WorkTable[vkd752::kSP].value, c.setpoint);
        for (int record : {kSetpointLow, kSlope1})
            CopyRecordText(WorkTable[record].edit, WorkTable[record].edit[0] == '1' ? "0" : "1");

        ::Run.CurrentAccessLevel = c.level;
        EXPECT_EQ(RunDialog(WriteChangedOperation), c.expected);
        // Guards the access to the second range, which would not exist had the run ended early.
        ASSERT_GE(Watch.rangesSet.size(), 2u);
        EXPECT_EQ(Watch.rangesSet[1], c.range);
    }
}

// Write changed never writes At's value: with the regulator running its change takes a step;
// At's attribute goes whatever r-S is, o-Ed's only running under manual control with At 0.
TEST_F(BulkTransferTest, WriteChangedTakesAtsStepButNeverItsValue)
{
    const struct {
        Structure s;
        const char* at;  // At's new value text
        std::vector<std::string> expected;
        // Steps without those of the closing. Case one: At's value, At's attribute and o-Ed's
        // attribute make 3; a new At value or CntL 1 removes o-Ed's, leaving 2; stopped, only At's
        // attribute remains, 1.
        int steps;
    } cases[] = {
        {{0, 0, 1, 20, 16, 0, 0, 1, 1, 0}, "0", {"=@At", "=@o-Ed"}, 3},
        {{0, 0, 1, 20, 16, 0, 0, 1, 1, 0}, "1", {"=@At"}, 2},  // At changed: its step, no o-Ed
        {{0, 0, 0, 20, 16, 0, 0, 1, 1, 0}, "1", {"=@At"}, 1},  // stopped: no step for its value
        {{0, 0, 1, 20, 16, 0, 0, 1, 1, 1}, "0", {"=@At"}, 2},  // CntL 1: no o-Ed
    };
    ::Run.CurrentAccessLevel = FactoryLevel;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.at) + " " + std::to_string(c.s.runState) + " " + std::to_string(c.s.cntl));
        SetStructure(c.s);
        RunDialog(ReadAllOperation);
        ASSERT_TRUE(Watch.ended);
        ConfirmWholeConfiguration();
        // Reference "1" against "0" in the configuration makes o-Ed's attribute a sure difference,
        // so its absence from a list comes from the rules and not from equal values.
        SetReferenceEdit(kOutputEdit, "1");
        CopyRecordText(WorkTable[kOutputEdit].edit, "0");
        CopyRecordText(WorkTable[vkd752::kAutotune].edit, WorkTable[vkd752::kAutotune].edit[0] == '1' ? "0" : "1");
        // If the wanted text is already in the configuration, writing it again would be no
        // difference; the reference is moved to "7" instead, which keeps the text and still makes
        // At count as changed.
        if (std::string(c.at) != WorkTable[vkd752::kAutotune].value)
            CopyRecordText(WorkTable[vkd752::kAutotune].value, c.at);
        else
            SetReferenceValue(vkd752::kAutotune, "7");  // changed all the same
        EXPECT_EQ(RunDialog(WriteChangedOperation), c.expected);
        // A third range means that the closing ran and added its two steps; they are taken off to
        // compare the walk alone.
        EXPECT_EQ(Watch.steps - (Watch.rangesSet.size() > 2 ? 2 : 0), c.steps);
        // Holds for the cases that put "1" in the configuration too: the value never went out.
        EXPECT_EQ(sim_->Get("At"), "0");
    }
}

// A written sensor type makes the instrument rebuild its input: the next request waits 960 ms.
TEST_F(BulkTransferTest, WriteChangedPausesAfterAnInputType)
{
    const Structure s{0, 0, 0, 20, 16, 0, 0, 1, 0, 0};
    SetStructure(s);
    RunDialog(ReadAllOperation);
    ASSERT_TRUE(Watch.ended);
    ConfirmWholeConfiguration();
    CopyRecordText(WorkTable[vkd752::kInputType].value, "19");
    // The second change supplies the request whose delay is measured; inF:0 comes after in.t:0 in
    // the sequence.
    CopyRecordText(WorkTable[vkd752::kFilter].value, "3");
    EXPECT_EQ(RunDialog(WriteChangedOperation), (std::vector<std::string>{"=in.t:0", "=inF:0"}));
    double replyAt = -1, nextAt = -1;
    // Finds the last reply before the second request. The first "rx" is passed over because no
    // reply has been seen yet; once the next "rx" sets nextAt, later entries change nothing.
    for (const auto& entry : sim_->Frames()) {
        if (entry.dir == "tx" && nextAt < 0)
            replyAt = entry.t;
        else if (entry.dir == "rx" && replyAt >= 0 && nextAt < 0 && entry.t > replyAt)
            nextAt = entry.t;
    }
    ASSERT_GE(replyAt, 0);
    ASSERT_GE(nextAt, 0);
    // Leaves 5 ms below the 960 for the timing of the log.
    EXPECT_GE(nextAt - replyAt, 955.0);
}

// The DISABLED_ prefix keeps GoogleTest from running it unless disabled tests are asked for
// explicitly.
TEST_F(BulkTransferTest, DISABLED_BenchRun)
{
    const std::string run = bench::Run();
    ASSERT_TRUE(bench::SetUp(*sim_));
    if (run != "read") {
        RunDialog(ReadAllOperation);  // the configuration to write: what the instrument holds
        ASSERT_TRUE(Watch.ended);
    }
    if (run == "changed") {  // a value of every Float24 row of the main block changed
        // Confirmed before the change, so the differences are exactly the values altered in
        // records 3 to 42.
        ConfirmWholeConfiguration();
        bench::ChangeFloatValues({{3, 42}});
    }
    // Taken before the run, since a write all can change the program's baud rate.
    const double baud = Network().baudRate;
    const std::vector<std::string> tokens = RunDialog(bench::OperationOf(run));
    ASSERT_TRUE(Watch.ended);
    ASSERT_GT(Watch.closableAt, Watch.openedAt);
    bench::Report("VKD752", run, tokens, sim_->Frames(), baud);
}

}  // namespace
