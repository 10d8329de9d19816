// Page VALV и DISP: the valve drive and the display modes. Travel time, dead band, trimming
// pause and programming timeout are whole numbers whatever dP is; which valve and display rows
// exist follows the output kind, inP2 and CALC.
#include <windows.h>

#include <iterator>

#include "link/link_state.h"
#include "link/reply_checks.h"
#include "page_ids.h"
#include "shell/pages/page_form.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

constexpr ParamShape F = ParamShape::Field;
constexpr ParamShape L = ParamShape::List;

const PageParam kValvParams[] = {
    {IDC_VALV_MOT, IDC_VALV_MOT_FIELD, kValveTravel, kNoIndexTag, F, IDC_VALV_MOT_EDIT_ATTR, 0, true},
    {IDC_VALV_DB, IDC_VALV_DB_FIELD, kValveDeadBand, kNoIndexTag, F, IDC_VALV_DB_EDIT_ATTR, 0, true},
    {IDC_VALV_GAP, IDC_VALV_GAP_FIELD, kValveBacklash, kNoIndexTag, F, IDC_VALV_GAP_EDIT_ATTR, 0, true},
    {IDC_VALV_REV, IDC_VALV_REV_FIELD, kValveReversal, kNoIndexTag, F, IDC_VALV_REV_EDIT_ATTR, 0, true},
    {IDC_VALV_TOF, IDC_VALV_TOF_FIELD, kTrimPause, kNoIndexTag, F, IDC_VALV_TOF_EDIT_ATTR},
    {IDC_VALV_DIS1, IDC_VALV_DIS1_LIST, kDisplay1, kNoIndexTag, L, IDC_VALV_DIS1_EDIT_ATTR},
    {IDC_VALV_DIS2, IDC_VALV_DIS2_LIST, kDisplay2, kNoIndexTag, L, IDC_VALV_DIS2_EDIT_ATTR},
    {IDC_VALV_DIS3, IDC_VALV_DIS3_LIST, kDisplay3, kNoIndexTag, L, IDC_VALV_DIS3_EDIT_ATTR},
    {IDC_VALV_DIS4, IDC_VALV_DIS4_LIST, kDisplay4, kNoIndexTag, L, IDC_VALV_DIS4_EDIT_ATTR},
    {IDC_VALV_DIS5, IDC_VALV_DIS5_LIST, kDisplay5, kNoIndexTag, L, IDC_VALV_DIS5_EDIT_ATTR},
    {IDC_VALV_RET, IDC_VALV_RET_FIELD, kProgrammingTimeout, kNoIndexTag, F, IDC_VALV_RET_EDIT_ATTR},
};

const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {
    {IDC_VALV_DIS1_LIST, kOffOnItems}, {IDC_VALV_DIS2_LIST, kOffOnItems}, {IDC_VALV_DIS3_LIST, kOffOnItems},
    {IDC_VALV_DIS4_LIST, kOffOnItems}, {IDC_VALV_DIS5_LIST, kOffOnItems},
};

const int kKeysRefreshedOnLoad[] = {kInput2Function};

bool WholeNumbersOnly(int record) {
  return record == kValveTravel || record == kValveDeadBand || record == kTrimPause ||
         record == kProgrammingTimeout;
}

// A fraction is refused whatever dP is (the link refuses any fraction of the page while dP is 0).
bool RefuseFraction(HWND, const PageParam& param) {
  return WholeNumbersOnly(param.record) && RejectNonIntegerValue() != 0;
}

void AfterLoad(HWND) { ApplyValvRules(); }

const PageProtocol kValvProtocol{kValvParams, static_cast<int>(std::size(kValvParams)), NoFollowUp,
                                 AutoWriteListChange, KeepOrigin, RefuseFraction};

const PageForm kValvForm{kValvProtocol, kValueLists, IDC_VALV_ATTR_HEADING, {}, kKeysRefreshedOnLoad, AfterLoad};

}  // namespace

void ApplyValvRules() { ApplyStructureRules(); }

INT_PTR CALLBACK ValvPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kValvForm, message, wParam, lParam);
}

}  // namespace vkd752
