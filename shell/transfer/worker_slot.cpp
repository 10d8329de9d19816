#include "shell/transfer/worker_slot.h"

#include <atomic>
#include <memory>

#include "link/link_lock.h"
#include "link/link_state.h"

volatile int WorkerOperation = NoWorkerOperation;
HANDLE BusFreeEvent = nullptr;

namespace {

constexpr DWORD kBusSettleMs = 180;

// One started worker. Shared by the slot and the thread, which may outlive
// the slot's interest in it (a worker that replaced itself).
struct Worker {
  HANDLE thread = nullptr;
  DWORD threadId = 0;
  LPTHREAD_START_ROUTINE routine = nullptr;
  std::atomic<bool> stopRequested{false};
  std::atomic<bool> finished{false};
  // The thread waits for `go` before it takes its routine; `discarded` sends it home.
  HANDLE go = nullptr;
  std::atomic<bool> discarded{false};
  // Whoever lets go of the worker last (the slot, a waiting StopWorker, the
  // thread itself) closes the handle, so nobody waits on a closed one.
  ~Worker() {
    if (thread) CloseHandle(thread);
    if (go) CloseHandle(go);
  }
};

// Touched by the UI thread and by a worker replacing itself: atomic access only.
std::shared_ptr<Worker> Slot;
// A thread made ahead for the next start, waiting for its routine (atomic access only): a new
// thread takes some milliseconds to begin running under this platform, which a run would
// otherwise spend before its first request.
std::shared_ptr<Worker> Spare;
thread_local Worker* OwnWorker = nullptr;
thread_local int ServedStepDepth = 0;

DWORD WINAPI RunWorker(void* parameter) {
  auto* keep = static_cast<std::shared_ptr<Worker>*>(parameter);
  std::shared_ptr<Worker> worker = *keep;
  delete keep;
  WaitForSingleObject(worker->go, INFINITE);
  if (worker->discarded) {
    worker->finished = true;
    return 0;
  }
  OwnWorker = worker.get();
  const DWORD code = worker->routine(const_cast<int*>(&WorkerOperation));
  worker->finished = true;
  OwnWorker = nullptr;
  return code;
}

bool SlotQuery() { return WorkerSlotBusy(); }

}  // namespace

ServingWorkerStep::ServingWorkerStep() { ++ServedStepDepth; }
ServingWorkerStep::~ServingWorkerStep() { --ServedStepDepth; }

void BindWorkerSlot() {
  Run.workerRunningQuery = SlotQuery;
}

void ReleaseWorkerSlot() {
  if (!OwnWorker) return;
  std::shared_ptr<Worker> expected = std::atomic_load(&Slot);
  if (expected.get() != OwnWorker) return;  // already stopped and released by someone else
  std::atomic_compare_exchange_strong(&Slot, &expected, std::shared_ptr<Worker>());
}

bool WorkerSlotBusy() {
  const std::shared_ptr<Worker> worker = std::atomic_load(&Slot);
  return worker && !worker->finished;
}

bool WorkerStopRequested() {
  if (OwnWorker) return OwnWorker->stopRequested;
  // A worker stopped from within a step it waited for stays in the slot after its end; its
  // stop must not refuse the user's commands that come after it.
  const std::shared_ptr<Worker> worker = std::atomic_load(&Slot);
  return worker && worker->stopRequested && !worker->finished;
}

void StopWorker() {
  // The worker stays in the slot while it is waited for, so that what it has
  // the UI thread do meanwhile (a page command it sent) sees the stop too.
  std::shared_ptr<Worker> worker = std::atomic_load(&Slot);
  if (!worker) return;
  worker->stopRequested = true;
  // A worker that stops itself (or starts its successor) cannot wait for its own end, nor
  // can the thread performing a step the worker waits for (the link given up in its box):
  // the worker sees the stop when the step returns to it, and leaves the slot at its end.
  if (worker.get() != OwnWorker) {
    if (ServedStepDepth > 0) return;
    WaitServingSentMessages(worker->thread);
  }
  std::shared_ptr<Worker> expected = worker;  // a successor it started keeps the slot
  std::atomic_compare_exchange_strong(&Slot, &expected, std::shared_ptr<Worker>());
}

namespace {

// A worker whose thread waits for `go` before it takes its routine.
std::shared_ptr<Worker> MakeWaitingWorker() {
  auto worker = std::make_shared<Worker>();
  worker->go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!worker->go) return nullptr;
  auto* handOver = new std::shared_ptr<Worker>(worker);
  worker->thread = CreateThread(nullptr, 0, RunWorker, handOver, 0, &worker->threadId);
  if (!worker->thread) {
    delete handOver;  // the last reference but `worker`
    return nullptr;
  }
  return worker;
}

}  // namespace

void MakeWorkerThreadAhead() {
  if (std::atomic_load(&Spare)) return;
  std::shared_ptr<Worker> spare = MakeWaitingWorker();
  if (!spare) return;
  std::shared_ptr<Worker> none;
  if (std::atomic_compare_exchange_strong(&Spare, &none, spare)) return;
  spare->discarded = true;  // another start made one meanwhile: this thread goes home
  SetEvent(spare->go);
}

bool StartWorker(LPTHREAD_START_ROUTINE routine, int operation) {
  BindWorkerSlot();
  StopWorker();
  WorkerOperation = operation;
  std::shared_ptr<Worker> worker = std::atomic_exchange(&Spare, std::shared_ptr<Worker>());
  if (!worker) worker = MakeWaitingWorker();
  if (!worker) return false;
  worker->routine = routine;  // read by the thread once `go` is set
  std::atomic_store(&Slot, worker);
  SetEvent(worker->go);
  MakeWorkerThreadAhead();
  return true;
}

void TakeBus(DWORD timeout) {
  if (!IsRegistrationRunning() || !BusFreeEvent) return;
  WaitForSingleObject(BusFreeEvent, timeout);
  ResetEvent(BusFreeEvent);
  Sleep(kBusSettleMs);
}

void GiveBackBus() {
  if (IsRegistrationRunning() && BusFreeEvent) SetEvent(BusFreeEvent);
}
