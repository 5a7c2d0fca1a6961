/*
 * Counts the decisions of C# text by matching short token patterns instead of building a parse
 * tree. At a given index decision_at answers how many tokens the decision starting there takes,
 * with 0 for none, and decisions_in then says how much that run is worth. Both work on token types
 * alone and keep no state between calls.
 */
#include "hotspots_lumora/languages/csharp/csharp_complexity_scan.hpp"

#include <string_view>
#include <utility>
#include <vector>

#include "CSharpComplexityLexer.h"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_words.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::CSharpComplexityLexer;

// Every look-ahead relies on the types ending in EOF: an index moves on only after the token
// before it proved to be something else, so no separate bounds check is made.
struct CSharpDecisionTokens {
  // The grammar's literal tokens, numbered by the lexer in their order of first use.
  static constexpr std::size_t LEFT_BRACE = type_of(csharp::kComplexityOperators<L>, U"{"),
                               RIGHT_BRACE = type_of(csharp::kComplexityOperators<L>, U"}"),
                               ARROW = type_of(csharp::kComplexityOperators<L>, U"=>"),
                               QUESTION = type_of(csharp::kComplexityOperators<L>, U"?");

  // The length of an optional blank and '(' from `j`, or 0. A line break in between does not
  // match.
  static std::size_t paren_from(std::span<const std::size_t> t, std::size_t j) {
    if (t[j] == L::LEFT_PAREN) return 1;
    if (t[j] == L::Whitespace && t[j + 1] == L::LEFT_PAREN) return 2;
    return 0;
  }

  // The length of the run from `j` that is an optional blank and then `last`, or 0.
  static std::size_t spaced_to(std::span<const std::size_t> t, std::size_t j, std::size_t last) {
    if (t[j] == last) return 1;
    if (t[j] == L::Whitespace && t[j + 1] == last) return 2;
    return 0;
  }

  // EOF is among these so that the search for a ':' stops at the end of the text.
  static bool ends_a_ternary_run(std::size_t type) {
    switch (type) {
      case LEFT_BRACE:
      case L::IF:
      case L::FOR:
      case L::WHILE:
      case L::CONTINUE:
      case L::SWITCH:
      case L::COLON:
      case L::SEMICOLON:
      case antlr4::Token::EOF:
        return true;
      default:
        return false;
    }
  }

  // The index of the '}' that closes a switch expression whose '{' is at `open`, or 0.
  static std::size_t switch_expression_end(std::span<const std::size_t> t, std::size_t open) {
    // The search below starts two past the '{', so a '}' right after it is never taken as the
    // close.
    if (t[open + 1] == antlr4::Token::EOF) return 0;
    for (std::size_t j = open + 2; t[j] != antlr4::Token::EOF; ++j) {
      if (t[j] == RIGHT_BRACE && t[j + 1] == L::SEMICOLON) return j;
    }
    return 0;
  }

  // The index of the '{' after the switch at `i`, or 0, which no real result can be as the search
  // starts at i + 1.
  static std::size_t switch_expression_open(std::span<const std::size_t> t, std::size_t i) {
    std::size_t k = i + 1;
    while (t[k] == L::Whitespace || t[k] == L::NEWLINE) ++k;
    return t[k] == LEFT_BRACE ? k : 0;
  }

  static std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
    switch (t[i]) {
      case L::Whitespace:
      case L::NEWLINE: {
        const std::size_t keyword = t[i + 1];
        if (keyword != L::FOR && keyword != L::WHILE && keyword != L::IF) return 0;
        const std::size_t rest = paren_from(t, i + 2);
        // The blank, the keyword and the rest: 4 tokens for " if (", 3 for " if(".
        return rest == 0 ? 0 : 2 + rest;
      }
      case L::CATCH: {
        const std::size_t rest = paren_from(t, i + 1);
        return rest == 0 ? 0 : 1 + rest;
      }
      case L::CONTINUE: {
        const std::size_t rest = spaced_to(t, i + 1, L::SEMICOLON);
        return rest == 0 ? 0 : 1 + rest;
      }
      case L::DEFAULT: {
        const std::size_t rest = spaced_to(t, i + 1, L::COLON);
        return rest == 0 ? 0 : 1 + rest;
      }
      case L::CASE:
      case L::GOTO:
        return t[i + 1] == L::Whitespace ? 2 : 0;
      case L::NULLABLE_CHECK:
      case L::OPERATORS:
        return 1;
      case QUESTION: {
        std::size_t j = i + 1;
        while (!ends_a_ternary_run(t[j])) ++j;
        // With three tokens between '?' and ':', j is i + 4 and the run is 5 long. A ':' directly
        // after the '?' gives 0, as does a nullable type whose ';' comes first.
        return j > i + 1 && t[j] == L::COLON ? j - i + 1 : 0;
      }
      case L::SWITCH: {
        const std::size_t open = switch_expression_open(t, i);
        const std::size_t close = open == 0 ? 0 : switch_expression_end(t, open);
        // Runs through the ';' after the '}': a switch at 10 closed at 30 takes 22 tokens, 10 to
        // 31.
        return close == 0 ? 0 : close + 2 - i;
      }
      default:
        return 0;
    }
  }

  // A switch expression counts once more for every '=>' among its arms.
  static int decisions_in(std::span<const std::size_t> t, std::size_t i, std::size_t span) {
    // `span` is the length decision_at gave for `i`; a switch expression with two arms yields 3.
    if (t[i] != L::SWITCH) return 1;
    int arms = 0;
    for (std::size_t j = i + 1; j < i + span; ++j) arms += t[j] == ARROW ? 1 : 0;
    return 1 + arms;
  }
};


// The character sequences every decision token needs.
const std::vector<std::string_view>& decision_words() { return word_spellings<csharp::kDecisions<L>>(); }

}  // namespace

recommendations::ComplexityParser csharp_complexity_parser(std::string id) {
  // The tokens as the parse would read them: a supplied '}' can end a switch expression.
  return decision_scan_parser<CSharpDecisionTokens>(std::move(id), decision_words(), [](std::string_view text) {
    return parsed_twin_token_types<CSharpComplexityLexerTwin>(text, lex_csharp_complexity);
  });
}

}  // namespace hotspots_lumora::languages
