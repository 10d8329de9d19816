// The registration's small rules: its stored settings, names, budgets and texts.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "link/link_state.h"
#include "link/window_utils.h"
#include "shell/app/main_window_state.h"
#include "shell/registration/registration_ids.h"
#include "shell/registration/registration_internal.h"

namespace {

// Byte positions in record 0's value: the count fills bytes 4 to 7, the interval bytes 8 to 11.
constexpr int kCountOffset = 4;
constexpr int kIntervalOffset = 8;

// The settings are raw 32-bit integers inside a text field, not digits, so they are copied
// bytewise, free of alignment rules.
int StoredInt(int offset) {
  int32_t value = 0;
  std::memcpy(&value, WorkTable[0].value + offset, sizeof(value));
  return value;
}
void StoreInt(int offset, int value) {
  const int32_t v = value;
  std::memcpy(WorkTable[0].value + offset, &v, sizeof(v));
}

}  // namespace

int StoredRegistrationCount() { return StoredInt(kCountOffset); }
int StoredRegistrationInterval() { return StoredInt(kIntervalOffset); }
void StoreRegistrationCount(int count) { StoreInt(kCountOffset, count); }
void StoreRegistrationInterval(int seconds) { StoreInt(kIntervalOffset, seconds); }

std::wstring RegistrationTableName() { return ModelName + L"_оперативные_параметры"; }
std::wstring DefaultRegistrationFile() { return ModelName + L".xls"; }

// Pass the first file's name each time, not the previous result: "A.xls" with 2 gives "A_2.xls",
// while "A_1.xls" would give "A_1_2.xls". A name under four characters is kept whole.
std::wstring SplitRegistrationFile(const std::wstring& firstFile, int number) {
  std::wstring base = firstFile;
  if (base.size() >= 4) base.resize(base.size() - 4);  // ".xls"
  return base + L"_" + std::to_wstring(number) + L".xls";
}

// With 40000 rows remaining and none present the result is 32001; with 500 remaining and 101
// present it is 400. A file that holds more than its share gives 0, never a negative budget.
int FileRowBudget(int remainingRows, int rowsPresent) {
  const int budget = (remainingRows < kRowsPerFile ? remainingRows : kRowsPerFile) + 1 - rowsPresent;
  return budget > 0 ? budget : 0;
}

// The whole text has to be a number, with trailing spaces allowed: "12.5  " passes, "12.5x" and an
// empty text do not. On false *number is left untouched.
bool SampleNumber(const char* text, float* number) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  if (*end != '\0') return false;
  *number = static_cast<float>(value);
  return true;
}

// 5 March 2024 at 09:07:02 becomes "5.3.2024" and "9:7:2".
void FormatSampleTime(const SYSTEMTIME& now, char (&date)[16], char (&time)[16]) {
  std::snprintf(date, sizeof(date), "%lu.%lu.%lu", static_cast<unsigned long>(now.wDay),
                static_cast<unsigned long>(now.wMonth), static_cast<unsigned long>(now.wYear));
  std::snprintf(time, sizeof(time), "%lu:%lu:%lu", static_cast<unsigned long>(now.wHour),
                static_cast<unsigned long>(now.wMinute), static_cast<unsigned long>(now.wSecond));
}

DWORD WriteEmptyWorkbook(const std::wstring& file, DWORD disposition) {
  return ExtractResourceToFile(GetModuleHandleW(nullptr), file.c_str(), disposition, IDR_REGISTRATION_WORKBOOK,
                               MAKEINTRESOURCEW(10));  // RT_RCDATA
}
