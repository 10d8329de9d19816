#include "transaction.h"

#include "device_errors.h"
#include "frame_codec.h"
#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "link_lock.h"
#include "reply_checks.h"
#include "reply_frame.h"
#include "request_send.h"
#include "serial_port.h"
#include "text_codepage.h"
#include "transaction_state.h"
#include "value_codec.h"

int FailedTransactionCount = 0;
int FailedAttributeTransactionCount = 0;
int RtsHoldDelay = 20;

void ResetTransactionState() {
  FailedTransactionCount = 0;
  FailedAttributeTransactionCount = 0;
  RtsHoldDelay = 20;
}

namespace {

// Per thread: a worker's pause must not count from another thread's reply. ReplyArrival
// outlives its transaction: a transaction that sent nothing counts from the last reply.
thread_local bool ReplyCameIn = false;
thread_local bool RequestWentOut = false;
thread_local PauseOrigin ReplyArrival{};

// A transaction starts with nothing on the line yet.
void BeginTransaction() {
  ReplyCameIn = false;
  RequestWentOut = false;
}

enum class Transfer { Value, Attribute };

void AskAfterLinkFailure(void*);

constexpr DWORD kPauseAfterFailedAttempt = 14;
constexpr DWORD kPauseAfterFailedWrite = 18;

void NoteMnemonicInStatus(TransferOutcome& outcome) {
  outcome.Status(0, Utf8ToWide(ParamMnemonic(Request.CurrentParamIndex)));
}

bool Ql5Configured() {
  return Network().converter == Ql5Converter;
}

// The colour a failed transport leaves on the record: the value colour of a
// value request; of an attribute request the attribute the hashed
// pseudo-parameter carries.
void MarkNoAnswerColour(Transfer transfer) {
  ParamRecord& info = ParamInfoTable[Request.CurrentParamIndex];
  if (transfer == Transfer::Value) {
    info.valueColour = NoAnswerColour;
    return;
  }
  const LinkModel& model = Model();
  const int name = Request.NameParamIndex;
  if (name == model.attrRecord || name == model.secondAttrRecord)
    info.editColour = NoAnswerColour;
  else if (name == model.mstrRecord)
    info.ownerColour = NoAnswerColour;
}

// Status text and colours of results 1, 2, 4 and 6. A value request shows
// them only with a display control; an attribute request always.
void NoteTransportFailure(Transfer transfer, const wchar_t* statusText, TransferOutcome& outcome) {
  const bool isList = ParamInfoTable[Request.CurrentParamIndex].controlKind == ListControl;
  if (transfer == Transfer::Value) {
    if (outcome.shown) {
      outcome.Status(1, statusText);
      outcome.Paint(NoAnswerColour);
    }
  } else {
    outcome.Status(1, statusText);
  }
  MarkNoAnswerColour(transfer);
  if (isList || transfer == Transfer::Attribute) outcome.list = ListFate::Reselect;
}

bool StopRequested() { return Host().StopRequested(); }

bool ReadFromPort(void* port, char* text, size_t count, size_t* got) {
  DWORD read = 0;
  const bool ok = ReadComPort(static_cast<HANDLE>(port), text, static_cast<DWORD>(count), &read);
  *got = read;
  return ok;
}

// After every failed attempt the line is purged and the port reopened as the
// host sets it up (the configurators: from the current settings, in
// interactive runs only).
void RecoverPort() {
  PurgeComPort(ComPortHandle);
  Host().ReopenPort();
}

// One attempt: send the request and receive the whole reply into
// Reply.ReplyText / ReplyBytes. 0 when a reply has been decoded, otherwise
// the transport code.
int AttemptTransfer(Transfer transfer, TransferOutcome& outcome) {
  ReplyCameIn = false;
  RequestWentOut = true;
  outcome.Status(1, L"");
  PurgeComPort(ComPortHandle);

  DWORD written = 0;
  DWORD expected = 0;
  const DWORD length = Request.RequestTextLength > 0 ? static_cast<DWORD>(Request.RequestTextLength) : 0;
  const bool writeOk =
      SendRequestText(ComPortHandle, Host().LineSendForm(), Request.RequestText, length, &written, &expected);
  if (!writeOk || written != expected) {
    PurgeComPort(ComPortHandle);
    Host().ReopenPort();
    if (!writeOk)
      Sleep(kPauseAfterFailedWrite);
    NoteMnemonicInStatus(outcome);
    NoteTransportFailure(transfer, L"ошибка записи в порт", outcome);
    return writeOk ? TransportWriteShort : TransportWriteFailed;
  }

  const ReplyReceipt receipt = ReceiveReply(ReadFromPort, ComPortHandle);
  if (receipt == ReplyReceipt::Decoded) {
    ReplyArrival = PauseOriginNow();
    ReplyCameIn = true;
  }
  switch (receipt) {
    case ReplyReceipt::Decoded:
      break;
    case ReplyReceipt::HeadReadFailed:
      RecoverPort();
      return TransportHeadReadFailed;
    case ReplyReceipt::NoAnswer:
      RecoverPort();
      NoteTransportFailure(transfer, L"нет ответа", outcome);
      return TransportNoAnswer;
    case ReplyReceipt::HeadGarbled:
      RecoverPort();
      return TransportReplyGarbled;
    case ReplyReceipt::RestReadFailed:
      RecoverPort();
      return TransportRestReadFailed;
    case ReplyReceipt::Incomplete:
      RecoverPort();
      NoteTransportFailure(transfer, L"нет ответа 2", outcome);
      return TransportReplyIncomplete;
    case ReplyReceipt::TextGarbled:
      NoteMnemonicInStatus(outcome);
      RecoverPort();
      return TransportReplyGarbled;
  }
  NoteMnemonicInStatus(outcome);
  if (transfer == Transfer::Value && IsForeignValueReply(Reply.ReplyBytes)) {
    RecoverPort();
    return TransportForeignReply;
  }
  return 0;
}

// Option-driven runs hold the port only for the length of a transfer.
void TakePortIfReleased() {
  if (Run.ParentLinkMode != 0 && PortClosed == 1)
    TakePortForTransfer();
}

int RefuseValueOutOfRange(int record, TransferOutcome& outcome) {
  ParamInfoTable[record].valueColour = ErrorColour;
  outcome.Paint(ErrorColour);
  const int code = ReportDeviceError(ErrorNumber(RefusedOutOfRange));
  NoteReportedError(outcome, code);
  return RefusedOutOfRange;
}

// Pre-send checks of a value write. 0: send; otherwise the refusal result.
int CheckValueWrite(TransferOutcome& outcome) {
  const LinkModel& model = Model();
  const int record = Request.CurrentParamIndex;
  const uint16_t tag = Request.ChannelTag;

  int input = -1;
  if (tag == 0 || (model.transaction.integerCheckWithoutIndex &&
                   (tag == model.noIndexTag || IsGraphPoint(record))))
    input = 0;
  else if (tag == 1)
    input = 1;
  if (input >= 0 && DecimalPointOf(input) == 0 && RejectNonIntegerValue(outcome))
    return RefusedFraction;
  if (!Values.PackedTextFits)
    return RefuseValueOutOfRange(record, outcome);

  for (int i = 0; i < model.rangeLimitCount; ++i) {
    const RangeLimit& limit = model.rangeLimits[i];
    if (limit.record != record)
      continue;
    if (limit.onlyWithAnalogOutput && KeyParamCache[model.outputKindRecord] != model.analogOutputValue)
      continue;
    if (Values.PackedValue > limit.limit)
      return RefuseValueOutOfRange(record, outcome);
  }

  return model.transaction.beforeValueWrite();
}

int CheckAttributeWrite(TransferOutcome& outcome) {
  const uint16_t tag = Request.ChannelTag;
  const int input = tag == 0 ? 0 : tag == 1 ? 1 : -1;
  if (input >= 0 && DecimalPointOf(input) == 0 && RejectNonIntegerValue(outcome))
    return RefusedFraction;
  return 0;
}

// Five attempts of the current request; 0 with a decoded reply, otherwise
// the last transport code. `applyGivenUp` is set when a model takes a failed
// apply command as done: 0 is then returned without a reply.
int AttemptFiveTimes(Transfer transfer, TransferOutcome& outcome, bool* applyGivenUp = nullptr) {
  int result = 0;
  for (int attempt = 0; attempt < kTransactionAttempts; ++attempt) {
    // A stopped worker sends nothing more, not even the rest of its attempts.
    if (StopRequested() || !SettleLinePause(StopRequested))
      return result != 0 ? result : TransportWriteFailed;
    result = AttemptTransfer(transfer, outcome);
    if (result == 0)
      return 0;

    Sleep(kPauseAfterFailedAttempt);
    if (transfer == Transfer::Value) {
      BuildRequestFrame(Request.NameParamIndex, Request.LastFrameKind);
      // The text may have been edited since the first attempt: the rebuilt frame is judged again.
      if (Request.LastFrameKind == WriteOperation && !Values.PackedTextFits)
        return RefuseValueOutOfRange(Request.CurrentParamIndex, outcome);
      if (applyGivenUp && Model().transaction.failedApplyCountsAsDone &&
          Request.CurrentParamIndex == Model().applyRecord) {
        *applyGivenUp = true;
        return 0;
      }
    }
    // An attribute request goes out again as built: its frame does not
    // change between attempts.
    if (Win9xPlatform && Ql5Configured()) {
      Sleep(static_cast<DWORD>(RtsHoldDelay));
      DropComRts(ComPortHandle);
    }
  }
  return result;
}

void AskAfterLinkFailure(void*) {
  Host().LinkFailed();
  if (Run.AutotuneTimer)
    Host().LinkLostWhileAutotuning();
}

}  // namespace

