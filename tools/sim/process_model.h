// What the simulated instrument does of its own accord, each once it is switched on: the
// measured values and the output drift steadily ("drift on"), and the regulator's autotuning
// ("autotune MS ok|fail") runs its course after `At` is written to 1 — refused unless the regulator runs (`r-S` 1) and is controlled locally
// (`CntL` 0); when it ends, `At` reads 0 and the tuned `P`, `i`, `d` and `inF` are in force, or,
// when it was set to fail, `PV` carries a sentinel.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame_codec.h"
#include "instrument.h"

namespace vkdsim {

class ProcessModel {
 public:
  using Clock = std::chrono::steady_clock;

  explicit ProcessModel(Instrument& instrument) : instrument_(instrument) {}

  // Before a request is answered: the values as they are now.
  void Advance(Clock::time_point now);
  // An error code refusing the request, for a start of tuning the interlocks forbid.
  std::optional<std::uint8_t> Refusal(const Frame& request);
  // After the request was answered: tuning started or stopped by it.
  void Answered(const Frame& request, Clock::time_point now);

  // Control commands "drift on|off" and "autotune MS ok|fail" / "autotune off" (`At` a plain
  // parameter again).
  std::string Drift(std::string_view args);
  std::string Autotune(std::string_view args);
  std::string State() const;

 private:
  bool IsAtWrite(const Frame& request) const;
  std::string Text(const char* mnemonic, int slot = 0);
  void Put(const char* mnemonic, int slot, const std::string& text);
  void FinishTuning();

  Instrument& instrument_;
  bool drift_ = false;
  Clock::time_point driftStart_{};
  double base_[5] = {};  // PV 1, PV 2, LuPV 1, LuPV 2, o at the start of the drift
  bool autotune_ = false;
  int tuningMs_ = 5000;
  bool tuningFails_ = false;
  bool tuning_ = false;
  Clock::time_point tuningEnd_{};
  int tunings_ = 0;
};

}  // namespace vkdsim
