// The block the configurator hands to the chart library: a header record and up to ten
// points, 11 records of 32 bytes, little-endian. The library copies the whole block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t ChartRecordSize = 32;
constexpr int ChartMaxPoints = 10;
constexpr size_t ChartDataBlockSize = ChartRecordSize * (1 + ChartMaxPoints);  // 352

struct ChartHeaderRecord {
  double SentinelX = 0;
  double SentinelY = 0;
  int32_t Decimals = 1;      // 0..3; any other value counts as 1
  int32_t SortFlag = 0;      // -1 keeps the record order, anything else sorts by X
  int32_t HeaderColour = 0xFFFFFF;
  int32_t PointCount = 0;    // 1..10
};

struct ChartPointRecord {
  double X = 0;
  double Y = 0;
  int32_t Reserved1 = 1;
  int32_t PointIndex = 0;
  int32_t PointColour = 0;   // COLORREF of the point's marker
  int32_t Reserved2 = 0;
};

struct ChartDataBlock {
  ChartHeaderRecord Header;
  std::array<ChartPointRecord, ChartMaxPoints> Points;
};

using ChartDataImage = std::array<uint8_t, ChartDataBlockSize>;

ChartDataImage SerializeChartDataBlock(const ChartDataBlock& block);
ChartDataBlock ParseChartDataBlock(const uint8_t* image);  // image holds ChartDataBlockSize bytes
