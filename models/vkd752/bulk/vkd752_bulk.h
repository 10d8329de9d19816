// The VKD752 bulk transfers: read all, write all and write changed, each the
// one worker of the slot under the progress dialog. The rows they walk are the
// table of bulk_sequence.h.
#pragma once

#include <windows.h>

namespace vkd752 {

// Worker routines; the parameter is the address of WorkerOperation. Result 0.
DWORD WINAPI ReadAllThread(LPVOID workerOperation);
DWORD WINAPI WriteAllThread(LPVOID workerOperation);
DWORD WINAPI WriteChangedThread(LPVOID workerOperation);

// The parameter rules a run applies at its end, in this order (the first one by
// read all only). The pages plug them in as they are built; a null rule is
// skipped.
struct ClosingRuleSet {
  void (*applyInput1TypeRules)() = nullptr;
  void (*applyAlarmTypeRules)() = nullptr;
  void (*applyInP2Rules)() = nullptr;
  void (*applyLoopBreakRules)() = nullptr;
  void (*applyOutputKindRules)() = nullptr;
  void (*applyRunStateRules)() = nullptr;
  void (*applyStructureRules)() = nullptr;
  void (*applyCalcRules)() = nullptr;
  void (*applyGraphPointCount)() = nullptr;
};
extern ClosingRuleSet ClosingRules;

// True while the Comm page's group write runs (it sends APLY itself, so the
// writes do not). Null: never.
extern bool (*CommGroupWriteActive)();

// Binds the three routines and the rules into the shell's bulk-run hooks;
// once at start-up.
void InstallBulkTransfers();

}  // namespace vkd752
