// The HTML report of both models: the document's frame byte for byte, which rows and cells
// each configuration gives, the value labels, texts from the configuration escaped, and the
// file written whole over a longer one. With VKD_REPORT_OUT set, the reports of a few
// configurations are left there for the browser check (html_report_browser.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "link/link_state.h"
#include "link/text_codepage.h"
#include "shell/report/html_report.h"
#include "shell/app/main_window_state.h"
#include "shell/report/report_commands.h"
#include "utf8.h"
#include "vkd640_report.h"
#include "vkd740_report.h"
#include "vkd741_report.h"
#include "vkd742_report.h"
#include "vkd752_report.h"

namespace {

using vkdtest::Utf8ToWide;

// One parameter row read back from the report. The name and the cells hold the text found between
// the tags as it stands in the HTML, so escaped characters stay escaped and a blank cell is a
// single space, not an empty string. A value common to the whole instrument gives one cell, a
// value per input or channel gives two, left to right.
struct Row {
  std::wstring name;
  std::vector<std::wstring> cells;
};

// A report taken apart for checking. The raw bytes serve the size and padding checks, the decoded
// text serves the exact markup checks, and groups and rows are kept in document order but in two
// separate lists, so how a heading lies relative to a row can be told only from positions in the
// text.
struct Document {
  std::string bytes;
  std::wstring text;
  std::vector<std::wstring> groups;
  std::vector<Row> rows;

