#include "page_ids.h"
#include "vkd740_pages.h"
#include "vkd740_records.h"
#include "vkd741_pages.h"
#include "io_pages.h"
#include "vkd740_page_procs.h"
#include "vkd742_pages.h"

namespace vkd740 {

// Tab captions keep their inner and trailing blanks: they space the tabs. One byte of
// PageReadMask holds a flag per page.
const PageTableEntry PageTable[kPageCount] = {
    {L"Группа LvoP и Adu  ", IDD_LVOP_PAGE, LvopPageDlgProc, LvopPageReadThread, LvopWriteGroupThread, 0, 0x01},
    {L"Lvin  1  ", IDD_LVIN1_PAGE, Init1PageDlgProc, vkd742::Lvin1PageReadThread, vkd742::Lvin1WriteGroupThread, 0, 0x02},
    {L"Lvin  2  ", IDD_LVIN2_PAGE, Init2PageDlgProc, vkd742::Lvin2PageReadThread, vkd742::Lvin2WriteGroupThread, 0, 0x04},
    {L"Comm  ", IDD_COMM_PAGE, vkd742::CommPageDlgProc, vkd741::CommPageReadThread, vkd742::CommWriteGroupThread,
     0, 0x20},
    {L"Калибровка  ", IDD_CALIBRATION_PAGE, vkd742::CalibrationPageDlgProc, CalibrationPageReadThread, CalibrationWriteGroupThread, 0, 0x40},
    {L"Параметры секретности  ", IDD_SECR_PAGE, vkd742::SecrPageDlgProc, vkd741::SecrPageReadThread,
     vkd742::SecrWriteGroupThread, 0, 0x80},
};

namespace {

bool AskCodeOfGroupPage(int pageType) {
  return vkd742::AskGroupCodeOfPage(pageType, kCalibrationPageType, kSecrecyPageType);
}

}  // namespace

// The instrument's name is the silent read that brings the link back in step.
const PageSet Pages{PageTable,
                    kPageCount,
                    kDeviceName,
                    {AskCodeOfGroupPage, ApplyPageAccessLevel, vkd742::ResetInputGroupWriteFlags,
                     vkd742::FollowReplacedTables, vkd742::FollowOutputKindRead},
                    nullptr,
                    0,
                    kProtection};

}  // namespace vkd740
