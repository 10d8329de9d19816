/*
 * Keeps the model the bulk runs work from, starting with an empty one so that ActiveBulkModel()
 * has a valid object before SetBulkModel() is called.
 */
#include "shell/bulk/bulk_model.h"

namespace {

RowVerdict NoRowRuns(const BulkSequenceRow&) { return {false, 0}; }
void NoKeys(int) {}
void NoKeyRefresh(const BulkSequenceRow&, bool, int) {}

}  // namespace

const BulkModel kNoBulkTransfers{
    nullptr, 0, NoKeys, NoRowRuns, NoKeyRefresh, 0, 0, 0, BulkNever, {0, 0, 0}, BulkNever, {},
    kNoBulkRules, kNoBulkRules, kNoBulkRules, BulkNothing,
};

namespace {

const BulkModel* Active = &kNoBulkTransfers;

}  // namespace

const BulkRowHandlers PlainBulkRow{ReadRow, WriteRow, WriteChangedRow};

bool BulkNever() { return false; }

bool UnnumberedRowsCaptionBlank(const BulkRow& row) { return row.label == RowLabel::Unnumbered; }
void BulkNothing() {}

// Only the address is kept, so the model must outlive its use by the runs.
void SetBulkModel(const BulkModel& model) { Active = &model; }

const BulkModel& ActiveBulkModel() { return *Active; }
