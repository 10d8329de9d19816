#include "shell/pages/page_template.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// Extended dialog templates (what DIALOGEX compiles to): the header's fixed part, then menu,
// class and title, then the font when DS_SETFONT; each item DWORD-aligned.
constexpr size_t kHeadBytes = 26;
constexpr size_t kHeadItemCount = 16;
constexpr size_t kHeadStyle = 12;
constexpr size_t kItemFixedBytes = 24;
constexpr WORD kComboBoxAtom = 0x0085;

struct LeftOutList {
  int id;
  DWORD style;
  DWORD exStyle;
  short x, y, cx, cy;
  size_t position;  // in the template's items
};

// The page made last and the lists it left out. Only one page exists at a time.
struct LeftOutTable {
  HWND page = nullptr;
  bool making = false;  // the page is being made: its procedure may already ask
  std::vector<LeftOutList> lists;
  std::vector<int> ids;  // every item's control id, in the template's order
} LeftOut;

class TemplateReader {
 public:
  TemplateReader(const BYTE* bytes, size_t size) : bytes_(bytes), size_(size) {}
  bool Word(size_t at, WORD* value) const { return Copy(at, value, sizeof *value); }
  bool Dword(size_t at, DWORD* value) const { return Copy(at, value, sizeof *value); }
  bool Short(size_t at, short* value) const { return Copy(at, value, sizeof *value); }

  // Past a name-or-ordinal field at `at`; its ordinal (0 for a name or none) and whether a name
  // equals `name`.
  bool SkipNameOrOrdinal(size_t* at, WORD* ordinal = nullptr, const wchar_t* name = nullptr,
                         bool* named = nullptr) const {
    WORD first = 0;
    if (!Word(*at, &first)) return false;
    if (ordinal) *ordinal = 0;
    if (named) *named = false;
    if (first == 0) {
      *at += 2;
      return true;
    }
    if (first == 0xFFFF) {
      if (ordinal && !Word(*at + 2, ordinal)) return false;
      *at += 4;
      return true;
    }
    std::wstring text;
    for (WORD c = first;; *at += 2) {
      if (!Word(*at, &c)) return false;
      if (c == 0) break;
      text += static_cast<wchar_t>(c);
    }
    *at += 2;
    if (named && name) *named = _wcsicmp(text.c_str(), name) == 0;
    return true;
  }

  bool SkipText(size_t* at) const { return SkipNameOrOrdinal(at); }
  size_t size() const { return size_; }
  const BYTE* bytes() const { return bytes_; }

 private:
  bool Copy(size_t at, void* value, size_t length) const {
    if (at > size_ || length > size_ - at) return false;
    std::memcpy(value, bytes_ + at, length);
    return true;
  }
  const BYTE* bytes_;
  size_t size_;
};

size_t AlignedToDword(size_t at) { return (at + 3) & ~static_cast<size_t>(3); }

