// The configurator's answers to what the link reports: the boxes and their owner windows, the
// link-failure question and what giving up the link stops, the exit state of option runs, the
// bulk run's transfer log and progress bar, the worker's stop and the bus the registration shares.
#pragma once

#include "link/link_host.h"

class ShellLinkHost : public LinkHost {
 public:
  // Over the calling thread's box owner (BoxOwner).
  int ShowBox(const wchar_t* text, const wchar_t* caption, UINT type) override;
  // Every box of the configurator, over `owner`: MessageBoxW.
  virtual int ShowBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
  // The site in the settings file beside the program (ReadMakerSite).
  std::wstring MakerSite() override;
  // Asks whether to go on; on No ends what would keep using the link and, in an option run
  // that already failed for want of an answer, the run itself (exit state 205).
  void LinkFailed() override;
  // The general error box, unless a worker, the autotuning poll or the model keeps it quiet (an
  // error the model explains waits for ExplainRefusal); an option run logs the error, and a
  // "/read" or "/write" run ends with 204 for it.
  void DeviceError(const DeviceErrorReport& report) override;
  // The model's explanation over the page on show, then the general error box as above; no
  // box while a worker runs.
  void ExplainRefusal(const Code71Box& box, TransferSide side) override;
  // An option run fails with 202 and logs the no-answer line of the value or attribute side;
  // one that keeps an error log ends with 204 once the line is in it.
  void TransferUnanswered(int side) override;
  // Its status texts and what follows them, as every transfer's.
  void LinkTransferEnded(const TransferOutcome& outcome) override;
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
