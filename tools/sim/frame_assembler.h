// Cuts the byte stream from the line into frame texts. Bounded: a frame text is at most
// kMaxFrameText characters; longer input is dropped up to the next CR.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace vkdsim {

class FrameAssembler {
 public:
  // `text` runs up to and including the CR for candidate frames (note empty); input that
  // cannot be a frame comes with note "overlong" (first characters only) or "noise"
  // (characters cut off by the next '#').
  using LineHandler = std::function<void(std::string_view text, std::string_view note)>;

  void Feed(const char* data, std::size_t count, const LineHandler& onLine);

 private:
  std::string buffer_;
  bool discarding_ = false;
};

}  // namespace vkdsim
