// Rich Edit 2.0, which the value fields and the network dialogs use.
#pragma once

// Loads RICHED20.DLL by its full path in the system folder, never through the search path, so
// that a library of that name beside the program or in the working folder is never taken.
bool LoadRichEditFromSystemFolder();
