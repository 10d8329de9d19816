// Every page of every configurator, opened as a user opens it and measured from outside: the
// program runs without the instrument at the factory level (every attribute list on show), each
// tab is reached with the tab control's arrow key (the group code typed where a tab asks for
// one), and the real window rectangles are held against the rules of a page that fits its
// frame — no page is wider than its area, a control inside a group box lies wholly inside it and
// none crosses a box's border, a static text covers no other control and no box's line, every
// control lies inside the page, a page larger than its area can be scrolled wholly into view
// (also once the window is made small), and no list item is wider than its list. With
// VKD_PAGE_SHOTS naming a folder, each page's window is also saved there as a picture
// (scripts/page-shots.sh).
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "code_typer.h"
#include "configurator_process.h"
#include "loader_folder.h"
#include "printed_pixel.h"
#include "shell/app/command_ids.h"
#include "shell/config/config_image.h"
#include "shell/app/main_window_layout.h"
#include "shell/pages/page_host.h"
#include "shell/app/shared_resource_ids.h"
#include "layout_rules.h"
#include "utf8.h"

namespace {

using namespace std::chrono_literals;
using namespace vkdtest;

constexpr wchar_t kCode[] = L"4861";  // every code of the run: the factory level's and the groups'

struct ValueSetting {
  int record;
  const char* text;
};

struct Program {
  const char* name;
  vkdtest::ConfiguratorUnderTest underTest;
  const wchar_t* configFile;
  int tabs;
  // Records set in the configuration before the start: `EdPt` to a value that leaves the level
  // chosen from the menu in force, and what makes every page of the model present.
  std::vector<ValueSetting> settings;
};

const Program kPrograms[] = {
    {"VKD752",
     {L"VKD752v020025", L"Software\\Tervik\\VKD7xx\\VKD752v020025", VKD752_EXE},
     L"VKD752v020025.cfg",
     10,
     {{59, "2"}, {29, "1"}, {30, "3"}}},  // EdPt; inP2 1 and CALC 3 bring Init 2 and GrAF
    {"VKD742",
     {L"VKD742v020020", L"Software\\Tervik\\VKD7xx\\VKD742v020020", VKD742_EXE},
     L"VKD742v020020.cfg",
     8,
     {{41, "2"}}},
    {"VKD741",
     {L"VKD741v020024", L"Software\\Tervik\\VKD7xx\\VKD741v020024", VKD741_EXE},
     L"VKD741v020024.cfg",
     6,
     {{41, "2"}}},
    {"VKD740",
     {L"VKD740v020022", L"Software\\Tervik\\VKD7xx\\VKD740v020022", VKD740_EXE},
     L"VKD740v020022.cfg",
     6,
     {{41, "2"}}},
    {"VKD640",
     {L"VKD640v020021", L"Software\\Tervik\\VKD7xx\\VKD640v020021", VKD640_EXE},
     L"VKD640v020021.cfg",
     9,
     {{59, "2"}}},
    {"VKD750",
     {L"VKD750v020022", L"Software\\Tervik\\VKD7xx\\VKD750v020022", VKD750_EXE},
     L"VKD750v020022.cfg",
     9,
     {{59, "2"}}},
};

void PrintTo(const Program& program, std::ostream* out) { *out << program.name; }

RECT ClientScreenRect(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// --- the font a page's lists are drawn in, from the page's dialog template ----------------

struct TemplateFont {
  int pointSize = 0;
  int weight = FW_NORMAL;
  int charset = DEFAULT_CHARSET;
  std::wstring face;
};

class TemplateReader {
 public:
  TemplateReader(const BYTE* bytes, DWORD size) : at_(bytes), end_(bytes + size) {}
  template <typename T>
  T Take() {
    T value{};
    if (at_ + sizeof(T) <= end_) std::memcpy(&value, at_, sizeof(T));
    at_ += sizeof(T);
    return value;
  }
  // A name or an ordinal; the text of a name.
  std::wstring TakeNameOrOrdinal() {
    const WORD first = Take<WORD>();
    if (first == 0xFFFF) {
      Take<WORD>();
      return {};
    }
    std::wstring text;
    for (WORD c = first; c != 0 && at_ < end_; c = Take<WORD>()) text += static_cast<wchar_t>(c);
    return text;
  }
  void AlignToDword(const BYTE* base) {
    while ((at_ - base) % 4) ++at_;
  }
  const BYTE* at_;
  const BYTE* end_;
};

// The extended templates of `module` holding every id in `ids`; the font of the first.
bool FontOfTemplateWith(HMODULE module, const std::vector<int>& ids, TemplateFont& font) {
  struct Search {
    const std::vector<int>* ids;
    TemplateFont* font;
    bool found;
  } search{&ids, &font, false};
  EnumResourceNamesW(
      module, MAKEINTRESOURCEW(5),  // RT_DIALOG
      [](HMODULE mod, LPCWSTR type, LPWSTR name, LONG_PTR context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        HRSRC resource = FindResourceW(mod, name, type);
        const auto* base = static_cast<const BYTE*>(LockResource(LoadResource(mod, resource)));
        if (!base) return TRUE;
        TemplateReader in(base, SizeofResource(mod, resource));
        if (in.Take<WORD>() != 1 || in.Take<WORD>() != 0xFFFF) return TRUE;  // extended only
        in.Take<DWORD>();
        in.Take<DWORD>();
        const DWORD style = in.Take<DWORD>();
        const WORD items = in.Take<WORD>();
        for (int i = 0; i < 4; ++i) in.Take<short>();
        in.TakeNameOrOrdinal();
        in.TakeNameOrOrdinal();
        in.TakeNameOrOrdinal();
        if (!(style & DS_SETFONT)) return TRUE;
        TemplateFont font;
        font.pointSize = in.Take<WORD>();
        font.weight = in.Take<WORD>();
        in.Take<BYTE>();
        font.charset = in.Take<BYTE>();
        font.face = in.TakeNameOrOrdinal();
        std::vector<int> present;
        for (WORD i = 0; i < items && in.at_ < in.end_; ++i) {
          in.AlignToDword(base);
          in.Take<DWORD>();
          in.Take<DWORD>();
          in.Take<DWORD>();
          for (int j = 0; j < 4; ++j) in.Take<short>();
          present.push_back(static_cast<int>(in.Take<DWORD>()));
          in.TakeNameOrOrdinal();
          in.TakeNameOrOrdinal();
          in.at_ += in.Take<WORD>();
        }
        for (int id : *s->ids)
          if (std::find(present.begin(), present.end(), id) == present.end()) return TRUE;
        *s->font = font;
        s->found = true;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&search));
  return search.found;
}

// --- the rules --------------------------------------------------------------------------------

// A control inside a group box lies wholly inside its frame; one outside does not touch it. A
// group box inside another may share its edges (the lines then coincide).
void CheckGroupBoxes(const std::vector<HWND>& controls, std::vector<std::string>& faults) {
  for (HWND box : controls) {
    if (!IsGroupBox(box)) continue;
    const RECT frame = ScreenRect(box);
    for (HWND control : controls) {
      const RECT r = ScreenRect(control);
      if (control == box || !Overlap(r, frame) || Inside(frame, r)) continue;
      const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
      // The frame's lines are the rectangle's outermost pixels (the top one runs through the
      // caption): a control inside keeps off them.
      const bool clear = IsGroupBox(control)
                             ? Inside(r, frame)
                             : r.left > frame.left && r.right < frame.right && r.top >= frame.top && r.bottom < frame.bottom;
      if (!PtInRect(&frame, centre) || !clear)
        faults.push_back(Name(control) + " " + Describe(r) + " crosses the frame of group box \"" + TextOf(box) +
                         "\" " + Describe(frame));
    }
  }
}

void CheckInsidePage(HWND page, const std::vector<HWND>& controls, std::vector<std::string>& faults) {
  const RECT area = ClientScreenRect(page);
  for (HWND control : controls)
    if (!Inside(ScreenRect(control), area))
      faults.push_back(Name(control) + " " + Describe(ScreenRect(control)) + " lies outside the page " +
                       Describe(area));
}

// No item of a drop-down list is wider than the list's text part.
void CheckListItems(HMODULE program, HWND page, const std::vector<HWND>& controls,
                    std::vector<std::string>& faults) {
  std::vector<int> ids;
  for (HWND control : VisibleChildren(page))
    if (GetDlgCtrlID(control) > 0 && GetDlgCtrlID(control) < 0xFFFF) ids.push_back(GetDlgCtrlID(control));
  TemplateFont font;
  if (!FontOfTemplateWith(program, ids, font)) {
    faults.push_back("no dialog template of the program holds the page's controls");
    return;
  }
  HDC dc = GetDC(nullptr);
  LOGFONTW logFont{};
  logFont.lfHeight = -MulDiv(font.pointSize, GetDeviceCaps(dc, LOGPIXELSY), 72);
  logFont.lfWeight = font.weight;
  logFont.lfCharSet = static_cast<BYTE>(font.charset);
  wcsncpy(logFont.lfFaceName, font.face.c_str(), LF_FACESIZE - 1);
  HFONT measureFont = CreateFontIndirectW(&logFont);
  HGDIOBJ previous = SelectObject(dc, measureFont);
  // The text part: the list less its border, its button and the item's margins.
  const int frame = 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 2 * 2;
  for (HWND list : controls) {
    if (ClassOf(list) != L"ComboBox") continue;
    const RECT r = ScreenRect(list);
    const int room = r.right - r.left - frame;
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      wchar_t item[128] = {};
      if (SendMessageW(list, CB_GETLBTEXTLEN, i, 0) >= 128) continue;
      SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
      SIZE size{};
      GetTextExtentPoint32W(dc, item, static_cast<int>(wcslen(item)), &size);
      if (size.cx > room) {
        std::ostringstream out;
        out << Name(list) << ": item \"" << vkdtest::WideToUtf8(item) << "\" is " << size.cx << " pixels wide, the list shows "
            << room;
        faults.push_back(out.str());
      }
    }
  }
  SelectObject(dc, previous);
  DeleteObject(measureFont);
  ReleaseDC(nullptr, dc);
}

class PageLayout : public vkdtest::ConfiguratorProcessTest, public ::testing::WithParamInterface<Program> {
 protected:
  void SetUp() override { ASSERT_TRUE(loader_.Create()); }

