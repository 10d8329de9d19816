#include "vkd752_bulk.h"

#include "bulk_sequence.h"
#include "page_runs.h"
#include "shell/pages/page_host.h"
#include "vkd752_records.h"
#include "vkd752_pages.h"

namespace vkd752 {
namespace {

constexpr int kAddress = 43, kAddressLength = 44, kBaudRate = 45;
constexpr int kPowerEdit = 57;  // o-Ed: its edit attribute follows At in the writes

// The SELF results are written only while that page is on show.
bool SelfPageOnShow() { return CurrentPageType == kSelfPageType; }

constexpr RecordSpan kCountedValues[] = {{3, 46}, {108, 121}, {63, 68}, {75, 78}, {181, 200}};
constexpr RecordSpan kCountedEdits[] = {{3, 46}, {108, 121}, {63, 68}, {75, 78}, {181, 181}, {191, 191}};
constexpr RecordSpan kCountedAtAnyLevel[] = {{88, 88}, {86, 86}};  // ramP, Pv0: value and edit attribute

void StructureRules() { ApplyStructureRules(); }
void CalcRules() { ApplyCalcRules(); }

// The page rules a run ends with, in this order: in.t 1 (read all only), ALt,
// inP2, LBA, tdev, r-S, the structure, CALC, the graph points.
constexpr BulkRule kReadAllRuleList[] = {ApplyInput1TypeRules, ApplyAlarmTypeRules, ApplyInP2Rules,
                                         ApplyLoopBreakRules,  ApplyOutputKindRules, ApplyRunStateRules,
                                         StructureRules,       CalcRules,            ApplyGraphPointCount};
constexpr BulkRule kWriteRuleList[] = {ApplyAlarmTypeRules, ApplyInP2Rules,     ApplyLoopBreakRules, ApplyOutputKindRules,
                                       ApplyRunStateRules,  StructureRules,     CalcRules,           ApplyGraphPointCount};
constexpr BulkRules kReadAllRules = RulesOf(kReadAllRuleList);
constexpr BulkRules kWriteRules = RulesOf(kWriteRuleList);

}  // namespace

const BulkModel BulkTransfers{
    BulkSequence,
    BulkSequenceLength,
    SeedKeys,
    Evaluate,
    RefreshKeysAfterRow,
    99,  // read all, write changed
    86,  // write all
    96,  // write all with SELF on show
    SelfPageOnShow,
    {kAddress, kAddressLength, kBaudRate, kHighestAddress},
    BulkNever,  // the Comm group write has ended before a bulk run takes the worker slot
    {SpansOf(kCountedValues), SpansOf(kCountedEdits), kNoRecords, SpansOf(kCountedAtAnyLevel)},
    kReadAllRules,
    kWriteRules,
    kWriteRules,
    ResetGroupWriteFlags,  // what a group write stopped by the run left behind
    UnbuiltFrame::SentAnyway,
    {kRunStop, kAutotune, kPowerEdit, kControlMode},
};

}  // namespace vkd752
