// Text conversions between the encodings the driver meets: UTF-8 inside, UTF-16 at the wide
// ODBC entry points and in the workbook, a single-byte code page at the narrow ones.
#pragma once
#include <cstdint>
#include <string>

namespace xls {

std::u16string Utf16FromUtf8(const std::string& s);
std::string Utf8FromUtf16(const char16_t* s, size_t n);
inline std::string Utf8FromUtf16(const std::u16string& s) { return Utf8FromUtf16(s.data(), s.size()); }
// Bytes 0-255 as the code points of the same value (the workbook's compressed strings).
std::string Utf8FromLatin1(const uint8_t* s, size_t n);
// Narrow text in `charset` (an iconv name; empty = UTF-8); invalid input is kept as Latin-1.
std::string Utf8FromCharset(const std::string& s, const std::string& charset);
std::string CharsetFromUtf8(const std::string& s, const std::string& charset);
// Letter case folded for the comparisons the format makes case-blind (sheet and column names):
// Latin and Cyrillic.
std::u16string FoldCase(std::u16string s);
bool SameName(const std::string& a, const std::string& b);

}  // namespace xls
