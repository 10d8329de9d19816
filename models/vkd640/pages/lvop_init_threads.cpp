// The read and write-group runs of the LvoP, Init I and Init II pages: the parameters in order,
// each as its button's command, under the conditions the instrument's key values set when the
// step is reached. The Init write groups hold auto-read and the input-type defaults for their
// length, so that the writes of the group start no re-read and load no defaults half-way.
#include <cstdint>

#include "link/link_state.h"
#include "lvop_init_pages.h"
#include "page_ids.h"
#include "vkd640_rules.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_steps.h"
#include "vkd640_records.h"

namespace vkd640 {
namespace {

template <int record, int value>
bool KeyIs() {
  return KeyParamCache[record] == value;
}
bool InputSensor() { return KeyParamCache[kInputType] >= 0 && KeyParamCache[kInputType] <= 20; }
bool InputSignal() { return KeyParamCache[kInputType] >= 21 && KeyParamCache[kInputType] <= 25; }
bool ComparatorSet() { return KeyParamCache[kAlarmType] != 0; }
bool ManualOutputReadable() { return KeyIs<kControlMode, 0>() && KeyIs<kAutotune, 0>(); }

// A read's reply goes to the page's list, not to WorkTable: the key follows the list.
template <int record>
void RefreshKeyFromReply() {
  RefreshKeyFromPage(record);
}

void BeginInitGroupWrite() {
  SuspendAutoReadForRun();
  TypeDefaultsEnabled = 0;
}
void BeginInit1GroupWrite() {
  BeginInitGroupWrite();
  Init1WriteGroupRunning = 1;
}
// However the run ends: a run stopped before Init I's in-t write leaves its flag set.
void EndInitGroupWrite() {
  TakeAutoReadFromMenu();
  TypeDefaultsEnabled = 1;
  Init1WriteGroupRunning = 0;
  InputTypeWritten = 0;
}

// The end of the Init pages' reads: the page counts as read and the configuration is saved.
const PageStep kSavedReadClosing[] = {MarkReadStep(kPageOnShow), CallStep(ApplyPageAccessLevel),
                                      CallStep(SaveCurrentConfig)};
const PageStep kGroupWriteClosing[] = {FinalStep(EndInitGroupWrite), CallStep(SaveCurrentConfig)};

const PageStep kLvopReadSteps[] = {
    CommandStep(IDC_LVOP_PV),
    CommandStep(IDC_LVOP_SP),
    CommandStep(IDC_LVOP_RS),
    CallStep(RefreshKeyFromReply<kRunStop>),
    CommandStep(IDC_LVOP_AT),
    CommandStep(IDC_LVOP_O),
    CallStep(RefreshKeyFromReply<kAutotune>),
    CommandStep(IDC_LVOP_OED, ManualOutputReadable),
    CallStep(ApplyPageAccessLevel),
    CallStep(ApplyRunStateRules),
    MarkReadStep(kLvopPageType),
    CallStep(ClearStatusText),
};

const PageStep kLvopWriteSteps[] = {
    CommandStep(IDC_LVOP_SP),
    CommandStep(IDC_LVOP_RS),
    RefreshKeyStep(kRunStop),
    CommandStep(IDC_LVOP_AT, KeyIs<kRunStop, 1>),
};

const PageStep kInit1Steps[] = {
    CommandStep(IDC_INIT1_TYPE),
    CommandStep(IDC_INIT1_DPT, InputSensor),
    CommandStep(IDC_INIT1_DP, InputSignal),
    CommandStep(IDC_INIT1_LOW, InputSignal),
    CommandStep(IDC_INIT1_HIGH, InputSignal),
    CommandStep(IDC_INIT1_SLL),
    CommandStep(IDC_INIT1_SLH),
    CommandStep(IDC_INIT1_SH),
    CommandStep(IDC_INIT1_KU),
};

const PageStep kInit2Steps[] = {
    CommandStep(IDC_INIT2_INF),
    CommandStep(IDC_INIT2_FB),
    CommandStep(IDC_INIT2_ANL, KeyIs<kOutput2Kind, 1>),
    CommandStep(IDC_INIT2_ANH, KeyIs<kOutput2Kind, 1>),
    CommandStep(IDC_INIT2_EV1),
    CommandStep(IDC_INIT2_ALT),
    CommandStep(IDC_INIT2_ALD, ComparatorSet),
    CommandStep(IDC_INIT2_ALH, ComparatorSet),
    CommandStep(IDC_INIT2_OREU),
    CommandStep(IDC_INIT2_CP),
};

const PageStep kInit1GroupWriteOpening[] = {CallStep(BeginInit1GroupWrite)};
const PageStep kInit2GroupWriteOpening[] = {CallStep(BeginInitGroupWrite)};

}  // namespace

DWORD WINAPI LvopPageReadThread(LPVOID op) { return RunPageSteps(RunOf(kLvopReadSteps), op); }
DWORD WINAPI LvopWriteGroupThread(LPVOID op) { return RunPageSteps(RunOf(kLvopWriteSteps), op); }

DWORD WINAPI Init1PageReadThread(LPVOID op) { return RunPageSteps({RunOf(kInit1Steps), RunOf(kSavedReadClosing)}, op); }
DWORD WINAPI Init1WriteGroupThread(LPVOID op) {
  return RunPageSteps({RunOf(kInit1GroupWriteOpening), RunOf(kInit1Steps), RunOf(kGroupWriteClosing)}, op);
}

DWORD WINAPI Init2PageReadThread(LPVOID op) { return RunPageSteps({RunOf(kInit2Steps), RunOf(kSavedReadClosing)}, op); }
DWORD WINAPI Init2WriteGroupThread(LPVOID op) {
  return RunPageSteps({RunOf(kInit2GroupWriteOpening), RunOf(kInit2Steps), RunOf(kGroupWriteClosing)}, op);
}

}  // namespace vkd640
