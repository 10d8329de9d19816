/*
 * Builds and reads the sectored container around one stream. The writer puts the data sectors
 * first, then one directory sector, the FAT and, for very large streams, DIFAT sectors, so
 * CompoundFileFrame can work out each position from the stream's size without seeing its bytes.
 * The reader does not rely on that layout: it gathers the FAT from the header and the DIFAT chain,
 * then follows chains through it to the directory and on to the wanted stream. Structural
 * mismatches that it detects end in FormatError.
 */
#include "compound_file.h"

#include <algorithm>
#include <cstring>

#include "text.h"
#include "workbook.h"

namespace xls {
namespace {

constexpr uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr uint32_t kFreeSect = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint32_t kFatSect = 0xFFFFFFFD;
constexpr uint32_t kDifSect = 0xFFFFFFFC;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint32_t kMiniCutoff = 4096;
// Sector size of written files; the reader takes its own from the header, 512 or 4096.
constexpr size_t kSector = 512;
// FAT sector numbers that fit in the header: from offset 76, 109 numbers of 4 bytes end exactly at
// 512.
constexpr size_t kHeaderDifat = 109;
constexpr size_t kEntry = 128;

void Put16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); }
void Put32(uint8_t* p, uint32_t v) { for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i)); }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// Division rounded up: 4097 bytes need 9 sectors of 512, and 0 bytes need none.
size_t Ceil(size_t a, size_t b) { return (a + b - 1) / b; }

// Expects a zeroed entry, which supplies the name's terminator. The stored length counts bytes
// including that terminator, so "Workbook" gives 18, and a name may have at most 31 UTF-16 units
// to fit the 64 bytes before the length field.
void PutEntry(uint8_t* e, const std::u16string& name, uint8_t type, uint32_t child,
              uint32_t start, uint32_t size) {
  for (size_t i = 0; i < name.size(); ++i) Put16(e + 2 * i, name[i]);
  Put16(e + 64, uint16_t((name.size() + 1) * 2));
  e[66] = type;
  e[67] = 1;  // black
  Put32(e + 68, kNoStream);
  Put32(e + 72, kNoStream);
  Put32(e + 76, child);
  Put32(e + 116, start);
  Put32(e + 120, size);
}

}  // namespace

