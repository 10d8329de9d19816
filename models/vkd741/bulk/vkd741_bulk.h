// The VKD741 bulk transfers as the shell runs them (read all, write all, write changed): the
// single channel of the VKD742 family's sequence with its remote control, what write changed
// counts, the network records and the rules of a run's end.
#pragma once

#include "shell/bulk/bulk_model.h"

namespace vkd741 {

// Give it to SetBulkModel at start-up (the model descriptor's bulk part).
extern const BulkModel BulkTransfers;

}  // namespace vkd741
