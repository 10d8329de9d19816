// Page SELF: the further autotuning and PID parameters, nine fields with their edit attributes
// and no checks of their own (the ranges shown are the instrument's to judge).
#include <windows.h>

#include <iterator>

#include "page_ids.h"
#include "settings_pages.h"
#include "shell/pages/page_form.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

// Row k: record 79 + k, its button, field and list by the page's numbering.
constexpr PageParam SelfRow(int button, int k) {
  return {button, IDC_SELF_FIELD_OF(button), kTunedPv1 + k, kNoIndexTag, ParamShape::Field,
          IDC_SELF_EDIT_ATTR_OF(button), 0, true};
}

const PageParam kSelfParams[] = {
    SelfRow(IDC_SELF_PV1, 0), SelfRow(IDC_SELF_PV2, 1), SelfRow(IDC_SELF_TA1, 2),
    SelfRow(IDC_SELF_TA2, 3), SelfRow(IDC_SELF_MV1, 4), SelfRow(IDC_SELF_MV2, 5),
    SelfRow(IDC_SELF_VSP, 6), SelfRow(IDC_SELF_KPV0, 7), SelfRow(IDC_SELF_KOF, 8),
};

const PageProtocol kSelfProtocol{kSelfParams, static_cast<int>(std::size(kSelfParams))};
const PageForm kSelfForm{kSelfProtocol, {}, IDC_SELF_ATTR_HEADING, {}, {}};

}  // namespace

INT_PTR CALLBACK SelfPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return PageFormMessage(page, kSelfForm, message, wParam, lParam);
}

}  // namespace vkd640
