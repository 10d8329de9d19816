// The VKD741's access-level view: its six pages described for the family's routine. The rows
// without lists (iLU, i2-0, i2-1) are read at the factory level only.
#include <iterator>

#include "access_view.h"
#include "io_pages.h"
#include "vkd741_pages.h"
#include "vkd741_records.h"

namespace vkd741 {
namespace {

using vkd742::DacOutput1;
using vkd742::DacRegistration1;
using vkd742::DacRegulator1;
using vkd742::DacOutput2;
using vkd742::Input1Sensor;
using vkd742::Input1Signal;
using vkd742::KeyOutput1;
using vkd742::ListSet;
using vkd742::Lists;
using vkd742::PageView;
using vkd742::ViewOf;
using vkd742::ViewRow;

const ViewRow kLvopView[] = {{kSP, kChannel1, 1194}, {kReturnTime, kNoIndexTag, 1202}};
// LuPV, r-L and r.oUt have lists beside them but no attributes the program exchanges.
constexpr int kLvopOperatorHidden[] = {1190, 1191, 1331, 1332, 1335, 1336};
constexpr int kLvopUserHidden[] = {1332, 1336};

const ViewRow kLvinView[] = {
    {kInputType, kChannel1, 1204},
    {kDisplayPrecision, kChannel1, 1206, Input1Sensor},
    {kLogicInput, kChannel1, 0, vkd742::Always, true, vkd742::Never, false},
    {kDecimalPoint, kChannel1, 1210, Input1Signal},
    {kLowLimit, kChannel1, 1212, Input1Signal},
    {kHighLimit, kChannel1, 1214, Input1Signal},
    {kSquareRoot, kChannel1, 1216, Input1Signal},
    {kShift, kChannel1, 1218},
    {kSlope, kChannel1, 1220},
    {kFilterBand, kChannel1, 1222},
    {kFilter, kChannel1, 1224},
};

const ViewRow kLvouView[] = {
    {kSetpointLow, kChannel1, 1248},
    {kSetpointHigh, kChannel1, 1250},
    {kComparator, kChannel1, 1252, KeyOutput1},
    {kHysteresis, kChannel1, 1254, KeyOutput1},
    {kOnDelay, kChannel1, 1256, KeyOutput1},
    {kOffDelay, kChannel1, 1258, KeyOutput1},
    {kOnHold, kChannel1, 1260, KeyOutput1},
    {kOffHold, kChannel1, 1262, KeyOutput1},
    {kErrorState, kChannel1, 1264},
    {kDacMode, kChannel1, 1266, DacOutput1},
    {kControlKind, kChannel1, 1268, DacRegulator1},
    {kProportionalBand, kChannel1, 1270, DacRegulator1},
    {kRegistrationLow, kChannel1, 1272, DacRegistration1},
    {kRegistrationHigh, kChannel1, 1274, DacRegistration1},
};

// i1-0 and i1-1 only with the analog output; the second output's points have no lists and are
// read at the factory level only. The page counts as read once i2-1 was: never at the user level,
// so that the user-level view reads the calibration attributes each time until read all has run.
const ViewRow kCalibrationView[] = {
    {kCompensation, kNoIndexTag, 1312},
    {kCurrent1Low, kNoIndexTag, 1314, DacOutput1, true, KeyOutput1},
    {kCurrent1High, kNoIndexTag, 1316, DacOutput1, true, KeyOutput1},
    {kCurrent2Low, kNoIndexTag, 0, DacOutput2, true, vkd742::Never, false},
    {kCurrent2High, kNoIndexTag, 0, DacOutput2, true, vkd742::Never, false},
};

void ApplyInputRules() { vkd742::ApplyInputTypeRules(0); }
void ApplyOutputRules() { vkd742::ApplyDacModeSelection(0); }

// In PageType order; the LvoU page has the flag 0x08 (0x04 is the VKD740's second input).
const PageView kPageViews[] = {
    ViewOf(kLvopView, 0x01, 284, 285, 0, vkd742::NoClosingRule, false, Lists(kLvopOperatorHidden),
           Lists(kLvopUserHidden)),
    ViewOf(kLvinView, 0x02, 286, 0, 0, ApplyInputRules),
    ViewOf(kLvouView, 0x08, 288, 0, 0, ApplyOutputRules),
    ViewOf(vkd742::CommViewRows, 0x20, 290),
    ViewOf(kCalibrationView, 0x40, 291, 0, kCurrent2High, vkd742::ApplyCalibrationOutputRules, true),
    ViewOf(vkd742::SecrViewRows, 0x80, 292),
};
static_assert(std::size(kPageViews) == kPageCount, "a view per page");

}  // namespace

void ApplyPageAccessLevel() { vkd742::ApplyAccessView(kPageViews, kPageCount); }

}  // namespace vkd741
