// The chart library's arithmetic: axis mapping, ticks, panning, the block's order, rounding and
// ranges, the caption split and the print placement.
#include "chart_points.h"
#include "chart_scale.h"
#include "print_fit.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// An axis from `lo` at pixel `start` to `hi` at pixel `end`.
AxisScale Scale(bool horizontal, double lo, double hi, int start, int end) {
  AxisScale a;
  a.horizontal = horizontal;
  a.minimum = lo;
  a.maximum = hi;
  a.startPixel = start;
  a.endPixel = end;
  return a;
}
// Pixel rows grow downwards, so a vertical axis normally has its start pixel (bottom) larger than
// its end pixel (top). The mapping must therefore work with a negative pixel span.
AxisScale Vertical(double lo, double hi, int bottom, int top) { return Scale(false, lo, hi, bottom, top); }
AxisScale Horizontal(double lo, double hi, int left, int right) { return Scale(true, lo, hi, left, right); }

TEST(ChartScale, ValueAndPixelBothWays) {
  const AxisScale h = Horizontal(0, 10, 50, 250);
  const AxisScale v = Vertical(0, 10, 250, 50);
  // The distance from the start pixel is cut to a whole number before it is added. For 2.49 the
  // distance is 49.8 pixels, cut to 49: horizontally 50 + 49 = 99, vertically 250 - 49 = 201.
  // Cutting the finished vertical coordinate 200.2 would give 200 instead. Values outside the
  // range continue past the axis end, as -1 does at pixel 30.
  struct Case { const AxisScale* axis; double value; int pixel; } cases[] = {
    {&h, 0, 50}, {&h, 10, 250}, {&h, 5, 150}, {&h, 2.49, 99}, {&h, -1, 30},
    {&v, 0, 250}, {&v, 10, 50}, {&v, 5, 150}, {&v, 2.49, 201},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ValueToPixel(*c.axis, c.value), c.pixel) << c.value;
  }
  EXPECT_DOUBLE_EQ(PixelToValue(h, 150), 5);
  EXPECT_DOUBLE_EQ(PixelToValue(v, 100), 7.5);
  AxisScale inverted = h;
  inverted.inverted = true;
  // Inverting measures from the other end: value 2 is 40 pixels away from 250, giving 210.
  EXPECT_EQ(ValueToPixel(inverted, 2), 210);
  EXPECT_DOUBLE_EQ(PixelToValue(inverted, 210), 2);
}

TEST(ChartScale, FarValuesAndZeroSpansStaySafe) {
  // With a span of 1e-300, the ratio for 1e300 overflows a double, and converting such a result to
  // int is undefined in C++. The mapping has to limit it to a range an int can hold.
  const AxisScale h = Horizontal(0, 1e-300, 0, 500);
  EXPECT_LE(ValueToPixel(h, 1e300), 20000000);
  EXPECT_GE(ValueToPixel(h, -1e300), -20000000);
  // Both ends share pixel 100, so there is no pixel span to divide by; the minimum is returned.
  EXPECT_DOUBLE_EQ(PixelToValue(Horizontal(3, 4, 100, 100), 150), 3);
}

TEST(ChartScale, TickSteps) {
  struct Case { AxisScale axis; int labelWidth; double step; int decimals; double first; bool precision; };
  // The step grows through 1, 2 and 5 times a power of ten until ticks are far enough apart. On
  // 0.5..2.19 over 300 pixels, 0.1 gives about 18 pixels and is refused, while 0.2 gives about 36.
  // A horizontal axis must also fit its labels: width 40 rejects step 5 at 25 pixels and takes 10
  // at 50. In the 1e-9 span, a step of 1e-10 would be 20 pixels, but the result stays at 1e-8 with
  // 8 decimals and the function returns true.
  const Case cases[] = {
    {Vertical(0, 10, 200, 0), 0, 1, 0, 0, false},
    {Vertical(0.5, 2.19, 300, 0), 0, 0.2, 1, 0.6, false},
    {Vertical(-10, 10, 400, 0), 0, 1, 0, -10, false},
    {Vertical(-1.5, 40, 200, 0), 0, 5, 0, 0, false},
    {Vertical(0, 1000, 100, 0), 0, 200, 0, 0, false},
    {Vertical(1, 1 + 1e-9, 200, 0), 0, 1e-8, 8, 1, true},
    {Horizontal(0, 100, 0, 500), 40, 10, 0, 0, false},   // 10 ticks 50 pixels apart
    {Horizontal(0, 100, 0, 500), 20, 5, 0, 0, false},    // 20 ticks 25 pixels apart
  };
  for (const Case& c : cases) {
    TickStep tick;
    const bool precision = ComputeTickStep(c.axis, c.labelWidth, true, tick);
    // The tolerance scales with the step, because one absolute tolerance could not suit both 1e-8
    // and 200.
    EXPECT_NEAR(tick.step, c.step, c.step * 1e-9) << c.axis.minimum << ".." << c.axis.maximum;
    EXPECT_EQ(tick.decimals, c.decimals) << c.axis.minimum << ".." << c.axis.maximum;
    EXPECT_NEAR(tick.firstTick, c.first, 1e-12) << c.axis.minimum << ".." << c.axis.maximum;
    EXPECT_EQ(precision, c.precision);
  }
}

