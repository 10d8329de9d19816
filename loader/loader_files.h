// The loader's reader and writer of configuration files ("VKD7xx.cf_" and the type files).
// Unlike the configurators' they neither check nor set the signature, and for the PID
// regulator rows they keep the records already in the file.
#pragma once

#include <windows.h>

#include <string>

// 0 read completely; -1 not opened (the loader is asked to end); 2 header short; 3 records
// short. Null or empty name: "VKD7xx.cf_". Replaces the header and records in memory.
int ReadLoaderConfigFile(HWND owner, const wchar_t* name);
// 0 written; -1 not written (the loader is asked to end); 2 header short; 3 records short.
// The file is written whole through a temporary file and a swap. For a row that writes its
// header only, an existing file of full length keeps its records; any other file gets the
// records in memory. Bytes beyond a full configuration are kept.
int WriteLoaderConfigFile(HWND owner, const wchar_t* name);

// The type file of `row`, read into memory; true when read completely.
bool ReadTypeFile(HWND owner, int row);
// The type file of the row in InstrumentType.
int WriteTypeFile(HWND owner);

// Sets InstrumentType to `row`, reading that row's type file first when the file in memory is
// another's, so that a header is never written into another model's file. False when the
// file could not be read (the caller ends the dialog).
bool TakeInstrumentType(HWND owner, int row);

// Full path of a file of the loader's folder (the current directory).
std::wstring LoaderFolderPath(const wchar_t* name);
// Whether the configurator of `row` is in its model folder.
bool ConfiguratorPresent(int row);
