/*
 * Asks the instrument on the serial line for its name and firmware version and settles which row
 * of InstrumentTypeTable serves it. One entry point searches for the row from the replies, the
 * other checks the row already in LoaderHeader. Replies arrive through ReadLoaderRecord and are
 * then taken from WorkTable. The automatic run leaves handoverAutoIdentified and
 * unsupportedFirmware in LoaderHeader, and the check reads both to skip questions the user has
 * already answered.
 */
#include "loader/identification.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "link/link_model.h"
#include "link/link_state.h"
#include "link/text_codepage.h"
#include "link/transaction_state.h"
#include "link/unsupported_version.h"
#include "loader/instrument_types.h"
#include "loader/loader_files.h"
#include "loader/loader_link.h"
#include "loader/loader_state.h"
#include "loader/type_dialog.h"
#include "shell/app/program_settings.h"
#include "winui/whole_caption_box.h"

namespace {

constexpr DWORD kPauseAfterReplyMs = 20;
constexpr int kMinRtsHoldMs = 1;
constexpr int kMaxRtsHoldMs = 50;
constexpr size_t kNewerNameSkip = 2;

const wchar_t kInstrumentCaption[] = L"VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ";
const wchar_t kIdentityLines[] = L"Идентификатор прибора\t%s\t\t\nВерсия программы\t\t%s\t\t\n";
const wchar_t kStartQuestion[] = L"\nЗапустить Конфигуратор для найденного прибора?\n";
const wchar_t kNotSupportedText[] = L"Подключенный прибор Конфигуратором не поддерживается.  ";
const wchar_t kWrongTypeText[] = L"Подключенный прибор не соответствует выбранному типу.  ";

// The identification's buffers: model name, firmware version and flash version.
std::string ModelNameText;
std::string VersionText;
std::string FlashVersionText;

// Stops at the first zero or after 15 characters, so a value without a terminator is not read any
// further.
std::string RecordText(int record) { return std::string(WorkTable[record].value, strnlen(WorkTable[record].value, 15)); }

// Each value takes the first %s still left in the layout, so the name lands in the first place and
// the version in the second. A value that finds no place is dropped.
std::wstring Fill(const wchar_t* layout, const std::string& first, const std::string& second) {
  std::wstring text = layout;
  for (const std::string* value : {&first, &second}) {
    const size_t at = text.find(L"%s");
    if (at != std::wstring::npos) text.replace(at, 2, Cp1251ToWide(value->c_str()));
  }
  return text;
}

// Callers compare the result with IDYES, so a closed box counts as No.
int Ask(HWND dialog, const std::wstring& text, UINT icon) {
  return MessageBoxWithWholeCaption(dialog, text.c_str(), kInstrumentCaption, MB_YESNO | icon);
}

void ShowLoaderError(HWND dialog, const wchar_t* text) {
  MessageBoxW(dialog, text, kLoaderErrorCaption, MB_OK | MB_ICONERROR);
}

// The firmware flag: the link checks 11-bit reply addresses only while it is set.
void CompareWithEchoRow(int row, const char* version) {
  // Rows other than kEchoCheckRow leave the flag as it stands.
  if (row == kEchoCheckRow) EchoAddressEnabled = VersionEchoesAddress(version);
}

// The warning on a version the row does not list, after the instrument's name and version.
std::wstring UnsupportedWarning() { return L"\n" + UnsupportedVersionQuestion(ReadMakerSite()); }

// Gives the RTS hold in milliseconds: "20" stays 20, "120" becomes 50, and text that is no number
// reads as 0 and becomes 1.
int ClampedAnswerDelay() {
  int delay = std::atoi(WorkTable[kRsdlRecord].value);
  if (delay < kMinRtsHoldMs) delay = kMinRtsHoldMs;
  if (delay > kMaxRtsHoldMs) delay = kMaxRtsHoldMs;
  return delay;
}

}  // namespace

int IdentifyInstrumentAutomatically(HWND dialog) {
  ModelNameText.clear();
  VersionText.clear();
  // The row is not known yet, so the Identification form is used: it keeps LoaderSendForm from
  // choosing the old firmware's way of sending by the instrumentType in memory.
  if (ReadLoaderRecord(dialog, kDevRecord, LoaderTransactionForm::Identification) != 0) return NoNameReply;
  const std::string name = RecordText(kDevRecord);
  ModelNameText = name;
  Sleep(kPauseAfterReplyMs);

  // The name alone can rule the instrument out, before its version is requested.
  if (FirstRowByName(name.c_str()).row < 0) {
    ShowLoaderError(dialog, kNotSupportedText);
    return InstrumentNotSupported;
  }
  if (ReadLoaderRecord(dialog, kVerRecord, LoaderTransactionForm::Identification) != 0) return NoVersionReply;
  VersionText = RecordText(kVerRecord);
  Sleep(kPauseAfterReplyMs);

  // This name has already matched a row above, so found.row cannot be -1 here. ConfiguratorPresent
  // limits the later rows to those whose program is on disk.
  const IdentifiedRow found = IdentifyRow(name.c_str(), VersionText.c_str(), ConfiguratorPresent);
  // Cuts the name down to its matched token: with two characters before the token matchAt is 2,
  // and characters 2 to 7 remain.
  ModelNameText = name.substr(found.matchAt, kNameTokenLength);
  CompareWithEchoRow(found.row, VersionText.c_str());
  const std::wstring identity = Fill(kIdentityLines, ModelNameText, VersionText);
  const bool yes = found.listed ? Ask(dialog, identity + kStartQuestion, MB_ICONQUESTION) == IDYES
                                : Ask(dialog, identity + UnsupportedWarning(), MB_ICONWARNING) == IDYES;
  if (!yes) return UserDeclined;
  LoaderHeader.instrumentType = found.row;
  LoaderHeader.unsupportedFirmware = found.listed ? 0 : 1;

  SelectTypeListRow(dialog, found.row);
  // ReadTypeFile replaces the whole LoaderHeader, so the link settings that reached the instrument
  // and the firmware mark must be copied first.
  const ConfigHeader kept = LoaderHeader;
  if (!ReadTypeFile(dialog, SelectedTypeListRow(dialog))) {
    MessageBoxW(dialog, kRestoreFailedText, kLoaderErrorCaption, MB_OK | MB_ICONWARNING);
    return IdentificationEndsDialog;
  }
  LoaderHeader.instrumentType = SelectedTypeListRow(dialog);
  // The file may name another port, speed or address. Parity, data bits and stop bits need no
  // copy, because OpenPort sets them itself.
  LoaderHeader.network.port = kept.network.port;
  LoaderHeader.network.baudRate = kept.network.baudRate;
  LoaderHeader.network.converter = kept.network.converter;
  LoaderHeader.network.addressLength = kept.network.addressLength;
  LoaderHeader.network.address = kept.network.address;
  LoaderHeader.unsupportedFirmware = kept.unsupportedFirmware;
  // Tells CheckChosenInstrumentType that the user has confirmed this instrument, so a differing
  // name or version no longer stops it.
  LoaderHeader.handoverAutoIdentified = 1;
  return InstrumentFound;
}

