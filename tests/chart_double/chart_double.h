// What the chart library's stand-in recorded (ChartDoubleCalls).
#pragma once

struct ChartDoubleLog {
  static constexpr int kMaxCalls = 64;
  int calls[kMaxCalls];  // 1, 2, 3: which export, in order
  int callCount;
  char text[256];              // the last text of PlotwinFunc_1
  unsigned char block[352];    // the last block of PlotwinFunc_2
  int commands[kMaxCalls];     // the codes of PlotwinFunc_3
  int commandCount;
};
