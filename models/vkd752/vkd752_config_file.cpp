#include "vkd752_config_file.h"

#include <iterator>

namespace vkd752 {
namespace {

// Value texts of the VKD752 records 0..100 in the embedded default file (the second input's
// twins repeat them): the factory values, except that the output kind `tdev` holds the key
// outputs' "0" a start without the instrument puts there, and the list `r-L` its index "0",
// so that a configuration that was only opened and closed is not taken for a changed one.
constexpr DefaultRecordText kVkd752Defaults[] = {
    {3, "30.0"},    {4, "0"},       {5, "0"},        {7, "0"},       {8, "1"},
    {9, "1"},       {10, "0.0"},    {11, "100.0"},   {12, "-199.9"}, {13, "3000.0"},
    {14, "0.0"},    {15, "1.000"},  {16, "0"},       {17, "0.0"},    {18, "1.0"},
    {19, "1.0"},    {20, "0"},      {21, "0"},       {22, "10.0"},   {23, "0.0"},
    {24, "0"},      {25, "1"},      {26, "0.0"},     {27, "0"},      {28, "1.0"},
    {29, "0"},      {30, "0"},      {31, "30.0"},    {32, "100.0"},  {33, "20.0"},
    {34, "0.0"},    {35, "0"},      {36, "100"},     {37, "100.0"},  {38, "0"},
    {39, "0"},      {40, "0"},      {41, "0"},       {42, "10.0"},   {43, "0"},
    {44, "0"},      {45, "8"},      {46, "20"},      {55, "0"},      {56, "0"},
    {59, "0"},      {60, "0"},      {61, "0"},       {63, "1"},      {64, "0"},
    {65, "0"},      {66, "0"},      {67, "0"},       {68, "100"},    {69, "0"},      {75, "30"},
    {76, "0.0"},    {77, "0.0"},    {78, "0"},       {79, "0.0"},    {80, "0.0"},
    {81, "0.0"},    {82, "0.0"},    {83, "0.000"},   {84, "0.000"},  {85, "0.0"},
    {86, "20"},     {87, "1.10"},   {88, "0"},       {89, "0"},      {90, "0.0"},
    {91, "0"},  {92, ""},       {93, "2"},
};

}  // namespace

// The file facts of the other configurators of the family, for when they come: VKD742
// "VKD742v020020" 742020020, VKD640 "VKD640v020021" 640020021, VKD750 "VKD750v020022"
// 750020022, VKD741 "VKD741v020024" 741020024, VKD740 "VKD740v020022" 740020020.
const ConfigModel ConfigFileData{
    L"VKD752", L"VKD752v020025", 752020024, 12,  // signature, the loader's type row
    kVkd752Defaults, static_cast<int>(std::size(kVkd752Defaults)),
    7,         // in.t
    181, 200,  // graph points
    {1, 2},    // PV and LuPV: factory attributes
};

}  // namespace vkd752
