/*
 * Keeps the visible state of a page's controls: changed-value colours, background brushes,
 * tooltips and the row of page tabs. MarkChangedControl compares a control with the reference
 * value, records the result in ParamInfoTable and, for one kind of field, asks the page to write
 * it. Colours stored through PaintStatusColour come back in PageControlColour when a control is
 * about to paint. One tooltip window serves the current page and is rebuilt on request, or once at
 * release if the requests came while tooltips were held.
 */
#include "shell/pages/value_fields.h"

#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "link/link_model.h"
#include "link/link_state.h"
#include "link/link_host.h"
#include "link/text_codepage.h"
#include "shell/app/mode_flags.h"
#include "shell/pages/page_host.h"

EditedField LastEditedField;
HBRUSH PageBrushes[PageBrushCount] = {};
HWND PageTooltipWindow = nullptr;

namespace {

constexpr int kComparedCharacters = 8;
constexpr int kPatternBitmap = 296;
constexpr int kTooltipTextCapacity = 1024;
constexpr int kTooltipWidth = 400;
constexpr COLORREF kTooltipTextColour = RGB(0, 64, 0);
constexpr int kTooltipDisplayMs = 9600;
constexpr int kTooltipMargin = 10;
constexpr int kTabControlId = 108;
constexpr int kTabHeight = 31;

const TooltipSwap* SwapTable = nullptr;
int SwapTableCount = 0;

// A field's text in the tables' single-byte form, cut like the field the page stores.
std::string FieldText(HWND control) {
  // GetWindowTextW copies at most eight characters and the terminator, so "123456789" is compared
  // as "12345678". The UTF-8 buffer allows four bytes for each of them.
  wchar_t text[kComparedCharacters + 1] = L"";
  GetWindowTextW(control, text, kComparedCharacters + 1);
  char utf8[kComparedCharacters * 4 + 1] = "";
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, nullptr, nullptr);
  return Utf8ToCp1251(utf8);
}

std::string SelectionText(HWND list) {
  // The text is the index, not the caption: the second item gives "1", and a list with no
  // selection gives "-1".
  char text[16];
  std::snprintf(text, sizeof text, "%d", static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0)));
  return text;
}

bool IsRichEdit(HWND control) {
  wchar_t name[32] = L"";
  GetClassNameW(control, name, 32);
  // Eight letters are compared without regard to case, so RichEdit20W and RICHEDIT50W both match.
  return _wcsnicmp(name, L"RichEdit", 8) == 0;
}

}  // namespace

void MarkChangedControl(HWND control, int record, int kind) {
  if (!control || record < 0 || record >= kRecordCount) return;
  ParamRecord& info = ParamInfoTable[record];
  // An error stays in sight until the user deals with it, rather than being written over again.
  if (info.valueColour == ErrorColour && AutoWriteMode && DeviceConnected()) return;

  // The cases only ever set a changed mark. A value typed back to its reference keeps the colour
  // it had, as nothing here clears it.
  switch (kind) {
    case FieldCompareFromFieldProc:
    case FieldCompare:
    case FieldCompareAutoWrite:
      if (!ReferenceValueEquals(record, FieldText(control).c_str())) {
        info.valueColour = ChangedColour;
        PaintStatusColour(control, ChangedColour);
      }
      break;
    // For the list kinds only the table's colour is set; unlike the fields above, the control is
    // not painted here.
    case ListCompare:
      if (!ReferenceValueEquals(record, SelectionText(control).c_str())) info.valueColour = ChangedColour;
      break;
    case EditAttributeCompare:
      if (!ReferenceEditEquals(record, SelectionText(control).c_str())) info.editColour = ChangedColour;
      break;
    case OwnerAttributeCompare:
      if (!ReferenceOwnerEquals(record, SelectionText(control).c_str())) info.ownerColour = ChangedColour;
      break;
    default:
      return;
  }

  // The comparison does not decide this: an unchanged value is sent too. The button is the one in
  // LastEditedField, not one derived from `record`, and notification code 0 is that of a button
  // click. The call returns after the page has handled the command.
  if (kind == FieldCompareAutoWrite && AutoWriteMode && DeviceConnected() && LastEditedField.buttonId != 0 && CurrentPage)
    SendMessageW(CurrentPage, WM_COMMAND, MAKEWPARAM(LastEditedField.buttonId, 0), 2);
}

