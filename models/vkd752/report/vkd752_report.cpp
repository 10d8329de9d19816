// The VKD752's report rows in document order. Which rows appear follows the instrument's key
// values: the regulator's state, the function of input 2, the formula, the output kind, the
// comparator logic and the two inputs' types; the texts come from the working table.
#include "vkd752_report.h"

#include <cstdlib>

#include "link/link_state.h"
#include "shell/report/report_labels.h"
#include "structure_rules.h"
#include "vkd752_records.h"

namespace vkd752 {
namespace {

// Labels stand at the position of the value they name: r-S 0 is StoP and 1 is rUn, the same values
// Stopped() and Running() test.
const wchar_t* const kStopRun[] = {L"StoP", L"rUn"};
const wchar_t* const kRemoteControlLabels[] = {L"Управление от прибора", L"Управление от ПК, RS-485"};
const wchar_t* const kInput2Functions[] = {L"oFF", L"in.t2", L"EVnt", L"V.PTR", L"V.CS"};
// GrAF has to stay at position 3, the value of kGraphFormula, or the report would name one formula
// and choose its rows by another.
const wchar_t* const kFormulas[] = {L"A.SUM", L"rAt", L"SQPV", L"GrAF"};
const wchar_t* const kControlTypes[] = {L"or-r", L"or-d"};
const wchar_t* const kStopStates[] = {L"mvSt", L"o"};
const wchar_t* const kComparatorLogics[] = {L"00", L"01", L"02", L"03", L"04", L"05", L"06", L"07",
                                            L"08", L"09", L"10", L"11", L"12", L"13", L"14"};

// The rows refer to these label sets by address, so they live at namespace scope as long as the
// rows do. StopRun serves both r-S and At.
const ReportLabels StopRun{kStopRun};
const ReportLabels RemoteControl{kRemoteControlLabels};
const ReportLabels Input2Functions{kInput2Functions};
const ReportLabels Formulas{kFormulas};
const ReportLabels ControlTypes{kControlTypes};
const ReportLabels StopStates{kStopStates};
const ReportLabels ComparatorLogics{kComparatorLogics};

// Read anew at each call, so a row's condition follows the cache as it is when the condition is
// asked.
StructureKeys Keys() { return CachedStructureKeys(); }

// Not plain opposites: a cached state other than 0 or 1 satisfies neither, and then both the At
// row and the inP2 row are left out.
bool Running() { return Keys().runState == 1; }
bool Stopped() { return Keys().runState == 0; }
// The name declared here hides the rule of the same name in the enclosing namespace from ordinary
// lookup. The call still reaches that rule because its StructureKeys argument brings in namespace
// vkd752; a plain int argument would not. The other conditions that share a rule's name depend on
// this too.
bool Input2InUse() { return Input2InUse(Keys()); }
bool WeightsInUse() { return WeightsInUse(Keys()); }
bool AnalogOutput() { return AnalogOutputs(Keys()); }
bool ValveTimesInUse() { return ValveTimesInUse(Keys()); }
// True for a nonzero tdev or for inP2 3 or 4: with tdev 0, inP2 = 3 shows oL-L, oL-H and LBA,
// while inP2 = 1 hides them.
bool PowerLimited() { return OutputLimitsInUse(Keys()); }
// Tests the working table's text instead of the cached key. Empty or non-numeric text converts to
// 0 and hides the LbAb row, while a fraction such as 0.5 is enough to show it.
bool LoopBreakTimed() { return std::atof(WorkTable[kLoopBreakTime].value) > 0; }
// Narrower than the ALt row's own condition: with tdev = 1 and ALt = 0 the ALt row appears, but
// AL-d and AL-H do not.
bool ComparatorSet() { return ComparatorSet(Keys()); }
bool SecondDisplayInUse() { return SecondDisplayInUse(Keys()); }
bool ThirdDisplayInUse() { return ThirdDisplayInUse(Keys()); }
bool FourthDisplayInUse() { return FourthDisplayInUse(Keys()); }
// With tdev = 1 this needs inP2 = 1 and a formula other than the graph: CALC 1 shows diS5 and CALC
// 3 hides it.
bool FifthDisplayInUse() { return FifthDisplayInUse(Keys()); }
bool GraphInUse() { return GraphInUse(Keys()); }

// The channel counts from 0, so 0 is input 1 and 1 is input 2; the key array has no further
// element. A type outside 0..25 is neither a sensor nor a signal.
bool Sensor(int channel) { return SensorType(Keys().inputType[channel]); }
bool Signal(int channel) { return SignalType(Keys().inputType[channel]); }
// Both this and AnySignal can hold at once: with inP2 = 1, type 22 on input 1 and type 5 on input
// 2, the dPt and dP rows both appear. With inP2 = 0 the second type is ignored and only the dP row
// remains.
bool AnySensor() { return Sensor(0) || (Input2InUse() && Sensor(1)); }
bool AnySignal() { return Signal(0) || (Input2InUse() && Signal(1)); }

constexpr ReportRowKind G = ReportRowKind::Group;
constexpr ReportRowKind S = ReportRowKind::Single;
constexpr ReportRowKind C = ReportRowKind::Channels;

// The Y records begin ten after the first X record, so point 3 has its X at offset 2 and its Y at
// offset 12. The offset and the number of points must change together.
const ReportPoints kGraphPoints{
    kGraphPointCount, kFirstGraphX, kFirstGraphX + 10, 10,
    L"X - Значение внешнего параметра в точке i,<br>&nbsp;Y - Корректирующее значение уставки в точке i",
    L"--//--//--"};

// In the input rows the two conditions work as a pair: the first asks whether either input needs
// the row, the second picks out the input to which the parameter does not belong. For dPt with a
// signal on input 1 and a sensor on input 2 in use, AnySensor admits the row and Signal marks
// input 1. The GrAF heading, nOdE and the points share one condition so that the group appears or
// disappears whole.
const ReportRow kRows[] = {
    {G, L"", L"Группа <span lang='en-us'>LvoP </span>Рабочие параметры прибора"},
    {S, L"SP", L"Уставка регулятора", kSP},
    {S, L"r-S", L"Запуск/остановка регулирования", kRunStop, &StopRun},
    {S, L"At", L"Запуск/остановка автонастройки", kAutotune, &StopRun, Running},
    {G, L"", L"Параметры дистанционного управления регулятором"},
    {S, L"r-L", L"Управление каналом", kRemoteControl, &RemoteControl},
    {S, L"r.oUt", L"Значение выходного сигнала", kRemoteOutput},
    {G, L"", L"Группа <span lang='en-us'>Init </span>Параметры входов прибора"},
    {C, L"in.t", L"Тип входного датчика или сигнала", kInputType, &InputTypeLabels},
    {C, L"dPt", L"Точность вывода температуры на входе", kDisplayPrecision, nullptr, AnySensor, Signal},
    {C, L"dP", L"Положение десятичной точки", kDecimalPoint, nullptr, AnySignal, Sensor},
    {C, L"in.L", L"Нижняя граница диапазона измерения", kLowLimit, nullptr, AnySignal, Sensor},
    {C, L"in.H", L"Верхняя граница диапазона измерения", kHighLimit, nullptr, AnySignal, Sensor},
    {C, L"Sqr", L"Вычислитель квадратного корня", kSquareRoot, &OffOnLabels, AnySignal, Sensor},
    {C, L"SH", L"Сдвиг характеристики", kShift},
    {C, L"KU", L"Наклон характеристики", kSlope},
    {C, L"Fb", L"Полоса фильтрации", kFilterBand},
    {C, L"inF", L"Постоянная времени цифрового фильтра", kFilter},
    {G, L"", L"Группа <span lang='en-us'>Adv </span>Параметры регулирования"},
    {S, L"inP2", L"Функция на входе 2", kInput2Function, &Input2Functions, Stopped},
    {S, L"CALC", L"Формула вычислителя", kFormula, &Formulas, Input2InUse},
    {S, L"KPV1", L"Весовой коэффициент для PV1", kWeight1, nullptr, WeightsInUse},
    {S, L"KPV2", L"Весовой коэффициент для PV2", kWeight2, nullptr, WeightsInUse},
    {S, L"SL-L", L"Нижняя граница задания уставки SP", kSetpointLow},
    {S, L"SL-H", L"Верхняя граница задания уставки SP", kSetpointHigh},
    {S, L"orEU", L"Тип управления при регулировании", kControlType, &ControlTypes},
    {S, L"Pv0", L"Поддерживаемая величина при мощности 0 %", kHeldValue},
    {S, L"ramP", L"Режим 'быстрого выхода на уставку'", kFastApproach, &OffOnLabels},
    {S, L"P", L"Зона пропорциональности ПИД-ругулятора", kProportional},
    {S, L"i", L"Интегральная постоянная ПИД-регулятора", kIntegral},
    {S, L"d", L"Дифференциальная постоянная ПИД-регулятора", kDerivative},
    {S, L"db", L"Зона нечувствительности регулятора", kDeadBand},
    {S, L"vSP", L"Скорость изменения уставки SP", kSetpointRate},
    {S, L"oL-L", L"Минимальная выходная мощность", kPowerLow, nullptr, PowerLimited},
    {S, L"oL-H", L"Максимальная выходная мощность", kPowerHigh, nullptr, PowerLimited},
    {S, L"mvEr", L"Значение выходного сигнала в состоянии 'ошибка'", kErrorOutput},
    {S, L"mdSt", L"Состояние выхода в режиме 'остановка регулирования'", kStopState, &StopStates, AnalogOutput},
    {S, L"mvSt", L"Значение выходного сигнала в состоянии 'остановка регулирования'", kStopOutput},
    {S, L"LBA", L"Время диагностики обрыва контура", kLoopBreakTime, nullptr, PowerLimited},
    {S, L"LbAb", L"Ширина зоны диагностики обрыва контура", kLoopBreakBand, nullptr, LoopBreakTimed},
    {S, L"ALt", L"Тип логики работы компаратора", kComparatorLogic, &ComparatorLogics, AnalogOutput},
    {S, L"AL-d", L"Порог срабатывания компаратора", kComparatorThreshold, nullptr, ComparatorSet},
    {S, L"AL-H", L"Гистерезис компаратора", kComparatorHysteresis, nullptr, ComparatorSet},
    {G, L"", L"Группа <span lang='en-us'>VALV </span>Параметры задвижки"},
    {S, L"V.MOt", L"Полное время хода задвижки, cек.", kValveTravel},
    {S, L"V.db", L"Зона нечувствительности задвижки", kValveDeadBand},
    {S, L"V.GAP", L"Время выборки люфта задвижки, cек.", kValveBacklash, nullptr, ValveTimesInUse},
    {S, L"V.rEV", L"Минимальное время реверса, cек.", kValveReversal, nullptr, ValveTimesInUse},
    {S, L"V.tOF", L"Пауза между импульсами доводки, cек.", kTrimPause, nullptr, ValveTimesInUse},
    {G, L"", L"Группа <span lang='en-us'>DISP </span>Параметры индикации"},
    {S, L"diS1", L"Режим индикации 1", kDisplay1, &OffOnLabels},
    {S, L"diS2", L"Режим индикации 2", kDisplay2, &OffOnLabels, SecondDisplayInUse},
    {S, L"diS3", L"Режим индикации 3", kDisplay3, &OffOnLabels, ThirdDisplayInUse},
    {S, L"diS4", L"Режим индикации 4", kDisplay4, &OffOnLabels, FourthDisplayInUse},
    {S, L"diS5", L"Режим индикации 5", kDisplay5, &OffOnLabels, FifthDisplayInUse},
    {S, L"rEt", L"Время выхода из режима программирования, cек.", kProgrammingTimeout},
    {G, L"", L"Группа <span lang='en-us'>GrAF </span>Параметры графика коррекции уставки", 0, nullptr, GraphInUse},
    {S, L"nOdE", L"Количество точек графика", kGraphPointCount, nullptr, GraphInUse},
    {ReportRowKind::Points, L"", L"", 0, nullptr, GraphInUse, nullptr, &kGraphPoints},
    {G, L"", L"Группа <span lang='en-us'>Comm </span>Параметры обмена по RS-485"},
    {S, L"Addr", L"Базовый адрес прибора", 43},
    {S, L"A.LEn", L"Длина сетевого адреса", 44, &AddressLengthLabels},
    {S, L"bPS", L"Скорость обмена данными", 45, &BaudRateLabels},
    {S, L"rSdL", L"Задержка при ответе по RS-485", kAnswerDelay},
    {G, L"", L"Группа <span lang='en-us'>SECr </span>Параметры секретности"},
    {S, L"EdPt", L"Защита параметров от просмотра и изменений (Вкл/откл атрибутов)", kProtection, &OffOnLabels},
    {S, L"oAPt", L"Защита параметров от просмотра", 60},
    {S, L"wtPt", L"Защита параметров от изменения", 61},
};

}  // namespace

// Input 2's values beside input 1's only while input 2 is an input.
const ReportModel Report{kRows, kSecondBlockOffset, L"Значение", Input2InUse};

}  // namespace vkd752
