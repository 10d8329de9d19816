// The configurator's answers to what the link reports: the status bar, the colours of the
// page's controls, the link-failure question and what giving up the link stops, the bulk
// run's transfer log and progress bar, the worker's stop and the bus the registration shares.
#pragma once

#include "link/link_host.h"

class ShellLinkHost : public LinkHost {
 public:
  void ShowStatus(int part, const wchar_t* text) override;
  void PaintControl(HWND control, uint32_t colour) override;
  // Asks whether to go on; on No ends what would keep using the link and, in an option run
  // that already failed for want of an answer, the run itself (exit state 205).
  void LinkFailed(HWND owner) override;
  // A model's explanation of code 71 and the general error box, unless a worker, a hint, the
  // autotuning poll or the model keeps it quiet; an option run logs the error, and a "/read"
  // or "/write" run ends with 204 for it.
  void DeviceError(HWND owner, const DeviceErrorReport& report) override;
  // An option run fails with 202 and logs the no-answer line of the value or attribute side.
  void TransferUnanswered(int side) override;
  // Such a run ends with exit state 206.
  void WrongInstrumentForRun() override;
  void LinkLostWhileAutotuning() override;
  void LogTransferLine(const std::wstring& line) override;
  void StepProgress() override;
  void RecreatePageTooltips() override;
  void ApplyKeyRule(int record) override;
  bool StopRequested() override;
  void TakeBus(DWORD timeoutMs) override;
  void ReleaseBus() override;

 protected:
  // What giving up the link stops, one step each.
  virtual void StopWorkerInSlot();  // may end the calling thread when it is the worker
  virtual void MarkProgressClosable();
  virtual void StopRegistration();
  virtual void StopAutotunePoll();
  virtual void StartAutotunePoll();
  virtual void ShowAutotuneStopped();

 private:
  void AbandonLink();
};

// The host every configurator binds at start-up.
ShellLinkHost& ConfiguratorLinkHost();
