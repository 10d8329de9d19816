// Rows that the reports of the family built on the VKD742 (VKD742, VKD741, VKD740) share, and
// the joining of a model's own rows with them into one table in document order.
#pragma once

#include <array>
#include <cstddef>

#include "shell/report/report_labels.h"
#include "shell/report/report_model.h"
#include "vkd742_records.h"

namespace vkd742 {

// The network settings, under their group heading.
inline constexpr ReportRow kCommReportRows[] = {
    {ReportRowKind::Group, L"", L"Группа <span lang='en-us'>Comm </span>Параметры обмена по RS-485"},
    {ReportRowKind::Single, L"Addr", L"Базовый адрес прибора", kAddress},
    {ReportRowKind::Single, L"A.LEn", L"Длина сетевого адреса", kAddressLength, &AddressLengthLabels},
    {ReportRowKind::Single, L"bPS", L"Скорость обмена данными", kBaudRate, &BaudRateLabels},
    {ReportRowKind::Single, L"rSdL", L"Задержка при ответе по RS-485", kAnswerDelay},
};
// The calibration group's heading and the compensation switch, which every member has.
inline constexpr ReportRow kCompensationReportRows[] = {
    {ReportRowKind::Group, L"", L"Группа <span lang='en-us'> </span>технологических параметров для калибровки"},
    {ReportRowKind::Single, L"wxC", L"Включение схемы компенсации", kCompensation, &OffOnLabels},
};
// The protection settings, under their group heading.
inline constexpr ReportRow kProtectionReportRows[] = {
    {ReportRowKind::Group, L"", L"Параметры <span lang='en-us'> </span>секретности"},
    {ReportRowKind::Single, L"EdPt", L"Защита параметров от просмотра и изменений (Вкл/откл атрибутов)", kProtection,
     &OffOnLabels},
    {ReportRowKind::Single, L"oAPt", L"Защита параметров от просмотра", kViewProtection},
    {ReportRowKind::Single, L"wtPt", L"Защита параметров от изменения", kWriteProtection},
};

// The blocks one after another, as one table.
template <size_t... N>
constexpr std::array<ReportRow, (N + ...)> JoinReportRows(const ReportRow (&... blocks)[N]) {
  std::array<ReportRow, (N + ...)> rows{};
  size_t at = 0;
  ((void)[&] {
     for (const ReportRow& row : blocks) rows[at++] = row;
   }(),
   ...);
  return rows;
}

template <size_t N>
constexpr TableRef<ReportRow> RowsOf(const std::array<ReportRow, N>& rows) {
  return {rows.data(), static_cast<int>(N)};
}

}  // namespace vkd742
