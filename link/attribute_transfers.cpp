#include "attribute_transfers.h"

#include "frame_codec.h"
#include "link_model.h"
#include "link_state.h"
#include "link_ui.h"
#include "text_codepage.h"
#include "transaction.h"

AttributeTransferHooks AttributeHooks;

namespace {

constexpr DWORD kPauseAfterAttributeTransfer = 14;

enum class AttributeTransfer { Read, Write, WriteChanged };

bool Connected() { return Run.DeviceDisconnected == 0; }

// As stored, blanks included: the log's value lines name the parameter the same way.
std::wstring Mnemonic(int record) { return Utf8ToWide(ParamMnemonic(record)); }

void KeepListSelection(HWND list, int record) {
  if (list) SetSavedAttributeSelection(record, static_cast<int32_t>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
}

// One attribute transfer of CurrentParamIndex; the skip rules are the caller's.
int TransferAttribute(HWND list, AttributeTransfer transfer) {
  const int record = Request.CurrentParamIndex;
  const bool reading = transfer == AttributeTransfer::Read;
  const int kind = reading ? ReadOperation : WriteOperation;
  const int previousKind = Request.OperationKind;

  Request.OperationKind = kind;
  Request.ValueControl = list;
  KeepListSelection(list, record);
  Request.NameParamIndex = Model().attrRecord;
  Request.RequestFormat = 3;
  if (BuildAttributeFrame(Run.CurrentPage, Request.NameParamIndex, kind) != FrameBuilt) {
    Request.ValueControl = nullptr;
    Request.OperationKind = previousKind;
    Ui.messageBox(Run.CurrentPage,
                  reading ? L"Failed to form parcel to send (read Attr).  "
                          : L"Failed to form parcel to send (write Attr).  ",
                  L"ASCII string", MB_OK);
    return 0;
  }
  // Only a changed attribute is worth the line time.
  if (transfer == AttributeTransfer::WriteChanged && ReferenceEditEquals(record, WorkTable[record].edit)) {
    Request.ValueControl = nullptr;
    Request.OperationKind = previousKind;
    return 0;
  }

  const int result = RunAttributeTransaction(Run.CurrentPage);
  Request.ValueControl = nullptr;
  Request.OperationKind = previousKind;
  Sleep(kPauseAfterAttributeTransfer);

  if (transfer == AttributeTransfer::WriteChanged && AttributeHooks.stepProgress) AttributeHooks.stepProgress();
  if (result != 0 && IsWorkerRunning() && Run.CurrentAccessLevel == UserLevel && AttributeHooks.logTransferError) {
    const wchar_t* what = reading ? L"ошибка при чтении атрибута параметра " : L"ошибка при записи атрибута параметра ";
    AttributeHooks.logTransferError(what + Mnemonic(record) + L"\n");
  }
  return 1;
}

// A user may not change what the factory owns.
bool FactoryOwnedForUser(int record) {
  return Run.CurrentAccessLevel == UserLevel && WorkTable[record].owner[0] == '0';
}

}  // namespace

int ReadParamAttribute(HWND list) {
  if (Model().attributeReadSkip.Contains(Request.CurrentParamIndex) || !Connected()) return 0;
  return TransferAttribute(list, AttributeTransfer::Read);
}

int WriteParamAttribute(HWND list) {
  if (!Connected() || FactoryOwnedForUser(Request.CurrentParamIndex)) return 0;
  return TransferAttribute(list, AttributeTransfer::Write);
}

int WriteChangedParamAttribute(HWND list) {
  if (!Connected() || Run.CurrentAccessLevel == OperatorLevel || FactoryOwnedForUser(Request.CurrentParamIndex))
    return 0;
  return TransferAttribute(list, AttributeTransfer::WriteChanged);
}
