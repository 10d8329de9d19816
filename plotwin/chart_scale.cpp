/*
 * Maps axis values to pixels and back, and builds panning and tick layout on that mapping. The
 * functions share no state: what they know of an axis comes in an AxisScale, and PanScale alone
 * changes it. ComputeTickStep picks the step and then has ComputeFirstTick place the first tick,
 * after which TickValue gives the tick positions and FormatFixed their text. A logarithmic axis
 * works with ratios where a linear one works with differences, and needs a range above zero.
 */
#include "chart_scale.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kSmallestRawStep = 1e-8;
constexpr int kVerticalTickSpacing = 20;
constexpr int kMinimumTickSpacing = 25;
// Far outside any screen or page, yet safe to hand to GDI: a point far off the range is clipped
// instead of overflowing the conversion.
constexpr double kPixelLimit = 1e7;

int PixelSpan(const AxisScale& axis) { return std::abs(axis.endPixel - axis.startPixel); }

}  // namespace

// Works on the distance from the minimum, then applies the direction, since pixel y grows
// downwards. On a range of 0..10 over 200 pixels, 2.5 lies 50 pixels in: pixel 100 on a horizontal
// axis starting at 50, pixel 200 on a vertical one starting at 250.
int ValueToPixel(const AxisScale& axis, double value) {
  const int len = PixelSpan(axis);
  double d;
  if (axis.logarithmic)
    d = (std::log10(value) - std::log10(axis.minimum)) * len /
        (std::log10(axis.maximum) - std::log10(axis.minimum));
  else
    d = len * (value - axis.minimum) / (axis.maximum - axis.minimum);
  d = std::floor(d);
  if (!(d > -kPixelLimit)) d = -kPixelLimit;  // NaN too
  if (d > kPixelLimit) d = kPixelLimit;
  const int e = static_cast<int>(d);
  if (axis.horizontal) return axis.inverted ? axis.endPixel - e : axis.startPixel + e;
  return axis.inverted ? axis.endPixel + e : axis.startPixel - e;
}

// The inverse of ValueToPixel, up to its rounding down to whole pixels. An axis without length
// yields its minimum instead of dividing by zero.
double PixelToValue(const AxisScale& axis, int pixel) {
  const int len = PixelSpan(axis);
  if (len == 0) return axis.minimum;
  int offset;
  if (axis.horizontal)
    offset = axis.inverted ? axis.endPixel - pixel : pixel - axis.startPixel;
  else
    offset = axis.inverted ? pixel - axis.endPixel : axis.startPixel - pixel;
  if (axis.logarithmic) {
    const double lo = std::log10(axis.minimum), hi = std::log10(axis.maximum);
    return std::pow(10.0, lo + (hi - lo) * offset / len);
  }
  return axis.minimum + static_cast<double>(offset) / len * (axis.maximum - axis.minimum);
}

// On 0..10 over pixels 0..200, dragging from 50 to 70 gives a = 2.5 and b = 3.5. The range becomes
// -1..9, which puts 2.5 at pixel 70.
bool PanScale(AxisScale& axis, int from, int to) {
  const double a = PixelToValue(axis, from), b = PixelToValue(axis, to);
  double lo, hi;
  if (axis.logarithmic) {
    lo = axis.minimum * (a / b);
    hi = axis.maximum * (a / b);
  } else {
    lo = axis.minimum + (a - b);
    hi = axis.maximum + (a - b);
  }
  // Written as a negation so that NaN bounds are refused too. The axis is assigned only after this
  // test.
  if (!(lo < hi)) return false;
  axis.minimum = lo;
  axis.maximum = hi;
  return true;
}

