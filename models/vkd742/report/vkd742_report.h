// The VKD742's HTML report: its groups and rows, both channels side by side.
#pragma once

#include "shell/report_model.h"

namespace vkd742 {

extern const ReportModel Report;

}  // namespace vkd742
