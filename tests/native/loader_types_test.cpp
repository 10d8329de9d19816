// The loader's type table and the matching of an instrument's name and version with its rows,
// and the simulator's identification models seen through that matching.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "loader/instrument_types.h"
#include "param_model.h"

namespace {

// The macro joins the literals next to it. Keeping the digits in a literal of their own also ends
// the last hex escape, which would otherwise take 752 in as further hex digits.
#define CYR "\xC2\xCA\xC4"  // the family prefix in Cyrillic letters, code page 1251

// Which configurators the loader's folder holds.
bool EveryProgram(int) { return true; }
bool AllButRow11(int row) { return row != 11; }
bool NoProgram(int) { return false; }

TEST(LoaderTypes, RowsCarryTheirFilesAndPrograms)
{
    // Sized by kInstrumentTypeCount: with a smaller count the list no longer compiles, and with a
    // larger one the extra rows hold null pointers, which fail against the table's texts.
    struct Row {
        const char* description;
        const char* file;
        const char* program;
        const char* folder;
    } rows[kInstrumentTypeCount] = {
        {"VKD740 - двухканальный измеритель V01.0013", "VKD740v010013.cfg", "VKD740v010013\\VKD7xx.exe", "VKD740"},
        {"VKD740 - двухканальный измеритель V01.0015...18", "VKD740v010015.cfg", "VKD740v010015\\VKD7xx.exe", "VKD740"},
        {"VKD741 - одноканальный измеритель-регулятор V01.0013", "VKD741v010013.cfg", "VKD741v010013\\VKD7xx.exe", "VKD741"},
        {"VKD741 - одноканальный измеритель-регулятор V01.0015...18", "VKD741v010015.cfg", "VKD741v010015\\VKD7xx.exe", "VKD741"},
        {"VKD742 - двухканальный измеритель-регулятор V01.0013", "VKD742v010013.cfg", "VKD742v010013\\VKD7xx.exe", "VKD742"},
        {"VKD742 - двухканальный измеритель-регулятор V01.0015...18", "VKD742v010015.cfg", "VKD742v010015\\VKD7xx.exe", "VKD742"},
        {"VKD742 - двухканальный измеритель-регулятор V02.0020...26", "VKD742v020020.cfg", "VKD742v020020\\VKD7xx.exe", "VKD742"},
        {"VKD640 - одноканальный ПИД-регулятор V02.0021", "VKD640v020021.cfg", "VKD640v020021\\VKD7xx.exe", "VKD640"},
        {"VKD750 - одноканальный ПИД-регулятор V02.0022", "VKD750v020022.cfg", "VKD750v020022\\VKD7xx.exe", "VKD750"},
        {"VKD740 - двухканальный измеритель V02.0022...26", "VKD740v020022.cfg", "VKD740v020022\\VKD7xx.exe", "VKD740"},
        {"VKD741 - одноканальный измеритель-регулятор V02.0024...25", "VKD741v020024.cfg", "VKD741v020024\\VKD7xx.exe", "VKD741"},
        {"VKD640 - одноканальный ПИД-регулятор V03.0022...23", "VKD640v030022.cfg", "VKD640v030022\\VKD7xx.exe", "VKD640"},
        {"VKD752 - ПИД-регулятор для упр. задвижками и клапанами V02.0025", "VKD752v020025.cfg", "VKD752v020025\\VKD7xx.exe", "VKD752"},
    };
    for (int i = 0; i < kInstrumentTypeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(InstrumentTypeTable[i].description, rows[i].description);
        EXPECT_STREQ(InstrumentTypeTable[i].settingsFile, rows[i].file);
        EXPECT_STREQ(InstrumentTypeTable[i].programPath, rows[i].program);
        EXPECT_STREQ(InstrumentTypeTable[i].workingDirectory, rows[i].folder);
        // Rows 7, 8, 11 and 12 are the VKD640, VKD750 and VKD752 entries. The newer firmware
        // begins at row 6, the first row of version V02; rows 0 to 5 are V01.
        EXPECT_EQ(WritesHeaderOnly(i), i == 7 || i == 8 || i == 11 || i == 12);
        EXPECT_EQ(IsNewerFirmwareRow(i), i >= 6);
    }
    // The list order groups the rows by instrument number: 640 is rows 7 and 11, 740 is 0, 1 and
    // 9, 741 is 2, 3 and 10. A list position is therefore not a row number and has to go through
    // this array.
    const int order[] = {7, 11, 0, 1, 9, 2, 3, 10, 4, 5, 6, 8, 12};
    for (int i = 0; i < kInstrumentTypeCount; ++i) EXPECT_EQ(kInstrumentTypeListOrder[i], order[i]) << i;
}

TEST(LoaderTypes, NameAndVersionChooseTheRow)
{
    // Row -1 means that no token occurs in the name. When listed is false the row was chosen by
    // its token alone, the version being none of those it lists. Cyrillic 740 with V01.0018 thus
    // lands on row 9, although row 1 lists that version, because row 1 is found by Latin letters.
    struct Case {
        const char* what;
        const char* name;
        const char* version;
        int row;
        bool listed;
    } cases[] = {
        {"VKD752 V02", "  " CYR "752", "V02.0025", 12, true},
        {"VKD752 V02.0000", "  " CYR "752", "V02.0000", 12, true},
        {"VKD752 unlisted version", "  " CYR "752", "V02.0023", 12, false},
        {"a Latin VKD752 is no type", "  VKD752", "V02.0025", -1, false},
        {"token after leading characters", "xxVKD740", "V01.0018", 1, true},
        {"Latin name, case ignored", "vkd741  ", "V01.0015", 3, true},
        {"Cyrillic name, case ignored", "  \xE2\xEA\xE4" "742", "V02.0021", 6, true},
        {"Cyrillic prefix never finds the V01 rows", "  " CYR "740", "V01.0018", 9, false},
        {"Latin prefix never finds the V02 rows", "VKD740  ", "V02.0026", 1, false},
        {"the first row whose token occurs wins", "2VKD1   ", "V01.0013", 2, true},
        {"V01.0017 is not listed", "VKD742  ", "V01.0017", 5, false},
        // Rows 7 and 11 share their token: the version chooses between them.
        {"VKD640 V02", "  " CYR "640", "V02.0021", 7, true},
        {"VKD640 V03", "  " CYR "640", "V03.0023", 11, true},
        {"VKD640 of neither list", "  " CYR "640", "V04.0001", 7, false},
        {"version compared over 8 characters", "  " CYR "640", "V03.0022xx", 11, true},
        {"VKD750 V02.0022 stays on its own row", "  " CYR "750", "V02.0022", 8, true},
        {"no token", "  TRM999", "V02.0025", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IdentifiedRow found = IdentifyRow(c.name, c.version, EveryProgram);
        EXPECT_EQ(found.row, c.row);
        if (c.row >= 0) {
            EXPECT_EQ(found.listed, c.listed);
        }
    }
    // matchAt is the offset of the token in the name: two characters stand before VKD740.
    EXPECT_EQ(IdentifyRow("xxVKD740", "V01.0018", EveryProgram).matchAt, 2u);
}

// A later row that lists the version is taken only while its configurator is there; otherwise
// the first row whose token occurs, with the firmware warning.
TEST(LoaderTypes, ALaterRowIsChosenOnlyWithItsProgram)
{
    // The name is the same throughout and its token belongs to rows 7 and 11. V03.0022 is not
    // listed by row 7, so row 11 is taken if its program is there, else row 7 with listed false.
    // V02.0021 is listed by row 7, so the answer of NoProgram makes no difference.
    const struct {
        const char* what;
        RowProgramPresent present;
        const char* version;
        int row;
        bool listed;
    } cases[] = {
        {"V03 with row 11's program", EveryProgram, "V03.0022", 11, true},
        {"V03 without it", AllButRow11, "V03.0022", 7, false},
        {"V02 needs no later row", NoProgram, "V02.0021", 7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const IdentifiedRow found = IdentifyRow("  " CYR "640", c.version, c.present);
        EXPECT_EQ(found.row, c.row);
        EXPECT_EQ(found.listed, c.listed);
        // Both rows share the token, so it is found behind the two leading blanks whichever row is
        // chosen.
        EXPECT_EQ(found.matchAt, 2u);
    }
}

TEST(LoaderTypes, EchoedAddressesFromV020021To26)
{
    for (const char* version : {"V02.0021", "V02.0022", "V02.0023", "V02.0024", "V02.0025", "V02.0026"})
        EXPECT_TRUE(VersionEchoesAddress(version)) << version;
    // V02.0020 and V02.0027 lie just outside the range. The lower-case v02.0021 is refused as
    // well: case counts here, unlike in the instrument's name.
    for (const char* version : {"V02.0020", "V02.0019", "V02.0015", "V02.0027", "v02.0021"})
        EXPECT_FALSE(VersionEchoesAddress(version)) << version;
}

// Each identification model of the simulator is found as the row it plays.
TEST(LoaderTypes, SimulatedInstrumentsAreFoundAsTheirRows)
{
    // The model's name does not settle its row: VKD741-V01.0013 and VKD742-V01.0013 are both found
    // at row 2.
    const struct {
        const char* model;
        int row;
    } models[] = {
        {"VKD740-V01.0013", 0}, {"VKD740-V01", 1}, {"VKD741-V01.0013", 2}, {"VKD741-V01", 3},
        {"VKD742-V01.0013", 2}, {"VKD742-V01", 5}, {"VKD742-V02", 6},      {"VKD640-V02", 7},
        {"VKD750-V02", 8},      {"VKD740-V02", 9}, {"VKD741-V02", 10},     {"VKD640-V03", 11},
        {"VKD752", 12},
    };
    for (const auto& m : models) {
        SCOPED_TRACE(m.model);
        const vkdsim::ModelDef* model = vkdsim::FindModel(m.model);
        // A null model would be dereferenced below, so the whole test stops here and the remaining
        // models go unchecked.
        ASSERT_NE(model, nullptr);
        std::string dev, ver;
        for (std::size_t i = 0; i < model->paramCount; ++i) {
            // dev is compared over three characters, ver over four including its blank; if several
            // parameters matched, the last would win.
            if (std::strncmp(model->params[i].mnemonic, "dev", 3) == 0) dev = model->params[i].defaultValue;
            if (std::strncmp(model->params[i].mnemonic, "ver ", 4) == 0) ver = model->params[i].defaultValue;
        }
        const IdentifiedRow found = IdentifyRow(dev.c_str(), ver.c_str(), EveryProgram);
        EXPECT_EQ(found.row, m.row);
        EXPECT_TRUE(found.listed);
    }
}

}  // namespace
