// The loader's instrument types: one row per model and firmware range, each served by its own
// configurator program and configuration file, and the matching of an instrument's name and
// firmware version with the rows.
//
// Windows-free.
#pragma once

#include <cstddef>

constexpr int kInstrumentTypeCount = 13;

struct InstrumentTypeRow {
  const char* description;       // UTF-8 text of the row in the dialog's list
  const char* settingsFile;      // the type file in the loader's folder
  const char* programPath;       // the configurator, relative to the loader's folder
  const char* workingDirectory;  // passed unchanged with the start
  const char* nameToken;         // 6 characters, code page 1251, matched against the dev reply
  const char* const* acceptedVersions;  // 8-character ver replies accepted without a warning
  int acceptedVersionCount;
};

extern const InstrumentTypeRow InstrumentTypeTable[kInstrumentTypeCount];

// The rows in the order of the dialog's list.
extern const int kInstrumentTypeListOrder[kInstrumentTypeCount];

bool IsInstrumentTypeRow(int row);
// Rows 6..12: firmware V02 and V03, whose names carry the Cyrillic family prefix after two
// leading characters; rows 0..5: firmware V01.
bool IsNewerFirmwareRow(int row);
// The PID regulator rows keep the records of their type file: only its header is rewritten.
bool WritesHeaderOnly(int row);
// The row asks for the kind of outputs when it is started without an instrument.
bool AsksOutputSubtype(int row);
// The row whose version comparison sets the firmware flag (the link's EchoAddressEnabled).
constexpr int kEchoCheckRow = 6;
// The row the automatic identification opens the port for.
constexpr int kIdentificationPortRow = 7;
// The row preselected when the settings name none.
constexpr int kFallbackRow = 12;

constexpr size_t kNameTokenLength = 6;
constexpr size_t kVersionLength = 8;

// Whether the first 8 characters of `version` are one of the row's accepted versions.
bool VersionAccepted(int row, const char* version);
// The firmware flag after a comparison with the echo-check row: the versions whose 11-bit replies
// echo the address.
bool VersionEchoesAddress(const char* version);

// The row an instrument's name and version choose. Tokens are searched anywhere in the name,
// ignoring case (code page 1251 letters of both alphabets); the first row whose token occurs is
// the found row, `listed` when it lists the version. A later row whose token occurs and that
// lists the version is chosen instead only while its configurator is there (`programPresent`):
// a row whose program the family does not ship would end the run with "not found", where the
// first row still serves the instrument after the firmware warning. `row` is -1 when no token
// occurs.
struct IdentifiedRow {
  int row = -1;
  bool listed = false;
  size_t matchAt = 0;  // where the token begins in the name
};
using RowProgramPresent = bool (*)(int row);
IdentifiedRow IdentifyRow(const char* name, const char* version, RowProgramPresent programPresent);
// The first row whose token occurs in the name, or -1 (no version known yet).
IdentifiedRow FirstRowByName(const char* name);
