// The frame and event log: one JSON object per line, written to the --log file and kept in
// memory for the control command `frames`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "frame_codec.h"

namespace vkdsim {

class JsonLine {
 public:
  explicit JsonLine(std::int64_t ms);
  JsonLine& Add(std::string_view key, std::string_view text);
  JsonLine& Add(std::string_view key, std::int64_t number);
  std::string Finish() const { return body_ + "}"; }

 private:
  std::string body_;
};

class EventLog {
 public:
  // `clockMs` gives the time stamp of each line: milliseconds since the simulator started.
  explicit EventLog(std::function<std::int64_t()> clockMs, std::size_t keptLines = 20000);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  bool OpenFile(const std::string& path, std::string& error);

  JsonLine Line() const { return JsonLine(clockMs_()); }
  void Write(const JsonLine& line);
  // A frame received ("rx") or sent ("tx"); `text` without its CR.
  void Record(std::string_view dir, std::string_view text, const Bytes& bytes,
             std::string_view noteKey = {}, std::string_view note = {});
  void Event(std::string_view name);
  // An event line to which the caller adds its own fields before Write().
  JsonLine EventLine(std::string_view name) const;

  const std::deque<std::string>& Kept() const { return kept_; }
  void ClearKept() { kept_.clear(); }

 private:
  std::function<std::int64_t()> clockMs_;
  std::size_t keptLimit_;
  std::deque<std::string> kept_;
  std::FILE* file_ = nullptr;
};

}  // namespace vkdsim
