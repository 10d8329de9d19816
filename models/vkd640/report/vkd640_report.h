// The rows of the VKD640's HTML report (also the VKD750's: the same rows and texts, the model's
// name in the title).
#pragma once

#include "shell/report/report_model.h"

namespace vkd640 {

extern const ReportModel Report;

}  // namespace vkd640
