#include "hotspots_lumora/languages/ruby/ruby_measure_tokens.hpp"

#include <cstddef>
#include <string>
#include <utility>

#include "RubyNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/prediction/lexed_openers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_lexers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_words.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages::ruby {

namespace {

using L = generated::RubyNestedComplexityLexer;

constexpr TypeSet<> kDecisions(Words<L>::decisions);

// `.each`, `.each_with_index`, `.each?`, and `each` on the line after a trailing dot: the loop
// a call makes, where the complexity lexer takes the same characters as its `.each` token.
bool is_each_call(std::u32string_view chars, const LexedToken& token) {
  static constexpr std::u32string_view kEach = U"each";
  if (token.type != L::DOT_NAME) return false;
  // The name is the token's last word: past the dot and a line break after it.
  std::size_t name = token.start + 1;
  const auto blank = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; };
  while (name < chars.size() && blank(chars[name])) ++name;
  return chars.substr(name, kEach.size()) == kEach;
}

struct Lexed {
  std::vector<NestingToken> tokens;
  int decisions = 0;
};

// Refuses runaway nesting as a parse of the nesting lexer's tokens `lexed` of `decoded` would.
void check_nesting(std::u32string_view decoded, const std::vector<LexedToken>& lexed) {
  // A token raises the nesting by one level at most: a text of fewer tokens cannot pass it.
  if (lexed.size() > kMaxBracketNesting) {
    check_token_nesting(decoded, lexed, keyword_blocks_for(ruby_nesting_lexer_twin()->getGrammarFileName()),
                        kMaxBracketNesting);
  }
}

// The measures' readings of the nesting lexer's tokens `lexed` of `decoded`, as a parse reads
// them. The twin's tokens are all on the default channel, so the count takes every one, as a
// parse reads them; they are read as the twin gives them, without a token object each.
Lexed measured(const std::vector<LexedToken>& lexed, std::u32string_view decoded) {
  Lexed out;
  out.tokens.reserve(lexed.size());
  for (const LexedToken& token : lexed) {
    out.tokens.push_back({token.type, token.line});
    if (kDecisions(token.type) || is_each_call(decoded, token)) ++out.decisions;
  }
  return out;
}

// One lexing as the parses read it (by the hand-written twin of the nesting lexer): refusing
// runaway nesting, openers the parse cannot afford closed or dropped.
Lexed lex(std::string_view text) {
  ParseLock lock;
  LenientInputStream chars(text);
  const std::u32string_view decoded = chars.text();
  std::vector<LexedToken> lexed = lex_ruby_nesting(decoded);
  check_nesting(decoded, lexed);
  close_unaffordable_openers(lexed, decoded, ruby_nesting_lexer_twin());
  return measured(lexed, decoded);
}

void answer_interruption() {
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
}

}  // namespace

std::vector<NestingToken> nesting_measure_tokens(std::string_view text) {
  if (auto kept = KeptMeasureTokens::take(text)) return std::move(*kept);
  Lexed lexed = lex(text);
  KeptMeasureDecisions::keep(text, lexed.decisions, 1);
  return std::move(lexed.tokens);
}

int measure_decisions(std::string_view text) {
  if (auto kept = KeptMeasureDecisions::take(text)) {
    answer_interruption();
    return *kept;
  }
  Lexed lexed = lex(text);
  const std::size_t weight = lexed.tokens.size();
  KeptMeasureTokens::keep(text, std::move(lexed.tokens), weight);
  answer_interruption();
  return lexed.decisions;
}

}  // namespace hotspots_lumora::languages::ruby
