/*
 * Converts texts between UTF-8, which the rest of the code works in, and UTF-16, Latin-1 or a
 * charset named at run time. The Unicode conversions are done by hand, the named charsets by
 * iconv. Conversions do not throw on bad input but fall back to a substitute. SameName builds on
 * them to compare names without regard to case.
 */
#include "text.h"

#include <iconv.h>

namespace xls {

std::u16string Utf16FromUtf8(const std::string& s) {
  std::u16string out;
  // UTF-16 never needs more units than UTF-8 has bytes, so this is enough for the whole text.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    uint8_t b = uint8_t(s[i]);
    uint32_t cp;
    size_t extra;
    if (b < 0x80) { cp = b; extra = 0; }
    else if ((b & 0xE0) == 0xC0) { cp = b & 0x1F; extra = 1; }
    else if ((b & 0xF0) == 0xE0) { cp = b & 0x0F; extra = 2; }
    else if ((b & 0xF8) == 0xF0) { cp = b & 0x07; extra = 3; }
    else { out.push_back(u'\uFFFD'); ++i; continue; }
    bool ok = true;
    for (size_t k = 1; k <= extra; ++k) {
      if (i + k >= s.size() || (uint8_t(s[i + k]) & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (uint8_t(s[i + k]) & 0x3F);
    }
    // Only the lead byte is skipped, so decoding resumes at the next byte and a valid character
    // after a broken one is kept.
    if (!ok) { out.push_back(u'\uFFFD'); ++i; continue; }
    i += extra + 1;
    if (cp >= 0x10000) {
      // Characters above 0xFFFF become a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
      // gives 0xD83D and 0xDE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
  return out;
}

static void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    // For example, 0x416 gives the bytes 0xD0 0x96.
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xF0 | (cp >> 18)));
    out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

std::string Utf8FromUtf16(const char16_t* s, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // Reverses the split: 0xD83D and 0xDE00 give 0x1F600. The second unit is used up here, hence
      // the extra step.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

std::string Utf8FromLatin1(const uint8_t* s, size_t n) {
  std::string out;
  out.reserve(n);
  // Each Latin-1 byte equals its code point, so this cannot fail: 0xE9 becomes 0xC3 0xA9.
  for (size_t i = 0; i < n; ++i) AppendUtf8(out, s[i]);
  return out;
}

// Returns false for an unknown charset or text that cannot be converted; `out` is then not usable.
static bool Convert(const std::string& s, const char* to, const char* from, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == iconv_t(-1)) return false;
  out.assign(s.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(s.data());
  size_t inLeft = s.size();
  char* dst = &out[0];
  size_t outLeft = out.size();
  size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  if (r == size_t(-1)) return false;
  // Cuts the unused rest: two Cyrillic letters in CP1251 get a buffer of 12 bytes, fill 4 and
  // leave 8.
  out.resize(out.size() - outLeft);
  return true;
}

std::string Utf8FromCharset(const std::string& s, const std::string& charset) {
  std::string out;
  if (charset.empty() || Convert(s, "UTF-8", charset.c_str(), out)) {
    return charset.empty() ? s : out;
  }
  // If the conversion fails, the whole text is read as Latin-1, so the caller still gets valid
  // UTF-8.
  return Utf8FromLatin1(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::string CharsetFromUtf8(const std::string& s, const std::string& charset) {
  std::string out;
  if (charset.empty()) return s;
  // The suffix asks iconv to approximate characters the charset lacks. If it still fails, the
  // UTF-8 text is returned unchanged.
  std::string target = charset + "//TRANSLIT";
  return Convert(s, target.c_str(), "UTF-8", out) ? out : s;
}

std::u16string FoldCase(std::u16string s) {
  for (char16_t& c : s) {
    // Covers basic Latin and Cyrillic only. The main Cyrillic capitals lie 0x20 below their small
    // letters, those from 0x400 to 0x40F lie 0x50 below: 0x401 becomes 0x451. Other letters, such
    // as accented Latin ones, keep their case.
    if ((c >= u'A' && c <= u'Z') || (c >= 0x410 && c <= 0x42F)) c = char16_t(c + 0x20);
    else if (c >= 0x400 && c <= 0x40F) c = char16_t(c + 0x50);
  }
  return s;
}

bool SameName(const std::string& a, const std::string& b) {
  return FoldCase(Utf16FromUtf8(a)) == FoldCase(Utf16FromUtf8(b));
}

}  // namespace xls