TEST(ChartScale, StepKeptWhileTheAxisIsNarrowerThanOneSpacing) {
  TickStep tick{0.5, 1, 0};
  // The axis is 10 pixels long, less than one tick spacing, so the step and decimals passed in
  // must survive the call.
  EXPECT_FALSE(ComputeTickStep(Vertical(0, 10, 10, 0), 0, true, tick));
  EXPECT_EQ(tick.step, 0.5);
  EXPECT_EQ(tick.decimals, 1);
  TickStep manual{3, 0, 0};
  // With the automatic flag false, the caller's step of 3 stays, but the first tick is still
  // worked out: 3 is the smallest multiple of 3 not below 1.
  ComputeTickStep(Vertical(1, 100, 400, 0), 0, false, manual);
  EXPECT_EQ(manual.step, 3);
  EXPECT_EQ(manual.firstTick, 3);
}

TEST(ChartScale, FirstTickIsTheSmallestMultipleNotBelowTheMinimum) {
  // Negative minimums round towards zero, so -7 with step 5 starts at -5, not -10. A step of zero
  // has no multiples to search and yields 0.
  struct Case { double minimum, step, first; } cases[] = {
    {0, 1, 0}, {0.5, 0.2, 0.6}, {-1.5, 1, -1}, {-2, 1, -2}, {3, 0, 0}, {7, 5, 10}, {-7, 5, -5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(ComputeFirstTick(Horizontal(c.minimum, c.minimum + 100, 0, 100), c.step), c.first, 1e-12)
        << c.minimum << " step " << c.step;
}

// A step below the precision of the minimum (values about 1e8 and more, zoomed deep) moves no
// tick: the search ends at once with the tick it has, on either side of zero.
TEST(ChartScale, FirstTickSearchEndsWhenTheStepCannotMoveTheTick) {
  // Near 1.5e8 neighbouring doubles are about 3e-8 apart, and near 7.1e15 they are 1 apart. Adding
  // 1e-9 therefore returns the same number, and a loop waiting for the tick to pass the minimum
  // would never finish.
  for (const double minimum : {1.5e8 + 0.3, -1.5e8 - 0.3, 7.1e15, -7.1e15}) {
    const double first = ComputeFirstTick(Horizontal(minimum, minimum + 1e-6, 0, 100), 1e-9);
    EXPECT_TRUE(std::isfinite(first)) << minimum;
    EXPECT_NEAR(first, minimum, 1.0) << minimum;
  }
}

TEST(ChartScale, PanMovesTheDataWithTheMouse) {
  AxisScale h = Horizontal(0, 10, 0, 100);
  // Ten pixels of a 100-pixel axis spanning 10 units are one unit, subtracted from both ends so
  // that the data follows the pointer.
  ASSERT_TRUE(PanScale(h, 50, 60));  // dragged right: the range moves left
  EXPECT_DOUBLE_EQ(h.minimum, -1);
  EXPECT_DOUBLE_EQ(h.maximum, 9);
  AxisScale v = Vertical(0, 10, 100, 0);
  ASSERT_TRUE(PanScale(v, 50, 40));  // dragged up
  EXPECT_DOUBLE_EQ(v.minimum, -1);
  // 5 + 1e-300 is stored as exactly 5, so this axis has equal ends from the start. PanScale must
  // refuse it and leave the minimum alone.
  AxisScale flat = Horizontal(5, 5 + 1e-300, 0, 100);
  EXPECT_FALSE(PanScale(flat, 0, 100));  // an empty range is never made
  EXPECT_EQ(flat.minimum, 5);
}

TEST(ChartScale, LabelsUseAPointAndNoNegativeZero) {
  // Ticks reached by repeated addition can leave a residue such as -5.55e-17 where zero is meant.
  // Plain fixed formatting would print it as "-0.0", so the sign has to go once the digits round
  // to zero, while -2.5 keeps its own.
  struct Case { double value; int decimals; const char* text; } cases[] = {
    {1.23456, 3, "1.235"}, {2, 0, "2"}, {-0.00001, 1, "0.0"}, {-5.55e-17, 1, "0.0"}, {-2.5, 1, "-2.5"},
    {12.5, 1, "12.5"}, {0.6, 1, "0.6"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text);
  // Both ends have the same digits here, and the minus sign makes -10 the wider label.
  EXPECT_EQ(WidestVerticalLabelValue(-10, 10), -10);
  EXPECT_EQ(WidestVerticalLabelValue(0.5, 100), 100);
  EXPECT_EQ(WidestVerticalLabelValue(0, 0.5), 0.5);
}

// Builds a block whose points carry their original place: PointIndex is i + 1 and PointColour is
// 0x100 * (i + 1), so a test can tell which record moved where. A sortFlag of 0 asks for sorting
// and -1 keeps the given order. The list must not exceed ChartMaxPoints, since entries are written
// straight into b.Points.
ChartDataBlock Block(std::initializer_list<std::pair<double, double>> points, int sortFlag = 0, int decimals = 1) {
  ChartDataBlock b;
  b.Header.SentinelX = b.Header.SentinelY = -DBL_MAX;
  b.Header.SortFlag = sortFlag;
  b.Header.Decimals = decimals;
  b.Header.PointCount = static_cast<int>(points.size());
  int i = 0;
  for (const auto& p : points) {
    b.Points[i].X = p.first;
    b.Points[i].Y = p.second;
    b.Points[i].PointIndex = i + 1;
    b.Points[i].PointColour = 0x100 * (i + 1);
    ++i;
  }
  return b;
}

TEST(ChartPoints, OnePointSpansATwentiethAroundIt) {
  ChartDataBlock b = Block({{5, 2}});
  PreparedChart p;
  ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied);
  EXPECT_DOUBLE_EQ(b.Points[0].X, 5);
  // The margin is (|lo| + |hi|) / 20, applied to the low end first, and the high end then uses the
  // lowered value. For X = 5: lo = 5 - 10 / 20 = 4.5, then hi = 5 + (4.5 + 5) / 20 = 5.475.
  // Widening both ends from the original values would give 5.5 and fail here.
  EXPECT_DOUBLE_EQ(p.x.lo, 4.5);
  EXPECT_DOUBLE_EQ(p.x.hi, 5.475);
  EXPECT_DOUBLE_EQ(p.y.lo, 1.8);
  EXPECT_DOUBLE_EQ(p.y.hi, 2.19);
}

TEST(ChartPoints, SortRoundAndTieBreak) {
  ChartDataBlock b = Block({{3, 30}, {1.23456, 10}, {3, 31}, {-2, 5}});
  PreparedChart p;
  ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied);
  // X is rounded to three decimals even though the block's Decimals is 1, which sets apart stored
  // precision and label precision.
  const double xs[] = {-2, 1.235, 3, 3};
  const double ys[] = {5, 10, 30, 31};  // equal X keep their block order
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(b.Points[i].X, xs[i]) << i;
    EXPECT_DOUBLE_EQ(b.Points[i].Y, ys[i]) << i;
  }
  EXPECT_EQ(b.Points[0].PointColour, 0x400);  // whole records move
  // The flag is changed in the block itself, so a stored copy that is applied again takes the path
  // that keeps the order.
  EXPECT_EQ(b.Header.SortFlag, -1);
  EXPECT_EQ(b.Header.SentinelX, -DBL_MAX);
  EXPECT_DOUBLE_EQ(p.x.lo, -2 - 5.0 / 20);
  // 36 is |5| + |31|, the sum of the magnitudes and not the span of 26.
  EXPECT_DOUBLE_EQ(p.y.lo, 5 - 36.0 / 20);

  // Reapplying the stored copy neither sorts again nor moves X.
  ChartDataBlock again = b;
  ASSERT_EQ(PrepareChartData(again, p), ApplyResult::Applied);
  for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(again.Points[i].X, xs[i]);
}

