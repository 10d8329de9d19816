/*
 * Builds log lines as JSON text and delivers each to the open file, if there is one, and to a
 * bounded queue in memory. A line starts with its time stamp, collects fields through Add and is
 * closed only by Finish, which Write calls. Record and Event both end in Write, so file and queue
 * get the same text in the same order.
 */
#include "event_log.h"

#include <cerrno>
#include <cstring>

namespace vkdsim {
namespace {

void AppendJsonString(std::string& out, std::string_view text) {
  static const char kDigits[] = "0123456789abcdef";
  out.push_back('"');
  for (char ch : text) {
    // As a signed char, bytes from 0x80 up would be negative and break the table index below.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default:
        // Bytes outside printable ASCII (line garbage) as \u00XX: the line stays valid JSON.
        if (c < 0x20 || c >= 0x7F) {
          out += "\\u00";
          out.push_back(kDigits[c >> 4]);
          out.push_back(kDigits[c & 0x0F]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

}  // namespace

// The object stays open, and since "t" is already in it, Add can put a comma before each field.
JsonLine::JsonLine(std::int64_t ms) : body_("{\"t\":" + std::to_string(ms)) {}

JsonLine& JsonLine::Add(std::string_view key, std::string_view text) {
  body_.push_back(',');
  AppendJsonString(body_, key);
  body_.push_back(':');
  AppendJsonString(body_, text);
  return *this;
}

JsonLine& JsonLine::Add(std::string_view key, std::int64_t number) {
  body_.push_back(',');
  AppendJsonString(body_, key);
  body_.push_back(':');
  body_ += std::to_string(number);
  return *this;
}

EventLog::EventLog(std::function<std::int64_t()> clockMs, std::size_t keptLines)
    : clockMs_(std::move(clockMs)), keptLimit_(keptLines) {}

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

bool EventLog::OpenFile(const std::string& path, std::string& error) {
  // Times count from the simulator's start, so a log holds one run only.
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot open log file " + path + ": " + std::strerror(errno);
    return false;
  }
  // The old file is closed only after the new one has opened, so a failed call leaves logging as
  // it was.
  if (file_) std::fclose(file_);
  file_ = file;
  return true;
}

void EventLog::Write(const JsonLine& line) {
  std::string text = line.Finish();
  if (file_) {
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    // Line by line, so a test reading the file while the simulator runs sees every frame.
    std::fflush(file_);
  }
  if (keptLimit_ == 0) return;
  // When full, the oldest line makes room for the new one.
  if (kept_.size() >= keptLimit_) kept_.pop_front();
  kept_.push_back(std::move(text));
}

void EventLog::Record(std::string_view dir, std::string_view text, const Bytes& bytes,
                     std::string_view noteKey, std::string_view note) {
  JsonLine line = Line();
  line.Add("dir", dir).Add("text", text);
  // Empty bytes and incomplete notes leave their field out altogether.
  if (!bytes.empty()) line.Add("bytes", HexBytes(bytes));
  if (!noteKey.empty() && !note.empty()) line.Add(noteKey, note);
  Write(line);
}

JsonLine EventLog::EventLine(std::string_view name) const {
  JsonLine line = Line();
  line.Add("dir", "event").Add("event", name);
  return line;
}

void EventLog::Event(std::string_view name) { Write(EventLine(name)); }

}  // namespace vkdsim