void ReplaceFirstComma(char* text, size_t size) {
  // Looks at no more than nine characters and changes one comma: "12,5" becomes "12.5" and "1,2,3"
  // becomes "1.2,3".
  const size_t limit = size < 9 ? size : 9;
  for (size_t i = 0; i < limit && text[i]; ++i) {
    if (text[i] == ',') {
      text[i] = '.';
      return;
    }
  }
}

// ---------------------------------------------------------------------------

void CreatePageBrushes(HINSTANCE instance) {
  // Frees the earlier set, so calling this again does not leak brushes.
  DeletePageBrushes();
  // The position is the brush index: colours[i] fills PageBrushes[i] for the indexes below
  // PatternBrush, so the two orders must change together.
  const COLORREF colours[] = {PlainColour, NoAnswerColour, ReadColour, WrittenColour, EditedColour, ErrorColour};
  for (int i = 0; i < PatternBrush; ++i) PageBrushes[i] = CreateSolidBrush(colours[i]);
  if (HBITMAP pattern = LoadBitmapW(instance, MAKEINTRESOURCEW(kPatternBitmap))) {
    PageBrushes[PatternBrush] = CreatePatternBrush(pattern);
    DeleteObject(pattern);  // the brush keeps its own copy
  }
}

void DeletePageBrushes() {
  for (HBRUSH& brush : PageBrushes) {
    if (brush) DeleteObject(brush);
    // A cleared slot lets PlainPageBrush make its brush again and makes a second delete do
    // nothing.
    brush = nullptr;
  }
}

// Works before CreatePageBrushes has run. The brush still belongs to PageBrushes, so callers must
// not delete it.
HBRUSH PlainPageBrush() {
  if (!PageBrushes[PlainBrush]) PageBrushes[PlainBrush] = CreateSolidBrush(PlainColour);
  return PageBrushes[PlainBrush];
}

void PaintStatusColour(HWND control, uint32_t colour) {
  if (!control) return;
  StoreControlColour(control, colour);
  // A Rich Edit field paints its own background and sends no WM_CTLCOLOR*.
  if (IsRichEdit(control)) SendMessageW(control, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colour));
}

uint32_t ControlStatusColour(HWND control) {
  uint32_t colour = PlainColour;
  return GetControlColour(control, &colour) ? colour : PlainColour;
}

INT_PTR PageControlColour(HDC dc, HWND control) {
  uint32_t colour;
  // The stored colour goes behind the text, while the returned plain brush fills the rest of the
  // background. A control without a stored colour keeps the one already in the DC.
  if (GetControlColour(control, &colour)) SetBkColor(dc, colour);
  return reinterpret_cast<INT_PTR>(PlainPageBrush());
}

// ---------------------------------------------------------------------------

void SetTooltipSwapTable(const TooltipSwap* table, int count) {
  // Just the pointer is kept, so the table must stay alive for as long as tooltips may be made. A
  // null table forces the count to 0, and the lookup then finds nothing.
  SwapTable = table;
  SwapTableCount = table ? count : 0;
}

