// Pages LvoU 1 and LvoU 2: a logic unit's setpoint limits, its comparator (key output) or its
// DAC (analog output) with control method, proportional band and registration range. The
// output-mode rules decide which rows are usable.
#include <cstdlib>

#include "io_pages.h"
#include "vkd742_records.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"

namespace vkd742 {
namespace {

const wchar_t* const kComparatorItems[] = {L"Комп-тор выкл.", L"Обр. упр. нагрев.", L"Пр. упр. холод.",
                                           L"П-образн. сраб.", L"U-образн. сраб."};
const wchar_t* const kErrorStateItems[] = {L"oFF", L"on"};
// The position in this list is the mode itself: ApplyDacModeSelection stores the selected index as
// the cached dAC key, and the rules take 0 (Pv) as registration and 1 (o) as the P-regulator.
// Another order would switch the wrong rows.
const wchar_t* const kDacModeItems[] = {L"Pv", L"o"};
const wchar_t* const kControlKindItems[] = {L"HEAt", L"CooL"};

// Whole seconds: the instrument takes 0..250. Both channels store them as typed, so that a
// value out of range is refused when written, never cut to fit.
constexpr int32_t kLongestDelay = 250;

// One table body serves both channels: `n` is pasted into the control ids, so it has to be a
// literal digit, `tag` addresses the channel and `o` shifts each record from the first channel's
// block to its own. With n = 2 and o = kSecondBlockOffset the first row becomes IDC_LVOU2_SLL over
// record kSetpointLow + kSecondBlockOffset. Only the four delay rows carry the bounds 0 and
// kLongestDelay.
#define OUTPUT_PARAMS(n, tag, o)                                                              \
  {                                                                                           \
    {IDC_LVOU##n##_SLL, IDC_LVOU##n##_SLL_FIELD, kSetpointLow + (o), tag, ParamShape::Field,  \
     IDC_LVOU##n##_SLL_EDIT_ATTR, IDC_LVOU##n##_SLL_OWNER_ATTR, true},                        \
        {IDC_LVOU##n##_SLH, IDC_LVOU##n##_SLH_FIELD, kSetpointHigh + (o), tag, ParamShape::Field, \
         IDC_LVOU##n##_SLH_EDIT_ATTR, IDC_LVOU##n##_SLH_OWNER_ATTR, true},                    \
        {IDC_LVOU##n##_CMP, IDC_LVOU##n##_CMP_LIST, kComparator + (o), tag, ParamShape::List,  \
         IDC_LVOU##n##_CMP_EDIT_ATTR, IDC_LVOU##n##_CMP_OWNER_ATTR},                          \
        {IDC_LVOU##n##_HYS, IDC_LVOU##n##_HYS_FIELD, kHysteresis + (o), tag, ParamShape::Field, \
         IDC_LVOU##n##_HYS_EDIT_ATTR, IDC_LVOU##n##_HYS_OWNER_ATTR, true},                    \
        {IDC_LVOU##n##_DON, IDC_LVOU##n##_DON_FIELD, kOnDelay + (o), tag, ParamShape::Field,  \
         IDC_LVOU##n##_DON_EDIT_ATTR, IDC_LVOU##n##_DON_OWNER_ATTR, false, false, true, 0, kLongestDelay}, \
        {IDC_LVOU##n##_DOF, IDC_LVOU##n##_DOF_FIELD, kOffDelay + (o), tag, ParamShape::Field, \
         IDC_LVOU##n##_DOF_EDIT_ATTR, IDC_LVOU##n##_DOF_OWNER_ATTR, false, false, true, 0, kLongestDelay}, \
        {IDC_LVOU##n##_TON, IDC_LVOU##n##_TON_FIELD, kOnHold + (o), tag, ParamShape::Field,   \
         IDC_LVOU##n##_TON_EDIT_ATTR, IDC_LVOU##n##_TON_OWNER_ATTR, false, false, true, 0, kLongestDelay}, \
        {IDC_LVOU##n##_TOF, IDC_LVOU##n##_TOF_FIELD, kOffHold + (o), tag, ParamShape::Field,  \
         IDC_LVOU##n##_TOF_EDIT_ATTR, IDC_LVOU##n##_TOF_OWNER_ATTR, false, false, true, 0, kLongestDelay}, \
        {IDC_LVOU##n##_OER, IDC_LVOU##n##_OER_LIST, kErrorState + (o), tag, ParamShape::List, \
         IDC_LVOU##n##_OER_EDIT_ATTR, IDC_LVOU##n##_OER_OWNER_ATTR},                          \
        {IDC_LVOU##n##_DAC, IDC_LVOU##n##_DAC_LIST, kDacMode + (o), tag, ParamShape::List,    \
         IDC_LVOU##n##_DAC_EDIT_ATTR, IDC_LVOU##n##_DAC_OWNER_ATTR},                          \
        {IDC_LVOU##n##_CTL, IDC_LVOU##n##_CTL_LIST, kControlKind + (o), tag, ParamShape::List, \
         IDC_LVOU##n##_CTL_EDIT_ATTR, IDC_LVOU##n##_CTL_OWNER_ATTR},                          \
        {IDC_LVOU##n##_XP, IDC_LVOU##n##_XP_FIELD, kProportionalBand + (o), tag, ParamShape::Field, \
         IDC_LVOU##n##_XP_EDIT_ATTR, IDC_LVOU##n##_XP_OWNER_ATTR, true},                      \
        {IDC_LVOU##n##_ANL, IDC_LVOU##n##_ANL_FIELD, kRegistrationLow + (o), tag, ParamShape::Field, \
         IDC_LVOU##n##_ANL_EDIT_ATTR, IDC_LVOU##n##_ANL_OWNER_ATTR, true},                    \
        {IDC_LVOU##n##_ANH, IDC_LVOU##n##_ANH_FIELD, kRegistrationHigh + (o), tag, ParamShape::Field, \
         IDC_LVOU##n##_ANH_EDIT_ATTR, IDC_LVOU##n##_ANH_OWNER_ATTR, true},                    \
  }

const PageParam kLvou1Params[] = OUTPUT_PARAMS(1, kChannel1, 0);
// The offset has to agree with what ChannelRecord adds for channel 1, because the hooks below
// recognise a row by comparing its record with ChannelRecord's result.
const PageParam kLvou2Params[] = OUTPUT_PARAMS(2, kChannel2, kSecondBlockOffset);
#undef OUTPUT_PARAMS

// The four lists here are the ParamShape::List rows of OUTPUT_PARAMS; both pages share the item
// arrays and differ only in their control ids.
#define OUTPUT_LISTS(n)                                                                              \
  {                                                                                                  \
    {IDC_LVOU##n##_CMP_LIST, kComparatorItems}, {IDC_LVOU##n##_OER_LIST, kErrorStateItems},          \
        {IDC_LVOU##n##_DAC_LIST, kDacModeItems}, { IDC_LVOU##n##_CTL_LIST, kControlKindItems }       \
  }
const ValueListItems kLvou1Lists[] = OUTPUT_LISTS(1);
const ValueListItems kLvou2Lists[] = OUTPUT_LISTS(2);
#undef OUTPUT_LISTS

bool IsTiming(int channel, int record) {
  for (int timing : {kOnDelay, kOffDelay, kOnHold, kOffHold})
    if (record == ChannelRecord(channel, timing)) return true;
  return false;
}

// The range check of the protocol follows a refusal here; a fraction is refused first.
bool RefuseWrite(int channel, const PageParam& param) {
  // The order of the two tests matters: the whole-number check runs only for the four delays, so a
  // setpoint limit or hysteresis with a fraction is not refused here.
  return IsTiming(channel, param.record) && RefuseNonIntegerValue();
}

// Only a read or write of this channel's dAC changes which rows are usable; a null parameter and
// the other records are passed over.
void AfterTransfer(int channel, const PageParam* param, int command) {
  if (!param || param->record != ChannelRecord(channel, kDacMode)) return;
  // While the page exists the mode is taken from its list, not from the table, so the list has to
  // show the transferred value by now.
  if (command == ReadParamCommand || command == WriteParamCommand) ApplyDacModeSelection(channel);
}

// The rows follow the user's DAC choice at once, before anything is written.
bool AfterListChange(int channel, const PageParam& param) {
  // The selected index goes into the cached key even though nothing is written yet. Choosing Pv
  // (0) on an analog output enables the registration range and disables control method and
  // proportional band; on a key output the DAC rows stay disabled whatever is chosen.
  if (param.record == ChannelRecord(channel, kDacMode)) ApplyDacModeSelection(channel);
  return true;
}

// The rules on the page once it is made; a later load leaves the rows as they are.
constexpr wchar_t kRulesAppliedProp[] = L"vkd742.outputRulesApplied";
// The mark is a property of the window, so a page created anew gets the rules again and the two
// pages never share a mark. Its value only has to be non-null, as GetPropW returns null for a
// missing property. It is set before the rules run, so a load arriving meanwhile would stop at the
// check.
void ApplyRulesOnCreation(HWND page, int channel) {
  if (GetPropW(page, kRulesAppliedProp)) return;
  SetPropW(page, kRulesAppliedProp, reinterpret_cast<HANDLE>(1));
  ApplyDacModeSelection(channel);
}

// The hooks receive no channel number, so each wrapper fixes it: suffix 1 stands for channel 0,
// suffix 2 for channel 1.
void AfterTransfer1(HWND, const PageParam* param, int, int command) { AfterTransfer(0, param, command); }
void AfterTransfer2(HWND, const PageParam* param, int, int command) { AfterTransfer(1, param, command); }
bool AfterListChange1(HWND, const PageParam& param) { return AfterListChange(0, param); }
bool AfterListChange2(HWND, const PageParam& param) { return AfterListChange(1, param); }
bool RefuseWrite1(HWND, const PageParam& param) { return RefuseWrite(0, param); }
bool RefuseWrite2(HWND, const PageParam& param) { return RefuseWrite(1, param); }
void AfterLoad1(HWND page) { ApplyRulesOnCreation(page, 0); }
void AfterLoad2(HWND page) { ApplyRulesOnCreation(page, 1); }

const PageProtocol kLvou1Protocol{kLvou1Params, static_cast<int>(std::size(kLvou1Params)), AfterTransfer1,
                                  AfterListChange1, KeepOrigin, RefuseWrite1};
const PageProtocol kLvou2Protocol{kLvou2Params, static_cast<int>(std::size(kLvou2Params)), AfterTransfer2,
                                  AfterListChange2, KeepOrigin, RefuseWrite2};
// Each form must combine the protocol, lists and load hook of one channel, since the output rules
// look up the rows to switch through it.
const PageForm kLvou1Form{kLvou1Protocol, kLvou1Lists, IDC_LVOU1_ATTR_HEADING, {}, {}, AfterLoad1};
const PageForm kLvou2Form{kLvou2Protocol, kLvou2Lists, IDC_LVOU2_ATTR_HEADING, {}, {}, AfterLoad2};

}  // namespace

// Channels count from zero here, and any value other than 0 gives the second form.
const PageForm& OutputPageForm(int channel) { return channel == 0 ? kLvou1Form : kLvou2Form; }

INT_PTR CALLBACK Lvou1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows expects a window's properties to be removed before it is gone; the message still goes
  // on to the common page handling.
  if (message == WM_DESTROY) RemovePropW(page, kRulesAppliedProp);
  return PageFormMessage(page, kLvou1Form, message, wParam, lParam);
}
INT_PTR CALLBACK Lvou2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) RemovePropW(page, kRulesAppliedProp);
  return PageFormMessage(page, kLvou2Form, message, wParam, lParam);
}

}  // namespace vkd742
