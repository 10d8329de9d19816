#include <iterator>

#include "page_runs.h"
#include "page_ids.h"
#include "shell/app/group_codes.h"
#include "shell/app/main_window_state.h"
#include "shell/pages/value_fields.h"
#include "vkd752_pages.h"
#include "vkd752_records.h"

namespace vkd752 {

// Tab captions keep their inner and trailing blanks: they space the tabs.
const PageTableEntry PageTable[kPageCount] = {
    {L"LvoP  ", IDD_LVOP_PAGE, LvopPageDlgProc, LvopPageReadThread, LvopWriteGroupThread, 0, 0x01},
    {L"Init    1  ", IDD_INIT1_PAGE, Init1PageDlgProc, Init1PageReadThread, Init1WriteGroupThread, 0, 0x02},
    {L"Init    2  ", IDD_INIT2_PAGE, Init2PageDlgProc, Init2PageReadThread, Init2WriteGroupThread, 0, 0x04},
    {L"Adv    I  ", IDD_ADV1_PAGE, Adv1PageDlgProc, Adv1PageReadThread, Adv1WriteGroupThread, 0, 0x08},
    {L"Adv    II  ", IDD_ADV2_PAGE, Adv2PageDlgProc, Adv2PageReadThread, Adv2WriteGroupThread, 0, 0x10},
    {L"VALV и DISP  ", IDD_VALV_PAGE, ValvPageDlgProc, ValvPageReadThread, ValvWriteGroupThread, 0, 0x20},
    {L"GrAF  ", IDD_GRAF_PAGE, GrafPageDlgProc, GrafPageReadThread, GrafWriteGroupThread, 2, 0x1a},
    {L"Comm  ", IDD_COMM_PAGE, CommPageDlgProc, CommPageReadThread, CommWriteGroupThread, 0, 0x40},
    {L"Параметры секретности  ", IDD_SECR_PAGE, SecrPageDlgProc, SecrPageReadThread, SecrWriteGroupThread, 0, 0x80},
    {L"SELF  ", IDD_SELF_PAGE, SelfPageDlgProc, SelfPageReadThread, SelfWriteGroupThread, 1, 0x0a},
};

namespace {

// Strings by output kind: key outputs, analog output 1.
const TooltipSwap kTooltipSwaps[] = {
    {IDC_LVOP_ROUT, IDS_ROUT_KEY_OUTPUTS, IDS_ROUT_ANALOG_OUTPUT},  // r.oUt
    {IDC_ADV1_INP2, IDS_INP2_KEY_OUTPUTS, IDS_INP2_ANALOG_OUTPUT},  // inP2
    {IDC_ADV2_MVER, IDS_MVER_KEY_OUTPUTS, IDS_MVER_ANALOG_OUTPUT},  // mvEr
    {IDC_ADV2_MVST, IDS_MVST_KEY_OUTPUTS, IDS_MVST_ANALOG_OUTPUT},  // mvSt
    {1503, 1596, 1597},                                             // V.db
};

const CodeGroup kSecrGroup{L"SecrGroupCode", L"Для доступа к группе параметров SECr необходимо ввести пароль."};
const CodeGroup kSelfGroup{L"SelfGroupCode", L"Для доступа к группе параметров SELF необходимо ввести пароль."};

// The secrecy and SELF pages ask for their group's code each time their tab is chosen.
bool GrantPageAccess(int pageType) {
  switch (pageType) {
    case kSecrPageType: return AskGroupCode(MainWindow, kSecrGroup);
    case kSelfPageType: return AskGroupCode(MainWindow, kSelfGroup);
    default: return true;
  }
}

}  // namespace

// Byte 0 holds one flag per page 0-5, 7, 8; byte 1 the flags of SELF, byte 2 those of GrAF.
// The instrument's name is the silent read that brings the link back in step.
const PageSet Pages{PageTable,
                    kPageCount,
                    kDeviceName,
                    {GrantPageAccess, ApplyPageAccessLevel752, ResetGroupWriteFlags, ApplyEveryRule},
                    kTooltipSwaps,
                    static_cast<int>(std::size(kTooltipSwaps)),
                    kProtection};

}  // namespace vkd752
