/*
 * Answers questions about supported languages from one constant table of extension, language name
 * and style. Lookups by language name scan the table, while lookups by extension go through a hash
 * index built on first use. The file name functions reduce the name to its extension and pass it
 * to metadata_for, so an extension without a row means an unsupported file. Matching is exact in
 * all of them.
 */
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <unordered_map>

#include "tidemark/mining/file_patterns.hpp"

namespace hotspots_lumora::recommendations::brivance {

namespace {

constexpr std::string_view OO = kObjectOriented;
constexpr std::string_view PR = kProcedural;
constexpr std::string_view FN = kFunctional;

// Row order is visible to callers: languages, language_name_meta_data and language_names all
// follow it. The array size must change with the rows: too small a size does not compile, and too
// large a size adds rows with empty fields, which every scan would then return as a language.
constexpr std::array<LanguageMetadata, 51> kLanguages{{
    {".brs", "BrightScript", OO},
    {".bs", "BrighterScript", OO},
    {".java", "Java", OO},
    {".groovy", "Groovy", OO},
    {".cs", "C#", OO},
    {".vb", "VB", OO},
    {".c", "C", PR},
    {".h", "C", PR},
    {".cc", "C++", OO},
    {".cpp", "C++", OO},
    {".ipp", "C++", OO},
    {".cxx", "C++", OO},
    {".hh", "C++", OO},
    {".hpp", "C++", OO},
    {".hxx", "C++", OO},
    {".cls", "Apex", OO},
    {".tgr", "Apex", OO},
    {".trigger", "Apex", OO},
    {".clj", "Clojure", FN},
    {".cljs", "Clojure", FN},
    {".cljc", "Clojure", FN},
    {".dart", "Dart", OO},
    {".efx", "RSA/RTE Fragment", OO},
    {".emx", "RSA/RTE Model", OO},
    {".erl", "Erlang", FN},
    {".ex", "Elixir", FN},
    {".exs", "Elixir", FN},
    {".go", "Go", PR},
    {".kt", "Kotlin", FN},
    {".m", "Objective-C", OO},
    {".mm", "Objective-C", OO},
    {".pl", "Perl", PR},
    {".pm", "Perl", PR},
    {".php", "PHP", PR},
    {".ps1", "PowerShell", PR},
    {".psm1", "PowerShell", PR},
    {".psd1", "PowerShell", PR},
    {".rb", "Ruby", OO},
    {".swift", "Swift", OO},
    {".js", "JavaScript", PR},
    {".sj", "JScript", PR},
    {".ts", "TypeScript", PR},
    {".jsx", "React", PR},
    {".mjs", "JavaScript", PR},
    {".tsx", "React", PR},
    {".vue", "Vue.js", PR},
    {".rs", "Rust", PR},
    {".scala", "Scala", FN},
    {".tcl", "TCL", PR},
    {".py", "Python", PR},
    {".pyi", "Python", PR},
}};

}  // namespace

// The span points at static storage, so it stays valid for the whole run.
std::span<const LanguageMetadata> languages() { return kLanguages; }

std::vector<LanguageMetadata> language_name_meta_data(std::string_view language_name) {
  std::vector<LanguageMetadata> rows;
  for (const auto& row : kLanguages)
    if (row.language_name == language_name) rows.push_back(row);
  return rows;
}

// The linear search keeps table order, which a set would lose. "JavaScript" appears once, at the
// place of ".js", although ".mjs" has a row too.
std::vector<std::string_view> language_names() {
  std::vector<std::string_view> names;
  for (const auto& row : kLanguages)
    if (std::find(names.begin(), names.end(), row.language_name) == names.end())
      names.push_back(row.language_name);
  return names;
}

// Sorted by text, unlike the table, and made of owned strings.
std::set<std::string> supported_extensions() {
  std::set<std::string> exts;
  for (const auto& row : kLanguages) exts.emplace(row.extension);
  return exts;
}

std::optional<LanguageMetadata> metadata_for(std::string_view ext) {
  // Built once, on the first call, and C++ makes that initialization thread-safe. The map is
  // deliberately not deleted, so lookups still work while other static objects are being
  // destroyed. Its keys and pointers refer to kLanguages, which outlives it.
  static const auto* const index = [] {
    auto* by_extension = new std::unordered_map<std::string_view, const LanguageMetadata*>();
    // emplace keeps the first entry, so if an extension had two rows the earlier one would win.
    for (const auto& row : kLanguages) by_extension->emplace(row.extension, &row);
    return by_extension;
  }();
  const auto it = index->find(ext);
  if (it == index->end()) return std::nullopt;
  return *it->second;
}

std::optional<LanguageMetadata> filename_metadata(std::string_view filename) {
  return metadata_for(tidemark::mining::extension_of(filename));
}

std::optional<std::string_view> filename_language(std::string_view filename) {
  if (auto meta = filename_metadata(filename)) return meta->language_name;
  return std::nullopt;
}

bool language_supported(std::string_view language_name) {
  return std::any_of(kLanguages.begin(), kLanguages.end(),
                     [&](const LanguageMetadata& row) { return row.language_name == language_name; });
}

}  // namespace hotspots_lumora::recommendations::brivance
