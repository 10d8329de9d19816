/*
 * Gives the simulated instrument behaviour that depends on time, by reading and writing its
 * parameters as text. Advance is the only place where values move: it recomputes the drifting
 * values from the time since the drift began and ends a tuning whose deadline has passed. Refusal
 * comes before a request is answered and Answered after it, so between them they decide whether a
 * write to `At` starts or stops a tuning. Drift and Autotune only set the state these calls work
 * from.
 */
#include "process_model.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vkdsim {
namespace {

constexpr double kDriftPeriodS = 60.0;
// Goes by the same index as kDrifting and base_, so the three must be changed together. With a
// base of 100 and an amplitude of 5, the value reads 105.00 after 15 s and 95.00 after 45 s.
constexpr double kDriftAmplitude[5] = {5.0, 3.0, 2.5, 1.5, 20.0};
struct DriftSlot {
  const char* mnemonic;
  int slot;
};
constexpr DriftSlot kDrifting[5] = {{"PV", 0}, {"PV", 1}, {"LuPV", 0}, {"LuPV", 1}, {"o", 0}};

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    // Runs of spaces give no empty words, and Autotune's number check relies on that.
    if (j > i) words.emplace_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

std::string Fixed(double v, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

}  // namespace

std::string ProcessModel::Text(const char* mnemonic, int slot) {
  Param* p = instrument_.Find(mnemonic);
  // A model without the parameter or the slot reads as "", which matches no expected value and
  // counts as 0 for a drift base.
  if (!p || slot >= static_cast<int>(p->slots.size())) return "";
  return instrument_.ValueText(*p, slot);
}

void ProcessModel::Put(const char* mnemonic, int slot, const std::string& text) {
  Param* p = instrument_.Find(mnemonic);
  if (p && slot < static_cast<int>(p->slots.size())) instrument_.SetValueText(*p, slot, text);
}

bool ProcessModel::IsAtWrite(const Frame& request) const {
  const RequestView view = instrument_.View(request);
  Param* at = const_cast<Instrument&>(instrument_).Find("At");
  return at && view.isWrite && !view.isAttribute && view.hash == at->hash;
}

void ProcessModel::Advance(Clock::time_point now) {
  if (drift_) {
    // Worked out from the start of the drift rather than step by step, so the gaps between calls
    // do not matter.
    const double t = std::chrono::duration<double>(now - driftStart_).count();
    const double phase = std::sin(2 * M_PI * t / kDriftPeriodS);
    for (int i = 0; i < 5; ++i) {
      Param* p = instrument_.Find(kDrifting[i].mnemonic);
      if (!p || kDrifting[i].slot >= static_cast<int>(p->slots.size())) continue;
      // A slot that carries a sentinel keeps it; the drift would otherwise write a number over it.
      if (p->slots[static_cast<size_t>(kDrifting[i].slot)].sentinel >= 0) continue;
      Put(kDrifting[i].mnemonic, kDrifting[i].slot, Fixed(base_[i] + kDriftAmplitude[i] * phase, 2));
    }
  }
  if (tuning_ && now >= tuningEnd_) FinishTuning();
}

std::optional<std::uint8_t> ProcessModel::Refusal(const Frame& request) {
  // Only a write of 1 is checked, so a tuning can be stopped in any state.
  if (!autotune_ || !IsAtWrite(request) || request.data.empty() || request.data[0] != 1) return std::nullopt;
  if (Text("r-S") != "1" || Text("CntL") != "0") return kErrNotEditable;
  return std::nullopt;
}

void ProcessModel::Answered(const Frame& request, Clock::time_point now) {
  if (!autotune_ || !IsAtWrite(request)) return;
  // Looks at the parameter as the answer left it, not at the request. A second write of 1 during a
  // tuning does not move the deadline.
  const bool running = Text("At") == "1";
  if (running && !tuning_) {
    tuning_ = true;
    tuningEnd_ = now + std::chrono::milliseconds(tuningMs_);
  } else if (!running) {
    tuning_ = false;  // stopped: the settings stay as they were
  }
}

void ProcessModel::FinishTuning() {
  tuning_ = false;
  // Failed tunings count too. The first one, if it succeeds, gives `P` 13.5, `i` 85.0, `d` 16.0
  // and `inF` 3.0.
  ++tunings_;
  Put("At", 0, "0");
  if (tuningFails_) {
    Put("PV", 0, "sentinel:F0");
    return;
  }
  // Settings that differ from the factory's and from one tuning to the next.
  Put("P", 0, Fixed(12.5 + tunings_, 1));
  Put("i", 0, Fixed(80.0 + 5 * tunings_, 1));
  Put("d", 0, Fixed(15.0 + tunings_, 1));
  Put("inF", 0, Fixed(2.0 + tunings_, 1));
}

std::string ProcessModel::Drift(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1 || (words[0] != "on" && words[0] != "off")) return "err usage: drift on|off\n";
  drift_ = words[0] == "on";
  if (drift_) {
    driftStart_ = Clock::now();
    // The bases are the values of this moment, so a repeated "on" starts a new wave from wherever
    // the last one had got to.
    for (int i = 0; i < 5; ++i) base_[i] = std::atof(Text(kDrifting[i].mnemonic, kDrifting[i].slot).c_str());
  }
  return "ok\n";
}

std::string ProcessModel::Autotune(std::string_view args) {
  const auto words = Words(args);
  if (words.size() == 1 && words[0] == "off") {
    // Drops a running tuning without finishing it: `At` and the settings are not touched and the
    // count stays.
    autotune_ = tuning_ = false;
    return "ok\n";
  }
  if (words.size() != 2 || (words[1] != "ok" && words[1] != "fail")) return "err usage: autotune MS ok|fail\n";
  char* end = nullptr;
  const long ms = std::strtol(words[0].c_str(), &end, 10);
  // Words are never empty, so a leftover character also catches text with no digits at all.
  if (*end || ms < 0) return "err usage: autotune MS ok|fail\n";
  tuningMs_ = static_cast<int>(ms);
  // Read when a tuning ends, so it also applies to one already running, whose deadline stays as it
  // was.
  tuningFails_ = words[1] == "fail";
  autotune_ = true;
  return "ok\n";
}

std::string ProcessModel::State() const {
  return std::string("tuning=") + (tuning_ ? "1" : "0") + " tunings=" + std::to_string(tunings_) +
         " drift=" + (drift_ ? "on" : "off");
}

}  // namespace vkdsim
