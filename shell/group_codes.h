// Group codes: the codes that open a group of pages (calibration, secrecy) or a level. They
// are settings of the configurator, string values under its registry key; a group whose code
// is not set stays locked. What the user types is compared and forgotten: the field hides it
// and nothing logs it.
#pragma once

#include <windows.h>

// Setting names of the codes.
constexpr wchar_t kCalibrationCodeSetting[] = L"CalibrationCode";
constexpr wchar_t kSecrecyCodeSetting[] = L"SecrecyCode";
constexpr wchar_t kFactoryCodeSetting[] = L"FactoryCode";

// Asks for the code of the setting `settingName` in dialog 266; true when the code typed is the
// setting's. False without asking when the setting is missing or empty.
bool AskGroupCode(HWND owner, const wchar_t* settingName);
