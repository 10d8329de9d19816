// Small GDI helpers of the chart: fonts in tenths of a point, text sizes, scoped selections.
#pragma once

#include <windows.h>

#include <string>

// A font of `tenths` tenths of a point at the screen's resolution (the chart is drawn for the
// screen; printing stretches the picture).
HFONT CreatePointFont(int tenths, const std::wstring& face);

SIZE TextSize(HDC dc, const std::wstring& text);
std::wstring Widen(const std::string& text);  // ANSI code page -> UTF-16

// Selects a GDI object for the life of the scope.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
  ~ScopedSelect() { SelectObject(dc_, old_); }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Owns one GDI object.
template <typename Handle>
class GdiObject {
 public:
  explicit GdiObject(Handle h = nullptr) : h_(h) {}
  ~GdiObject() { if (h_) DeleteObject(h_); }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  operator Handle() const { return h_; }
  Handle get() const { return h_; }

 private:
  Handle h_;
};