void FollowTransferOutcome(const TransferOutcome& outcome) {
  if (outcome.explanation) Host().ExplainRefusal(*outcome.explanation, outcome.side);
  // Asked once this thread has let the link go: the answer may stop a worker that waits for
  // the user-interface thread, which may be waiting for the link.
  if (outcome.linkFailed) WhenLinkReleased(AskAfterLinkFailure, nullptr);
}

PauseOrigin TransactionPauseOrigin() {
  if (ReplyCameIn || !RequestWentOut) return ReplyArrival;
  return PauseOriginNow();
}

int RunTransaction(TransferOutcome& outcome) {
  BeginTransaction();
  const LinkLock lock;
  if (StopRequested())
    return TransportWriteFailed;  // nothing sent
  Report.ErrorSlot = ValueSide;

  if (Request.LastFrameKind == WriteOperation) {
    const int refused = CheckValueWrite(outcome);
    if (refused != 0)
      return refused;
  }
  TakePortIfReleased();

  bool applyGivenUp = false;
  const int result = AttemptFiveTimes(Transfer::Value, outcome, &applyGivenUp);
  if (applyGivenUp) {
    ReleasePortAfterTransfer(false);
    return 0;
  }
  if (result == RefusedOutOfRange) {  // refused at a rebuilt frame: no link failure
    ReleasePortAfterTransfer(false);
    return result;
  }
  if (result == 0) {
    FailedTransactionCount = 0;
    ReleasePortAfterTransfer(false);
    return CheckValueReply(outcome);
  }
  // Attempts cut short by a stop are no link failure: no log, no question.
  if (StopRequested()) {
    ReleasePortAfterTransfer(false);
    return result;
  }

  if (Request.CurrentParamIndex != Model().applyRecord)
    Host().TransferUnanswered(ValueSide);
  if (++FailedTransactionCount >= kFailedTransactionsBeforeQuestion) {
    // Reset now: the answer may stop the worker that runs this, which ends the thread there.
    FailedTransactionCount = 0;
    // Asked once the failure is shown (FollowTransferOutcome).
    outcome.linkFailed = true;
  } else if (Run.AutotuneTimer) {
    Host().LinkLostWhileAutotuning();
  }
  ReleasePortAfterTransfer(false);
  return result;
}