  // Compares the whole name and gives the first match, or null when the report has no such row,
  // which is how the tests prove a row absent. The pointer leads into this document's rows, so a
  // result taken from a temporary document must be used within the same expression.
  const Row* Find(const wchar_t* name) const {
    for (const Row& row : rows)
      if (row.name == name) return &row;
    return nullptr;
  }
  // Copies the names out in report order, so comparing with a full list checks presence, absence
  // and order together, and the result outlives the document it came from.
  std::vector<std::wstring> Names() const {
    std::vector<std::wstring> names;
    for (const Row& row : rows) names.push_back(row.name);
    return names;
  }
};

// Relies on the report putting each row and each group heading on a line of its own, ended by CR
// LF. Lines are sorted by the table id they carry: AutoNumber3 is a row, AutoNumber2 a group
// heading. The title and column heading carry AutoNumber1 and stay in the text only, which matters
// because the column heading also has a cell 116 wide.
Document Parse(const std::string& bytes) {
  Document document{bytes, Cp1251ToWide(bytes.c_str()), {}, {}};
  // Both widths are needed: the name cell is 115 wide in a row with two value cells of 75 and 116
  // wide in a row with one value cell of 150.
  const std::wregex name(L"<td width='11[56]'><strong><font color='#000080'>&nbsp;(.*?)</font>");
  // Values are told from names and descriptions by colour alone: 006000 against 000080. The match
  // is the shortest possible, so two cells on one line give two matches instead of one long one.
  const std::wregex cell(L"<font color='#006000'>&nbsp;(.*?)</font>");
  // What is captured keeps the span tags inside the heading, so the expected group titles in the
  // tests have to contain them too.
  const std::wregex group(L"<font color='#0000ff'><strong>(.*?)</strong>");
  size_t start = 0;
  while (start < document.text.size()) {
    size_t end = document.text.find(L"\r\n", start);
    // A last line without CR LF still counts: it runs to the end of the text, and the step past
    // the line end then ends the loop.
    if (end == std::wstring::npos) end = document.text.size();
    const std::wstring line = document.text.substr(start, end - start);
    std::wsmatch match;
    if (line.find(L"id='AutoNumber3'") != std::wstring::npos && std::regex_search(line, match, name)) {
      Row row{match[1], {}};
      // The iterator refers to the line and to the expression without copying them, so both have
      // to be named objects that live through the loop. Each match is copied into the row as a
      // string of its own.
      for (std::wsregex_iterator it(line.begin(), line.end(), cell), last; it != last; ++it)
        row.cells.push_back((*it)[1]);
      document.rows.push_back(row);
    } else if (line.find(L"id='AutoNumber2'") != std::wstring::npos && std::regex_search(line, match, group)) {
      document.groups.push_back(match[1]);
    }
    start = end + 2;
  }
  return document;
}

// Changes the stored text alone and leaves the key cache as it was. Tests use this to show a value
// as text while the keys that decide which rows exist keep their earlier setting. The text is
// given in UTF-8 and stored in code page 1251.
void Set(int record, const char* utf8) { CopyRecordText(WorkTable[record].value, Utf8ToCp1251(utf8).c_str()); }

// Keys and their texts together, as the pages leave them.
void SetKey(int record, int value) {
  // The two stores are read for different things: the keys decide which rows and cells exist,
  // while the text is what gets shown or looked up as a label. Setting one without the other gives
  // a mixed state, which some tests below want and this helper avoids.
  KeyParamCache[record] = value;
  Set(record, std::to_string(value).c_str());
}

// Gives each record a text that names it, so a cell tells which record it was read from: "v111"
// can come only from record 111. All keys become 0. Since it overwrites everything, it has to run
// before any Set or SetKey of a test.
void ClearTables() {
  for (int r = 0; r < kRecordCount; ++r) {
    const std::string text = "v" + std::to_string(r);
    CopyRecordText(WorkTable[r].value, text.c_str());
    KeyParamCache[r] = 0;
  }
}

// Fills in the day, month and year and leaves the other fields 0. The title prints them without
// leading zeros: 5, 3, 2009 becomes "5.3.2009".
SYSTEMTIME Date(int day, int month, int year) {
  SYSTEMTIME date{};
  date.wDay = static_cast<WORD>(day);
  date.wMonth = static_cast<WORD>(month);
  date.wYear = static_cast<WORD>(year);
  return date;
}

// Builds from whatever the tables hold at the moment of the call, so a test sets its records first
// and calls again after each change. The date is fixed to keep the title the same on any day.
Document Build752() { return Parse(BuildHtmlReport(vkd752::Report, L"VKD752", Date(17, 12, 2026))); }
// The name passed here differs from the model's own on purpose of the title check below, which
// expects VKD750: the title takes its name from this argument, not from the report model.
Document Build640() { return Parse(BuildHtmlReport(vkd640::Report, L"VKD750", Date(1, 2, 2027))); }
Document Build742() { return Parse(BuildHtmlReport(vkd742::Report, L"VKD742", Date(5, 3, 2009))); }

// Lets a braced list of literals be compared directly with row names, cells or group titles; the
// strings are copied, so the pointers need not outlive the call.
std::vector<std::wstring> Names(std::initializer_list<const wchar_t*> names) { return {names.begin(), names.end()}; }

// The browser check's copies, when asked for.
void KeepForBrowser(const ReportModel& model, const wchar_t* modelName, const char* file) {
  // With the variable unset or empty the function returns before touching anything, so an ordinary
  // run leaves no files and does not change ModelName.
  const char* folder = std::getenv("VKD_REPORT_OUT");
  if (!folder || !*folder) return;
  // Under Wine drive Z: stands for the root of the Unix file system, so the folder is given as a
  // Unix path: "/tmp/out" with "a.html" becomes "Z:\tmp\out\a.html" once the slashes are turned.
  std::wstring path = L"Z:" + Utf8ToWide(folder) + L"/" + Utf8ToWide(file);
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  // Creates the last folder level only, and its result is ignored because the folder usually
  // exists from an earlier copy. If the folder really cannot be had, the expectation on the write
  // below reports it.
  CreateDirectoryW(path.substr(0, path.find_last_of(L'\\')).c_str(), nullptr);
  // The file writer is given no model name, so it is set here first. It stays set afterwards; a
  // test that writes a file of its own sets it again.
  ModelName = modelName;
  EXPECT_EQ(WriteHtmlReportFile(model, path).outcome, WholeFileOutcome::Written);
}

// Returns an empty string when the file cannot be opened, so the size checks of the callers fail
// instead of this helper. Reads in pieces of 4096 bytes until a read brings nothing, and keeps
// zero bytes, which the padding checks depend on.
std::string ReadWholeFile(const std::wstring& path) {
  std::string bytes;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return bytes;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
  CloseHandle(file);
  return bytes;
}

// GetTempPathW gives a path that ends in a backslash, so the file name is appended without a
// separator.
std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

// --- VKD752 ---------------------------------------------------------------------------------

// The regulator running, input 2 a signal beside a sensor, analog outputs, the comparator set,
// the loop-break diagnosis on and ten graph points: every row the report can have beside the
// graph (which leaves out the weights and the displays 3 and 5).
void FullestVkd752() {
  ClearTables();
  SetKey(4, 1);     // r-S rUn
  SetKey(29, 1);    // inP2 in.t2
  SetKey(7, 15);    // in.t 1: ТХА  ( K )
  SetKey(108, 23);  // in.t 2: 4 ... 20 мА
  SetKey(69, 1);    // analog outputs
  SetKey(21, 3);    // ALt
  SetKey(30, 3);    // CALC GrAF
  SetKey(25, 10);   // nOdE
  Set(41, "10.0");  // LBA
  // Ten points with an X and a Y each take these 20 records. They all get the same long negative
  // number, which makes the rows wide and the document large enough to pass the fixed file size.
  for (int r = 181; r <= 200; ++r) Set(r, "-1234.5");
}

TEST(Vkd752Report, FullestConfigurationGivesEveryRowAndIsWrittenWhole) {
  FullestVkd752();
  const Document document = Build752();
  EXPECT_EQ(document.Names(),
            Names({L"SP", L"r-S", L"At", L"r-L", L"r.oUt", L"in.t", L"dPt", L"dP", L"in.L", L"in.H", L"Sqr",
                   L"SH", L"KU", L"Fb", L"inF", L"CALC", L"SL-L", L"SL-H", L"orEU", L"Pv0", L"ramP", L"P",
                   L"i", L"d", L"db", L"vSP", L"oL-L", L"oL-H", L"mvEr", L"mdSt", L"mvSt", L"LBA", L"LbAb",
                   L"ALt", L"AL-d", L"AL-H", L"V.MOt", L"V.db", L"diS1", L"diS2", L"diS4", L"rEt", L"nOdE", L"X1, Y1", L"X2, Y2", L"X3, Y3", L"X4, Y4", L"X5, Y5", L"X6, Y6",
                   L"X7, Y7", L"X8, Y8", L"X9, Y9", L"X10, Y10", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"EdPt",
                   L"oAPt", L"wtPt"}));
  // The ninth group is the graph's; without a graph the other tests find eight.
  EXPECT_EQ(document.groups.size(), 9u);
  EXPECT_EQ(document.Find(L"in.t")->cells, Names({L"ТХА  ( K )", L"4 ... 20 мА"}));
  // Input 1 is a sensor (type 15) and input 2 a signal (type 23). A row exists when either input
  // needs it, and the input that does not gets a blank cell: dPt shows a value for the first and a
  // space for the second, in.L and Sqr the other way round.
  EXPECT_EQ(document.Find(L"dPt")->cells, Names({L"v8", L" "}));
  EXPECT_EQ(document.Find(L"in.L")->cells, Names({L" ", L"v111"}));
  EXPECT_EQ(document.Find(L"Sqr")->cells, Names({L" ", L"v121"}));
  // The key and the text are "3", the report shows two digits.
  EXPECT_EQ(document.Find(L"ALt")->cells, Names({L"03"}));
  EXPECT_EQ(document.Find(L"X7, Y7")->cells, Names({L"-1234.5", L"-1234.5"}));
  // Checks the markup itself, since the parsed cells do not show widths: in a graph row the X cell
  // is 74 wide, and the 75 wide Y cell follows it with nothing between.
  EXPECT_NE(document.text.find(L"<td width='74'><strong><font color='#006000'>&nbsp;-1234.5</font></strong></td>"
                               L"<td width='75'>"),
            std::wstring::npos);
  EXPECT_NE(document.text.find(L"&nbsp;X - Значение внешнего параметра в точке i,<br>&nbsp;Y - Корректирующее"),
            std::wstring::npos);

  // Longer than the fixed size: written at its own length, never cut.
  ASSERT_GT(document.bytes.size(), kHtmlReportFileSize);
  // Ten characters are the eight of the closing tag plus CR LF, so nothing may follow the last
  // row, padding included.
  EXPECT_EQ(document.bytes.substr(document.bytes.size() - 10), "</table>\r\n");
  ModelName = L"VKD752";
  const std::wstring path = TempPath(L"html_report_fullest.html");
  // An assertion rather than an expectation: reading the file back would tell nothing if the write
  // had failed.
  ASSERT_EQ(WriteHtmlReportFile(vkd752::Report, path).outcome, WholeFileOutcome::Written);
  const std::string written = ReadWholeFile(path);
  DeleteFileW(path.c_str());
  ASSERT_EQ(written.size(), document.bytes.size());
  EXPECT_EQ(Parse(written).Names(), document.Names());
  KeepForBrowser(vkd752::Report, L"VKD752", "vkd752_fullest.html");
}

// The outputs are of kind 0 and input 2 is not in use because ClearTables leaves those keys at 0;
// the test sets only what differs from that. With input 1 switched off, the rows for its decimals
// and signal range disappear as well.
TEST(Vkd752Report, KeyOutputsOneInputAndNoGraph) {
  ClearTables();
  SetKey(4, 0);   // r-S StoP
  SetKey(7, -1);  // input 1 switched off
  Set(41, "0");   // LBA
  SetKey(45, 6);  // bPS 38.4
  SetKey(91, 1);  // r-L
  const Document document = Build752();
  EXPECT_EQ(document.Names(),
            Names({L"SP", L"r-S", L"r-L", L"r.oUt", L"in.t", L"SH", L"KU", L"Fb", L"inF", L"inP2", L"SL-L", L"SL-H",
                   L"orEU", L"Pv0", L"ramP", L"P", L"i", L"d", L"db", L"vSP", L"mvEr", L"mvSt", L"V.MOt",
                   L"V.db", L"V.GAP", L"V.rEV", L"V.tOF", L"diS1", L"rEt", L"Addr", L"A.LEn", L"bPS", L"rSdL",
                   L"EdPt", L"oAPt", L"wtPt"}));
  EXPECT_EQ(document.groups.size(), 8u);  // no GrAF
  // One cell, not two, as input 2 is not in use. The two leading blanks belong to the label
  // itself.
  EXPECT_EQ(document.Find(L"in.t")->cells, Names({L"  датчик откл."}));
  EXPECT_EQ(document.Find(L"r-S")->cells, Names({L"StoP"}));
  EXPECT_EQ(document.Find(L"r-L")->cells, Names({L"Управление от ПК, RS-485"}));
  EXPECT_EQ(document.Find(L"bPS")->cells, Names({L"38.4"}));
  // A short document fills the fixed size with zero bytes.
  const std::string padded = PadHtmlReport(document.bytes);
  ASSERT_EQ(padded.size(), kHtmlReportFileSize);
  // The search starts right behind the report's last byte, so finding nothing means that the whole
  // remainder is zero bytes.
  EXPECT_EQ(padded.find_first_not_of('\0', document.bytes.size()), std::string::npos);
  KeepForBrowser(vkd752::Report, L"VKD752", "vkd752_key_outputs.html");
}

// KPV1, KPV2 exist with inP2 = 1 and CALC ≠ 3, the graph with inP2 = 1 and CALC = 3, AL-d and
// AL-H with analog outputs and ALt ≠ 0: as the pages and the bulk runs have them, whatever
// values the keys of a part not in use keep.
TEST(Vkd752Report, WeightsGraphAndComparatorRowsFollowTheirKeys) {
  // The third case has formula 3 and input 2 not in use: neither weights nor graph may appear,
  // although the formula key still holds the graph's value. The last case does the same with input
  // function 2. The fourth has a comparator type but outputs of kind 0, so AL-d and AL-H must be
  // missing.
  struct Case {
    int inputFunction, formula, outputKind, alarmType;
    bool weights, graph, comparator;
  } const cases[] = {
      {1, 0, 1, 3, true, false, true},  {1, 3, 1, 0, false, true, false}, {0, 3, 1, 3, false, false, true},
      {0, 0, 0, 3, false, false, false}, {2, 3, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "inP2 " << c.inputFunction << " CALC " << c.formula << " tdev "
                                    << c.outputKind << " ALt " << c.alarmType);
    ClearTables();
    SetKey(29, c.inputFunction);
    SetKey(30, c.formula);
    SetKey(69, c.outputKind);
    SetKey(21, c.alarmType);
    // Two points are set in each case, so a missing X1 or X2 row can only be the work of the other
    // keys and not of an empty graph.
    SetKey(25, 2);  // nOdE
    const Document document = Build752();
    // Presence is compared with the flag, so a row that should be missing fails the test just as
    // one that should be there and is not.
    for (const wchar_t* name : {L"KPV1", L"KPV2"}) EXPECT_EQ(document.Find(name) != nullptr, c.weights) << name;
    for (const wchar_t* name : {L"nOdE", L"X1, Y1", L"X2, Y2"})
      EXPECT_EQ(document.Find(name) != nullptr, c.graph) << name;
    EXPECT_EQ(document.groups.size(), c.graph ? 9u : 8u);
    for (const wchar_t* name : {L"AL-d", L"AL-H"}) EXPECT_EQ(document.Find(name) != nullptr, c.comparator) << name;
  }
}

// The valve and display rows as the VALV page offers them: diS3 with the weights (inP2 = 1,
// CALC ≠ 3), diS5 with an output kind, no graph and, with analog outputs, input 2 in use; the
// valve rows unless the outputs are analog, diS4 unless they are key outputs.
TEST(Vkd752Report, ValveAndDisplayRowsFollowThePagesRules) {
  // The third case has output kind 2, neither key (0) nor analog (1), so V.GAP, V.rEV and V.tOF
  // appear together with diS4. V.MOt and V.db are in all three lists, as they do not depend on
  // these keys.
  struct Case {
    int inputFunction, formula, outputKind;
    std::vector<std::wstring> rows;
    const char* keptAs;
  } const cases[] = {
      {1, 0, 1, Names({L"V.MOt", L"V.db", L"diS1", L"diS2", L"diS3", L"diS4", L"diS5", L"rEt"}), nullptr},
      {1, 3, 1, Names({L"V.MOt", L"V.db", L"diS1", L"diS2", L"diS4", L"rEt"}), "vkd752_graph_displays.html"},
      {2, 0, 2, Names({L"V.MOt", L"V.db", L"V.GAP", L"V.rEV", L"V.tOF", L"diS1", L"diS4", L"diS5", L"rEt"}), nullptr},
  };
  // The rows this test is about. Other names are filtered out of the report and the rest keep
  // their report order, so the expected lists above check order too without naming unrelated rows.
  const std::vector<std::wstring> valvAndDisp = Names(
      {L"V.MOt", L"V.db", L"V.GAP", L"V.rEV", L"V.tOF", L"diS1", L"diS2", L"diS3", L"diS4", L"diS5", L"rEt"});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "inP2 " << c.inputFunction << " CALC " << c.formula << " tdev " << c.outputKind);
    ClearTables();
    SetKey(29, c.inputFunction);
    SetKey(30, c.formula);
    SetKey(69, c.outputKind);
    std::vector<std::wstring> rows;
    // The loop runs over the vector that Names returns, a copy of its own, so it does not matter
    // that the document it was taken from is already gone.
    for (const std::wstring& name : Build752().Names())
      if (std::find(valvAndDisp.begin(), valvAndDisp.end(), name) != valvAndDisp.end()) rows.push_back(name);
    EXPECT_EQ(rows, c.rows);
    // The copy is built from the tables as they stand, so it has to be made here, before the next
    // case clears them.
    if (c.keptAs) KeepForBrowser(vkd752::Report, L"VKD752", c.keptAs);
  }
}

