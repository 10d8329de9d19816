// What every parameter page shares about its value controls: the changed-value
// comparison, the state colours of fields and lists, the decimal point of a
// value about to be sent, and the tooltips of a page.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "link/value_codec.h"  // NormalizeDecimalPoint

// How MarkChangedControl compares a control with the confirmed texts.
enum CompareKind : int {
  FieldCompareFromFieldProc = 1,  // value field, called by a field procedure
  FieldCompare = 2,               // value field, called by a page procedure
  ListCompare = 3,                // value list: selection index as decimal text
  FieldCompareAutoWrite = 4,      // value field, then the auto-write of LastEditedField
  EditAttributeCompare = 5,       // edit-attribute list
  OwnerAttributeCompare = 6,      // owner-attribute list
};

// The value field in which a key was last released: its record and the id of
// its parameter button. control is null while none is remembered.
struct EditedField {
  HWND control = nullptr;
  int record = 0;
  int buttonId = 0;
};
extern EditedField LastEditedField;

// Marks `control` (record `record`) ChangedColour when its text or selection
// no longer matches ReferenceTable; equal texts leave every colour as it was.
void MarkChangedControl(HWND control, int record, int kind);

// The decimal point of a value text: its first comma among the first 9 bytes
// becomes a point (NormalizeDecimalPoint of the link applies it to Float24
// values about to be sent; the pages to the texts they store).
void ReplaceFirstComma(char* text, size_t size);

// ---------------------------------------------------------------------------
// State colours

// Solid brushes of PlainColour, NoAnswerColour, ReadColour, WrittenColour,
// EditedColour, ErrorColour (in that order) and the pattern brush of bitmap
// 296; made by CreatePageTabs, freed by DeletePageBrushes.
enum PageBrush : int { PlainBrush, NoAnswerBrush, ReadBrush, WrittenBrush, EditedBrush, ErrorBrush, PatternBrush,
                       PageBrushCount };
extern HBRUSH PageBrushes[PageBrushCount];
void CreatePageBrushes(HINSTANCE instance);
void DeletePageBrushes();
// The Plain brush (made on first use when CreatePageTabs has not run).
HBRUSH PlainPageBrush();

// Paints a value control with a StatusColour: a Rich Edit field gets it as its
// background, every control keeps it as the link's colour property (which the
// page's WM_CTLCOLOR* handling reads). The configurator's link host paints
// with it, so the link's reply decoding paints the same way.
void PaintStatusColour(HWND control, uint32_t colour);
// The colour a control was last painted with; PlainColour when none.
uint32_t ControlStatusColour(HWND control);

// WM_CTLCOLOREDIT / WM_CTLCOLORLISTBOX of a page: a control that carries a
// StatusColour gets it as text background; the result is the Plain brush the
// dialog procedure returns.
INT_PTR PageControlColour(HDC dc, HWND control);

// ---------------------------------------------------------------------------
// Tooltips

// A control that takes one of two strings by an output kind: KeyParamCache of
// `outputKindRecord` (0: the link model's output-kind record), 0 or 1; any
// other value keeps the control's own string.
struct TooltipSwap {
  int controlId;
  int stringForKind0;
  int stringForKind1;
  int outputKindRecord = 0;
};
// Model data; none by default.
void SetTooltipSwapTable(const TooltipSwap* table, int count);

// Tooltips of every descendant of `page` from the string resource numbered by
// its control id, wrapped at 400 px. Null when the window cannot be made.
HWND CreatePageTooltips(HWND page, HINSTANCE instance);
// The shared tooltip window of the page on show.
extern HWND PageTooltipWindow;
// Destroys the previous PageTooltipWindow, makes the page's tooltips, dark green
// text, 9600 ms display, margins of 10, active as HintsEnabled says.
HWND RecreatePageTooltips(HWND page, HINSTANCE instance);
// The tooltips of a page just made: at once, or, while the start-up holds them, when it lets
// them go (each tooltip window is a top-level window, which the platform is slow to make, and
// the main window need not wait for one before it is on screen).
void MakePageTooltips(HWND page);
// Adds `control`, made after the page's tooltips, to them (when they exist and it has a text).
void AddPageTooltip(HWND page, HWND control);
void HoldPageTooltips();
// Ends the hold and makes the tooltips of the page on show when one was made during it.
void ReleasePageTooltips();
// The tab control's tooltip window (TCS_TOOLTIPS), left for after the main window's first paint
// as a top-level window slow to make; CreatePageTabs makes the control without it.
void MakePageTabTooltips();
// Activates or deactivates PageTooltipWindow by HintsEnabled (menu "Подсказка").
void ApplyHintsEnabled();
