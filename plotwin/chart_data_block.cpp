/*
 * Copies a chart block field by field between its struct and a flat byte image, so the image
 * layout does not depend on how the compiler pads the structs. The two functions mirror each
 * other: an offset changed in one must change in the other. Values pass through unchecked,
 * PointCount included.
 */
#include "chart_data_block.h"

#include "../link/byte_image.h"

using namespace byteimage;

ChartDataImage SerializeChartDataBlock(const ChartDataBlock& block) {
  ChartDataImage image{};
  uint8_t* at = image.data();
  PutF64(at + 0, block.Header.SentinelX);
  PutF64(at + 8, block.Header.SentinelY);
  PutI32(at + 16, block.Header.Decimals);
  PutI32(at + 20, block.Header.SortFlag);
  PutI32(at + 24, block.Header.HeaderColour);
  PutI32(at + 28, block.Header.PointCount);
  // The ten records are written whatever PointCount says. The cursor moves first, so the points
  // start at byte 32, after the header, and the last at 320.
  for (const ChartPointRecord& p : block.Points) {
    at += ChartRecordSize;
    PutF64(at + 0, p.X);
    PutF64(at + 8, p.Y);
    PutI32(at + 16, p.Reserved1);
    PutI32(at + 20, p.PointIndex);
    PutI32(at + 24, p.PointColour);
    PutI32(at + 28, p.Reserved2);
  }
  return image;
}

ChartDataBlock ParseChartDataBlock(const uint8_t* image) {
  ChartDataBlock block;
  const uint8_t* at = image;
  block.Header.SentinelX = GetF64(at + 0);
  block.Header.SentinelY = GetF64(at + 8);
  block.Header.Decimals = GetI32(at + 16);
  block.Header.SortFlag = GetI32(at + 20);
  block.Header.HeaderColour = GetI32(at + 24);
  block.Header.PointCount = GetI32(at + 28);
  for (ChartPointRecord& p : block.Points) {
    at += ChartRecordSize;
    p.X = GetF64(at + 0);
    p.Y = GetF64(at + 8);
    p.Reserved1 = GetI32(at + 16);
    p.PointIndex = GetI32(at + 20);
    p.PointColour = GetI32(at + 24);
    p.Reserved2 = GetI32(at + 28);
  }
  return block;
}
