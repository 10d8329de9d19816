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
  // Whoever lets go of the worker last (the slot, a waiting StopWorker, the
  // thread itself) closes the handle, so nobody waits on a closed one.
  ~Worker() {
    if (thread) CloseHandle(thread);
  }
};

// Touched by the UI thread and by a worker replacing itself: atomic access only.
std::shared_ptr<Worker> Slot;
thread_local Worker* OwnWorker = nullptr;
thread_local int ServedStepDepth = 0;

DWORD WINAPI RunWorker(void* parameter) {
  auto* keep = static_cast<std::shared_ptr<Worker>*>(parameter);
  std::shared_ptr<Worker> worker = *keep;
  delete keep;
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

bool StartWorker(LPTHREAD_START_ROUTINE routine, int operation) {
  BindWorkerSlot();
  StopWorker();
  WorkerOperation = operation;
  auto worker = std::make_shared<Worker>();
  worker->routine = routine;
  auto* handOver = new std::shared_ptr<Worker>(worker);
  worker->thread = CreateThread(nullptr, 0, RunWorker, handOver, CREATE_SUSPENDED, &worker->threadId);
  if (!worker->thread) {
    delete handOver;  // the last reference but `worker`
    return false;
  }
  std::atomic_store(&Slot, worker);
  ResumeThread(worker->thread);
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
