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

void KeepListSelection(HWND list, int record) {
  if (list) SetSavedAttributeSelection(record, static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
}

enum class Outcome { Transferred, Skipped, NoFrame };

// One attribute transfer of `record` under the link lock; the skip rules are the caller's.
Outcome TransferUnderLock(int record, uint16_t tag, HWND list, AttributeTransfer transfer, int* result) {
  const LinkLock lock;
  const int kind = transfer == AttributeTransfer::Read ? ReadOperation : WriteOperation;
  const int previousKind = Request.OperationKind;
  Request.CurrentParamIndex = record;
  Request.ChannelTag = tag;
  Request.OperationKind = kind;
  Request.ValueControl = list;
  KeepListSelection(list, record);
  Request.NameParamIndex = Model().attrRecord;
  Request.RequestFormat = 3;
  Outcome outcome = Outcome::Transferred;
  if (BuildAttributeFrame(Request.NameParamIndex, kind) != FrameBuilt)
    outcome = Outcome::NoFrame;
  // Only a changed attribute is worth the line time.
  else if (transfer == AttributeTransfer::WriteChanged && ReferenceEditEquals(record, WorkTable[record].edit))
    outcome = Outcome::Skipped;
  else
    *result = RunAttributeTransaction();
  Request.ValueControl = nullptr;
  Request.OperationKind = previousKind;
  return outcome;
}

int TransferAttribute(int record, uint16_t tag, HWND list, AttributeTransfer transfer) {
  const bool reading = transfer == AttributeTransfer::Read;
  int result = 0;
  switch (TransferUnderLock(record, tag, list, transfer, &result)) {
    case Outcome::NoFrame:
      Host().ShowBox(reading ? L"Failed to form parcel to send (read Attr).  "
                             : L"Failed to form parcel to send (write Attr).  ",
                     L"ASCII string", MB_OK);
      return 0;
    case Outcome::Skipped:
      return 0;
    case Outcome::Transferred:
      break;
  }
  // The pause counts from the reply and is owed to the line: the bar, the log and what the
  // caller does next are done inside it.
  const PauseOrigin replied = TransactionPauseOrigin();
  if (transfer == AttributeTransfer::WriteChanged) Host().StepProgress();
  if (result != 0 && IsWorkerRunning() && Run.CurrentAccessLevel == UserLevel) {
    const wchar_t* what = reading ? L"ошибка при чтении атрибута параметра " : L"ошибка при записи атрибута параметра ";
    Host().LogTransferLine(what + Mnemonic(record) + L"\n");
  }
  OweLinePause(replied, kPauseAfterAttributeTransfer);
  return 1;
}

// A user may not change what the factory owns.
bool FactoryOwnedForUser(int record) {
  return Run.CurrentAccessLevel == UserLevel && WorkTable[record].owner[0] == '0';
}

}  // namespace

int ReadParamAttribute(int record, uint16_t tag, HWND list) {
  if (Model().attributeReadSkip.Contains(record) || !DeviceConnected()) return 0;
  return TransferAttribute(record, tag, list, AttributeTransfer::Read);
}

int WriteParamAttribute(int record, uint16_t tag, HWND list) {
  if (!DeviceConnected() || FactoryOwnedForUser(record)) return 0;
  return TransferAttribute(record, tag, list, AttributeTransfer::Write);
}

int WriteChangedParamAttribute(int record, uint16_t tag, HWND list) {
  if (!DeviceConnected() || Run.CurrentAccessLevel == OperatorLevel || FactoryOwnedForUser(record)) return 0;
  return TransferAttribute(record, tag, list, AttributeTransfer::WriteChanged);
}
