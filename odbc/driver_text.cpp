// Texts across the entry points: the narrow ones in the connection's charset, the wide ones
// in UTF-16.
#include <cstring>

#include "driver_handles.h"
#include "text.h"

namespace xls {

// Copies bytes as they are; a conversion to the connection's charset has to happen before the
// call.
SQLRETURN PutNarrow(Handle& h, const std::string& text, SQLCHAR* out, SQLLEN capacity, SQLLEN* length) {
  if (length) *length = SQLLEN(text.size());
  if (out && capacity > 0) {
    size_t n = std::min(text.size(), size_t(capacity - 1));
    memcpy(out, text.data(), n);
    out[n] = 0;
  }
  // The terminator needs room too: 6 bytes of text in a buffer of 6 are cut to 5 with a warning.
  // Without a buffer only the length is reported, and that is a success.
  if (out && SQLLEN(text.size()) >= capacity) return h.Warn("01004", "String data, right truncated");
  return SQL_SUCCESS;
}

SQLRETURN PutWide(Handle& h, const std::string& text, SQLWCHAR* out, SQLLEN capacityBytes, SQLLEN* lengthBytes) {
  std::u16string w = Utf16FromUtf8(text);
  SQLLEN bytes = SQLLEN(w.size() * sizeof(SQLWCHAR));
  if (lengthBytes) *lengthBytes = bytes;
  // An odd last byte is dropped: 11 bytes hold 5 units, that is 4 of text and the terminator.
  SQLLEN capacity = capacityBytes / SQLLEN(sizeof(SQLWCHAR));
  if (out && capacity > 0) {
    size_t n = std::min(w.size(), size_t(capacity - 1));
    for (size_t i = 0; i < n; ++i) out[i] = SQLWCHAR(w[i]);
    out[n] = 0;
  }
  if (out && SQLLEN(w.size()) >= capacity) return h.Warn("01004", "String data, right truncated");
  return SQL_SUCCESS;
}

std::string NarrowIn(const Dbc* dbc, const SQLCHAR* text, SQLINTEGER length) {
  if (!text) return std::string();
  const char* s = reinterpret_cast<const char*>(text);
  std::string raw = length == SQL_NTS ? std::string(s) : std::string(s, size_t(std::max<SQLINTEGER>(length, 0)));
  // Without a connection the bytes are taken as UTF-8.
  return Utf8FromCharset(raw, dbc ? dbc->narrowCharset : std::string());
}

// The length is in UTF-16 units, not bytes. A null pointer gives an empty text, and so does a
// negative length other than SQL_NTS.
std::string WideIn(const SQLWCHAR* text, SQLINTEGER length) {
  if (!text) return std::string();
  size_t n = 0;
  if (length == SQL_NTS) {
    while (text[n]) ++n;
  } else {
    n = size_t(std::max<SQLINTEGER>(length, 0));
  }
  std::u16string w(n, u'\0');
  for (size_t i = 0; i < n; ++i) w[i] = char16_t(text[i]);
  return Utf8FromUtf16(w);
}

}  // namespace xls
