/*
 * Finds message boxes on the screen, records what they say and presses a button in them.
 * MessageBoxWatcher does this for the current process on its own thread, while the AnswerForeign
 * functions do it for other processes on the caller's thread. Both take the same path:
 * VisibleDialogs lists candidates, MessageBoxParts sorts out real message boxes, SettledRecord
 * waits for the text, and ChooseButton and Press answer. In the watcher, mutex_ guards the
 * answers, the action, the records and the stop flag, whereas handled_ and textless_ belong to its
 * thread and need no lock.
 */
#include "msgbox_watcher.h"

#include "utf8.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <functional>

namespace vkdtest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPollInterval = std::chrono::milliseconds(20);
constexpr auto kForeignCloseWait = std::chrono::seconds(2);
// A box may be visible for a moment before its text is set; an empty text is taken as the
// box's own only after this long.
constexpr auto kTextSettleTime = std::chrono::milliseconds(500);
constexpr UINT kTextTimeoutMs = 1000;  // a hung owner thread must not stall the watcher
constexpr int kMessageTextId = 0xFFFF;

bool HasClass(HWND window, const wchar_t* name)
{
    wchar_t className[64] = {};
    return GetClassNameW(window, className, 64) > 0 && lstrcmpiW(className, name) == 0;
}

// WM_GETTEXT rather than GetWindowText: the latter does not read the controls of another process.
// nullopt when the window's thread did not answer in time (busy making the box on a loaded
// machine): the text is unknown, not empty.
std::optional<std::wstring> TryReadText(HWND window)
{
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTextTimeoutMs, &length))
        return std::nullopt;
    // One more for the terminator, which WM_GETTEXT counts in the buffer size but not in its
    // result.
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, kTextTimeoutMs, &copied))
        return std::nullopt;
    // The text may change between the two messages, so the shorter length counts; this also drops
    // the terminator.
    text.resize(std::min<size_t>(copied, length));
    return text;
}

// For uses where an unreadable text may pass as empty: the window then fails the test and is
// looked at again in the next round.
std::wstring ReadText(HWND window)
{
    return TryReadText(window).value_or(std::wstring());
}

bool IsPictureStatic(HWND control)
{
    const LONG type = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
    return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE;
}

// As returned by MessageBoxParts, `text` is set and `buttons` has at least one entry; ChooseButton
// relies on that.
struct BoxParts {
    HWND text = nullptr;
    std::vector<HWND> buttons;
};

std::optional<BoxParts> MessageBoxParts(HWND dialog)
{
    if (!IsWindowVisible(dialog) || !HasClass(dialog, L"#32770"))
        return std::nullopt;
    BoxParts parts;
    HWND fallbackText = nullptr;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (HasClass(child, L"Button")) {
            parts.buttons.push_back(child);
        } else if (HasClass(child, L"Static")) {
            if (IsPictureStatic(child))
                continue;
            // The first static with the message id wins, even while it is still empty. Without
            // one, the first static that already has text stands in, so such a box is not
            // recognised until its text is there.
            if (GetDlgCtrlID(child) == kMessageTextId && !parts.text)
                parts.text = child;
            else if (!fallbackText && !ReadText(child).empty())
                fallbackText = child;
        } else {
            return std::nullopt;  // an edit, list, bar ...: an application dialog
        }
    }
    if (!parts.text)
        parts.text = fallbackText;
    // Also met by a dialog still being built; a later poll sees it complete.
    if (!parts.text || parts.buttons.empty())
        return std::nullopt;
    return parts;
}