// Counts from 1 to 10 give that many rows. Zero, 11 and a text that is no number give none, yet
// the nOdE row itself stays, showing what is stored.
TEST(Vkd752Report, GraphPointRowsFollowThePointCount) {
  struct Case {
    const char* count;
    int rows;
  };
  for (const Case& c : {Case{"0", 0}, Case{"11", 0}, Case{"3", 3}, Case{"10", 10}, Case{"x", 0}}) {
    ClearTables();
    SetKey(29, 1);  // inP2 in.t2: the graph exists only with input 2 in use
    SetKey(30, 3);
    // Only the text is set; the key of this record stays 0. Three rows for "3" therefore show that
    // the number of points is read from the text.
    Set(25, c.count);
    const Document document = Build752();
    int points = 0;
    // Adds 1 for each name that begins with X: a reverse search limited to position 0 is a test
    // for a prefix.
    for (const Row& row : document.rows) points += row.name.rfind(L"X", 0) == 0;
    EXPECT_EQ(points, c.rows) << c.count;
    EXPECT_NE(document.Find(L"nOdE"), nullptr) << c.count;
  }
}

TEST(Vkd752Report, TextsFromTheConfigurationAreEscapedAndUncoveredValuesShownAsStored) {
  ClearTables();
  // Holds all five characters that mean something in HTML. The expected cell has each replaced by
  // its entity, the ampersand once and not again inside the other entities.
  Set(3, "<b>&'\"x");  // SP
  Set(44, "1");        // A.LEn 11b
  Set(45, "12");       // bPS: no label
  Set(24, "oops");     // orEU: no number
  // Type 30 is neither a sensor nor a signal, so the number is shown as stored and neither dPt nor
  // dP gets a row.
  SetKey(7, 30);       // in.t outside the list
  const Document document = Build752();
  // Looks through the whole document, not just the SP row, so the raw text may not turn up
  // anywhere.
  EXPECT_EQ(document.text.find(L"<b>&"), std::wstring::npos);
  EXPECT_EQ(document.Find(L"SP")->cells, Names({L"&lt;b&gt;&amp;&#39;&quot;x"}));
  EXPECT_EQ(document.Find(L"A.LEn")->cells, Names({L"11b"}));
  EXPECT_EQ(document.Find(L"bPS")->cells, Names({L"12"}));
  EXPECT_EQ(document.Find(L"orEU")->cells, Names({L"oops"}));
  EXPECT_EQ(document.Find(L"in.t")->cells, Names({L"30"}));
  EXPECT_EQ(document.Find(L"dPt"), nullptr);
  EXPECT_EQ(document.Find(L"dP"), nullptr);
  KeepForBrowser(vkd752::Report, L"VKD752", "vkd752_markup.html");
}

