/*
 * Turns a connection string into a key-value map and a Windows path into a host path. The two
 * functions share no state. Parsing walks the string once, one pair at a time, and skips pieces
 * that have no '='.
 */
#include "connection_string.h"

#include <cctype>
#include <cstdlib>

#include "sql_error.h"

namespace xls {

std::map<std::string, std::string> ParseConnectionString(const std::string& s) {
  std::map<std::string, std::string> out;
  size_t i = 0;
  while (i < s.size()) {
    size_t eq = s.find('=', i), semi = s.find(';', i);
    if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
      if (semi == std::string::npos) break;
      i = semi + 1;
      continue;
    }
    std::string key;
    // Blanks are dropped inside a key as well as around it.
    for (size_t k = i; k < eq; ++k)
      if (!isspace((unsigned char)s[k])) key += char(toupper((unsigned char)s[k]));
    std::string value;
    i = eq + 1;
    if (i < s.size() && s[i] == '{') {
      // A doubled brace is one literal brace, so {a}}b;c} gives a}b;c. Text between the closing
      // brace and the next ';' is ignored.
      for (++i;; ++i) {
        if (i >= s.size()) throw SqlError{"08001", "Unterminated '{' in the connection string"};
        if (s[i] == '}') {
          if (i + 1 < s.size() && s[i + 1] == '}') { value += '}'; ++i; continue; }
          ++i;
          break;
        }
        value += s[i];
      }
      while (i < s.size() && s[i] != ';') ++i;
    } else {
      size_t end = s.find(';', i);
      if (end == std::string::npos) end = s.size();
      value = s.substr(i, end - i);
      while (!value.empty() && isspace((unsigned char)value.back())) value.pop_back();
      i = end;
    }
    // The first of several equal keys wins.
    if (!out.count(key)) out[key] = value;
    if (i < s.size()) ++i;
  }
  return out;
}

std::string HostPath(const std::string& path) {
  std::string p = path;
  for (const char* prefix : {"\\\\?\\", "\\??\\"})
    if (p.compare(0, 4, prefix) == 0) p.erase(0, 4);
  for (char& c : p)
    if (c == '\\') c = '/';
  // Tested after the separators are changed, so C:\dir\file.xls becomes
  // <prefix>/dosdevices/c:/dir/file.xls. A drive without a following slash is not mapped.
  if (p.size() >= 3 && isalpha((unsigned char)p[0]) && p[1] == ':' && p[2] == '/') {
    const char* prefix = getenv("WINEPREFIX");
    std::string root = prefix && *prefix ? prefix : std::string(getenv("HOME") ? getenv("HOME") : "") + "/.wine";
    return root + "/dosdevices/" + char(tolower((unsigned char)p[0])) + ":" + p.substr(2);
  }
  return p;
}

}  // namespace xls
