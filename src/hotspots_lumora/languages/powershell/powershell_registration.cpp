// The table rows of PowerShell, one registration object per table.

#include <memory>
#include <string_view>

#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/powershell/powershell_function_listener.hpp"
#include "hotspots_lumora/languages/powershell/powershell_measure_counters.hpp"
#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"
#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"
#include "hotspots_lumora/languages/powershell/powershell_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The table rows of PowerShell: scripts, modules and module manifests alike.
// The scan keeps its tree's cohesion reading for the cohesion measure, which reads the same
// text next, and the readings of its pieces for the next version of the file.
ParseFunctionPtr power_shell_parser() { return powershell_piece_scan().scan(); }

const ParserRegistration powershell_rows({".ps1", ".psm1", ".psd1"}, [] {
  return ParserRegistration::Rows{
    {".ps1", "PowerShell", 32, power_shell_parser()},
    {".psm1", "PowerShell", 33, power_shell_parser()},
    {".psd1", "PowerShell", 34, power_shell_parser()},
}; });

// The PowerShell rows of the cohesion table: functions and script blocks with the variables
// assigned outside them, methods with their class's properties. The fields keep their "$",
// which the generic matcher would read as a pattern anchor and never find, so fields are
// matched as plain text; calls use the generic matcher.
namespace coh = recommendations::cohesion;

// The reading the function scan kept for this text, else a parse of its own.
coh::CohesionParserPtr power_shell_cohesion_parser() {
  static const auto parser = cohesion_from_scan<cohesion::PowerShellCohesionPropertiesListener>(
      coh::make_cohesion_parser("power-shell-cohesion",
                                powershell_translation_unit_spec<cohesion::PowerShellCohesionPropertiesListener>()));
  return parser;
}

// A class's static property is reached as [Class]::Count, its other properties as $this.Size.
bool field_reference(std::string_view field, const ParsedFunction& fn) {
  return powershell_reference_to(field, fn.body) || powershell_static_reference_to(field, fn.name, fn.body);
}

const coh::CohesionParserRegistration powershell_cohesion_rows({".ps1", ".psd1", ".psm1"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".ps1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
    {".psd1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
    {".psm1", power_shell_cohesion_parser(), coh::FieldDetector{field_reference, {}}, {}},
}; });

// The PowerShell rows of the complexity, nesting and argument tables: each reads the text of
// one function (or the code outside functions) from its own start rule of the one PowerShell
// grammar, over the hand-written twin of its lexer; the complexity and nesting readings of a
// text share one lexing of it (kept_lexing.hpp). PowerShell parameters carry no type the measure could call primitive.
using generated::PowerShellParser;
namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;

// The decisions of a text are its decision tokens: the complexity grammar reads a single token
// as `anything` or, first, as a decision, and braces only group. Where the grammar reads the
// tokens as they are, counting them gives its count without its tree of one node per token;
// so it does where braces alone fail to pair, as its recovery only drops a closer that closes
// nothing and conjures those missing at the end, none of them a decision. Any other text
// (runaway nesting too) is parsed by the grammar, which recovers or refuses as it always has.
recommendations::ComplexityParser power_shell_cc_parser() {
  static const auto grammar =
      recommendations::make_cc_parser<PowerShellMeasureLexer, PowerShellParser, PowerShellComplexityCounter>(
          "power-shell-parser", [](PowerShellParser& p) { return p.cyclomatic_complexity_scope(); });
  static const auto parser = std::make_shared<const cx::MeasureParser<int>>(cx::MeasureParser<int>{
      grammar->id, [](std::string_view path, std::string_view text) {
        if (const auto tokens = powershell::tokens_read_as_they_are(text)) {
          throw_if_interrupted();
          int decisions = 0;
          for (const LexedToken& t : *tokens) decisions += powershell::is_decision(t.type) ? 1 : 0;
          return decisions;
        }
        return (*grammar)(path, text);
      }});
  return parser;
}

}  // namespace

cx::NestedComplexityParser power_shell_nesting_grammar() {
  static const auto grammar =
      cx::make_nested_parser<PowerShellMeasureLexer, PowerShellParser, PowerShellNestedComplexityCounter>(
          "power-shell-nested-parser", [](PowerShellParser& p) {
            pair_powershell_braces_in_turn(p);
            return p.complexity_scope();
          });
  return grammar;
}

namespace {

// The nesting of a text the grammar reads as it is, or with its braces paired in turn, comes
// from one pass over its tokens (powershell_token_measures.hpp); the grammar parses any other
// text, and those the pass leaves to it.
cx::NestedComplexityParser power_shell_nested_parser() {
  static const auto parser =
      scanning_nested_parser_with("power-shell-nested-parser", power_shell_nesting_grammar(), powershell::nesting_in);
  return parser;
}

// The extractor over a text read from the rule `Start`, its braces paired in turn: its
// statistics, whether it declared anything, and whether a method.
struct ArgumentReading {
  fa::ArgumentStatistics statistics;
  bool declares = false;
  bool declares_method = false;
};

template <auto Start>
ArgumentReading read_arguments(const fa::PrimitiveTypes& types, std::string_view path, std::string_view text) {
  static const auto reading =
      parser_spec<PowerShellScanLexer, PowerShellScanParser, arguments::PowerShellMethodArgumentsExtractor>(
          [](PowerShellParser& p) {
            pair_powershell_braces_in_turn(p);
            return (p.*Start)();
          });
  return run_parse(
      reading,
      [&types](auto& extractor) {
        return ArgumentReading{fa::statistics_for(fa::argument_records(extractor.arguments()), types),
                               extractor.declares(), extractor.declares_method()};
      },
      path, text);
}

// A function the scan read with its braces paired in turn (one whose body a statement left
// open runs to the last line) is read so here too: its lines on their own fail to pair the
// same way, and the recovery would lose its declaration at a full-context pass's cost.
// A class method's lines on their own are no declaration of a script: where a text declares
// nothing, it is read again as members of a class body, and a method found there gives the
// arguments.
fa::ArgumentParserPtr power_shell_argument_parser() {
  static const fa::PrimitiveTypes& types = *fa::primitive_types("PowerShell-primitive-types");
  static const auto parser = std::make_shared<const fa::ArgumentParser>(fa::ArgumentParser{
      "power-shell-method-arguments",
      [](std::string_view path, std::string_view text) {
        const ArgumentReading script = read_arguments<&PowerShellParser::translationunit>(types, path, text);
        if (script.declares) return script.statistics;
        const ArgumentReading members = read_arguments<&PowerShellParser::class_members>(types, path, text);
        return members.declares_method ? members.statistics : script.statistics;
      },
      &types});
  return parser;
}

const recommendations::ComplexityParserRegistration powershell_complexity_rows({".ps1", ".psd1", ".psm1"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".ps1", power_shell_cc_parser()},
    {".psd1", power_shell_cc_parser()},
    {".psm1", power_shell_cc_parser()},
}; });

const cx::NestedComplexityParserRegistration powershell_nesting_rows({".ps1", ".psd1", ".psm1"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".ps1", power_shell_nested_parser()},
    {".psd1", power_shell_nested_parser()},
    {".psm1", power_shell_nested_parser()},
}; });

const fa::ArgumentParserRegistration powershell_argument_rows({".ps1", ".psd1", ".psm1"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".ps1", power_shell_argument_parser()},
    {".psd1", power_shell_argument_parser()},
    {".psm1", power_shell_argument_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
