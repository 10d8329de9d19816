/*
 * Runs the simulated instrument behind a pseudo-terminal in a single thread. Start applies the
 * options and opens every descriptor, then Loop waits on them all and hands each event to its
 * method. Bytes from the port go through the assembler and the responder, and the resulting
 * replies wait in pending_, sorted by due time, until SendDueReplies writes them. Control clients
 * have their own input and output buffers, so a slow one does not hold up the line. Since nothing
 * runs in parallel, the shared state needs no locks, but any call that blocks stops everything.
 */
#include "simulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace vkdsim {
namespace {

constexpr std::size_t kMaxControlClients = 16;
// The limit for one unfinished command line, so a client that sends no newline cannot make its
// buffer grow without end.
constexpr std::size_t kMaxControlLine = 4096;
constexpr int kStartBaud = 9600;

std::string ErrnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

// Resets the caller's variable, so closing twice does nothing and -1 goes on meaning "not open".
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The system-wide monotonic clock, which other processes on the same machine can read too.
std::int64_t MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

Simulator::Simulator(const Options& options, const ModelDef& model)
    : options_(options),
      start_(Clock::now()),
      instrument_(model, options.address, options.addressBits),
      log_([this] { return MsSinceStart(); }),
      control_(instrument_, faults_, log_, line_),
      responder_(instrument_, faults_) {
  // The process model is declared after both of these members, so it is handed over here, once it
  // has been constructed.
  responder_.SetProcess(&process_);
  control_.SetProcess(&process_);
}

Simulator::~Simulator() {
  if (linkPlaced_) {
    // Only our own link: a newer simulator may have taken the path over.
    char target[PATH_MAX];
    // readlink writes no terminating zero, so the target is compared by the returned length.
    const ssize_t n = readlink(options_.link.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)) == slavePath_)
      unlink(options_.link.c_str());
  }
  for (ControlClient& client : clients_) CloseFd(client.fd);
  CloseFd(listener_);
  CloseFd(signals_);
  CloseFd(watch_);
  CloseFd(master_);
  CloseFd(slave_);
}

std::int64_t Simulator::MsSinceStart() const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_).count();
}

int Simulator::Run() {
  int exitCode = 0;
  if (!Start(exitCode)) return exitCode;
  Loop();
  log_.Event("stop");
  return 0;
}

bool Simulator::Start(int& exitCode) {
  std::string error;
  // Holds `error` by reference and prints what it contains at the time of the call, so each step
  // must fill it before failing.
  const auto fail = [&](int code) {
    std::fprintf(stderr, "vkdsim: %s\n", error.c_str());
    exitCode = code;
    return false;
  };

  if (!options_.logFile.empty() && !log_.OpenFile(options_.logFile, error)) return fail(1);
  for (const auto& [option, command] : options_.commands) {
    const std::string answer = control_.Execute(command);
    if (answer.rfind("err ", 0) == 0) {
      // Cuts the "err " in front and the newline at the end: "err bad\n" has 8 characters, and the
      // 3 from position 4 on give "bad".
      error = option + ": " + answer.substr(4, answer.size() - 5);
      return fail(2);
    }
  }
  // Loaded after the commands from the options have run, through the same interpreter.
  if (!options_.valuesFile.empty()) {
    std::ifstream in(options_.valuesFile);
    if (!in) {
      error = ErrnoText("cannot read values file " + options_.valuesFile);
      return fail(2);
    }
    error = LoadValues(in, options_.valuesFile, control_);
    if (!error.empty()) return fail(2);
  }

  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGINT);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGHUP);
  // Blocked before the signalfd exists, because a signal that is not blocked would take its
  // default action and end the process without the destructor removing the link.
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  // Writing to a control client that has gone must come back as an error, not end the process.
  signal(SIGPIPE, SIG_IGN);
  signals_ = signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
  if (signals_ < 0) {
    error = ErrnoText("signalfd");
    return fail(1);
  }

  // The link comes last, so that its path leads to this terminal only when the terminal, the watch
  // and the control port are ready.
  if (!OpenTerminal(error) || !OpenControl(error) || !PlaceLink(error)) return fail(1);

  // "mono" is the start of the log's time on the monotonic clock. If that clock shows 50120 when
  // 120 ms have passed, "mono" is 50000, and an event logged at 300 ms happened at 50300.
  log_.Write(log_.EventLine("start")
                 .Add("model", instrument_.Model().name)
                 .Add("link", options_.link)
                 .Add("pty", slavePath_)
                 .Add("address", instrument_.Address())
                 .Add("addrBits", instrument_.AddressBits())
                 .Add("baud", settings_.baud)
                 .Add("mono", MonotonicMs() - MsSinceStart()));
  std::printf("vkdsim ready link=%s pty=%s control=%d\n", options_.link.c_str(),
              slavePath_.c_str(), listener_ >= 0 ? controlPort_ : -1);
  // Standard output is buffered when it is a pipe, and a parent process waiting for the ready line
  // would not see it without the flush.
  std::fflush(stdout);
  return true;
}

