// The VKD742's report rows in document order. Which rows and cells appear follows the two
// channels' input types, output kinds and DAC modes; the texts come from the working table.
// The comparator logic shows the labels of its list on the output pages, so that the report
// and the page never name one value differently.
#include "vkd742_report.h"

#include "family_report_rows.h"

#include "structure_rules.h"
#include "shell/report/report_labels.h"
#include "vkd742_records.h"

namespace vkd742 {

// The label arrays carry no codes of their own, so a text can be picked by its position alone.
// Keep the order, and add a label only where its number belongs.
const wchar_t* const kRemoteControlLabels[] = {L"Упр. от прибора", L"Упр. от ПК, RS-485"};
const wchar_t* const kLogicInputs[] = {L"Pv1", L"Pv2", L"dPv"};
const wchar_t* const kComparatorLogics[] = {L"Комп-тор выкл.", L"Обр. упр. нагрев.", L"Пр. упр. холод.",
                                            L"П-образн. сраб.", L"U-образн. сраб."};
const wchar_t* const kDacModes[] = {L"Pv", L"o"};
const wchar_t* const kControlWays[] = {L"HEAt", L"CooL"};

// These are const at namespace scope and would be private to this file but for the extern
// declarations in the header, which give them external linkage.
const ReportLabels RemoteControlLabels{kRemoteControlLabels};
const ReportLabels LogicInputLabels{kLogicInputs};
const ReportLabels ComparatorLogicLabels{kComparatorLogics};
const ReportLabels DacModeLabels{kDacModes};
const ReportLabels ControlWayLabels{kControlWays};

namespace {

const wchar_t* const kDisplayModes[] = {L"StAt", L"CYCL", L"botH"};
const ReportLabels DisplayModes{kDisplayModes};

}  // namespace

bool InputSensor(int channel) { return ChannelHas(RowKind::Sensor, channel); }
bool InputSignal(int channel) { return ChannelHas(RowKind::Signal, channel); }
// A two-channel row appears as soon as one channel has a use for it; the cell of the other channel
// is then left to the row's blanking condition.
bool AnyInputSensor() { return InputSensor(0) || InputSensor(1); }
bool AnyInputSignal() { return InputSignal(0) || InputSignal(1); }

namespace {

bool KeyOutput(int channel) { return ChannelHas(RowKind::KeyOutput, channel); }
bool DacOutput(int channel) { return ChannelHas(RowKind::AnalogOutput, channel); }
bool RegulatorRows(int channel) { return ChannelHas(RowKind::DacRegulator, channel); }
bool RegistrationRows(int channel) { return ChannelHas(RowKind::DacRetransmission, channel); }

bool AnyKeyOutput() { return KeyOutput(0) || KeyOutput(1); }
bool AnyDacOutput() { return DacOutput(0) || DacOutput(1); }
bool RegulatorRowsPresent() { return RegulatorRows(0) || RegulatorRows(1); }
bool RegistrationRowsPresent() { return RegistrationRows(0) || RegistrationRows(1); }
// A row condition takes no channel argument, so the calibration rows, each of which belongs to one
// output, need a function with the channel fixed.
bool FirstDacOutput() { return DacOutput(0); }
bool SecondDacOutput() { return DacOutput(1); }

// True means that the channel's cell stays blank. With a key output on channel 1 and an analog one
// on channel 2, AnyKeyOutput keeps the CmP row and this blanks only its second cell.
bool BlankForDac(int channel) { return DacOutput(channel); }
bool BlankForKey(int channel) { return KeyOutput(channel); }
// This and the next function test for the states that rule a cell out instead of negating the
// wanted one, so a channel in none of these states would keep its cell.
bool BlankUnlessRegulator(int channel) { return KeyOutput(channel) || RegistrationRows(channel); }
bool BlankUnlessRegistration(int channel) { return KeyOutput(channel) || RegulatorRows(channel); }

constexpr ReportRowKind G = ReportRowKind::Group;
constexpr ReportRowKind S = ReportRowKind::Single;
constexpr ReportRowKind C = ReportRowKind::Channels;

// After the texts come the record, the labels, the condition for the whole row and the condition
// that blanks one channel's cell. The last two work as a pair: with in.t 3 on channel 1 and 22 on
// channel 2, both dPt and dP appear, dPt blank for channel 2 and dP blank for channel 1. A row
// without conditions depends on neither channel's structure. The record given is channel 1's;
// channel 2's lies kSecondBlockOffset further on.
constexpr ReportRow kOwnRows[] = {
    {G, L"", L"Группа <span lang='en-us'>LvoP </span>Рабочие параметры прибора"},
    {C, L"SP", L"Уставка регулятора", kSP},
    {G, L"", L"Параметры дистанционного управления регулятором"},
    {C, L"r-L", L"Управление каналом", kRemoteControl, &RemoteControlLabels},
    {C, L"r.oUt", L"Значение выходного сигнала", kRemoteOutput},
    {G, L"", L"Группа <span lang='en-us'>Adu </span>Параметры индикации"},
    {S, L"diSP", L"Режим индикации", kDisplayMode, &DisplayModes},
    {S, L"rESt", L"Время возврата из режима программирования", kReturnTime},
    {G, L"", L"Группа <span lang='en-us'>Lvin </span>Параметры входов прибора"},
    {C, L"in.t", L"Тип входного датчика или сигнала", kInputType, &InputTypeLabels},
    {C, L"dPt", L"Точность вывода температуры на входе", 51, nullptr, AnyInputSensor, InputSignal},
    {C, L"iLU", L"Входная величина для ЛУ", 5, &LogicInputLabels},
    {C, L"dP", L"Положение десятичной точки", kDecimalPoint, nullptr, AnyInputSignal, InputSensor},
    {C, L"in.L", L"Нижняя граница диапазона измерения", 7, nullptr, AnyInputSignal, InputSensor},
    {C, L"in.H", L"Верхняя граница диапазона измерения", 8, nullptr, AnyInputSignal, InputSensor},
    {C, L"Sqr", L"Вычислитель квадратного корня", 9, &OffOnLabels, AnyInputSignal, InputSensor},
    {C, L"SH", L"Сдвиг характеристики", 10},
    {C, L"KU", L"Наклон характеристики", kSlope},
    {C, L"Fb", L"Полоса фильтрации", 12},
    {C, L"inF", L"Постоянная времени цифрового фильтра", kFilter},
    {G, L"", L"Группа <span lang='en-us'>LvoU </span>Настройки регулирования и регистрации"},
    {C, L"SL.L", L"Нижняя граница задания уставки SP", 16},
    {C, L"SL.H", L"Верхняя граница задания уставки SP", 17},
    {C, L"CmP", L"Тип логики компаратора", 18, &ComparatorLogicLabels, AnyKeyOutput, BlankForDac},
    {C, L"HYS", L"Гистерезис для компаратора", 19, nullptr, AnyKeyOutput, BlankForDac},
    {C, L"don", L"Задержка включения компаратора", 20, nullptr, AnyKeyOutput, BlankForDac},
    {C, L"doF", L"Задержка выключения компаратора", 21, nullptr, AnyKeyOutput, BlankForDac},
    {C, L"ton", L"Мин. время удержания выхода во вкл. состоянии", 22, nullptr, AnyKeyOutput, BlankForDac},
    {C, L"toF", L"Мин. время удержания выхода в выкл. состоянии", 23, nullptr, AnyKeyOutput, BlankForDac},
    {C, L"oEr", L"Состояние выхода в режиме 'ошибка'", 24, &OffOnLabels},
    {C, L"dAC", L"Режим работы ЦАП", kDacMode, &DacModeLabels, AnyDacOutput, BlankForKey},
    {C, L"CtL", L"Способ управления для выхода", 26, &ControlWayLabels, RegulatorRowsPresent, BlankUnlessRegulator},
    {C, L"XP", L"Полоса пропорциональности для ЦАП", 27, nullptr, RegulatorRowsPresent, BlankUnlessRegulator},
    {C, L"An.L", L"Нижняя граница диапазона регистрации ЦАП", 28, nullptr, RegistrationRowsPresent,
     BlankUnlessRegistration},
    {C, L"An.H", L"Верхняя граница диапазона регистрации ЦАП", 29, nullptr, RegistrationRowsPresent,
     BlankUnlessRegistration},
};
// Each output has calibration records of its own, so these are single rows and vanish whole when
// their output is not analog, with no cell to blank.
constexpr ReportRow kDacCalibrationRows[] = {
    {S, L"i1-0", L"Калибровка мин. выходного тока ЦАП 1", kCurrent1Low, nullptr, FirstDacOutput},
    {S, L"i1-1", L"Калибровка макс. выходного тока ЦАП 1", kCurrent1High, nullptr, FirstDacOutput},
    {S, L"i2-0", L"Калибровка мин. выходного тока ЦАП 2", kCurrent2Low, nullptr, SecondDacOutput},
    {S, L"i2-1", L"Калибровка макс. выходного тока ЦАП 2", kCurrent2High, nullptr, SecondDacOutput},
};
// The argument order is the document order. The compensation block must stay directly before the
// DAC calibration rows, because it carries the group heading they stand under.
constexpr auto kRows =
    JoinReportRows(kOwnRows, kCommReportRows, kCompensationReportRows, kDacCalibrationRows, kProtectionReportRows);

}  // namespace

// RowsOf passes on a pointer and a count, not a copy, so kRows has to remain an object with static
// lifetime.
const ReportModel Report{RowsOf(kRows), kSecondBlockOffset, L"Значение<br> кан. 1&nbsp;&nbsp; кан. 2"};

}  // namespace vkd742
