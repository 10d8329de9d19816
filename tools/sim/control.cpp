/*
 * Turns one command line into one answer, changing the simulator's state on the way. Execute cuts
 * off the command word and hands the remaining text to one handler, which checks its words, looks
 * parameters up in the instrument and then acts on the instrument, the fault rules, the log or the
 * line settings, all held by reference and shared with their owner. Failures come back as text
 * that starts with "err ". LoadValues depends on that prefix, because it runs each line of a
 * values file through the same Execute.
 */
#include "control.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vkdsim {
namespace {

// Both limits fit an int, so the casts after ParseUnsigned lose nothing.
constexpr unsigned long kMaxCount = 1000000;
constexpr unsigned long kMaxDelayMs = 600000;

// Without a value the answer is "ok" alone, with no trailing blank.
std::string Ok(std::string_view value = {}) {
  return value.empty() ? "ok\n" : "ok " + std::string(value) + "\n";
}

std::string Err(std::string_view reason) { return "err " + std::string(reason) + "\n"; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// User text inside an error answer: quoted, at most 40 characters, bytes outside printable
// ASCII as \xHH, so an answer stays one readable line whatever arrived.
std::string Quote(std::string_view text) {
  // The index into this table must come from an unsigned byte, since a negative char would reach
  // before its start.
  static const char kDigits[] = "0123456789ABCDEF";
  std::string out = "'";
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The limit counts input bytes, not output: 40 escaped bytes already make 160 characters
    // before the dots.
    if (i == 40) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    // The backslash is escaped too, as \x5C, so a \x in the answer always marks an escaped byte.
    if (c < 0x20 || c > 0x7E || c == '\\') {
      out += "\\x";
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0x0F]);
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out + "'";
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Splits off the first blank-separated word; `rest` keeps what follows the single separator.
std::string_view NextWord(std::string_view& text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  // The word is a view into the caller's text, so it lives only as long as that text does.
  const std::string_view word = text.substr(0, end);
  text.remove_prefix(end);
  // Only one separator goes, so further blanks stay with the rest: "M  5" leaves " 5", which Set
  // passes on as the value.
  if (!text.empty()) text.remove_prefix(1);
  return word;
}

// Runs of blanks give no empty words, because NextWord skips leading blanks; an empty word
// therefore means the end. The results are views into `text`.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (std::string_view word = NextWord(text); !word.empty(); word = NextWord(text))
    words.push_back(word);
  return words;
}

// Accepts plain decimal digits up to `limit`. `value` is also written when the number is above the
// limit, so use it only after a true result.
bool ParseUnsigned(std::string_view text, unsigned long limit, unsigned long& value) {
  // Eleven digits or more are refused even when they are leading zeros.
  if (text.empty() || text.size() > 10) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  // strtoul needs a terminated string, which a view does not promise. It would also take signs and
  // leading blanks; the digit loop has already refused those.
  value = std::strtoul(std::string(text).c_str(), nullptr, 10);
  return value <= limit;
}

// Result of a lookup: `param` is null exactly when `error` holds the reason.
struct ParamRef {
  Param* param = nullptr;
  int slot = 0;
  std::string error;
};

// Splits the reference at its first colon: "M:2" gives name "M" and slot 2, and "M" alone means
// slot 0. A second colon stays in the index and fails the digit check.
ParamRef ResolveParam(Instrument& instrument, std::string_view reference) {
  ParamRef ref;
  std::string_view name = reference;
  std::string_view index;
  if (const auto colon = reference.find(':'); colon != std::string_view::npos) {
    name = reference.substr(0, colon);
    index = reference.substr(colon + 1);
  }
  ref.param = instrument.Find(name);
  if (!ref.param) {
    ref.error = "unknown parameter " + Quote(name);
    return ref;
  }
  // The second test catches "M:", where the index is empty but a colon is present; ParseUnsigned
  // refuses it instead of slot 0 being taken.
  if (!index.empty() || reference.find(':') != std::string_view::npos) {
    unsigned long value = 0;
    // Slots count from 0, so a parameter with four of them accepts 0..3.
    const unsigned long last = ref.param->slots.size() - 1;
    if (!ParseUnsigned(index, last, value)) {
      ref.error = "index " + Quote(index) + " outside 0.." + std::to_string(last) + " of " +
                  Quote(name);
      // Callers test only `param`, so it must be null for the bad index to count as a failure.
      ref.param = nullptr;
      return ref;
    }
    ref.slot = static_cast<int>(value);
  }
  return ref;
}

// "*" every request; "@M" attribute requests about M; "M" requests whose frame names M
// (the attribute names hit every attribute request).
bool ResolveTarget(Instrument& instrument, std::string_view text, FaultTarget& target,
                   std::string& error) {
  if (text == "*") {
    // The hash is not looked at for AnyRequest.
    target = {FaultTarget::AnyRequest, 0};
    return true;
  }
  const bool aboutAttributes = !text.empty() && text.front() == '@';
  const std::string_view name = aboutAttributes ? text.substr(1) : text;
  // ParamNameHash gives 0 for a name with characters it cannot code; the test below keeps such a
  // name from being looked up as an attribute.
  const std::uint16_t hash = ParamNameHash(name);
  const bool known = instrument.Find(name) != nullptr ||
                     (!aboutAttributes && hash != 0 && instrument.IsAttributeName(hash));
  if (!known) {
    error = "unknown parameter " + Quote(name);
    return false;
  }
  // The kind decides which hash FaultTarget::Matches compares: the request's own for NamedInFrame,
  // the inner one of an attribute request for AttributesOf.
  target = {aboutAttributes ? FaultTarget::AttributesOf : FaultTarget::NamedInFrame, hash};
  return true;
}

bool ParseAttributeDigit(std::string_view text, std::uint8_t& value) {
  if (text != "0" && text != "1") return false;
  value = static_cast<std::uint8_t>(text[0] - '0');
  return true;
}

}  // namespace

