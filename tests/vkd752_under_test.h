// The VKD752 configurator as its tests run it (VKD7XX_EXE: the built program, given by the
// test's target).
#pragma once

#include "loader_folder.h"

inline const vkdtest::ConfiguratorUnderTest kVkd752UnderTest{
    L"VKD752v020025", L"Software\\Tervik\\VKD7xx\\VKD752v020025", VKD7XX_EXE};
