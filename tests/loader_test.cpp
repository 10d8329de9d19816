// The loader VKD7xx.exe run as a user runs it: copied into a fresh loader folder, with a launch
// recorder standing in for each configurator (<model folder>\VKD7xx.exe writes its command line
// and working folder into launch.txt), driven from outside through its dialog, against the
// simulated instrument on COM6 (address 0), whose name and version each case sets.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_env.h"
#include "loader_folder.h"
#include "msgbox_watcher.h"
#include "sim_control.h"
#include "utf8.h"

using namespace std::chrono_literals;

namespace {

// The simulator is steered over a control port derived from the COM number; 6 must match the port
// that ConfigBytes puts into the first header field, or the cases would set up an instrument the
// loader never talks to.
const unsigned short kSimControlPort = vkdtest::SimControlPort(6);
// The sizes fit together: 84 + 202 records × 56 bytes = 11396. A change to one of them needs the
// others, and the 202 in ConfigBytes, changed too.
constexpr size_t kHeaderSize = 84, kRecordSize = 56, kFileSize = 11396;
// These are record indexes for RecordValue, not byte offsets: record 44 starts at 84 + 44 × 56 =
// 2548, so its value text is read from byte 2564.
constexpr int kDev = 44, kVer = 45;
// FindDialog compares captions exactly, so the leading, double and trailing spaces in these texts
// matter.
constexpr char kDialogCaption[] = "  VKD640, VKD7xx  Конфигуратор - Определение прибора";
constexpr char kErrorCaption[] = "VKD640, VKD7xx  ошибка";
constexpr char kInstrumentCaption[] = "VKD640, VKD7xx  Конфигуратор - Общие параметры прибора ";
// A macro, so that it joins a following literal. Keeping the digits in their own literal, as in
// CYR "752", also ends the last hex escape; written together, the digits would be read as part of
// it.
#define CYR "\xC2\xCA\xC4"  // the family prefix in Cyrillic letters, code page 1251

// Control ids of the dialog.
constexpr int kTypeList = 1010, kNetworkButton = 1011, kOfflineButton = 1012, kConnectButton = 1013;
constexpr int kManualRadio = 1181, kAutomaticRadio = 1182;

// The index is the type's row number, which the files hold at header offset 32. Each name serves
// twice: as the configurator's folder and, with ".cfg" added, as the type file. The dialog lists
// the types in another order.
const char* const kModelFolders[13] = {
    "VKD740v010013", "VKD740v010015", "VKD741v010013", "VKD741v010015", "VKD742v010013",
    "VKD742v010015", "VKD742v020020", "VKD640v020021", "VKD750v020022", "VKD740v020022",
    "VKD741v020024", "VKD640v030022", "VKD752v020025"};

// With length -1 the returned size counts the terminating null, so the string is made one shorter
// and the second call's null falls on the string's own terminator. A failed conversion and an
// empty text both give an empty string.
std::wstring Wide(const char* utf8) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(size > 0 ? size - 1 : 0, L'\0');
  if (size > 1) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), size);
  return out;
}

// Copying the bytes avoids an unaligned read. A buffer too short for the field gives 0, as does a
// file that could not be read, so check the size as well wherever 0 is the expected value.
int32_t At(const std::vector<uint8_t>& bytes, size_t offset) {
  int32_t value = 0;
  if (bytes.size() >= offset + 4) std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}
// There is no bounds check: the buffer must already hold offset + 4 bytes.
void Put(std::vector<uint8_t>& bytes, size_t offset, int32_t value) { std::memcpy(bytes.data() + offset, &value, 4); }

// The value text takes 16 bytes, starting 16 bytes into the record; for record 3 that is 84 + 168
// + 16 = 268. The bounded length also copes with a field filled to its last byte without a null.
std::string RecordValue(const std::vector<uint8_t>& bytes, int record) {
  const size_t at = kHeaderSize + record * kRecordSize + 16;
  if (bytes.size() < at + 16) return "";
  return std::string(reinterpret_cast<const char*>(bytes.data() + at), strnlen(reinterpret_cast<const char*>(bytes.data() + at), 16));
}

// A configuration file: the header's link settings (COM6, 115 200 baud, automatic converter,
// 8-bit address 0), `type`, `signature`; every record's value text holds `marker`.
std::vector<uint8_t> ConfigBytes(int32_t type, int32_t signature, const char* marker) {
  // The zero fill matters: at most 15 characters of the marker are copied, so the 16th byte of
  // every value text stays null.
  std::vector<uint8_t> bytes(kFileSize, 0);
  // Twenty-one fields of 4 bytes fill the 84-byte header. Index × 4 gives the offsets the tests
  // read: `type` at 32, `signature` at 80, and the zeros at indexes 12 to 15 are the hand-over
  // fields at 48, 52, 56 and 60.
  const int32_t header[] = {6, 115200, 0, 8, 0, 0, 0, 0, type, 0, 115200, 0, 0, 0, 0, 0, 0, 0, 32000, 1, signature};
  std::memcpy(bytes.data(), header, sizeof header);
  for (int r = 0; r < 202; ++r) std::strncpy(reinterpret_cast<char*>(bytes.data() + kHeaderSize + r * kRecordSize + 16), marker, 15);
  return bytes;
}

