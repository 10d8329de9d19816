// The VKD640's re-reads against the simulated VKD640: after a new input type and after dP was
// written they read what the instrument rescaled, in order, with or without the attributes.
#include "shell/app/access_levels.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/value_fields.h"
#include "vkd640_settings_fixture.h"

using namespace vkd640test;
using namespace vkd640;

namespace {

using RereadTest = SettingsPageTest;

// Each case names an input type, alarm and output kind, and the access level. Type 5 makes the run
// ask for dPt; type 22 asks for dP, in-L and in-H instead. An Attr request follows each value only
// when AutoReadMode is 1 and the level is UserLevel: the second case has the mode on at
// OperatorLevel and sends none.
TEST_F(RereadTest, InputTypeRereadReadsWhatTheTypeAlarmAndOutputLeave)
{
    const struct {
        int type, alarm, output1, level, autoRead;
        Names requests;
    } cases[] = {
        {5, 0, 0, UserLevel, 0, {"SP", "dPt", "SL-L", "SL-H", "SH", "Fb"}},
        {22, 2, 1, OperatorLevel, 1, {"SP", "dP", "in-L", "in-H", "SL-L", "SL-H", "SH", "Fb", "AL-d", "AL-H", "HYSt"}},
        {5, 0, 0, UserLevel, 1, {"SP", "Attr", "dPt", "Attr", "SL-L", "Attr", "SL-H", "Attr", "SH", "Attr", "Fb", "Attr"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        SetKey(kInputType, c.type);
        SetKey(kAlarmType, c.alarm);
        SetKey(kOutput1Kind, c.output1);
        ::Run.CurrentAccessLevel = c.level;
        AutoReadMode = static_cast<uint8_t>(c.autoRead);
        MakePage(IDD_SELF_PAGE, SelfPageDlgProc);
        // Cleared after the page is made, so the comparison sees only what the worker thread asks
        // for.
        sim_->Clear();
        RunWorker(Input1TypeRereadThread, ReadAllOperation);
        EXPECT_EQ(Requests(), c.requests);
        DestroyWindow(page_);
    }
}

TEST_F(RereadTest, DecimalPointRereadReadsTheSixteenScaledValuesWithoutAttributes)
{
    // With no alarm chosen the run still asks for AL-d, AL-H and HYSt: this list is fixed, unlike
    // the one after a new input type.
    SetKey(kAlarmType, 0);
    sim_->Set("SL-H", "750.0");
    MakePage(IDD_SELF_PAGE, SelfPageDlgProc);
    RunWorker(Input1DecimalPointRereadThread, ReadAllOperation);
    EXPECT_EQ(Requests(), (Names{"SP", "in-L", "in-H", "SL-L", "SL-H", "SH", "Fb", "An-L", "An-H", "AL-d", "AL-H", "vSP",
                                 "HYSt", "P", "db", "LbAb"}));
    EXPECT_EQ(std::stod(WorkTable[kSetpointHigh].value), 750.0);
}

TEST_F(RereadTest, AnInputTypeWrittenIsPaintedWrittenWhenTheRereadEnds)
{
    SetKey(kInputType, 5);
    MakePage(IDD_SELF_PAGE, SelfPageDlgProc);
    ParamInfoTable[kInputType].valueColour = PlainColour;
    // InputTypeWritten works once: the run that finds it set paints the type and zeroes it, so the
    // second run below starts with 0 and leaves the colour alone.
    InputTypeWritten = 1;
    RunWorker(Input1TypeRereadThread, ReadAllOperation);
    EXPECT_EQ(ParamInfoTable[kInputType].valueColour, static_cast<uint32_t>(WrittenColour));
    EXPECT_EQ(InputTypeWritten, 0);
    // Only chosen (auto-write off): the type keeps its colour.
    ParamInfoTable[kInputType].valueColour = PlainColour;
    RunWorker(Input1TypeRereadThread, ReadAllOperation);
    EXPECT_EQ(ParamInfoTable[kInputType].valueColour, static_cast<uint32_t>(PlainColour));
}

}  // namespace
