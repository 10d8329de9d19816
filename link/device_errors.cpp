/*
 * Turns an instrument's error code into a message and delivers it in one of two ways.
 * ReportDeviceError stores the code in the status table and hands a finished report to the host at
 * once, while NoteReportedError puts the matching display changes into a TransferOutcome for its
 * caller to apply. Both take the record from Request and the side from Report, so these must
 * describe the failed transfer before the call. The wording comes from DeviceErrorMessage in both
 * cases, where the active model's own texts go before the shared table.
 */
#include "device_errors.h"

#include <cstdio>

#include "link_model.h"
#include "link_state.h"
#include "link_host.h"
#include "text_codepage.h"

// Searched from the top by code, so the order of rows does not matter to the lookup. Codes 57 to
// 63 have no row: DeviceErrorMessage builds their text before it gets here, and a row for them
// would not be reached.
const DeviceErrorText DeviceErrorTable[] = {
    {2, L"PDOT Задано положение точки, превышающее 3. "},
    {3, L"EROM Попытка модификации ROM-параметра. "},
    {4, L"ESTR Не целое число при записи индекса строки или времени. "},
    {5, L"EDOT Неверно задано положение точки (при фиксированной точке). "},
    {6, L"Значение параметра выходит за допустимый диапазон. "},
    {7, L"EOWNER Несанкционированная попытка редактирования атрибутов. "},
    {8, L"EPERM У запрошенного параметра отсутствуют признаки. "},
    {33, L"AFE Аппаратная ошибка кадрирования. "},
    {34, L"B8E Ошибка в 8-ом бите посылки. "},
    {35, L"B9E Ошибка в 9-ом бите посылки. "},
    {36, L"SBE Ошибка приема стоп-бита (стоп пришел не вовремя). "},
    {37, L"OVB Ошибка переполнения буфера. "},
    {38, L"ERS Принят недопустимый символ. "},
    {39, L"CRCE Неверная контрольная сумма кадра. "},
    {40, L"EDESC Не найден дескриптор. "},
    {41, L"NFNC Не найдена сетевая функция, хотя дескриптор найден. "},
    {48, L"EDGT Мантисса двоично-десятичного параметра содержит ошибку. "},
    {49, L"SZE Размер поля данных не соответствует ожидаемому. "},
    {50, L"EASK Значение бита запроса не соответствует ожидаемому. "},
    {51, L"EACC Редактирование параметра запрещено. "},
    {52, L"IDXOVF Недопустимо большой линейный индекс. "},
    {53, L"IDXLIM Индекс параметра превышает ограничитель индекса. "},
    {54, L"EXTROM Индекс параметра превышает ограничитель индекса. "},
    {55, L"RESERVED Данный код не используется. "},
    {56, L"LEVGRATT Запрещающий групповой атрибут находится на уровне 0 (в корне). "},
    {65, L"Выполняется другая задача. "},
    {66, L"__FREESEG Задача еще не запущена (Сегмент COMMON свободен). "},
    {67, L"__READYSEG Запрошенная задача уже выполняется. "},
    {68, L"__DEBUGSEG Программе неизвестна запрошенная функция. "},
    {69, L"__NOWHATCOM В программе стоит заглушка функции WhatCOMState(). "},
    {70, L"__NORUNCOM В программе стоит заглушка функции RunCOMTask(). "},
    {71, L"Недопустимое сочетание значений параметров (Редактирование заблокировано). "},
    {72, L"Ошибка при чтении EEPROM. "},
    {202, L"Addr Ошибка адреса в ответе от прибора. "},
    {204, L"Значение параметра должно быть целочисленным. "},
    {205, L"В ответе от прибора неверный hash-код параметра атрибута. "},
    {206, L"CRC Ошибка контрольной суммы. "},
    {207, L"Ошибка размера ответа Attr/Mstr. "},
};
const int DeviceErrorTableSize = sizeof DeviceErrorTable / sizeof DeviceErrorTable[0];

namespace {

// The root is level 0; the seven codes after it stand for levels 1 to 7.
constexpr int kGroupAttributeRoot = 56;
constexpr int kCombinationRefused = 71;

// The fallback for a code without a text: 73 gives "ошибка 0x49". A negative code is shown as its
// unsigned bit pattern.
std::wstring HexCodeMessage(int code) {
  wchar_t text[32];
  swprintf(text, sizeof text / sizeof text[0], L"ошибка 0x%X", static_cast<unsigned>(code));
  return text;
}

// The result points into the model's own table and is not the caller's to free; null when the
// record has no box.
const Code71Box* Code71BoxFor(int record) {
  const LinkModel& m = Model();
  for (int i = 0; i < m.code71BoxCount; ++i)
    if (m.code71Boxes[i].record == record) return &m.code71Boxes[i];
  return nullptr;
}

// "  Параметр - %s " / "  Атрибут параметра - %s ", with the channel digit
// on two-channel models.
std::wstring ParameterSuffix(int record, int slot) {
  const std::wstring name = Utf8ToWide(ParamMnemonic(record)) + ChannelDigit(record);
  return (slot == AttributeSide ? L"  Атрибут параметра - " : L"  Параметр - ") + name + L' ';
}

}  // namespace

