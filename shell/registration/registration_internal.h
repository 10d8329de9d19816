// What the registration dialog and its thread share.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "shell/registration/registration_odbc.h"

struct RegistrationModel;

constexpr int kRowsPerFile = 32000;

struct RegistrationState {
  HWND dialog = nullptr;
  HWND history = nullptr;
  CRITICAL_SECTION lock;  // connecting and counting, each insert, stopping
  bool lockMade = false;
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  std::atomic<bool> stop{false};
  HANDLE wake = nullptr;  // set with `stop`: ends the thread's waits at once
  RegistrationConnection odbc;
  std::wstring fileName;  // the file being written
  DWORD sampleTime = 0;   // ms per cycle taken off the interval
  RegistrationSample sample{};
};
extern RegistrationState Reg;

// RegistrationCount and RegistrationInterval (record 0 of WorkTable).
int StoredRegistrationCount();
int StoredRegistrationInterval();
void StoreRegistrationCount(int count);
void StoreRegistrationInterval(int seconds);

// The table: the model's name + "_оперативные_параметры"; the file: the model's name + ".xls".
std::wstring RegistrationTableName();
std::wstring DefaultRegistrationFile();
// "VKD752_1.xls" and on for the files after the first one.
std::wstring SplitRegistrationFile(const std::wstring& firstFile, int number);
// Rows a file receives: the remaining rows up to the per-file budget, plus the header row the
// budget counts, less the rows present.
int FileRowBudget(int remainingRows, int rowsPresent);
// The value of a sample's text, false when it is not a number (a failed read, a sentinel).
bool SampleNumber(const char* text, float* number);
// Date "d.m.yyyy" and time "h:m:s" of one clock reading, without leading zeros.
void FormatSampleTime(const SYSTEMTIME& now, char (&date)[16], char (&time)[16]);

// Writes the model's empty workbook into `file`: CREATE_NEW keeps an existing one. 0 or the
// Windows error (ERROR_FILE_EXISTS when kept).
DWORD WriteEmptyWorkbook(const std::wstring& file, DWORD disposition);

// The LvoP read buttons of measured values: not beside the registration thread.
void EnableMeasuredValueReads(bool enable);
// The main window's "Записать группу": not while registration runs, unless auto-write is on.
void EnableGroupWrite(bool enable);

// The thread's routine and one cycle over the checked channels (1 done, 0 none checked,
// 5 insert failed).
DWORD WINAPI RegistrationThread(void*);
int RunRegistrationCycle();
// Stops the thread cooperatively and disconnects; safe when none runs.
void StopRegistrationThread();
