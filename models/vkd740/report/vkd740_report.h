// The VKD740's HTML report: the input rows of both inputs side by side.
#pragma once

#include "shell/report/report_model.h"

namespace vkd740 {

extern const ReportModel Report;

}  // namespace vkd740