// --- VKD640 / VKD750 ------------------------------------------------------------------------

// Keys as the parameter rules leave them: run state, autotuning, control mode, input type,
// comparator logic and the two output kinds.
void Vkd640Keys(int runState, int autotune, int controlMode, int inputType, int alarmType, int output1,
                int output2) {
  // Clears first, so a test that wants another text, such as a different LBA time, has to set it
  // after this call.
  ClearTables();
  SetKey(4, runState);
  SetKey(5, autotune);
  SetKey(27, controlMode);
  SetKey(7, inputType);
  SetKey(21, alarmType);
  SetKey(69, output1);
  SetKey(70, output2);
  // A time that is not zero, so that LbAb is present by default and a case can make it disappear
  // by changing this one record.
  Set(41, "5");  // LBA
}

TEST(Vkd640Report, RunningPidRegulatorGivesTheManualGroupAndEveryPidRow) {
  Vkd640Keys(1, 0, 0, 23, 7, 1, 1);
  const Document document = Build640();
  EXPECT_EQ(document.Names(),
            Names({L"SP", L"r-S", L"At", L"o-Ed", L"in-t", L"dP", L"in-L", L"in-H", L"SL-L", L"SL-H", L"SH", L"KU",
                   L"inF", L"Fb", L"An-L", L"An-H", L"Ev-1", L"ALt", L"AL-d", L"AL-H", L"orEU", L"CP", L"vSP",
                   L"P", L"i", L"d", L"db", L"oL-L", L"oL-H", L"orL", L"mvEr", L"mdSt", L"mvSt", L"LBA",
                   L"LbAb", L"ramP", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC", L"i1-0", L"i1-1", L"i2-0",
                   L"i2-1", L"EdPt"}));
  EXPECT_EQ(document.groups,
            Names({L"Группа <span lang='en-us'>LvoP </span>Рабочие параметры прибора",
                   L"Группа <span lang='en-us'>LmAn </span>Режим ручного управления",
                   L"Группа <span lang='en-us'>Init </span>Основные параметры прибора",
                   L"Группа <span lang='en-us'>Adv </span>Параметры регулирования и LBA",
                   L"Группа <span lang='en-us'>Comm </span>Параметры обмена по RS-485",
                   L"Группа <span lang='en-us'> </span>технологических параметров для калибровки",
                   L"Параметры <span lang='en-us'> </span>секретности"}));
  // The manual group comes between LvoP's rows and Init's.
  EXPECT_LT(document.text.find(L"At</font>"), document.text.find(L"LmAn "));
  // Positions in the text are compared because the parser keeps rows and groups in separate lists.
  // The closing tag after o-Ed and the blank after the group name keep the search on the row's
  // name cell and the heading.
  EXPECT_LT(document.text.find(L"o-Ed</font>"), document.text.find(L"Init "));
  EXPECT_NE(document.text.find(L"value='                    Конфигурация прибора VKD750                    1.2.2027'"),
            std::wstring::npos);
  EXPECT_EQ(document.Find(L"in-t")->cells, Names({L"4 ... 20 мА"}));
  EXPECT_EQ(document.Find(L"ALt")->cells, Names({L"07"}));
  EXPECT_EQ(document.Find(L"At")->cells, Names({L"StoP"}));
  KeepForBrowser(vkd640::Report, L"VKD640", "vkd640_running.html");
}

TEST(Vkd640Report, RowsFollowTheKeys) {
  struct Case {
    const char* what;
    int runState, autotune, controlMode, inputType, alarmType, output1, output2;
    const char* loopBreakTime;
    std::vector<const wchar_t*> present, absent;
  };
  // Each case lists only the rows it is about. The input types probe the edges: 20 is still a
  // sensor (dPt), 25 still a signal (dP, in-L, in-H), 26 and -1 are neither. The LBA times do the
  // same for LbAb: "0" and "0.9" leave it out, "1" brings it in. Outputs decide their own
  // calibration rows: with output 1 at 1 and output 2 at 0, i1-0 is there and i2-0 is not.
  const Case cases[] = {
      {"stopped", 0, 0, 0, 3, 1, 0, 0, "5", {L"CntL", L"vSP", L"dPt", L"P", L"LbAb"},
       {L"At", L"o-Ed", L"dP", L"in-L", L"in-H", L"HYSt", L"An-L", L"i1-0", L"i2-1"}},
      {"autotuning", 1, 1, 0, 3, 1, 1, 0, "5", {L"At", L"i1-0", L"i1-1"}, {L"o-Ed", L"CntL", L"i2-0", L"An-H"}},
      {"on/off", 1, 0, 1, 3, 1, 1, 1, "5", {L"HYSt", L"onSt", L"onEr"},
       {L"o-Ed", L"P", L"mdSt", L"LBA", L"LbAb", L"ramP"}},
      {"unknown mode", 0, 0, 2, 3, 1, 1, 1, "5", {L"CntL", L"vSP"}, {L"HYSt", L"onSt", L"P", L"ramP", L"o-Ed"}},
      {"no loop break", 0, 0, 0, 3, 1, 1, 1, "0", {L"LBA", L"ramP"}, {L"LbAb"}},
      {"fractional loop break", 0, 0, 0, 3, 1, 1, 1, "0.9", {L"LBA"}, {L"LbAb"}},
      {"loop break 1", 0, 0, 0, 3, 1, 1, 1, "1", {L"LbAb"}, {}},
      {"no comparator", 0, 0, 0, 3, 0, 1, 1, "5", {L"ALt"}, {L"AL-d", L"AL-H"}},
      {"input off", 0, 0, 0, -1, 1, 1, 1, "5", {L"in-t", L"SL-L"}, {L"dPt", L"dP", L"in-L", L"in-H"}},
      {"signal 25", 0, 0, 0, 25, 1, 1, 1, "5", {L"dP", L"in-L", L"in-H"}, {L"dPt"}},
      {"sensor 20", 0, 0, 0, 20, 1, 1, 1, "5", {L"dPt"}, {L"dP"}},
      {"beyond the list", 0, 0, 0, 26, 1, 1, 1, "5", {L"in-t"}, {L"dPt", L"dP"}},
  };
  for (const Case& c : cases) {
    Vkd640Keys(c.runState, c.autotune, c.controlMode, c.inputType, c.alarmType, c.output1, c.output2);
    // Has to follow the call above, which puts LBA back to 5.
    Set(41, c.loopBreakTime);
    const Document document = Build640();
    for (const wchar_t* name : c.present) EXPECT_NE(document.Find(name), nullptr) << c.what << ": " << name;
    for (const wchar_t* name : c.absent) EXPECT_EQ(document.Find(name), nullptr) << c.what << ": " << name;
    // The manual group's heading and its o-Ed row must come and go together, so a heading without
    // rows is caught in all the cases.
    const bool manual = document.text.find(L"LmAn ") != std::wstring::npos;
    EXPECT_EQ(manual, document.Find(L"o-Ed") != nullptr) << c.what;
  }
  // Stopped: the Adv group begins with vSP and CntL.
  Vkd640Keys(0, 0, 0, 3, 1, 1, 1);
  // CntL is shown while the regulator is stopped, and its place is directly behind vSP. The
  // assertion before the neighbours are read keeps the iterator from being used when vSP is not
  // found.
  const std::vector<std::wstring> names = Build640().Names();
  const auto vsp = std::find(names.begin(), names.end(), L"vSP");
  ASSERT_NE(vsp, names.end());
  EXPECT_EQ(*(vsp - 1), L"CP");
  EXPECT_EQ(*(vsp + 1), L"CntL");
}