// Carries the search into the EnumWindows callback and its result back; `found` must start as
// null, because the callback sets it only on a match.
struct DialogSearch {
  DWORD processId;
  std::wstring caption;
  HWND found;
};

// Matching the process as well as the caption keeps out the same dialog of a loader run by another
// test process. Returning FALSE stops the enumeration at the first match; TRUE goes on to the next
// window.
BOOL CALLBACK FindDialog(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<DialogSearch*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t caption[128] = {};
  GetWindowTextW(window, caption, 128);
  if (process == search->processId && IsWindowVisible(window) && search->caption == caption) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// Text beyond 255 characters is cut.
std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  GetWindowTextW(window, text, 256);
  return text;
}

// Width of the window's caption in the caption font.
int CaptionTextWidth(HWND window) {
  NONCLIENTMETRICSW metrics{};
  // The size must be filled in before the call, since Windows uses it to tell which layout of the
  // structure it was given.
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
  HDC screen = GetDC(nullptr);
  HGDIOBJ kept = SelectObject(screen, font);
  const std::wstring caption = TextOf(window);
  SIZE size{};
  GetTextExtentPoint32W(screen, caption.c_str(), static_cast<int>(caption.size()), &size);
  // The earlier font goes back into the device context first, because a font should not be deleted
  // while it is selected.
  SelectObject(screen, kept);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return size.cx;
}

// The caption bar's room for the caption: inside the frame, beside the close button.
int CaptionBarRoom(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  // The client width stands for the bar's width without the side frames; the width of one caption
  // button is taken off it.
  return client.right - client.left - GetSystemMetrics(SM_CXSIZE);
}

