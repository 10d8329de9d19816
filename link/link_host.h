// What the link reports and asks while it transfers. The program that runs the link decides
// what each report means for its windows and threads (which box, which worker to stop, which
// exit state, which window owns a box); the link itself keeps no window, and its own defaults
// show nothing. One host is bound at start-up; tests bind their own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "link_model.h"
#include "request_send.h"
#include "transfer_outcome.h"

// An error reported for a parameter: the instrument's refusal or a failed check.
struct DeviceErrorReport {
  int record;            // the parameter the message names
  int side;              // ErrorSide
  int code;              // the number as reports show it
  std::wstring message;  // with the parameter suffix
  std::wstring caption;  // "<model>  Ошибка"
  // The model's own explanation of code 71 on this record; null for any other.
  const Code71Box* explanation;
};

class LinkHost {
 public:
  virtual ~LinkHost() = default;

  // --- What the user sees. The defaults show nothing.

  // A message box (device errors, frame notices, identification, the port); `type` (MB_*) and
  // the answer (ID*) as the system's box takes and gives them. The host chooses the window it
  // belongs to. The default shows nothing and answers as the box's default button would: IDOK,
  // IDYES for a yes-or-no question.
  virtual int ShowBox(const wchar_t* text, const wchar_t* caption, UINT type);

  // The maker's web site that the question on an unsupported firmware version names; the
  // default: none (the question then names no site).
  virtual std::wstring MakerSite();

  // --- What happened on the link.

  // The fifth value transaction in a row failed all its attempts (the count is already back
  // at 0): the user decides whether to go on, the host what stops. May end the calling thread
  // when it is the worker that is stopped. The default does nothing.
  virtual void LinkFailed();
  // A value (ValueSide) or attribute (AttributeSide) transaction failed all its attempts; the
  // apply command's never counts. The default does nothing.
  virtual void TransferUnanswered(int side);
  // A transfer the link makes on its own account (identification, the apply command) ended:
  // what a display shows of it, then what follows it. The default shows nothing and lets follow
  // what follows (FollowTransferOutcome).
  virtual void LinkTransferEnded(const TransferOutcome& outcome);
  // Code 71 on a parameter the model explains (`box`), once the transfer's outcome is shown:
  // the explanation and the error itself. The default shows nothing.
  virtual void ExplainRefusal(const Code71Box& box, TransferSide side);
  // An error for a parameter. The host decides which boxes show it (those of an explained
  // refusal wait for ExplainRefusal), keeps its message as
  // Report.LastErrorText and logs it in option-driven runs. The default only keeps the message.
  virtual void DeviceError(const DeviceErrorReport& report);
  // A "/read" or "/write" run found another model or an unknown firmware version on the line.
  virtual void WrongInstrumentForRun();
  // A value transaction failed while the autotuning polls.
  virtual void LinkLostWhileAutotuning();
  // A transfer of a worker run at the user level failed: one line of the run's transfer log.
  virtual void LogTransferLine(const std::wstring& line);
  // One step of the run's progress bar (a changed attribute written).
  virtual void StepProgress();
  // After a connection: the page on show recreates its tooltips; then the page rules run
  // (`withAccessLevel` false on the first connection, whose access level start-up set).
  virtual void RecreatePageTooltips();
  virtual void ApplyRules(bool withAccessLevel);
  // A connected start read a key setting into KeyParamCache: the rule that follows it.
  virtual void ApplyKeyRule(int record);

  // --- The line.

  // How the transaction in flight puts its request on the line. The default: the configured
  // form (ConfiguredSendForm).
  virtual SendForm LineSendForm();
  // After a failed attempt: the port opened again as the program sets it up, without a message
  // for a failed open; 1 reopened. The default reopens from the network settings
  // (ReopenComPort).
  virtual int ReopenPort();

  // --- Threads and the bus.

  // True when the calling thread must send no further request (its worker was asked to
  // stop): checked before every attempt.
  virtual bool StopRequested();
  // Only while the registration thread exists: wait up to `timeoutMs` for the bus and take
  // it; give it back.
  virtual void TakeBus(DWORD timeoutMs);
  virtual void ReleaseBus();
};

// Binds the host of the program (start-up) or of a test. The host must outlive its use.
void BindLinkHost(LinkHost& host);
// The bound host; a LinkHost with the defaults until one is bound.
LinkHost& Host();

