// The compound file container (version 3, 512-byte sectors) that holds a workbook's stream.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace xls {

using Bytes = std::vector<uint8_t>;

// A container with the one stream `name`: `head`, the stream's bytes, then `tail` (the padding
// to whole sectors, the directory and the allocation tables), so that a large stream is
// written where it lies without a copy. A stream shorter than the mini-stream cut-off must be
// padded by the caller (the workbook stream always is).
struct CompoundFrame {
  Bytes head;
  Bytes tail;
};
CompoundFrame CompoundFileFrame(const std::u16string& name, size_t streamSize);
Bytes WriteCompoundFile(const std::u16string& name, const Bytes& stream);

// The stream `name` (compared case-blind) of a container; FormatError when the bytes are not
// a compound file, are damaged or hold no such stream.
Bytes ReadCompoundStream(const Bytes& file, const std::u16string& name);

}  // namespace xls
