// The configuration file under Wine: load checks, whole-file saves, the commit question and
// its roll-back, failures that leave the program running.
#include "vkd752_config_file.h"
#include "shell/config/config_file.h"
#include "shell/pages/page_host.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstring>
#include <string>
#include <vector>

#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "utf8.h"

using vkdtest::MessageBoxRecord;
using vkdtest::RemoveTree;
using vkdtest::MessageBoxWatcher;
using vkdtest::WideToUtf8;
using namespace std::chrono_literals;

namespace {

using Bytes = std::vector<uint8_t>;

// The two spaces are part of the compared text. The read-only warning has the same words with one
// space, so that test spells its caption out instead of using this constant.
const char kErrorCaption[] = "VKD752  ошибка";
const char kCannotOpen[] = "Программа не может прочитать файл конфигурации и будет закрыта.  ";

// Returns an empty vector for a missing file as well as for an empty one, so a test that compares
// the result with real content also proves that the file exists. A read error ends the loop and
// gives the bytes read so far.
Bytes ReadBytes(const std::wstring& path) {
  Bytes bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  uint8_t chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  CloseHandle(file);
  return bytes;
}

// Replaces the whole content, so a shorter write leaves no old tail. ASSERT needs a void function
// and returns only from this helper: the calling test records the failure but goes on.
void WriteBytes(const std::wstring& path, const Bytes& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(file);
}

Bytes DefaultImage() {
  ConfigFileImage image = BuildDefaultConfigImage();
  return Bytes(image.begin(), image.end());
}

// What a load may change: the live header and the records.
Bytes MemoryImage() {
  // Serialises the live globals at the moment of the call. The result can be compared with an
  // earlier snapshot to show that nothing changed, or with ReadBytes to show that a save wrote
  // exactly what is in memory.
  ConfigFileImage image = SerializeConfigFile(LiveConfigHeader, WorkTable);
  return Bytes(image.begin(), image.end());
}

// Records WM_DESTROY sent to it, so a test sees whether a failure tried to end the program,
// and the page message that stores a page's controls.
struct ProbeWindow {
  // The counters are static because the window procedure gets no object pointer. All probes share
  // them, so only one probe at a time gives a meaningful count.
  static inline int destroyMessages = 0;
  static inline int storeMessages = 0;
  HWND handle = nullptr;

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) ++destroyMessages;
    if (message == StorePageMsg) ++storeMessages;
    return DefWindowProcW(window, message, w, l);
  }
  ProbeWindow() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = Proc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"VkdConfigProbe";
    // The class stays registered for the process, so this call fails for every probe after the
    // first. The result is ignored because the class already there has the same procedure.
    RegisterClassW(&windowClass);
    handle = CreateWindowW(L"VkdConfigProbe", L"probe", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                           windowClass.hInstance, nullptr);
    // Cleared after the window exists, so each probe starts at zero. This also drops the
    // WM_DESTROY counted when an earlier probe was destroyed, as happens between the commit cases.
    destroyMessages = 0;
    storeMessages = 0;
  }
  ~ProbeWindow() {
    // Destroying the window sends WM_DESTROY through Proc and raises the counter, so a test must
    // check destroyMessages while its probe is still in scope.
    if (handle) DestroyWindow(handle);
  }
};

// Gives each test its own current folder, which is why the tests can use bare file names. The
// configuration itself lives in globals, so SetUp puts the link state, names, header and compare
// images back to a known start before the test body runs.
class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Static because gtest builds a new fixture object for each test; a member would start again
    // at 1 and repeat the folder name. GetTempPathW ends its result with a backslash, so none is
    // added.
    static int serial = 0;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = std::wstring(temp) + L"vkdcfg-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
              std::to_wstring(++serial);
    // Fails if the folder already exists, so a test cannot start among old files. A fatal failure
    // here skips the test body, but TearDown still runs.
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(folder_.c_str()));

    ResetLinkState();
    SetActiveConfigModel(vkd752::ConfigFileData);
    ConfigNames.WorkingFolder = folder_;
    BindLiveConfigHeader();
    LiveConfigHeader = ConfigHeader{};
    BackupCompareImage = {};
    CurrentCompareImage = {};
  }
  void TearDown() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process must leave the folder first: Windows does not remove a directory that is the
    // current one of a running process.
    SetCurrentDirectoryW(temp);
    RemoveTree(folder_);
  }

  // The start-up of a run: default file, loaded, baseline saved.
  void StartRun() {
    // Extraction refuses an existing file with ERROR_FILE_EXISTS, so the main file must be absent
    // when StartRun is called. Callers wrap the call in ASSERT_NO_FATAL_FAILURE because a failed
    // ASSERT here ends only StartRun, not the test.
    ASSERT_EQ(ExtractDefaultConfig(ConfigNames.MainConfigName.c_str()), 0u);
    ASSERT_EQ(LoadConfigFile(nullptr, nullptr), 0);
    ASSERT_EQ(SaveConfigFile(nullptr, ConfigNames.BackupConfigName.c_str()), 0);
  }

  std::wstring folder_;
  MessageBoxWatcher boxes_{IDOK};
};