namespace {

struct TooltipWalk {
  HWND tooltip;
  HWND page;
  HINSTANCE instance;
  int outputKind;
};

// A control's tooltip string normally has the same id as the control; the swap table replaces it
// for output kinds 0 and 1.
UINT TooltipStringOf(HWND child, int outputKind) {
  const int id = GetDlgCtrlID(child);
  for (int i = 0; i < SwapTableCount; ++i) {
    if (SwapTable[i].controlId != id) continue;
    const TooltipSwap& swap = SwapTable[i];
    // An entry may name its own record to take the kind from. Record 0 or one out of range means
    // the page-wide kind.
    const int kind = swap.outputKindRecord > 0 && swap.outputKindRecord < kRecordCount
                         ? KeyParamCache[swap.outputKindRecord]
                         : outputKind;
    if (kind == 0) return static_cast<UINT>(swap.stringForKind0);
    // With any other kind the search goes on to later entries for this control, and at last falls
    // back to its own id.
    if (kind == 1) return static_cast<UINT>(swap.stringForKind1);
  }
  return static_cast<UINT>(id);
}

BOOL CALLBACK AddPageTool(HWND child, LPARAM context) {
  const auto* walk = reinterpret_cast<const TooltipWalk*>(context);
  static wchar_t text[kTooltipTextCapacity];  // UI thread only
  text[0] = L'\0';
  // A control without a string gets no tooltip. TRUE keeps the enumeration going to the next
  // child.
  if (LoadStringW(walk->instance, TooltipStringOf(child, walk->outputKind), text, kTooltipTextCapacity) <= 0)
    return TRUE;

  TTTOOLINFOW tool{};
  // The version-5 size: a tooltip control without a common-controls 6
  // manifest refuses the longer structure.
  tool.cbSize = TTTOOLINFOW_V2_SIZE;
  // uId is a window handle rather than a number, and the tooltip control subclasses that window to
  // see its mouse messages, so the page need not relay them.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = walk->page;
  tool.uId = reinterpret_cast<UINT_PTR>(child);
  tool.lpszText = text;
  SendMessageW(walk->tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  return TRUE;
}

// Without a link model the kind is -1, which matches neither swap and leaves the control's own
// string.
int OutputKindForTooltips() { return ActiveLinkModel ? KeyParamCache[Model().outputKindRecord] : -1; }

}  // namespace

HWND CreatePageTooltips(HWND page, HINSTANCE instance) {
  INITCOMMONCONTROLSEX classes{sizeof classes, 0xFFFF};
  InitCommonControlsEx(&classes);
  HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, page, nullptr, instance,
                                 nullptr);
  if (tooltip) {
    TooltipWalk walk{tooltip, page, instance, OutputKindForTooltips()};
    EnumChildWindows(page, AddPageTool, reinterpret_cast<LPARAM>(&walk));
    // Setting a width also lets the text wrap; without it a long hint would be one line.
    SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kTooltipWidth);
  }
  return tooltip;
}

namespace {
HWND PageOfTooltips = nullptr;  // the page PageTooltipWindow serves
}  // namespace

HWND RecreatePageTooltips(HWND page, HINSTANCE instance) {
  if (PageTooltipWindow) DestroyWindow(PageTooltipWindow);
  PageTooltipWindow = CreatePageTooltips(page, instance);
  PageOfTooltips = page;
  if (!PageTooltipWindow) return nullptr;
  SendMessageW(PageTooltipWindow, TTM_SETTIPTEXTCOLOR, kTooltipTextColour, 0);
  SendMessageW(PageTooltipWindow, TTM_SETDELAYTIME, TTDT_AUTOPOP, kTooltipDisplayMs);
  RECT margins{kTooltipMargin, kTooltipMargin, kTooltipMargin, kTooltipMargin};
  SendMessageW(PageTooltipWindow, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margins));
  // A new tooltip control starts active, so the user's hint setting has to be applied after every
  // rebuild.
  ApplyHintsEnabled();
  return PageTooltipWindow;
}

namespace {
// While held, requests just set TooltipsWanted, so several of them end in a single rebuild.
bool TooltipsHeld = false;
bool TooltipsWanted = false;

HINSTANCE InstanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)); }
}  // namespace

