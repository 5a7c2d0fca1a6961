// The Kotlin row of the complexity table. Kotlin files are also measured as a whole. Every
// decision of the complexity grammar is one token (kotlin_words.hpp) but a try's catch clause, a
// `catch` between a '}' and a '(' that opens a parameter (elsewhere `catch` is a name), so its
// tokens are counted in one pass instead of parsed into a tree of one node per token, over the
// tokens the nesting measure shares; a text holding none of their words is not lexed.

#include <cstddef>
#include <vector>

#include "KotlinNestedComplexityLexer.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_measure_tokens.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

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

}  // namespace

}  // namespace hotspots_lumora::languages