// Empty for models without channel digits and for records common to both channels. Records above
// kSecondBlockOffset get "2"; the others get "1" only if the model asks for it.
std::wstring ChannelDigit(int record) {
  const LinkModel& m = Model();
  if (!m.channelDigitInSuffix || m.commonRecords.Contains(record)) return std::wstring();
  if (record > kSecondBlockOffset) return L"2";
  return m.firstChannelDigit ? L"1" : L"";
}

// Looks in the model's overrides, then the computed group levels, then the shared table. `known`
// may be null; it is set to false just when the result is the hexadecimal fallback.
std::wstring DeviceErrorMessage(int code, bool* known) {
  if (known) *known = true;
  const LinkModel& m = Model();
  for (int i = 0; i < m.errorTextOverrideCount; ++i) {
    if (m.errorTextOverrides[i].code != code) continue;
    // An override with a null text hides the shared text: the code counts as unknown for this
    // model even if the table has a row for it.
    if (m.errorTextOverrides[i].text) return Utf8ToWide(m.errorTextOverrides[i].text);
    if (known) *known = false;
    return HexCodeMessage(code);
  }
  // Code 59, for example, gives level 3.
  if (code > kGroupAttributeRoot && code <= kGroupAttributeRoot + 7) {
    const int level = code - kGroupAttributeRoot;
    wchar_t text[96];
    swprintf(text, sizeof text / sizeof text[0],
             L"LEVGRATT%d Запрещающий групповой атрибут находится на уровне %d. ", level, level);
    return text;
  }
  for (int i = 0; i < DeviceErrorTableSize; ++i)
    if (DeviceErrorTable[i].code == code) return DeviceErrorTable[i].text;
  if (known) *known = false;
  return HexCodeMessage(code);
}

std::wstring DeviceErrorCaption() { return Utf8ToWide(Model().name) + L"  Ошибка"; }

// Works from its arguments alone and changes no state; a side other than AttributeSide is taken as
// the value side.
std::wstring DeviceErrorReportText(int record, int side, int code) {
  return DeviceErrorMessage(code) + ParameterSuffix(record, side == AttributeSide ? AttributeSide : ValueSide);
}

// Returns the code unchanged, so a caller can report and pass it on in one expression.
int ReportDeviceError(int code) {
  const int record = Request.CurrentParamIndex;
  const int slot = Report.ErrorSlot == AttributeSide ? AttributeSide : ValueSide;
  // Stored before the early return: the status is kept even with reports switched off, and code 0
  // clears an earlier error.
  if (record >= 0 && record < kRecordCount) ParamStatusTable[record][slot] = code;
  if (!Report.ErrorReportsEnabled || code == 0) return code;

  // The model chooses which codes colour the parameter; the side decides whether the edit or the
  // value colour changes.
  if (Model().errorColourCodes.Contains(code) && record >= 0 && record < kRecordCount) {
    uint32_t& colour = slot == AttributeSide ? ParamInfoTable[record].editColour : ParamInfoTable[record].valueColour;
    colour = ErrorColour;
  }

  std::wstring message = DeviceErrorMessage(code);

  // Only code 71 looks for an explanation box, and the pointer stays null if the model has none
  // for this record.
  DeviceErrorReport report{record, slot, code, message + ParameterSuffix(record, slot), DeviceErrorCaption(),
                           code == kCombinationRefused ? Code71BoxFor(record) : nullptr};
  Host().DeviceError(report);
  return code;
}

// The counterpart of ReportDeviceError that leaves the shared tables and the host alone.
void NoteReportedError(TransferOutcome& outcome, int code) {
  const int record = Request.CurrentParamIndex;
  const int slot = Report.ErrorSlot == AttributeSide ? AttributeSide : ValueSide;
  // The first error wins: 39 followed by 202 leaves 39. This happens even when reports are off,
  // unlike the display changes below.
  if (code != 0 && outcome.error == 0) outcome.error = code;
  if (!Report.ErrorReportsEnabled || code == 0 || record < 0 || record >= kRecordCount) return;
  // An attribute error does not paint here, though ReportDeviceError does colour the attribute
  // side.
  if (slot == ValueSide && Model().errorColourCodes.Contains(code)) outcome.Paint(ErrorColour);
  bool known = true;
  const std::wstring message = DeviceErrorMessage(code, &known);
  // Just the hexadecimal fallback goes into the control; a code with a text of its own leaves the
  // control's text as it is.
  if (!known) outcome.SetControlText(message);
  // The explanation follows the display: the autotuning list is back on its first item first.
  if (code == kCombinationRefused)
    if (const Code71Box* box = Code71BoxFor(record)) {
      outcome.explanation = box;
      if (box->resetsListToFirstItem) outcome.SelectItem(0);
    }
}
