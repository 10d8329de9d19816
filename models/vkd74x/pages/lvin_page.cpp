// Pages Lvin 1 and Lvin 2: an input's sensor or signal type, the value that feeds its logic
// unit, its display precision, decimal point, measuring limits, square root, shift, slope and
// filters. The twins differ only in their controls, records and channel tag.
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string>

#include "io_pages.h"
#include "vkd742_records.h"
#include "link/device_errors.h"
#include "link/link_state.h"
#include "link/reply_checks.h"
#include "link/text_codepage.h"
#include "page_ids.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/input_types.h"
#include "shell/pages/page_host.h"
#include "shell/pages/value_fields.h"
#include "shell/transfer/worker_slot.h"

namespace vkd742 {

uint8_t InputTypeWritten = 0;
// Works once per group write: BeginInputGroupWrite sets it, and AfterTransfer clears it after the
// next write command. That write is in.t, because the type is the first step in the page's list.
int InputTypeGroupWrite = 0;
// Starts at 1 because idle is the normal state. While it is 0, LoadInputTypeDefaults leaves the
// type's own text and colour alone.
int InputGroupWriteIdle = 1;

namespace {

// An item's position is the record's value: ShowValue selects by the number in WorkTable, so the
// factory "1" of input 2 shows Pv2. The order must stay as it is.
const wchar_t* const kLogicInputItems[] = {L"Pv1", L"Pv2", L"dPv"};
const wchar_t* const kSquareRootItems[] = {L"oFF", L"on"};

#define INPUT_PARAMS(n, tag, offset)                                                                             \
  {                                                                                                             \
    {IDC_LVIN##n##_TYPE, IDC_LVIN##n##_TYPE_LIST, kInputType + (offset), tag, ParamShape::List,                  \
     IDC_LVIN##n##_TYPE_EDIT_ATTR, IDC_LVIN##n##_TYPE_OWNER_ATTR},                                              \
        {IDC_LVIN##n##_DPT, IDC_LVIN##n##_DPT_FIELD, kDisplayPrecision + (offset), tag, ParamShape::Field,       \
         IDC_LVIN##n##_DPT_EDIT_ATTR, IDC_LVIN##n##_DPT_OWNER_ATTR},                                            \
        {IDC_LVIN##n##_ILU, IDC_LVIN##n##_ILU_LIST, kLogicInput + (offset), tag, ParamShape::List,               \
         IDC_LVIN##n##_ILU_EDIT_ATTR, IDC_LVIN##n##_ILU_OWNER_ATTR},                                            \
        {IDC_LVIN##n##_DP, IDC_LVIN##n##_DP_FIELD, kDecimalPoint + (offset), tag, ParamShape::Field,             \
         IDC_LVIN##n##_DP_EDIT_ATTR, IDC_LVIN##n##_DP_OWNER_ATTR},                                              \
        {IDC_LVIN##n##_LOW, IDC_LVIN##n##_LOW_FIELD, kLowLimit + (offset), tag, ParamShape::Field,               \
         IDC_LVIN##n##_LOW_EDIT_ATTR, IDC_LVIN##n##_LOW_OWNER_ATTR, true},                                      \
        {IDC_LVIN##n##_HIGH, IDC_LVIN##n##_HIGH_FIELD, kHighLimit + (offset), tag, ParamShape::Field,            \
         IDC_LVIN##n##_HIGH_EDIT_ATTR, IDC_LVIN##n##_HIGH_OWNER_ATTR, true},                                    \
        {IDC_LVIN##n##_SQR, IDC_LVIN##n##_SQR_LIST, kSquareRoot + (offset), tag, ParamShape::List,               \
         IDC_LVIN##n##_SQR_EDIT_ATTR, IDC_LVIN##n##_SQR_OWNER_ATTR},                                            \
        {IDC_LVIN##n##_SH, IDC_LVIN##n##_SH_FIELD, kShift + (offset), tag, ParamShape::Field,                    \
         IDC_LVIN##n##_SH_EDIT_ATTR, IDC_LVIN##n##_SH_OWNER_ATTR, true},                                        \
        {IDC_LVIN##n##_KU, IDC_LVIN##n##_KU_FIELD, kSlope + (offset), tag, ParamShape::Field,                    \
         IDC_LVIN##n##_KU_EDIT_ATTR, IDC_LVIN##n##_KU_OWNER_ATTR, true},                                        \
        {IDC_LVIN##n##_FB, IDC_LVIN##n##_FB_FIELD, kFilterBand + (offset), tag, ParamShape::Field,               \
         IDC_LVIN##n##_FB_EDIT_ATTR, IDC_LVIN##n##_FB_OWNER_ATTR, true},                                        \
        {IDC_LVIN##n##_INF, IDC_LVIN##n##_INF_FIELD, kFilter + (offset), tag, ParamShape::Field,                 \
         IDC_LVIN##n##_INF_EDIT_ATTR, IDC_LVIN##n##_INF_OWNER_ATTR, true},                                      \
  }

const PageParam kLvin1Params[] = INPUT_PARAMS(1, kChannel1, 0);
// The offset must give the same records as ChannelRecord(1, ...), because the handlers below
// recognise a parameter by comparing its record with that result.
const PageParam kLvin2Params[] = INPUT_PARAMS(2, kChannel2, kSecondBlockOffset);
#undef INPUT_PARAMS

// Each ParamShape::List row of the parameter table has its items here, matched by the list's
// control id.
const ValueListItems kLvin1Lists[] = {
    {IDC_LVIN1_TYPE_LIST, kInputTypeItems}, {IDC_LVIN1_ILU_LIST, kLogicInputItems}, {IDC_LVIN1_SQR_LIST, kSquareRootItems}};
const ValueListItems kLvin2Lists[] = {
    {IDC_LVIN2_TYPE_LIST, kInputTypeItems}, {IDC_LVIN2_ILU_LIST, kLogicInputItems}, {IDC_LVIN2_SQR_LIST, kSquareRootItems}};

// What tells the twins apart in the shared handlers. The form is held by reference, so it has to
// outlive this object; both forms are static.
struct InputPage {
  int channel;
  const PageForm& form;
  int typeList;
};

int Rec(const InputPage& input, int channel1Record) { return ChannelRecord(input.channel, channel1Record); }

// True when the row is one of the given parameters on this input; the records are passed in
// channel 1 numbering and converted here.
bool IsRecordOf(const InputPage& input, const PageParam& param, std::initializer_list<int> channel1Records) {
  for (int record : channel1Records)
    if (param.record == Rec(input, record)) return true;
  return false;
}

// Offline or with auto-read off nothing is started and the shown values stay. A group write
// switches auto-read off for its run, so its single steps start no re-reads either.
void StartRereadWhenOnline(LPTHREAD_START_ROUTINE reread) {
  if (AutoReadMode == 1 && DeviceConnected()) StartWorker(reread, ReadAllOperation);
}

// Runs after a parameter's command has finished. A read type only changes which rows apply, since
// the values come from the instrument; a written type also brings its defaults.
void AfterTransfer(const InputPage& input, const PageParam* param, int command) {
  if (!param) return;
  const int typeRecord = Rec(input, kInputType);
  if (command == ReadParamCommand) {
    if (param->record == typeRecord) ApplyInputTypeRules(input.channel);
    return;
  }
  if (command != WriteParamCommand) return;
  // The row's colour is the sign of success: a write that failed leaves another colour, and then
  // neither the type's rules nor the iLU re-read follow.
  const bool written = ParamInfoTable[param->record].valueColour == WrittenColour;
  if (param->record == typeRecord && written) {
    // Raised before the defaults are loaded, because loading them can already start the type
    // re-read that ends this state.
    InputTypeWritten = 1;
    ApplyInputTypeRules(input.channel);
    // In a group write the defaults would overwrite dP, in.L, in.H and Sqr in the table and on the
    // page before their own steps had sent the user's values.
    if (InputTypeGroupWrite == 0) LoadInputTypeDefaults(input.channel);
  }
  // Both inputs' logic units take their setpoint limits from the values iLU chooses.
  if (param->record == Rec(input, kLogicInput) && written) StartRereadWhenOnline(InputRereads.setpointLimits);
  // The instrument may have moved what it measures in the units of dP, whatever it said.
  if (param->record == Rec(input, kDecimalPoint)) StartRereadWhenOnline(InputRereads.decimalPoint[input.channel]);
  InputTypeGroupWrite = 0;
}

bool AfterListChange(const InputPage& input, HWND page, const PageParam& param) {
  if (param.record != Rec(input, kInputType)) return true;
  // Sent, not posted, so the message has been handled before the defaults below overwrite
  // WorkTable and the controls.
  SendMessageW(page, StorePageMsg, 0, 0);
  // When registration runs with auto-write on, rules and defaults wait for AfterTransfer, which
  // applies them once the type has come back written.
  if (!(IsRegistrationRunning() && AutoWriteMode)) {
    ApplyInputTypeRules(input.channel);
    LoadInputTypeDefaults(input.channel);
  }
  // The defaults left the type plain: it is marked against the instrument's again.
  MarkChangedControl(FormControl(input.form, input.typeList), param.record, 3);
  return true;
}

// dPt, dP and inF are whole numbers whatever the decimal point.
bool RefuseWrite(const InputPage& input, const PageParam& param) {
  // Parameters outside this list, such as in.L or the slope, may carry a fraction and are not
  // checked here.
  if (IsRecordOf(input, param, {kDisplayPrecision, kDecimalPoint, kFilter})) return RejectNonIntegerValue() != 0;
  return false;
}

// The decimal point is checked as it is typed: the messages name it with its channel's digit
// where the instrument has two ("dP1", "dP2"), without it on the single-input VKD741 ("dP").
void FieldKeyUp(const InputPage& input, HWND field, const PageParam& param) {
  const int record = Rec(input, kDecimalPoint);
  if (param.record != record) return;
  const std::wstring name = L"dP" + ChannelDigit(record);
  CheckTypedDecimalPoint(field, record, name.c_str());
}

// Declared ahead because the references form a circle: the wrappers need the input, the input its
// form, the form its protocol, and the protocol the wrappers. A const object needs extern to be
// declared without a value.
extern const InputPage kInput1;
extern const InputPage kInput2;

// The protocol and form tables take plain functions with no channel argument, so each twin has
// thin wrappers that supply its own input.
void AfterTransfer1(HWND, const PageParam* param, int, int command) { AfterTransfer(kInput1, param, command); }
void AfterTransfer2(HWND, const PageParam* param, int, int command) { AfterTransfer(kInput2, param, command); }
bool AfterListChange1(HWND page, const PageParam& param) { return AfterListChange(kInput1, page, param); }
bool AfterListChange2(HWND page, const PageParam& param) { return AfterListChange(kInput2, page, param); }
bool RefuseWrite1(HWND, const PageParam& param) { return RefuseWrite(kInput1, param); }
bool RefuseWrite2(HWND, const PageParam& param) { return RefuseWrite(kInput2, param); }
void FieldKeyUp1(HWND field, const PageParam& param) { FieldKeyUp(kInput1, field, param); }
void FieldKeyUp2(HWND field, const PageParam& param) { FieldKeyUp(kInput2, field, param); }
// Applies the rules as soon as the page is loaded, so its rows fit the type before any transfer or
// list change.
void AfterLoad1(HWND) { ApplyInputTypeRules(0); }
void AfterLoad2(HWND) { ApplyInputTypeRules(1); }

// The handlers are matched by position: after transfer, after list change, before command, refuse
// write. The row count comes from the array, so a new parameter needs no change here.
const PageProtocol kLvin1Protocol{kLvin1Params, static_cast<int>(std::size(kLvin1Params)), AfterTransfer1,
                                  AfterListChange1, KeepOrigin, RefuseWrite1};
const PageProtocol kLvin2Protocol{kLvin2Params, static_cast<int>(std::size(kLvin2Params)), AfterTransfer2,
                                  AfterListChange2, KeepOrigin, RefuseWrite2};
const PageForm kLvin1Form{kLvin1Protocol, kLvin1Lists, IDC_LVIN1_ATTR_HEADING, {}, {}, AfterLoad1, FieldKeyUp1};
const PageForm kLvin2Form{kLvin2Protocol, kLvin2Lists, IDC_LVIN2_ATTR_HEADING, {}, {}, AfterLoad2, FieldKeyUp2};

const InputPage kInput1{0, kLvin1Form, IDC_LVIN1_TYPE_LIST};
const InputPage kInput2{1, kLvin2Form, IDC_LVIN2_TYPE_LIST};

// Channel 0 is Lvin 1 and any other number gives Lvin 2; there is no range check, so callers pass
// 0 or 1.
const InputPage& InputOf(int channel) { return channel == 0 ? kInput1 : kInput2; }

}  // namespace

// Can be called with the page closed: OpenControlOf looks up the record's row in the form's
// protocol first and then asks for the control.
const PageForm& InputPageForm(int channel) { return InputOf(channel).form; }

void ApplyInputTypeRules(int channel) {
  const InputPage& input = InputOf(channel);
  // dPt is passed on its own as the sensor's row, and the inner group holds the four rows of a
  // signal. These are the same two sets that the page runs choose between with Input1Sensor and
  // Input1Signal or their twins.
  ApplyInputTypeRule(input.form, {input.typeList, Rec(input, kInputType), Rec(input, kDisplayPrecision),
                                  {Rec(input, kDecimalPoint), Rec(input, kLowLimit), Rec(input, kHighLimit),
                                   Rec(input, kSquareRoot)}});
}

INT_PTR CALLBACK Lvin1PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kLvin1Form, message, wParam, lParam);
}
INT_PTR CALLBACK Lvin2PageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kLvin2Form, message, wParam, lParam);
}

}  // namespace vkd742
