#include "attribute_transfers.h"

#include <string>

#include "frame_codec.h"
#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "link_lock.h"
#include "pause_clock.h"
#include "text_codepage.h"
#include "transaction.h"

namespace {

constexpr DWORD kPauseAfterAttributeTransfer = 14;

enum class AttributeTransfer { Read, Write, WriteChanged };

// As stored, blanks included: the log's value lines name the parameter the same way.
std::wstring Mnemonic(int record) { return Utf8ToWide(ParamMnemonic(record)); }

enum class Outcome { Transferred, Skipped, NoFrame };

// One attribute transfer of `record` under the link lock; the skip rules are the caller's.
Outcome TransferUnderLock(AttributeTransfer transfer, TransferOutcome& outcome) {
  const LinkLock lock;
  const int record = outcome.record;
  const int previousKind = Request.OperationKind;
  Request.CurrentParamIndex = record;
  Request.ChannelTag = outcome.tag;
  Request.OperationKind = outcome.kind;
  Request.NameParamIndex = Model().attrRecord;
  Request.RequestFormat = 3;
  Outcome result = Outcome::Transferred;
  outcome.frame = BuildAttributeFrame(Request.NameParamIndex, outcome.kind);
  if (outcome.frame != FrameBuilt)
    result = Outcome::NoFrame;
  // Only a changed attribute is worth the line time.
  else if (transfer == AttributeTransfer::WriteChanged && ReferenceEditEquals(record, WorkTable[record].edit))
    result = Outcome::Skipped;
  else
    outcome.result = RunAttributeTransaction(outcome);
  Request.OperationKind = previousKind;
  return result;
}

TransferOutcome TransferAttribute(int record, uint16_t tag, bool listShown, AttributeTransfer transfer) {
  const bool reading = transfer == AttributeTransfer::Read;
  TransferOutcome outcome;
  outcome.record = record;
  outcome.tag = tag;
  outcome.kind = reading ? ReadOperation : WriteOperation;
  outcome.side = TransferSide::Attribute;
  outcome.shown = listShown;
  switch (TransferUnderLock(transfer, outcome)) {
    case Outcome::NoFrame:
      Host().ShowBox(reading ? L"Failed to form parcel to send (read Attr).  "
                             : L"Failed to form parcel to send (write Attr).  ",
                     L"ASCII string", MB_OK);
      return outcome;
    case Outcome::Skipped:
      return outcome;
    case Outcome::Transferred:
      break;
  }
  outcome.sent = true;
  outcome.error = ErrorNumber(outcome.result);
  // The pause counts from the reply and is owed to the line: the bar, the log and what the
  // caller does next are done inside it.
  const PauseOrigin replied = TransactionPauseOrigin();
  if (transfer == AttributeTransfer::WriteChanged) Host().StepProgress();
  if (outcome.result != 0 && IsWorkerRunning() && Run.CurrentAccessLevel == UserLevel) {
    const wchar_t* what = reading ? L"ошибка при чтении атрибута параметра " : L"ошибка при записи атрибута параметра ";
    Host().LogTransferLine(what + Mnemonic(record) + L"\n");
  }
  OweLinePause(replied, kPauseAfterAttributeTransfer);
  return outcome;
}

// A transfer the rules skip: nothing sent, nothing to show.
TransferOutcome NotTransferred(int record, uint16_t tag) {
  TransferOutcome outcome;
  outcome.record = record;
  outcome.tag = tag;
  outcome.side = TransferSide::Attribute;
  return outcome;
}

// A user may not change what the factory owns.
bool FactoryOwnedForUser(int record) {
  return Run.CurrentAccessLevel == UserLevel && WorkTable[record].owner[0] == '0';
}

}  // namespace

TransferOutcome ReadParamAttribute(int record, uint16_t tag, bool listShown) {
  if (Model().attributeReadSkip.Contains(record) || !DeviceConnected()) return NotTransferred(record, tag);
  return TransferAttribute(record, tag, listShown, AttributeTransfer::Read);
}

TransferOutcome WriteParamAttribute(int record, uint16_t tag, bool listShown) {
  if (!DeviceConnected() || FactoryOwnedForUser(record)) return NotTransferred(record, tag);
  return TransferAttribute(record, tag, listShown, AttributeTransfer::Write);
}

TransferOutcome WriteChangedParamAttribute(int record, uint16_t tag, bool listShown) {
  if (!DeviceConnected() || Run.CurrentAccessLevel == OperatorLevel || FactoryOwnedForUser(record))
    return NotTransferred(record, tag);
  return TransferAttribute(record, tag, listShown, AttributeTransfer::WriteChanged);
}
