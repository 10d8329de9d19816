// The three attribute transfers of a parameter (edit and owner attribute,
// carried by the attribute pseudo-parameter): read, write, and write when the
// configuration differs from what the instrument last confirmed.
//
// Each fills the request context for `record` with `tag` and runs its
// transaction as one unit under the link lock; it leaves OperationKind as it
// found them. A failed transfer inside a worker run at the user level becomes a
// line of the host's transfer log. `listShown`: an edit-attribute list shows the
// attribute; its caller saved the list's selection (SetSavedAttributeSelection)
// and applies the outcome to it. The outcome's `sent`: transferred (whatever it
// came to); false when skipped or the frame was not built.
#pragma once

#include <cstdint>

#include "transfer_outcome.h"

// Reads the attributes of `record`.
TransferOutcome ReadParamAttribute(int record, uint16_t tag, bool listShown);
// Writes the WorkTable edit attribute of `record`.
TransferOutcome WriteParamAttribute(int record, uint16_t tag, bool listShown);
// As WriteParamAttribute, but only when the WorkTable edit attribute differs
// from the confirmed one, and never at operator level; a step of the run's
// progress bar after each transfer.
TransferOutcome WriteChangedParamAttribute(int record, uint16_t tag, bool listShown);
