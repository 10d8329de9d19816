/*
 * Turns a BIFF8 workbook stream into plain cell values. ReadWorkbookStream walks the global
 * records first, collecting the worksheets' offsets and the shared strings, and then lets
 * ReadSheet walk each worksheet from its offset and place the cells. Both move through the stream
 * with a Records cursor, whose records point into the stream instead of copying it, so the bytes
 * have to outlive them. Structure that fails a check is reported by throwing FormatError, while
 * record types without a case are passed over.
 */
#include <cmath>
#include <cstring>

#include "biff8.h"
#include "text.h"

namespace xls {
namespace {

enum : uint16_t {
  kBof = 0x0809, kEof = 0x000A, kBoundSheet = 0x0085, kFilePass = 0x002F, kSst = 0x00FC,
  kContinue = 0x003C, kLabel = 0x0204, kLabelSst = 0x00FD, kNumber = 0x0203, kRk = 0x027E,
  kMulRk = 0x00BD, kFormula = 0x0006, kString = 0x0207, kBoolErr = 0x0205, kBlank = 0x0201,
  kMulBlank = 0x00BE,
};

struct Record {
  uint16_t type;
  const uint8_t* data;
  size_t size;
};

class Records {
 public:
  Records(const Bytes& s, size_t at) : s_(s), at_(at) {}
  // Returns false when fewer than the four header bytes are left, and throws when a header
  // promises more data than the stream holds. The bytes 0A 00 00 00 give type 0x000A, EOF, with
  // size 0.
  bool Next(Record& r) {
    if (at_ + 4 > s_.size()) return false;
    r.type = uint16_t(s_[at_] | s_[at_ + 1] << 8);
    r.size = size_t(s_[at_ + 2] | s_[at_ + 3] << 8);
    if (at_ + 4 + r.size > s_.size()) throw FormatError("record runs past the stream");
    r.data = s_.data() + at_ + 4;
    at_ += 4 + r.size;
    return true;
  }
  // Looks ahead without moving. The 0 at the end of the stream equals none of the types callers
  // compare it with.
  uint16_t PeekType() const {
    return at_ + 4 <= s_.size() ? uint16_t(s_[at_] | s_[at_ + 1] << 8) : 0;
  }

