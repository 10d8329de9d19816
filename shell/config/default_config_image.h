// The default configuration file of a configurator: what the program writes at its first start
// and what the build lays out beside the loader, so that both are the same bytes.
//
// Windows-free.
#pragma once

#include "shell/config/config_image.h"
#include "shell/config/config_names.h"

// Header defaults with the model's signature, the records' default value, owner and edit
// texts, RegistrationCount 32000 and RegistrationInterval 1 in record 0.
ConfigFileImage DefaultConfigImage(const ConfigModel& model);