// Each test gets its own folder and drives a separate loader process in it. The simulated
// instrument is shared by all of them, so its state is set before and put back after every test. A
// usual run is Prepare, Start, WaitForDialog, Press, Answer, WaitForExit, then a look at the
// files.
class Loader : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The process id and the tick count keep the folders of parallel and successive tests apart.
    folder_ = std::wstring(temp) + L"loader" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(GetTickCount());
    ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
    ASSERT_TRUE(CopyFileW(vkdtest::WinePathFromUnix(LOADER_EXE).c_str(), Path(L"VKD7xx.exe").c_str(), TRUE));
    for (const char* model : kModelFolders) {
      const std::wstring modelFolder = Path(Wide(model));
      CreateDirectoryW(modelFolder.c_str(), nullptr);
      CopyFileW(vkdtest::WinePathFromUnix(LAUNCH_RECORDER_EXE).c_str(), (modelFolder + L"\\VKD7xx.exe").c_str(), TRUE);
    }
    // Faults and identity left by an earlier run are replaced with a working VKD752 V02.0025, the
    // instrument that row 12 accepts without a warning.
    sim_ = std::make_unique<vkdtest::SimControl>(kSimControlPort);
    sim_->Fault("clear");
    sim_->Set("dev", CYR "752");
    sim_->Set("ver", "V02.0025");
  }

  void TearDown() override {
    // The loader has to end first: Windows does not delete the program file of a running process,
    // so the folder could not be removed.
    EndLoader();
    sim_->Fault("clear");
    sim_->Set("dev", CYR "752");
    sim_->Set("ver", "V02.0025");
    vkdtest::RemoveTree(folder_);
  }

  std::wstring Path(const std::wstring& name) const { return folder_ + L"\\" + name; }
  std::wstring TypeFile(int row) const { return Path(Wide(kModelFolders[row]) + L".cfg"); }
  std::wstring LaunchRecord(int row) const { return Path(Wide(kModelFolders[row]) + L"\\launch.txt"); }

  void Write(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> Read(const std::wstring& path) { return vkdtest::ReadFileBytes(path); }

  // The settings file naming `type` and, for each listed row, its type file.
  void Prepare(int32_t type, std::initializer_list<int> rows) {
    // Markers and signatures show where bytes came from: the settings file has "S" and 742020020
    // whatever its type, while the file of row 12, for example, has "T12" and 1012.
    Write(Path(L"VKD7xx.cf_"), ConfigBytes(type, 742020020, "S"));
    for (int row : rows) Write(TypeFile(row), ConfigBytes(row, 1000 + row, ("T" + std::to_string(row)).c_str()));
  }

  // The start-up takes the mode from the last type's file, where the last hand-over put it.
  void AutomaticModeChosenLastTime() {
    // Call it after Prepare with row 12 among the rows: it changes the file Prepare wrote, and
    // another Prepare for that row sets the mode back to 0, the manual choice.
    std::vector<uint8_t> vkd752 = Read(TypeFile(12));
    Put(vkd752, 56, 1);
    Write(TypeFile(12), vkd752);
  }

  // Started from the system folder: the loader finds its own.
  void Start() {
    const std::wstring program = Path(L"VKD7xx.exe");
    // CreateProcessW may write into the command line it is given, so the text is kept in a
    // modifiable string. The quotes hold a path with spaces together as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    wchar_t system[MAX_PATH] = {};
    GetSystemDirectoryW(system, MAX_PATH);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    // The new handles overwrite process_, so a test that starts the loader more than once calls
    // EndLoader between the runs to close the earlier ones.
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, system,
                               &startup, &process_));
  }

  // Polls up to 200 times with 50 ms pauses, about 10 seconds, and returns null if no window came.
  // It serves for message boxes too, when a test must examine one before answering it.
  HWND WaitForDialog(const char* caption = kDialogCaption) {
    DialogSearch search{process_.dwProcessId, Wide(caption), nullptr};
    for (int i = 0; i < 200 && !search.found; ++i) {
      EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&search));
      if (!search.found) Sleep(50);
    }
    return search.found;
  }

  // Presses a button without waiting for what it starts (its boxes are answered meanwhile).
  void Press(HWND dialog, int id) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id))); }

  // The process id ties the answer to the loader started by this test. Tests check the result
  // before using it, since it holds nothing when no box was answered in time.
  std::optional<vkdtest::MessageBoxRecord> Answer(const char* captionPart, int button, std::chrono::milliseconds within = 15s) {
    return vkdtest::AnswerForeignBox(captionPart, button, within, process_.dwProcessId);
  }

  // Waits for the end, answering every box with OK; -1 when it does not end.
  int WaitForExit() {
    // Up to 300 waits of 100 ms, about 30 seconds. After -1 the process is still running, and
    // EndLoader stops it.
    for (int i = 0; i < 300; ++i) {
      if (WaitForSingleObject(process_.hProcess, 100) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_.hProcess, &code);
        return static_cast<int>(code);
      }
    }
    return -1;
  }

  // Clearing process_ at the end makes a second call return at once, so tests may call it
  // themselves before TearDown does. A loader still running is terminated; one that has ended only
  // has its handles closed.
  void EndLoader() {
    if (!process_.hProcess) return;
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

  // launch.txt of the row's recorder: command line and working folder; empty when none came.
  // The recorder may still be writing: both lines are waited for.
  std::vector<std::string> Launched(int row) {
    // Reads the file afresh on each of up to 100 passes, about 5 seconds, so a half-written record
    // is not mixed with the full one. An empty argument line still counts as a line. On a timeout
    // whatever was read is returned, so check the size before indexing.
    std::vector<std::string> lines;
    for (int i = 0; i < 100 && lines.size() < 2; ++i) {
      lines.clear();
      std::ifstream in(LaunchRecord(row).c_str());
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() < 2) Sleep(50);
    }
    return lines;
  }
  bool AnythingLaunched() {
    for (int row = 0; row < 13; ++row)
      if (vkdtest::FileExists(LaunchRecord(row))) return true;
    return false;
  }

  std::wstring folder_;
  PROCESS_INFORMATION process_{};
  std::unique_ptr<vkdtest::SimControl> sim_;
};

// Nothing is prepared, so the loader writes default settings naming row 6 and then fails on the
// missing file of that row. The two boxes come in this order, and the settings stay on disk after
// the failed start.
TEST_F(Loader, FromAnEmptyFolderItWritesItsSettingsAndNeedsTheVkd742File)
{
  Start();
  auto unreadable = Answer(kErrorCaption, IDOK);
  ASSERT_TRUE(unreadable);
  EXPECT_EQ(unreadable->text, "Программа не может прочитать файл конфигурации и будет закрыта.  ");
  auto unrestored = Answer(kErrorCaption, IDOK);
  ASSERT_TRUE(unrestored);
  EXPECT_EQ(unrestored->text, "Программа не может восстановить конфигурацию из файла и будет закрыта.  ");
  EXPECT_EQ(WaitForExit(), 0);

  const auto settings = Read(Path(L"VKD7xx.cf_"));
  ASSERT_EQ(settings.size(), kFileSize);
  const int32_t header[] = {1, 115200, 0, 8, 0, 1, 0, 0, 6, 0, 115200, 0, 1, 0, 0, 0, 0, 0, 32000, 1, 742020020};
  // The loop covers the whole header, 21 × 4 = 84 bytes; index 8 is offset 32, the default type 6.
  for (size_t i = 0; i < std::size(header); ++i) EXPECT_EQ(At(settings, i * 4), header[i]) << "offset " << i * 4;
  EXPECT_FALSE(AnythingLaunched());
}

