// LD_PRELOAD shim: a pseudo-terminal has no modem lines, so TIOCMBIS/TIOCMBIC/TIOCMSET/TIOCMGET
// fail on it and a Windows program under Wine cannot switch RTS. The shim answers those
// requests on terminals that refuse them from a fake line state, and with
// VKD_RTS_TRACE=<file> appends "<monotonic ms> RTS 1|0" to the file on every RTS change.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>

namespace {

using IoctlFn = int (*)(int, unsigned long, ...);

// One state per process: a configurator drives one port at a time.
std::atomic<int> fakeLines{TIOCM_DSR | TIOCM_CTS | TIOCM_CAR};

IoctlFn RealIoctl() {
  static IoctlFn real = reinterpret_cast<IoctlFn>(dlsym(RTLD_NEXT, "ioctl"));
  return real;
}

void TraceRts(int before, int after) {
  if (((before ^ after) & TIOCM_RTS) == 0) return;
  const char* path = getenv("VKD_RTS_TRACE");
  if (!path || !*path) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  char line[64];
  const int n = snprintf(line, sizeof line, "%lld RTS %d\n",
                         static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000,
                         (after & TIOCM_RTS) ? 1 : 0);
  const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  (void)!write(fd, line, static_cast<size_t>(n));
  close(fd);
}

bool IsModemRequest(unsigned long request) {
  return request == TIOCMBIS || request == TIOCMBIC || request == TIOCMSET || request == TIOCMGET;
}

int FakeModemIoctl(unsigned long request, int* bits) {
  if (!bits) {
    errno = EFAULT;
    return -1;
  }
  if (request == TIOCMGET) {
    *bits = fakeLines.load();
    return 0;
  }
  int before = fakeLines.load();
  int after;
  do {
    after = request == TIOCMBIS ? (before | *bits) : request == TIOCMBIC ? (before & ~*bits) : *bits;
  } while (!fakeLines.compare_exchange_weak(before, after));
  TraceRts(before, after);
  return 0;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) {
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);

  IoctlFn real = RealIoctl();
  if (!real) {
    errno = ENOSYS;
    return -1;
  }
  const int saved = errno;
  const int result = real(fd, request, argument);
  if (result == 0 || !IsModemRequest(request) || (errno != ENOTTY && errno != EINVAL) || !isatty(fd))
    return result;
  errno = saved;
  return FakeModemIoctl(request, static_cast<int*>(argument));
}
