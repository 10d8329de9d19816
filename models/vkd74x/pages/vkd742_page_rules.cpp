/*
 * Parses the text before checking its range, so text that is no number is refused outright.
 */
#include "vkd742_page_rules.h"

#include "link/link_state.h"
#include "link/value_codec.h"

namespace vkd742 {

bool OutputSignalAllowed(const char* text) {
  double value = 0.0;
  return ReadValueText(ValueFormat::Float24, text, &value) && value >= 0.0 && value <= 1.0;
}

}  // namespace vkd742
