#include "vkd742_page_rules.h"

#include <cstdlib>

namespace vkd742 {

bool OutputSignalAllowed(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  // NaN fails both comparisons.
  return *end == '\0' && value >= 0.0 && value <= 1.0;
}

}  // namespace vkd742
