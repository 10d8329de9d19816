// The VKD742's HTML report: its groups and rows, both channels side by side.
#pragma once

#include "shell/report/report_model.h"

namespace vkd742 {

extern const ReportModel Report;

// What the reports of the family built on the VKD742 (VKD741, VKD740) show alike: the labels of
// the lists of its pages, and the input types that admit the sensor and the signal rows.
extern const ReportLabels RemoteControlLabels;    // r-L
extern const ReportLabels LogicInputLabels;       // iLU
extern const ReportLabels ComparatorLogicLabels;  // CmP, as the output page names them
extern const ReportLabels DacModeLabels;          // dAC
extern const ReportLabels ControlWayLabels;       // CtL
bool InputSensor(int channel);  // in.t 0...20
bool InputSignal(int channel);  // in.t 21...25
bool AnyInputSensor();
bool AnyInputSignal();

}  // namespace vkd742
