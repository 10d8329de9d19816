/*
 * Builds the report as one wide string from the model's rows and the texts in the working table,
 * then converts it to the code page in one go. BuildHtmlReport passes over rows whose condition
 * fails and picks a row builder by kind; values reach the builders through CellText, which turns a
 * stored number into its label where one fits and escapes the result. Names, descriptions and
 * headings go in unescaped, as the report's own markup. Each row is a complete table of its own,
 * so rows can be left out freely. The fields of an open page must be stored before the build,
 * because only the working table is read.
 */
#include "shell/report/html_report.h"

#include <cerrno>
#include <cstdlib>

#include "link/link_state.h"
#include "link/text_codepage.h"

namespace {

// The tag stays open: whoever uses it appends the id, the background colour and the closing
// bracket.
const wchar_t kTableOpening[] =
    L"<table border='1' cellpadding='0' cellspacing='0' style='border-collapse: collapse' "
    L"bordercolor='#C0C0C0' width='650' ";
const wchar_t kTwentyBlanks[] = L"                    ";
const wchar_t kBlankCell[] = L" ";

// The model name lands inside a single-quoted attribute, where a bare apostrophe would end the
// value, hence the escaping. Day and month carry no leading zero: day 5 of month 3 reads "5.3.".
std::wstring Title(const std::wstring& modelName, const SYSTEMTIME& date) {
  return std::wstring(
             L"<style><!-- .m3 { color:#006000; font-size:18px; font-weight:bold; font-family:Times New Roman; } "
             L"--></style><body bgcolor='#FFFFFF'><table border='0' cellpadding='0' cellspacing='0' "
             L"style='border-collapse: collapse' bordercolor='#C0C0C0' width='650' id='AutoNumber1' "
             L"bgcolor='#FFFFE0'>  <tr><td width='650'>&nbsp;</td></tr>  <tr><td width='650'><input "
             L"type='text' name='caption' size='20' value='") +
         kTwentyBlanks + L"Конфигурация прибора " + EscapeHtml(modelName) + kTwentyBlanks +
         std::to_wstring(date.wDay) + L"." + std::to_wstring(date.wMonth) + L"." + std::to_wstring(date.wYear) +
         L"' maxlength='100' class='m3' style='width: 650;'></td></tr><tr><td width='650'>&nbsp;</td></tr>"
         L"</table>";
}

std::wstring ColumnHeading(const wchar_t* valueHeading) {
  return std::wstring(kTableOpening) +
         L"id='AutoNumber1' bgcolor='#FFFFE0'>  <tr>    <td width='116'><font color='#000080'><strong>"
         L"&nbsp;Имя</strong></font></td>    <td width='376'><font color='#000080'><strong>&nbsp;"
         L"Характеристика</strong></font></td>\t<td width='150'><p align='center'><font color='#000080'>"
         L"<strong>" +
         valueHeading + L"</strong></font></td>  </tr></table>";
}

std::wstring GroupHeading(const wchar_t* heading) {
  return std::wstring(kTableOpening) +
         L"id='AutoNumber2' bgcolor='#E0FFFF'>  <tr><td width='100%'><p align='center'><font "
         L"color='#0000ff'><strong>" +
         heading + L"</strong></font></td></tr></table>";
}

// Leaves the row and its table open after the name and description cells; the caller must add the
// value cells and the closing tags.
std::wstring RowOpening(int nameWidth, const std::wstring& name, const wchar_t* description) {
  return std::wstring(kTableOpening) + L"id='AutoNumber3' bgcolor='#FFFFFF'>  <tr><td width='" +
         std::to_wstring(nameWidth) + L"'><strong><font color='#000080'>&nbsp;" + name +
         L"</font></strong></td>    <td width='376'><font color='#000080'><span lang='ru'>&nbsp;" + description +
         L"</span></font></td>    ";
}

std::wstring SingleRow(const wchar_t* name, const wchar_t* description, const std::wstring& value) {
  return RowOpening(116, name, description) +
         L"<td width='150'><p align='center'><strong><font color='#006000'>&nbsp;" + value +
         L"</font></strong></td></tr></table>";
}

// The first value cell is 75 wide for channels and 74 for points; the second is 75 for both.
std::wstring PairRow(const std::wstring& name, const wchar_t* description, int firstWidth,
                     const std::wstring& first, const std::wstring& second) {
  return RowOpening(115, name, description) + L"<td width='" + std::to_wstring(firstWidth) +
         L"'><strong><font color='#006000'>&nbsp;" + first +
         L"</font></strong></td><td width='75'><strong><font color='#006000'>&nbsp;" + second +
         L"</font></strong></td></tr></table>";
}

// The number at the start of a value text; false when it starts with none.
bool LeadingNumber(const char* text, long* number) {
  // strtol sets errno only on overflow, so an old value has to be cleared first. An end pointer
  // still at the start means no digits were found. Text after the number is accepted: "12.5" gives
  // 12.
  char* end = nullptr;
  errno = 0;
  *number = std::strtol(text, &end, 10);
  return end != text && errno == 0;
}

// The cell text of `record`: its label, or its stored text when no label covers it.
std::wstring CellText(int record, const ReportLabels* labels) {
  const char* stored = WorkTable[record].value;
  long value = 0;
  if (labels && LeadingNumber(stored, &value)) {
    // With firstValue -1 and 27 labels, a stored "-1" gives position 0 and "25" gives position 26,
    // the last one; "26" gives 27 and falls through to the stored text.
    const long position = value - labels->firstValue;
    if (position >= 0 && position < labels->items.count) return EscapeHtml(labels->items.items[position]);
  }
  return EscapeHtml(Cp1251ToWide(stored));
}

// Channel counts from 0. With record 40 and offset 100, channel 0 reads record 40 and channel 1
// reads record 140. The blank rule is asked first, so a blanked channel's record is not read.
std::wstring ChannelCell(const ReportRow& row, int channel, int offset) {
  if (row.blank && row.blank(channel)) return kBlankCell;
  return CellText(row.record + channel * offset, row.labels);
}

// Needs row.points set; it is used without a test.
void AppendPointRows(std::wstring& document, const ReportRow& row) {
  const ReportPoints& points = *row.points;
  long count = 0;
  // A count outside the range gives no point rows at all rather than a shortened list. The upper
  // limit also keeps the record indexes below within the model's points.
  if (!LeadingNumber(WorkTable[points.countRecord].value, &count) || count < 1 || count > points.maxPoints) return;
  // A count of 3 with firstX 200 and firstY 300 pairs records 200 and 300, 201 and 301, 202 and
  // 302.
  for (int i = 1; i <= count; ++i) {
    const std::wstring name = L"X" + std::to_wstring(i) + L", Y" + std::to_wstring(i);
    document += PairRow(name, i == 1 ? points.firstText : points.otherText, 74,
                        CellText(points.firstX + i - 1, nullptr), CellText(points.firstY + i - 1, nullptr));
    document += L"\r\n";
  }
}

}  // namespace

