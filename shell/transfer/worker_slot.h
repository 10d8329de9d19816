// The one worker thread of the program. A new operation never waits for the
// old one: starting a worker stops the one in the slot first. Workers are
// stopped cooperatively — the stop flag is checked before every transfer and
// the thread is waited for (never killed), while sent messages keep being
// served so that a worker blocked in SendMessage to the page can finish.
#pragma once

#include <windows.h>

// What the worker in the slot is doing; its address is every worker's parameter.
enum WorkerOperationCode : int {
  NoWorkerOperation = 0,
  PageReadOperation = 1,
  GroupWriteOperation = 2,
  ReadAllOperation = 11,     // also re-reads and autotuning workers
  WriteAllOperation = 22,
  RegistrationOperation = 33,
  WriteChangedOperation = 44,
};
extern volatile int WorkerOperation;

// Stops the worker in the slot, sets WorkerOperation and starts `routine` with
// &WorkerOperation as its parameter, on a thread made ahead at the previous start when there
// is one. false when the thread cannot be made.
bool StartWorker(LPTHREAD_START_ROUTINE routine, int operation);
// Makes the thread the next StartWorker takes, when there is none yet (StartWorker makes the
// one after it).
void MakeWorkerThreadAhead();
// Asks the worker to stop and waits for its end. Safe without a worker, and
// from the worker itself or from within a step it waits for (it then only asks,
// and the worker ends when the step returns to it).
void StopWorker();

// Held by the user-interface thread while it performs a step the worker sent it
// and waits for (page_steps.h).
class ServingWorkerStep {
 public:
  ServingWorkerStep();
  ~ServingWorkerStep();
  ServingWorkerStep(const ServingWorkerStep&) = delete;
  ServingWorkerStep& operator=(const ServingWorkerStep&) = delete;
};
// True while a worker occupies the slot (bound to the link's Run.workerRunningQuery).
bool WorkerSlotBusy();
// Checked by the worker (and by the transfers it triggers) before each transfer.
bool WorkerStopRequested();
// Binds WorkerSlotBusy into the link's run state; done by StartWorker, call it
// at start-up too.
void BindWorkerSlot();
// For a worker ending itself normally: leaves the slot (if it still holds it)
// without asking it to stop; its handle is closed with the last reference.
void ReleaseWorkerSlot();


// Manual-reset event, signalled while no transfer runs on behalf of a thread
// other than the registration thread. Made by the main window at start-up.
extern HANDLE BusFreeEvent;
constexpr DWORD kShortBusWait = 2000;
constexpr DWORD kLongBusWait = 28000;
// While the registration thread exists: wait for the bus (at most `timeout`),
// take it and let the line settle. Nothing otherwise.
void TakeBus(DWORD timeout);
// While the registration thread exists: give the bus back.
void GiveBackBus();
