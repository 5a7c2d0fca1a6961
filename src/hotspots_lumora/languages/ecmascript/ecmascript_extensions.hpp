#pragma once

// The seven extensions read with the ECMAScript grammars, with the language each names, and
// the rows of one measure table for all of them.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace hotspots_lumora::languages {

struct EcmaScriptExtension {
  std::string_view extension;
  std::string_view language;
};

inline constexpr std::array<EcmaScriptExtension, 7> kEcmaScriptExtensions{{
    {".js", "JavaScript"},
    {".sj", "JScript"},
    {".ts", "TypeScript"},
    {".jsx", "React"},
    {".mjs", "JavaScript"},
    {".tsx", "React"},
    {".vue", "Vue.js"},
}};

inline std::vector<std::string> ecmascript_extension_names() {
  std::vector<std::string> out;
  for (const auto& e : kEcmaScriptExtensions) out.emplace_back(e.extension);
  return out;
}

// One row {extension, parser} per extension, all sharing the one parse function.
template <class Row, class ParserPtr>
std::vector<Row> ecmascript_rows_of(const ParserPtr& parser) {
  std::vector<Row> rows;
  for (const auto& e : kEcmaScriptExtensions) rows.push_back(Row{std::string(e.extension), parser});
  return rows;
}

}  // namespace hotspots_lumora::languages
