// Answers message boxes so that unattended test runs never stop on a modal question.
//
// A message box here is a visible top-level dialog (class "#32770") made only of statics and push
// buttons, one static holding the message (id 0xFFFF on Windows and Wine). Other top-level dialogs
// (progress, settings, anything with edits, lists or bars) are left alone.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace vkdtest {

struct MessageBoxRecord {
    std::string caption;                          // UTF-8
    std::string text;                             // UTF-8, the message itself
    std::vector<int> buttons;                     // ids of the box's buttons (IDOK, IDYES ...)
    int answer = 0;                               // id of the button pressed
    DWORD processId = 0;                          // process and thread that own the box
    DWORD threadId = 0;
    std::chrono::steady_clock::time_point seenAt;
};

// Watches the current process (every thread) from its own thread, polling every 20 ms. Each box
// is recorded once and answered at once: with the next queued answer if there is one, else with
// the default answer. An answer the box has no button for is replaced by the box's default push
// button (else its first button): posting an absent id would end the box with a value it cannot
// return, and leaving it open would hang the test.
class MessageBoxWatcher {
public:
    explicit MessageBoxWatcher(int defaultAnswer = IDOK);
    ~MessageBoxWatcher();  // stops the thread; boxes shown afterwards are not answered

    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    void SetDefaultAnswer(int buttonId);
    // Runs `action` on the watcher's thread for each box once it is seen and before it is
    // answered: what the program shows behind an open box, as the user sees it then.
    void WhileBoxOpen(std::function<void(const MessageBoxRecord&)> action);
    void QueueAnswer(int buttonId);
    void QueueAnswers(std::initializer_list<int> buttonIds);

    // Box number `index` (0-based, counted since construction or the last Clear), waiting up to
    // `timeout` for it to appear. nullopt on time-out.
    std::optional<MessageBoxRecord> WaitForBox(std::size_t index, std::chrono::milliseconds timeout);
    std::vector<MessageBoxRecord> Boxes() const;
    std::size_t Count() const;

    // Forgets the recorded boxes and the answers still queued; boxes already on screen are not
    // recorded again.
    void Clear();

private:
    void Run();
    void Poll();
    int NextAnswer();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    int defaultAnswer_;
    std::deque<int> queuedAnswers_;
    std::function<void(const MessageBoxRecord&)> whileOpen_;
    std::vector<MessageBoxRecord> boxes_;
    std::set<HWND> handled_;  // boxes answered and maybe still closing; owned by the thread
    std::map<HWND, std::chrono::steady_clock::time_point> textless_;  // shown before their text
    std::thread thread_;
};

// Waits up to `timeout` for a message box of another process whose caption contains
// `captionPart` (UTF-8; empty matches any), of process `processId` if non-zero, presses
// `buttonId` (replaced as above when the box lacks it) and waits up to 2 s for the box to close,
// so that a second call does not find the same box. nullopt on time-out.
std::optional<MessageBoxRecord> AnswerForeignBox(std::string_view captionPart, int buttonId,
                                                 std::chrono::milliseconds timeout,
                                                 DWORD processId = 0);
// Full Windows path of the program process `processId` runs ("" when it cannot be read).
std::wstring ProgramOfProcess(DWORD processId);

// The same for a box of whichever process runs the program `programPath` (a full Windows
// path, compared without regard to case): for a program started through another one.
std::optional<MessageBoxRecord> AnswerForeignBoxOfProgram(std::string_view captionPart, int buttonId,
                                                          std::chrono::milliseconds timeout,
                                                          const std::wstring& programPath);

}  // namespace vkdtest
