// The VKD742 bulk transfers as the shell runs them (read all, write all, write changed): the
// two-channel sequence of bulk_sequence.h, its remote-control rows, what write changed counts,
// the network records and the rules of a run's end.
#pragma once

#include "shell/bulk/bulk_model.h"

namespace vkd742 {

// Give it to SetBulkModel at start-up (the model descriptor's bulk part).
extern const BulkModel BulkTransfers;

}  // namespace vkd742