 private:
  const Bytes& s_;
  size_t at_;
};

uint16_t U16(const Record& r, size_t at) {
  if (at + 2 > r.size) throw FormatError("record too short");
  return uint16_t(r.data[at] | r.data[at + 1] << 8);
}
uint32_t U32(const Record& r, size_t at) { return U16(r, at) | uint32_t(U16(r, at + 2)) << 16; }
// Copies the bytes as they lie, which needs a little-endian host; memcpy also avoids an unaligned
// read.
double F64(const Record& r, size_t at) {
  if (at + 8 > r.size) throw FormatError("record too short");
  double v;
  memcpy(&v, r.data + at, 8);
  return v;
}

// Bit 1 chooses between a 30-bit signed integer and the top 30 bits of a double, and bit 0 asks
// for division by 100. For example, 49383 is 12345 * 4 + 3, so it holds the integer 12345 and
// yields 123.45.
double RkValue(uint32_t rk) {
  double v;
  if (rk & 2) {
    // The cast comes before the shift so that the sign survives: 0xFFFFFFFE becomes -2 and then
    // -1.
    v = double(int32_t(rk) >> 2);
  } else {
    uint64_t bits = uint64_t(rk & 0xFFFFFFFC) << 32;
    memcpy(&v, &bits, 8);
  }
  return rk & 1 ? v / 100 : v;
}

// Characters of a string whose option byte is at `at`; returns the offset after them.
size_t ReadChars(const uint8_t* p, size_t size, size_t at, size_t count, bool wide, std::u16string& out) {
  // The count is in UTF-16 units. A narrow string stores just the low byte of each, so 0xE9
  // becomes U+00E9. Characters are appended to out, which lets ReadSst gather a string from
  // several pieces.
  size_t bytes = count * (wide ? 2 : 1);
  if (at + bytes > size) throw FormatError("string runs past its record");
  for (size_t i = 0; i < count; ++i)
    out.push_back(wide ? char16_t(p[at + 2 * i] | p[at + 2 * i + 1] << 8) : char16_t(p[at + i]));
  return at + bytes;
}

// Sheet names carry a one-byte count, cell texts a two-byte one. The option byte has to be there
// even for an empty string.
std::string RecordString(const Record& r, size_t at, bool shortCount) {
  size_t count = shortCount ? (at < r.size ? r.data[at] : throw FormatError("record too short")) : U16(r, at);
  at += shortCount ? 1 : 2;
  if (at >= r.size) throw FormatError("record too short");
  uint8_t flags = r.data[at++];
  std::u16string s;
  ReadChars(r.data, r.size, at, count, flags & 1, s);
  return Utf8FromUtf16(s);
}

// The shared strings: the table may run on into CONTINUE records, where a string split in
// its characters resumes with a fresh option byte.
std::vector<std::string> ReadSst(const Record& first, Records& records) {
  std::vector<Record> parts{first};
  // Consumes the CONTINUE records, so the caller's next record is the first one after the table.
  while (records.PeekType() == kContinue) {
    Record c;
    records.Next(c);
    parts.push_back(c);
  }
  size_t part = 0, at = 8;
  // Steps to the next part once the current one is used up, passing over empty ones, and then
  // insists that the whole field lies in one part. need(0) does just the stepping.
  auto need = [&](size_t n) {
    while (at >= parts[part].size) {
      if (++part >= parts.size()) throw FormatError("shared strings truncated");
      at = 0;
    }
    if (at + n > parts[part].size) throw FormatError("shared string split inside a field");
  };
  auto u8 = [&]() { need(1); return parts[part].data[at++]; };
  auto u16 = [&]() { need(2); uint16_t v = uint16_t(parts[part].data[at] | parts[part].data[at + 1] << 8); at += 2; return v; };
  auto u32 = [&]() { uint32_t lo = u16(); return lo | uint32_t(u16()) << 16; };
  auto skip = [&](size_t n) {
    while (n > 0) {
      need(0);
      size_t step = std::min(n, parts[part].size - at);
      at += step;
      n -= step;
      if (n > 0 && part + 1 >= parts.size()) throw FormatError("shared strings truncated");
    }
  };

  uint32_t unique = U32(first, 4);
  std::vector<std::string> out;
  // The count comes from the file, so the reservation is capped at 1048576 entries; a longer table
  // still grows as it is read.
  out.reserve(std::min<uint32_t>(unique, 1u << 20));
  for (uint32_t i = 0; i < unique; ++i) {
    size_t count = u16();
    uint8_t flags = u8();
    // Both sizes are taken while flags still holds the string's first option byte; a continuation
    // replaces it below.
    size_t runs = flags & 8 ? u16() : 0;
    size_t ext = flags & 4 ? u32() : 0;
    std::u16string s;
    while (s.size() < count) {
      need(0);
      if (at == parts[part].size) continue;
      bool wide = flags & 1;
      size_t avail = (parts[part].size - at) / (wide ? 2 : 1);
      if (avail == 0) throw FormatError("shared string split inside a character");
      size_t take = std::min(count - s.size(), avail);
      at = ReadChars(parts[part].data, parts[part].size, at, take, wide, s);
      // Moves on by hand instead of through need, because the next part opens with an option byte
      // here. The remaining characters may switch between narrow and wide.
      if (s.size() < count) {
        if (++part >= parts.size()) throw FormatError("shared strings truncated");
        at = 0;
        flags = u8();
      }
    }
    // Formatting runs of 4 bytes each and the extension data follow the characters: 2 runs and 10
    // extra bytes make 18 to pass over. Stopping short would misplace the next string.
    skip(runs * 4 + ext);
    out.push_back(Utf8FromUtf16(s));
  }
  return out;
}

// The limits are checked before anything grows. A cell at row 4, column 2 of an empty sheet
// creates five rows, four without cells and the last with three; a second value for the same cell
// replaces the first.
void SetCell(Sheet& sheet, size_t row, size_t col, Cell cell) {
  if (row >= kMaxRows || col >= kMaxColumns) throw FormatError("cell outside the sheet");
  if (sheet.rows.size() <= row) sheet.rows.resize(row + 1);
  Row& r = sheet.rows[row];
  if (r.size() <= col) r.resize(col + 1);
  r[col] = std::move(cell);
}

void ReadSheet(const Bytes& stream, size_t offset, const std::vector<std::string>& sst, Sheet& sheet) {
  Records records(stream, offset);
  Record r;
  if (!records.Next(r) || r.type != kBof || U16(r, 0) != 0x0600) throw FormatError("sheet without BOF");
  while (true) {
    if (!records.Next(r)) throw FormatError("sheet without EOF");
    switch (r.type) {
      case kEof:
        while (!sheet.rows.empty() && sheet.rows.back().empty()) sheet.rows.pop_back();
        return;
      // The loop would take the inner substream's EOF for the sheet's own and lose the cells after
      // it.
      case kBof:
        throw FormatError("nested substream");
      case kLabel:
        SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Text(RecordString(r, 6, false)));
        break;
      case kLabelSst: {
        uint32_t index = U32(r, 6);
        if (index >= sst.size()) throw FormatError("shared string index out of range");
        SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Text(sst[index]));
        break;
      }
      case kNumber:
        SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Number(F64(r, 6)));
        break;
      case kRk:
        SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Number(RkValue(U32(r, 6))));
        break;
      case kMulRk: {
        if (r.size < 6) throw FormatError("record too short");
        // Six bytes are fixed: row, first column and last column. Each cell adds a two-byte format
        // index and a four-byte RK, so 18 bytes hold 2 cells with their values at offsets 6 and
        // 12.
        size_t first = U16(r, 2), count = (r.size - 6) / 6;
        for (size_t i = 0; i < count; ++i)
          SetCell(sheet, U16(r, 0), first + i, Cell::Number(RkValue(U32(r, 4 + 6 * i + 2))));
        break;
      }
      // Formatted empty cells: they keep a row whose every value is NULL.
      case kBlank:
        SetCell(sheet, U16(r, 0), U16(r, 2), Cell());
        break;
      case kMulBlank:
        if (r.size < 6) throw FormatError("record too short");
        for (size_t i = 0; i < (r.size - 6) / 2; ++i) SetCell(sheet, U16(r, 0), U16(r, 2) + i, Cell());
        break;
      case kBoolErr:
        // Byte 7 tells an error code from a truth value. True and false become 1 and 0, and an
        // error sets no cell.
        if (r.size >= 8 && r.data[7] == 0) SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Number(r.data[6]));
        break;
      case kFormula: {
        // The value last calculated: a number, or a text in the STRING record that follows.
        if (U16(r, 12) != 0xFFFF) {
          // Offset 12 holds the top two bytes of the double at 6. 0xFFFF there would be a NaN, so
          // it can mark results that are not numbers.
          SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Number(F64(r, 6)));
        } else if (r.data[6] == 0 && records.PeekType() == kString) {
          Record s;
          records.Next(s);
          SetCell(sheet, U16(r, 0), U16(r, 2), Cell::Text(RecordString(s, 0, false)));
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace

Workbook ReadWorkbookStream(const Bytes& stream) {
  Records records(stream, 0);
  Record r;
  if (!records.Next(r) || r.type != kBof || r.size < 4 || U16(r, 0) != 0x0600 || U16(r, 2) != 0x0005)
    throw FormatError("not a workbook of this format");
  struct Bound { size_t offset; std::string name; };
  std::vector<Bound> bound;
  std::vector<std::string> sst;
  while (true) {
    if (!records.Next(r)) throw FormatError("workbook globals without EOF");
    if (r.type == kEof) break;
    // Thrown before the shared strings and sheets are interpreted, since encrypted contents would
    // be read as nonsense.
    if (r.type == kFilePass) throw FormatError("the workbook is encrypted");
    if (r.type == kSst) sst = ReadSst(r, records);
    if (r.type == kBoundSheet) {
      if (r.size < 8) throw FormatError("record too short");
      if (r.data[5] == 0) bound.push_back({U32(r, 0), RecordString(r, 6, true)});  // worksheets only
    }
  }
  Workbook wb;
  // Sheets wait until the globals are finished, because their cells refer to the shared strings by
  // index and that table may follow the sheet list.
  for (const Bound& b : bound) {
    if (b.offset >= stream.size()) throw FormatError("sheet offset outside the stream");
    Sheet sheet;
    sheet.name = b.name;
    ReadSheet(stream, b.offset, sst, sheet);
    wb.sheets.push_back(std::move(sheet));
  }
  return wb;
}

Workbook ReadWorkbookFile(const Bytes& file) {
  return ReadWorkbookStream(ReadCompoundStream(file, u"Workbook"));
}

// Returns the first match, or null if there is none. The pointer leads into the sheets vector, so
// adding or removing sheets can invalidate it.
Sheet* Workbook::Find(const std::string& name) {
  for (Sheet& s : sheets)
    if (SameName(s.name, name)) return &s;
  return nullptr;
}

}  // namespace xls