CompoundFrame CompoundFileFrame(const std::u16string& name, size_t streamSize) {
  const size_t dataSectors = Ceil(streamSize, kSector);
  const size_t dirSectors = 1;
  // FAT and DIFAT sectors describe themselves too: grow both to a fixed point.
  size_t fatSectors = 1, difatSectors = 0;
  // Counts start at their minimum and only grow until they cover themselves. With 127 data sectors
  // the first total is 129, which needs 2 FAT sectors of 128 entries; the next total, 130, still
  // needs 2, so the loop stops. A DIFAT sector is added only beyond 109 FAT sectors and lists 127
  // more.
  for (;;) {
    size_t total = dataSectors + dirSectors + fatSectors + difatSectors;
    size_t fat = Ceil(total, kSector / 4);
    size_t difat = fat > kHeaderDifat ? Ceil(fat - kHeaderDifat, kSector / 4 - 1) : 0;
    if (fat == fatSectors && difat == difatSectors) break;
    fatSectors = fat;
    difatSectors = difat;
  }
  const uint32_t dirStart = uint32_t(dataSectors);
  const uint32_t fatStart = dirStart + uint32_t(dirSectors);
  const uint32_t difatStart = fatStart + uint32_t(fatSectors);
  const size_t totalSectors = difatStart + difatSectors;

  CompoundFrame frame;
  frame.head.assign(kSector, 0);
  // Zero bytes that fill the last data sector: a 5000-byte stream takes 10 sectors, leaving 120.
  // They open the tail because the caller writes the stream between head and tail.
  const size_t padding = dataSectors * kSector - streamSize;
  frame.tail.assign(padding + (totalSectors - dirStart) * kSector, 0);
  uint8_t* h = frame.head.data();
  memcpy(h, kSignature, 8);
  Put16(h + 24, 0x003E);
  Put16(h + 26, 3);
  Put16(h + 28, 0xFFFE);
  Put16(h + 30, 9);
  Put16(h + 32, 6);
  Put32(h + 44, uint32_t(fatSectors));
  Put32(h + 48, dirStart);
  Put32(h + 56, kMiniCutoff);
  Put32(h + 60, kEndOfChain);
  // Without DIFAT sectors the chain must read as ended, since 0 would name a real sector.
  Put32(h + 68, difatSectors ? difatStart : kEndOfChain);
  Put32(h + 72, uint32_t(difatSectors));
  for (size_t i = 0; i < kHeaderDifat; ++i)
    Put32(h + 76 + 4 * i, i < fatSectors ? fatStart + uint32_t(i) : kFreeSect);

  // Maps a file sector number to its place in the tail. It holds only for sectors from dirStart
  // on, as the data sectors are not in this buffer, and the tail must already have its final size.
  auto sector = [&](size_t n) { return frame.tail.data() + padding + (n - dirStart) * kSector; };

  uint8_t* dir = sector(dirStart);
  memset(dir, 0, kSector);
  // The sector holds four entries and two are used; the links of the spare ones must also say
  // "none", because 0 would point at the root entry.
  for (size_t i = 0; i < kSector / kEntry; ++i) {
    Put32(dir + i * kEntry + 68, kNoStream);
    Put32(dir + i * kEntry + 72, kNoStream);
    Put32(dir + i * kEntry + 76, kNoStream);
  }
  PutEntry(dir, u"Root Entry", 5, 1, kEndOfChain, 0);
  // The root's child link is 1, this entry's index. Data begins at sector 0, while an empty stream
  // has no sector and so gets an ended chain.
  PutEntry(dir + kEntry, name, 2, kNoStream, dataSectors ? 0 : kEndOfChain, uint32_t(streamSize));

  // Whole sectors of entries, so those past the last real sector stay marked free.
  std::vector<uint32_t> fat(fatSectors * (kSector / 4), kFreeSect);
  // Data sectors are consecutive, so each entry names the next: three sectors give 1, 2, end.
  for (size_t i = 0; i < dataSectors; ++i) fat[i] = i + 1 < dataSectors ? uint32_t(i + 1) : kEndOfChain;
  fat[dirStart] = kEndOfChain;
  for (size_t i = 0; i < fatSectors; ++i) fat[fatStart + i] = kFatSect;
  for (size_t i = 0; i < difatSectors; ++i) fat[difatStart + i] = kDifSect;
  // The FAT sectors lie side by side, so the table is written as one run.
  for (size_t i = 0; i < fat.size(); ++i) Put32(sector(fatStart) + 4 * i, fat[i]);

  size_t fatIndex = kHeaderDifat;
  for (size_t d = 0; d < difatSectors; ++d) {
    uint8_t* s = sector(difatStart + d);
    for (size_t i = 0; i < kSector / 4 - 1; ++i, ++fatIndex)
      Put32(s + 4 * i, fatIndex < fatSectors ? fatStart + uint32_t(fatIndex) : kFreeSect);
    // The last slot of a DIFAT sector links to the next one, which is why only 127 of its 128
    // slots hold FAT sector numbers.
    Put32(s + kSector - 4, d + 1 < difatSectors ? difatStart + uint32_t(d + 1) : kEndOfChain);
  }
  return frame;
}

Bytes WriteCompoundFile(const std::u16string& name, const Bytes& stream) {
  CompoundFrame frame = CompoundFileFrame(name, stream.size());
  Bytes out = std::move(frame.head);
  out.insert(out.end(), stream.begin(), stream.end());
  out.insert(out.end(), frame.tail.begin(), frame.tail.end());
  return out;
}

namespace {

struct Reader {
  const Bytes& file;
  size_t sectorSize = 512;
  size_t sectorCount = 0;
  std::vector<uint32_t> fat;

  // Sector 0 starts after the header, which takes up one whole sector, hence the n + 1.
  const uint8_t* Sector(uint32_t n) const {
    if (n >= sectorCount) throw FormatError("sector out of range");
    return file.data() + (size_t(n) + 1) * sectorSize;
  }

  // Follows a chain, refusing loops and chains that leave the file.
  std::vector<uint32_t> Chain(uint32_t start, const std::vector<uint32_t>& table, size_t limit) const {
    std::vector<uint32_t> chain;
    for (uint32_t s = start; s != kEndOfChain;) {
      // A chain longer than the limit must have visited a sector twice. The range test also stops
      // at the free and FAT markers, which are far larger than a table index. A start of
      // kEndOfChain gives an empty chain.
      if (s >= table.size() || chain.size() >= limit) throw FormatError("broken sector chain");
      chain.push_back(s);
      s = table[s];
    }
    return chain;
  }

  // The chain yields whole sectors, so the result is cut to the entry's size; a chain that yields
  // less is an error.
  Bytes ReadChain(uint32_t start, size_t size) const {
    Bytes out;
    out.reserve(size);
    for (uint32_t s : Chain(start, fat, sectorCount)) {
      const uint8_t* p = Sector(s);
      out.insert(out.end(), p, p + sectorSize);
    }
    if (out.size() < size) throw FormatError("stream shorter than its entry says");
    out.resize(size);
    return out;
  }
};

}  // namespace

