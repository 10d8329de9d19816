// The registry value "Application" through which the other programs of the family find the
// configurator of a model.
#pragma once

#include <windows.h>

#include <string>

// Writes `programPath` into "Application" under HKEY_CURRENT_USER\`key` when the key is
// missing; when the value names another program, asks (owner `owner`) whether this one should
// be registered instead. Registry failures are not reported.
void RegisterConfiguratorPath(HWND owner, const wchar_t* key, const std::wstring& programPath,
                              const std::wstring& modelName);
