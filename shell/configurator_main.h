// The body of every configurator program: the model a program describes itself with, and the
// entry that runs it. Each model's wWinMain only names its ConfiguratorModel.
#pragma once

#include <windows.h>

#include "shell/config_names.h"
#include "shell/page_host.h"

struct BulkModel;
struct IdentificationModel;

struct ConfiguratorModel {
  const wchar_t* modelName;    // "VKD752": captions and titles
  const wchar_t* folderName;   // "VKD752v020025": the program's folder and the file names
  const wchar_t* registryKey;  // under HKEY_CURRENT_USER; value "Application"
  const wchar_t* helpFile;     // relative to the working folder
  void (*useLinkModel)();      // makes the model's link data active
  const ConfigModel* configFile;
  const IdentificationModel* identification;
  const PageSet* pages;
  // Read buttons of the measured values on the first page: usable only while connected.
  const int* measuredValueButtons;
  int measuredValueButtonCount;
  const BulkModel* bulk;  // read all, write all, write changed
};

// The model of the running program; set by RunConfigurator.
extern const ConfiguratorModel* ActiveConfigurator;

// Runs the program: binds the model, creates the main window (the start-up runs inside its
// creation), runs the message loop. Returns the exit code (ExitState).
int RunConfigurator(HINSTANCE instance, const wchar_t* commandLine, int showCommand,
                    const ConfiguratorModel& model);

// The start-up sequence of the main window's WM_CREATE; false when it ended the program.
bool RunStartup(HWND window);

// The Exit command: worker stopped, commit, files and handles released, window destroyed.
void ExitConfigurator(HWND window);
