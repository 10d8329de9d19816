// The VKD741's HTML report: the rows of its one channel.
#pragma once

#include "shell/report/report_model.h"

namespace vkd741 {

extern const ReportModel Report;

}  // namespace vkd741
