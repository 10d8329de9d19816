// The VKD742 bulk sequence: every parameter of both channels that read all, write all and
// write changed transfer, in the instrument's order, with the condition under which a row
// exists in the channel's present structure (family_rows.h). The rows of the remote control
// and the DAC mode have handlers of their own (remote_control_rows.cpp).
#pragma once

#include "family_rows.h"

namespace vkd742 {

extern const BulkSequenceRow* const BulkSequence;
extern const int BulkSequenceLength;

}  // namespace vkd742