bool Simulator::OpenTerminal(std::string& error) {
  // The slave end stays open for the simulator's whole life. Without it, reads from the master
  // would fail whenever no other process had the port open, and the line settings could not be
  // read through it.
  if (openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) {
    error = ErrnoText("openpty");
    return false;
  }
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  // ReadLine reads until nothing is left, and replies are written even when nobody reads them; on
  // a blocking master either could stop the loop.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  const char* name = ttyname(slave_);
  if (!name) {
    error = ErrnoText("ttyname");
    return false;
  }
  slavePath_ = name;

  termios tio{};
  tcgetattr(slave_, &tio);
  // Raw mode also turns echo off; with echo on, the terminal would send each reply back to the
  // master as if it were a request.
  cfmakeraw(&tio);
  cfsetispeed(&tio, B9600);
  cfsetospeed(&tio, B9600);
  tcsetattr(slave_, TCSANOW, &tio);
  // Later changes are measured against these settings, so the simulator's own setup is not logged
  // as a change.
  if (!ReadLineSettings(slave_, settings_)) settings_.baud = kStartBaud;
  line_.baud = settings_.baud;

  // Opens and closes of the port by other processes. Our own open happened above, before
  // the watch exists, so it is not reported.
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 ||
      inotify_add_watch(watch_, slavePath_.c_str(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    error = ErrnoText("inotify on " + slavePath_);
    return false;
  }
  return true;
}

bool Simulator::PlaceLink(std::string& error) {
  const std::string& link = options_.link;
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is gone can still be replaced.
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    error = link + " exists and is not a symbolic link; not replacing it";
    return false;
  }
  // Build the new link beside the old one and rename it over: the path never goes missing.
  const std::string temporary = link + ".vkdsim-" + std::to_string(getpid());
  // Clears a leftover from an earlier process that had the same id, which would make symlink fail.
  unlink(temporary.c_str());
  if (symlink(slavePath_.c_str(), temporary.c_str()) != 0) {
    error = ErrnoText("cannot create link " + temporary);
    return false;
  }
  if (rename(temporary.c_str(), link.c_str()) != 0) {
    error = ErrnoText("cannot place link " + link);
    unlink(temporary.c_str());
    return false;
  }
  // Set only after the rename, since the destructor uses it to decide whether there is a link to
  // remove.
  linkPlaced_ = true;
  return true;
}

bool Simulator::OpenControl(std::string& error) {
  // A negative port means no control socket; listener_ stays -1 and the ready line shows
  // control=-1.
  if (options_.controlPort < 0) return true;
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listener_ < 0) {
    error = ErrnoText("control socket");
    return false;
  }
  const int on = 1;
  // Lets a restarted simulator bind the port while connections of the previous one are still in
  // TIME_WAIT.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(options_.controlPort));
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 8) != 0) {
    error = ErrnoText("control port 127.0.0.1:" + std::to_string(options_.controlPort));
    return false;
  }
  // With port 0 the kernel picks a free one, so the number to announce is read back from the
  // socket.
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  controlPort_ = ntohs(address.sin_port);
  return true;
}

