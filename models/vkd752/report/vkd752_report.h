// The VKD752's HTML report: its groups and rows.
#pragma once

#include "shell/report/report_model.h"

namespace vkd752 {

extern const ReportModel Report;

}  // namespace vkd752