// The template's copy less its hidden drop-down lists, and those lists; false for a template
// this reader does not know (then it is made whole).
bool CopyLeavingOutHiddenLists(const TemplateReader& in, std::vector<DWORD>* copy, LeftOutTable* table) {
  WORD version = 0, signature = 0, itemCount = 0;
  DWORD style = 0;
  if (!in.Word(0, &version) || !in.Word(2, &signature) || version != 1 || signature != 0xFFFF) return false;
  if (!in.Word(kHeadItemCount, &itemCount) || !in.Dword(kHeadStyle, &style)) return false;
  size_t at = kHeadBytes;
  if (!in.SkipNameOrOrdinal(&at) || !in.SkipNameOrOrdinal(&at) || !in.SkipText(&at)) return false;
  if (style & DS_SETFONT) {
    at += 6;  // point size, weight, italic, character set
    if (!in.SkipText(&at)) return false;
  }

  std::vector<BYTE> out(in.bytes(), in.bytes() + std::min(at, in.size()));
  WORD kept = 0;
  for (WORD i = 0; i < itemCount; ++i) {
    const size_t start = AlignedToDword(at);
    LeftOutList item{};
    DWORD id = 0;
    WORD classAtom = 0, extraBytes = 0;
    bool comboByName = false;
    size_t end = start + kItemFixedBytes;
    if (!in.Dword(start + 4, &item.exStyle) || !in.Dword(start + 8, &item.style) || !in.Short(start + 12, &item.x) ||
        !in.Short(start + 14, &item.y) || !in.Short(start + 16, &item.cx) || !in.Short(start + 18, &item.cy) ||
        !in.Dword(start + 20, &id) || !in.SkipNameOrOrdinal(&end, &classAtom, L"ComboBox", &comboByName) ||
        !in.SkipText(&end) || !in.Word(end, &extraBytes))
      return false;
    end += 2 + extraBytes;
    if (end > in.size()) return false;
    item.id = static_cast<int>(id);
    const bool comboBox = classAtom == kComboBoxAtom || comboByName;
    item.position = i;
    if (comboBox && !(item.style & WS_VISIBLE)) {
      table->lists.push_back(item);
    } else {
      out.resize(AlignedToDword(out.size()), 0);
      out.insert(out.end(), in.bytes() + start, in.bytes() + end);
      ++kept;
    }
    table->ids.push_back(item.id);
    at = end;
  }
  std::memcpy(out.data() + kHeadItemCount, &kept, sizeof kept);
  copy->assign((out.size() + 3) / 4, 0);
  std::memcpy(copy->data(), out.data(), out.size());
  return true;
}

const LeftOutList* LeftOutOf(HWND page, int id) {
  if (page != LeftOut.page && !(LeftOut.making && !LeftOut.page)) return nullptr;
  for (const LeftOutList& list : LeftOut.lists)
    if (list.id == id) return &list;
  return nullptr;
}

// The control the list follows in the tab order: the nearest one before it in the template
// that exists. Labels share an id, so only a control its id finds alone counts.
HWND ControlBefore(HWND page, const LeftOutList& list) {
  for (size_t i = list.position; i-- > 0;) {
    const int id = LeftOut.ids[i];
    if (id == -1 || id == 0) continue;
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return HWND_TOP;
}

HWND MakeLeftOutList(HWND page, const LeftOutList& list) {
  RECT box{list.x, list.y, list.cx, list.cy};  // position and size scaled alike, as the dialog manager does
  MapDialogRect(page, &box);
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(page, GWLP_HINSTANCE));
  HWND control = CreateWindowExW(list.exStyle | WS_EX_NOPARENTNOTIFY, WC_COMBOBOXW, L"", list.style, box.left,
                                 box.top, box.right, box.bottom, page,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(list.id)), instance, nullptr);
  if (!control) return nullptr;
  SendMessageW(control, WM_SETFONT, SendMessageW(page, WM_GETFONT, 0, 0), FALSE);
  SetWindowPos(control, ControlBefore(page, list), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return control;
}

}  // namespace

HWND CreatePageDialog(HINSTANCE instance, int templateId, HWND parent, DLGPROC procedure) {
  LeftOut = LeftOutTable{};
  HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(templateId), reinterpret_cast<LPCWSTR>(RT_DIALOG));
  HGLOBAL loaded = found ? LoadResource(instance, found) : nullptr;
  const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
  std::vector<DWORD> copy;
  if (!bytes || !CopyLeavingOutHiddenLists(TemplateReader(bytes, SizeofResource(instance, found)), &copy, &LeftOut) ||
      LeftOut.lists.empty()) {
    LeftOut = LeftOutTable{};
    return CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), parent, procedure, 0);
  }
  LeftOut.making = true;
  HWND page = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(copy.data()), parent, procedure, 0);
  LeftOut.making = false;
  LeftOut.page = page;
  if (!page) LeftOut = LeftOutTable{};
  return page;
}

HWND PageControlOnDemand(HWND page, int id) {
  if (!page || id == 0) return nullptr;
  if (HWND control = GetDlgItem(page, id)) return control;
  const LeftOutList* list = LeftOutOf(page, id);
  if (!list || GetWindowThreadProcessId(page, nullptr) != GetCurrentThreadId()) return nullptr;
  return MakeLeftOutList(page, *list);
}
