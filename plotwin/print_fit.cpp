/*
 * Scales the picture by the smaller page-to-picture ratio, so one side fills the page.
 */
#include "print_fit.h"

bool FitPictureToPage(int w, int h, int pw, int ph, PrintPlacement& out) {
  if (w == 0 || h == 0 || pw == 0 || ph == 0) return false;
  const double sv = static_cast<double>(ph) / h;
  const double sh = static_cast<double>(pw) / w;
  if (sv == sh) {
    out = {0, 0, pw, ph};
    return true;
  }
  // 200 x 100 on 1000 x 1000: sv 10, sh 5, giving 1000 x 500 at y 250.
  const double s = sv < sh ? sv : sh;
  const double width = w * s, height = h * s;
  double x = (pw - width) / 2, y = (ph - height) / 2;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  out = {static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)};
  return true;
}
