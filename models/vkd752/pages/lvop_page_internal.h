// What the LvoP page's files share beyond the public page interface.
#pragma once

#include <windows.h>

namespace vkd752 {

constexpr int kLvopPageType = 0;
// Value texts a page stores from a field: at most 8 characters.
constexpr int kStoredCharacters = 8;

// The field's text, cut to kStoredCharacters, as the tables' single-byte text.
void StoreFieldText(HWND field, char (&value)[16]);
// WorkTable edit attribute of Request.CurrentParamIndex := the selected item's data in
// decimal ("-1" with no selection).
void StoreEditAttrFromCombo(HWND list);

}  // namespace vkd752