std::string ControlInterpreter::Execute(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  std::string_view args = line;
  const std::string_view command = NextWord(args);
  if (command.empty()) return Err("empty command");
  if (command == "set") return Set(args);
  if (command == "get") return Get(args);
  if (command == "attr") return Attr(args);
  if (command == "getattr") return GetAttr(args);
  if (command == "fault") return Fault(args);
  if (command == "turnaround") return Turnaround(args);
  if (command == "linetime") return LineTime(args);
  if (command == "frames") return Frames();
  // Without a process model, drift and autotune fall through to "unknown command".
  if (process_ && command == "drift") return process_->Drift(args);
  if (process_ && command == "autotune") return process_->Autotune(args);
  if (command == "status") return Status();
  if (command == "clear") {
    // Drops only the lines in memory; the log file keeps its content.
    log_.ClearKept();
    return Ok();
  }
  if (command == "quit") {
    // Only raises the flag, so this command still gets its answer; the owner learns of it through
    // QuitRequested.
    quit_ = true;
    return Ok();
  }
  return Err("unknown command " + Quote(command));
}

std::string ControlInterpreter::Set(std::string_view args) {
  const std::string_view reference = NextWord(args);
  // `args` now holds everything after the reference, so a value may contain blanks.
  if (reference.empty() || args.empty()) return Err("usage: set M[:I] VALUE");
  ParamRef ref = ResolveParam(instrument_, reference);
  if (!ref.param) return Err(ref.error);
  // An empty string from SetValueText means the value was taken.
  const std::string error = instrument_.SetValueText(*ref.param, ref.slot, args);
  if (!error.empty())
    return Err("bad value " + Quote(args) + " for " + Quote(reference) + ": " + error);
  return Ok();
}

std::string ControlInterpreter::Get(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1) return Err("usage: get M[:I]");
  ParamRef ref = ResolveParam(instrument_, words[0]);
  if (!ref.param) return Err(ref.error);
  // Not built with Ok, which would drop the blank after "ok" if the value text were empty.
  return "ok " + instrument_.ValueText(*ref.param, ref.slot) + "\n";
}

