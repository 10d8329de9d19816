#include "biff8.h"

#include <cstring>

#include "text.h"

namespace xls {
namespace {

enum : uint16_t {
  kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
  kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kDimensions = 0x0200, kWindow2 = 0x023E,
  kLabel = 0x0204, kNumber = 0x0203, kBlank = 0x0201,
};
constexpr uint16_t kCellXf = 15;  // the first cell format after the 15 style formats
// Readers expect at least this much; shorter streams would also have to go to the mini stream.
constexpr size_t kMinStream = 4096;

class RecordWriter {
 public:
  explicit RecordWriter(Bytes& out) : out_(out) {}
  void Begin(uint16_t type) {
    start_ = out_.size();
    U16(type);
    U16(0);
  }
  void End() {
    size_t len = out_.size() - start_ - 4;
    out_[start_ + 2] = uint8_t(len);
    out_[start_ + 3] = uint8_t(len >> 8);
  }
  void U8(uint8_t v) { out_.push_back(v); }
  void U16(uint16_t v) { out_.push_back(uint8_t(v)); out_.push_back(uint8_t(v >> 8)); }
  void U32(uint32_t v) { U16(uint16_t(v)); U16(uint16_t(v >> 16)); }
  void F64(double v) {
    uint8_t b[8];
    memcpy(b, &v, 8);  // little-endian host
    out_.insert(out_.end(), b, b + 8);
  }
  // Characters with their option byte: one byte each when all fit, else UTF-16.
  void Chars(const std::u16string& s) {
    bool compressed = true;
    for (char16_t c : s) compressed = compressed && c < 0x100;
    U8(compressed ? 0 : 1);
    for (char16_t c : s) compressed ? U8(uint8_t(c)) : U16(c);
  }
  void Append(const std::vector<uint8_t>& b) { out_.insert(out_.end(), b.begin(), b.end()); }
  size_t Size() const { return out_.size(); }

 private:
  Bytes& out_;
  size_t start_ = 0;
};

void WriteBof(RecordWriter& w, uint16_t kind) {
  w.Begin(kBof);
  w.U16(0x0600);
  w.U16(kind);
  w.U16(0x0DBB);  // build
  w.U16(0x07CC);  // year
  w.U32(0);       // history flags
  w.U32(0x06);    // lowest version that can read the file
  w.End();
}

void WriteEof(RecordWriter& w) { w.Begin(kEof); w.End(); }

void WriteGlobals(RecordWriter& w, const Workbook& wb, std::vector<size_t>& sheetOffsetAt) {
  WriteBof(w, 0x0005);
  w.Begin(kCodePage); w.U16(1200); w.End();
  w.Begin(kWindow1);
  w.U16(0); w.U16(0); w.U16(0x3A00); w.U16(0x2000);
  w.U16(0x0038); w.U16(0); w.U16(0); w.U16(1); w.U16(600);
  w.End();
  // Four fonts: index 4 is never used by the format's convention.
  for (int i = 0; i < 4; ++i) {
    w.Begin(kFont);
    w.U16(200); w.U16(0); w.U16(0x7FFF); w.U16(400); w.U16(0);
    w.U8(0); w.U8(0); w.U8(0); w.U8(0);
    w.U8(5); w.Chars(u"Arial");
    w.End();
  }
  for (int i = 0; i <= int(kCellXf); ++i) {
    const bool style = i < int(kCellXf);
    w.Begin(kXf);
    w.U16(0); w.U16(0);
    w.U16(style ? 0xFFF5 : 0x0001);  // locked; style formats have no parent
    w.U8(0x20); w.U8(0); w.U8(0); w.U8(style ? 0xF4 : 0);
    w.U32(0); w.U32(0); w.U16(0x20C0);
    w.End();
  }
  w.Begin(kStyle); w.U16(0x8000); w.U8(0); w.U8(0xFF); w.End();
  for (const Sheet& sheet : wb.sheets) {
    w.Begin(kBoundSheet);
    sheetOffsetAt.push_back(w.Size());
    w.U32(0);
    w.U8(0); w.U8(0);  // visible worksheet
    std::u16string name = Utf16FromUtf8(sheet.name);
    w.U8(uint8_t(name.size()));
    w.Chars(name);
    w.End();
  }
  WriteEof(w);
}

void WriteSheet(RecordWriter& w, const Sheet& sheet, bool first) {
  WriteBof(w, 0x0010);
  size_t columns = 0;
  for (const Row& row : sheet.rows) columns = std::max(columns, row.size());
  w.Begin(kDimensions);
  w.U32(0); w.U32(uint32_t(sheet.rows.size()));
  w.U16(0); w.U16(uint16_t(columns)); w.U16(0);
  w.End();
  w.Begin(kWindow2);
  w.U16(first ? 0x06B6 : 0x02B6);
  w.U16(0); w.U16(0); w.U32(64); w.U16(0); w.U16(0); w.U32(0);
  w.End();
  // Rows are only appended; a shorter sheet (a row taken back) is encoded afresh.
  if (sheet.encodedRows > sheet.rows.size()) {
    sheet.encodedCells.clear();
    sheet.encodedRows = 0;
  }
  RecordWriter cells(sheet.encodedCells);
  for (size_t r = sheet.encodedRows; r < sheet.rows.size(); ++r) {
    const Row& row = sheet.rows[r];
    for (size_t c = 0; c < row.size(); ++c) {
      const Cell& cell = row[c];
      cells.Begin(cell.kind == Cell::kText ? kLabel : cell.kind == Cell::kNumber ? kNumber : kBlank);
      cells.U16(uint16_t(r)); cells.U16(uint16_t(c)); cells.U16(kCellXf);
      if (cell.kind == Cell::kNumber) {
        cells.F64(cell.number);
      } else if (cell.kind == Cell::kText) {
        std::u16string text = Utf16FromUtf8(cell.text);
        cells.U16(uint16_t(text.size()));
        cells.Chars(text);
      }
      cells.End();
    }
  }
  sheet.encodedRows = sheet.rows.size();
  w.Append(sheet.encodedCells);
  WriteEof(w);
}

}  // namespace

void WriteWorkbookStream(const Workbook& wb, Bytes& out) {
  out.clear();
  size_t cells = 0;
  for (const Sheet& sheet : wb.sheets) cells += sheet.encodedCells.size();
  // Grown ahead: a buffer that moves on each write costs fresh pages each time.
  const size_t need = kMinStream + cells + 64 * 1024;
  if (out.capacity() < need) out.reserve(need * 2);
  RecordWriter w(out);
  std::vector<size_t> sheetOffsetAt;
  WriteGlobals(w, wb, sheetOffsetAt);
  for (size_t i = 0; i < wb.sheets.size(); ++i) {
    uint32_t at = uint32_t(out.size());
    memcpy(&out[sheetOffsetAt[i]], &at, 4);
    WriteSheet(w, wb.sheets[i], i == 0);
  }
  if (out.size() < kMinStream) out.resize(kMinStream, 0);
}

Bytes WriteWorkbookFile(const Workbook& wb) {
  Bytes stream;
  WriteWorkbookStream(wb, stream);
  return WriteCompoundFile(u"Workbook", stream);
}

}  // namespace xls
