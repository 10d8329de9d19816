// What the chart library makes of a host's block before drawing: point order, rounding and the
// widened axis ranges; and the split of the host's text into window caption and chart title.
// Windows-free, tested natively.
#pragma once

#include "chart_data_block.h"

#include <string>

enum class ApplyResult { Applied = 0, NullBlock = -1, BadPointCount = -2, NoChart = -3, NoDrawablePoint = -4 };

struct ChartRange {
  double lo = 0;
  double hi = 0;
};

struct PreparedChart {
  int pointCount = 0;
  int decimals = 1;
  ChartRange x;  // widened
  ChartRange y;
};

// Works on the library's stored copy: refuses a point count outside 1..10 (the copy keeps the
// rejected block); replaces out-of-range decimals by 1; orders the points by X unless the sort
// flag is -1 (then stores -1, so that a reapplication keeps the order); rounds X to three
// decimals; moves the points without a drawable X and Y (NaN, infinities, magnitudes beyond an
// eighth of the largest double) behind the others and leaves them out of the count; widens the
// ranges by a twentieth of their extent.
ApplyResult PrepareChartData(ChartDataBlock& stored, PreparedChart& prepared);

// Lower bound first, then the upper bound from the widened lower bound.
ChartRange WidenRange(double lo, double hi);

// A range whose both ends are 0 spans -10..10.
ChartRange NonZeroRange(ChartRange r);

double RoundToThreeDecimals(double value);

// The text before the first "_" (within 128 characters) is the caption and the text after it
// the title (at most 255 characters); without "_" the title is empty. `buffer` is the library's
// title buffer: text without "_" or zero within 128 characters leaves it as it was.
struct CaptionAndTitle {
  std::string caption;
  std::string title;
};
CaptionAndTitle SplitCaptionText(const char* text, const std::string& buffer);
