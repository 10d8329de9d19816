// The modem-line shim, loaded with dlopen and called directly (as LD_PRELOAD would route
// a program's ioctl calls to it).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <errno.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

using IoctlFn = int (*)(int, unsigned long, ...);

TEST(PtyShim, ModemLinesOnAPseudoTerminalAndTheRtsTrace) {
  char tracePath[] = "/tmp/vkdsim-rts-XXXXXX";
  const int traceFd = mkstemp(tracePath);
  ASSERT_GE(traceFd, 0);
  close(traceFd);
  // Set before the shim is loaded, so the path is there however early the shim reads it.
  setenv("VKD_RTS_TRACE", tracePath, 1);

  // RTLD_LOCAL keeps the shim's ioctl from standing in for the real one, which the test still
  // needs for comparison. The shim is reached only through the pointer from dlsym.
  void* shim = dlopen(PTYSHIM_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_TRUE(shim) << dlerror();
  const auto shimIoctl = reinterpret_cast<IoctlFn>(dlsym(shim, "ioctl"));
  ASSERT_TRUE(shimIoctl);

  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  int bits = 0;
  // Checks the ground for the test: the real call must fail here, or the successes below would
  // prove nothing about the shim.
  ASSERT_NE(ioctl(slave, TIOCMGET, &bits), 0) << "a pty has modem lines: the shim is not needed";

  int rts = TIOCM_RTS;
  EXPECT_EQ(shimIoctl(slave, TIOCMBIS, &rts), 0);
  EXPECT_EQ(shimIoctl(slave, TIOCMGET, &bits), 0);
  EXPECT_TRUE(bits & TIOCM_RTS);
  EXPECT_EQ(shimIoctl(slave, TIOCMBIS, &rts), 0);  // no change, no trace line
  EXPECT_EQ(shimIoctl(slave, TIOCMBIC, &rts), 0);
  EXPECT_EQ(shimIoctl(slave, TIOCMGET, &bits), 0);
  EXPECT_FALSE(bits & TIOCM_RTS);
  // Sets RTS together with DTR by replacing the whole state, the third way to change RTS after
  // setting and clearing bits.
  int lines = TIOCM_RTS | TIOCM_DTR;
  EXPECT_EQ(shimIoctl(slave, TIOCMSET, &lines), 0);

  // Descriptors that are no terminal keep the real error.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  // Cleared first so that ENOTTY must come from this call.
  errno = 0;
  EXPECT_NE(shimIoctl(pipeFds[0], TIOCMGET, &bits), 0);
  EXPECT_EQ(errno, ENOTTY);

  std::ifstream trace(tracePath);
  std::string line;
  std::string states;
  while (std::getline(trace, line)) {
    std::istringstream fields(line);
    long long ms = -1;
    std::string name;
    int state = -1;
    fields >> ms >> name >> state;
    EXPECT_GE(ms, 0);
    EXPECT_EQ(name, "RTS");
    states += std::to_string(state);
  }
  // On, off, on: the repeated TIOCMBIS adds no line, and the TIOCMSET gives the last 1.
  EXPECT_EQ(states, "101");

  close(pipeFds[0]);
  close(pipeFds[1]);
  close(master);
  close(slave);
  dlclose(shim);
  unsetenv("VKD_RTS_TRACE");
  unlink(tracePath);
}

}  // namespace
