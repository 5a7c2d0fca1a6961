#pragma once

// The decisions of one function counted in one pass over the tokens of a complexity grammar
// of the blank-led family: a loop or if keyword after a blank or a line break and before an
// optional blank and '(', a catch before an optional blank and '(', a keyword that counts when
// a blank follows it (throw, case, when), and one operator token.
//
// Every token sequence has a parse in such a grammar, and each decision pattern is a run of
// at most four tokens, so a decision is taken wherever its pattern starts and a token is
// plain otherwise: counting those runs gives the grammar's count without building a tree of
// one node per token.
//
// A grammar's traits name its token types (Whitespace, NEWLINE, FOR, WHILE, IF, CATCH,
// LEFT_PAREN, OPERATORS) and answer spaced_keyword for the keywords that count before a blank;
// a grammar with patterns of its own besides gives its traits a decision_at of the same form
// as the one below, which the count then uses instead, and a decisions_in (types, start,
// span) where one pattern counts more than once. A grammar whose every decision is one
// token is counted by single_token_decision_parser.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/word_case.hpp"
#include "hotspots_lumora/languages/lexing/word_table.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"

namespace hotspots_lumora::languages {

// Whether `type` is that of a word of `words`.
template <class Word, std::size_t N>
bool listed(const Word (&words)[N], std::size_t type) {
  return std::any_of(std::begin(words), std::end(words), [type](const Word& w) { return w.type == type; });
}

// The texts a decision token needs, of a language's table of decision words (each with its
// `text`): every text of the table that holds no other of them ("forEach" holds "for"). A text
// holding none of them has no decision.
template <class Word, std::size_t N>
std::vector<std::string_view> needed_decision_words(const Word (&words)[N]) {
  std::vector<std::string_view> out;
  for (const Word& w : words) {
    bool holds_another = false;
    for (const Word& o : words)
      holds_another = holds_another || (o.text != w.text && w.text.find(o.text) != std::string_view::npos);
    if (!holds_another && std::find(out.begin(), out.end(), w.text) == out.end()) out.push_back(w.text);
  }
  return out;
}

namespace decision_scan_detail {

// The tokens a decision starting at `i` spans, or 0 where none starts there. Look-ahead
// stops at EOF, which no pattern matches.
template <class T>
std::size_t decision_at(std::span<const std::size_t> t, std::size_t i) {
  // An optional blank, then '(': the length of that run from `j`, or 0.
  const auto paren_from = [&](std::size_t j) -> std::size_t {
    if (t[j] == T::LEFT_PAREN) return 1;
    if (t[j] == T::Whitespace && t[j + 1] == T::LEFT_PAREN) return 2;
    return 0;
  };
  const std::size_t type = t[i];
  if (type == T::Whitespace || type == T::NEWLINE) {
    const std::size_t keyword = t[i + 1];
    if (keyword != T::FOR && keyword != T::WHILE && keyword != T::IF) return 0;
    const std::size_t rest = paren_from(i + 2);
    return rest == 0 ? 0 : 2 + rest;
  }
  if (type == T::CATCH) {
    const std::size_t rest = paren_from(i + 1);
    return rest == 0 ? 0 : 1 + rest;
  }
  if (T::spaced_keyword(type)) return t[i + 1] == T::Whitespace ? 2 : 0;
  return type == T::OPERATORS ? 1 : 0;
}

// True when `text` holds none of `words` (the character sequences every decision token needs),
// so that it has no decision and need not be lexed; runaway nesting is left to the lexing, and
// interruption is answered here as a parse would answer it. Never true for empty `words`.
inline bool answered_without_lexing(const std::vector<std::string_view>& words, std::string_view text,
                                    WordCase word_case = WordCase::exact) {
  if (words.empty() || holds_any_word(text, words, word_case)) return false;
  if (!bracket_nesting_within(text)) return false;
  throw_if_interrupted();
  return true;
}

}  // namespace decision_scan_detail

// The types of a hand-written lexer's tokens, in order, as the count reads them.
inline std::vector<std::size_t> token_types_of(const std::vector<LexedToken>& tokens) {
  std::vector<std::size_t> types;
  types.reserve(tokens.size());
  for (const LexedToken& token : tokens) types.push_back(token.type);
  return types;
}

// The types of the tokens of `chars` that a parse with `Lexer`'s grammar reads, EOF last: those
// of the default channel, closers supplied for unaffordable openers included (a supplied '}'
// can end a pattern as a lexed one does). Takes `lexed` as lex_tokens_of does.
template <class Lexer>
std::vector<std::size_t> parsed_token_types_over(LenientInputStream& chars, std::vector<LexedToken>* lexed = nullptr) {
  return lex_tokens_of<Lexer>(
      chars,
      [](const std::vector<antlr4::Token*>& tokens) {
        std::vector<std::size_t> types;
        types.reserve(tokens.size());
        for (const antlr4::Token* token : tokens) {
          if (token->getChannel() == antlr4::Token::DEFAULT_CHANNEL) types.push_back(token->getType());
        }
        return types;
      },
      LexedOpeners::as_parsed, lexed);
}

// The same of `text`.
template <class Lexer>
std::vector<std::size_t> parsed_token_types(std::string_view text) {
  LenientInputStream chars(text);
  return parsed_token_types_over<Lexer>(chars);
}

// The same read by `lex`, the hand-written twin that the token source `Twin` hands a parser
// (its tokens are all of the default channel): where every bracket pairs, the parse closes no
// opener and the twin's tokens are read as they are, without a token stream to fill for
// every function of a file; else through one, which closes them, over the same tokens.
template <class Twin>
std::vector<std::size_t> parsed_twin_token_types(std::string_view text,
                                                 std::vector<LexedToken> (*lex)(std::u32string_view)) {
  std::u32string chars = decode_utf8_lenient(text);
  std::vector<LexedToken> lexed = lex(chars);
  if (brackets_pair(lexed, chars)) return token_types_of(lexed);
  LenientInputStream input({}, std::move(chars));
  return parsed_token_types_over<Twin>(input, &lexed);
}

// The decisions in `types` (token types of the grammar's lexer, ending with EOF). Observes
// cancellation as the grammar's parser would.
template <class T>
int count_decisions(std::span<const std::size_t> types) {
  if (types.empty() || types.back() != antlr4::Token::EOF) return 0;
  int decisions = 0;
  InterruptionCheck interruption;
  for (std::size_t i = 0; types[i] != antlr4::Token::EOF;) {
    interruption.step();
    std::size_t span = 0;
    if constexpr (requires { T::decision_at(types, i); }) {
      span = T::decision_at(types, i);
    } else {
      span = decision_scan_detail::decision_at<T>(types, i);
    }
    if (span == 0) {
      ++i;
      continue;
    }
    if constexpr (requires { T::decisions_in(types, i, span); }) {
      decisions += T::decisions_in(types, i, span);
    } else {
      ++decisions;
    }
    i += span;
  }
  return decisions;
}

// The complexity parse function that counts a text's decisions with `count` (text to count). A text holding none of
// `words` (the character sequences every decision token needs, as written or in any letter case by `word_case`), where
// given, has no decision and is not lexed; runaway nesting and interruption are still answered as a parse would
// answer them.
template <class Count>
recommendations::ComplexityParser counted_decision_parser(std::string id, std::vector<std::string_view> words,
                                                          Count count, WordCase word_case = WordCase::exact) {
  return std::make_shared<const recommendations::complexity::MeasureParser<int>>(
      recommendations::complexity::MeasureParser<int>{
          std::move(id), [words = std::move(words), count = std::move(count), word_case](std::string_view /*path*/,
                                                                                         std::string_view text) {
            if (decision_scan_detail::answered_without_lexing(words, text, word_case)) return 0;
            return count(text);
          }});
}

// The same for such a grammar: `types_of` lexes a text into its token types (EOF last) and the scan counts them.
template <class T, class TypesOf>
recommendations::ComplexityParser decision_scan_parser(std::string id, std::vector<std::string_view> words,
                                                       TypesOf types_of, WordCase word_case = WordCase::exact) {
  return counted_decision_parser(
      std::move(id), std::move(words),
      [types_of = std::move(types_of)](std::string_view text) { return count_decisions<T>(types_of(text)); },
      word_case);
}

// The decisions among `tokens` (anything with a `type`) for which `is_decision(type)` holds,
// once interruption is answered as a parse over them would answer it.
template <class Tokens, class IsDecision>
int single_token_decisions(const Tokens& tokens, const IsDecision& is_decision) {
  throw_if_interrupted();
  int decisions = 0;
  for (const auto& token : tokens) {
    if constexpr (requires { token->getType(); }) {
      decisions += is_decision(token->getType()) ? 1 : 0;
    } else {
      decisions += is_decision(token.type) ? 1 : 0;
    }
  }
  return decisions;
}

// The complexity parse function of a grammar whose every decision is one token, read as a
// decision wherever it stands (`expression : complexity | anything` over single tokens): the
// tokens of `lex`, the hand-written twin of the grammar's lexer, for which `is_decision(type)`
// holds, counted in one pass as it gives them, without a tree, a token stream or a token object
// per token. A text holding none of `words`, where given, is answered without lexing, as above.
// Runaway nesting and interruption are answered as the grammar's parse would answer them (the
// twin refuses and observes them as a lexing for a parse does).
template <class IsDecision>
recommendations::ComplexityParser single_token_decision_parser(std::string id,
                                                               std::vector<LexedToken> (*lex)(std::u32string_view),
                                                               IsDecision is_decision,
                                                               std::vector<std::string_view> words = {}) {
  return counted_decision_parser(std::move(id), std::move(words),
                                 [lex, is_decision = std::move(is_decision)](std::string_view text) {
                                   return single_token_decisions(lex(decode_utf8_lenient(text)), is_decision);
                                 });
}

}  // namespace hotspots_lumora::languages
