// The VKD741's report rows in document order: one value per row. Which rows appear follows
// the input type, the output kind and the DAC mode; the lists show the labels of the VKD742
// pages the VKD741 shares.
#include "vkd741_report.h"

#include "family_report_rows.h"
#include "shell/report/report_labels.h"
#include "structure_rules.h"
#include "vkd742_records.h"
#include "vkd742_report.h"

namespace vkd741 {
namespace {

using namespace vkd742;

// These wrappers fix the channel to 0 and take no arguments, so the constant table below can hold
// their addresses. The table stores the function, not its answer, so a condition follows the
// channel's state at the moment it is called.
bool Sensor() { return ChannelHas(RowKind::Sensor, 0); }
bool Signal() { return ChannelHas(RowKind::Signal, 0); }
bool KeyOutput() { return ChannelHas(RowKind::KeyOutput, 0); }
bool DacOutput() { return ChannelHas(RowKind::AnalogOutput, 0); }
bool DacRegulator() { return ChannelHas(RowKind::DacRegulator, 0); }
bool DacRetransmission() { return ChannelHas(RowKind::DacRetransmission, 0); }

// Group rows give just a caption, with no record, labels or condition, so nothing in the table
// ties a heading to whether the rows under it appear.
constexpr ReportRowKind G = ReportRowKind::Group;
constexpr ReportRowKind S = ReportRowKind::Single;

// The columns are kind, symbol, caption, record, value labels and condition. A row that has a
// condition but no labels needs the explicit nullptr between them, as dPt does; a row that stops
// earlier has no condition, as with SH or oEr. Group captions contain HTML markup around their
// Latin names, so edits must keep the span tags paired.
constexpr ReportRow kOwnRows[] = {
    {G, L"", L"Группа <span lang='en-us'>LvoP </span>Рабочие параметры прибора"},
    {S, L"SP", L"Уставка регулятора", kSP},
    {G, L"", L"Параметры дистанционного управления регулятором"},
    {S, L"r-L", L"Управление каналом", kRemoteControl, &RemoteControlLabels},
    {S, L"r.oUt", L"Значение выходного сигнала", kRemoteOutput},
    {G, L"", L"Группа <span lang='en-us'>Adu </span>Параметры индикации"},
    {S, L"rESt", L"Время возврата из режима программирования", kReturnTime},
    {G, L"", L"Группа <span lang='en-us'>Lvin </span>Параметры входов прибора"},
    {S, L"in.t", L"Тип входного датчика или сигнала", kInputType, &InputTypeLabels},
    {S, L"dPt", L"Точность вывода температуры", kDisplayPrecision, nullptr, Sensor},
    {S, L"dP", L"Положение десятичной точки", kDecimalPoint, nullptr, Signal},
    {S, L"in.L", L"Нижняя граница диапазона измерения", kLowLimit, nullptr, Signal},
    {S, L"in.H", L"Верхняя граница диапазона измерения", kHighLimit, nullptr, Signal},
    {S, L"Sqr", L"Вычислитель квадратного корня", kSquareRoot, &OffOnLabels, Signal},
    {S, L"SH", L"Сдвиг характеристики датчика", kShift},
    {S, L"KU", L"Наклон характеристики датчика", kSlope},
    {S, L"Fb", L"Полоса цифрового фильтра", kFilterBand},
    {S, L"inF", L"Постоянная времени цифрового фильтра", kFilter},
    {G, L"", L"Группа <span lang='en-us'>LvoU </span>Настройки регулирования и регистрации"},
    {S, L"SL.L", L"Нижняя граница задания уставки SP", kSetpointLow},
    {S, L"SL.H", L"Верхняя граница задания уставки SP", kSetpointHigh},
    {S, L"CmP", L"Тип логики компаратора", kComparator, &ComparatorLogicLabels, KeyOutput},
    {S, L"HYS", L"Гистерезис для компаратора", kHysteresis, nullptr, KeyOutput},
    {S, L"don", L"Задержка включения компаратора", kOnDelay, nullptr, KeyOutput},
    {S, L"doF", L"Задержка выключения компаратора", kOffDelay, nullptr, KeyOutput},
    {S, L"ton", L"Мин. время удержания компаратора во вкл. состоянии", kOnHold, nullptr, KeyOutput},
    {S, L"toF", L"Мин. время удержания компаратора в выкл. состоянии", kOffHold, nullptr, KeyOutput},
    {S, L"oEr", L"Состояние выхода в режиме 'ошибка'", kErrorState, &OffOnLabels},
    {S, L"dAC", L"Режим работы ЦАП", kDacMode, &DacModeLabels, DacOutput},
    {S, L"CtL", L"Способ управления", kControlKind, &ControlWayLabels, DacRegulator},
    {S, L"XP", L"Полоса пропорциональности для ЦАП", kProportionalBand, nullptr, DacRegulator},
    {S, L"An.L", L"Нижняя граница диапазона регистрации ЦАП", kRegistrationLow, nullptr, DacRetransmission},
    {S, L"An.H", L"Верхняя граница диапазона регистрации ЦАП", kRegistrationHigh, nullptr, DacRetransmission},
};
// Kept apart from the table above because the shared Comm and compensation rows come between the
// two in the document. Both points depend on the analog output, so with a key output neither row
// applies.
constexpr ReportRow kDacCalibrationRows[] = {
    {S, L"i1-0", L"Калибровка мин. выходного тока ЦАП", kCurrent1Low, nullptr, DacOutput},
    {S, L"i1-1", L"Калибровка макс. выходного тока ЦАП", kCurrent1High, nullptr, DacOutput},
};
// The argument order is the document order: own rows, Comm, compensation, the two current points,
// protection. A new row placed in one of the arrays moves with its whole block.
constexpr auto kRows =
    JoinReportRows(kOwnRows, kCommReportRows, kCompensationReportRows, kDacCalibrationRows, kProtectionReportRows);

}  // namespace

const ReportModel Report{RowsOf(kRows), 0, L"Значение<br>"};

}  // namespace vkd741