TEST_F(ConfigFileTest, DefaultFileLoadsSilentlyWithTheModelSignature) {
  ASSERT_EQ(ExtractDefaultConfig(L"VKD752v020025.cfg"), 0u);
  const Bytes file = ReadBytes(L"VKD752v020025.cfg");
  // The size is an 84-byte header and 202 records of 56 bytes: 84 + 11312 = 11396.
  ASSERT_EQ(file.size(), 11396u);
  // The signature fills the last four header bytes, low byte first: 752020024 is 0x2CD2EA38,
  // stored as 38 EA D2 2C.
  EXPECT_EQ(Bytes(file.begin() + 80, file.begin() + 84), (Bytes{0x38, 0xEA, 0xD2, 0x2C}));  // 752020024

  ASSERT_EQ(LoadConfigFile(nullptr, L"VKD752v020025.cfg"), 0);
  EXPECT_EQ(boxes_.Count(), 0u);
  EXPECT_EQ(LiveConfigHeader.network.baudRate, 115200);
  EXPECT_EQ(LiveConfigHeader.network.converter, Ql5Converter);
  EXPECT_EQ(LiveConfigHeader.instrumentType, 12);
  EXPECT_STREQ(WorkTable[3].value, "30.0");
  EXPECT_STREQ(WorkTable[12].value, "-199.9");
  EXPECT_STREQ(WorkTable[1].value, "");
  EXPECT_STREQ(WorkTable[1].owner, "0");
  EXPECT_STREQ(WorkTable[2].edit, "0");
  EXPECT_STREQ(WorkTable[3].edit, "1");
  EXPECT_STREQ(WorkTable[181].value, "0.0");
  // Record 0: RegistrationCount 32000 and RegistrationInterval 1 (file bytes 84+20, 84+24).
  EXPECT_EQ(Bytes(file.begin() + 104, file.begin() + 112), (Bytes{0x00, 0x7D, 0, 0, 1, 0, 0, 0}));

  // Created only when missing: an existing file stays as it is.
  WriteBytes(L"VKD752v020025.cfg", Bytes{1, 2, 3});
  // Three bytes are no configuration, so this shows that extraction looks only at whether the file
  // exists, not at what it holds.
  EXPECT_EQ(ExtractDefaultConfig(L"VKD752v020025.cfg"), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(ReadBytes(L"VKD752v020025.cfg"), (Bytes{1, 2, 3}));
}

TEST_F(ConfigFileTest, SaveWritesTheWholeFileAndReloadsEqual) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  CopyRecordText(WorkTable[3].value, "55.5");
  CopyRecordText(WorkTable[59].edit, "0");
  LiveConfigHeader.network.port = 7;
  // Taken before the save, so the file is compared with the state the save was given, even if
  // saving were to alter memory.
  const Bytes saved = MemoryImage();

  // Over a longer file: nothing of the old tail survives.
  WriteBytes(L"work.cfg", Bytes(20000, 0xEE));
  ASSERT_EQ(SaveConfigFile(nullptr, L"work.cfg"), 0);
  const Bytes file = ReadBytes(L"work.cfg");
  // The old file had 20000 bytes; a save that wrote over its start without cutting it would leave
  // 8604 bytes of 0xEE behind the configuration.
  ASSERT_EQ(file.size(), 11396u);
  EXPECT_EQ(file, saved);
  EXPECT_EQ(Bytes(file.begin() + 80, file.begin() + 84), (Bytes{0x38, 0xEA, 0xD2, 0x2C}));

  // Moves memory away from the saved values. Without this the comparison after the load would pass
  // even if the load did nothing.
  CopyRecordText(WorkTable[3].value, "1.0");
  LiveConfigHeader.network.port = 2;
  ASSERT_EQ(LoadConfigFile(nullptr, L"work.cfg"), 0);
  EXPECT_EQ(MemoryImage(), saved);
  EXPECT_EQ(Network().port, 7);  // the link reads the live header
  EXPECT_EQ(boxes_.Count(), 0u);

  // No temporary file is left beside it.
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(L"*.tmp", &found);
  EXPECT_EQ(search, INVALID_HANDLE_VALUE);
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

// A save of what the file already holds leaves it as it is (a field's focus saves the file):
// its time stays; a changed value is written as ever.
TEST_F(ConfigFileTest, SaveOfTheSameContentLeavesTheFileAsItIs) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  const std::wstring main = ConfigNames.MainConfigName;
  // Makes sure that file and memory are equal before the time is set, so the later save has
  // nothing to change.
  ASSERT_EQ(SaveConfigFile(nullptr, main.c_str()), 0);
  // FILETIME takes the low half first, so the two numbers form 0x01D0000012345678, the value that
  // lastWrite puts together again.
  const FILETIME old{0x12345678, 0x01D00000};  // 2014
  // This access right is enough for SetFileTime and leaves the content alone. The handle shares
  // nothing, so it has to be closed before the next save opens the file.
  HANDLE file = CreateFileW(main.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
  CloseHandle(file);
  const auto lastWrite = [&main] {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    GetFileAttributesExW(main.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
  };

  ASSERT_EQ(SaveConfigFile(nullptr, main.c_str()), 0);
  EXPECT_EQ(lastWrite(), 0x01D0000012345678u);
  EXPECT_EQ(ReadBytes(main), MemoryImage());

  CopyRecordText(WorkTable[3].value, "44.0");
  ASSERT_EQ(SaveConfigFile(nullptr, main.c_str()), 0);
  EXPECT_NE(lastWrite(), 0x01D0000012345678u);
  EXPECT_EQ(ReadBytes(main), MemoryImage());
  EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(ConfigFileTest, SaveKeepsHiddenAndReadOnlyBaselineAttributes) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  // The standard baseline name is written even when it carries the read-only attribute.
  const std::wstring backup = ConfigNames.BackupConfigName;
  ASSERT_TRUE(SetFileAttributesW(backup.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  CopyRecordText(WorkTable[3].value, "77.0");
  ASSERT_EQ(SaveConfigFile(nullptr, backup.c_str()), 0);
  // The content is checked along with the attributes because a save that skipped the file would
  // keep the attributes too.
  EXPECT_EQ(ReadBytes(backup), MemoryImage());
  const DWORD attributes = GetFileAttributesW(backup.c_str());
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(ConfigFileTest, FilesThatAreNotAConfigurationChangeNothing) {
  Bytes wrongSignature = DefaultImage();
  // Turns the byte 0x38 into 0x39, so the signature reads 752020025. The length stays right, which
  // leaves the signature as the only ground for refusal.
  wrongSignature[80] ^= 1;
  Bytes valid = DefaultImage();
  struct Case {
    const char* label;
    Bytes bytes;
    int result;
    const char* text;  // null: no box
  };
  // The result tells how far the load got: 2 when the header is incomplete (0 or 50 of 84 bytes),
  // 3 when the records are cut short (11395 of 11396 bytes), 4 when the size is right but the
  // signature differs. Only the empty file is refused without a box.
  const Case cases[] = {
      {"empty", Bytes{}, 2, nullptr},
      {"shorter than the header", Bytes(valid.begin(), valid.begin() + 50), 2,
       "Программа не может загрузить конфигурационные параметры I.  "},
      {"one byte short", Bytes(valid.begin(), valid.end() - 1), 3,
       "Программа не может загрузить конфигурационные параметры II.  "},
      {"wrong signature", wrongSignature, 4, "Файл конфигурации не соответствует типу прибора.  "},
  };

  // Sets header fields and a record to values of the test's own, so a load that copied even part
  // of a refused file over them would show in the comparison with the snapshot.
  LiveConfigHeader.network.port = 9;
  LiveConfigHeader.network.address = 33;
  CopyRecordText(WorkTable[3].value, "12.5");
  const Bytes before = MemoryImage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Restarts the box numbering, so index 0 below is the first box of this case and not one left
    // from the case before.
    boxes_.Clear();
    WriteBytes(L"bad.cfg", c.bytes);
    EXPECT_EQ(LoadConfigFile(nullptr, L"bad.cfg"), c.result);
    EXPECT_EQ(MemoryImage(), before);
    if (c.text) {
      std::optional<MessageBoxRecord> box = boxes_.WaitForBox(0, 2s);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->text, c.text);
      EXPECT_EQ(box->caption, kErrorCaption);
    } else {
      EXPECT_EQ(boxes_.Count(), 0u);
    }
  }

  // A "/read" run ends with exit state 200 after a refused file.
  ::Run.ExitState = 2;
  // The file still holds the last case of the loop, the wrong signature, hence result 4.
  EXPECT_EQ(LoadConfigFile(nullptr, L"bad.cfg"), 4);
  EXPECT_EQ(::Run.ExitState, 200);

  // The compare loaders take any signature.
  WriteBytes(L"other.cfg", wrongSignature);
  EXPECT_EQ(LoadCurrentCompareImage(nullptr, L"other.cfg"), 0);
  // The compare image starts with the records: the file's 84 header bytes are dropped and the
  // 11312 bytes after them move to the front. The last 84 bytes of the image stay zero, as SetUp
  // left them.
  EXPECT_EQ(0, std::memcmp(CurrentCompareImage.data(), wrongSignature.data() + 84, 11312));
  EXPECT_TRUE(std::all_of(CurrentCompareImage.end() - 84, CurrentCompareImage.end(), [](uint8_t b) { return b == 0; }));
}

// A longer file holds a configuration in its first 11 396 bytes; what follows is not read.
TEST_F(ConfigFileTest, ALongerFileLoadsFromItsFirstBytes) {
  Bytes file = DefaultImage();
  // Offset of the value text in record 3: 84 + 168 + 16 = 268.
  const size_t record3 = 84 + 3 * 56 + 16;
  // The whole field is zeroed first because the test compares complete images. The four characters
  // copied next then have their terminator and no remains of the default text.
  std::memset(&file[record3], 0, 16);
  std::memcpy(&file[record3], "55.5", 4);
  const Bytes configuration = file;
  file.insert(file.end(), 5000, 0xEE);
  WriteBytes(L"long.cfg", file);

  ::Run.ExitState = 2;  // a "/read" run would end with 200 after a refused file
  ASSERT_EQ(LoadConfigFile(nullptr, L"long.cfg"), 0);
  EXPECT_EQ(MemoryImage(), configuration);
  EXPECT_EQ(::Run.ExitState, 2);
  ASSERT_EQ(LoadCurrentCompareImage(nullptr, L"long.cfg"), 0);
  EXPECT_EQ(0, std::memcmp(CurrentCompareImage.data(), configuration.data() + 84, 11312));
  EXPECT_EQ(boxes_.Count(), 0u);

  // Saved back at its size: the next load and Open take it as it is.
  ASSERT_EQ(SaveConfigFile(nullptr, L"long.cfg"), 0);
  // The file shrinks from 16396 to 11396 bytes, so the save drops the tail that the load passed
  // over.
  EXPECT_EQ(ReadBytes(L"long.cfg"), configuration);
  ::Run.ExitState = 0;
}

TEST_F(ConfigFileTest, UnterminatedTextsAreCutInsideTheirFields) {
  Bytes file = DefaultImage();
  const size_t record5 = 84 + 5 * 56;
  // Record 5 starts at 364, so the value fills bytes 380 to 395 and the owner follows at 396. With
  // no zero byte in either, reading the value as a string would run on into the owner. The load
  // has to keep the last byte of each field for the terminator, which leaves 15 of 16 and 3 of 4
  // characters.
  std::memset(&file[record5 + 16], 'A', 16);  // value
  std::memset(&file[record5 + 32], '1', 4);   // owner
  std::memset(&file[record5 + 40], '1', 4);   // edit
  WriteBytes(L"loose.cfg", file);
  ASSERT_EQ(LoadConfigFile(nullptr, L"loose.cfg"), 0);
  EXPECT_EQ(std::string(WorkTable[5].value), std::string(15, 'A'));
  EXPECT_STREQ(WorkTable[5].owner, "111");
  EXPECT_STREQ(WorkTable[5].edit, "111");
}

TEST_F(ConfigFileTest, ReadOnlyFiles) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  WriteBytes(L"ro.cfg", DefaultImage());
  ASSERT_TRUE(SetFileAttributesW(L"ro.cfg", FILE_ATTRIBUTE_READONLY));

  // The warning names the file; the standard baseline name never counts as read-only.
  EXPECT_EQ(CheckReadOnlyConfigFile(nullptr, L"ro.cfg", ReadOnlyWarning), 1);
  std::optional<MessageBoxRecord> box = boxes_.WaitForBox(0, 2s);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->caption, "VKD752 ошибка");
  EXPECT_EQ(box->text,
            "Файл 'ro.cfg' имеет атрибут - 'только чтение'. \nСохранить данную конфигурацию можно "
            "указав другое имя файла, выбрав в меню 'Файл - Сохранить как'. ");
  ASSERT_TRUE(SetFileAttributesW(L"VKD752v020025bk.cf_", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(CheckReadOnlyConfigFile(nullptr, L"VKD752v020025bk.cf_", ReadOnlyWarning), 0);
  EXPECT_EQ(CheckReadOnlyConfigFile(nullptr, L"missing.cfg", ReadOnlyWarning), 0);
  boxes_.Clear();

  // A save into it writes nothing, silently; a commit on it does nothing at all.
  CopyRecordText(WorkTable[3].value, "99.0");
  // The result is 0, the same as for a real write, so a caller cannot tell from it that the file
  // was skipped.
  EXPECT_EQ(SaveConfigFile(nullptr, L"ro.cfg"), 0);
  ConfigNames.CurrentConfigPath = L"ro.cfg";
  CommitConfigChanges(nullptr);
  EXPECT_EQ(ReadBytes(L"ro.cfg"), DefaultImage());
  // StartRun does not create this file, so its absence shows that the commit stopped before
  // writing the loader's settings.
  EXPECT_EQ(GetFileAttributesW(L"VKD7xx.cf_"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(ConfigFileTest, CommitAsksAndKeepsOrRollsBack) {
  struct Case {
    const char* label;
    int parentLinkMode;
    int answer;
    bool asked;
    bool kept;
  };
  // Link modes 0 and 3 put the question and follow the answer. Mode 1 keeps the changes although
  // the queued answer is No, which shows that the answer was not used.
  const Case cases[] = {
      {"yes", 0, IDYES, true, true},
      {"no", 0, IDNO, true, false},
      {"silent run asks", 3, IDNO, true, false},
      {"option run keeps without asking", 1, IDNO, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case needs a fresh start: StartRun fails if the main file is still there, and a
    // settings file from the case before could hide a commit that wrote none.
    for (const std::wstring& name : {ConfigNames.MainConfigName, ConfigNames.BackupConfigName, std::wstring(L"VKD7xx.cf_")})
      DeleteFileW(name.c_str());
    ASSERT_NO_FATAL_FAILURE(StartRun());
    ::Run.ParentLinkMode = c.parentLinkMode;
    const Bytes baseline = ReadBytes(ConfigNames.BackupConfigName);
    ProbeWindow page;
    ::Run.CurrentPage = page.handle;

    CopyRecordText(WorkTable[3].value, "42.0");
    boxes_.Clear();
    // Queued before the commit because the message box is modal: CommitConfigChanges does not
    // return until it has been answered.
    boxes_.QueueAnswer(c.answer);
    CommitConfigChanges(nullptr);
    // The page is told once to store its controls in every case, also when no question follows.
    EXPECT_EQ(ProbeWindow::storeMessages, 1);

    if (c.asked) {
      std::optional<MessageBoxRecord> box = boxes_.WaitForBox(0, 2s);
      ASSERT_TRUE(box);
      EXPECT_EQ(box->caption, "  VKD752  Конфигуратор");
      EXPECT_EQ(box->text, "Сохранить изменения в конфигурации VKD752v020025.cfg  ");
    }
    EXPECT_EQ(boxes_.Count(), c.asked ? 1u : 0u);
    // 30.0 is the default that StartRun loaded and saved as the baseline, so a No brings back the
    // value from before the edit.
    EXPECT_STREQ(WorkTable[3].value, c.kept ? "42.0" : "30.0");
    const Bytes now = MemoryImage();
    // The working file and the loader's settings hold what the commit ended with; the baseline
    // moves only when the changes are kept.
    EXPECT_EQ(ReadBytes(ConfigNames.DefaultConfigName), now);
    EXPECT_EQ(ReadBytes(L"VKD7xx.cf_"), now);
    EXPECT_EQ(ReadBytes(ConfigNames.BackupConfigName), c.kept ? now : baseline);
    ::Run.CurrentPage = nullptr;
  }
}

TEST_F(ConfigFileTest, HeaderOnlyChangeNeverAsks) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  LiveConfigHeader.network.port = 4;
  LiveConfigHeader.network.baudRate = 9600;
  CommitConfigChanges(nullptr);
  EXPECT_EQ(boxes_.Count(), 0u);
  const Bytes saved = ReadBytes(ConfigNames.DefaultConfigName);
  ASSERT_EQ(saved.size(), 11396u);
  // Read back from the file, not from memory, to show that a header change is saved even though no
  // question is put.
  EXPECT_EQ(ParseConfigHeader(saved.data()).network.port, 4);
  EXPECT_EQ(Network().baudRate, 9600);
}

TEST_F(ConfigFileTest, CallerFileReceivesTheCommit) {
  WriteBytes(L"caller.tmp", DefaultImage());
  UseCallerConfigFile(folder_ + L"\\caller.tmp");
  ASSERT_EQ(LoadConfigFile(nullptr, nullptr), 0);
  ASSERT_EQ(SaveConfigFile(nullptr, ConfigNames.BackupConfigName.c_str()), 0);
  // The baseline name is the caller's file name with .bk_ added. The size also proves that the
  // file exists, as a missing one would read as 0 bytes.
  EXPECT_EQ(ReadBytes(L"caller.tmp.bk_").size(), 11396u);
  ::Run.ParentLinkMode = 1;
  CopyRecordText(WorkTable[22].value, "5.0");
  CommitConfigChanges(nullptr);
  EXPECT_EQ(ReadBytes(L"caller.tmp"), MemoryImage());
  EXPECT_EQ(ReadBytes(L"VKD7xx.cf_"), MemoryImage());
  EXPECT_EQ(boxes_.Count(), 0u);
}

TEST_F(ConfigFileTest, FailedSavesAreReportedAndTheProgramGoesOn) {
  ASSERT_NO_FATAL_FAILURE(StartRun());
  ProbeWindow mainWindow;
  ::Run.MainWindow = mainWindow.handle;
  CopyRecordText(WorkTable[3].value, "61.0");
  const Bytes inMemory = MemoryImage();

  // A folder where the file should be.
  ASSERT_TRUE(CreateDirectoryW(L"folder.cfg", nullptr));
  EXPECT_EQ(SaveConfigFile(mainWindow.handle, L"folder.cfg"), -1);
  std::optional<MessageBoxRecord> box = boxes_.WaitForBox(0, 2s);
  ASSERT_TRUE(box);
  EXPECT_EQ(box->text, kCannotOpen);
  EXPECT_EQ(box->caption, kErrorCaption);

  // A file another program holds open without sharing keeps its old content.
  WriteBytes(L"locked.cfg", DefaultImage());
  HANDLE lock = CreateFileW(L"locked.cfg", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SaveConfigFile(mainWindow.handle, L"locked.cfg"), -1);
  // Closed before the content check: the handle shares nothing, so ReadBytes could not open the
  // file and would return an empty vector.
  CloseHandle(lock);
  EXPECT_EQ(ReadBytes(L"locked.cfg"), DefaultImage());

  // A commit whose main file cannot be written reports it and keeps the changes in memory.
  ConfigNames.MainConfigName = L"folder.cfg";
  ::Run.ParentLinkMode = 1;
  boxes_.Clear();
  CommitConfigChanges(mainWindow.handle);
  std::vector<std::string> texts;
  for (const MessageBoxRecord& b : boxes_.Boxes()) texts.push_back(b.text);
  // The order matters: the save reports the file it cannot write, then the commit adds its own
  // message about the failed copy.
  EXPECT_EQ(texts, (std::vector<std::string>{kCannotOpen, "Ошибка при сохранении копии измененной конфигурации.  "}));

  EXPECT_EQ(MemoryImage(), inMemory);
  EXPECT_EQ(ProbeWindow::destroyMessages, 0);
  EXPECT_TRUE(IsWindow(mainWindow.handle));
  ::Run.MainWindow = nullptr;
}

}  // namespace
