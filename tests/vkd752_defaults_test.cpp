// Command 110 "Новый": the factory values of the VKD752 against the Default column of its
// record list, the kept records, the attributes by access level and the keys.
#include "factory_defaults.h"
#include "link_transaction_helpers.h"
#include "vkd752_pages.h"

#include <cstring>
#include <string>

namespace {

// Records 0..100: the Default column; null where the command leaves the record alone, and
// record 7 the kept sensor type.
const char* const kDefaultColumn[101] = {
    nullptr, nullptr,  nullptr,  "30.0",   "0",     "0",     nullptr, nullptr, "1",     "1",
    "0.0",   "100.0",  "-199.9", "3000.0", "0.0",   "1.000", "0",     "0.0",   "1.0",   "1.0",
    "0",     "0",      "10.0",   "0.0",    "0",     "1",     "0.0",   "0",     "1.0",   "0",
    "0",     "30.0",   "100.0",  "20.0",   "0.0",   "0",     "100",   "100.0", "0",     "0",
    "0",     "0",      "10.0",   "0",      "0",     "8",     "20",    nullptr, nullptr, nullptr,
    nullptr, nullptr,  nullptr,  nullptr,  nullptr, "0",     "0",     nullptr, nullptr, "0",
    "0",     "0",      nullptr,  "1",      "0",     "0",     "0",     "0",     "100",   nullptr,
    nullptr, nullptr,  nullptr,  nullptr,  nullptr, "30",    "0.0",   "0.0",   "0",     "0.0",
    "0.0",   "0.0",    "0.0",    "0.000",  "0.000", "0.0",   "20",    "1.10",  "0",     "0",
    "0.0",   "0.000",  "",       "2",      nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr,
};

// Each record starts with marker texts, so a test can tell a record the command wrote from one it
// left alone. The key cache gets seeds that differ from the results expected of the command.
class FactoryDefaultsTest : public linktest::LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        for (int r = 0; r < kRecordCount; ++r) {
            // The edit and owner markers differ from each other and from the "0" and "1" the tests
            // expect, so an untouched or swapped attribute shows up.
            CopyRecordText(WorkTable[r].value, "kept");
            CopyRecordText(WorkTable[r].edit, "7");
            CopyRecordText(WorkTable[r].owner, "8");
        }
        // Entries 7 and 108 must come back as the texts "5" and "22", although both records hold
        // "kept": the sensor types are taken from this cache, not from the record text.
        KeyParamCache[7] = 5;
        KeyParamCache[108] = 22;
        // Nonzero, so that the reset to 0 can be seen.
        KeyParamCache[27] = 1;
        KeyParamCache[41] = 30;
    }
    void TearDown() override
    {
        ::Run.CurrentAccessLevel = OperatorLevel;
        LinkTest::TearDown();
    }
    static int Word(int offset)
    {
        // Record 0 holds binary integers in its value text; memcpy reads one at any byte offset
        // without alignment trouble.
        int word = 0;
        std::memcpy(&word, WorkTable[0].value + offset, sizeof word);
        return word;
    }
};

TEST_F(FactoryDefaultsTest, NewLoadsTheDefaultColumnAndKeepsTheSensorTypes)
{
    ::Run.CurrentAccessLevel = UserLevel;
    vkd752::LoadFactoryDefaults();
    // Starts at 1 because record 0 is checked as integers further down.
    for (int r = 1; r <= 100; ++r) {
        const char* expected = r == 7 ? "5" : kDefaultColumn[r] ? kDefaultColumn[r] : "kept";
        EXPECT_STREQ(WorkTable[r].value, expected) << r;
    }
    // Input 2's twins take input 1's texts, its type kept; 144 and above are left alone but
    // the graph points.
    for (int r = 102; r <= 201; ++r) {
        const char* expected = "kept";
        if (r == 108)
            expected = "22";
        else if (r >= 109 && r <= 143)
            expected = kDefaultColumn[r - 101];
        else if (r >= 181 && r <= 200)
            expected = "0.0";
        EXPECT_STREQ(WorkTable[r].value, expected) << r;
    }
    EXPECT_STREQ(WorkTable[92].value, "");
    EXPECT_EQ(Word(4), 32000);
    EXPECT_EQ(Word(8), 1);
    // The cache must agree with the texts just loaded: entries 27 and 41 drop from 1 and 30 to 0,
    // and 25 becomes 1, as in the column.
    EXPECT_EQ(KeyParamCache[27], 0);
    EXPECT_EQ(KeyParamCache[41], 0);
    EXPECT_EQ(KeyParamCache[25], 1);
}

TEST_F(FactoryDefaultsTest, AttributesChangeAtTheUserAndFactoryLevelsOnly)
{
    const struct {
        int level;
        bool changes;
    } levels[] = {{OperatorLevel, false}, {UserLevel, true}, {FactoryLevel, true}};
    for (const auto& level : levels) {
        SCOPED_TRACE(level.level);
        // Puts the markers back for each level. Otherwise the attributes written at UserLevel
        // would remain, and the FactoryLevel pass would succeed even if the command changed
        // nothing.
        SetUp();
        ::Run.CurrentAccessLevel = level.level;
        vkd752::LoadFactoryDefaults();
        // Many rows sit in pairs at the edges of the changed ranges, such as 46 and 47, 143 and
        // 144, 200 and 201.
        const struct {
            int record;
            const char* attribute;  // at the user and factory levels; null: kept
        } rows[] = {
            {1, nullptr},  {2, "0"},    {3, "1"},     {6, "1"},   {7, "1"},   {46, "1"},  {47, nullptr},
            {50, nullptr}, {51, nullptr}, {55, "1"},  {62, nullptr}, {69, nullptr}, {93, "1"}, {94, nullptr},
            {102, nullptr}, {103, "0"}, {108, "1"},   {143, "1"}, {144, nullptr}, {181, "1"}, {200, "1"},
            {201, nullptr},
        };
        for (const auto& row : rows) {
            // Both attributes get the same text when they change: record 103 ends as "0" and "0"
            // at UserLevel, but stays "7" and "8" at OperatorLevel.
            const char* edit = level.changes && row.attribute ? row.attribute : "7";
            const char* owner = level.changes && row.attribute ? row.attribute : "8";
            EXPECT_STREQ(WorkTable[row.record].edit, edit) << row.record;
            EXPECT_STREQ(WorkTable[row.record].owner, owner) << row.record;
        }
    }
}

}  // namespace