// All three words are checked before the slot is touched, so a refused command changes neither
// attribute.
std::string ControlInterpreter::Attr(std::string_view args) {
  const auto words = Words(args);
  std::uint8_t edit = 0;
  std::uint8_t owner = 0;
  if (words.size() != 3 || !ParseAttributeDigit(words[1], edit) ||
      !ParseAttributeDigit(words[2], owner))
    return Err("usage: attr M[:I] EDIT(0|1) OWNER(0|1)");
  ParamRef ref = ResolveParam(instrument_, words[0]);
  if (!ref.param) return Err(ref.error);
  Slot& slot = ref.param->slots[static_cast<std::size_t>(ref.slot)];
  slot.edit = edit;
  slot.owner = owner;
  return Ok();
}

std::string ControlInterpreter::GetAttr(std::string_view args) {
  const auto words = Words(args);
  if (words.size() != 1) return Err("usage: getattr M[:I]");
  ParamRef ref = ResolveParam(instrument_, words[0]);
  if (!ref.param) return Err(ref.error);
  const Slot& slot = ref.param->slots[static_cast<std::size_t>(ref.slot)];
  return Ok(std::to_string(slot.edit) + " " + std::to_string(slot.owner));
}

std::string ControlInterpreter::Fault(std::string_view args) {
  const auto words = Words(args);
  if (words.empty()) return Err("usage: fault KIND [ARGS]");
  const std::string_view kind = words[0];
  const std::size_t argc = words.size() - 1;
  unsigned long n = 0;
  std::string error;
  FaultTarget target;

  // Faults that take one count: the next N replies, or every reply when N is 0.
  struct CountedFault {
    const char* name;
    void (FaultState::*set)(unsigned);
  };
  // Zero means "always" only where the setter passes true to FaultCount::Set. SetSilentNext passes
  // false, so zero switches it off, and "delay" stores milliseconds rather than a count.
  static const CountedFault kCounted[] = {
      {"silent-next", &FaultState::SetSilentNext}, {"crc", &FaultState::SetBadCrc},
      {"addr", &FaultState::SetWrongAddress},      {"reqbit", &FaultState::SetRequestBit},
      {"garble", &FaultState::SetGarble},          {"delay", &FaultState::SetDelay},
      {"hash", &FaultState::SetForeignHash},       {"index", &FaultState::SetForeignIndex},
  };
  // A kind found here returns from the loop either way, so wrong arguments give its own usage text
  // and never reach the branches below.
  for (const CountedFault& fault : kCounted) {
    if (kind != fault.name) continue;
    const unsigned long limit = kind == "delay" ? kMaxDelayMs : kMaxCount;
    if (argc != 1 || !ParseUnsigned(words[1], limit, n))
      return Err("usage: fault " + std::string(kind) + (kind == "delay" ? " MS" : " N"));
    (faults_.*fault.set)(static_cast<unsigned>(n));
    return Ok();
  }

  if (kind == "clear" && argc == 0) {
    // Resets every rule at once, including the delay and the characters kept by "short".
    faults_.Clear();
    return Ok();
  }
  if (kind == "silent" && argc == 0) {
    faults_.SetSilent(true);
    return Ok();
  }
  if (kind == "silent-param") {
    if (argc != 1) return Err("usage: fault silent-param M");
    if (!ResolveTarget(instrument_, words[1], target, error)) return Err(error);
    // Targets add up over repeated commands; only "fault clear" removes them.
    faults_.AddSilentTarget(target);
    return Ok();
  }
  if (kind == "short") {
    // Without KEEP five characters remain: the '#' and four letters, which carry the first two
    // bytes of the reply.
    unsigned long keep = 5;
    if (argc < 1 || argc > 2 || !ParseUnsigned(words[1], kMaxCount, n) ||
        (argc == 2 && !ParseUnsigned(words[2], kMaxFrameText - 1, keep)))
      return Err("usage: fault short N [KEEP]");
    faults_.SetShort(static_cast<unsigned>(n), static_cast<unsigned>(keep));
    return Ok();
  }
  if (kind == "error") {
    unsigned long code = 0;
    if (argc < 1 || argc > 3 || !ParseUnsigned(words[1], 255, code))
      return Err("usage: fault error CODE [M] [N]");
    // CODE alone answers every request with the error, as the count then stays 0.
    target = {FaultTarget::AnyRequest, 0};
    // Index of the word that should hold the count. For "error 7 M 3" the second argument is no
    // number, so it becomes the target and the count is read from words[3].
    std::size_t next = 2;
    // A second word of digits is the count with any parameter.
    if (argc >= 2 && !ParseUnsigned(words[2], kMaxCount, n)) {
      if (!ResolveTarget(instrument_, words[2], target, error)) return Err(error);
      next = 3;
    }
    // The probe above may have left a number in `n`; the count is read afresh, or stays 0 when
    // none was given.
    n = 0;
    if (next <= argc && !ParseUnsigned(words[next], kMaxCount, n))
      return Err("usage: fault error CODE [M] [N]");
    // A word after the count is an error, as in "error 7 3 M".
    if (next + 1 <= argc) return Err("usage: fault error CODE [M] [N]");
    faults_.SetErrorReply(static_cast<std::uint8_t>(code), target, static_cast<unsigned>(n));
    return Ok();
  }
  if (kind == "refuse") {
    unsigned long code = 0;
    if (argc != 2 || !ParseUnsigned(words[2], 255, code)) return Err("usage: fault refuse M CODE");
    if (!ResolveTarget(instrument_, words[1], target, error)) return Err(error);
    // Refusals add up and apply to write requests only. The first matching one decides, so a
    // second code for the same target has no effect until "fault clear".
    faults_.AddRefusal(target, static_cast<std::uint8_t>(code));
    return Ok();
  }
  // "clear" and "silent" with extra words also end here, hence the wording.
  return Err("unknown fault " + Quote(kind) + " or wrong arguments");
}

