// State of the transactions beyond the shared request context: failure
// counting and the RTS hold time. What differs between the models is the
// LinkModel's TransactionVariant; what follows a link failure is the host's.
#pragma once

#include "link_state.h"

// Value transactions in a row that failed all five attempts; reset by every
// successful value transaction and after the link-failure question.
extern int FailedTransactionCount;
// Attribute transactions in a row that failed all five attempts; reset by every attribute
// transaction with a complete reply and whenever the no-answer line was written.
extern int FailedAttributeTransactionCount;
// How long RTS stays raised after a whole-frame write (and, on Windows 9x,
// before RTS is dropped after a failed attempt), milliseconds. Set from rSdL
// clamped to 1..50.
extern int RtsHoldDelay;

constexpr int kTransactionAttempts = 5;
constexpr int kFailedTransactionsBeforeQuestion = 5;

// Puts the counters back to their start values (tests).
void ResetTransactionState();
