// The running simulator: pseudo-terminal, control socket, port watcher and one poll loop.
#pragma once

#include <chrono>
#include <deque>
#include <string>
#include <vector>

#include "control.h"
#include "event_log.h"
#include "faults.h"
#include "frame_assembler.h"
#include "instrument.h"
#include "line_settings.h"
#include "options.h"
#include "responder.h"

namespace vkdsim {

// Owns the descriptors and the link, and releases them in its destructor, also when Start fails
// halfway.
class Simulator {
 public:
  Simulator(const Options& options, const ModelDef& model);
  ~Simulator();
  // A copy would close the same descriptors a second time, and its members would refer to those of
  // the original.
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  // Exit code: 0 after a clean stop, 1 when the simulator could not start, 2 for bad input.
  int Run();

 private:
  using Clock = std::chrono::steady_clock;

  // A finished reply with its log details, held until `due`.
  struct PendingReply {
    Clock::time_point due;
    std::string text;
    Bytes bytes;
    std::string faults;
  };

  struct ControlClient {
    int fd = -1;
    std::string input;
    std::string output;
    bool discardingLine = false;
    bool closing = false;
  };

  // When it returns false, the message has been printed and `exitCode` set.
  bool Start(int& exitCode);
  bool OpenTerminal(std::string& error);
  bool PlaceLink(std::string& error);
  bool OpenControl(std::string& error);
  void Loop();
  void ReadLine();
  void HandleLineText(std::string_view text, std::string_view note);
  void ReadPortWatch();
  void CheckLineSettings();
  void SendDueReplies();
  void AcceptControl();
  void ReadControl(ControlClient& client);
  void WriteControl(ControlClient& client);
  std::int64_t MsSinceStart() const;

  Options options_;
  Clock::time_point start_;
  // The order matters: members are constructed as declared, and control_ and responder_ take
  // references to the ones above them.
  Instrument instrument_;
  FaultState faults_;
  EventLog log_;
  LineState line_;
  ControlInterpreter control_;
  Responder responder_;
  ProcessModel process_{instrument_};
  FrameAssembler assembler_;
  // The settings last seen on the port, against which CheckLineSettings finds a change.
  LineSettings settings_;

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  bool linkPlaced_ = false;
  int watch_ = -1;
  int signals_ = -1;
  int listener_ = -1;
  int controlPort_ = 0;
  std::vector<ControlClient> clients_;
  // Sorted by due time, the earliest in front.
  std::deque<PendingReply> pending_;
  bool stop_ = false;
};

}  // namespace vkdsim