TEST(ChartPoints, UnsortedBlockKeepsItsOrderAndItsEnds) {
  ChartDataBlock b = Block({{8, 1}, {2, 3}}, -1);
  PreparedChart p;
  ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied);
  EXPECT_DOUBLE_EQ(b.Points[0].X, 8);
  EXPECT_DOUBLE_EQ(p.x.lo, 8 - 10.0 / 20);  // first point's X is the low end: a reversed range
  // The high end comes from the last point: 2 + (7.5 + 2) / 20 = 2.475, below the low end of 7.5.
  EXPECT_GT(p.x.lo, p.x.hi);
}

TEST(ChartPoints, HeaderStaysTheHeaderWhateverXAPointCarries) {
  // These X values are equal to or below the header's sentinel, so ordering the header together
  // with the points could move it out of record 0.
  ChartDataBlock b = Block({{1, 1}, {-std::numeric_limits<double>::infinity(), 2}, {-DBL_MAX, 3}});
  PreparedChart p;
  ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied);
  EXPECT_EQ(b.Header.PointCount, 3);
  EXPECT_EQ(b.Header.SentinelX, -DBL_MAX);
  // Sorting by value alone would put minus infinity first. Points that cannot be drawn go behind
  // the drawable ones, which leaves X = 1 in front.
  EXPECT_DOUBLE_EQ(b.Points[0].X, 1);
  ChartDataBlock withNan = Block({{std::nan(""), 1}, {2, 2}, {1, 3}});
  ASSERT_EQ(PrepareChartData(withNan, p), ApplyResult::Applied);
  EXPECT_DOUBLE_EQ(withNan.Points[0].X, 1);
  // NaN is neither less nor greater than any number, so a plain less-than comparison gives it no
  // place. It must end up last and still be in the block.
  EXPECT_TRUE(std::isnan(withNan.Points[2].X));
}

