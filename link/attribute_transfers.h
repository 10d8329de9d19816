// The three attribute transfers of a parameter (edit and owner attribute,
// carried by the attribute pseudo-parameter): read, write, and write when the
// configuration differs from what the instrument last confirmed.
//
// Callers set Request.CurrentParamIndex and Request.ChannelTag; the routines
// set the rest of the request context and leave ValueControl null and
// OperationKind as they found it.
#pragma once

#include <windows.h>

#include <string>

// What the bulk transfers add around an attribute transfer run by a worker.
struct AttributeTransferHooks {
  // A failed transfer at user level inside a worker: the line goes to the
  // transfer error log, which the progress dialog shows.
  void (*logTransferError)(const std::wstring& line) = nullptr;
  // WriteChangedParamAttribute after each transfer: one step of the progress bar.
  void (*stepProgress)() = nullptr;
};
extern AttributeTransferHooks AttributeHooks;

// Reads the attributes of CurrentParamIndex and shows the edit attribute in
// `list` (may be null). 1 transferred (whatever the outcome), 0 skipped or
// frame not built.
int ReadParamAttribute(HWND list);
// Writes the WorkTable edit attribute of CurrentParamIndex. 1 transferred,
// 0 skipped or frame not built.
int WriteParamAttribute(HWND list);
// As WriteParamAttribute, but only when the WorkTable edit attribute differs
// from the confirmed one, and never at operator level; steps the progress bar.
int WriteChangedParamAttribute(HWND list);
