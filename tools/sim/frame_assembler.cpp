#include "frame_assembler.h"

#include "frame_codec.h"

namespace vkdsim {

void FrameAssembler::Feed(const char* data, std::size_t count, const LineHandler& onLine) {
  for (std::size_t i = 0; i < count; ++i) {
    const char c = data[i];
    if (c == '#') {
      // A frame start resynchronises whatever came before.
      if (!buffer_.empty()) onLine(buffer_, discarding_ ? "overlong" : "noise");
      buffer_.assign(1, '#');
      discarding_ = false;
    } else if (c == '\r') {
      if (discarding_) {
        onLine(buffer_, "overlong");
      } else if (!buffer_.empty()) {
        buffer_.push_back('\r');
        onLine(buffer_, {});
      }
      // An empty line is the second CR some converters need: nothing to answer.
      buffer_.clear();
      discarding_ = false;
    } else if (!discarding_) {
      if (buffer_.size() + 1 >= kMaxFrameText)
        discarding_ = true;
      else
        buffer_.push_back(c);
    }
  }
}

}  // namespace vkdsim
