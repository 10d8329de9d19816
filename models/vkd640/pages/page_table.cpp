#include <iterator>

#include "page_ids.h"
#include "settings_pages.h"
#include "shell/pages/empty_page.h"
#include "shell/app/group_codes.h"
#include "shell/app/main_window_state.h"
#include "lvop_init_pages.h"
#include "vkd640_pages.h"
#include "vkd640_rules.h"
#include "vkd640_records.h"
#include "vkd640_state.h"

namespace vkd640 {

// Tab captions keep their inner and trailing blanks: they space the tabs. SELF counts as read
// only with both of its flags, which its read thread and read all set together.
const PageTableEntry PageTable[kPageCount] = {
    {L"Группа LvoP  ", IDD_LVOP_PAGE, LvopPageDlgProc, LvopPageReadThread, LvopWriteGroupThread, 0, 0x01},
    {L"Init    I  ", IDD_INIT1_PAGE, Init1PageDlgProc, Init1PageReadThread, Init1WriteGroupThread, 0, 0x02},
    {L"Init    II  ", IDD_INIT2_PAGE, Init2PageDlgProc, Init2PageReadThread, Init2WriteGroupThread, 0, 0x04},
    {L"Adv    I  ", IDD_ADV1_PAGE, Adv1PageDlgProc, Adv1PageReadThread, Adv1WriteGroupThread, 0, 0x08},
    {L"Adv    II  ", IDD_ADV2_PAGE, Adv2PageDlgProc, Adv2PageReadThread, Adv2WriteGroupThread, 0, 0x10},
    {L"Comm  ", IDD_COMM_PAGE, CommPageDlgProc, CommPageReadThread, CommWriteGroupThread, 0, 0x20},
    {L"Калибровка  ", IDD_CALIBRATION_PAGE, CalibrationPageDlgProc, CalibrationPageReadThread, CalibrationWriteGroupThread, 0, 0x40},
    {L"Параметры секретности  ", IDD_SECR_PAGE, SecrPageDlgProc, SecrPageReadThread, SecrWriteGroupThread, 0, 0x80},
    {L"SELF  ", IDD_SELF_PAGE, SelfPageDlgProc, SelfPageReadThread, SelfWriteGroupThread, 1, 0x02 | 0x08},
};

namespace {

// The calibration, secrecy and SELF tabs open only with their group code.
constexpr CodeGroup kCalibrationGroup{
    L"CalibrationGroupCode", L"Для доступа к группе технологических параметров калибровки необходимо ввести пароль."};
constexpr CodeGroup kSecrGroup{L"SecrGroupCode", L"Для доступа к группе параметров секретности необходимо ввести пароль."};
constexpr CodeGroup kSelfGroup{L"SelfGroupCode", L"Для доступа к группе параметров SELF необходимо ввести пароль."};

bool AskCodeOfGroupPage(int pageType) {
  switch (pageType) {
    case kCalibrationPageType: return AskGroupCode(MainWindow, kCalibrationGroup);
    case kSecrPageType: return AskGroupCode(MainWindow, kSecrGroup);
    case kSelfPageType: return AskGroupCode(MainWindow, kSelfGroup);
    default: return true;
  }
}

}  // namespace

// The instrument's name is the silent read that brings the link back in step.
const PageSet Pages{PageTable,
                    kPageCount,
                    kDeviceName,
                    {AskCodeOfGroupPage, ApplyPageAccessLevel640, ResetInputTypeFlags, ApplyEveryRule, ApplyKeyRule},
                    nullptr,
                    0,
                    kProtection};

}  // namespace vkd640
