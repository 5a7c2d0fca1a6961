// The PowerShell rows of the complexity, nesting and argument tables: each reads the text of
// one function (or the code outside functions) from its own start rule of the one PowerShell
// grammar; the complexity and nesting readings of a text share one lexing of it
// (kept_lexing.hpp). PowerShell parameters carry no type the measure could call primitive.

#include <memory>
#include <string_view>
#include <vector>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/kept_lexing.hpp"
#include "hotspots_lumora/languages/powershell/powershell_complexity_counter.hpp"
#include "hotspots_lumora/languages/powershell/powershell_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/powershell/powershell_nested_complexity_counter.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using generated::PowerShellLexer;
using generated::PowerShellParser;
struct MeasureLexingTag {};
using PowerShellMeasureLexer = KeptLexingSource<PowerShellLexer, MeasureLexingTag>;
namespace cx = recommendations::complexity;
namespace fa = recommendations::function_arguments;

bool is_powershell_decision(std::size_t type) {
  switch (type) {
    case PowerShellLexer::IF: case PowerShellLexer::ELSEIF: case PowerShellLexer::SWITCH: case PowerShellLexer::FOR:
    case PowerShellLexer::FOREACH: case PowerShellLexer::WHILE: case PowerShellLexer::LOGICAL_AND:
    case PowerShellLexer::LOGICAL_OR: case PowerShellLexer::CATCH:
      return true;
    default:
      return false;
  }
}

// Whether every '{', '(' and '[' among the tokens is closed by its own kind of closer, each in
// turn: the parse driver then closes nothing and the grammar reads the text without an error.
bool brackets_nest(const std::vector<LexedToken>& tokens, std::u32string_view chars) {
  std::vector<char32_t> open;
  for (const LexedToken& t : tokens) {
    if (t.type == antlr4::Token::EOF || t.stop != t.start) continue;
    const char32_t c = chars[t.start];
    if (c == U'{' || c == U'(' || c == U'[') {
      open.push_back(c == U'{' ? U'}' : c == U'(' ? U')' : U']');
    } else if (c == U'}' || c == U')' || c == U']') {
      if (open.empty() || open.back() != c) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

// The decisions of a text are its decision tokens: the complexity grammar reads a single token
// as `anything` or, first, as a decision, and braces only group. Where the brackets of a text
// nest, counting the tokens gives the grammar's count without its tree of one node per token;
// any other text (runaway nesting too) is parsed by the grammar, which recovers as it always
// has.
recommendations::ComplexityParser power_shell_cc_parser() {
  static const auto grammar = recommendations::make_cc_parser<PowerShellMeasureLexer, PowerShellParser, PowerShellComplexityCounter>(
      "power-shell-parser", [](PowerShellParser& p) { return p.cyclomatic_complexity_scope(); });
  static const auto parser = std::make_shared<const cx::MeasureParser<int>>(cx::MeasureParser<int>{
      grammar->id, [](std::string_view path, std::string_view text) {
        if (bracket_nesting_within(text)) {
          const LenientInputStream chars(text);
          const std::vector<LexedToken> tokens = PowerShellMeasureLexer::lex(chars.text());
          if (brackets_nest(tokens, chars.text())) {
            if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
            int decisions = 0;
            for (const LexedToken& t : tokens) decisions += is_powershell_decision(t.type) ? 1 : 0;
            return decisions;
          }
        }
        return (*grammar)(path, text);
      }});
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
