// The VKD740's access-level view: its own LvoP and calibration pages and the family's input, Comm
// and secrecy pages, described for the family's routine. SP1, SP2, diSP and the second
// output's calibration points have no lists: their attributes are only read.
#include <iterator>

#include "access_view.h"
#include "io_pages.h"
#include "vkd740_pages.h"
#include "vkd740_records.h"

namespace vkd740 {
namespace {

using vkd742::DacOutput1;
using vkd742::DacOutput2;
using vkd742::Lists;
using vkd742::PageView;
using vkd742::ViewOf;
using vkd742::ViewRow;

constexpr auto kAlways = vkd742::Always;
constexpr auto kNever = vkd742::Never;

const ViewRow kLvopView[] = {
    {kSP, kChannel1, 0, kAlways, true, kNever, false},
    {kSP2, kChannel2, 0, kAlways, true, kNever, false},
    {kDisplayMode, kNoIndexTag, 0, kAlways, true, kNever, false},
    {kReturnTime, kNoIndexTag, 1202},
};
// LuPV of both inputs has lists beside it but no attributes the program exchanges.
constexpr int kLvopOperatorHidden[] = {1190, 1191, 1196, 1197};

const ViewRow kCalibrationView[] = {
    {kCompensation, kNoIndexTag, 1312},
    {kCurrent1Low, kNoIndexTag, 0, DacOutput1},
    {kCurrent1High, kNoIndexTag, 0, DacOutput1},
    {kCurrent2Low, kNoIndexTag, 0, DacOutput2},
    {kCurrent2High, kNoIndexTag, 0, DacOutput2},
};

void ApplyInput1Rules() { vkd742::ApplyInputTypeRules(0); }
void ApplyInput2Rules() { vkd742::ApplyInputTypeRules(1); }

// In PageType order.
const PageView kPageViews[] = {
    ViewOf(kLvopView, 0x01, 284, 285, 0, vkd742::NoClosingRule, false, Lists(kLvopOperatorHidden)),
    ViewOf(vkd742::Lvin1ViewRows, 0x02, 286, 0, 0, ApplyInput1Rules),
    ViewOf(vkd742::Lvin2ViewRows, 0x04, 287, 0, 0, ApplyInput2Rules),
    ViewOf(vkd742::CommViewRows, 0x20, 290),
    // The calibration page counts as read only once i2-1 was read: with a key output 2 never.
    ViewOf(kCalibrationView, 0x40, 291, 0, kCurrent2High, vkd742::ApplyCalibrationOutputRules, true),
    ViewOf(vkd742::SecrViewRows, 0x80, 292),
};
static_assert(std::size(kPageViews) == kPageCount, "a view per page");

}  // namespace

void ApplyPageAccessLevel() { vkd742::ApplyAccessView(kPageViews, kPageCount); }

}  // namespace vkd740
