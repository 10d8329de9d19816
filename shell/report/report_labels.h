// Value labels the reports of the family share: the input types, the switches, the address
// lengths and the baud rates of the instruments' RS-485 settings.
#pragma once

#include "shell/report/report_model.h"

// -1 "  датчик откл.", then the 26 input types (0...20 sensors, 21...25 signals).
extern const ReportLabels InputTypeLabels;
extern const ReportLabels OffOnLabels;          // 0 "oFF", 1 "on"
extern const ReportLabels AddressLengthLabels;  // 0 "8b", 1 "11b"
extern const ReportLabels BaudRateLabels;       // 0 "2.4" ... 8 "115.2"