Bytes ReadCompoundStream(const Bytes& file, const std::u16string& name) {
  if (file.size() < 512 || memcmp(file.data(), kSignature, 8) != 0)
    throw FormatError("not a compound file");
  const uint8_t* h = file.data();
  uint16_t shift = Get16(h + 30);
  if (Get16(h + 28) != 0xFFFE || (shift != 9 && shift != 12) || Get16(h + 32) != 6)
    throw FormatError("unsupported compound file header");
  Reader r{file, 512, 0, {}};
  r.sectorSize = size_t(1) << shift;
  if (file.size() < r.sectorSize) throw FormatError("truncated compound file");
  // The header's sector is not counted, and a partial sector at the end of the file is left out.
  r.sectorCount = file.size() / r.sectorSize - 1;
  const size_t perSector = r.sectorSize / 4;

  // FAT sector numbers: 109 in the header, the rest in the DIFAT chain.
  uint32_t fatSectors = Get32(h + 44);
  // Checked before the lists are built, so that a damaged count cannot make them outgrow the file.
  if (fatSectors > r.sectorCount) throw FormatError("FAT larger than the file");
  std::vector<uint32_t> fatList;
  for (size_t i = 0; i < kHeaderDifat && fatList.size() < fatSectors; ++i) fatList.push_back(Get32(h + 76 + 4 * i));
  uint32_t difat = Get32(h + 68);
  for (size_t guard = 0; fatList.size() < fatSectors; ++guard) {
    if (difat == kEndOfChain || difat == kFreeSect || guard > r.sectorCount) throw FormatError("broken DIFAT");
    const uint8_t* s = r.Sector(difat);
    for (size_t i = 0; i + 1 < perSector && fatList.size() < fatSectors; ++i) fatList.push_back(Get32(s + 4 * i));
    difat = Get32(s + r.sectorSize - 4);
  }
  // Joined in list order, so that fat[n] is the sector after n in its chain.
  for (uint32_t f : fatList) {
    const uint8_t* s = r.Sector(f);
    for (size_t i = 0; i < perSector; ++i) r.fat.push_back(Get32(s + 4 * i));
  }

  Bytes dir;
  for (uint32_t s : r.Chain(Get32(h + 48), r.fat, r.sectorCount)) {
    const uint8_t* p = r.Sector(s);
    dir.insert(dir.end(), p, p + r.sectorSize);
  }
  if (dir.size() < kEntry || dir[66] != 5) throw FormatError("no root entry");
  const std::u16string wanted = FoldCase(name);
  for (size_t off = 0; off + kEntry <= dir.size(); off += kEntry) {
    const uint8_t* e = dir.data() + off;
    if (e[66] != 2) continue;
    size_t len = Get16(e + 64);
    if (len < 2 || len > 64 || len % 2) continue;
    std::u16string entryName;
    // The length includes the two-byte terminator, which is left out: 18 bytes give 8 characters.
    for (size_t i = 0; i + 2 < len; i += 2) entryName.push_back(char16_t(Get16(e + i)));
    if (FoldCase(entryName) != wanted) continue;

    uint32_t start = Get32(e + 116);
    uint32_t size = Get32(e + 120);
    // The cut-off comes from the file's own header and decides which table the start number
    // belongs to: the FAT at or above it, the mini FAT below it.
    if (size >= Get32(h + 56)) {
      if (size > file.size()) throw FormatError("stream larger than the file");
      return r.ReadChain(start, size);
    }
    // A short stream lives in the mini stream (the root entry's data), in 64-byte pieces.
    Bytes mini = r.ReadChain(Get32(dir.data() + 116), Get32(dir.data() + 120));
    std::vector<uint32_t> miniFat;
    for (uint32_t s : r.Chain(Get32(h + 60), r.fat, r.sectorCount)) {
      const uint8_t* p = r.Sector(s);
      for (size_t i = 0; i < perSector; ++i) miniFat.push_back(Get32(p + 4 * i));
    }
    Bytes out;
    // Here the chain holds mini sector numbers, so m = 2 means bytes 128 to 191 of the mini
    // stream.
    for (uint32_t m : r.Chain(start, miniFat, mini.size() / 64 + 1)) {
      if ((size_t(m) + 1) * 64 > mini.size()) throw FormatError("mini sector out of range");
      out.insert(out.end(), mini.begin() + m * 64, mini.begin() + (m + 1) * 64);
    }
    if (out.size() < size) throw FormatError("short stream truncated");
    out.resize(size);
    return out;
  }
  throw FormatError("no workbook stream");
}

}  // namespace xls