TEST(Vkd640Report, ListValuesShowTheirLabelsAndTextsAsStored) {
  // The control mode is chosen so that the row under test exists at all: onSt and onEr need
  // on/off, mdSt and ramP need PID.
  struct Case {
    int controlMode;  // 0 PID, 1 on/off, 2 neither: CntL is then shown without its dependants
    int record;
    const char* stored;
    const wchar_t* name;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {2, 4, "1", L"r-S", L"rUn"},         {2, 20, "2", L"Ev-1", L"n-C"},
      {2, 21, "11", L"ALt", L"11"},        {2, 21, "12", L"ALt", L"12"},
      {2, 24, "1", L"orEU", L"or-d"},      {2, 27, "1", L"CntL", L"onoF"},
      {2, 27, "0", L"CntL", L"Pid"},       {1, 29, "1", L"onSt", L"on"},
      {1, 30, "0", L"onEr", L"oFF"},       {0, 40, "0", L"mdSt", L"mvSt"},
      {0, 40, "1", L"mdSt", L"o"},         {0, 88, "1", L"ramP", L"on"},
      {2, 44, "1", L"A.LEn", L"11b"},      {2, 45, "3", L"bPS", L"14.4 - выкл."},
      {2, 45, "8", L"bPS", L"115.2"},      {2, 74, "0", L"wxC", L"oFF"},
      {2, 59, "1", L"EdPt", L"on"},        {2, 7, "-1", L"in-t", L"  датчик откл."},
      {2, 7, "12", L"in-t", L"ТВР  ( А-3 )"}, {2, 3, "-12.50", L"SP", L"-12.50"},
      {2, 26, "ош. 8", L"vSP", L"ош. 8"},
  };
  for (const Case& c : cases) {
    Vkd640Keys(0, 0, c.controlMode, 3, 1, 1, 1);
    // Replaces the text and leaves the keys. For CntL with "1" the key still says mode 2 while the
    // cell reads onoF: the label is looked up from the text. A text with no label, such as
    // "-12.50" or an error note, is shown unchanged.
    Set(c.record, c.stored);
    const Document document = Build640();
    const Row* row = document.Find(c.name);
    ASSERT_NE(row, nullptr) << c.stored;
    EXPECT_EQ(row->cells, Names({c.shown})) << c.stored;
  }
}

// --- VKD742 ---------------------------------------------------------------------------------

void Vkd742Channels(int type1, int type2, int output1, int output2, int dac1, int dac2) {
  // Channel 2 keeps its values 101 records above channel 1: type 4 and 105, output kind 50 and
  // 151, DAC mode 25 and 126. Output kind 1 is a key output and 0 an analog one; DAC mode 1 is
  // shown as "o" and 0 as "Pv".
  ClearTables();
  SetKey(4, type1);
  SetKey(105, type2);
  SetKey(50, output1);
  SetKey(151, output2);
  SetKey(25, dac1);
  SetKey(126, dac2);
}

TEST(Vkd742Report, TitleHeadingAndRowsByteForByte) {
  Vkd742Channels(15, 23, 1, 1, 1, 1);
  const Document document = Build742();
  // The caption is an input field whose value is centred with runs of blanks, so the number of
  // blanks is part of what is compared.
  const std::wstring title =
      L"<style><!-- .m3 { color:#006000; font-size:18px; font-weight:bold; font-family:Times New Roman; } "
      L"--></style><body bgcolor='#FFFFFF'><table border='0' cellpadding='0' cellspacing='0' style='border-collapse: "
      L"collapse' bordercolor='#C0C0C0' width='650' id='AutoNumber1' bgcolor='#FFFFE0'>  <tr><td "
      L"width='650'>&nbsp;</td></tr>  <tr><td width='650'><input type='text' name='caption' size='20' value='    "
      L"                Конфигурация прибора VKD742                    5.3.2009' maxlength='100' class='m3' "
      L"style='width: 650;'></td></tr><tr><td width='650'>&nbsp;</td></tr></table>\r\n";
  // The tab and the runs of blanks between cells belong to the expected bytes; tidying this
  // literal would break the comparison.
  const std::wstring heading =
      L"<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' bordercolor='#C0C0C0' "
      L"width='650' id='AutoNumber1' bgcolor='#FFFFE0'>  <tr>    <td width='116'><font "
      L"color='#000080'><strong>&nbsp;Имя</strong></font></td>    <td width='376'><font "
      L"color='#000080'><strong>&nbsp;Характеристика</strong></font></td>\t<td width='150'><p "
      L"align='center'><font color='#000080'><strong>Значение<br> кан. 1&nbsp;&nbsp; "
      L"кан. 2</strong></font></td>  </tr></table>\r\n";
  const std::wstring group =
      L"<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' bordercolor='#C0C0C0' "
      L"width='650' id='AutoNumber2' bgcolor='#E0FFFF'>  <tr><td width='100%'><p align='center'><font "
      L"color='#0000ff'><strong>Группа <span lang='en-us'>LvoP </span>Рабочие параметры "
      L"прибора</strong></font></td></tr></table>\r\n";
  // The row form for two channels: a name cell of 115 and two value cells of 75. The values are
  // the texts of records 3 and 104, channel 2 being 101 further on.
  const std::wstring sp =
      L"<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' bordercolor='#C0C0C0' "
      L"width='650' id='AutoNumber3' bgcolor='#FFFFFF'>  <tr><td width='115'><strong><font "
      L"color='#000080'>&nbsp;SP</font></strong></td>    <td width='376'><font color='#000080'><span "
      L"lang='ru'>&nbsp;Уставка регулятора</span></font></td>    <td width='75'><strong><font "
      L"color='#006000'>&nbsp;v3</font></strong></td><td width='75'><strong><font "
      L"color='#006000'>&nbsp;v104</font></strong></td></tr></table>\r\n";
  // Starts at position 0, so it proves that nothing comes before the title and nothing lies
  // between these four pieces.
  EXPECT_EQ(document.text.substr(0, title.size() + heading.size() + group.size() + sp.size()),
            title + heading + group + sp);
  // The row form for a value common to both channels: a name cell of 116 and one centred cell of
  // 150.
  const std::wstring diSP =
      L"<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' bordercolor='#C0C0C0' "
      L"width='650' id='AutoNumber3' bgcolor='#FFFFFF'>  <tr><td width='116'><strong><font "
      L"color='#000080'>&nbsp;diSP</font></strong></td>    <td width='376'><font color='#000080'><span "
      L"lang='ru'>&nbsp;Режим индикации</span></font></td>    <td width='150'><p align='center'><strong><font "
      L"color='#006000'>&nbsp;v14</font></strong></td></tr></table>\r\n";
  EXPECT_NE(document.text.find(diSP), std::wstring::npos);
  // Nothing after the last row.
  EXPECT_EQ(document.bytes.substr(document.bytes.size() - 10), "</table>\r\n");
}

