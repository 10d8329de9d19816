// The paragraph of the question on a firmware version the program does not know, which the
// configurators and the loader ask alike after the instrument's name and version.
#pragma once

#include <string>

// Advises updating the configurator from `makerSite`, or without naming a site when none is set
// (no address is made up for a maker whose site the program is not told).
std::wstring UnsupportedVersionQuestion(const std::wstring& makerSite);
