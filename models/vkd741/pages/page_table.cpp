#include <iterator>

#include "page_ids.h"
#include "shell/pages/value_fields.h"
#include "vkd741_pages.h"
#include "vkd741_records.h"
#include "vkd741_page_procs.h"
#include "io_pages.h"
#include "vkd742_pages.h"

namespace vkd741 {

// Tab captions keep their inner and trailing blanks: they space the tabs. One byte of
// PageReadMask holds a flag per page; bit 0x04 is the VKD740's second input.
const PageTableEntry PageTable[kPageCount] = {
    {L"Группа LvoP и Adu  ", IDD_LVOP_PAGE, LvopPageDlgProc, LvopPageReadThread, LvopWriteGroupThread, 0, 0x01},
    {L"Lvin  ", IDD_LVIN1_PAGE, vkd742::Lvin1PageDlgProc, Init1PageReadThread, Init1WriteGroupThread, 0, 0x02},
    {L"LvoU  ", IDD_LVOU1_PAGE, vkd742::Lvou1PageDlgProc, vkd742::Lvou1PageReadThread, vkd742::Lvou1WriteGroupThread, 0, 0x08},
    {L"Comm  ", IDD_COMM_PAGE, vkd742::CommPageDlgProc, CommPageReadThread, vkd742::CommWriteGroupThread, 0, 0x20},
    {L"Калибровка  ", IDD_CALIBRATION_PAGE, vkd742::CalibrationPageDlgProc, CalibrationPageReadThread, CalibrationWriteGroupThread, 0, 0x40},
    {L"Параметры секретности  ", IDD_SECR_PAGE, vkd742::SecrPageDlgProc, SecrPageReadThread,
     vkd742::SecrWriteGroupThread, 0, 0x80},
};

namespace {

bool AskCodeOfGroupPage(int pageType) {
  return vkd742::AskGroupCodeOfPage(pageType, kCalibrationPageType, kSecrecyPageType);
}

// The r.oUt button names the values the output kind allows (toU 0 analog, 1 key).
const TooltipSwap kTooltipSwaps[] = {
    {IDC_LVOP_ROUT1, IDS_ROUT_ANALOG_TIP, IDS_ROUT_KEY_TIP, kOutputKind},
};

}  // namespace

// The instrument's name is the silent read that brings the link back in step.
const PageSet Pages{PageTable,
                    kPageCount,
                    kDeviceName,
                    {AskCodeOfGroupPage, ApplyPageAccessLevel, vkd742::ResetInputGroupWriteFlags,
                     vkd742::FollowReplacedTables, vkd742::FollowOutputKindRead},
                    kTooltipSwaps,
                    static_cast<int>(std::size(kTooltipSwaps)),
                    kProtection};

}  // namespace vkd741
