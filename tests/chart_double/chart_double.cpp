// A stand-in for the chart library with its three exports: it records the calls in order, the
// text of the first and the 352-byte block of the second, and answers as the library does when
// its window exists.
#include <cstring>

#include "chart_double.h"

namespace {
ChartDoubleLog Log;

void Note(int call) {
  if (Log.callCount < ChartDoubleLog::kMaxCalls) Log.calls[Log.callCount] = call;
  ++Log.callCount;
}
}  // namespace

extern "C" {

__declspec(dllexport) int PlotwinFunc_1(const char* text) {
  Note(1);
  std::strncpy(Log.text, text ? text : "", sizeof(Log.text) - 1);
  return 1;
}

__declspec(dllexport) int PlotwinFunc_2(const void* block) {
  Note(2);
  if (block) std::memcpy(Log.block, block, sizeof(Log.block));
  return 1;
}

__declspec(dllexport) int PlotwinFunc_3(int code) {
  Note(3);
  if (Log.commandCount < ChartDoubleLog::kMaxCalls) Log.commands[Log.commandCount] = code;
  ++Log.commandCount;
  return 1;
}

__declspec(dllexport) ChartDoubleLog* ChartDoubleCalls() { return &Log; }
}