double ComputeFirstTick(const AxisScale& axis, double step) {
  if (axis.logarithmic) return std::pow(10.0, std::trunc(std::log10(axis.minimum)));
  const double minimum = axis.minimum;
  if (step == 0 || minimum == 0) return 0;
  // Truncation goes towards zero, so the loops correct the start to the first multiple of step not
  // below the minimum. With step 2, a minimum of 3 goes from 2 to 4; a minimum of -3 goes from -2
  // to -4 and then back to -2.
  double tick = step * std::trunc(minimum / step);
  // Each loop ends as the tick-drawing loop does: after kMaxTicks steps, or at a step too small
  // to move a value of the minimum's size (values about 1e8 zoomed deep).
  if (minimum > 0) {
    for (int n = 0; minimum > tick && n < kMaxTicks && tick + step > tick; ++n) tick += step;
  } else {
    for (int n = 0; minimum < tick && n < kMaxTicks && tick - step < tick; ++n) tick -= step;
    if (tick != minimum) tick += step;
  }
  return tick;
}

bool ComputeTickStep(const AxisScale& axis, int labelWidth, bool automatic, TickStep& tick) {
  bool precisionReached = false;
  if (automatic && axis.logarithmic) {
    tick.step = 10;
  } else if (automatic) {
    int spacing = kVerticalTickSpacing;
    // A label of 40 pixels gets a spacing of 50, a quarter more, so that neighbours do not touch.
    // Labels of 25 pixels or less, or as wide as the axis end, fall back to the minimum.
    if (axis.horizontal)
      spacing = (labelWidth > kMinimumTickSpacing && labelWidth < axis.endPixel)
                    ? labelWidth + labelWidth / 4 : kMinimumTickSpacing;
    const int n = std::abs((axis.endPixel - axis.startPixel) / spacing);
    // Narrower than one tick spacing (the first layout): the step stays as it was.
    if (n > 0) {
      double raw = (axis.maximum - axis.minimum) / n;
      if (raw < kSmallestRawStep) {
        raw = kSmallestRawStep;
        precisionReached = true;
      }
      if (std::isfinite(raw)) {
        // Rounds raw up to the next 1, 2, 5 or 10 times a power of ten. A raw step of 0.03 gives h
        // = 0.01 and a step of 0.05 with two decimals; 0.07 gives 0.1, which needs one decimal
        // less.
        const int k = static_cast<int>(std::floor(std::log10(raw)));
        const double h = std::pow(10.0, k);
        const int dec = k < 0 ? -k : 0;
        if (h >= raw) { tick.step = h; tick.decimals = dec; }
        else if (2 * h >= raw) { tick.step = 2 * h; tick.decimals = dec; }
        else if (5 * h >= raw) { tick.step = 5 * h; tick.decimals = dec; }
        else { tick.step = 10 * h; tick.decimals = dec > 0 ? dec - 1 : 0; }
      }
    }
  }
  // Done for a fixed step as well, because the minimum may have moved since the last call.
  tick.firstTick = ComputeFirstTick(axis, tick.step);
  return precisionReached;
}

double TickValue(const AxisScale& axis, const TickStep& tick, int i) {
  if (axis.logarithmic) return tick.firstTick * std::pow(tick.step, i);
  // Multiplying instead of adding up steps keeps rounding errors from growing along the axis.
  return tick.firstTick + i * tick.step;
}

std::string FormatFixed(double value, int decimals) {
  char text[400];  // "%.3f" of the largest double needs 313 characters
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed,
                                    decimals < 0 ? 0 : decimals);
  if (result.ec != std::errc()) return "?";
  std::string s(text, result.ptr);
  // With one decimal, -0.04 becomes "-0.0" and loses its sign, while "-0.1" contains another digit
  // and keeps it.
  if (s == "-0" || (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos))
    s.erase(0, 1);  // no "-0.0" for a value that rounds to zero
  return s;
}

double WidestVerticalLabelValue(double minimum, double maximum) {
  // Counts digits from the decimal exponent, plus one for a minus sign: 999 and -50 both give 3.
  // Fractions count their leading zeros, so 0.05 gives 2.
  auto digits = [](double v) {
    if (v == 0) return 0;
    int d = std::abs(static_cast<int>(std::trunc(std::log10(std::fabs(v))))) + 1;
    return v < 0 ? d + 1 : d;
  };
  return digits(maximum) > digits(minimum) ? maximum : minimum;
}
