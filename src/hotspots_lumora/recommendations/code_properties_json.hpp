#pragma once

// The JSON form of code properties, with the kebab-case field names that stored results and
// the data schemas use. Absent measurements are left out. Reading is strict: a value
// of the wrong kind throws nlohmann::json::exception rather than being guessed at.

#include <nlohmann/json.hpp>

#include "hotspots_lumora/recommendations/code_properties.hpp"

namespace hotspots_lumora::recommendations {

// An integer as a JSON integer, any other number as a double.
nlohmann::ordered_json number_json(const Number& n);

// Writes `key` only when the value is present (records leave absent fields out).
template <class T>
void put(nlohmann::ordered_json& j, const char* key, const std::optional<T>& v) {
  if (v) j[key] = *v;
}
inline void put(nlohmann::ordered_json& j, const char* key, const std::optional<Number>& v) {
  if (v) j[key] = number_json(*v);
}

nlohmann::ordered_json segment_to_json(const Segment& segment);
Segment segment_from_json(const nlohmann::ordered_json& json);

nlohmann::ordered_json code_properties_to_json(const CodeProperties& properties);
// Reads the form split into "app-code" and "test-code".
CodeProperties code_properties_from_json(const nlohmann::ordered_json& json);

}  // namespace hotspots_lumora::recommendations
