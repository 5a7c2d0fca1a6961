#pragma once

// The languages whose files the Brivance analysis reviews: one row per file extension.
// This table is the one list of supported languages; the model version, the rule
// configuration and the documentation all read it.

#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::recommendations::brivance {

inline constexpr std::string_view kObjectOriented = "Object Oriented";
inline constexpr std::string_view kProcedural = "Procedural";
inline constexpr std::string_view kFunctional = "Functional";

struct LanguageMetadata {
  std::string_view extension;      // leading ".", lower case
  std::string_view language_name;  // canonical name, shared by several extensions
  std::string_view style;          // one of the three style strings above

  friend bool operator==(const LanguageMetadata&, const LanguageMetadata&) = default;
};

// The 51 rows in table order.
std::span<const LanguageMetadata> languages();

// The rows of one language, in table order; empty for an unknown name.
std::vector<LanguageMetadata> language_name_meta_data(std::string_view language_name);

// Every supported language name once, in order of first occurrence in the table.
std::vector<std::string_view> language_names();

std::set<std::string> supported_extensions();

// Exact lookup of an extension already in table form (".py"); ".PY" or "py" find nothing.
std::optional<LanguageMetadata> metadata_for(std::string_view ext);
std::optional<LanguageMetadata> filename_metadata(std::string_view filename);
std::optional<std::string_view> filename_language(std::string_view filename);
bool language_supported(std::string_view language_name);

}  // namespace hotspots_lumora::recommendations::brivance
