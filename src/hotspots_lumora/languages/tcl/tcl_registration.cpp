// The table rows of Tcl, one registration object per table.

#include <optional>
#include <string_view>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/tokens_left_out.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_listeners.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

// The Tcl row of the parse table: the declaration scan, with comments predicted from the
// whole text.
const ParserRegistration tcl_rows({".tcl"}, [] {
  return ParserRegistration::Rows{
    {".tcl", "Tcl", 36,
     make_function_scan("tcl-functions", parser_spec<tcl::TclScanLexer, tcl::TclDeclarationParser, TclFunctionListener>(
                                             [](generated::TclParser& p) { return p.translationunit(); }))},
}; });

// Tcl has no keyword blocks, but a word may hold any parenthesis unmatched (the grammar pairs
// braces and square brackets only), and a backslash makes the brace after it a plain character
// ("\{").
const KeywordBlocksRegistration tcl_blocks({"Tcl.g4"}, [] { return KeywordBlockWords{.openers = {},
                                                       .line_openers = {},
                                                       .closers = {},
                                                       .not_after = "",
                                                       .not_before = "",
                                                       .literal_signs = "\\",
                                                       .plain_brackets = "()"}; });

// The Tcl row of the argument table: parameter names read from the declaration scan. Tcl
// parameters carry no type the measure could call primitive.
using tcl::TclScanLexer;
using generated::TclParser;
namespace fa = recommendations::function_arguments;

const fa::ArgumentParserRegistration tcl_argument_rows({".tcl"}, [] {
  return fa::ArgumentParserRegistration::Rows{
    {".tcl", fa::make_antlr_parser("tcl-method-arguments",
                                   parser_spec<TclScanLexer, tcl::TclDeclarationParser, arguments::TclMethodArgumentsExtractor>(
                                       [](TclParser& p) { return p.translationunit(); }),
                                   *fa::primitive_types("Tcl-primitive-types"))},
}; });

// The Tcl row of the complexity table: decisions counted over the decision scan of a
// function's text (and, for Tcl, of the code outside functions), with comments predicted from
// the whole text.
//
// The tokens are lexed once for this measure and the nesting measure (tcl_nesting_scan.hpp).
//
// Every decision of the scan is one token ('if', 'elseif', 'switch', 'for', 'foreach',
// 'while', '&&', '||'), counted wherever it stands outside a comment, and whether a '#' begins
// a comment is what the comment table of the whole text answers. So where the table can be
// built, one pass over the tokens counts what the parse would, without its prediction or its
// tree; a text the scan cannot parse whole (or too large for the table) goes to the parse.
namespace cx = recommendations::complexity;

// The decisions of the decision scan over `tokens` (EOF last), or nothing where the comment
// table cannot answer every '#'. Observes cancellation as the parse would.
std::optional<int> decisions_outside_comments(const std::vector<NestingToken>& tokens) {
  static constexpr TypeSet<> kDecisions(tcl::WordTable::decisions);
  InterruptionCheck check;
  check.step();
  std::vector<std::size_t> types;
  types.reserve(tokens.size());
  for (const NestingToken& token : tokens) types.push_back(token.type);
  const tcl::TclCommentViability table(types);
  if (!table.usable()) return std::nullopt;
  int decisions = 0;
  std::size_t depth = 0;
  for (std::size_t i = 0; types[i] != antlr4::Token::EOF;) {
    check.step();
    const std::size_t type = types[i];
    if (type == TclParser::HASH && table.comment_from(i, depth)) {
      // The comment takes every token up to and with the line end.
      while (types[i] != TclParser::NEWLINE) ++i;
      ++i;
      continue;
    }
    // Along a parse the table admits, a '}' never stands at depth 0.
    if (type == TclParser::LeftBrace) ++depth;
    if (type == TclParser::RightBrace) --depth;
    decisions += kDecisions(type) ? 1 : 0;
    ++i;
  }
  return decisions;
}

recommendations::ComplexityParser tcl_complexity_parser() {
  // The grammar reads a text the comment table cannot answer (nor then help its predictions at).
  using GrammarParser = PredictingParser<TclParser, TypedClosureSimulator>;
  const recommendations::ComplexityParser by_parse =
      recommendations::make_cc_parser<TclScanLexer, GrammarParser, TclComplexityCounter>(
          "tcl-parser", [](TclParser& p) { return p.cyclomatic_complexity_scope(); });
  return std::make_shared<const cx::MeasureParser<int>>(
      cx::MeasureParser<int>{by_parse->id, [by_parse](std::string_view path, std::string_view text) {
                               if (decision_scan_detail::answered_without_lexing(tcl::tcl_decision_words(), text)) {
                                 return 0;
                               }
                               // The nesting measure lexes every text with a structure keyword.
                               const std::optional<int> counted = decisions_outside_comments(tcl::tcl_measure_tokens(
                                   text, holds_decision_word(text, tcl::tcl_structure_words())));
                               return counted.has_value() ? *counted : by_parse->parse(path, text);
                             }});
}

const recommendations::ComplexityParserRegistration tcl_complexity_rows({".tcl"}, [] {
  return recommendations::ComplexityParserRegistration::Rows{
    {".tcl", tcl_complexity_parser()},
}; });

// The Tcl row of the nesting table: one pass over the tokens (tcl_nesting_scan.hpp), and where
// it declines the Tcl grammar from its nesting start rule, walked by the nesting counter.
using tcl::TclNestingParser;

// The measure's parse: its counter passes over single tokens, so the token of an `anything`
// (most tokens of a text) joins no tree.
class TclNestingMeasureParser : public TokensLeftOut<TclNestingParser> {
 public:
  explicit TclNestingMeasureParser(antlr4::TokenStream* input)
      : TokensLeftOut(input, [](const antlr4::ParserRuleContext* ctx) {
          return ctx->getRuleIndex() == generated::TclParser::RuleAnything;
        }) {}
};

const cx::NestedComplexityParserRegistration tcl_nesting_rows({".tcl"}, [] {
  return cx::NestedComplexityParserRegistration::Rows{
    {".tcl", scanning_nested_parser_with(
                 "tcl-nested-parser",
                 cx::make_nested_parser<TclScanLexer, TclNestingMeasureParser, TclNestedComplexityCounter>(
                     "tcl-nested-parser", [](TclNestingParser& p) { return p.complexity_scope(); }),
                 [](std::string_view text) { return tcl::tcl_nesting_in(text); })},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
