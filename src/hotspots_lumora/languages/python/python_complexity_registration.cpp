// The Python rows of the complexity table. A function's text is read as cut from the file,
// with its indentation; Python files are also measured as a whole. The decisions are read
// off the full grammar's tokens in one pass (python_token_scan.hpp), with no tree, from the
// one lexing of the file where a function's lines stand in it (python_measure_tokens.hpp).

#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/python/python_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using Decisions = recommendations::complexity::MeasureParser<int>;

recommendations::ComplexityParser python_complexity_parser() {
  static const auto parser = std::make_shared<const Decisions>(
      Decisions{"python3-decision-scan",
                [](std::string_view /*path*/, std::string_view text) {
                  return python::count_decisions(*python::measure_tokens(text, true));
                }});
  return parser;
}

const ComplexityParserRegistration python_complexity_rows({".py", ".pyi"}, [] {
  return ComplexityParserRegistration::Rows{
    {".py", python_complexity_parser()},
    {".pyi", python_complexity_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
