// The control protocol: one text command in, one answer out ("ok ...", "err ...", or for
// `frames` the kept log lines and a line "."). Used by the control socket, the command-line
// fault switches and the --values file alike.
#pragma once

#include <istream>
#include <string>
#include <string_view>

#include "event_log.h"
#include "faults.h"
#include "instrument.h"
#include "process_model.h"

namespace vkdsim {

// Line settings shared with the event loop.
struct LineState {
  int turnaroundMs = 2;
  bool lineTime = true;
  int baud = 0;       // as the program last set the port
  int openCount = 0;  // other processes that hold the port open
};

class ControlInterpreter {
 public:
  ControlInterpreter(Instrument& instrument, FaultState& faults, EventLog& log, LineState& line)
      : instrument_(instrument), faults_(faults), log_(log), line_(line) {}

  // Answer to one command line (without its newline); always ends with '\n'.
  std::string Execute(std::string_view line);
  bool QuitRequested() const { return quit_; }
  // "drift" and "autotune" go to the instrument's own course.
  void SetProcess(ProcessModel* process) { process_ = process; }

 private:
  std::string Set(std::string_view args);
  std::string Get(std::string_view args);
  std::string Attr(std::string_view args);
  std::string GetAttr(std::string_view args);
  std::string Fault(std::string_view args);
  std::string Turnaround(std::string_view args);
  std::string LineTime(std::string_view args);
  std::string Frames();
  std::string Status();

  Instrument& instrument_;
  FaultState& faults_;
  EventLog& log_;
  LineState& line_;
  bool quit_ = false;
  ProcessModel* process_ = nullptr;
};

// Loads a values file: lines "M[:I] VALUE" and "attr M[:I] EDIT OWNER", blank lines and
// comments from '#'. Empty on success, else "NAME:LINE: reason".
std::string LoadValues(std::istream& in, const std::string& name, ControlInterpreter& control);

}  // namespace vkdsim
