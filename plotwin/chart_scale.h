// Axis arithmetic of the chart: value <-> pixel mapping, panning, tick steps and tick labels.
// Windows-free, so that the layout rules are tested natively.
#pragma once

#include <string>

struct AxisScale {
  bool horizontal = true;
  bool inverted = false;
  bool logarithmic = false;
  double minimum = 0;
  double maximum = 10;
  int startPixel = 0;  // pixel of the minimum: left edge, or bottom edge of a vertical axis
  int endPixel = 0;    // pixel of the maximum
};

int ValueToPixel(const AxisScale& axis, double value);
double PixelToValue(const AxisScale& axis, int pixel);

// Moves the range so that the value under `from` comes to lie under `to`; false (and the range
// unchanged) when the moved range would be empty or reversed.
bool PanScale(AxisScale& axis, int from, int to);

// The most ticks a loop over an axis takes: a step left over from a far narrower range ends there.
constexpr int kMaxTicks = 10000;

struct TickStep {
  double step = 1;
  int decimals = 0;
  double firstTick = 0;
};

// Chooses 1, 2 or 5 times a power of ten so that ticks lie at least a label apart. `labelWidth`
// is the width of the maximum's label (horizontal axes). Returns whether the raw step had to be
// raised to the smallest step shown (the zoom cannot go deeper).
bool ComputeTickStep(const AxisScale& axis, int labelWidth, bool automatic, TickStep& tick);
double ComputeFirstTick(const AxisScale& axis, double step);

// Value of tick i: first tick + i steps (times step^i on a logarithmic axis).
double TickValue(const AxisScale& axis, const TickStep& tick, int i);

// "%.*f" without the C library's locale: tick labels and the tooltip always use a point.
std::string FormatFixed(double value, int decimals);

// The tick label that needs the most room on a vertical axis: the end value with more integer
// digits (the minimum when equal).
double WidestVerticalLabelValue(double minimum, double maximum);
