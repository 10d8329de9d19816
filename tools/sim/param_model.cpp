/*
 * Finds an instrument model by name, ignoring ASCII case, and joins the model names into one list.
 * Both walk the local pointer list first and the identity array second.
 */
#include "param_model.h"

#include <string>

namespace vkdsim {
namespace {

// Addresses, not copies: the VKD741 and VKD740 definitions are filled during static
// initialisation, so a copy made here could be taken too early.
const ModelDef* const kModels[] = {&kVkd752Model, &kVkd742Model, &kVkd741Model, &kVkd740Model};

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

const ModelDef* FindModel(std::string_view name) {
  for (const ModelDef* model : kModels)
    if (SameNameIgnoringCase(model->name, name)) return model;
  for (std::size_t i = 0; i < kIdentityModelCount; ++i)
    if (SameNameIgnoringCase(kIdentityModels[i].name, name)) return &kIdentityModels[i];
  return nullptr;
}

std::string_view ModelNames() {
  static const std::string names = [] {
    std::string list;
    for (const ModelDef* model : kModels) list += (list.empty() ? "" : ", ") + std::string(model->name);
    for (std::size_t i = 0; i < kIdentityModelCount; ++i) list += ", " + std::string(kIdentityModels[i].name);
    return list;
  }();
  return names;
}

}  // namespace vkdsim
