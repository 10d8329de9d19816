// The configuration file: loading with its checks, saving, the compare images and the commit
// that runs before New, Open and Exit.
//
// Results of the file routines: 0 success; 2 the header could not be read or written whole;
// 3 the records could not be read or written whole (a file shorter than 11 396 bytes; a longer
// one is read from its first 11 396 bytes, and a save leaves it exactly that long);
// 4 wrong signature (LoadConfigFile only); -1 the file could not be opened, created or
// replaced; -2 no file handle.
//
// None of these routines ends the program. A caller for which a failure is fatal (start-up,
// a run on a caller's file) acts on the result; a failed save while the user edits leaves
// the configuration in memory and the program running.
#pragma once

#include <windows.h>

#include <string>

#include "shell/config/config_bytes.h"
#include "shell/config/config_header.h"
#include "shell/config/config_image.h"
#include "shell/config/config_names.h"
#include "shell/config/whole_file_write.h"

// The header in force: its `network` member is what the link's ActiveNetworkSettings points at.
extern ConfigHeader LiveConfigHeader;
// Copy of the live header taken by LoadConfigFile before it reads.
extern ConfigHeader ConfigHeaderBackup;
// Copy the Open command keeps while it loads a chosen file (only the records are taken).
extern ConfigHeader HeaderKeptAtOpen;
// Record images of the baseline and of the current file. Their last 84 bytes stay zero, so a
// comparison of the whole images covers the records only.
extern ConfigFileImage BackupCompareImage;
extern ConfigFileImage CurrentCompareImage;
// The handle the file choosers return to the main window; null when no file is open.
extern HANDLE OpenConfigHandle;
void CloseOpenConfigHandle();

// The file dialogs move the current directory; the file names are relative to WorkingFolder.
void ReturnToWorkingFolder();

// Points ActiveNetworkSettings at LiveConfigHeader.network.
void BindLiveConfigHeader();

int LoadConfigFile(HWND owner, const wchar_t* name);
// LoadConfigFile for the Open command: a file that cannot be read is named in a box that
// promises nothing, and nothing in memory changes.
int LoadChosenConfigFile(HWND owner, const wchar_t* name);
int LoadBackupCompareImage(HWND owner, const wchar_t* name);
int LoadCurrentCompareImage(HWND owner, const wchar_t* name);

// 1 when the file has the read-only attribute (the standard backup name never counts);
// mode 0 silent, 1 warning box, 2 information box.
enum ReadOnlyNotice : int { ReadOnlySilent = 0, ReadOnlyWarning = 1, ReadOnlyInformation = 2 };
int CheckReadOnlyConfigFile(HWND owner, const wchar_t* name, int mode);

// Writes LiveConfigHeader (with the model's signature) and WorkTable. The file is written in
// full to a temporary file beside it and then put in place, keeping the target's attributes,
// so the target is always a complete 11 396-byte file, old or new. A read-only target is
// left alone and the result is 0. The start-up backup is never flushed; `durability` says
// whether any other file is.
int SaveConfigFile(HWND owner, const wchar_t* name, WriteDurability durability = WriteDurability::Flushed);
// True when the last save into the caller's file of an option-driven run wrote nothing into
// it (read-only, not to be opened, cut short): the run must not report success.
bool CallersFileLeftUnwritten();

// End-of-edit commit: the page on show (CurrentPage) stores its controls (StorePageMsg),
// then the commit saves the working file and offers to keep the changes made since the
// baseline (ParentLinkMode 1 keeps them without asking), rolling back on No.
void CommitConfigChanges(HWND owner);

// Common Open / Save-as dialogs. The chosen name becomes CurrentConfigPath; the result (also
// kept in OpenConfigHandle) is the opened file, INVALID_HANDLE_VALUE when it could not be
// opened, or null when the user cancelled or chose a read-only target to save into.
HANDLE ChooseConfigFileToOpen(HWND owner);
HANDLE ChooseConfigFileToSave(HWND owner);

// The embedded default configuration of the active model (DefaultConfigImage, which the build
// also lays out beside the loader).
ConfigFileImage BuildDefaultConfigImage();
// Writes the default configuration into `name` only when no such file exists. 0 on success,
// otherwise the Windows error (ERROR_FILE_EXISTS when the file is there already).
DWORD ExtractDefaultConfig(const wchar_t* name);
