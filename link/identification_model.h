// What the identification and the start-up key reads need to know about one
// instrument model: its name and accepted firmware, the records involved and
// the key settings read before the pages are built. Every configurator of the
// family runs the same routines (identification.h) on its own table.
//
// Windows-free.
#pragma once

#include <cstdint>

#include "link_model.h"

// One key setting read at start-up. A failed read leaves `defaultText` in
// WorkTable, so the pages are built for the safest layout.
struct KeySettingRead {
  int record;
  uint16_t tag;             // ChannelTag of the request
  const char* defaultText;  // WorkTable text when the read fails
  bool restoreColour;       // the value colour is put back as it was before the read
  bool intoKeyCache;        // KeyParamCache takes the value as an integer
  bool setsAccessLevel;     // 0: operator level, 1: user level, others keep the level
  // Read only while KeyParamCache[onlyWhenRecord] == onlyWhenValue
  // (onlyWhenRecord 0: always read).
  int onlyWhenRecord;
  int32_t onlyWhenValue;
  // Also read in "/write" and "/silent" runs, which skip the other key reads.
  bool readInWriteRuns = false;
};

// One read of the connected start-up after the output kinds ("/write" and "/silent" runs skip
// them); a read that fails ends the start-up reads with `failureResult`.
struct StartupRead {
  int record;
  uint16_t tag;
  int failureResult;
  bool intoKeyCache;   // KeyParamCache takes the value as an integer
  bool restoreColour;  // the value colour is put back as it was before the read
};

struct IdentificationModel {
  const char* modelName;      // compared with the instrument's name over its length
  int deviceNameSkip;         // leading characters of the decoded name that are no name
  const char* const* acceptedVersions;  // compared over kVersionLength characters
  int acceptedVersionCount;

  int deviceNameRecord;       // dev
  int versionRecord;          // ver
  int flashVersionRecord = 0;  // verf, emptied by "Новый"; 0: the model has none
  int outputKindRecord;       // the first output kind: what a start without the instrument sets
  int answerDelayRecord;      // rSdL: source of RtsHoldDelay

  // Records whose ValueFormat follows the output kind, and that format for
  // output kind 0 and 1.
  RecordList outputFormatRecords;
  uint8_t outputFormats[2];
  // UTF-8 line of the information box for output kind 0 and 1.
  const char* outputKindTexts[2];

  // Key reads of ReadDeviceKeySettings, in order.
  const KeySettingRead* keyReads;
  int keyReadCount;

  // Reads of the output kind (one, or one per channel), in order; the first decides the
  // formats of outputFormatRecords. A failed read leaves its defaultText.
  const KeySettingRead* outputKindReads;
  int outputKindReadCount;
  // A failed dP read of channel 2 has a result of its own (8), not the one of channel 1 (7).
  bool decimalPointResultPerChannel;
  // A connected start identifies the instrument and reads the key settings before it reads
  // the output kinds and decimal points; otherwise it reads only those.
  bool connectedStartIdentifies;
  // Without the instrument the output kind is the one the loader last saw (its header
  // field); otherwise each output kind is the configuration file's.
  bool offlineOutputKindFromHeader;
  // The file's records a start without the instrument takes as output kinds; none given: those
  // of outputKindReads. A model may keep output kinds it never reads from the instrument.
  RecordList offlineOutputKindRecords = {};
  // Firmware whose 11-bit replies echo the address (models with EchoCheck::WhenEchoEnabled).
  const char* const* echoAddressVersions;
  int echoAddressVersionCount;
  // The start-up reads after the output kinds; none given: the decimal points of the inputs
  // (startDecimalPointCount of them).
  const StartupRead* startupReads = nullptr;
  int startupReadCount = 0;
  // Caption of the question about a firmware version the program does not know.
  const wchar_t* unknownVersionCaption = L"VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ";
  // Inputs whose decimal point a connected start reads (dP of input 1, then of input 2).
  int startDecimalPointCount = 2;
};

constexpr int kVersionLength = 8;
