/*
 * Converts texts between UTF-8, wide characters and single-byte Windows-1251. Both UTF-8 readers
 * go through NextCodePoint. The Russian letters А to я are contiguous in Unicode (0x410..0x44F)
 * and in the code page (0xC0..0xFF), so an offset maps them, while Ё and ё lie apart and are
 * mapped singly. A null pointer gives an empty text.
 */
#include "text_codepage.h"

namespace {

// Next code point of a UTF-8 text; advances `p`. Malformed bytes give '?'.
char32_t NextCodePoint(const unsigned char*& p) {
  const unsigned char c = *p++;
  if (c < 0x80) return c;
  // The number of continuation bytes the lead byte announces; -1 marks a continuation byte with no
  // lead before it.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'?';
  // Drops the length bits of the lead byte. D0 96 gives 0x10, then 0x10 << 6 | 0x16 = 0x416, the
  // letter Ж.
  char32_t cp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The unexpected byte is not consumed and starts the next character. The closing zero fails
    // this test too, so a text cut inside a character is not read past its end.
    if ((*p & 0xC0) != 0x80) return U'?';
    cp = cp << 6 | (*p++ & 0x3F);
  }
  return cp;
}

}  // namespace

std::string Utf8ToCp1251(const char* utf8) {
  std::string out;
  for (auto p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : ""); *p;) {
    const char32_t cp = NextCodePoint(p);
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp >= 0x410 && cp <= 0x44F) out += static_cast<char>(0xC0 + (cp - 0x410));
    else if (cp == 0x401) out += static_cast<char>(0xA8);  // Ё
    else if (cp == 0x451) out += static_cast<char>(0xB8);  // ё
    else out += '?';
  }
  return out;
}

std::wstring Cp1251ToWide(const char* text) {
  std::wstring out;
  for (auto p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
    const unsigned char c = *p;
    if (c < 0x80) out += static_cast<wchar_t>(c);
    else if (c >= 0xC0) out += static_cast<wchar_t>(0x410 + (c - 0xC0));
    else if (c == 0xA8) out += static_cast<wchar_t>(0x401);
    else if (c == 0xB8) out += static_cast<wchar_t>(0x451);
    else out += L'?';
  }
  return out;
}

std::wstring Utf8ToWide(const char* utf8) {
  std::wstring out;
  for (auto p = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : ""); *p;) {
    char32_t cp = NextCodePoint(p);
    if (cp > 0xFFFF) {  // outside the BMP: a UTF-16 surrogate pair where wchar_t is 16 bits
      if (sizeof(wchar_t) == 2) {
        // U+1F600 leaves 0xF600, which gives the pair D83D DE00.
        cp -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (cp >> 10));
        out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        continue;
      }
    }
    out += static_cast<wchar_t>(cp);
  }
  return out;
}

std::string WideToCp1251(const std::wstring& text) {
  std::string out;
  // Works per wchar_t: where that is 16 bits, a surrogate pair gives two '?', while Utf8ToCp1251
  // gives one for the same character.
  for (const wchar_t c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c >= 0x410 && c <= 0x44F) out += static_cast<char>(0xC0 + (c - 0x410));
    else if (c == 0x401) out += static_cast<char>(0xA8);  // Ё
    else if (c == 0x451) out += static_cast<char>(0xB8);  // ё
    else out += '?';
  }
  return out;
}
