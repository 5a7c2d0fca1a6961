#pragma once

// Reading fields of the open records that editors and the refactoring service send: a field
// holding null counts as absent, and any record may turn out not to be an object at all.

#include <nlohmann/json.hpp>

namespace veltarion::devtools::ide {

// The field's value; nullptr when `record` is no object or the field is absent or null.
inline const nlohmann::ordered_json* present_field(const nlohmann::ordered_json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  return it == record.end() || it->is_null() ? nullptr : &*it;
}

// Present and not false.
inline bool field_set(const nlohmann::ordered_json& record, const char* key) {
  const auto* v = present_field(record, key);
  return v && !(v->is_boolean() && !v->get<bool>());
}

}  // namespace veltarion::devtools::ide