  // The program's default configuration (written by a start with "0") with the settings made.
  void WriteConfiguration() {
    StartProgram(loader_.Program(), L"0");
    ASSERT_EQ(WaitForExit(), 0u);
    const std::wstring path = loader_.PathOf(GetParam().configFile);
    std::vector<uint8_t> file = vkdtest::ReadFileBytes(path);
    ASSERT_EQ(file.size(), ConfigFileSize);
    for (const ValueSetting& setting : GetParam().settings) {
      uint8_t* at = file.data() + ConfigHeaderSize + setting.record * ParamRecordSize;
      ParamRecord record = ParseParamRecord(at);
      std::memset(record.value, 0, sizeof(record.value));
      std::strncpy(record.value, setting.text, sizeof(record.value) - 1);
      const ParamRecordImage bytes = SerializeParamRecord(record);
      std::memcpy(at, bytes.data(), bytes.size());
    }
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(out, file.data(), static_cast<DWORD>(file.size()), &written, nullptr);
    CloseHandle(out);
    const std::wstring folder = loader_.Program().substr(0, loader_.Program().rfind(L'\\'));
    const std::wstring codes = folder + L"\\codes.ini";
    for (const wchar_t* key : {L"FactoryLevelCode", L"CalibrationGroupCode", L"SecrGroupCode", L"SelfGroupCode"})
      WritePrivateProfileStringW(L"Codes", key, kCode, codes.c_str());
  }