// The folder as the build lays out dist/: the loader's first start reads the file of the VKD742
// type its default settings name, which the build put beside it with the other configurators'
// default files, and reaches its dialog with that type chosen.
TEST_F(Loader, AFreshDistStartsToItsDialog)
{
  const std::wstring copy = folder_;
  // Pointing folder_ at the build's folder lets Path, Start and Read work there unchanged.
  folder_ = vkdtest::WinePathFromUnix(FRESH_DIST);
  struct Restore {
    std::wstring& folder;
    std::wstring kept;
    ~Restore() { folder = kept; }
  } restore{folder_, copy};
  // The run below writes this file, so the folder has to be laid out again before the test can
  // pass a second time.
  ASSERT_FALSE(vkdtest::FileExists(Path(L"VKD7xx.cf_"))) << "laid out afresh";
  const struct {
    const wchar_t* file;
    int32_t signature;
  } files[] = {{L"VKD752v020025.cfg", 752020024}, {L"VKD742v020020.cfg", 742020020}, {L"VKD741v020024.cfg", 741020024},
               {L"VKD740v020022.cfg", 740020020}, {L"VKD640v020021.cfg", 640020021}, {L"VKD750v020022.cfg", 750020022}};
  for (const auto& f : files) {
    const auto bytes = Read(Path(f.file));
    ASSERT_EQ(bytes.size(), kFileSize) << vkdtest::WideToUtf8(f.file);
    EXPECT_EQ(At(bytes, 80), f.signature) << vkdtest::WideToUtf8(f.file);
  }

  Start();
  HWND dialog = WaitForDialog();
  if (!dialog) {
    // When a box came up in place of the dialog, its text goes into the failure message.
    const auto box = Answer("", IDOK, 1s);
    FAIL() << "no dialog; " << (box ? box->text : "no box either");
  }
  EXPECT_EQ(SendDlgItemMessageW(dialog, kTypeList, CB_GETCOUNT, 0, 0), 13);
  wchar_t chosen[128] = {};
  // The list belongs to another process, yet a local buffer works: Windows carries the text of
  // this standard message across.
  SendDlgItemMessageW(dialog, kTypeList, CB_GETLBTEXT, SendDlgItemMessageW(dialog, kTypeList, CB_GETCURSEL, 0, 0),
                      reinterpret_cast<LPARAM>(chosen));
  EXPECT_EQ(vkdtest::WideToUtf8(chosen), "VKD742 - двухканальный измеритель-регулятор V02.0020...26")
      << "the type its settings name, as the VKD742 file names it too";
  Press(dialog, IDCANCEL);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_EQ(At(Read(Path(L"VKD7xx.cf_")), 32), 6) << "its default settings, written at the start";
}

TEST_F(Loader, TheDialogListsTheTypesAndCancelStartsNothing)
{
  // Only row 12 has a type file, so the start succeeds only because the settings name that row.
  Prepare(12, {12});
  const auto settingsBefore = Read(Path(L"VKD7xx.cf_"));
  const auto typeBefore = Read(TypeFile(12));
  Start();
  HWND dialog = WaitForDialog();
  ASSERT_TRUE(dialog);
  // List positions are not row numbers: position 0 is row 7 and position 1 is row 11, though row
  // 12 is also at position 12.
  const char* const order[] = {
      "VKD640 - одноканальный ПИД-регулятор V02.0021",
      "VKD640 - одноканальный ПИД-регулятор V03.0022...23",
      "VKD740 - двухканальный измеритель V01.0013",
      "VKD740 - двухканальный измеритель V01.0015...18",
      "VKD740 - двухканальный измеритель V02.0022...26",
      "VKD741 - одноканальный измеритель-регулятор V01.0013",
      "VKD741 - одноканальный измеритель-регулятор V01.0015...18",
      "VKD741 - одноканальный измеритель-регулятор V02.0024...25",
      "VKD742 - двухканальный измеритель-регулятор V01.0013",
      "VKD742 - двухканальный измеритель-регулятор V01.0015...18",
      "VKD742 - двухканальный измеритель-регулятор V02.0020...26",
      "VKD750 - одноканальный ПИД-регулятор V02.0022",
      "VKD752 - ПИД-регулятор для упр. задвижками и клапанами V02.0025"};
  HWND list = GetDlgItem(dialog, kTypeList);
  ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 13);
  for (int i = 0; i < 13; ++i) {
    wchar_t text[128] = {};
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    EXPECT_EQ(vkdtest::WideToUtf8(text), order[i]) << i;
  }
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 12) << "the last used type is preselected";
  const struct {
    int id;
    const char* text;
  } controls[] = {{kConnectButton, "Подключение прибора"}, {IDCANCEL, "Отмена"},
                  {kNetworkButton, "Сетевые параметры программы"}, {kOfflineButton, "Прибор отключен"},
                  {kManualRadio, "Выбор вручную"}, {kAutomaticRadio, "Автоматическое определение"},
                  {1180, "Тип прибора:"}};
  for (const auto& c : controls) EXPECT_EQ(vkdtest::WideToUtf8(TextOf(GetDlgItem(dialog, c.id))), c.text) << c.id;
  // The prepared type file has 0 at offset 56, so the manual choice is set; the offline button can
  // be used only in that mode.
  EXPECT_EQ(SendDlgItemMessageW(dialog, kManualRadio, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, kOfflineButton)));

  Press(dialog, IDCANCEL);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_FALSE(AnythingLaunched());
  // Both files are compared byte for byte, so even a rewritten header field would show.
  EXPECT_EQ(Read(Path(L"VKD7xx.cf_")), settingsBefore);
  EXPECT_EQ(Read(TypeFile(12)), typeBefore);
}

