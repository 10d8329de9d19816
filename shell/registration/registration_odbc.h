// The registration's ODBC connection: one environment, connection and statement, the table's
// create, count and insert statements with bound parameters, and the error box.
#pragma once

#include <windows.h>

#include <string>

// One row of the registration table. Texts in the program's ANSI code page.
struct RegistrationSample {
  char date[16];
  char time[16];
  char parameter[16];
  char channel[16];
  char value[16];  // the value text, or the no-answer text
  bool hasValue;   // false: the value cell stays empty (SQL NULL)
  float number;    // the value when hasValue
};

// The spreadsheet driver's name, and the newer driver a 64-bit Windows program finds instead.
extern const wchar_t kSpreadsheetDriver[];
extern const wchar_t kSpreadsheetDriver64[];

// "DRIVER={name};ReadOnly=FALSE;DBQ={path}" with the path quoted by the connection-string rules.
std::wstring RegistrationConnectionString(const wchar_t* driver, const std::wstring& path);

class RegistrationConnection {
 public:
  RegistrationConnection() = default;
  ~RegistrationConnection() { Disconnect(nullptr); }
  RegistrationConnection(const RegistrationConnection&) = delete;
  RegistrationConnection& operator=(const RegistrationConnection&) = delete;

  // Allocates, connects (`path` made absolute) and creates `table` unless it exists, with or
  // without the "Канал" column. The ODBC result of the last step; a failure is shown to the
  // user, but for an existing table.
  short Connect(HWND dialog, const std::wstring& path, const std::wstring& table, bool channelColumn = true);
  // The data rows present (the column names excluded); stops counting at the first failure.
  int CountRows();
  // Appends one row; the ODBC result (0: written).
  short Insert(HWND owner, const RegistrationSample& sample);
  // Frees what exists; safe to call twice.
  void Disconnect(HWND owner);
  bool Connected() const { return connection_ != nullptr; }

 private:
  int ShowError(const wchar_t* caption, HWND owner);
  void* environment_ = nullptr;
  void* connection_ = nullptr;
  void* statement_ = nullptr;
  std::wstring table_;
  bool channelColumn_ = true;
};
