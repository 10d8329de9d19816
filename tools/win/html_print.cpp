// The test prefix's print verb for .html files: the document's text (its tables row by row, the
// values of its input boxes, character references decoded) printed on the default printer under
// the file's name. It renders no layout; it carries a report from the shell's print verb to
// the prefix's PDF printer.
//   html-print <file.html>
// Exit code 0 when the job was printed.
#include <windows.h>
#include <winspool.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Returns an empty text when the file cannot be opened, which the caller treats like an empty
// file.
std::wstring ReadText(const wchar_t* path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return L"";
  std::string bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  // Keeps only what stands before the first zero byte.
  bytes.resize(bytes.find('\0') == std::string::npos ? bytes.size() : bytes.find('\0'));
  std::wstring text(bytes.size(), L'\0');
  // Code page 1251 has one byte a character, so a buffer of as many wide characters as there are
  // bytes is large enough.
  text.resize(MultiByteToWideChar(1251, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                  static_cast<int>(text.size())));
  return text;
}

std::wstring Decode(const std::wstring& text) {
  static const struct {
    const wchar_t* reference;
    wchar_t c;
  } kReferences[] = {{L"&nbsp;", L' '}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&#39;", L'\''},
                     {L"&amp;", L'&'}};
  std::wstring out;
  // A single pass that never looks at its own output again: "&amp;lt;" becomes "&lt;" and not "<".
  for (size_t i = 0; i < text.size();) {
    bool decoded = false;
    for (const auto& r : kReferences) {
      const size_t length = wcslen(r.reference);
      if (text.compare(i, length, r.reference) == 0) {
        out += r.c;
        i += length;
        decoded = true;
        break;
      }
    }
    // References that are not in the table are copied as they stand.
    if (!decoded) out += text[i++];
  }
  return out;
}

// Lines of text: a row ends at </tr> or <br>, cells are set apart, an input box gives its value.
std::vector<std::wstring> TextLines(const std::wstring& html) {
  // There is always a last line to append to, so the result has at least one line, possibly empty.
  std::vector<std::wstring> lines(1);
  size_t i = 0;
  while (i < html.size()) {
    if (html[i] != L'<') {
      const size_t next = html.find(L'<', i);
      const std::wstring text = html.substr(i, next == std::wstring::npos ? std::wstring::npos : next - i);
      // Text made up of white space alone is the indentation between tags and would only push the
      // cells apart.
      if (text.find_first_not_of(L" \r\n\t") != std::wstring::npos) lines.back() += Decode(text);
      i = next == std::wstring::npos ? html.size() : next;
      continue;
    }
    const size_t end = html.find(L'>', i);
    if (end == std::wstring::npos) break;
    std::wstring tag = html.substr(i + 1, end - i - 1);
    for (wchar_t& c : tag) c = static_cast<wchar_t>(towlower(c));
    if (tag.rfind(L"input", 0) == 0) {
      const size_t value = html.find(L"value='", i);
      // The search runs on past the tag, so a match beyond `end` belongs to a later element and is
      // ignored. Only values in single quotes are found; 7 is the length of "value='".
      if (value != std::wstring::npos && value < end) {
        const size_t close = html.find(L'\'', value + 7);
        lines.back() += Decode(html.substr(value + 7, close - value - 7));
      }
    } else if (tag == L"/tr" || tag == L"br" || tag == L"/table") {
      // Breaks no line that is still empty, so a "</tr>" followed by "</table>" leaves no blank
      // line.
      if (!lines.back().empty()) lines.emplace_back();
    } else if (tag == L"/td") {
      lines.back() += L"   ";
    } else if (tag.rfind(L"style", 0) == 0) {
      const size_t close = html.find(L"</style>", end);
      // Skips the style rules, which would otherwise be printed as text. The closing tag itself is
      // read in the next round and has no effect.
      i = close == std::wstring::npos ? html.size() : close;
      continue;
    }
    i = end + 1;
  }
  return lines;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: html-print FILE\n");
    return 2;
  }
  const std::wstring html = ReadText(argv[1]);
  wchar_t printer[256] = {};
  DWORD size = 256;
  if (html.empty() || !GetDefaultPrinterW(printer, &size)) return 1;
  HDC dc = CreateDCW(L"WINSPOOL", printer, nullptr, nullptr);
  if (!dc) return 1;
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  // A negative height asks for the size of the characters without the internal leading. Nine
  // points at 600 dpi are 9 * 600 / 72 = 75 pixels.
  HFONT font = CreateFontW(-MulDiv(9, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, L"Arial");
  const wchar_t* name = wcsrchr(argv[1], L'\\');
  DOCINFOW doc{};
  doc.cbSize = sizeof(doc);
  doc.lpszDocName = name ? name + 1 : argv[1];
  // Stays 1 unless the job is both started and ended successfully.
  int result = 1;
  if (StartDocW(dc, &doc) > 0) {
    SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const int margin = dpi / 2, step = metrics.tmHeight + metrics.tmExternalLeading;
    const int bottom = GetDeviceCaps(dc, VERTRES) - margin;
    // Starting at the bottom makes the first line open the first page by the same test that later
    // breaks pages.
    int y = bottom;
    bool pageOpen = false;
    for (const std::wstring& line : TextLines(html)) {
      if (y + step > bottom) {
        if (pageOpen) EndPage(dc);
        StartPage(dc);
        SelectObject(dc, font);
        pageOpen = true;
        y = margin;
      }
      TextOutW(dc, margin, y, line.c_str(), static_cast<int>(line.size()));
      y += step;
    }
    if (pageOpen) EndPage(dc);
    result = EndDoc(dc) > 0 ? 0 : 1;
  }
  // The device context goes first, because a font must not be deleted while it is selected into
  // one.
  DeleteDC(dc);
  DeleteObject(font);
  return result;
}