// "Прибор отключен" on every row: the row's configurator gets "2" and works in the loader's
// folder; the type file gets the hand-over header and keeps its records.
TEST_F(Loader, WithoutTheInstrumentEveryRowStartsItsConfiguratorWith2)
{
  for (int row = 0; row < 13; ++row) {
    SCOPED_TRACE(row);
    Prepare(row, {row});
    const auto before = Read(TypeFile(row));
    Start();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    Press(dialog, kOfflineButton);
    // Only the VKD752 row asks for its subtype before the hand-over; the answer lands at offset
    // 52.
    if (row == 12) {
      auto subtype = Answer("Определение подтипа прибора", IDNO);
      ASSERT_TRUE(subtype);
      EXPECT_EQ(subtype->buttons, (std::vector<int>{IDYES, IDNO}));
    }
    EXPECT_EQ(WaitForExit(), 0);
    // Closes this run's handles before the next pass starts another loader.
    EndLoader();
    const auto launched = Launched(row);
    ASSERT_EQ(launched.size(), 2u);
    EXPECT_EQ(launched[0], "2");
    EXPECT_EQ(Wide(launched[1].c_str()), folder_);
    const auto after = Read(TypeFile(row));
    ASSERT_EQ(after.size(), kFileSize);
    EXPECT_EQ(At(after, 32), row);
    EXPECT_EQ(At(after, 48), 0) << "not connected";
    EXPECT_EQ(At(after, 52), row == 12 ? 1 : 0) << "'Нет' asks for the analog output set";
    EXPECT_EQ(At(after, 80), 1000 + row) << "the signature is the file's own";
    // The comparison begins after the header, whose fields the hand-over may change; the records
    // must come through untouched.
    EXPECT_TRUE(std::equal(after.begin() + kHeaderSize, after.end(), before.begin() + kHeaderSize));
    DeleteFileW(LaunchRecord(row).c_str());
  }
}

// The settings name no type: row 12 is preselected, and its file is read before the loader
// writes into it, so the VKD752 file never receives the settings file's header.
TEST_F(Loader, APreselectedRowsFileIsReadBeforeItIsWritten)
{
  // No row has number 99, so the preselection cannot come from the settings. The two files also
  // differ in signature and marker: a header taken from the wrong one would show 742020020 at
  // offset 80.
  Write(Path(L"VKD7xx.cf_"), ConfigBytes(99, 742020020, "S"));
  Write(TypeFile(12), ConfigBytes(12, 752020024, "T12"));
  Start();
  HWND dialog = WaitForDialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(SendDlgItemMessageW(dialog, kTypeList, CB_GETCURSEL, 0, 0), 12);
  Press(dialog, kOfflineButton);
  ASSERT_TRUE(Answer("Определение подтипа прибора", IDYES));
  EXPECT_EQ(WaitForExit(), 0);
  const auto vkd752 = Read(TypeFile(12));
  EXPECT_EQ(At(vkd752, 80), 752020024);
  EXPECT_EQ(At(vkd752, 32), 12);
  EXPECT_EQ(RecordValue(vkd752, 3), "T12");
  EXPECT_EQ(Launched(12).at(0), "2");
}

TEST_F(Loader, AManualChoiceIsCheckedAgainstTheInstrument)
{
  Prepare(12, {12});
  Start();
  HWND dialog = WaitForDialog();
  ASSERT_TRUE(dialog);
  Press(dialog, kConnectButton);
  auto identity = Answer(kInstrumentCaption, IDOK);
  ASSERT_TRUE(identity);
  EXPECT_EQ(identity->text, "Идентификатор прибора\tВКД752\t\t\nВерсия программы\t\tV02.0025\t\t\n\n");
  EXPECT_EQ(WaitForExit(), 0);
  // The argument is "1" after the instrument has been checked, against "2" for work without it.
  EXPECT_EQ(Launched(12), (std::vector<std::string>{"1", vkdtest::WideToUtf8(folder_)}));
  const auto vkd752 = Read(TypeFile(12));
  EXPECT_EQ(At(vkd752, 48), 1) << "connected instrument checked";
  EXPECT_EQ(At(vkd752, 56), 0) << "manual choice";
  // Had the reply been stored, this record would hold the instrument's name instead of the
  // prepared marker; the automatic case of row 6 shows that outcome.
  EXPECT_EQ(RecordValue(vkd752, kDev), "T12") << "a PID regulator's records stay as they were";
  EXPECT_EQ(At(Read(Path(L"VKD7xx.cf_")), 48), 1);
}

