// vkd-default-configs FOLDER: writes each configurator's default configuration file into the
// loader's folder FOLDER, as the configurator writes it at its first start, so that a freshly
// unpacked folder can start the loader on any type. A file that is there already is a user's
// and stays as it is.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/config/default_config_image.h"
#include "vkd640_config_file.h"
#include "vkd740_config_file.h"
#include "vkd741_config_file.h"
#include "vkd742_config_file.h"
#include "vkd752_config_file.h"

namespace {

const ConfigModel* const kConfigurators[] = {
    &vkd752::ConfigFileData, &vkd742::ConfigFileData, &vkd741::ConfigFileData,
    &vkd740::ConfigFileData, &vkd640::ConfigFileData, &vkd640::Vkd750ConfigFileData,
};

// The folder names are ASCII.
std::string Narrow(const wchar_t* text) {
  std::string out;
  for (; *text; ++text) out += static_cast<char>(*text);
  return out;
}

// 0 written or already there; 1 failed (said on standard error).
int WriteIfMissing(const std::string& path, const ConfigFileImage& image) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) {
    if (errno == EEXIST) return 0;
    std::fprintf(stderr, "vkd-default-configs: %s: %s\n", path.c_str(), std::strerror(errno));
    return 1;
  }
  const ssize_t written = write(fd, image.data(), image.size());
  const bool whole = written == static_cast<ssize_t>(image.size());
  if (close(fd) != 0 || !whole) {
    std::fprintf(stderr, "vkd-default-configs: %s: not written whole\n", path.c_str());
    unlink(path.c_str());  // no half-written file for a program to trip on
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vkd-default-configs FOLDER\n");
    return 2;
  }
  int failures = 0;
  for (const ConfigModel* model : kConfigurators)
    failures += WriteIfMissing(std::string(argv[1]) + "/" + Narrow(model->folderName) + ".cfg", DefaultConfigImage(*model));
  return failures == 0 ? 0 : 1;
}