int RunAttributeTransaction(TransferOutcome& outcome) {
  BeginTransaction();
  const LinkLock lock;
  if (StopRequested())
    return TransportWriteFailed;  // nothing sent
  Report.ErrorSlot = AttributeSide;
  if (Model().noAttributeRecords.Contains(Request.CurrentParamIndex))
    return 0;

  if (Request.LastFrameKind == WriteOperation) {
    const int refused = CheckAttributeWrite(outcome);
    if (refused != 0)
      return refused;
  }
  TakePortIfReleased();

  const int result = AttemptFiveTimes(Transfer::Attribute, outcome);
  if (result == 0) {
    FailedAttributeTransactionCount = 0;
    ReleasePortAfterTransfer(false);
    return CheckAttributeReply(outcome);
  }
  if (StopRequested()) {
    ReleasePortAfterTransfer(false);
    return result;
  }
  if (++FailedAttributeTransactionCount >= Model().unansweredAttributeRun) {
    FailedAttributeTransactionCount = 0;
    Host().TransferUnanswered(AttributeSide);
  }
  ReleasePortAfterTransfer(false);
  return result;
}

TransferOutcome TransferValue(const ValueRequest& request, UnbuiltFrame unbuilt) {
  BeginTransaction();
  const LinkLock lock;
  TransferOutcome outcome;
  outcome.record = request.record;
  outcome.tag = request.tag;
  outcome.kind = request.kind;
  outcome.side = TransferSide::Value;
  outcome.shown = request.shown;
  outcome.frame = PrepareValueRequest(request.record, request.tag, request.kind);
  if (outcome.frame == FrameBuilt || unbuilt == UnbuiltFrame::SentAnyway) {
    outcome.sent = true;
    outcome.result = RunTransaction(outcome);
    outcome.error = ErrorNumber(outcome.result);
    if (outcome.result == LinkAccepted)
      CopyRecordText(outcome.text, Values.ValueTextBuffer);
  }
  return outcome;
}