// Texts the host parses into NaN, an infinity or a value near the largest double: such a point is
// left out and the others make the chart, as they would alone.
TEST(ChartPoints, PointsWithoutADrawableNumberAreLeftOut) {
  const double nan = std::nan(""), inf = std::numeric_limits<double>::infinity();
  PreparedChart alone;
  ChartDataBlock good = Block({{1, 1}, {2, 3}});
  ASSERT_EQ(PrepareChartData(good, alone), ApplyResult::Applied);
  // 1e308 is finite, but adding two such magnitudes for the margin overflows to infinity, so it is
  // left out like the others.
  const std::pair<double, double> bad[] = {{nan, 2}, {1.5, nan}, {inf, 2}, {1.5, -inf}, {1e308, 2}, {1.5, -1e308}};
  for (const auto& point : bad) {
    for (const int sortFlag : {0, -1}) {
      ChartDataBlock b = Block({{1, 1}, point, {2, 3}}, sortFlag);
      PreparedChart p;
      ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied) << point.first << " " << point.second;
      EXPECT_EQ(p.pointCount, 2) << point.first << " " << point.second;
      // The drawable points close up to the front under both sort flags, so the first p.pointCount
      // records are the ones to draw.
      EXPECT_DOUBLE_EQ(b.Points[0].Y, 1);
      EXPECT_DOUBLE_EQ(b.Points[1].Y, 3);
      EXPECT_DOUBLE_EQ(p.x.lo, alone.x.lo);
      EXPECT_DOUBLE_EQ(p.x.hi, alone.x.hi);
      EXPECT_DOUBLE_EQ(p.y.lo, alone.y.lo);
      EXPECT_DOUBLE_EQ(p.y.hi, alone.y.hi);
      EXPECT_EQ(b.Header.PointCount, 3);  // the stored copy keeps what the host sent
    }
  }
  ChartDataBlock none = Block({{nan, 1}, {2, inf}});
  PreparedChart p;
  EXPECT_EQ(PrepareChartData(none, p), ApplyResult::NoDrawablePoint);
}

TEST(ChartPoints, LargeXRoundsToItself) {
  // Scaling 1e30 by 1000 and rounding through a 64-bit integer would overflow. A double this large
  // has no fraction, so it must come back unchanged.
  ChartDataBlock b = Block({{1e30, 1}, {2e30, 2}});
  PreparedChart p;
  ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied);
  EXPECT_DOUBLE_EQ(b.Points[0].X, 1e30);
  EXPECT_DOUBLE_EQ(b.Points[1].X, 2e30);
}

