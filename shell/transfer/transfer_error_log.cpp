/*
 * Collects failure lines in one fixed buffer under a slim reader/writer lock. Appending takes the
 * lock exclusively and stores a line whole or not at all; readers take it shared and leave with a
 * copy, so no caller holds a pointer into the buffer. The first failure line that does not fit
 * puts the note in its place and shuts out later ones until Clear.
 */
#include "shell/transfer/transfer_error_log.h"

#include <cstring>

#include "link/text_codepage.h"

TransferErrorLogText TransferErrorLog;

namespace {
constexpr size_t kNoteLength = sizeof(TransferErrorLogText::kCutNote) - 1;
// Failure lines may fill the text up to here; the rest is kept for the note
// and the run's closing line, which the user must still see.
constexpr size_t kLineLimit =
    TransferErrorLogText::kCapacity - 1 - kNoteLength - TransferErrorLogText::kClosingReserve;
}  // namespace

TransferErrorLogText::TransferErrorLogText() { text_[0] = '\0'; }
TransferErrorLogText::~TransferErrorLogText() = default;

void TransferErrorLogText::Clear() {
  AcquireSRWLockExclusive(&lock_);
  size_ = 0;
  cut_ = false;
  text_[0] = '\0';
  ReleaseSRWLockExclusive(&lock_);
}

bool TransferErrorLogText::Append(const std::string& line) {
  AcquireSRWLockExclusive(&lock_);
  // The note is 49 bytes, so failure lines end at 4096 - 1 - 49 - 64 = 3982. With 3970 bytes
  // stored, a 20-byte line exceeds the 12 left and the note goes in, giving 4019.
  const bool fits = !cut_ && line.size() <= kLineLimit - size_;
  if (fits) {
    std::memcpy(text_ + size_, line.data(), line.size());
    size_ += line.size();
  } else if (!cut_) {
    std::memcpy(text_ + size_, kCutNote, kNoteLength);
    size_ += kNoteLength;
    // From here even a short line that would fit is refused, so nothing follows the note but the
    // closing line.
    cut_ = true;
  }
  text_[size_] = '\0';
  ReleaseSRWLockExclusive(&lock_);
  return fits;
}

bool TransferErrorLogText::AppendClosing(const std::string& line) {
  AcquireSRWLockExclusive(&lock_);
  // Measured against the whole buffer, not kLineLimit; a full 3982 bytes plus the note still leave
  // 64.
  const bool fits = line.size() <= kCapacity - 1 - size_;
  if (fits) {
    std::memcpy(text_ + size_, line.data(), line.size());
    size_ += line.size();
    text_[size_] = '\0';
  }
  ReleaseSRWLockExclusive(&lock_);
  return fits;
}

bool TransferErrorLogText::AppendWide(const std::wstring& line) { return Append(WideToCp1251(line)); }

std::string TransferErrorLogText::Text() const {
  AcquireSRWLockShared(&lock_);
  std::string copy(text_, size_);
  ReleaseSRWLockShared(&lock_);
  return copy;
}

std::wstring TransferErrorLogText::Wide() const { return Cp1251ToWide(Text().c_str()); }

size_t TransferErrorLogText::Size() const {
  AcquireSRWLockShared(&lock_);
  const size_t size = size_;
  ReleaseSRWLockShared(&lock_);
  return size;
}

bool TransferErrorLogText::Cut() const {
  AcquireSRWLockShared(&lock_);
  const bool cut = cut_;
  ReleaseSRWLockShared(&lock_);
  return cut;
}
