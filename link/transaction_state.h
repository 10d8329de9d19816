// State and hooks of the transactions beyond the shared request context:
// failure counting, the RTS hold time, the per-model variants of the
// transaction, and the run-state actions that the link-failure question
// takes when the user gives up (they belong to the worker slot, the
// registration and the autotuning, which plug them in here).
#pragma once

#include "link_state.h"

// Value transactions in a row that failed all five attempts; reset by every
// successful value transaction and after the link-failure question.
extern int FailedTransactionCount;
// How long RTS stays raised after a whole-frame write (and, on Windows 9x,
// before RTS is dropped after a failed attempt), milliseconds. Set from rSdL
// clamped to 1..50.
extern int RtsHoldDelay;

constexpr int kTransactionAttempts = 5;
constexpr int kFailedTransactionsBeforeQuestion = 5;

// How the configurators of the family differ in their transactions. Every
// member defaults to the behaviour of the VKD752 configurator.
struct TransactionVariant {
  // The integer pre-check of a value write also runs for the no-index tag
  // and for graph points (dP of input 1); otherwise only for tags 0 and 1.
  bool integerCheckWithoutIndex = true;
  // A failed apply command counts as done after its first attempt.
  bool failedApplyCountsAsDone = false;
  // Extra model check before a value write is sent (a model may turn the
  // write into a read here). Returns 0 to go on, or the result that ends
  // the transaction before anything is sent.
  int (*beforeValueWrite)(ControlHandle owner) = nullptr;
};
extern TransactionVariant ActiveTransactionVariant;

// What the link-failure question does beyond the link itself. Each hook may
// be null while the part that owns the action does not exist; a null hook is
// skipped.
struct LinkFailureActions {
  // Stops the worker in the slot and empties the slot (the caller has set
  // the bus-free event when registration runs). May end the calling thread
  // when the worker itself asked the question.
  void (*stopWorker)() = nullptr;
  // The progress dialog's cancel button reads "Закрыть".
  void (*markProgressClosable)() = nullptr;
  // Sets the bus-free event so that a waiting user of the port goes on.
  void (*releaseBus)() = nullptr;
  // Sends OK to the registration dialog, which stops the recording.
  void (*stopRegistration)() = nullptr;
  // The autotuning poll timer (id 101): stop, and start again at 1100 ms
  // (the start keeps the timer in Run.AutotuneTimer).
  void (*stopAutotunePoll)() = nullptr;
  void (*startAutotunePoll)() = nullptr;
  // Autotuning dialog texts: start button and status line.
  void (*showAutotuneStopped)() = nullptr;  // "Запустить автонастройку", "нет связи с прибором"
  void (*showAutotuneLinkLost)() = nullptr;  // status "нет связи с прибором"
};
extern LinkFailureActions LinkFailure;

// Brackets every value and attribute transaction (RunTransaction,
// RunAttributeTransaction), so that the shell can keep two threads from using
// the link at once and stop a worker between requests. Null hooks: no lock,
// never stopped.
struct TransactionGuardHooks {
  void (*enter)() = nullptr;  // before anything of the transaction happens
  void (*leave)() = nullptr;  // after its last step, whatever the outcome
  // True when the calling thread must send no further request (its worker
  // was asked to stop): checked before every attempt.
  bool (*stopRequested)() = nullptr;
};
extern TransactionGuardHooks TransactionGuard;

// Puts the counters and the variant back to their start values (tests).
void ResetTransactionState();
