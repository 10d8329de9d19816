// Automatic identification of the instrument on the line and the check of a chosen row.
#pragma once

#include <windows.h>

enum IdentificationResult : int {
  InstrumentFound = 0,
  NoNameReply = 1,
  NoVersionReply = 2,
  InstrumentNotSupported = 4,  // automatic: no row; check: another instrument, or No
  UserDeclined = 5,
  IdentificationEndsDialog = 6,  // the found row's file could not be read: the dialog ends with 0
};

// Reads dev and ver with the identification transaction and finds the row (the first whose
// token occurs and whose versions list the instrument's, else the first whose token occurs);
// on the user's Yes selects it in the dialog's list and reads its type file, keeping the link
// settings with which the instrument was found.
int IdentifyInstrumentAutomatically(HWND dialog);
// Verifies the row in InstrumentType against the instrument.
int CheckChosenInstrumentType(HWND dialog);
