// Identification of the instrument on the line and the reads of the few
// settings that shape the pages (output kind, decimal points, the keys the
// page rules depend on), plus the apply command that follows network-setting
// writes. The model's data comes from SetIdentificationModel.
#pragma once

#include <cstdint>
#include <string>

#include "identification_model.h"

// The model served; set once at start-up.
void SetIdentificationModel(const IdentificationModel* model);
const IdentificationModel& IdentificationData();

// The instrument's name and firmware version as last read (name without the
// skipped leading characters). Single-byte texts as the tables hold them.
extern std::string DeviceNameText;
extern std::string FirmwareVersionText;

// 1 while the user works on with a firmware version the program does not
// know. Points at a link-owned flag until the shell binds it to the field of
// its live configuration header, which the loader hands over and the window
// title reads.
extern int32_t* UnsupportedFirmwareFlag;

// Results.
enum IdentifyResult : int {
  Identified = 0,
  NoDeviceNameReply = 1,
  NoVersionReply = 2,
  WrongDevice = 4,  // also: the user declined an unsupported version
};
enum KeyReadResult : int {
  KeysRead = 0,
  OutputKindNotRead = 5,         // + 1 for the second output kind
  DecimalPointNotRead = 7,
  SecondDecimalPointNotRead = 8,  // models with a result per channel
};

// Before "/write" and "/read": a wrong instrument or version is reported to the
// host, which ends those runs; in other runs it is ignored.
int IdentifyDeviceSilently();
// Interactive connection with its boxes, then the key reads and the rules.
int ConnectAndIdentifyDevice();
// Start-up reads of a connected program; failed reads leave defaults. Always 0.
int ReadDeviceKeySettings();
// Start-up: output kind and both decimal points.
int ReadOutputKindAndDecimalPoints();
// Whether replies in 11-bit mode are checked for the echoed address follows the firmware
// version: the one just read, or at start-up the one the configuration file holds (the loader
// writes it at every connected hand-over), so that the check holds from the first request.
void TakeEchoCheckFromVersion(const char* version);
// The instrument's APLY command: 0 sent (whatever the reply), 1 no frame.
int SendApplyCommand();
// RtsHoldDelay := the instrument's answer delay (rSdL), kept within 1..50 ms.
void SetRtsHoldDelay(int answerDelay);

// Back to the start state (tests, new run): texts, flag binding, the
// first-connection mark. Keeps the model.
void ResetIdentificationState();
