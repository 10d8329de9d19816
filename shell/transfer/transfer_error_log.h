// The failure log of a bulk transfer: one line per failed request of the
// run, then the run's closing line; shown in the progress dialog's field and,
// when the dialog closes, in the status bar.
//
// The text is kept in Windows-1251 bytes within a fixed 4 096 bytes
// (terminator included). A run whose every request fails writes more than
// that, so a line that no longer fits is dropped and the log ends with a note
// saying it was cut; room for the note and for the closing line is always kept.
#pragma once

#include <cstddef>
#include <string>

#include <windows.h>

class TransferErrorLogText {
 public:
  static constexpr size_t kCapacity = 4096;  // bytes, terminator included
  static constexpr size_t kClosingReserve = 64;  // the longest closing line fits
  // "журнал переполнен, дальнейшие ошибки не показаны\n" in Windows-1251.
  static constexpr char kCutNote[] =
      "\xE6\xF3\xF0\xED\xE0\xEB \xEF\xE5\xF0\xE5\xEF\xEE\xEB\xED\xE5\xED, "
      "\xE4\xE0\xEB\xFC\xED\xE5\xE9\xF8\xE8\xE5 \xEE\xF8\xE8\xE1\xEA\xE8 "
      "\xED\xE5 \xEF\xEE\xEA\xE0\xE7\xE0\xED\xFB\n";

  TransferErrorLogText();
  ~TransferErrorLogText();
  TransferErrorLogText(const TransferErrorLogText&) = delete;
  TransferErrorLogText& operator=(const TransferErrorLogText&) = delete;

  void Clear();
  // Appends a Windows-1251 line as it stands (failure lines end in "\n", the
  // closing line has none). false when it was dropped because it did not fit.
  bool Append(const std::string& line);
  bool AppendWide(const std::wstring& line);
  // The run's closing line: goes into the room kept for it.
  bool AppendClosing(const std::string& line);

  std::string Text() const;   // Windows-1251
  std::wstring Wide() const;  // for the window texts
  size_t Size() const;        // bytes without the terminator
  bool Cut() const;

 private:
  mutable SRWLOCK lock_ = SRWLOCK_INIT;
  char text_[kCapacity];
  size_t size_ = 0;
  bool cut_ = false;
};

// The program's one log (the attribute transfers write into it too).
extern TransferErrorLogText TransferErrorLog;
