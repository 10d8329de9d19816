// Rules of the VKD742 pages that need no window: what a value must be before it is written.
//
// Windows-free.
#pragma once

namespace vkd742 {

// r.oUt as stored: a plain decimal number (ReadValueText) from 0 to 1 inclusive.
bool OutputSignalAllowed(const char* text);

}  // namespace vkd742
