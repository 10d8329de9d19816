/*
 * Creates fonts, measures text and converts it for GDI; the caller owns the font returned and must
 * delete it.
 */
#include "gdi_text.h"

HFONT CreatePointFont(int tenths, const std::wstring& face) {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW lf{};
  // Negative asks for the character height without internal leading: 100 tenths at 96 dpi give
  // -13.
  lf.lfHeight = -MulDiv(tenths, dpi, 720);
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  return CreateFontIndirectW(&lf);
}

SIZE TextSize(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (text.empty()) {  // the height of a line all the same
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    size.cy = tm.tmHeight;
  }
  return size;
}

std::wstring Widen(const std::string& text) {
  if (text.empty()) return {};
  // This call only counts; with the length passed explicitly, no terminator is included.
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(n, L'\0');
  MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
  return wide;
}