// The boxes that show the instrument's name and version carry the family's long caption: each
// box is wide enough to show it whole, and stays on the screen.
TEST_F(Loader, TheInstrumentBoxesShowTheirCaptionWhole)
{
  const struct {
    const char* what;
    bool automatic;
    const char* ver;
  } cases[] = {
      {"found automatically", true, "V02.0025"},
      {"a manual choice checked", false, "V02.0025"},
      {"an unsupported version", false, "V02.0023"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare(12, {12});
    // This has to follow Prepare, which has just written the mode back to manual.
    if (c.automatic) AutomaticModeChosenLastTime();
    sim_->Set("ver", c.ver);
    Start();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    Press(dialog, kConnectButton);
    // The box is found without being answered, because it must stay open while its caption and
    // position are measured.
    HWND box = WaitForDialog(kInstrumentCaption);
    ASSERT_TRUE(box);
    const int textWidth = CaptionTextWidth(box), room = CaptionBarRoom(box);
    EXPECT_LE(textWidth, room) << "the caption needs " << textWidth << " px, its bar has " << room;
    RECT placed{};
    GetWindowRect(box, &placed);
    EXPECT_GE(placed.left, 0);
    EXPECT_LE(placed.right, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_TRUE(Answer(kInstrumentCaption, IDNO));
    // The loader is stopped here instead of awaited: after "No" to an unsupported version its
    // dialog stays open, and it would not end by itself.
    EndLoader();
    DeleteFileW(LaunchRecord(12).c_str());
  }
}

// A version the chosen row does not list: the warning advises an update from the maker's site
// when the settings file beside the loader names one, and without a site otherwise.
TEST_F(Loader, TheUnsupportedVersionWarningNamesTheMakersSiteOnlyWhereItIsSet)
{
  const struct {
    const char* settings;  // codes.ini beside the loader; null: none
    const char* advice;
  } cases[] = {
      {nullptr, "Обновите Конфигуратор, возможна некорректная работа с прибором."},
      {"[Maker]\r\nMakerSite=\r\n", "Обновите Конфигуратор, возможна некорректная работа с прибором."},
      {"[Maker]\r\nMakerSite=www.vkd.example\r\n",
       "Обновите Конфигуратор на сайте www.vkd.example, возможна некорректная работа с прибором."},
  };
  // Row 12 lists V02.0025, so this version brings up the warning in all three cases.
  sim_->Set("ver", "V02.0023");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no settings file");
    Prepare(12, {12});
    // Removes the settings of the case before, so that the null case really runs without the file.
    DeleteFileW(Path(L"codes.ini").c_str());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // loader starts.
    if (c.settings) std::ofstream(Path(L"codes.ini").c_str()) << c.settings;
    Start();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    Press(dialog, kConnectButton);
    auto warning = Answer(kInstrumentCaption, IDNO);
    ASSERT_TRUE(warning);
    EXPECT_EQ(warning->text, std::string("Идентификатор прибора\tВКД752\t\t\nВерсия программы\t\tV02.0023\t\t\n\n"
                                         "ВНИМАНИЕ! Данная версия не поддерживается Конфигуратором.\n") +
                                 c.advice + "\nПродолжить работу с прибором?\n");
    // Refusing to go on leads back to the dialog, which has to be cancelled for the loader to end.
    Press(dialog, IDCANCEL);
    EXPECT_EQ(WaitForExit(), 0);
    EndLoader();
    EXPECT_FALSE(AnythingLaunched());
  }
}

TEST_F(Loader, AnotherInstrumentOrNoneKeepsTheDialogOpen)
{
  Prepare(12, {12});
  Start();
  HWND dialog = WaitForDialog();
  ASSERT_TRUE(dialog);

  // The instrument still answers, but with the name of another family than the chosen row 12, so
  // this is a mismatch and not a missing reply.
  sim_->Set("dev", "VKD742");
  Press(dialog, kConnectButton);
  auto wrong = Answer(kErrorCaption, IDOK);
  ASSERT_TRUE(wrong);
  EXPECT_EQ(wrong->text, "Подключенный прибор не соответствует выбранному типу.  ");

  sim_->Fault("silent");
  Press(dialog, kConnectButton);
  // A longer limit than the usual 15 seconds, because the loader first has to wait for replies
  // that never come.
  auto question = Answer(kErrorCaption, IDNO, 30s);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->text, "Прибор не обнаружен. Настроить сетевые параметры?  ");
  // Gives the loader time to close its dialog if the answer were to close it; checking at once
  // could pass too early.
  Sleep(300);
  EXPECT_TRUE(IsWindow(dialog)) << "the dialog stays";
  Press(dialog, IDCANCEL);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_FALSE(AnythingLaunched());
}

