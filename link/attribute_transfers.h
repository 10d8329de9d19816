// The three attribute transfers of a parameter (edit and owner attribute,
// carried by the attribute pseudo-parameter): read, write, and write when the
// configuration differs from what the instrument last confirmed.
//
// Each fills the request context for `record` with `tag` and runs its
// transaction as one unit under the link lock; it leaves ValueControl null and
// OperationKind as it found them. A failed transfer inside a worker run at the
// user level becomes a line of the host's transfer log.
#pragma once

#include <windows.h>

#include <cstdint>

// Reads the attributes of `record` and shows the edit attribute in `list`
// (may be null). 1 transferred (whatever the outcome), 0 skipped or frame not
// built.
int ReadParamAttribute(int record, uint16_t tag, HWND list);
// Writes the WorkTable edit attribute of `record`. 1 transferred, 0 skipped or
// frame not built.
int WriteParamAttribute(int record, uint16_t tag, HWND list);
// As WriteParamAttribute, but only when the WorkTable edit attribute differs
// from the confirmed one, and never at operator level; a step of the run's
// progress bar after each transfer.
int WriteChangedParamAttribute(int record, uint16_t tag, HWND list);
