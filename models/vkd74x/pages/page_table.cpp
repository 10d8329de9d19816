#include <iterator>

#include "io_pages.h"
#include "page_ids.h"
#include "shell/pages/value_fields.h"
#include "shell/app/group_codes.h"
#include "shell/app/main_window_state.h"
#include "vkd742_pages.h"
#include "vkd742_records.h"

namespace vkd742 {

// Tab captions keep their inner and trailing blanks: they space the tabs. One byte of
// PageReadMask holds a flag per page.
const PageTableEntry PageTable[kPageCount] = {
    {L"Группа LvoP и Adu  ", IDD_LVOP_PAGE, LvopPageDlgProc, LvopPageReadThread, LvopWriteGroupThread, 0, 0x01},
    {L"Lvin  1  ", IDD_LVIN1_PAGE, Lvin1PageDlgProc, Lvin1PageReadThread, Lvin1WriteGroupThread, 0, 0x02},
    {L"Lvin  2  ", IDD_LVIN2_PAGE, Lvin2PageDlgProc, Lvin2PageReadThread, Lvin2WriteGroupThread, 0, 0x04},
    {L"LvoU  1  ", IDD_LVOU1_PAGE, Lvou1PageDlgProc, Lvou1PageReadThread, Lvou1WriteGroupThread, 0, 0x08},
    {L"LvoU  2  ", IDD_LVOU2_PAGE, Lvou2PageDlgProc, Lvou2PageReadThread, Lvou2WriteGroupThread, 0, 0x10},
    {L"Comm  ", IDD_COMM_PAGE, CommPageDlgProc, CommPageReadThread, CommWriteGroupThread, 0, 0x20},
    {L"Калибровка  ", IDD_CALIBRATION_PAGE, CalibrationPageDlgProc, CalibrationPageReadThread,
     CalibrationWriteGroupThread, 0, 0x40},
    {L"Параметры секретности  ", IDD_SECR_PAGE, SecrPageDlgProc, SecrPageReadThread, SecrWriteGroupThread, 0,
     0x80},
};

// The calibration and secrecy tabs open only with their group code.
bool AskGroupCodeOfPage(int pageType, int calibrationPageType, int secrecyPageType) {
  static constexpr CodeGroup kCalibrationGroup{
      L"CalibrationGroupCode", L"Для доступа к группе технологических параметров калибровки необходимо ввести пароль."};
  static constexpr CodeGroup kSecrecyGroup{L"SecrGroupCode",
                                           L"Для доступа к группе параметров секретности необходимо ввести пароль."};
  if (pageType == calibrationPageType) return AskGroupCode(MainWindow, kCalibrationGroup);
  if (pageType == secrecyPageType) return AskGroupCode(MainWindow, kSecrecyGroup);
  return true;
}

namespace {

bool AskCodeOfGroupPage(int pageType) {
  return AskGroupCodeOfPage(pageType, kCalibrationPageType, kSecrecyPageType);
}

// The r.oUt buttons name the values their channel's output kind allows (toU 0 analog, 1 key);
// the oEr buttons what the output does in the error mode (a DAC current or a key state).
const TooltipSwap kTooltipSwaps[] = {
    {IDC_LVOP_ROUT1, IDS_ROUT_ANALOG_TIP, IDS_ROUT_KEY_TIP, kOutputKind},
    {IDC_LVOP_ROUT2, IDS_ROUT_ANALOG_TIP, IDS_ROUT_KEY_TIP, kOutputKind2},
    {IDC_LVOU1_OER, IDS_OER_ANALOG_OUTPUT, IDS_OER_KEY_OUTPUT, kOutputKind},
    {IDC_LVOU2_OER, IDS_OER_ANALOG_OUTPUT, IDS_OER_KEY_OUTPUT, kOutputKind2},
};

}  // namespace

// The instrument's name is the silent read that brings the link back in step.
const PageSet Pages{PageTable,
                    kPageCount,
                    kDeviceName,
                    {AskCodeOfGroupPage, ApplyPageAccessLevel742, ResetInputGroupWriteFlags,
                     FollowReplacedTables, FollowOutputKindRead},
                    kTooltipSwaps,
                    static_cast<int>(std::size(kTooltipSwaps)),
                    kProtection};

}  // namespace vkd742
