// The complexity and nesting measure rows of Go, their tokens read by the hand-written twins of
// the grammars' lexers.

#include "GoComplexityLexer.h"
#include "GoNestedComplexityParser.h"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/go/go_lexers.hpp"
#include "hotspots_lumora/languages/go/go_nesting_parser.hpp"
#include "hotspots_lumora/languages/go/go_measure_counters.hpp"
#include "hotspots_lumora/languages/go/go_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;

using L = generated::GoComplexityLexer;

// Every decision of the complexity grammar is one token wherever it stands, and every other
// token is plain: counting the decision tokens of the twin of its lexer gives the grammar's
// count without a parse and a tree of a node per token. A text holding none of the decision
// words is not lexed at all.
bool is_go_decision(std::size_t type) { return lists_type(go::kDecisions<L>, type); }

const ComplexityParserRegistration go_complexity_rows({".go"}, [] {
  return ComplexityParserRegistration::Rows{
    {".go", single_token_decision_parser("go-complexity", lex_go_complexity, is_go_decision,
                                         word_spellings<go::kDecisions<L>>())},
}; });

const NestedComplexityParserRegistration go_nesting_rows({".go"}, [] {
  return NestedComplexityParserRegistration::Rows{
    {".go", recommendations::complexity::make_nested_parser<GoNestingLexer, go::GoNestingParser,
                                                            GoNestedComplexityCounter>(
                "go-nested-complexity",
                [](generated::GoNestedComplexityParser& p) { return p.method(); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
