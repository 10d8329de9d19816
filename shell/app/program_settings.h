// Settings that a program of the family keeps beside itself, in "codes.ini" of its own folder
// (not the working folder, which for a configurator is the loader's): the codes of its access
// levels and groups (section [Codes]) and the maker's web site (section [Maker]). The loader
// reads the same file beside itself.
#pragma once

#include <string>

// The settings file beside the running program; empty when its own name cannot be had.
std::wstring ProgramSettingsPath();

// The text of `name` in `section` of that file; empty when the file, the section or the value is
// missing. Callers that read a code wipe their copy after use; this one leaves none behind.
std::wstring ReadProgramSetting(const wchar_t* section, const wchar_t* name);

// The maker's web site, which the question on an unsupported firmware version names: `MakerSite`
// in section [Maker]; empty when none is set (the question then names no site).
std::wstring ReadMakerSite();
