#pragma once

// Key-case conversion between the program's kebab-case field names and the camelCase keys of
// the wire. Kept behind this one header so the endpoint can switch to the shared utility
// without touching its callers.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rpcwire::detail {

// "startLine" -> "start-line", "XMLParser" -> "xml-parser", "lcom4" -> "lcom-4", "_id" -> "id".
std::string kebab_key(std::string_view key);
// "start-line" -> "startLine", "lcom-4" -> "lcom4", "file_level" -> "fileLevel".
std::string camel_key(std::string_view key);

// Every object key at every depth converted; values (strings included) stay as they are.
nlohmann::ordered_json to_kebab(const nlohmann::ordered_json& value);
nlohmann::ordered_json to_camel(const nlohmann::ordered_json& value);

}  // namespace rpcwire::detail
