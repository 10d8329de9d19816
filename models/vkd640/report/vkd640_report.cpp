// The VKD640's report rows in document order. Which rows appear follows the key values the
// parameter rules keep (KeyParamCache): the regulator's state, the autotuning switch, the
// control mode, the input type, the comparator logic and the two output kinds; the texts come
// from the working table.
#include "vkd640_report.h"

#include <cstdlib>

#include "link/link_state.h"
#include "shell/report/report_labels.h"
#include "vkd640_records.h"
#include "vkd640_state.h"

namespace vkd640 {
namespace {

// The position is the parameter's value, in agreement with Stopped (0) and Running (1). The At row
// uses the same pair, so a running autotuning is shown as rUn.
const wchar_t* const kStopRun[] = {L"StoP", L"rUn"};
const wchar_t* const kKeyFunctions[] = {L"nonE", L"n-o", L"n-C"};
// Twelve texts for the values 0..11. Value 0 is the one for which AlarmSet drops the threshold and
// hysteresis rows.
const wchar_t* const kAlarmTypes[] = {L"00", L"01", L"02", L"03", L"04", L"05",
                                      L"06", L"07", L"08", L"09", L"10", L"11"};
const wchar_t* const kControlTypes[] = {L"or-r", L"or-d"};
// The order must match the tests Pid (0) and OnOff (1), otherwise the printed mode would
// contradict the rows that follow it.
const wchar_t* const kControlModes[] = {L"Pid", L"onoF"};
const wchar_t* const kStopStates[] = {L"mvSt", L"o"};

// kRows stores the addresses of these label sets, so they have to be objects that live as long as
// the table, not temporaries.
const ReportLabels StopRun{kStopRun};
const ReportLabels KeyFunctions{kKeyFunctions};
const ReportLabels AlarmTypes{kAlarmTypes};
const ReportLabels ControlTypes{kControlTypes};
const ReportLabels ControlModes{kControlModes};
const ReportLabels StopStates{kStopStates};

// Reads the key as last cached, without a look at the page or the table. LoopBreakBand is the one
// test that refreshes its key first.
int32_t Key(int record) { return KeyParamCache[record]; }

// Running and Stopped are not opposites: with an r-S key other than 0 or 1 both are false. The At
// row needs the first and the CntL row the second, so a report never holds both, and such a key
// drops both.
bool Running() { return Key(kRunStop) == 1; }
bool Stopped() { return Key(kRunStop) == 0; }
// Manual output exists only while a PID regulator runs without autotuning.
bool ManualOutput() { return Key(kControlMode) == 0 && Running() && Key(kAutotune) == 0; }
// The sensor and signal ranges meet without a gap or an overlap: type 20 brings the dPt row, type
// 21 brings dP, in-L and in-H. A key of -1 or 26 brings none of the four.
bool Sensor() { return Key(kInputType) >= 0 && Key(kInputType) <= 20; }
bool Signal() { return Key(kInputType) >= 21 && Key(kInputType) <= 25; }
bool AlarmSet() { return Key(kAlarmType) != 0; }
// A control mode that is neither 0 nor 1 fails both this test and Pid, which drops the on/off rows
// and the PID rows alike.
bool OnOff() { return Key(kControlMode) == 1; }
bool Pid() { return Key(kControlMode) == 0; }
// The loop-break band: the key follows the time's text as it stands when the row comes.
bool LoopBreakBand() {
  // This test changes shared state: it stores the LBA key even when the control mode is not PID.
  // The store must come before the comparison below, which would otherwise judge an older key.
  // Under PID the text "5" shows the band's row, while "0" or an empty text hides it.
  KeyParamCache[kLoopBreakTime] = std::atoi(WorkTable[kLoopBreakTime].value);
  return Pid() && Key(kLoopBreakTime) >= 1;
}

// A group row holds a heading with an empty name and no value of its own; a single row holds one
// parameter.
constexpr ReportRowKind G = ReportRowKind::Group;
constexpr ReportRowKind S = ReportRowKind::Single;

// Columns are kind, parameter name, description, record, label set and row test. A row that needs
// a test but has no labels must fill the label column with nullptr, or the test would land in the
// wrong place. The descriptions carry their own HTML spans, which have to stay balanced. Each
// heading without a test has at least one row without a test below it, for example SP under LvoP
// and wxC under calibration, so it never stands alone; the LmAn heading shares ManualOutput with
// its only row for the same reason. Keep this when adding tests.
const ReportRow kRows[] = {
    {G, L"", L"Группа <span lang='en-us'>LvoP </span>Рабочие параметры прибора"},
    {S, L"SP", L"Уставка регулятора", 3},
    {S, L"r-S", L"Запуск/остановка регулирования", kRunStop, &StopRun},
    {S, L"At", L"Запуск/остановка автонастройки", kAutotune, &StopRun, Running},
    {G, L"", L"Группа <span lang='en-us'>LmAn </span>Режим ручного управления", 0, nullptr, ManualOutput},
    {S, L"o-Ed", L"Задаваемый выходной сигнал регулятора", 57, nullptr, ManualOutput},
    {G, L"", L"Группа <span lang='en-us'>Init </span>Основные параметры прибора"},
    {S, L"in-t", L"Тип входного датчика или сигнала", kInputType, &InputTypeLabels},
    {S, L"dPt", L"Точность вывода температуры на входе", 8, nullptr, Sensor},
    {S, L"dP", L"Положение десятичной точки", 9, nullptr, Signal},
    {S, L"in-L", L"Нижняя граница диапазона измерения", 10, nullptr, Signal},
    {S, L"in-H", L"Верхняя граница диапазона измерения", 11, nullptr, Signal},
    {S, L"SL-L", L"Нижняя граница задания уставки SP", 12},
    {S, L"SL-H", L"Верхняя граница задания уставки SP", 13},
    {S, L"SH", L"Сдвиг характеристики", 14},
    {S, L"KU", L"Наклон характеристики", 15},
    {S, L"inF", L"Постоянная времени цифрового фильтра", 16},
    {S, L"Fb", L"Полоса цифрового фильтра", 17},
    {S, L"An-L", L"Нижняя граница выходного диапазона ЦАП 2", 18, nullptr, Output2Analog},
    {S, L"An-H", L"Верхняя граница выходного диапазона ЦАП 2", 19, nullptr, Output2Analog},
    {S, L"Ev-1", L"Функция ключа на дополнительном входе", 20, &KeyFunctions},
    {S, L"ALt", L"Тип логики работы компаратора", kAlarmType, &AlarmTypes},
    {S, L"AL-d", L"Порог срабатывания компаратора", 22, nullptr, AlarmSet},
    {S, L"AL-H", L"Гистерезис компаратора", 23, nullptr, AlarmSet},
    {S, L"orEU", L"Тип управления при регулировании", 24, &ControlTypes},
    {S, L"CP", L"Период следования управляющих импульсов при регулировании", 25},
    {G, L"", L"Группа <span lang='en-us'>Adv </span>Параметры регулирования и LBA"},
    {S, L"vSP", L"Скорость выхода температуры на уставку SP", 26},
    {S, L"CntL", L"Режим регулирования", kControlMode, &ControlModes, Stopped},
    {S, L"HYSt", L"Гистерезис при двухпозиционном регулировании", 28, nullptr, OnOff},
    {S, L"onSt", L"Состояние выхода в режиме 'остановка регулирования'", 29, &OffOnLabels, OnOff},
    {S, L"onEr", L"Состояние выхода в режиме 'ошибка'", 30, &OffOnLabels, OnOff},
    {S, L"P", L"Зона пропорциональности ПИД-ругулятора", 31, nullptr, Pid},
    {S, L"i", L"Интегральная постоянная ПИД-регулятора", 32, nullptr, Pid},
    {S, L"d", L"Дифференциальная постоянная ПИД-регулятора", 33, nullptr, Pid},
    {S, L"db", L"Зона нечувствительности регулятора", 34, nullptr, Pid},
    {S, L"oL-L", L"Ограничение минимальной выходной мощности", 35, nullptr, Pid},
    {S, L"oL-H", L"Ограничение максимальной выходной мощности", 36, nullptr, Pid},
    {S, L"orL", L"Предел относительного изменения выходной мощности", 37, nullptr, Pid},
    {S, L"mvEr", L"Значение выходного сигнала в состоянии 'ошибка'", 38, nullptr, Pid},
    {S, L"mdSt", L"Состояние выхода в режиме 'остановка регулирования'", 40, &StopStates, Pid},
    {S, L"mvSt", L"Значение выходного сигнала в состоянии 'остановка регулирования'", 39, nullptr, Pid},
    {S, L"LBA", L"Время определения обрыва контура", kLoopBreakTime, nullptr, Pid},
    {S, L"LbAb", L"Ширина зоны определения обрыва контура", 42, nullptr, LoopBreakBand},
    {S, L"ramP", L"Режим 'быстрого выхода на уставку'", 88, &OffOnLabels, Pid},
    {G, L"", L"Группа <span lang='en-us'>Comm </span>Параметры обмена по RS-485"},
    {S, L"Addr", L"Базовый адрес прибора", 43},
    {S, L"A.LEn", L"Длина сетевого адреса", 44, &AddressLengthLabels},
    {S, L"bPS", L"Скорость обмена данными", 45, &BaudRateLabels},
    {S, L"rSdL", L"Задержка при ответе по RS-485", 46},
    {G, L"", L"Группа <span lang='en-us'> </span>технологических параметров для калибровки"},
    {S, L"wxC", L"Включение схемы компенсации", 74, &OffOnLabels},
    {S, L"i1-0", L"Калибровка мин. выходного тока ЦАП 1", 75, nullptr, Output1Analog},
    {S, L"i1-1", L"Калибровка макс. выходного тока ЦАП 1", 76, nullptr, Output1Analog},
    {S, L"i2-0", L"Калибровка мин. выходного тока ЦАП 2", 77, nullptr, Output2Analog},
    {S, L"i2-1", L"Калибровка макс. выходного тока ЦАП 2", 78, nullptr, Output2Analog},
    {G, L"", L"Параметры <span lang='en-us'> </span>секретности"},
    {S, L"EdPt", L"Защита параметров от просмотра и изменений (Вкл/откл атрибутов)", 59, &OffOnLabels},
};

}  // namespace

// A namespace-scope const is local to its source file by default; the extern declaration in the
// header is what makes this one visible to the rest of the program. Only the address of kRows'
// data and label sets is needed, so the table itself can stay private.
const ReportModel Report{kRows, 0, L"Значение"};

}  // namespace vkd640
