/*
 * Keeps the address of the bulk model in use, starting with a built-in empty one so that
 * ActiveBulkModel has something to return before SetBulkModel; a bound model is not copied and
 * must outlive its use.
 */
#include "shell/bulk_model.h"

namespace {

RowVerdict NoRowRuns(const BulkSequenceRow&) { return {false, 0}; }
void NoKeys(int) {}
void NoKeyRefresh(const BulkSequenceRow&, bool, int) {}

// Until a model is bound: no rows, no rules.
constexpr BulkModel kNoBulkModel{
    nullptr, 0, NoKeys, NoRowRuns, NoKeyRefresh, 0, 0, 0, BulkNever, {0, 0, 0}, BulkNever, {},
    kNoBulkRules, kNoBulkRules, kNoBulkRules, BulkNothing,
};

const BulkModel* Active = &kNoBulkModel;

}  // namespace

const BulkRowHandlers PlainBulkRow{ReadRow, WriteRow, WriteChangedRow};

bool BulkNever() { return false; }
void BulkNothing() {}

void SetBulkModel(const BulkModel& model) { Active = &model; }

const BulkModel& ActiveBulkModel() { return *Active; }
