// Rules of the VKD742 pages that need no window: what a value must be before it is written.
//
// Windows-free.
#pragma once

namespace vkd742 {

// r.oUt as stored: a number (decimal point) from 0 to 1 inclusive, blanks after it allowed.
bool OutputSignalAllowed(const char* text);

}  // namespace vkd742
