// The table rows of Kotlin, one registration object per table.

#include <cstddef>
#include <vector>

#include "KotlinNestedComplexityLexer.h"
#include "KotlinNestedComplexityParser.h"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_piece_reuse.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_closed_at_end.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Kotlin row of the language parser table, listed after Java. The scan's one tree also
// gives the file's cohesion reading (the cohesion measure parses the same text with the same
// grammar from the same start rule) and each function's arguments. Its tokens are read by the
// scan lexer's hand-written twin. The scan reads again only the top-level declarations it has
// not read (kotlin_piece_reuse.hpp).
const ParserRegistration kotlin_rows({".kt"}, [] {
  return ParserRegistration::Rows{
    {".kt", "Kotlin", 41, kotlin_piece_scan().scan()},
}; });

// The Kotlin row of the argument parser table: a function's text read by the scan lexer's
// hand-written twin and parsed by the scan's parser, so that its tokens and predictions are
// the scan's own (the function texts the scan's reading cannot give are the few parsed here).
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration kotlin_argument_rows({".kt"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".kt",
     fa::make_antlr_parser("kotlin-arguments",
                           parser_spec<KotlinScanLexer, KotlinScanParser,
                                       arguments::KotlinMethodArgumentsExtractor>(
                               kotlin_translationunit),
                           *fa::primitive_types("Kotlin-primitive-types"))},
}; });

// The Kotlin row of the cohesion table, with the generic field and call matchers. The reading
// is the one the function scan kept for the same text, else a parse of its own with the scan's
// lexer twin and parser.
namespace coh = recommendations::cohesion;

const coh::CohesionParserRegistration kotlin_cohesion_rows({".kt"}, [] {
  return coh::CohesionParserRegistration::Rows{
    {".kt",
     cohesion_from_scan<cohesion::KotlinCohesionPropertiesListener>(
         coh::make_cohesion_parser("kotlin-cohesion",
                                   parser_spec<KotlinScanLexer, KotlinScanParser,
                                               cohesion::KotlinCohesionPropertiesListener>(
                                       kotlin_translationunit))),
     std::nullopt,
     {}},
}; });

// The Kotlin row of the complexity table. Kotlin files are also measured as a whole. Every
// decision of the complexity grammar is one token (kotlin_words.hpp) but a try's catch clause, a
// `catch` between a '}' and a '(' that opens a parameter (elsewhere `catch` is a name), so its
// tokens are counted in one pass instead of parsed into a tree of one node per token, over the
// tokens the nesting measure shares; a text holding none of their words is not lexed.
using L = generated::KotlinNestedComplexityLexer;

// Whether the `catch` at `i` of `tokens` (EOF last) is a try's catch clause, as the grammar's
// catch_clause reads it: a '}' before it, and after it a '(' and the clause's parameter (an
// annotation, or a name and ':'). A call of a function named catch takes no such argument.
bool catch_clause_at(const std::vector<NestingToken>& tokens, std::size_t i) {
  if (i == 0 || i + 3 >= tokens.size() || tokens[i - 1].type != L::RightBrace || tokens[i + 1].type != L::LeftParen) {
    return false;
  }
  switch (tokens[i + 2].type) {
    case L::AT:
      return true;
    case L::ID:
    case L::BACKTICKED:
    case L::DATA:
    case L::INIT:
    case L::CONSTRUCTOR:
    case L::CATCH:
      return tokens[i + 3].type == L::COLON;
    default:
      return false;
  }
}

// The decisions among the nesting lexer's tokens (EOF last), once interruption is answered as
// a parse would answer it: the one-token decisions, and each catch clause.
int kotlin_decisions(const std::vector<NestingToken>& tokens) {
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  int decisions = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::size_t type = tokens[i].type;
    decisions += kotlin::is_decision(type) ? 1 : 0;
    if (type == kotlin::kCatch.type) [[unlikely]] {
      decisions += catch_clause_at(tokens, i) ? 1 : 0;
    }
  }
  return decisions;
}

const recommendations::ComplexityParserRegistration kotlin_complexity_rows({".kt"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".kt", counted_decision_parser("kotlin-complexity", kotlin::decision_words(), [](std::string_view text) {
       return kotlin_decisions(kotlin::measure_tokens(text, true));
     })},
}; });

// The Kotlin row of the nesting table: the one-pass scan of the nesting lexer's tokens (shared
// with the complexity measure), and the grammar's parse where the scan declines. Kotlin files
// are also measured as a whole. Where the scan declines a text that ends inside blocks (a
// buffer being typed), the grammar reads the blocks being typed as closed after the last token.
namespace cx = recommendations::complexity;
using P = generated::KotlinNestedComplexityParser;

const cx::NestedComplexityParserRegistration kotlin_nesting_rows({".kt"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".kt", scanning_nested_parser_with(
                "kotlin-nested-complexity",
                cx::closed_at_end_nested_parser_for<L, P,
                                                    KotlinNestedComplexityCounter, P::LeftBrace, P::RightBrace>(
                    "kotlin-nested-complexity"),
                [](std::string_view text) {
                  return scan_nesting_tokens<kotlin::NestingTokens>(kotlin::measure_tokens(text, false));
                })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
