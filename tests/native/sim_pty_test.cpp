// The real simulator process through its pseudo-terminal, with a plain serial client.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "frame_codec.h"

namespace vkdsim {
namespace {

using Clock = std::chrono::steady_clock;

// Reads from `fd` until `done(text)` holds or `timeoutMs` passes.
template <typename Done>
std::string ReadUntil(int fd, int timeoutMs, Done done) {
  std::string text;
  // One deadline for the whole call, so data trickling in doesn't extend the wait. A timeout, end
  // of file or error returns what has come so far, and the caller must check whether it is
  // complete.
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done(text)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  return text;
}

// Owns a simulator started as a child process and one control connection to it. Check Ready()
// before use: a failed start shows only there. After "quit", Wait() collects the exit code;
// otherwise the destructor kills the child.
class SimProcess {
 public:
  explicit SimProcess(const std::string& dir) : link_(dir + "/COM9") {
    int out[2];
    if (pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], STDOUT_FILENO);
      // With control port 0 the test doesn't fix a port but learns it from the first line the
      // simulator prints.
      execl(VKDSIM_PATH, "vkdsim", "--link", link_.c_str(), "--control", "0", "--address", "16",
            "--log", (dir + "/sim.jsonl").c_str(), static_cast<char*>(nullptr));
      // Reached only if execl failed. _exit skips the exit handlers and buffered output copied
      // from the test process.
      _exit(127);
    }
    // The parent must give up its write end, or a child that dies early would give no end of file
    // and the read below would last its full five seconds.
    close(out[1]);
    const std::string ready =
        ReadUntil(out[0], 5000, [](const std::string& t) { return t.find('\n') != std::string::npos; });
    close(out[0]);
    const auto at = ready.find("control=");
    // 8 is the length of "control="; atoi stops at the first character after the digits. Without a
    // number port_ stays 0 and Ready() is false.
    if (at != std::string::npos) port_ = std::atoi(ready.c_str() + at + 8);
  }

