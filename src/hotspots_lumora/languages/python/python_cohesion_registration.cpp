// The Python rows of the cohesion table. Python member access has no separator the generic
// matcher could rely on, so ".py" matches fields by a pattern of its own. The reading is the
// one the function scan kept for the same text, else a parse of the full grammar.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Python3Lexer.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/python/python3_measure_parser.hpp"
#include "hotspots_lumora/languages/python/python3_cohesion_properties_listener.hpp"
#include "hotspots_lumora/languages/python/python_shared_parse.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/literal_reference.hpp"
#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::languages {

namespace {

namespace coh = recommendations::cohesion;

coh::CohesionParserPtr python3_parser() {
  static const coh::CohesionParserPtr parser = [] {
    const coh::CohesionParserPtr own = coh::make_cohesion_parser(
        "python3-cohesion",
        parser_spec<generated::Python3Lexer, python::Python3MeasureParser, cohesion::Python3CohesionPropertiesListener>(
            [](generated::Python3Parser& p) { return p.file_input(); }));
    return cohesion_from_scan<PythonCohesionReadingTag>(own);
  }();
  return parser;
}

// The field name (as pattern text: its dot matches any character, so self.count also finds
// self_count) followed by a character that ends names (a letter beyond ASCII goes on with the
// name: self.aé is no use of self.a) or the end of the body. The measure asks about one field
// for every function in turn: its pattern is compiled once for them all, the one for bodies of
// ASCII text alone with the plain "[^\w]", which matches there as the wider class does.
bool python_reference_to(std::string_view field, const ParsedFunction& fn) {
  struct Compiled {
    std::string field;
    std::optional<veltarion::util::Regex> pattern;  // none: it does not compile
  };
  const bool wide = std::any_of(fn.body.begin(), fn.body.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  thread_local std::optional<Compiled> compiled[2];
  std::optional<Compiled>& last = compiled[wide ? 1 : 0];
  if (!last || last->field != field) {
    std::string pattern(field);
    pattern += "(";
    pattern += wide ? recommendations::name_boundary_class() : std::string("[^\\w]");
    pattern += "|$)";
    last = Compiled{std::string(field), std::nullopt};
    try {
      last->pattern.emplace(pattern, veltarion::util::RegexOptions::untrusted());
    } catch (const veltarion::util::PatternSyntaxError&) {
    } catch (const veltarion::util::RegexLimitError&) {
    }
  }
  if (!last->pattern) return false;
  try {
    return last->pattern->search(fn.body);
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

const coh::CohesionParserRegistration python_cohesion_rows({".py", ".pyi"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".py", python3_parser(), coh::FieldDetector{python_reference_to, {}}, {}},
    {".pyi", python3_parser(), std::nullopt, {}},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
