#include "worker_slot.h"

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
  // A prepared worker's thread waits for `go` before its routine; `discarded` sends it home.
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
// Made ahead of its start; UI thread only.
std::shared_ptr<Worker> Prepared;
thread_local Worker* OwnWorker = nullptr;
thread_local int ServedStepDepth = 0;

DWORD WINAPI RunWorker(void* parameter) {
  auto* keep = static_cast<std::shared_ptr<Worker>*>(parameter);
  std::shared_ptr<Worker> worker = *keep;
  delete keep;
  if (worker->go) {
    WaitForSingleObject(worker->go, INFINITE);
    if (worker->discarded) {
      worker->finished = true;
      return 0;
    }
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

// A worker of `routine` with its thread made; the thread waits for `go` when it is given one.
std::shared_ptr<Worker> MakeWorker(LPTHREAD_START_ROUTINE routine, HANDLE go, DWORD creation) {
  auto worker = std::make_shared<Worker>();
  worker->routine = routine;
  worker->go = go;
  auto* handOver = new std::shared_ptr<Worker>(worker);
  worker->thread = CreateThread(nullptr, 0, RunWorker, handOver, creation, &worker->threadId);
  if (!worker->thread) {
    delete handOver;  // the last reference but `worker`
    return nullptr;
  }
  return worker;
}

}  // namespace

bool StartWorker(LPTHREAD_START_ROUTINE routine, int operation) {
  BindWorkerSlot();
  StopWorker();
  WorkerOperation = operation;
  std::shared_ptr<Worker> worker = MakeWorker(routine, nullptr, CREATE_SUSPENDED);
  if (!worker) return false;
  std::atomic_store(&Slot, worker);
  ResumeThread(worker->thread);
  return true;
}

void PrepareWorker(LPTHREAD_START_ROUTINE routine) {
  DiscardPreparedWorker();
  if (!routine) return;
  HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!go) return;
  Prepared = MakeWorker(routine, go, 0);
  if (!Prepared) CloseHandle(go);
}

bool StartPreparedWorker(LPTHREAD_START_ROUTINE routine, int operation) {
  if (!Prepared || Prepared->routine != routine) {
    DiscardPreparedWorker();
    return StartWorker(routine, operation);
  }
  BindWorkerSlot();
  StopWorker();
  WorkerOperation = operation;
  std::shared_ptr<Worker> worker = std::move(Prepared);
  Prepared.reset();
  std::atomic_store(&Slot, worker);
  SetEvent(worker->go);
  return true;
}

void DiscardPreparedWorker() {
  if (!Prepared) return;
  Prepared->discarded = true;
  SetEvent(Prepared->go);
  Prepared.reset();  // the thread keeps its own reference until it has gone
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