void Simulator::Loop() {
  std::vector<pollfd> fds;
  while (!stop_) {
    fds.clear();
    // The first four entries have fixed places, which the checks below use by number; clients
    // follow from index 4 in the order of clients_.
    fds.push_back({signals_, POLLIN, 0});
    fds.push_back({watch_, POLLIN, 0});
    fds.push_back({master_, POLLIN, 0});
    fds.push_back({listener_, POLLIN, 0});  // ignored by poll when -1
    // POLLOUT is asked for only while output is waiting, as an idle socket is nearly always
    // writable and the loop would spin.
    for (const ControlClient& client : clients_)
      fds.push_back({client.fd, static_cast<short>(POLLIN | (client.output.empty() ? 0 : POLLOUT)), 0});

    timespec timeout{};
    timespec* timeoutPtr = nullptr;
    if (!pending_.empty()) {
      // An overdue reply would give a negative time, which ppoll rejects, so it becomes zero. With
      // no reply waiting the timeout stays null and the loop sleeps until a descriptor is ready.
      const auto wait = std::max(Clock::duration::zero(), pending_.front().due - Clock::now());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
      // A wait of 1.5 s is 1500000000 ns and splits into 1 s and 500000000 ns.
      timeout.tv_sec = static_cast<time_t>(ns / 1000000000);
      timeout.tv_nsec = static_cast<long>(ns % 1000000000);
      timeoutPtr = &timeout;
    }
    if (ppoll(fds.data(), fds.size(), timeoutPtr, nullptr) < 0) {
      if (errno == EINTR) continue;
      std::fprintf(stderr, "vkdsim: %s\n", ErrnoText("poll").c_str());
      return;
    }

    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info{};
      while (read(signals_, &info, sizeof info) == sizeof info) stop_ = true;
      if (stop_) return;
    }
    // Port opens before the frames that follow them, so the log keeps their order.
    if (fds[1].revents & POLLIN) ReadPortWatch();
    if (fds[2].revents & POLLIN) ReadLine();
    // Called in every round, because a wake-up by the timeout marks no descriptor.
    SendDueReplies();
    if (fds[3].revents & POLLIN) AcceptControl();
    // Clients accepted in this round have no entry in `fds` yet.
    for (std::size_t i = 4; i < fds.size(); ++i) {
      // The index holds because accepting only appends to clients_ and a closed client keeps its
      // place, with fd -1, until the erase below.
      ControlClient& client = clients_[i - 4];
      if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) ReadControl(client);
      if (client.fd >= 0 && !client.output.empty()) WriteControl(client);
    }
    clients_.erase(std::remove_if(clients_.begin(), clients_.end(),
                                  [](const ControlClient& c) { return c.fd < 0; }),
                   clients_.end());
    if (control_.QuitRequested()) {
      // Let the "ok" of `quit` reach its client before the socket goes away.
      for (ControlClient& client : clients_) {
        // Made blocking again, so that WriteControl waits for a full socket buffer to drain
        // instead of leaving the rest for a later round.
        const int flags = fcntl(client.fd, F_GETFL);
        fcntl(client.fd, F_SETFL, flags & ~O_NONBLOCK);
        WriteControl(client);
      }
      stop_ = true;
    }
  }
}

void Simulator::ReadLine() {
  char buffer[512];
  for (;;) {
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    // Before the bytes are handled, so that the reply is timed at the current rate and a change is
    // logged ahead of the frame.
    CheckLineSettings();
    assembler_.Feed(buffer, static_cast<std::size_t>(n),
                    [this](std::string_view text, std::string_view note) { HandleLineText(text, note); });
  }
}

void Simulator::HandleLineText(std::string_view text, std::string_view note) {
  std::string_view shown = text;
  // The carriage return is left out of the log only; the responder still gets the whole text.
  if (!shown.empty() && shown.back() == '\r') shown.remove_suffix(1);
  // With a note from the assembler the text is only logged and never reaches the responder.
  if (!note.empty()) {
    log_.Record("rx", shown, {}, "note", note);
    return;
  }
  const Exchange exchange = responder_.Handle(text);
  log_.Record("rx", shown, exchange.requestBytes, "note", exchange.note);
  if (exchange.applied) {
    log_.Write(log_.EventLine("apply")
                   .Add("address", exchange.applied->address)
                   .Add("addrBits", exchange.applied->addressBits));
  }
  if (!exchange.reply) return;

  // The reply comes when both texts have passed the line and the instrument has turned round.
  double seconds = (line_.turnaroundMs + static_cast<double>(faults_.DelayMs())) / 1000.0;
  // Counts ten bits a character. A request of 20 and a reply of 28 characters at 9600 baud take
  // 480 / 9600 = 0.05 s, so with a turnaround of 5 ms the reply is due after 55 ms.
  if (line_.lineTime && line_.baud > 0)
    seconds += static_cast<double>(text.size() + exchange.reply->text.size()) * 10.0 / line_.baud;
  PendingReply reply;
  reply.due = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(seconds));
  reply.text = exchange.reply->text;
  reply.bytes = exchange.reply->bytes;
  reply.faults = exchange.reply->faults;
  // Keeps the queue sorted by due time, which lets the loop look at the front alone. A reply due
  // at the same moment as another goes behind it.
  const auto at = std::upper_bound(pending_.begin(), pending_.end(), reply.due,
                                   [](Clock::time_point due, const PendingReply& p) { return due < p.due; });
  pending_.insert(at, std::move(reply));
}