// LoaderHeader.instrumentType must already be a valid row, as it indexes InstrumentTypeTable
// directly.
int CheckChosenInstrumentType(HWND dialog) {
  const int row = LoaderHeader.instrumentType;
  const bool newer = IsNewerFirmwareRow(row);
  const bool automatic = LoaderHeader.handoverAutoIdentified == 1;
  // Set before the first read, because LoaderSendForm takes the RTS hold for newer rows from it.
  if (newer) RtsHoldDelay = ClampedAnswerDelay();

  if (ReadLoaderRecord(dialog, kDevRecord, LoaderTransactionForm::Check) != 0) return NoNameReply;
  ModelNameText = RecordText(kDevRecord);
  Sleep(kPauseAfterReplyMs);
  if (newer) {
    // Drops the two characters before the family prefix; a name of two characters or fewer becomes
    // empty and fits no token. The shortened name goes back into WorkTable, where the comparison
    // and the boxes below read it.
    const std::string name = ModelNameText.size() > kNewerNameSkip ? ModelNameText.substr(kNewerNameSkip) : "";
    CopyRecordText(WorkTable[kDevRecord].value, name.c_str());
    ModelNameText = name;
  }
  // Stricter than the automatic search: the token must stand at the very start and in the same
  // case.
  const bool nameFits = std::strncmp(WorkTable[kDevRecord].value, InstrumentTypeTable[row].nameToken, kNameTokenLength) == 0;
  if (!nameFits && !automatic) {
    ShowLoaderError(dialog, kWrongTypeText);
    return InstrumentNotSupported;
  }

  if (ReadLoaderRecord(dialog, kVerRecord, LoaderTransactionForm::Check) != 0) return NoVersionReply;
  VersionText = RecordText(kVerRecord);
  Sleep(kPauseAfterReplyMs);
  CompareWithEchoRow(row, VersionText.c_str());
  if (!VersionAccepted(row, VersionText.c_str()) && !automatic) {
    const std::wstring warning = Fill(kIdentityLines, RecordText(kDevRecord), RecordText(kVerRecord)) + UnsupportedWarning();
    if (Ask(dialog, warning, MB_ICONWARNING) != IDYES) return InstrumentNotSupported;
    // Besides marking the header, this makes the run quiet, so the information box does not follow
    // the warning.
    LoaderHeader.unsupportedFirmware = 1;
  }

  const bool quiet = automatic || LoaderHeader.unsupportedFirmware == 1;
  if (!newer) {
    // The flash version is optional: without a reply the check still ends with InstrumentFound.
    if (ReadLoaderRecord(dialog, kVerfRecord, LoaderTransactionForm::Check) == 0) FlashVersionText = RecordText(kVerfRecord);
    Sleep(kPauseAfterReplyMs);
    if (!quiet) {
      std::wstring text = Fill(kIdentityLines, RecordText(kDevRecord), RecordText(kVerRecord));
      text += L"Версия flash\t\t" + Cp1251ToWide(WorkTable[kVerfRecord].value) + L"\t\t\n\n";
      MessageBoxWithWholeCaption(dialog, text.c_str(), kInstrumentCaption, MB_OK | MB_ICONINFORMATION);
    }
    return InstrumentFound;
  }
  if (!quiet) {
    const std::wstring text = Fill(kIdentityLines, RecordText(kDevRecord), RecordText(kVerRecord)) + L"\n";
    MessageBoxWithWholeCaption(dialog, text.c_str(), kInstrumentCaption, MB_OK | MB_ICONINFORMATION);
  }
  // A missing EdPt reply is no failure either; the record is set to "0" and the check succeeds.
  if (ReadLoaderRecord(dialog, kEdPtRecord, LoaderTransactionForm::Check) != 0) CopyRecordText(WorkTable[kEdPtRecord].value, "0");
  Sleep(kPauseAfterReplyMs);
  return InstrumentFound;
}
