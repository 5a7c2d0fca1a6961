// The Python rows of the complexity table. A function's text is read as cut from the file,
// with its indentation; Python files are also measured as a whole. The decisions are read
// off the full grammar's tokens in one pass (python_token_scan.hpp), with no tree.

#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using Decisions = recommendations::complexity::MeasureParser<int>;

recommendations::ComplexityParser python_complexity_parser() {
  static const auto parser = std::make_shared<const Decisions>(
      Decisions{"python3-decision-scan",
                [](std::string_view /*path*/, std::string_view text) { return python::decisions_in(text); }});
  return parser;
}

const ComplexityParserRegistration python_complexity_rows({
    {".py", python_complexity_parser()},
    {".pyi", python_complexity_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