  ~SimProcess() {
    if (control_ >= 0) close(control_);
    // Once Wait() has collected the child, its process number may belong to another process, so it
    // mustn't be signalled.
    if (pid_ > 0 && !reaped_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool Ready() const { return pid_ > 0 && port_ > 0; }
  const std::string& Link() const { return link_; }

  // Connects on the first call and keeps the connection for later ones. `end` is what closes the
  // answer: a newline for one-line answers, "\n.\n" for listings, whose lines would otherwise end
  // the read too early.
  std::string Command(const std::string& line, const char* end = "\n") {
    if (control_ < 0) {
      control_ = socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in address{};
      address.sin_family = AF_INET;
      address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      address.sin_port = htons(static_cast<std::uint16_t>(port_));
      if (connect(control_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
    }
    const std::string sent = line + "\n";
    if (write(control_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return {};
    return ReadUntil(control_, 3000, [end](const std::string& t) {
      // The size is tested first because the subtraction would wrap around for a shorter text.
      return t.size() >= std::strlen(end) && t.compare(t.size() - std::strlen(end), std::string::npos, end) == 0;
    });
  }

  // Blocks until the child ends, so send "quit" first. Gives -1 if a signal ended it.
  int Wait() {
    int status = -1;
    waitpid(pid_, &status, 0);
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string link_;
  pid_t pid_ = -1;
  int port_ = 0;
  int control_ = -1;
  bool reaped_ = false;
};

std::string MakeTempDir() {
  // An array and not a pointer to a literal, because mkdtemp writes the final name into it.
  char pattern[] = "/tmp/vkdsim-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  return dir ? dir : "";
}

TEST(SimPty, ClientReadsPvThroughTheTerminal) {
  const std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  SimProcess sim(dir);
  ASSERT_TRUE(sim.Ready());

  const int fd = open(sim.Link().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(fd, 0);
  termios tio{};
  ASSERT_EQ(tcgetattr(fd, &tio), 0);
  // Without raw mode the terminal could turn the closing carriage return into a newline, echo
  // input and hold data back until a line is complete.
  cfmakeraw(&tio);
  cfsetispeed(&tio, B2400);
  cfsetospeed(&tio, B2400);
  ASSERT_EQ(tcsetattr(fd, TCSANOW, &tio), 0);

  // A read of PV at address 16. The frame log further down shows the same text with its bytes: 10
  // is the address and B8DF the hash that the reply must repeat.
  const std::string request = "#HGHGROTVRSIQ\r";
  const auto sent = Clock::now();
  ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  const std::string reply =
      ReadUntil(fd, 3000, [](const std::string& t) { return t.find('\r') != std::string::npos; });
  const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count();
  close(fd);

  const auto bytes = DecodeFrameText(reply);
  ASSERT_TRUE(bytes) << reply;
  bool crcOk = false;
  const auto frame = ParseFrameBytes(*bytes, &crcOk);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(crcOk);
  EXPECT_EQ(frame->address, 0x10);
  EXPECT_FALSE(frame->IsRead());
  EXPECT_EQ(frame->hash, 0xB8DF);
  ASSERT_EQ(frame->data.size(), 3u);
  EXPECT_EQ(UnpackFloat24(frame->data.data()), 25.0f);
  // Both texts cross the line at 2400 baud before the reply is complete.
  const double lineMs = (request.size() + reply.size()) * 10.0 * 1000.0 / 2400;
  // 14 characters out and 20 back at ten bits each take 34 x 10 x 1000 / 2400 = 141.7 ms. The cast
  // cuts that to 141, and one more is allowed because the measured time is cut to whole
  // milliseconds as well.
  EXPECT_GE(elapsedMs, static_cast<long>(lineMs) - 1);

  // The port watch saw the client open and close the port, and the settings it made.
  std::string frames;
  // The close may be noticed a little later, so the log is fetched up to 50 times with 20 ms
  // between.
  for (int i = 0; i < 50 && frames.find("\"event\":\"close\"") == std::string::npos; ++i) {
    frames = sim.Command("frames", "\n.\n");
    if (frames.find("\"event\":\"close\"") == std::string::npos)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // These names hide the open and close functions for the rest of the test. Each holds a position
  // in the log, and comparing positions checks the order of events.
  const auto open = frames.find("\"event\":\"open\"");
  const auto settings = frames.find("\"event\":\"settings\",\"baud\":2400");
  const auto rx = frames.find("\"dir\":\"rx\",\"text\":\"#HGHGROTVRSIQ\",\"bytes\":\"1010B8DFBC2A\"");
  const auto tx = frames.find("\"dir\":\"tx\"");
  const auto close = frames.find("\"event\":\"close\"");
  ASSERT_NE(open, std::string::npos) << frames;
  ASSERT_NE(settings, std::string::npos) << frames;
  ASSERT_NE(rx, std::string::npos) << frames;
  ASSERT_NE(tx, std::string::npos) << frames;
  ASSERT_NE(close, std::string::npos) << frames;
  EXPECT_LT(open, rx);
  EXPECT_LT(rx, tx);
  EXPECT_LT(tx, close);

  EXPECT_EQ(sim.Command("quit"), "ok\n");
  EXPECT_EQ(sim.Wait(), 0);
  // lstat looks at the link itself; stat would also fail for a link whose terminal is gone and so
  // miss one left behind.
  struct stat st {};
  EXPECT_NE(lstat(sim.Link().c_str(), &st), 0) << "link left behind";
  // rmdir removes only an empty directory, so the log has to go first.
  unlink((dir + "/sim.jsonl").c_str());
  rmdir(dir.c_str());
}

TEST(SimPty, BadStartInputExitsWithCodeTwo) {
  const std::string dir = MakeTempDir();
  ASSERT_FALSE(dir.empty());
  const std::string values = dir + "/values.txt";
  {
    FILE* file = std::fopen(values.c_str(), "w");
    ASSERT_TRUE(file);
    // The first line is valid, so it must be the unknown name in the second that stops the start.
    std::fputs("SP 1\nNOPE 2\n", file);
    std::fclose(file);
  }
  const std::string sim = std::string(VKDSIM_PATH) + " --link " + dir + "/COM9";
  const auto exitCode = [](const std::string& command) {
    // A command the shell can't find gives 127, so a missing simulator isn't mistaken for the
    // expected 2.
    const int status = std::system((command + " 2>/dev/null").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  EXPECT_EQ(exitCode(sim + " --bogus"), 2);
  EXPECT_EQ(exitCode(sim + " --values " + values), 2);
  EXPECT_EQ(exitCode(sim + " --silent-param NOPE"), 2);
  unlink(values.c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace vkdsim
