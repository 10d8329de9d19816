/*
 * Ties the shell's autotuning to the VKD752's records and to the controls of its LvoP page, as
 * constant data only.
 */
#include "vkd752_autotune.h"

#include <iterator>

#include "page_ids.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// The filter belongs to input 1, which is index 0.
constexpr uint16_t kInput1Tag = 0;

// Only the filter is tied to an input and carries its index; the other four settings use
// kNoIndexTag.
const AutotuneSetting kSettings[] = {
    {kProportional, kNoIndexTag, false, true},
    {kIntegral, kNoIndexTag, false, true},
    {kDerivative, kNoIndexTag, false, true},
    {kFilter, kInput1Tag, false, false},
    {kFastApproach, kNoIndexTag, true, false},
};

}  // namespace

// The settings are passed by address with a computed count, so a row added to kSettings needs no
// change here.
const AutotuneModel Autotune{
    .runStopRecord = kRunStop,
    .autotuneRecord = kAutotune,
    .controlModeRecord = kControlMode,
    .measuredRecord = kPV,
    .plainTag = kNoIndexTag,
    .settings = kSettings,
    .settingCount = static_cast<int>(std::size(kSettings)),
    .setpointRecord = kSP,
    .heldValueRecord = kHeldValue,
    .pageMeasuredField = IDC_LVOP_PV1_FIELD,
    .pageAutotuneList = IDC_LVOP_AT_LIST,
    .pageSetpointField = IDC_LVOP_SP_FIELD,
};

}  // namespace vkd752