// One pass over the source, so the ampersands of the references it writes are not escaped again:
// "a<b" becomes "a&lt;b".
std::wstring EscapeHtml(const std::wstring& text) {
  std::wstring escaped;
  escaped.reserve(text.size());
  for (wchar_t c : text) {
    switch (c) {
      case L'&': escaped += L"&amp;"; break;
      case L'<': escaped += L"&lt;"; break;
      case L'>': escaped += L"&gt;"; break;
      case L'"': escaped += L"&quot;"; break;
      case L'\'': escaped += L"&#39;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string BuildHtmlReport(const ReportModel& model, const std::wstring& modelName, const SYSTEMTIME& date) {
  std::wstring document = Title(modelName, date) + L"\r\n" + ColumnHeading(model.valueHeading) + L"\r\n";
  // Asked once per document, so the Channels rows all get the same layout even if the answer would
  // change meanwhile.
  const bool paired = !model.channelsPaired || model.channelsPaired();
  for (const ReportRow& row : model.rows) {
    if (row.present && !row.present()) continue;
    switch (row.kind) {
      case ReportRowKind::Group:
        document += GroupHeading(row.text);
        break;
      case ReportRowKind::Single:
        document += SingleRow(row.name, row.text, CellText(row.record, row.labels));
        break;
      case ReportRowKind::Channels:
        // Unpaired rows show channel 0 alone, in the wide cell of a single value, with the offset
        // left at 0.
        document += paired ? PairRow(row.name, row.text, 75, ChannelCell(row, 0, model.secondChannelOffset),
                                     ChannelCell(row, 1, model.secondChannelOffset))
                           : SingleRow(row.name, row.text, ChannelCell(row, 0, 0));
        break;
      case ReportRowKind::Points:
        AppendPointRows(document, row);
        // The point rows have already ended their own lines; going on to the next row avoids an
        // extra line break, or a stray one when there were no points.
        continue;
    }
    document += L"\r\n";
  }
  return WideToCp1251(document);
}

// Counts bytes after the conversion: a document of 12000 bytes gets 18720 zeros, while one of
// 30720 or more comes back unchanged.
std::string PadHtmlReport(std::string document) {
  if (document.size() < kHtmlReportFileSize) document.resize(kHtmlReportFileSize, '\0');
  return document;
}
