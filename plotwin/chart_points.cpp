#include "chart_points.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>

namespace {

constexpr double kTieBreakStep = 1e-6;
// Widening adds a twentieth of the sum of two ends, and drawing maps the distance from an end:
// with coordinates up to an eighth of the largest double every such sum stays finite.
constexpr double kLargestDrawable = DBL_MAX / 8;

bool Drawable(double v) { return std::fabs(v) <= kLargestDrawable; }  // false for NaN too
constexpr int kSplitSearchLength = 128;
constexpr size_t kTitleLength = 255;

// NaN after every number, so the order stays strict whatever the host sends.
bool XLess(const ChartPointRecord& a, const ChartPointRecord& b) {
  if (std::isnan(a.X)) return false;
  return std::isnan(b.X) || a.X < b.X;
}

}  // namespace

ChartRange WidenRange(double lo, double hi) {
  ChartRange r;
  r.lo = lo - (std::fabs(hi) + std::fabs(lo)) / 20;
  r.hi = hi + (std::fabs(hi) + std::fabs(r.lo)) / 20;
  return r;
}

ChartRange NonZeroRange(ChartRange r) {
  if (r.lo == 0 && r.hi == 0) return {-10, 10};
  return r;
}

double RoundToThreeDecimals(double value) {
  if (!std::isfinite(value)) return value;
  char text[400];  // the full "%.3f" text of any double
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  double rounded = value;
  std::from_chars(text, written.ptr, rounded);
  return rounded;
}

ApplyResult PrepareChartData(ChartDataBlock& stored, PreparedChart& prepared) {
  int n = stored.Header.PointCount;
  if (n < 1 || n > ChartMaxPoints) return ApplyResult::BadPointCount;
  prepared.pointCount = n;
  if (stored.Header.Decimals < 0 || stored.Header.Decimals > 3) stored.Header.Decimals = 1;
  prepared.decimals = stored.Header.Decimals;

  // Equal X values keep their block order through the sort.
  for (int i = 1; i <= n; ++i) {
    ChartPointRecord& p = stored.Points[i - 1];
    p.X = static_cast<double>(static_cast<long double>(p.X) + i * static_cast<long double>(kTieBreakStep));
  }
  // Only the points move: the header stays the header whatever X a point carries.
  if (stored.Header.SortFlag != -1) {
    std::stable_sort(stored.Points.begin(), stored.Points.begin() + n, XLess);
    stored.Header.SortFlag = -1;
  }
  for (int i = 0; i < n; ++i) stored.Points[i].X = RoundToThreeDecimals(stored.Points[i].X);

  // A point the host could not give a number (NaN, an infinity, a value beyond any range) is left
  // out; the others are drawn. Without any, the chart stays as it was.
  const auto end = std::stable_partition(stored.Points.begin(), stored.Points.begin() + n,
                                         [](const ChartPointRecord& p) { return Drawable(p.X) && Drawable(p.Y); });
  n = static_cast<int>(end - stored.Points.begin());
  if (n == 0) return ApplyResult::NoDrawablePoint;
  prepared.pointCount = n;

  double ylo = stored.Points[0].Y, yhi = stored.Points[0].Y;
  for (int i = 1; i < n; ++i) {
    ylo = std::min(ylo, stored.Points[i].Y);
    yhi = std::max(yhi, stored.Points[i].Y);
  }
  prepared.x = WidenRange(stored.Points[0].X, stored.Points[n - 1].X);
  prepared.y = WidenRange(ylo, yhi);
  return ApplyResult::Applied;
}

CaptionAndTitle SplitCaptionText(const char* text, const std::string& buffer) {
  CaptionAndTitle result{buffer, buffer};
  if (!text) return result;
  int k = 0;
  while (k < kSplitSearchLength && text[k] != '\0' && text[k] != '_') ++k;
  if (k == kSplitSearchLength) return result;  // neither "_" nor the end within 128 characters
  result.caption.assign(text, k);
  if (text[k] == '_') {
    const char* after = text + k + 1;
    size_t len = 0;
    while (len < kTitleLength && after[len] != '\0') ++len;
    result.title.assign(after, len);
  } else {
    result.title.clear();
  }
  return result;
}