  // The factory level, asked for from the menu with its code.
  void ChooseFactoryLevel(HWND window) {
    PostMessageW(window, WM_COMMAND, CMD_FACTORY_LEVEL, 0);
    HWND dialog = nullptr;
    for (int i = 0; i < 200 && !dialog; ++i) {
      std::this_thread::sleep_for(20ms);
      dialog = vkdtest::FindTopWindow(process_.dwProcessId, L"Уровень доступа");
    }
    ASSERT_NE(dialog, nullptr);
    SendDlgItemMessageW(dialog, IDC_ACCESS_LEVEL_CODE, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(kCode));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 200 && IsWindow(dialog); ++i) std::this_thread::sleep_for(20ms);
    ASSERT_FALSE(IsWindow(dialog));
    Settle(window);
  }

  // Returns once the program's window thread is back in its message loop.
  static void Settle(HWND window) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
  }

  static HWND PageArea(HWND window) { return FindWindowExW(window, nullptr, L"Static", nullptr); }
  static HWND PageOf(HWND area) { return FindWindowExW(area, nullptr, L"#32770", nullptr); }

  // The next tab, chosen with the arrow key; the new page once it is on show.
  HWND NextPage(HWND window, HWND tabs, HWND previous) {
    PostMessageW(tabs, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageW(tabs, WM_KEYUP, VK_RIGHT, 0);
    for (int i = 0; i < 500; ++i) {
      HWND page = PageOf(PageArea(window));
      if (page && page != previous && IsWindowVisible(page)) {
        Settle(window);
        return page;
      }
      std::this_thread::sleep_for(20ms);
    }
    return nullptr;
  }

  // Scrolls the page area to one end with the scroll bar's page steps.
  static void ScrollToEnd(HWND area, UINT message, int request) {
    for (int i = 0; i < 20; ++i) SendMessageW(area, message, MAKEWPARAM(request, 0), 0);
  }

  // A page larger than its area can be scrolled wholly into view, both ways.
  void CheckScrolling(HWND area, HWND page, std::vector<std::string>& faults) {
    const RECT view = ClientScreenRect(area);
    const RECT whole = ScreenRect(page);
    const RECT inner = ClientScreenRect(page);
    const LONG style = GetWindowLongW(area, GWL_STYLE);
    struct Axis {
      const char* name;
      UINT message;
      LONG styleBit;
      LONG pageSize, viewSize;
    } axes[] = {
        {"wide", WM_HSCROLL, WS_HSCROLL, whole.right - whole.left, view.right - view.left},
        {"high", WM_VSCROLL, WS_VSCROLL, whole.bottom - whole.top, view.bottom - view.top},
    };
    // A page's own edge may lie beyond the area's corner, as a dialog's frame lies outside its client area.
    if (inner.left != view.left || inner.top != view.top)
      faults.push_back("the page " + Describe(inner) + " does not start at the area's corner " + Describe(view));
    for (const Axis& axis : axes) {
      if (axis.pageSize <= axis.viewSize) continue;
      std::ostringstream what;
      what << "the page is " << axis.pageSize << " pixels " << axis.name << ", its area " << axis.viewSize;
      if (!(style & axis.styleBit)) {
        faults.push_back(what.str() + ", and the area has no scroll bar for it");
        continue;
      }
      ScrollToEnd(area, axis.message, SB_PAGEDOWN);
      const RECT end = ScreenRect(page);
      const bool endShown = axis.message == WM_HSCROLL ? end.right <= view.right : end.bottom <= view.bottom;
      ScrollToEnd(area, axis.message, SB_PAGEUP);
      const RECT start = ScreenRect(page);
      if (!endShown) faults.push_back(what.str() + ": its far end " + Describe(end) + " cannot be scrolled into view");
      if (!EqualRect(&start, &whole))
        faults.push_back(what.str() + ": scrolled back it stands at " + Describe(start) + ", not " + Describe(whole));
    }
  }

  // At the window's own size a page is no wider than its area: it shows whole, without a bar.
  static void CheckWidth(HWND area, HWND page, std::vector<std::string>& faults) {
    const RECT view = ClientScreenRect(area);
    const RECT whole = ScreenRect(page);
    if (whole.right - whole.left > view.right - view.left) {
      std::ostringstream out;
      out << "the page is " << whole.right - whole.left << " pixels wide, its area " << view.right - view.left;
      faults.push_back(out.str());
    }
  }

  std::vector<std::string> CheckPage(HMODULE program, HWND window, HWND page) {
    std::vector<std::string> faults;
    CheckWidth(PageArea(window), page, faults);
    const std::vector<HWND> controls = VisibleChildren(page);
    CheckGroupBoxes(controls, faults);
    CheckStaticTexts(controls, faults);
    CheckInsidePage(page, controls, faults);
    CheckListItems(program, page, controls, faults);
    CheckScrolling(PageArea(window), page, faults);
    return faults;
  }

  // With VKD_PAGE_SHOTS set, the main window as the screen shows it, as a bitmap file.
  static void SaveShot(HWND window, const std::string& name) {
    const char* folder = std::getenv("VKD_PAGE_SHOTS");
    if (!folder || !*folder) return;
    std::this_thread::sleep_for(700ms);  // the page paints itself after its window thread is idle
    const RECT r = ScreenRect(window);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD rowBytes = (width * 3 + 3) & ~3u, imageBytes = rowBytes * height;
    BITMAPFILEHEADER head{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) + imageBytes), 0,
                          0, sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER)};
    const std::string path = std::string(folder) + "\\" + name + ".bmp";
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, &head, sizeof(head), &written, nullptr);
    WriteFile(out, &info.bmiHeader, sizeof(info.bmiHeader), &written, nullptr);
    WriteFile(out, bits, imageBytes, &written, nullptr);
    CloseHandle(out);
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  vkdtest::LoaderFolder loader_{GetParam().underTest, L"pagelayout"};
};

