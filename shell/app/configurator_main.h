// The body of every configurator program: wires the shell from the model's descriptor and runs
// the main window. Each model's wWinMain only names its ConfiguratorModel.
#pragma once

#include <windows.h>

#include "shell/app/configurator_model.h"

// Runs the program: binds the model, creates the main window (the start-up runs inside its
// creation), runs the message loop. Returns the exit code (ExitState).
int RunConfigurator(HINSTANCE instance, const wchar_t* commandLine, int showCommand,
                    const ConfiguratorModel& model);