TEST(ChartPoints, CountAndDecimalsChecks) {
  // Counts 1 to 10 pass. Decimals of 7 or -1 do not reject the block; they are replaced by 1 both
  // in the block and in the prepared chart.
  struct Case { int count; int decimals; ApplyResult result; int storedDecimals; } cases[] = {
    {0, 2, ApplyResult::BadPointCount, 2}, {11, 2, ApplyResult::BadPointCount, 2},
    {-1, 2, ApplyResult::BadPointCount, 2}, {1, 7, ApplyResult::Applied, 1}, {1, -1, ApplyResult::Applied, 1},
    {10, 0, ApplyResult::Applied, 0}, {1, 3, ApplyResult::Applied, 3},
  };
  for (const Case& c : cases) {
    ChartDataBlock b = Block({{1, 1}}, 0, c.decimals);
    b.Header.PointCount = c.count;
    PreparedChart p;
    EXPECT_EQ(PrepareChartData(b, p), c.result) << c.count;
    EXPECT_EQ(b.Header.Decimals, c.storedDecimals) << c.count;
    if (c.result != ApplyResult::Applied) EXPECT_EQ(b.Header.SortFlag, 0);  // untouched
    else EXPECT_EQ(p.decimals, c.storedDecimals);
  }
}

TEST(ChartPoints, ZeroRangesSpanTen) {
  // With both ends at zero the margin is zero too, so the range stays empty until NonZeroRange
  // opens it to -10..10. A range that already has a width passes through unchanged.
  ChartDataBlock b = Block({{0, 0}, {0, 0}});
  PreparedChart p;
  ASSERT_EQ(PrepareChartData(b, p), ApplyResult::Applied);
  const ChartRange x = NonZeroRange(p.x), y = NonZeroRange(p.y);
  EXPECT_EQ(x.lo, -10);
  EXPECT_EQ(x.hi, 10);
  EXPECT_EQ(y.lo, -10);
  EXPECT_EQ(y.hi, 10);
  EXPECT_EQ(NonZeroRange({0, 1}).hi, 1);
}

TEST(ChartCaption, SplitAtTheFirstUnderscore) {
  const std::string long127(127, 'a');
  const std::string long128(128, 'a');
  // The underscore counts if it lies within the first 128 characters: after 127 letters it is the
  // 128th and splits, after 128 letters it is missed. A text that long without a split yields the
  // earlier caption as both caption and title. A shorter text without an underscore becomes the
  // whole caption with an empty title. Titles are cut to 255 characters.
  struct Case { std::string text; std::string before; std::string caption; std::string title; } cases[] = {
    {"  VKD752  \xc3\xf0\xe0\xf4\xe8\xea _ \xc3\xf0\xe0\xf4\xe8\xea", "",
     "  VKD752  \xc3\xf0\xe0\xf4\xe8\xea ", " \xc3\xf0\xe0\xf4\xe8\xea"},
    {"no title", "old", "no title", ""},
    {"a_b_c", "", "a", "b_c"},
    {"_t", "", "", "t"},
    {long127 + "_t", "", long127, "t"},
    {long128 + "_t", "", "", ""},        // nothing within 128 characters: as before
    {long128, "kept", "kept", "kept"},
    {"x_" + std::string(300, 'b'), "", "x", std::string(255, 'b')},
  };
  for (const Case& c : cases) {
    const CaptionAndTitle r = SplitCaptionText(c.text.c_str(), c.before);
    EXPECT_EQ(r.caption, c.caption) << c.text;
    EXPECT_EQ(r.title, c.title) << c.text;
  }
}

TEST(PrintFit, PictureFitsThePageCentred) {
  // The smaller of the two ratios sets the scale, and the spare room is halved. For 600 x 400 on
  // 4800 x 6600 the ratios are 8 and 16.5, so the picture is 4800 x 3200 and y = (6600 - 3200) / 2
  // = 1700.
  struct Case { int w, h, pw, ph; PrintPlacement p; } cases[] = {
    {600, 400, 4800, 6600, {0, 1700, 4800, 3200}},
    {600, 400, 6600, 4800, {0, 200, 6600, 4400}},
    {600, 400, 1200, 800, {0, 0, 1200, 800}},
    {300, 600, 1000, 1000, {250, 0, 500, 1000}},
  };
  for (const Case& c : cases) {
    PrintPlacement p;
    ASSERT_TRUE(FitPictureToPage(c.w, c.h, c.pw, c.ph, p));
    EXPECT_EQ(p.x, c.p.x);
    EXPECT_EQ(p.y, c.p.y);
    EXPECT_EQ(p.width, c.p.width);
    EXPECT_EQ(p.height, c.p.height);
  }
  PrintPlacement p;
  EXPECT_FALSE(FitPictureToPage(0, 400, 100, 100, p));
  EXPECT_FALSE(FitPictureToPage(600, 400, 100, 0, p));
}

}  // namespace
