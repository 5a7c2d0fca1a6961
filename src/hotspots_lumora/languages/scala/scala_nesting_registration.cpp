// The Scala row of the nesting table: a body without constructs answered from its tokens, every
// other body by the grammar's parse, both over the hand-written twin of the nesting lexer.

#include <utility>

#include "ScalaNestedComplexityLexer.h"
#include "ScalaNestedComplexityParser.h"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/scala/scala_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace cx = recommendations::complexity;
using NL = generated::ScalaNestedComplexityLexer;

std::optional<cx::NestingResult> scan_scala_plain_nesting(std::string_view text) {
  const std::vector<LexedToken> tokens = lex_scala_nesting(decode_utf8_lenient(text));
  std::size_t depth = 0;
  for (const LexedToken& token : tokens) {
    switch (token.type) {
      case NL::IF:
      case NL::ELSE:
      case NL::FOR:
      case NL::FOREACH:
      case NL::WHILE:
      case NL::DO:
      case NL::MATCH:
        return std::nullopt;
      case NL::OPENING_BRACE:
        if (++depth > kMaxScanNesting) return std::nullopt;
        break;
      case NL::CLOSING_BRACE:
        if (depth == 0) return std::nullopt;
        --depth;
        break;
      default:
        break;
    }
  }
  if (depth != 0) return std::nullopt;
  return cx::fetch_nesting_value(nestedcomplexity::RecordedNesting{});
}

namespace {

// The grammar's own predictions, their closures followed without the engine's type casts:
// every token of a body is a decision between a construct, a block and a filler token, and a
// body's first pass builds those decisions' caches from nothing, so the casts were about a
// quarter of a cold Scala review.
using ScalaNestingParser = PredictingParser<generated::ScalaNestedComplexityParser, TypedClosureSimulator>;

const cx::NestedComplexityParserRegistration scala_nesting_rows({
    {".scala", scanning_nested_parser_with(
                   "scala-nested-complexity",
                   cx::nested_parser_for<ScalaNestingLexer, ScalaNestingParser, ScalaNestedComplexityCounter>(
                       "scala-nested-complexity"),
                   scan_scala_plain_nesting)},
});

}  // namespace

}  // namespace hotspots_lumora::languages