std::string ControlInterpreter::Turnaround(std::string_view args) {
  const auto words = Words(args);
  unsigned long ms = 0;
  if (words.size() != 1 || !ParseUnsigned(words[0], kMaxDelayMs, ms))
    return Err("usage: turnaround MS");
  line_.turnaroundMs = static_cast<int>(ms);
  return Ok();
}

std::string ControlInterpreter::LineTime(std::string_view args) {
  const auto words = Words(args);
  if (words.size() == 1 && (words[0] == "on" || words[0] == "off")) {
    line_.lineTime = words[0] == "on";
    return Ok();
  }
  return Err("usage: linetime on|off");
}

std::string ControlInterpreter::Frames() {
  std::string out;
  for (const std::string& line : log_.Kept()) {
    out += line;
    out.push_back('\n');
  }
  // The final "." marks the end of an answer of unknown length. Kept lines are JSON objects and
  // start with '{', so none can be mistaken for it.
  out += ".\n";
  return out;
}

std::string ControlInterpreter::Status() {
  return Ok("address " + std::to_string(instrument_.Address()) + " bits " +
            std::to_string(instrument_.AddressBits()) + " baud " + std::to_string(line_.baud) +
            " open " + std::to_string(line_.openCount));
}

// Stops at the first line that fails; values from the lines before it stay set.
std::string LoadValues(std::istream& in, const std::string& name, ControlInterpreter& control) {
  std::string text;
  // The count advances on skipped lines too, so the reported number matches the file.
  for (int number = 1; std::getline(in, text); ++number) {
    std::string_view line = text;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A comment starts at a '#' that begins the line or follows a blank.
    for (std::size_t i = 0; i < line.size(); ++i) {
      // "M 5 #note" loses its tail, while the '#' in "M a#b" belongs to the value.
      if (line[i] == '#' && (i == 0 || IsBlank(line[i - 1]))) {
        line = line.substr(0, i);
        break;
      }
    }
    line = TrimBlanks(line);
    if (line.empty()) continue;
    // NextWord consumes its argument, so it works on a copy and `line` stays whole for Execute.
    std::string_view rest = line;
    const bool isAttr = NextWord(rest) == "attr";
    // Everything but "attr" gets "set " in front, so a values file cannot run other commands: a
    // line "quit" becomes "set quit" and fails for want of a value.
    const std::string answer = control.Execute(isAttr ? std::string(line) : "set " + std::string(line));
    if (answer.rfind("err ", 0) == 0) {
      // Cuts off "err " and the newline, so the reason fits behind the file name and line number.
      std::string reason = answer.substr(4);
      if (!reason.empty() && reason.back() == '\n') reason.pop_back();
      return name + ":" + std::to_string(number) + ": " + reason;
    }
  }
  return {};
}

}  // namespace vkdsim
