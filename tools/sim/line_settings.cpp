// termios2 gives the exact rate, also the ones without a Bnnn constant (14400, 28800).
// <asm/termbits.h> clashes with <termios.h>, hence this file of its own.
#include "line_settings.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace vkdsim {

bool ReadLineSettings(int fd, LineSettings& settings) {
  struct termios2 tio {};
  if (ioctl(fd, TCGETS2, &tio) != 0) return false;
  settings.baud = static_cast<int>(tio.c_ospeed);
  switch (tio.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    default: settings.dataBits = 8; break;
  }
  if (!(tio.c_cflag & PARENB))
    settings.parity = 'N';
  else if (tio.c_cflag & CMSPAR)
    settings.parity = (tio.c_cflag & PARODD) ? 'M' : 'S';
  else
    settings.parity = (tio.c_cflag & PARODD) ? 'O' : 'E';
  settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 1;
  return true;
}

}  // namespace vkdsim
