#include "vkd640_autotune.h"

#include <iterator>

#include "shell/autotune/autotune_ids.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

// P, i and d go back to the instrument only under PID regulation; inF and CP in any case.
const AutotuneSetting kSettings[] = {
    {kProportional, kNoIndexTag, false, true},
    {kIntegral, kNoIndexTag, false, true},
    {kDerivative, kNoIndexTag, false, true},
    {kFilter, kNoIndexTag, false, false},
    {kControlPeriod, kNoIndexTag, false, false, false, IDC_AT_CP_BEFORE},
    {kRamp, kNoIndexTag, false, false, true},
};

// Page LvoP's PV field, At list and SP field.
constexpr int kLvopPvField = 1146;
constexpr int kLvopAutotuneList = 1357;
constexpr int kLvopSetpointField = 1154;

}  // namespace

const AutotuneModel Autotune{
    .runStopRecord = kRunStop,
    .autotuneRecord = kAutotune,
    .controlModeRecord = kControlMode,
    .measuredRecord = kPV,
    .plainTag = kNoIndexTag,
    .settings = kSettings,
    .settingCount = static_cast<int>(std::size(kSettings)),
    .setpointRecord = kSP,
    .heldValueRecord = 0,
    .pageMeasuredField = kLvopPvField,
    .pageAutotuneList = kLvopAutotuneList,
    .pageSetpointField = kLvopSetpointField,
    .readsControlModeAtOpen = true,
    .statusShowsSteps = true,
};

}  // namespace vkd640