// The check's reads go through the family's transaction: what the line spoils is tried again
// (a reply to another request among it, which is never taken for the value); what the reply
// says or fails is reported once, naming the parameter, and counts as no reply.
TEST_F(Loader, TheLinkRetriesWhatTheLineSpoilsAndReportsTheRest)
{
  // The last number tells a retry from a refusal: 2 means the same request was sent again after
  // the fault, 1 means the first bad reply settled the matter.
  const struct {
    const char* fault;
    const char* report;  // the box, or null: the check goes on
    int devRequests;
  } cases[] = {
      {"garble 1", nullptr, 2},
      {"short 1 8", nullptr, 2},
      {"hash 1", nullptr, 2},
      {"crc 1", "CRC Ошибка контрольной суммы.   Параметр - dev  ", 1},
      {"addr 1", "Addr Ошибка адреса в ответе от прибора.   Параметр - dev  ", 1},
      {"error 2 * 1", "PDOT Задано положение точки, превышающее 3.   Параметр - dev  ", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    Prepare(12, {12});
    Start();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    // Drops the frames recorded so far and sets the fault only once the dialog is up, so the count
    // covers this check alone and the fault meets its first request.
    sim_->Clear();
    sim_->Fault(c.fault);
    Press(dialog, kConnectButton);
    if (c.report) {
      auto report = Answer("VKD640, VKD7xx  Ошибка", IDOK);
      ASSERT_TRUE(report);
      // The caption is compared once more in full, because Answer is given only a part to look
      // for. It differs from kErrorCaption in the capital letter of its last word.
      EXPECT_EQ(report->caption, "VKD640, VKD7xx  Ошибка");
      EXPECT_EQ(report->text, c.report);
      auto question = Answer(kErrorCaption, IDNO);
      ASSERT_TRUE(question);
      EXPECT_EQ(question->text, "Прибор не обнаружен. Настроить сетевые параметры?  ");
      Press(dialog, IDCANCEL);
    } else {
      auto identity = Answer(kInstrumentCaption, IDOK);
      ASSERT_TRUE(identity);
      EXPECT_EQ(identity->text, "Идентификатор прибора\tВКД752\t\t\nВерсия программы\t\tV02.0025\t\t\n\n");
    }
    EXPECT_EQ(WaitForExit(), 0);
    EndLoader();
    std::vector<std::string> requests;
    for (const auto& frame : sim_->Frames())
      if (frame.dir == "rx") requests.push_back(frame.text);
    ASSERT_FALSE(requests.empty());
    // The first frame received is the request for dev, so equal frames are its repeats. A retry
    // gives 2; requests for other parameters have other texts and are not counted.
    EXPECT_EQ(std::count(requests.begin(), requests.end(), requests.front()), c.devRequests);
    if (!c.report) {
      EXPECT_EQ(Launched(12).at(0), "1");
      EXPECT_EQ(RecordValue(Read(TypeFile(12)), kDev), "T12") << "a PID regulator's records stay";
      DeleteFileW(LaunchRecord(12).c_str());
    } else {
      EXPECT_FALSE(AnythingLaunched());
    }
    // TearDown runs only after the last case, so the fault is removed here before the next loader
    // starts.
    sim_->Fault("clear");
  }
}

TEST_F(Loader, AutomaticIdentificationFindsEachFamily)
{
  struct Case {
    const char* what;
    const char* dev;
    const char* ver;
    int row;
    const char* shownName;
    bool listed;
    bool withRow11Program;
  } cases[] = {
      {"VKD742 V02: whole file with its replies", "  " CYR "742", "V02.0025", 6, "ВКД742", true, true},
      {"VKD742 V01", "VKD742  ", "V01.0018", 5, "VKD742", true, true},
      {"VKD752, unsupported version", "  " CYR "752", "V02.0023", 12, "ВКД752", false, true},
      {"VKD640 V03 chooses row 11", "  " CYR "640", "V03.0022", 11, "ВКД640", true, true},
      // A folder without row 11's configurator: the V02 row serves it after the warning.
      {"VKD640 V03 without row 11's program", "  " CYR "640", "V03.0023", 7, "ВКД640", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::wstring row11Program = Path(Wide(kModelFolders[11]) + L"\\VKD7xx.exe");
    if (!c.withRow11Program) {
      // The program is not put back for later cases, so the case without it has to stay last in
      // the table.
      ASSERT_TRUE(DeleteFileW(row11Program.c_str()));
    }
    // Row 12's file is needed in every case because the settings name it and the mode is read from
    // it. When the found row is 12 as well, the file is simply written twice.
    Prepare(12, {12, c.row});
    AutomaticModeChosenLastTime();
    sim_->Set("dev", c.dev);
    sim_->Set("ver", c.ver);
    Start();
    HWND dialog = WaitForDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(SendDlgItemMessageW(dialog, kAutomaticRadio, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, kTypeList)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, kOfflineButton)));
    Press(dialog, kConnectButton);
    auto asked = Answer(kInstrumentCaption, IDYES);
    ASSERT_TRUE(asked);
    // Searching backwards from position 0 can match only at the start, so 0 means that the text
    // begins with this name and version; the warning may follow.
    EXPECT_EQ(asked->text.rfind("Идентификатор прибора\t" + std::string(c.shownName) + "\t\t\nВерсия программы\t\t" + c.ver, 0), 0u)
        << asked->text;
    EXPECT_EQ(asked->text.find("ВНИМАНИЕ!") == std::string::npos, c.listed) << asked->text;
    // The check of a V01 row reads the flash version, which this instrument does not know.
    if (c.row < 6) Answer("Ошибка", IDOK, 10s);
    EXPECT_EQ(WaitForExit(), 0);
    EndLoader();
    EXPECT_EQ(Launched(c.row).at(0), "1");
    const auto type = Read(TypeFile(c.row));
    EXPECT_EQ(At(type, 32), c.row);
    EXPECT_EQ(At(type, 48), 1);
    EXPECT_EQ(At(type, 56), 1) << "found automatically";
    EXPECT_EQ(At(type, 60), c.listed ? 0 : 1) << "emergency mode after the warning";
    EXPECT_EQ(At(type, 0), 6) << "the port it was found on";
    if (c.row == 6) {
      // The reply is two spaces, three Cyrillic letters and "742"; without its first two
      // characters just CYR "742" is left. Row 6 takes the replies into its records, unlike the
      // PID regulator rows.
      EXPECT_EQ(RecordValue(type, kDev), CYR "742") << "the instrument's name from its third character";
      EXPECT_EQ(RecordValue(type, kVer), "V02.0025");
    }
    // Row 11's configurator may have run only in the case that chose it; in the last case its
    // program is gone and row 7 serves instead.
    EXPECT_FALSE(vkdtest::FileExists(LaunchRecord(11)) && c.row != 11);
    DeleteFileW(LaunchRecord(c.row).c_str());
  }
}

