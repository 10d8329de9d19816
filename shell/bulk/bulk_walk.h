// The three bulk runs of every configurator: read all, write all and write
// changed, each the one worker of the slot under the progress dialog. Each
// walks the rows of the active bulk model (shell/bulk/bulk_model.h) in the order
// of its sections through the steps of shell/bulk/bulk_run.h.
#pragma once

#include <windows.h>

struct NetworkWrites;

// Worker routines; the parameter is the address of WorkerOperation. Result 0.
DWORD WINAPI ReadAllThread(LPVOID workerOperation);
DWORD WINAPI WriteAllThread(LPVOID workerOperation);
DWORD WINAPI WriteChangedThread(LPVOID workerOperation);

// The routine of operation 11, 22 or 44; null for another operation.
LPTHREAD_START_ROUTINE BulkRunWorker(int operation);

// End of the writes while connected: unless the Comm page's group write
// runs, 56 ms and APLY; then the network settings the instrument lets the
// user change become the program's own, never those whose write it refused
// (those not written only with `unwrittenToo`), and the port is reopened with
// them (network_adoption.h).
void AdoptWrittenNetworkSettings(const NetworkWrites& writes, bool unwrittenToo);
