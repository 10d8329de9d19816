// Window and file utilities of the link, and the printable form of the port
// trace.
#include "link/port_trace.h"
#include "link/serial_port.h"
#include "winui/system_error_box.h"
#include "winui/window_utils.h"
#include "link_port_utils_ids.h"
#include "msgbox_watcher.h"
#include "tool_text.h"
#include "utf8.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

using namespace std::chrono_literals;
using vkdtest::MessageBoxWatcher;
using vkdtest::WideToUtf8;

namespace {

// The count is the number of leading bytes to compare, so it can hide a difference further on.
struct DifferenceCase {
    const char* a;
    const char* b;
    size_t count;
    int expected;
};

// For "abc" and "abd" a count of 3 gives position 3, a count of 2 gives 0 because the difference
// lies beyond it, and a count of 0 gives -1. Callers must therefore not take every non-zero result
// for a position.
TEST(FindFirstDifference, GivesOneBasedPositionZeroWhenEqualMinusOneWhenEmpty)
{
    const DifferenceCase cases[] = {
        {"abc", "abd", 3, 3},
        {"abc", "abd", 2, 0},
        {"abc", "abd", 0, -1},
        {"xbc", "abc", 3, 1},
        {"abc", "abc", 3, 0},
    };
    for (const DifferenceCase& c : cases)
        EXPECT_EQ(FindFirstDifference(c.a, c.b, c.count), c.expected) << c.a << " / " << c.b << " / " << c.count;

    // A difference in the high bit of a byte counts: the bytes are compared unsigned.
    const unsigned char left[] = {0x01, 0x80};
    const unsigned char right[] = {0x01, 0x00};
    EXPECT_EQ(FindFirstDifference(left, right, 2), 2);
}

// The buffer is filled with asterisks first, so a missing terminator would show. Each byte takes
// two digits and the text ends with a zero: 2 bytes need 5 characters, 4 bytes need 9.
TEST(FormatHexBytes, WritesUpperCaseDigitsHighNibbleFirstAndNothingForNoBytes)
{
    const unsigned char bytes[] = {0x0A, 0xFF, 0x00, 0x5C};
    char text[16];
    std::memset(text, '*', sizeof text);
    FormatHexBytes(text, bytes, 2);
    EXPECT_STREQ(text, "0AFF");

    FormatHexBytes(text, bytes, 4);
    EXPECT_STREQ(text, "0AFF005C");

    // With no bytes not even a terminator is written, so a caller that may pass 0 has to prepare
    // the buffer itself.
    std::memset(text, '*', sizeof text);
    FormatHexBytes(text, bytes, 0);
    EXPECT_EQ(text[0], '*') << "no bytes must leave the text untouched";
}

// The halves are taken before subtracting, which can differ by a pixel from halving the
// difference: on a screen 1366 wide, 683 - 389 = 294, while (1366 - 779) / 2 would give 293.
TEST(ComputeCenteredPosition, HalvesScreenAndWindowEachRoundingDown)
{
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int x = 0;
    int y = 0;
    // 779 x 634: the odd width loses its half pixel on the window's side.
    ComputeCenteredPosition(779, 634, &x, &y);
    EXPECT_EQ(x, screenWidth / 2 - 389);
    EXPECT_EQ(y, screenHeight / 2 - 317);

    // A window larger than the screen goes above and left of the origin.
    ComputeCenteredPosition(screenWidth + 2, screenHeight + 2, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

// --- embedded resources ---

class ExtractResource : public ::testing::Test {
protected:
    // The process id in the name keeps test programs running at the same time apart. Deleting
    // first matters for CREATE_NEW, which fails on a file left by an aborted run.
    void SetUp() override
    {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path_ = std::wstring(folder) + L"vkd_extract_" + std::to_wstring(GetCurrentProcessId()) + L".bin";
        DeleteFileW(path_.c_str());
    }
    void TearDown() override { DeleteFileW(path_.c_str()); }

    // The marker for a missing file differs from the empty string, so a file that was created but
    // not filled is not mistaken for none. The 256 bytes are ample for the contents used here.
    std::string ReadFileBytes() const
    {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return "<missing>";
        char buffer[256];
        DWORD got = 0;
        ReadFile(file, buffer, sizeof buffer, &got, nullptr);
        CloseHandle(file);
        return std::string(buffer, got);
    }

    // The file is opened without sharing, so the handle must be closed before the extraction under
    // test tries the same path.
    void WriteFileBytes(const std::string& bytes) const
    {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    std::wstring path_;
};

// The length is given explicitly because the data contains a zero byte, at which a plain literal
// would end. 3 letters, 3 control bytes and 7 letters make 13.
const std::string kEmbeddedBytes("VKD\0\1\2payload", 13);

TEST_F(ExtractResource, WritesEveryByteOfTheResource)
{
    EXPECT_EQ(ExtractResourceToFile(GetModuleHandleW(nullptr), path_.c_str(), CREATE_NEW, kEmbeddedFileResource,
                                    RT_RCDATA),
              0u);
    EXPECT_EQ(ReadFileBytes(), kEmbeddedBytes);
}

// The creation mode is handed through by the caller and decides what happens to an existing file;
// the failure comes back as the system's error code, where 0 means success.
TEST_F(ExtractResource, CreateNewOnAnExistingFileFailsAndLeavesItAlone)
{
    WriteFileBytes("kept");
    EXPECT_EQ(ExtractResourceToFile(GetModuleHandleW(nullptr), path_.c_str(), CREATE_NEW, kEmbeddedFileResource,
                                    RT_RCDATA),
              static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(ReadFileBytes(), "kept");

    // CREATE_ALWAYS replaces it.
    EXPECT_EQ(ExtractResourceToFile(GetModuleHandleW(nullptr), path_.c_str(), CREATE_ALWAYS,
                                    kEmbeddedFileResource, RT_RCDATA),
              0u);
    EXPECT_EQ(ReadFileBytes(), kEmbeddedBytes);
}

// CREATE_ALWAYS would create or empty the file, so its absence shows that the resource is looked
// up before the file is touched. Either lookup error is accepted.
TEST_F(ExtractResource, MissingResourceGivesTheErrorAndCreatesNoFile)
{
    const DWORD error = ExtractResourceToFile(GetModuleHandleW(nullptr), path_.c_str(), CREATE_ALWAYS,
                                              kMissingResource, RT_RCDATA);
    EXPECT_TRUE(error == ERROR_RESOURCE_NAME_NOT_FOUND || error == ERROR_RESOURCE_TYPE_NOT_FOUND) << error;
    EXPECT_EQ(ReadFileBytes(), "<missing>");
}

// --- tooltips ---

TEST(CreateControlTooltips, OneToolPerChildWithTheStringOfItsControlId)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND window = CreateWindowExW(0, L"STATIC", L"tips", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr,
                                  instance, nullptr);
    ASSERT_TRUE(window);
    // The third id has no string in the resources. It still gets a tool, which is why the count
    // below is 3, but its text is empty.
    const int ids[] = {kTipButtonOk, kTipButtonLong, kTipButtonNoString};
    std::vector<HWND> children;
    // The children have to exist before the tooltip is made, since one tool is added for each
    // child found. For a child window the menu argument carries the control id, which is also the
    // id of its string.
    for (int i = 0; i < 3; ++i) {
        children.push_back(CreateWindowExW(0, L"BUTTON", L"b", WS_CHILD | WS_VISIBLE, 10, 10 + 30 * i, 80, 25,
                                           window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ids[i])), instance,
                                           nullptr));
    }

    HWND tooltip = CreateControlTooltips(window, instance);
    ASSERT_TRUE(tooltip);
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);
    // Setting a maximum width is what lets a tooltip break a long text into several lines.
    EXPECT_EQ(SendMessageW(tooltip, TTM_GETMAXTIPWIDTH, 0, 0), 400);
    EXPECT_EQ(GetWindow(tooltip, GW_OWNER), window);
    EXPECT_TRUE(GetWindowLongW(tooltip, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongW(tooltip, GWL_STYLE) & TTS_NOPREFIX);
    EXPECT_TRUE(GetWindowLongW(tooltip, GWL_STYLE) & TTS_ALWAYSTIP);

    EXPECT_EQ(WideToUtf8(ToolText(tooltip, window, children[0])), "Считать параметр");
    EXPECT_EQ(WideToUtf8(ToolText(tooltip, window, children[1])), "Записать все параметры в прибор");
    EXPECT_EQ(ToolText(tooltip, window, children[2]), L"");

    // Destroyed before its owner, as destroying the owner would take the tooltip with it and leave
    // this handle invalid.
    DestroyWindow(tooltip);
    DestroyWindow(window);
}

// --- boxes ---

TEST(ShowAsciiMessage, PlainOkBoxCaptionedAsciiString)
{
    MessageBoxWatcher watcher;
    EXPECT_EQ(ShowAsciiMessage(nullptr, L"Failed to form parcel to send.  "), IDOK);
    const auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "ASCII string");
    EXPECT_EQ(box->text, "Failed to form parcel to send.  ");
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
}

TEST(ShowSystemErrorDescription, KnownAndUnknownCodes)
{
    MessageBoxWatcher watcher;
    // The result is greater than 0 when the system has a text for the code and 0 when it has none.
    EXPECT_GT(ShowSystemErrorDescription(ERROR_FILE_NOT_FOUND), 0);
    auto box = watcher.WaitForBox(0, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "Error description");
    // Only the beginning is compared, since the description itself depends on the language of the
    // system. The size check that follows makes sure that some description was added.
    EXPECT_EQ(box->text.rfind("Error code: 2        Hex: 0x2\nDescription: ", 0), 0u) << box->text;
    EXPECT_GT(box->text.size(), std::strlen("Error code: 2        Hex: 0x2\nDescription: "));

    // Code 0 takes the thread's last error.
    SetLastError(ERROR_ACCESS_DENIED);
    ShowSystemErrorDescription(0);
    box = watcher.WaitForBox(1, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text.rfind("Error code: 5        Hex: 0x5\n", 0), 0u) << box->text;

    // A customer code (bit 29) has no system text.
    EXPECT_EQ(ShowSystemErrorDescription(0x2000ABCD), 0);
    box = watcher.WaitForBox(2, 5s);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->caption, "No error description");
    // The same code in both notations: 0x20000000 is 536870912 and 0xABCD is 43981, together
    // 536914893.
    EXPECT_EQ(box->text, "Unknown error: 536914893        Hex: 0x2000ABCD");
}

// --- port trace ---

TEST(PortTrace, RecordsOnlyWhileOnAndPrintsControlCharactersEscaped)
{
    // Switched off explicitly, as the trace is shared by the whole program and this test must not
    // depend on what ran before.
    EnablePortTrace(false);
    RecordPortEvent("purge");
    EXPECT_TRUE(PortTraceEntries().empty());

    EnablePortTrace(true);
    RecordPortEvent("purge");
    const char frame[] = "#HG\r\x01\"";
    // The 6 leaves out the terminating zero of the literal. The carriage return has its short
    // escape, while 0x01 and the quotation mark are written as hex; escaping the quotation mark
    // keeps it from ending a quoted text early.
    RecordPortEvent(DescribePortBytes(frame, 6));
    EXPECT_EQ(PortTraceEntries(), (std::vector<std::string>{"purge", "#HG\\r\\x01\\x22"}));

    EnablePortTrace(true);  // switching on again starts afresh
    EXPECT_TRUE(PortTraceEntries().empty());
    EnablePortTrace(false);
}

}  // namespace