void Simulator::SendDueReplies() {
  const auto now = Clock::now();
  while (!pending_.empty() && pending_.front().due <= now) {
    PendingReply& reply = pending_.front();
    const ssize_t n = write(master_, reply.text.data(), reply.text.size());
    std::string_view shown = reply.text;
    if (!shown.empty() && shown.back() == '\r') shown.remove_suffix(1);
    std::string faults = reply.faults;
    // Nobody reads the port and its queue is full: the rest is lost, as on a real line.
    if (n != static_cast<ssize_t>(reply.text.size())) faults += faults.empty() ? "lost" : ",lost";
    // Logged at the time of writing, not when the reply was made, so later requests may stand
    // before it in the log.
    log_.Record("tx", shown, reply.bytes, "fault", faults);
    pending_.pop_front();
  }
}

void Simulator::ReadPortWatch() {
  // The events are read in place through a cast pointer, so the buffer needs their alignment.
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(watch_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // Records vary in length: `len` counts the bytes of the name that follows the fixed part.
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_OPEN) {
        ++line_.openCount;
        log_.Write(log_.EventLine("open").Add("count", line_.openCount));
      }
      if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        // Stays at zero for a close whose open came before the watch and was therefore never
        // counted.
        line_.openCount = std::max(0, line_.openCount - 1);
        log_.Write(log_.EventLine("close").Add("count", line_.openCount));
        if (line_.openCount == 0) {
          // A closed port keeps nothing: drop replies still on their way and unread input.
          pending_.clear();
          // The simulator's own slave descriptor keeps the terminal alive, so unread input would
          // otherwise wait for the next process that opens the port.
          tcflush(slave_, TCIFLUSH);
        }
      }
    }
  }
  CheckLineSettings();
}

// The watch reports opens and closes but not a change of settings, so they are compared at every
// likely moment: after port events, before received bytes are handled and before a control command
// runs. Nothing is logged when they are unchanged or cannot be read.
void Simulator::CheckLineSettings() {
  LineSettings now;
  if (!ReadLineSettings(slave_, now) || now == settings_) return;
  settings_ = now;
  line_.baud = now.baud;
  log_.Write(log_.EventLine("settings").Add("baud", now.baud).Add("mode", now.Mode()));
}

void Simulator::AcceptControl() {
  // The listener does not block, so this takes every waiting connection and ends when accept4
  // fails.
  for (;;) {
    const int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (clients_.size() >= kMaxControlClients) {
      static const char kBusy[] = "err too many control connections\n";
      (void)!write(fd, kBusy, sizeof kBusy - 1);
      close(fd);
      continue;
    }
    ControlClient client;
    client.fd = fd;
    clients_.push_back(std::move(client));
  }
}

void Simulator::ReadControl(ControlClient& client) {
  char buffer[1024];
  // One read a round is enough: poll reports the client again while data is left, and the other
  // descriptors get their turn.
  const ssize_t n = read(client.fd, buffer, sizeof buffer);
  // Zero means the client has closed its side; output still waiting for it is dropped with the
  // connection.
  if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
    CloseFd(client.fd);
    return;
  }
  if (n < 0) return;
  // Commands that follow `quit` in the same data are not run.
  for (ssize_t i = 0; i < n && !control_.QuitRequested(); ++i) {
    const char c = buffer[i];
    if (c != '\n') {
      if (client.discardingLine) continue;
      // A line may hold 4096 characters. The next one throws the line away, and the rest is
      // skipped up to the newline, where a single error is answered.
      if (client.input.size() >= kMaxControlLine) {
        client.discardingLine = true;
        client.input.clear();
      } else {
        client.input.push_back(c);
      }
      continue;
    }
    if (client.discardingLine) {
      client.output += "err line too long\n";
      client.discardingLine = false;
    } else {
      // A port reopened at another rate shows no traffic until its next frame: take the line's
      // settings now, so that a client reading the log sees what the port was last set to.
      CheckLineSettings();
      client.output += control_.Execute(client.input);
    }
    client.input.clear();
  }
}

void Simulator::WriteControl(ControlClient& client) {
  while (!client.output.empty()) {
    const ssize_t n = write(client.fd, client.output.data(), client.output.size());
    if (n < 0) {
      // What could not be written stays in `output`, and the loop then asks for POLLOUT and calls
      // again.
      if (errno == EAGAIN || errno == EINTR) return;
      // Only marks the client as closed; Loop removes the entry, since erasing it here would shift
      // the clients it is still going through.
      CloseFd(client.fd);
      return;
    }
    client.output.erase(0, static_cast<std::size_t>(n));
  }
}

}  // namespace vkdsim
