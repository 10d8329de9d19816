// Rich Edit 2.0, which the value fields and the network dialogs use.
#pragma once

// Loads RICHED20.DLL by its full path in the system folder, never through the search path, so
// that a library of that name beside the program or in the working folder is never taken.
// After PreloadRichEditFromSystemFolder, waits for that load and loads again only if it failed.
bool LoadRichEditFromSystemFolder();

// Starts the same load on a thread of its own, so that it overlaps the rest of the start-up
// (the main window, its toolbar): the library's load is a good part of a start.
void PreloadRichEditFromSystemFolder();
