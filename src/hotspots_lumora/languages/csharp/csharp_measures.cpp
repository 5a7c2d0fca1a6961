#include "hotspots_lumora/languages/csharp/csharp_measures.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "CSharpComplexityLexer.h"
#include "CSharpNestedComplexityLexer.h"
#include "CSharpNestedComplexityParser.h"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_words.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"
#include "hotspots_lumora/recommendations/complexity/nested_closed_at_end.hpp"

namespace hotspots_lumora::languages {

namespace {

using CL = generated::CSharpComplexityLexer;

struct CSharpDecisionTokens {
  // The grammar's literal tokens, numbered by the lexer in their order of first use.
  static constexpr std::size_t LEFT_BRACE = type_of(csharp::kComplexityOperators<CL>, U"{"),
                               RIGHT_BRACE = type_of(csharp::kComplexityOperators<CL>, U"}"),
                               ARROW = type_of(csharp::kComplexityOperators<CL>, U"=>"),
                               QUESTION = type_of(csharp::kComplexityOperators<CL>, U"?");

  static bool ends_a_ternary_run(std::size_t type) {
    switch (type) {
      case LEFT_BRACE:
      case CL::IF:
      case CL::FOR:
      case CL::WHILE:
      case CL::CONTINUE:
      case CL::SWITCH:
      case CL::COLON:
      case CL::SEMICOLON:
      case antlr4::Token::EOF:
        return true;
      default:
        return false;
    }
  }

  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    // The `before` tokens from `i`, then an optional blank and `last`: the tokens spanned, or 0.
    const auto then = [&](std::size_t before, std::size_t last) -> std::size_t {
      const std::size_t j = i + before;
      if (t[j] == last) return before + 1;
      return t[j] == CL::Whitespace && t[j + 1] == last ? before + 2 : 0;
    };
    switch (t[i]) {
      case CL::Whitespace:
      case CL::NEWLINE: {
        const std::size_t keyword = t[i + 1];
        if (keyword != CL::FOR && keyword != CL::WHILE && keyword != CL::IF) return 0;
        return then(2, CL::LEFT_PAREN);
      }
      case CL::CATCH:
        return then(1, CL::LEFT_PAREN);
      case CL::CONTINUE:
        return then(1, CL::SEMICOLON);
      case CL::DEFAULT:
        return then(1, CL::COLON);
      case CL::CASE:
      case CL::GOTO:
        return t[i + 1] == CL::Whitespace ? 2 : 0;
      case CL::NULLABLE_CHECK:
      case CL::OPERATORS:
        return 1;
      case QUESTION: {
        std::size_t j = i + 1;
        while (!ends_a_ternary_run(t[j])) ++j;
        return j > i + 1 && t[j] == CL::COLON ? j - i + 1 : 0;
      }
      case CL::SWITCH: {
        // A switch expression: its '{' after blanks, to the '}' that a ';' follows.
        std::size_t open = i + 1;
        while (t[open] == CL::Whitespace || t[open] == CL::NEWLINE) ++open;
        if (t[open] != LEFT_BRACE || t[open + 1] == antlr4::Token::EOF) return 0;
        for (std::size_t j = open + 2; t[j] != antlr4::Token::EOF; ++j) {
          if (t[j] == RIGHT_BRACE && t[j + 1] == CL::SEMICOLON) return j + 2 - i;
        }
        return 0;
      }
      default:
        return 0;
    }
  }

  // A switch expression counts once more for every '=>' among its arms.
  static int decisions_in(std::span<const std::size_t> t, std::size_t i, std::size_t span) {
    if (t[i] != CL::SWITCH) return 1;
    int arms = 0;
    for (std::size_t j = i + 1; j < i + span; ++j) arms += t[j] == ARROW ? 1 : 0;
    return 1 + arms;
  }
};

using NL = generated::CSharpNestedComplexityLexer;
namespace rc = recommendations::complexity;

// `else if` is one clause from the else, a braceless body may be a construct of its own, a
// lone ';' or a statement ending in the block that holds its first ';', a condition holds any
// token but ';' and parentheses (a lambda's braces among them), foreach has its own keyword
// and head (no ':' before its `in`), for is the counting loop alone, and a switch right before
// '{' is a switch expression where a ';' follows its braces.
struct CSharpNestingTokens : NamedNestingTokens<NL, NL::SWITCH, NL::IN> {
  static constexpr std::size_t FOREACH = NL::FOREACH, COLON = NL::COLON;
  static constexpr bool kElseIfIsOneClause = true;
  static constexpr bool kBodiesMayBeConstructs = true;
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kDeclinesUnpairedPlainBraces = true;
  static constexpr bool kSemicolonAloneIsBody = true;
  static constexpr bool kBodiesMayEndInBlock = true;
  static constexpr bool kForEachPartsHoldNoColon = true;
  static constexpr bool kSwitchExpressions = true;
};

using P = generated::CSharpNestedComplexityParser;

}  // namespace

recommendations::ComplexityParser csharp_complexity_parser(std::string id) {
  // The tokens as the parse would read them: a supplied '}' can end a switch expression.
  return decision_scan_parser<CSharpDecisionTokens>(
      std::move(id), word_spellings<csharp::kDecisions<CL>>(), [](std::string_view text) {
        return parsed_twin_token_types<CSharpComplexityLexerTwin>(text, lex_csharp_complexity);
      });
}

std::optional<rc::NestingResult> scan_csharp_nesting_text(std::string_view text) {
  // Openers left unmatched leave the braces unpaired, which the scan declines.
  return scan_nesting_tokens<CSharpNestingTokens>(csharp_nesting_tokens(text));
}

rc::NestedComplexityParser csharp_nesting_grammar_parser(std::string id) {
  // Where the scan declines, the grammar's predictions read plain lines to the end of the
  // function; its closures read from the ATN's type fields, without the engine's casts.
  using Parser = PredictingParser<P, TypedClosureSimulator>;
  return rc::closed_at_end_nested_parser_for<NL, Parser, CSharpNestedComplexityCounter, P::OPENING_BRACE,
                                             P::CLOSING_BRACE>(std::move(id));
}

rc::NestedComplexityParser csharp_nesting_parser(std::string id) {
  auto grammar = csharp_nesting_grammar_parser(id);
  return scanning_nested_parser_with(std::move(id), std::move(grammar), scan_csharp_nesting_text);
}

}  // namespace hotspots_lumora::languages
