// Error log of option-driven runs: one line per reported error or
// unanswered transaction, collected in memory for the file named by "/elog:".
//
// Windows-free. Writing the file at exit is left to the run's end.
#pragma once

#include <string>

struct ErrorLogText {
  std::wstring fileName;  // the "/elog:" path; empty: nothing is logged
  std::wstring text;      // lines collected so far, each ended by "\r\n"
};
extern ErrorLogText ErrorLog;

// The "/elog:" path of the command line (empty when the option is absent).
extern std::wstring ErrorLogPath;

// Codes: 0 logs LastErrorText; 202 the no-answer line of a value
// transaction, 1202 that of an attribute transaction (both make ExitState
// 204). Clears LastErrorText. Does nothing while ErrorLogPath is empty.
void AppendErrorLogLine(int code);