void MakePageTooltips(HWND page) {
  if (TooltipsHeld) {
    TooltipsWanted = true;
    return;
  }
  RecreatePageTooltips(page, InstanceOf(page));
}

void AddPageTooltip(HWND page, HWND control) {
  // For a control made after the page's tooltips. The handle may outlast its window, hence
  // IsWindow, and a window built for another page must not receive the control.
  if (!PageTooltipWindow || !IsWindow(PageTooltipWindow) || PageOfTooltips != page) return;
  TooltipWalk walk{PageTooltipWindow, page, InstanceOf(page), OutputKindForTooltips()};
  AddPageTool(control, reinterpret_cast<LPARAM>(&walk));
}

void HoldPageTooltips() { TooltipsHeld = true; }

void ReleasePageTooltips() {
  TooltipsHeld = false;
  // Uses the page current at release, which may differ from the one that asked. With no page the
  // request is dropped.
  if (TooltipsWanted && CurrentPage) RecreatePageTooltips(CurrentPage, InstanceOf(CurrentPage));
  TooltipsWanted = false;
}

void ApplyHintsEnabled() {
  // Deactivating hides the hints but keeps the registered tools, so they can be switched on again
  // without a rebuild.
  if (PageTooltipWindow) SendMessageW(PageTooltipWindow, TTM_ACTIVATE, HintsEnabled ? TRUE : FALSE, 0);
}

// ---------------------------------------------------------------------------

HWND CreatePageTabs(HWND mainWindow) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(mainWindow, GWLP_HINSTANCE));

  // Stays 0 when there is no toolbar. With one 28 pixels high the tabs start at 30 and end at 61.
  int toolbarHeight = 0;
  if (HWND toolbar = FindWindowExW(mainWindow, nullptr, TOOLBARCLASSNAMEW, nullptr)) {
    RECT box;
    GetWindowRect(toolbar, &box);
    toolbarHeight = box.bottom - box.top;
  }
  RECT client{};
  GetClientRect(mainWindow, &client);
  HWND tabs = CreateWindowExW(0, WC_TABCONTROLW, L"SysTabControl",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, 0,
                              toolbarHeight + 2, client.right + 2, kTabHeight, mainWindow,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(kTabControlId)), instance, nullptr);
  if (!tabs) return nullptr;

  // A tab a rule took out before the control existed stays out: the flags and the tabs agree.
  for (int i = 0, index = 0; i < ActivePageCount; ++i) {
    // `index` counts inserted tabs and `i` table entries: if page 1 is absent, page 2 becomes tab
    // 1. A tab number is therefore not always a page number.
    if (!PageTabPresent(i)) continue;
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.iImage = -1;
    item.pszText = const_cast<wchar_t*>(ActivePageTable[i].tabCaption);
    // The message returns the new tab's index, or -1 on failure. On a mismatch the half-filled
    // control is destroyed and TabControl keeps its former value.
    if (SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != index) {
      DestroyWindow(tabs);
      return nullptr;
    }
    ++index;
  }
  TabControl = tabs;
  CreatePageBrushes(instance);
  return tabs;
}

void MakePageTabTooltips() {
  // Makes repeated calls harmless: a tab control that already has a tooltip window is left alone.
  if (!TabControl || SendMessageW(TabControl, TCM_GETTOOLTIPS, 0, 0)) return;
  HWND tooltip = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, TabControl, nullptr, InstanceOf(TabControl), nullptr);
  if (!tooltip) return;
  SendMessageW(TabControl, TCM_SETTOOLTIPS, reinterpret_cast<WPARAM>(tooltip), 0);
  // The tabs were created without TCS_TOOLTIPS and so made no tooltip window themselves; the style
  // is added once one is attached.
  SetWindowLongPtrW(TabControl, GWL_STYLE, GetWindowLongPtrW(TabControl, GWL_STYLE) | TCS_TOOLTIPS);
}
