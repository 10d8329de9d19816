// vkd-default-configs run as the build runs it: each configuration file it writes into a fresh
// loader folder names its own model's row of the loader's type table, so that the loader's first
// start and a configurator's network dialog name the model whose file it is.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kFileSize = 11396;
constexpr size_t kInstrumentTypeOffset = 32;
constexpr size_t kSignatureOffset = 80;

int32_t Int32At(const std::vector<char>& bytes, size_t offset) {
  int32_t value = 0;
  std::memcpy(&value, bytes.data() + offset, sizeof value);  // little-endian, as the machine
  return value;
}

TEST(DefaultConfigs, EachFileNamesItsOwnModelsRow) {
  char folder[] = "/tmp/vkd-default-configs-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string command = std::string(DEFAULT_CONFIGS_PATH) + " " + folder;
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << ": status " << status;

  const struct {
    const char* file;
    int32_t instrumentType;
    int32_t signature;
  } files[] = {
      {"VKD742v020020.cfg", 6, 742020020}, {"VKD640v020021.cfg", 7, 640020021}, {"VKD750v020022.cfg", 8, 750020022},
      {"VKD740v020022.cfg", 9, 740020020}, {"VKD741v020024.cfg", 10, 741020024}, {"VKD752v020025.cfg", 12, 752020024},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string path = std::string(folder) + "/" + f.file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(Int32At(bytes, kInstrumentTypeOffset), f.instrumentType) << "the loader's row of the model";
    EXPECT_EQ(Int32At(bytes, kSignatureOffset), f.signature);
    unlink(path.c_str());
  }
  EXPECT_EQ(rmdir(folder), 0) << "no other file was written";
}

}  // namespace
