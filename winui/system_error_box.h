// The system's description of a Windows error, shown in a box: what start-up and the file
// commands show when a system call they cannot do without fails.
#pragma once

#include <windows.h>

// Message box with the system's description of a Windows error (0: the
// thread's last error). Returns the length of that description, 0 if none.
int ShowSystemErrorDescription(DWORD errorCode);
