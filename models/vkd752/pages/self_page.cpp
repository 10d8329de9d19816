// Page SELF: further autotuning and PID parameters, ten fields with their edit attributes and
// no checks of their own.
#include <windows.h>

#include <iterator>

#include "page_ids.h"
#include "shell/pages/page_form.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// Each value is a Float24 whose decimal comma is stored as a point.
constexpr PageParam SelfParam(int button, int field, int record, int attributeList) {
  return {button, field, record, kNoIndexTag, ParamShape::Field, attributeList, 0, true};
}

// The filter parameters of the local loop: a single read of them reads no attributes after it.
constexpr PageParam FilterParam(int button, int field, int record, int attributeList) {
  PageParam param = SelfParam(button, field, record, attributeList);
  param.noAttributeAfterRead = true;
  return param;
}

const PageParam kSelfParams[] = {
    SelfParam(IDC_SELF_PV1, IDC_SELF_PV1_FIELD, 79, IDC_SELF_PV1_EDIT_ATTR),  // Pv_1
    SelfParam(IDC_SELF_PV2, IDC_SELF_PV2_FIELD, 80, IDC_SELF_PV2_EDIT_ATTR),  // Pv_2
    SelfParam(IDC_SELF_TA1, IDC_SELF_TA1_FIELD, 81, IDC_SELF_TA1_EDIT_ATTR),  // tA_1
    SelfParam(IDC_SELF_TA2, IDC_SELF_TA2_FIELD, 82, IDC_SELF_TA2_EDIT_ATTR),  // tA_2
    SelfParam(IDC_SELF_MV1, IDC_SELF_MV1_FIELD, 83, IDC_SELF_MV1_EDIT_ATTR),  // mv_1
    SelfParam(IDC_SELF_MV2, IDC_SELF_MV2_FIELD, 84, IDC_SELF_MV2_EDIT_ATTR),  // mv_2
    SelfParam(IDC_SELF_VSP, IDC_SELF_VSP_FIELD, 85, IDC_SELF_VSP_EDIT_ATTR),  // vSP_
    SelfParam(IDC_SELF_KOF, IDC_SELF_KOF_FIELD, 87, IDC_SELF_KOF_EDIT_ATTR),  // koF
    FilterParam(IDC_SELF_INF, IDC_SELF_INF_FIELD, 89, IDC_SELF_INF_EDIT_ATTR),  // inF_
    FilterParam(IDC_SELF_FB, IDC_SELF_FB_FIELD, 90, IDC_SELF_FB_EDIT_ATTR),     // Fb_
};

const PageProtocol kSelfProtocol{kSelfParams, static_cast<int>(std::size(kSelfParams))};

const PageForm kSelfForm{kSelfProtocol, {}, IDC_SELF_ATTR_HEADING, {}, {}};

}  // namespace

INT_PTR CALLBACK SelfPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kSelfForm, message, wParam, lParam);
}

}  // namespace vkd752
