/*
 * Builds one log line per call from the current parameter's mnemonic and the shared LastErrorText,
 * gathers the lines in ErrorLog and writes them out when that object is destroyed.
 */
#include "error_log.h"

#include <filesystem>
#include <fstream>

#include "link_state.h"
#include "text_codepage.h"

elogger ErrorLog;
std::wstring ErrorLogPath;

void AppendErrorLogLine(int code) {
  if (ErrorLogPath.empty()) return;

  std::wstring line = Utf8ToWide(ParamMnemonic(Request.CurrentParamIndex));
  line += L':';
  // A reference: the fixed no-answer texts replace LastErrorText itself, and the clear below
  // empties it for the next error.
  std::wstring& message = Report.LastErrorText;
  // The messages end with a blank: the line reads "mnemonic:  message".
  if (message.size() > 11) {
    line += message.back();
    line += L' ';
  }
  if (code == kUnansweredValueLine)
    message = L"  Нет ответа от прибора.";
  else if (code == kUnansweredAttributeLine)
    message = L"  Нет ответа от прибора. (Attr)";
  line += message;
  message.clear();

  ErrorLog.SetLogFileName(ErrorLogPath);
  ErrorLog.text += line;
  ErrorLog.text += L"\r\n";
}

void elogger::WriteLogFile() {
  if (fileName.empty()) return;
  std::ofstream file(std::filesystem::path(fileName), std::ios::binary | std::ios::trunc);
  file << WideToCp1251(text);
  fileName.clear();
}

elogger::~elogger() { WriteLogFile(); }