TEST_P(PageLayout, EveryPageFitsItsFrame) {
  WriteConfiguration();
  StartProgram(loader_.Program(), L"2");
  HWND window = WaitForWindow(IDOK);
  ASSERT_NE(window, nullptr);
  ChooseFactoryLevel(window);
  HWND tabs = FindWindowExW(window, nullptr, L"SysTabControl32", nullptr);
  ASSERT_EQ(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0), GetParam().tabs);

  HMODULE program = LoadLibraryExW(loader_.Program().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  vkdtest::CodeTyper typer(std::vector<std::wstring>(GetParam().tabs, kCode));
  HWND page = PageOf(PageArea(window));
  for (int tab = 0; tab < GetParam().tabs; ++tab) {
    if (tab > 0) page = NextPage(window, tabs, page);
    ASSERT_NE(page, nullptr) << "tab " << tab << " shows no page";
    ASSERT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), tab);
    SaveShot(window, std::string(GetParam().name) + "-" + std::to_string(tab));
    for (const std::string& fault : CheckPage(program, window, page)) ADD_FAILURE() << "tab " << tab << ": " << fault;
  }
  FreeLibrary(program);

  // A window made smaller than the page, as by its frame: both bars reach the page's far ends.
  RECT frame = ScreenRect(window);
  SetWindowPos(window, nullptr, 0, 0, 480, 360, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle(window);
  HWND area = PageArea(window);
  EXPECT_EQ(GetWindowLongW(area, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), WS_HSCROLL | WS_VSCROLL);
  std::vector<std::string> faults;
  CheckScrolling(area, page, faults);
  for (const std::string& fault : faults) ADD_FAILURE() << "in a small window: " << fault;
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle(window);
  EXPECT_EQ(GetWindowLongW(area, GWL_STYLE) & WS_VSCROLL, 0) << "a page that fits the area's height keeps a bar";
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExit(IDNO), 0u);
}

// The page area paints its own background: beside a page narrower than the area nothing stays of
// a wider page shown before (the class of the area erases nothing by itself).
TEST(PageArea, PaintsItsOwnBackground) {
  HWND window = CreateWindowExW(0, L"STATIC", nullptr, WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  CreatePageArea(window);
  HWND area = PageContainer;
  ASSERT_NE(area, nullptr);
  MoveWindow(area, 0, 0, 800, 500, FALSE);
  EXPECT_EQ(vkdtest::PrintedClientPixel(area, -5, 250), GetSysColor(COLOR_BTNFACE));
  DestroyWindow(window);
  PageContainer = nullptr;
  MSG quit;
  PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the area ends the loop it belongs to
}

INSTANTIATE_TEST_SUITE_P(Configurators, PageLayout, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
