// A configurator in its loader folder, as a user unpacks it: a fresh folder under the temporary
// folder holding <model folder>\VKD7xx.exe, the program copied from the build. The program
// works in the loader folder (its configuration files land there) and registers itself under
// its model's key, which the fixture leaves empty before and after.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HWND__;  // HWND without <windows.h>

namespace vkdtest {

// What a test needs to know of the configurator it runs.
struct ConfiguratorUnderTest {
  const wchar_t* modelFolder;  // "VKD752v020025"
  const wchar_t* registryKey;  // under HKEY_CURRENT_USER
  const char* builtProgram;    // Unix path of the built VKD7xx.exe
};

class LoaderFolder {
 public:
  // `tag` starts the folder's name, so that a leftover folder shows which test made it.
  LoaderFolder(const ConfiguratorUnderTest& configurator, const wchar_t* tag);
  ~LoaderFolder();  // removes every file of both folders, the folders and the registration
  LoaderFolder(const LoaderFolder&) = delete;
  LoaderFolder& operator=(const LoaderFolder&) = delete;

  // Makes the folders and copies the program; false when any step failed.
  bool Create();

  const std::wstring& Folder() const { return folder_; }
  const std::wstring& Program() const { return program_; }
  std::wstring PathOf(const std::wstring& name) const { return folder_ + L"\\" + name; }
  // The program's "Application" value; "<none>" when it is not registered.
  std::wstring RegisteredProgram() const;

 private:
  ConfiguratorUnderTest configurator_;
  std::wstring folder_;
  std::wstring program_;
};

// Removes `folder` with everything in it, read-only files included.
void RemoveTree(const std::wstring& folder);
std::vector<uint8_t> ReadFileBytes(const std::wstring& path);
bool FileExists(const std::wstring& path);
// Little-endian 32-bit field of a configuration file's bytes.
int32_t Int32At(const std::vector<uint8_t>& bytes, size_t offset);

// The visible main window (class "VKD7xx") of process `processId`, or null.
HWND__* FindConfiguratorWindow(unsigned long processId);

// Starts `exe` with `commandLine` (current directory unchanged) and waits up to 90 s for its
// end, answering the boxes of `program` (a configurator it starts) with OK and keeping their
// texts in `boxes`. Its exit code; 0xFFFF when it did not start; STILL_ACTIVE when it was
// ended for want of an end.
unsigned long RunAnsweringBoxes(const std::wstring& exe, std::wstring commandLine, const std::wstring& program,
                                std::vector<std::string>& boxes);

}  // namespace vkdtest
