// What the test bench passes to Windows test programs through the environment.
#pragma once

#include <string>
#include <string_view>

namespace vkdtest {

// The variable's value as UTF-8, "" when unset. The bench sets VKD_SIM (simulator), VKD_REPO
// (repository root) and VKD_COM_DIR (where the COMn links live), all as Unix paths.
std::string BenchEnv(const char* name);

// A port number from the environment, `fallback` when unset or not a port.
unsigned short BenchPortFromEnv(const char* name, unsigned short fallback);

// "/work/x/y" -> "Z:\work\x\y": Wine maps the Unix root to drive Z: in every prefix.
std::wstring WinePathFromUnix(std::string_view unixPath);

}  // namespace vkdtest
