// Error log of option-driven runs: one line per reported error or
// unanswered transaction, collected in memory for the file named by "/elog:".
//
// Windows-free.
#pragma once

#include <string>

// The log collected in memory and written once, when the program ends: the destructor of the
// program's one instance creates the file anew (Windows-1251 text, CRLF lines) when a line
// was logged. A file that cannot be written is not reported; the log is then lost.
class elogger {
 public:
  ~elogger();
  void SetLogFileName(const std::wstring& name) { fileName = name; }
  // Writes the collected text to the named file and clears the name; nothing without a name.
  void WriteLogFile();
  void Reset() { fileName.clear(); text.clear(); }

  std::wstring fileName;  // set by the first logged line; empty: nothing is written
  std::wstring text;      // lines collected so far, each ended by "\r\n"
};
extern elogger ErrorLog;

// The "/elog:" path of the command line (empty when the option is absent).
extern std::wstring ErrorLogPath;

// Codes: 0 logs LastErrorText; 202 the no-answer line of a value
// transaction, 1202 that of an attribute transaction. Clears LastErrorText.
// Does nothing while ErrorLogPath is empty.
constexpr int kMessageLine = 0;
constexpr int kUnansweredValueLine = 202;
constexpr int kUnansweredAttributeLine = 1202;
void AppendErrorLogLine(int code);