HWND ChooseButton(const BoxParts& parts, int wanted)
{
    for (HWND button : parts.buttons)
        if (GetDlgCtrlID(button) == wanted)
            return button;
    for (HWND button : parts.buttons)
        if ((GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return button;
    return parts.buttons.front();
}

// nullopt while the caption or the message cannot be read yet.
std::optional<MessageBoxRecord> Describe(HWND dialog, const BoxParts& parts)
{
    const auto caption = TryReadText(dialog);
    // If the caption could not be read, the message is not tried: that would risk a second full
    // time-out on the same busy thread.
    const auto text = caption ? TryReadText(parts.text) : std::nullopt;
    if (!text)
        return std::nullopt;
    MessageBoxRecord record;
    record.caption = WideToUtf8(*caption);
    record.text = WideToUtf8(*text);
    for (HWND button : parts.buttons)
        record.buttons.push_back(GetDlgCtrlID(button));
    record.threadId = GetWindowThreadProcessId(dialog, &record.processId);
    // The moment of this reading, which can be later than the box's first appearance. `answer` is
    // still 0 here and is filled in by the caller.
    record.seenAt = Clock::now();
    return record;
}

// The box's record once its text is there, or once it has been without one for
// kTextSettleTime since `firstSeen` first met it; nullopt while it may still get its text.
std::optional<MessageBoxRecord> SettledRecord(HWND dialog, const BoxParts& parts,
                                              std::map<HWND, Clock::time_point>& firstSeen)
{
    auto record = Describe(dialog, parts);
    if (!record)
        return std::nullopt;
    if (record->text.empty()) {
        // emplace keeps an existing entry, so the time of the first sighting survives later polls:
        // a box first met empty at 0 ms is accepted as empty from 500 ms on. A text that could not
        // be read does not start this clock.
        const auto seen = firstSeen.emplace(dialog, Clock::now()).first->second;
        if (Clock::now() - seen < kTextSettleTime)
            return std::nullopt;
    }
    return record;
}

// Posted, not sent: the watcher never waits on the box's thread, which may itself be waiting.
void Press(HWND dialog, HWND button)
{
    // The same message the button would send its dialog when clicked, handle included.
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Chooses and presses in one go, for foreign boxes. Poll keeps the two apart because it must store
// the record in between.
int Press(HWND dialog, const BoxParts& parts, int wanted)
{
    HWND button = ChooseButton(parts, wanted);
    Press(dialog, button);
    return GetDlgCtrlID(button);
}

struct DialogSearch {
    std::function<bool(DWORD processId)> ownerWanted;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND window, LPARAM param)
{
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (search.ownerWanted(owner) && IsWindowVisible(window) && HasClass(window, L"#32770"))
        search.found.push_back(window);
    // Goes on to the last window, since several boxes can be open at once.
    return TRUE;
}

// Owned dialogs are top-level windows too, so boxes of every thread and owner show up here.
std::vector<HWND> VisibleDialogs(std::function<bool(DWORD processId)> ownerWanted)
{
    DialogSearch search{std::move(ownerWanted), {}};
    // EnumWindows returns after the last callback, so a pointer to the local `search` is enough.
    // The handles are a snapshot: a dialog closed meanwhile fails the visibility test in
    // MessageBoxParts.
    EnumWindows(CollectDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

// The thread starts inside the initialiser list. That works because thread_ is declared last in
// the class, so the members Run uses are built before it.
MessageBoxWatcher::MessageBoxWatcher(int defaultAnswer)
    : defaultAnswer_(defaultAnswer), thread_([this] { Run(); })
{
}

MessageBoxWatcher::~MessageBoxWatcher()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the lock, so Run cannot test the flag, miss the notification and then sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    // Waits for a poll in progress, including a WhileBoxOpen action that is still running.
    thread_.join();
}

void MessageBoxWatcher::SetDefaultAnswer(int buttonId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    defaultAnswer_ = buttonId;
}

// Queue before the box is shown: once it is up, the next poll may already have answered it.
void MessageBoxWatcher::QueueAnswer(int buttonId)
{
    std::lock_guard<std::mutex> lock(mutex_);
    queuedAnswers_.push_back(buttonId);
}

void MessageBoxWatcher::QueueAnswers(std::initializer_list<int> buttonIds)
{
    // One lock for the whole list, so the watcher cannot take an answer while half of them are
    // queued.
    std::lock_guard<std::mutex> lock(mutex_);
    queuedAnswers_.insert(queuedAnswers_.end(), buttonIds);
}

std::optional<MessageBoxRecord> MessageBoxWatcher::WaitForBox(std::size_t index, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Returns at once when the box is already recorded. Recording comes before pressing, so the
    // box may still be on the screen.
    if (!changed_.wait_for(lock, timeout, [&] { return boxes_.size() > index; }))
        return std::nullopt;
    return boxes_[index];
}

std::vector<MessageBoxRecord> MessageBoxWatcher::Boxes() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // A copy, because the watcher may append to boxes_ as soon as the lock is gone.
    return boxes_;
}

std::size_t MessageBoxWatcher::Count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_.size();
}

void MessageBoxWatcher::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    // handled_ stays untouched: it is the watcher thread's own, and it is what keeps a box still
    // on the screen from being recorded anew. The default answer and the WhileBoxOpen action
    // remain too.
    boxes_.clear();
    queuedAnswers_.clear();
}

// An empty function switches the action off. Whatever the action refers to must live until it is
// replaced or the watcher is destroyed.
void MessageBoxWatcher::WhileBoxOpen(std::function<void(const MessageBoxRecord&)> action)
{
    std::lock_guard<std::mutex> lock(mutex_);
    whileOpen_ = std::move(action);
}

// Takes an answer out of the queue for good, even if the box lacks that button: a queued IDNO met
// by a box with just OK is used up, and IDOK is pressed.
int MessageBoxWatcher::NextAnswer()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (queuedAnswers_.empty())
        return defaultAnswer_;
    const int answer = queuedAnswers_.front();
    queuedAnswers_.pop_front();
    return answer;
}

void MessageBoxWatcher::Run()
{
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopping_) {
        // Poll locks mutex_ itself, and std::mutex cannot be locked twice by one thread.
        lock.unlock();
        Poll();
        lock.lock();
        // Sleeps for one interval, but wakes early when the destructor sets stopping_.
        changed_.wait_for(lock, kPollInterval, [this] { return stopping_; });
    }
}

