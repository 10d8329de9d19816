// Page "Параметры секретности": EdPt, oAPt and wtPt, each with both attribute lists; m.s.t.r. and
// Attr ride along hidden. The page's rules are the shared secrecy page's (shell/secr_page.h).
#include <windows.h>

#include <iterator>

#include "page_ids.h"
#include "shell/secr_page.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

enum SecrRecord : int { kViewProtection = 60, kChangeProtection = 61 };

constexpr ParamShape F = ParamShape::Field;

const PageParam kSecrParams[] = {
    {IDC_SECR_EDPT, IDC_SECR_EDPT_LIST, kProtection, kNoIndexTag, ParamShape::List, IDC_SECR_EDPT_EDIT_ATTR,
     IDC_SECR_EDPT_OWNER_ATTR},
    {IDC_SECR_OAPT, IDC_SECR_OAPT_FIELD, kViewProtection, kNoIndexTag, F, IDC_SECR_OAPT_EDIT_ATTR,
     IDC_SECR_OAPT_OWNER_ATTR},
    {IDC_SECR_WTPT, IDC_SECR_WTPT_FIELD, kChangeProtection, kNoIndexTag, F, IDC_SECR_WTPT_EDIT_ATTR,
     IDC_SECR_WTPT_OWNER_ATTR},
    // Never offered to the user (their rows are hidden), but loaded and stored with the page.
    {IDC_SECR_MSTR, IDC_SECR_MSTR_FIELD, kMaster, kNoIndexTag, F},
    {IDC_SECR_ATTR, IDC_SECR_ATTR_FIELD, kAttr, kNoIndexTag, F},
};

const wchar_t* const kOffOnItems[] = {L"oFF", L"on"};
const ValueListItems kValueLists[] = {{IDC_SECR_EDPT_LIST, kOffOnItems}};

const PageProtocol kSecrProtocol{kSecrParams,         static_cast<int>(std::size(kSecrParams)), NoFollowUp,
                                 SecrAfterListChange, KeepOrigin,                               SecrRefuseFraction};

const PageForm kSecrForm{kSecrProtocol, kValueLists, IDC_SECR_ATTR_HEADING, {}, {}};

}  // namespace

INT_PTR CALLBACK SecrPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  return SecrPageMessage(page, kSecrForm, message, wParam, lParam);
}

DWORD WINAPI SecrPageReadThread(LPVOID workerOperation) {
  return RunSecrPageRead(kSecrForm, kSecrPageType, workerOperation);
}

DWORD WINAPI SecrWriteGroupThread(LPVOID workerOperation) { return RunSecrGroupWrite(kSecrForm, workerOperation); }

}  // namespace vkd752
