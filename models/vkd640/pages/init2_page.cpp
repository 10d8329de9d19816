// Page Init II: the input filter, the second output's range, the additional input, the
// comparator, the control direction and the control pulse period. Its own: the ranges of inF
// and CP, the comparator's rows by the output kind and ALt, the comparator re-read after a
// written ALt and the run state read back after a written Ev-1.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "link/transaction.h"
#include "lvop_init_pages.h"
#include "page_ids.h"
#include "vkd640_rules.h"
#include "shell/transfer/box_owner.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/alarm_type_rule.h"
#include "shell/pages/page_form.h"
#include "shell/transfer/transfer_display.h"
#include "shell/transfer/worker_slot.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

constexpr uint16_t kTag = kNoIndexTag;
constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;
constexpr bool kCommaToPoint = true;
constexpr bool kWithRange = true;
// The additional input starts or stops the regulator by itself: the instrument reports its
// run state only after this settling time.
constexpr DWORD kRunStateSettleMs = 842;
constexpr DWORD kPauseAfterRead = 14;

const PageParam kInit2Params[] = {
    {IDC_INIT2_INF, IDC_INIT2_INF_FIELD, kFilter, kTag, F, IDC_INIT2_INF_EDIT_ATTR, 0, kCommaToPoint, false,
     kWithRange, 0, 999},
    {IDC_INIT2_FB, IDC_INIT2_FB_FIELD, kFilterBand, kTag, F, IDC_INIT2_FB_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT2_ANL, IDC_INIT2_ANL_FIELD, kRegistrationLow, kTag, F, IDC_INIT2_ANL_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT2_ANH, IDC_INIT2_ANH_FIELD, kRegistrationHigh, kTag, F, IDC_INIT2_ANH_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT2_EV1, IDC_INIT2_EV1_LIST, kEventOutput, kTag, L, IDC_INIT2_EV1_EDIT_ATTR},
    {IDC_INIT2_ALT, IDC_INIT2_ALT_LIST, kAlarmType, kTag, L, IDC_INIT2_ALT_EDIT_ATTR},
    {IDC_INIT2_ALD, IDC_INIT2_ALD_FIELD, kAlarmThreshold, kTag, F, IDC_INIT2_ALD_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT2_ALH, IDC_INIT2_ALH_FIELD, kAlarmHysteresis, kTag, F, IDC_INIT2_ALH_EDIT_ATTR, 0, kCommaToPoint},
    {IDC_INIT2_OREU, IDC_INIT2_OREU_LIST, kControlType, kTag, L, IDC_INIT2_OREU_EDIT_ATTR},
    {IDC_INIT2_CP, IDC_INIT2_CP_FIELD, kControlPeriod, kTag, F, IDC_INIT2_CP_EDIT_ATTR, 0, false, false, kWithRange, 1,
     250},
};

const wchar_t* const kEventInputItems[] = {L"nonE", L"n-o", L"n-C"};
const wchar_t* const kAlarmTypeItems[] = {L"00", L"01", L"02", L"03", L"04", L"05",
                                          L"06", L"07", L"08", L"09", L"10", L"11"};
const wchar_t* const kControlDirectionItems[] = {L"or-r", L"or-d"};
const ValueListItems kValueLists[] = {
    {IDC_INIT2_EV1_LIST, kEventInputItems},
    {IDC_INIT2_ALT_LIST, kAlarmTypeItems},
    {IDC_INIT2_OREU_LIST, kControlDirectionItems},
};

extern const PageForm kInit2Form;

// The run state into the tables only: no control of this page shows it.
void ReadRunStateBack() {
  Sleep(kRunStateSettleMs);
  const BoxOwnerScope boxes(nullptr);
  ShowTransferStatus(TransferValue({kRunStop, kNoIndexTag, ReadOperation}));
  Sleep(kPauseAfterRead);
  Request.OperationKind = WriteOperation;
}

// Confirmed or not, a write that reached the instrument is followed up.
void AfterTransfer(HWND, const PageParam*, int record, int command) {
  if (record == kAlarmType) {
    ApplyAlarmTypeRules();
    if (command == WriteParamCommand) StartAlarmReread();
  } else if (record == kEventOutput && command == WriteParamCommand) {
    ReadRunStateBack();
  }
}

bool AfterListChange(HWND, const PageParam& param) {
  if (param.record == kAlarmType) ApplyAlarmTypeRules();
  return true;
}

// inF and CP are whole numbers whatever the decimal point; their ranges follow.
bool RefuseWrite(HWND, const PageParam& param) {
  if (param.record != kFilter && param.record != kControlPeriod) return false;
  return RefuseNonIntegerValue();
}

void AfterLoad(HWND) {
  ApplyOutput2KindRules();
  ApplyAlarmTypeRules();
}

const PageProtocol kInit2Protocol{kInit2Params, static_cast<int>(std::size(kInit2Params)), AfterTransfer,
                                  AfterListChange, KeepOrigin, RefuseWrite};
const PageForm kInit2Form{kInit2Protocol, kValueLists, IDC_INIT2_ATTR_HEADING, {}, {}, AfterLoad};

DWORD WINAPI AlarmRereadThread(LPVOID op) {
  return AlarmRereadThreadOf<IDC_INIT2_ALT, kAlarmType, kAlarmThreshold, kAlarmHysteresis, kNoIndexTag>(op);
}

}  // namespace

void ApplyAlarmTypeRules() {
  ApplyAlarmTypeRule(kInit2Form, {IDC_INIT2_ALT_LIST, kAlarmType, kAlarmThreshold, kAlarmHysteresis});
}

void StartAlarmReread() {
  if (AutoReadMode && DeviceConnected()) StartWorker(AlarmRereadThread, ReadAllOperation);
}

INT_PTR CALLBACK Init2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kInit2Form, message, wParam, lParam);
}

}  // namespace vkd640