void MessageBoxWatcher::Poll()
{
    // Closed boxes leave the set; window handles carry a reuse counter, so a new box never
    // matches an old entry.
    for (auto it = handled_.begin(); it != handled_.end();)
        it = IsWindow(*it) ? std::next(it) : handled_.erase(it);
    for (auto it = textless_.begin(); it != textless_.end();)
        it = IsWindow(it->first) ? std::next(it) : textless_.erase(it);

    const DWORD self = GetCurrentProcessId();
    for (HWND dialog : VisibleDialogs([self](DWORD owner) { return owner == self; })) {
        // A pressed box stays visible until its thread handles the posted message. Without this
        // test the next poll would record it again and use up another queued answer.
        if (handled_.count(dialog))
            continue;
        const auto parts = MessageBoxParts(dialog);
        if (!parts)
            continue;
        auto record = SettledRecord(dialog, *parts, textless_);
        if (!record)
            continue;
        std::function<void(const MessageBoxRecord&)> whileOpen;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Copied under the lock and run without it, so the action may call the watcher's own
            // methods. It must not wait for this box in WaitForBox, as the box is recorded after
            // the action returns.
            whileOpen = whileOpen_;
        }
        // Runs before NextAnswer, so an answer the action queues can still serve this box if no
        // other is ahead of it.
        if (whileOpen)
            whileOpen(*record);
        // Recorded before it is answered: once the code that showed the box goes on, the box is
        // in the record.
        HWND button = ChooseButton(*parts, NextAnswer());
        record->answer = GetDlgCtrlID(button);
        // Marked before it is pressed, so no later poll can take it for a new box.
        handled_.insert(dialog);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            boxes_.push_back(std::move(*record));
        }
        changed_.notify_all();
        Press(dialog, button);
    }
}

namespace {

// Scans at least once, even with a zero timeout, and answers one box per call.
std::optional<MessageBoxRecord> AnswerBoxOf(std::string_view captionPart, int buttonId,
                                            std::chrono::milliseconds timeout,
                                            const std::function<bool(DWORD)>& ownerWanted)
{
    const std::wstring wantedCaption = Utf8ToWide(captionPart);
    const auto deadline = Clock::now() + timeout;
    std::map<HWND, Clock::time_point> textless;
    for (;;) {
        for (HWND dialog : VisibleDialogs(ownerWanted)) {
            // An empty captionPart is found at position 0 of any caption, including one that could
            // not be read.
            if (ReadText(dialog).find(wantedCaption) == std::wstring::npos)
                continue;
            const auto parts = MessageBoxParts(dialog);
            if (!parts)
                continue;
            auto record = SettledRecord(dialog, *parts, textless);
            if (!record)
                continue;
            record->answer = Press(dialog, *parts, buttonId);
            const auto closeDeadline = Clock::now() + kForeignCloseWait;
            // Bounded, because the box's thread may be busy; the record is returned whether or not
            // the box has closed.
            while (IsWindow(dialog) && IsWindowVisible(dialog) && Clock::now() < closeDeadline)
                Sleep(10);
            return record;
        }
        // A box met without text extends the wait by up to kTextSettleTime: a 10 ms timeout can
        // become 510 ms. The sighting times live in this call alone, so without the extension
        // repeated short calls would restart the clock and never accept an empty box.
        if (Clock::now() >= deadline && textless.empty())
            return std::nullopt;
        if (Clock::now() >= deadline + kTextSettleTime)
            return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

std::wstring ProgramOfProcess(DWORD processId)
{
    std::wstring path;
    if (HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId)) {
        wchar_t buffer[MAX_PATH * 2] = {};
        DWORD size = static_cast<DWORD>(std::size(buffer));
        // `size` goes in as the buffer's capacity and comes back as the length without terminator.
        if (QueryFullProcessImageNameW(process, 0, buffer, &size))
            path.assign(buffer, size);
        CloseHandle(process);
    }
    return path;
}

std::optional<MessageBoxRecord> AnswerForeignBox(std::string_view captionPart, int buttonId,
                                                 std::chrono::milliseconds timeout, DWORD processId)
{
    // Boxes of this process are left to MessageBoxWatcher; two parties answering one box would
    // press twice.
    const DWORD self = GetCurrentProcessId();
    return AnswerBoxOf(captionPart, buttonId, timeout, [self, processId](DWORD owner) {
        return owner != self && (processId == 0 || owner == processId);
    });
}

std::optional<MessageBoxRecord> AnswerForeignBoxOfProgram(std::string_view captionPart, int buttonId,
                                                          std::chrono::milliseconds timeout,
                                                          const std::wstring& programPath)
{
    const DWORD self = GetCurrentProcessId();
    // Capturing the path by reference is enough, since the test is not used after AnswerBoxOf
    // returns. A process whose path cannot be read gives "", which matches no real path.
    return AnswerBoxOf(captionPart, buttonId, timeout, [self, &programPath](DWORD owner) {
        return owner != self && _wcsicmp(ProgramOfProcess(owner).c_str(), programPath.c_str()) == 0;
    });
}

}  // namespace vkdtest
