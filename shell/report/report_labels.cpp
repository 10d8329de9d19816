/*
 * Ties each list of label texts to the value of its first entry, so that a report can show a
 * stored number as text; the lists are constant and hold no other state.
 */
#include "shell/report/report_labels.h"

namespace {

// The position is the value plus one, so an entry inserted in the middle would relabel the values
// after it.
const wchar_t* const kInputTypes[] = {
    L"  датчик откл.", L"50П 1.385", L"100П 1.385", L"50П 1.391", L"100П 1.391", L"ТСП гр.21",
    L"50М 1.426", L"100М 1.426", L"ТСМ гр.23", L"50М 1.428", L"100М 1.428", L"ТВР  ( А-1 )",
    L"ТВР  ( А-2 )", L"ТВР  ( А-3 )", L"ТПР  ( B )", L"ТЖК ( J )", L"ТХА  ( K )", L"ТХК  ( L )",
    L"ТНН  ( N )", L"ТПП  ( R )", L"ТПП  ( S )", L"ТМК  ( T )", L"0 ... 5 мА", L"0 ... 20 мА",
    L"4 ... 20 мА", L"-50 ... +50 мВ", L"0 ... 1 В"};
const wchar_t* const kOffOn[] = {L"oFF", L"on"};
const wchar_t* const kAddressLengths[] = {L"8b", L"11b"};
// The entries marked "выкл." hold their places, so that value 4 still means "19.2".
const wchar_t* const kBaudRates[] = {L"2.4", L"4.8", L"9.6", L"14.4 - выкл.", L"19.2",
                                     L"28.8 - выкл.", L"38.4", L"57.6", L"115.2"};

}  // namespace

const ReportLabels InputTypeLabels{kInputTypes, -1};
const ReportLabels OffOnLabels{kOffOn};
const ReportLabels AddressLengthLabels{kAddressLengths};
const ReportLabels BaudRateLabels{kBaudRates};
