#include "vkd742_config_file.h"

#include <iterator>

#include "vkd742_records.h"

namespace vkd742 {

// Value texts of channel 1 and the common records in the embedded default file (channel 2
// repeats them): the factory settings of input type 16, the type both channels start with,
// and key outputs on both channels.
const DefaultRecordText FamilyDefaults[] = {
    {3, "30.0"},    {4, "16"},      {5, "0"},       {6, "1"},       {7, "-199.9"},  {8, "800.0"},
    {9, "0"},       {10, "0.0"},    {11, "1.000"},  {12, "0.0"},    {13, "0"},      {14, "0"},
    {15, "100"},    {16, "-199.9"}, {17, "800.0"},  {18, "1"},      {19, "1.0"},    {20, "0"},
    {21, "0"},      {22, "0"},      {23, "0"},      {24, "0"},      {25, "0"},      {26, "0"},
    {27, "1.0"},    {28, "-199.9"}, {29, "800.0"},  {30, "0"},      {31, "0"},      {32, "8"},
    {33, "0"},      {34, "0"},      {35, "0"},      {36, "0"},      {37, "10"},     {38, "1020"},
    {39, "10"},     {40, "1020"},   {41, "0"},      {42, "0"},      {43, "0"},      {50, "1"},
    {51, "1"},      {52, "20"},     {53, "0"},      {54, "0"},      {55, "0"},      {56, "0"},
};
const int FamilyDefaultCount = static_cast<int>(std::size(FamilyDefaults));

const ConfigModel ConfigFileData{
    L"VKD742", L"VKD742v020020", 742020020, 6,  // signature, the loader's type row
    FamilyDefaults, FamilyDefaultCount,
    kInputType,
    0, 0,              // no graph points
    {kLuPV, kLuPV},    // LuPV: factory attributes
};

}  // namespace vkd742
