// The PowerShell rows of the complexity, nesting and argument tables: each parses the text
// of one function (or the code outside functions) from its own start rule of the one
// PowerShell grammar; the complexity and nesting parses of a text share one lexing of it
// (kept_lexing.hpp). PowerShell parameters carry no type the measure could call primitive.

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/powershell/powershell_complexity_counter.hpp"
#include "hotspots_lumora/languages/powershell/powershell_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/powershell/powershell_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::PowerShellLexer;
using generated::PowerShellParser;
struct MeasureLexingTag {};
using PowerShellMeasureLexer = KeptLexingSource<PowerShellLexer, MeasureLexingTag>;
namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;

recommendations::ComplexityParser power_shell_cc_parser() {
  static const auto parser = recommendations::make_cc_parser<PowerShellMeasureLexer, PowerShellParser, PowerShellComplexityCounter>(
      "power-shell-parser", [](PowerShellParser& p) { return p.cyclomatic_complexity_scope(); });
  return parser;
}

cx::NestedComplexityParser power_shell_nested_parser() {
  static const auto parser = cx::make_nested_parser<PowerShellMeasureLexer, PowerShellParser, PowerShellNestedComplexityCounter>(
      "power-shell-nested-parser", [](PowerShellParser& p) { return p.complexity_scope(); });
  return parser;
}

fa::ArgumentParserPtr power_shell_argument_parser() {
  static const auto parser = fa::make_antlr_parser(
      "power-shell-method-arguments",
      parser_spec<PowerShellLexer, PowerShellParser, arguments::PowerShellMethodArgumentsExtractor>(
          [](PowerShellParser& p) { return p.translationunit(); }),
      *fa::primitive_types("PowerShell-primitive-types"));
  return parser;
}

const recommendations::ComplexityParserRegistration powershell_complexity_rows({
    {".ps1", power_shell_cc_parser()},
    {".psd1", power_shell_cc_parser()},
    {".psm1", power_shell_cc_parser()},
});

const cx::NestedComplexityParserRegistration powershell_nesting_rows({
    {".ps1", power_shell_nested_parser()},
    {".psd1", power_shell_nested_parser()},
    {".psm1", power_shell_nested_parser()},
});

const fa::ArgumentParserRegistration powershell_argument_rows({
    {".ps1", power_shell_argument_parser()},
    {".psd1", power_shell_argument_parser()},
    {".psm1", power_shell_argument_parser()},
});

}  // namespace

}  // namespace hotspots_lumora::languages