TEST(Vkd742Report, RowsAndBlankCellsFollowInputTypesOutputKindsAndDacModes) {
  // ТХА  ( K ) and 4 ... 20 мА, key outputs.
  Vkd742Channels(15, 23, 1, 1, 1, 1);
  Document document = Build742();
  // Channel 1 is a sensor and channel 2 a signal, so each row that suits only one of them has a
  // blank for the other. In Sqr the value v110 is record 9 plus 101.
  EXPECT_EQ(document.Find(L"dPt")->cells, Names({L"v51", L" "}));
  for (const wchar_t* name : {L"dP", L"in.L", L"in.H"}) EXPECT_EQ(document.Find(name)->cells[0], L" ") << name;
  EXPECT_EQ(document.Find(L"dP")->cells[1], L"v107");
  EXPECT_EQ(document.Find(L"Sqr")->cells, Names({L" ", L"v110"}));
  EXPECT_EQ(document.Names(),
            Names({L"SP", L"r-L", L"r.oUt", L"diSP", L"rESt", L"in.t", L"dPt", L"iLU", L"dP", L"in.L", L"in.H",
                   L"Sqr", L"SH", L"KU", L"Fb", L"inF", L"SL.L", L"SL.H", L"CmP", L"HYS", L"don", L"doF", L"ton",
                   L"toF", L"oEr", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC", L"EdPt", L"oAPt", L"wtPt"}));
  EXPECT_EQ(document.groups.size(), 8u);

  // Both sensors: no signal rows.
  Vkd742Channels(0, 3, 1, 1, 1, 1);
  // A document is a snapshot, so it has to be built again after the channels change.
  document = Build742();
  for (const wchar_t* name : {L"dP", L"in.L", L"in.H", L"Sqr"}) EXPECT_EQ(document.Find(name), nullptr) << name;
  EXPECT_EQ(document.Find(L"in.t")->cells, Names({L"50П 1.385", L"100П 1.391"}));

  // DAC outputs, channel 1 regulating, channel 2 registering.
  Vkd742Channels(23, 23, 0, 0, 1, 0);
  // Sets CtL of channel 1, shown as CooL. It comes after the channel call, which would overwrite
  // it.
  Set(26, "1");
  document = Build742();
  EXPECT_EQ(document.Find(L"CmP"), nullptr);
  EXPECT_EQ(document.Find(L"dPt"), nullptr);
  // Both channels have analog outputs in different modes. The regulating one fills CtL and XP and
  // the registering one An.L and An.H, each leaving a blank in the other's rows. CmP is gone, as
  // neither channel has a key output.
  EXPECT_EQ(document.Find(L"dAC")->cells, Names({L"o", L"Pv"}));
  EXPECT_EQ(document.Find(L"CtL")->cells, Names({L"CooL", L" "}));
  EXPECT_EQ(document.Find(L"XP")->cells, Names({L"v27", L" "}));
  EXPECT_EQ(document.Find(L"An.L")->cells, Names({L" ", L"v129"}));
  EXPECT_EQ(document.Find(L"An.H")->cells, Names({L" ", L"v130"}));
  for (const wchar_t* name : {L"i1-0", L"i1-1", L"i2-0", L"i2-1"}) EXPECT_NE(document.Find(name), nullptr) << name;

  // Channel 1 a key output beside a registering DAC: blanks where a channel has no such row.
  Vkd742Channels(23, 23, 1, 0, 1, 0);
  document = Build742();
  EXPECT_EQ(document.Find(L"CmP")->cells[1], L" ");
  EXPECT_EQ(document.Find(L"dAC")->cells, Names({L" ", L"Pv"}));
  // The one channel that regulates through its DAC is missing now: channel 1 is a key output
  // despite its DAC mode 1, so the mode counts only with an analog output. The CtL row goes
  // altogether instead of showing two blanks.
  EXPECT_EQ(document.Find(L"CtL"), nullptr);
  EXPECT_EQ(document.Find(L"An.L")->cells, Names({L" ", L"v129"}));
  EXPECT_EQ(document.Find(L"i1-0"), nullptr);
  EXPECT_NE(document.Find(L"i2-1"), nullptr);

  // A type outside the list blanks nothing and admits no row of its own.
  Vkd742Channels(40, 40, 1, 1, 1, 1);
  document = Build742();
  for (const wchar_t* name : {L"dPt", L"dP", L"Sqr"}) EXPECT_EQ(document.Find(name), nullptr) << name;
}

TEST(Vkd742Report, ListValuesShowTheirLabels) {
  struct Case {
    const wchar_t* name;
    int record;
    const char* value;
    const char* label;
  };
  const Case cases[] = {
      {L"in.t", 4, "-1", "  датчик откл."},
      {L"in.t", 4, "0", "50П 1.385"},
      {L"in.t", 4, "10", "ТВР  ( А-1 )"},
      {L"in.t", 4, "25", "0 ... 1 В"},
      {L"r-L", 55, "1", "Упр. от ПК, RS-485"},
      {L"diSP", 14, "2", "botH"},
      {L"iLU", 5, "2", "dPv"},
      {L"oEr", 24, "1", "on"},
      {L"CmP", 18, "1", "Обр. упр. нагрев."},  // the output page's label
      {L"CmP", 18, "2", "Пр. упр. холод."},
      {L"CmP", 18, "4", "U-образн. сраб."},
      {L"A.LEn", 31, "1", "11b"},
      {L"bPS", 32, "8", "115.2"},
      {L"bPS", 32, "9", "9"},  // no label: the stored value
      {L"EdPt", 41, "1", "on"},
      {L"wxC", 36, "0", "oFF"},
  };
  for (const Case& c : cases) {
    Vkd742Channels(0, 0, 1, 1, 1, 1);
    // Only the text changes: the keys stay at type 0 and key outputs, so the row exists in each
    // case while its label follows the text under test.
    Set(c.record, c.value);
    const Document document = Build742();
    const Row* row = document.Find(c.name);
    ASSERT_NE(row, nullptr) << c.value;
    // Looks at channel 1 alone; the records set above are that channel's or common to both.
    EXPECT_EQ(row->cells[0], Utf8ToWide(c.label)) << c.value;
  }
  Vkd742Channels(15, 23, 1, 0, 1, 0);
  // Markup in a value, so the browser check has an escaped text to show beside the blank cells of
  // two unlike channels.
  Set(3, "<i>1</i>");
  Set(18, "1");
  KeepForBrowser(vkd742::Report, L"VKD742", "vkd742_mixed.html");
}

// --- VKD741 and VKD740 ---------------------------------------------------------------------

Document Build741() { return Parse(BuildHtmlReport(vkd741::Report, L"VKD741", Date(1, 10, 2026))); }
Document Build740() { return Parse(BuildHtmlReport(vkd740::Report, L"VKD740", Date(1, 10, 2026))); }

// The VKD741's one channel: input type, output kind (1 key, 0 analog), DAC mode (1 "o", 0 "Pv").
void Vkd741Channel(int type, int output, int dac) {
  // Uses the same records as channel 1 of the VKD742.
  ClearTables();
  SetKey(4, type);
  SetKey(50, output);
  SetKey(25, dac);
}

TEST(Vkd741Report, TitleHeadingAndOneValuePerRow) {
  Vkd741Channel(3, 1, 1);
  const Document document = Build741();
  EXPECT_NE(document.text.find(L"value='                    Конфигурация прибора VKD741                    "
                               L"1.10.2026'"),
            std::wstring::npos);
  // The column heading has no channel captions after the line break, unlike that of the
  // two-channel models.
  EXPECT_NE(document.text.find(L"<td width='150'><p align='center'><font color='#000080'><strong>Значение<br>"
                               L"</strong></font></td>  </tr></table>\r\n"),
            std::wstring::npos);
  // SP takes the single-value form here, 116 and 150 wide, where the VKD742 prints it with two
  // cells.
  const std::wstring sp =
      L"<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' bordercolor='#C0C0C0' "
      L"width='650' id='AutoNumber3' bgcolor='#FFFFFF'>  <tr><td width='116'><strong><font "
      L"color='#000080'>&nbsp;SP</font></strong></td>    <td width='376'><font color='#000080'><span "
      L"lang='ru'>&nbsp;Уставка регулятора</span></font></td>    <td width='150'><p align='center'><strong><font "
      L"color='#006000'>&nbsp;v3</font></strong></td></tr></table>\r\n";
  EXPECT_NE(document.text.find(sp), std::wstring::npos);
  EXPECT_EQ(document.groups,
            Names({L"Группа <span lang='en-us'>LvoP </span>Рабочие параметры прибора",
                   L"Параметры дистанционного управления регулятором",
                   L"Группа <span lang='en-us'>Adu </span>Параметры индикации",
                   L"Группа <span lang='en-us'>Lvin </span>Параметры входов прибора",
                   L"Группа <span lang='en-us'>LvoU </span>Настройки регулирования и регистрации",
                   L"Группа <span lang='en-us'>Comm </span>Параметры обмена по RS-485",
                   L"Группа <span lang='en-us'> </span>технологических параметров для калибровки",
                   L"Параметры <span lang='en-us'> </span>секретности"}));
}

TEST(Vkd741Report, RowsFollowTheInputTypeOutputKindAndDacMode) {
  // Each case holds the complete list of rows, so a row too many fails as surely as a missing one.
  // Between the second and third case the DAC mode swaps CtL and XP for An.L and An.H, and the
  // input type swaps dP, in.L, in.H and Sqr for dPt.
  struct Case {
    const char* what;
    int type, output, dac;
    std::vector<std::wstring> names;
  } const cases[] = {
      {"sensor, key output", 3, 1, 1,
       Names({L"SP", L"r-L", L"r.oUt", L"rESt", L"in.t", L"dPt", L"SH", L"KU", L"Fb", L"inF", L"SL.L", L"SL.H",
              L"CmP", L"HYS", L"don", L"doF", L"ton", L"toF", L"oEr", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC",
              L"EdPt", L"oAPt", L"wtPt"})},
      {"signal, analog output regulating", 23, 0, 1,
       Names({L"SP", L"r-L", L"r.oUt", L"rESt", L"in.t", L"dP", L"in.L", L"in.H", L"Sqr", L"SH", L"KU", L"Fb",
              L"inF", L"SL.L", L"SL.H", L"oEr", L"dAC", L"CtL", L"XP", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC",
              L"i1-0", L"i1-1", L"EdPt", L"oAPt", L"wtPt"})},
      {"sensor, analog output retransmitting", 0, 0, 0,
       Names({L"SP", L"r-L", L"r.oUt", L"rESt", L"in.t", L"dPt", L"SH", L"KU", L"Fb", L"inF", L"SL.L", L"SL.H",
              L"oEr", L"dAC", L"An.L", L"An.H", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC", L"i1-0", L"i1-1",
              L"EdPt", L"oAPt", L"wtPt"})},
      {"sensor switched off", -1, 1, 1,
       Names({L"SP", L"r-L", L"r.oUt", L"rESt", L"in.t", L"SH", L"KU", L"Fb", L"inF", L"SL.L", L"SL.H", L"CmP",
              L"HYS", L"don", L"doF", L"ton", L"toF", L"oEr", L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC", L"EdPt",
              L"oAPt", L"wtPt"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vkd741Channel(c.type, c.output, c.dac);
    const Document document = Build741();
    EXPECT_EQ(document.Names(), c.names);
    EXPECT_EQ(document.groups.size(), 8u);
    for (const Row& row : document.rows) EXPECT_EQ(row.cells.size(), 1u) << vkdtest::WideToUtf8(row.name);
  }
  // The loop ends with a switched-off sensor, so the channel is set again for the browser's copy.
  Vkd741Channel(23, 0, 1);
  KeepForBrowser(vkd741::Report, L"VKD741", "vkd741_regulator.html");
}

TEST(Vkd741Report, ListValuesShowTheirLabels) {
  struct Case {
    const wchar_t* name;
    int record;
    const char* value;
    const char* label;
  } const cases[] = {
      {L"r-L", 55, "0", "Упр. от прибора"}, {L"r-L", 55, "1", "Упр. от ПК, RS-485"},
      {L"in.t", 4, "22", "0 ... 20 мА"},   {L"CmP", 18, "3", "П-образн. сраб."},
      {L"CmP", 18, "0", "Комп-тор выкл."}, {L"oEr", 24, "1", "on"},
      {L"bPS", 32, "3", "14.4 - выкл."},   {L"A.LEn", 31, "0", "8b"},
      {L"EdPt", 41, "0", "oFF"},
  };
  for (const Case& c : cases) {
    Vkd741Channel(3, 1, 1);
    Set(c.record, c.value);
    const Document document = Build741();
    const Row* row = document.Find(c.name);
    ASSERT_NE(row, nullptr) << c.value;
    // The converted label is a temporary that lives until the end of the statement, long enough
    // for Names to copy it.
    EXPECT_EQ(row->cells, Names({Utf8ToWide(c.label).c_str()})) << c.value;
  }
  // CmP has no row with an analog output and dAC and CtL have none without it, so these two labels
  // need a setup other than the one in the loop.
  Vkd741Channel(23, 0, 1);
  Set(25, "1");
  Set(26, "0");
  EXPECT_EQ(Build741().Find(L"dAC")->cells, Names({L"o"}));
  EXPECT_EQ(Build741().Find(L"CtL")->cells, Names({L"HEAt"}));
}

// Input 1 and input 2 (records + 101) of the VKD740.
void Vkd740Inputs(int type1, int type2) {
  // Nothing but the two input types decides the rows this model's tests look at, so the other keys
  // can stay 0.
  ClearTables();
  SetKey(4, type1);
  SetKey(105, type2);
}

TEST(Vkd740Report, InputRowsCarryACellPerInputWithBlanksWhereTheTypeHasNone) {
  Vkd740Inputs(3, 23);
  Document document = Build740();
  EXPECT_NE(document.text.find(L"<strong>Значение<br> кан. 1&nbsp;&nbsp; кан. 2</strong>"), std::wstring::npos);
  EXPECT_EQ(document.groups,
            Names({L"Группа <span lang='en-us'>Adu </span>Параметры индикации",
                   L"Группа <span lang='en-us'>Lvin </span>Параметры входов прибора",
                   L"Группа <span lang='en-us'>Comm </span>Параметры обмена по RS-485",
                   L"Группа <span lang='en-us'> </span>технологических параметров для калибровки",
                   L"Параметры <span lang='en-us'> </span>секретности"}));
  EXPECT_EQ(document.Names(),
            Names({L"rESt", L"in.t", L"dPt", L"iLU", L"dP", L"in.L", L"in.H", L"Sqr", L"SH", L"KU", L"Fb", L"inF",
                   L"Addr", L"A.LEn", L"bPS", L"rSdL", L"wxC", L"EdPt", L"oAPt", L"wtPt"}));
  // A single cell although the model has two inputs, because this value is common to both.
  EXPECT_EQ(document.Find(L"rESt")->cells, Names({L"v15"}));
  EXPECT_EQ(document.Find(L"in.t")->cells, Names({L"100П 1.391", L"4 ... 20 мА"}));
  EXPECT_EQ(document.Find(L"dPt")->cells, Names({L"v51", L" "}));
  for (const wchar_t* name : {L"dP", L"in.L", L"in.H"})
    EXPECT_EQ(document.Find(name)->cells[0], L" ") << vkdtest::WideToUtf8(name);
  EXPECT_EQ(document.Find(L"in.H")->cells[1], L"v109");
  EXPECT_EQ(document.Find(L"KU")->cells, Names({L"v11", L"v112"}));
  // Shows what a blank cell is in the markup: the non-breaking space that precedes each value,
  // then one ordinary space.
  const std::wstring dpt =
      L"<td width='115'><strong><font color='#000080'>&nbsp;dPt</font></strong></td>    <td width='376'><font "
      L"color='#000080'><span lang='ru'>&nbsp;Точность вывода температуры на входе</span></font></td>    <td "
      L"width='75'><strong><font color='#006000'>&nbsp;v51</font></strong></td><td width='75'><strong><font "
      L"color='#006000'>&nbsp; </font></strong></td></tr></table>\r\n";
  EXPECT_NE(document.text.find(dpt), std::wstring::npos);
  KeepForBrowser(vkd740::Report, L"VKD740", "vkd740_mixed.html");

  struct Case {
    // The types cover the ends of both ranges: 0 and 20 are sensors, 21 and 25 signals. With both
    // inputs switched off, the rows of either kind go, while iLU and SH, which do not depend on
    // the type, keep their two cells.
    const char* what;
    int type1, type2;
    std::vector<std::wstring> absent;
    std::vector<std::wstring> present;
  } const cases[] = {
      {"both sensors", 0, 20, Names({L"dP", L"in.L", L"in.H", L"Sqr"}), Names({L"dPt"})},
      {"both signals", 21, 25, Names({L"dPt"}), Names({L"dP", L"in.L", L"in.H", L"Sqr"})},
      {"both switched off", -1, -1, Names({L"dPt", L"dP", L"Sqr"}), Names({L"iLU", L"SH"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vkd740Inputs(c.type1, c.type2);
    document = Build740();
    for (const std::wstring& name : c.absent) EXPECT_EQ(document.Find(name.c_str()), nullptr);
    for (const std::wstring& name : c.present) EXPECT_EQ(document.Find(name.c_str())->cells.size(), 2u);
  }

  // A switched-off input is neither: its cell shows its value beside a sensor's.
  Vkd740Inputs(-1, 5);
  // The dPt row exists because of input 2. The switched-off input 1 shows its stored v51 there; a
  // blank is given only to an input of the opposite kind, as with the signal above.
  document = Build740();
  EXPECT_EQ(document.Find(L"dPt")->cells, Names({L"v51", L"v152"}));
  EXPECT_EQ(document.Find(L"in.t")->cells, Names({L"  датчик откл.", L"50М 1.426"}));
  Set(5, "1");
  Set(106, "2");
  EXPECT_EQ(Build740().Find(L"iLU")->cells, Names({L"Pv2", L"dPv"}));
}

TEST(HtmlReportFile, ReplacesALongerFileWithoutAStaleTail) {
  Vkd742Channels(0, 0, 1, 1, 1, 1);
  ModelName = L"VKD742";
  const std::wstring path = TempPath(L"html_report_longer.html");
  {
    // A filler that the report itself does not contain, so a single one left in the file betrays a
    // remainder of the old content.
    std::string old(50000, '~');
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, old.data(), static_cast<DWORD>(old.size()), &written, nullptr);
    // Closed before the report is written: the handle was opened without sharing, and the writer
    // could not open the file while it is held.
    CloseHandle(file);
  }
  ASSERT_EQ(WriteHtmlReportFile(vkd742::Report, path).outcome, WholeFileOutcome::Written);
  const std::string written = ReadWholeFile(path);
  DeleteFileW(path.c_str());
  ASSERT_EQ(written.size(), kHtmlReportFileSize);
  EXPECT_EQ(written.find('~'), std::string::npos);
  // The first zero byte ends the report and the rest must be padding. Cutting there before parsing
  // also shows that the report is complete up to its last row, wtPt.
  const size_t end = written.find('\0');
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(written.find_first_not_of('\0', end), std::string::npos);
  EXPECT_EQ(Parse(written.substr(0, end)).rows.back().name, L"wtPt");
}

TEST(HtmlReportFile, PrintFilesAreFreshAndDeletedAtExit) {
  ModelName = L"VKD752";
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  // Two files are asked for in the same folder, one right after the other, to show that the second
  // does not reuse the first one's name.
  const std::wstring first = CreateFreshReportFile(folder);
  const std::wstring second = CreateFreshReportFile(folder);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  EXPECT_EQ(first.substr(first.size() - 5), L".html");
  EXPECT_NE(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
  // Takes no paths, so the report code has to remember by itself each file it made; both have to
  // be gone after one call.
  DeleteReportPrintFiles();
  EXPECT_EQ(GetFileAttributesW(first.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW(second.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Command 264's save dialog as the user meets it: its "Тип файлов" list offers the report's
// kind of file first (and all files), and Cancel writes nothing.
TEST(HtmlExport, TheSaveDialogListsHtmlFilesAndCancelWritesNothing) {
  ModelName = L"VKD752";
  // Filled by the user thread without a lock. That works because the test reads them only after
  // the join.
  std::vector<std::wstring> types;
  std::wstring chosenType;
  // Ends the search when the export returns without the dialog having been found; otherwise the
  // thread would go on looking and the join would never return.
  std::atomic<bool> returned{false};
  // The export call does not return while its dialog is open, so the part of the user has to be
  // played from a second thread.
  std::thread user([&] {
    while (!returned) {  // the dialog is shown once it is ready for the user
      HWND dialog = FindWindowW(L"#32770", L"Экспорт конфигурации в файл HTML");
      HWND list = dialog ? GetDlgItem(dialog, 0x470) : nullptr;  // cmb1, the file types
      if (list && IsWindowVisible(dialog)) {
        // SendMessageW waits for the dialog's thread to answer, and that thread is handling
        // messages while the dialog is open. The text buffer can be passed as a pointer because
        // both threads belong to one process.
        const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
          wchar_t text[128] = {};
          SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
          types.push_back(text);
        }
        wchar_t shown[128] = {};
        // The text of the list control is the entry currently selected, which shows the type the
        // dialog starts with.
        GetWindowTextW(list, shown, 128);
        chosenType = shown;
        // Posted, not sent, so this thread does not wait while the dialog closes.
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      Sleep(20);
    }
  });
  // Runs on the test's own thread and blocks until the other thread presses Cancel. The flag is
  // set only after it returns, and the join comes last.
  EXPECT_EQ(ExportConfigToHtml(nullptr), ReportCancelled);
  returned = true;
  user.join();
  EXPECT_EQ(types, (std::vector<std::wstring>{L"Файлы HTML (*.html)", L"Все файлы (*.*)"}));
  EXPECT_EQ(chosenType, L"Файлы HTML (*.html)");
}

}  // namespace
