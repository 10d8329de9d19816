// The VKD740's report rows in document order. The input rows carry a cell per input; a row
// that only one input's type has shows a blank in the other's cell.
#include "vkd740_report.h"

#include "family_report_rows.h"
#include "shell/report/report_labels.h"
#include "vkd742_records.h"
#include "vkd742_report.h"

namespace vkd740 {
namespace {

using namespace vkd742;

constexpr ReportRowKind G = ReportRowKind::Group;
constexpr ReportRowKind S = ReportRowKind::Single;
constexpr ReportRowKind C = ReportRowKind::Channels;

// The first condition decides whether a row appears at all, the second which input's cell stays
// blank. With a sensor on input 1 and a signal on input 2, dPt is printed with cell 2 blank, and
// dP, in.L, in.H and Sqr with cell 1 blank. With two sensors those four rows drop out.
constexpr ReportRow kOwnRows[] = {
    {G, L"", L"Группа <span lang='en-us'>Adu </span>Параметры индикации"},
    {S, L"rESt", L"Время возврата из режима программирования", kReturnTime},
    {G, L"", L"Группа <span lang='en-us'>Lvin </span>Параметры входов прибора"},
    {C, L"in.t", L"Тип входного датчика или сигнала", kInputType, &InputTypeLabels},
    {C, L"dPt", L"Точность вывода температуры на входе", kDisplayPrecision, nullptr, AnyInputSensor, InputSignal},
    {C, L"iLU", L"Величина, отображаемая на верхнем и нижнем индикаторах", kLogicInput, &LogicInputLabels},
    {C, L"dP", L"Положение десятичной точки", kDecimalPoint, nullptr, AnyInputSignal, InputSensor},
    {C, L"in.L", L"Нижняя граница диапазона измерения", kLowLimit, nullptr, AnyInputSignal, InputSensor},
    {C, L"in.H", L"Верхняя граница диапазона измерения", kHighLimit, nullptr, AnyInputSignal, InputSensor},
    {C, L"Sqr", L"Вычислитель квадратного корня", kSquareRoot, &OffOnLabels, AnyInputSignal, InputSensor},
    {C, L"SH", L"Сдвиг характеристики", kShift},
    {C, L"KU", L"Наклон характеристики", kSlope},
    {C, L"Fb", L"Полоса фильтрации", kFilterBand},
    {C, L"inF", L"Постоянная времени цифрового фильтра", kFilter},
};
// Argument order is document order: the meter's own groups come first, then the rows shared with
// the family.
constexpr auto kRows = JoinReportRows(kOwnRows, kCommReportRows, kCompensationReportRows, kProtectionReportRows);

}  // namespace

// A Channels row names only input 1's record; the offset leads to input 2's, r + 101 for record r.
// The heading names the channels in that same order.
const ReportModel Report{RowsOf(kRows), kSecondBlockOffset, L"Значение<br> кан. 1&nbsp;&nbsp; кан. 2"};

}  // namespace vkd740