TEST_F(Loader, AutomaticIdentificationOfAnUnknownInstrumentKeepsTheDialogOpen)
{
  Prepare(12, {12});
  AutomaticModeChosenLastTime();
  // Taken before the start, so any write during start-up or identification would show in the
  // comparison below.
  const auto before = Read(Path(L"VKD7xx.cf_"));
  sim_->Set("dev", "  TRM999");
  Start();
  HWND dialog = WaitForDialog();
  ASSERT_TRUE(dialog);
  Press(dialog, kConnectButton);
  auto refused = Answer(kErrorCaption, IDOK);
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->text, "Подключенный прибор Конфигуратором не поддерживается.  ");
  Sleep(300);
  EXPECT_TRUE(IsWindow(dialog));
  EXPECT_EQ(Read(Path(L"VKD7xx.cf_")), before) << "no file is written";
  Press(dialog, IDCANCEL);
  EXPECT_EQ(WaitForExit(), 0);
  EXPECT_FALSE(AnythingLaunched());
}

// No loader starts beside a window of the family's class.
TEST_F(Loader, NeverStartsBesideAnotherProgramOfTheFamily)
{
  WNDCLASSW family{};
  family.lpfnWndProc = DefWindowProcW;
  family.hInstance = GetModuleHandleW(nullptr);
  family.lpszClassName = L"VKD7xx";
  RegisterClassW(&family);
  // The window is created without being shown, so the loader has to notice it by its class and not
  // by what is visible on the screen.
  HWND running = CreateWindowW(L"VKD7xx", L"VKD752", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               family.hInstance, nullptr);
  ASSERT_TRUE(running);
  // With these files the loader would otherwise reach its dialog and stay there, so its ending
  // without any input shows that the window stopped it.
  Prepare(12, {12});
  Start();
  EXPECT_EQ(WaitForExit(), 0);
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  // Left in place, it would also keep the loader from starting in later tests.
  DestroyWindow(running);
  UnregisterClassW(L"VKD7xx", family.hInstance);
  EXPECT_FALSE(AnythingLaunched());
  EXPECT_EQ(RecordValue(Read(Path(L"VKD7xx.cf_")), 3), "S") << "nothing was read or written";
}

}  // namespace
