// The command line of a configurator: the loader's bare start mode, or the options with which
// the outside network program starts a run (its configuration file, the link settings, the
// window placement, named events, the operation) and reads the result as the exit code.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "link/exit_codes.h"
#include "shell/config/command_line_options.h"


// ParentLinkMode values: 0 ordinary run; non-zero opens the port per transfer.
constexpr int kOptionRunLink = 1;      // "/write", "/read" or "/silent"
constexpr int kSilentRunLink = 3;      // "/silent"
constexpr int kNoPortOptionLink = 4;   // options without "/Port:"

// "/close": a read-all or write-all run closes its dialog and ends the program.
extern int CloseAfterRun;
// "/confirmevent:": created under the caller's name and kept to the end; never signalled.
extern HANDLE ConfirmEvent;
// "/uni:": the parent line link would need it; that link is not part of this system.
extern int ParentLinkEnabled;

// "/x:", "/y:", "/w:", "/h:" as given (absent: nullopt).
struct WindowPlacementOptions {
  std::optional<int> x, y, width, height;
};
extern WindowPlacementOptions WindowPlacement;

// Reads the options of `line` (the command line after the program name) and starts what they
// ask: the caller's file, the link settings, the events and the exit watcher, identification,
// the model's autotuning.
// Called once by the start-up on the user-interface thread, after the configuration file was
// loaded and backed up. Returns the low byte of ExitState. A line that is empty or starts with
// "0", "1" or "2" is the loader's and is not read. When the run must end at once, the main
// window has been destroyed on return.
int ParseCommandLine(HWND mainWindow, const std::wstring& line);

// True after a line with "/read" was read: the end of that run checks the caller's file.
bool ReadRunRequested();

// True when the file at `path` holds exactly the configuration in memory, as SaveConfigFile
// writes it. A save can leave the file untouched without failing (a read-only file), so a run
// whose result is the file checks it this way.
bool FileHoldsConfiguration(const std::wstring& path);
