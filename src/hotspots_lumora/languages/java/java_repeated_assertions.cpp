#include "hotspots_lumora/languages/java/java_repeated_assertions.hpp"

#include <string>
#include <vector>

#include "JavaConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

using P = generated::JavaConsecutiveAssertionsParser;

void JavaRepeatedAssertions::enterAssertion_blocks(P::Assertion_blocksContext* ctx) {
  if (ctx == nullptr) return;
  groups_.push_back(block_form_group(node_text(ctx)));
}

bool JavaRepeatedAssertions::enter_rule(antlr4::ParserRuleContext* ctx) { return enter_assertion_rule<P>(*this, ctx); }

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages {

AssertionGroups java_assertion_groups(std::string_view text) {
  using L = generated::JavaConsecutiveAssertionsLexer;
  // Every block starts with the word, so a body without it (most code that is not a test)
  // needs no lexing. Interruption and runaway nesting are still answered as a lexed body would.
  if (text.find("assert") == std::string_view::npos && bracket_nesting_within(text)) {
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    return {};
  }
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> t = lex_java_assertions(chars);
  const std::size_t n = t.size();  // t[n - 1] is EOF
  // The first ';' at or after each index (n when none), so that a long text of 'assert'
  // without any ';' stays linear.
  std::vector<std::size_t> next_semicolon(n + 1, n);
  for (std::size_t i = n; i-- > 0;) {
    next_semicolon[i] = t[i].type == L::SEMICOLON ? i : next_semicolon[i + 1];
  }
  // Where the statement that starts at `i` ends (its ';'), or n.
  const auto statement_end = [&](std::size_t i) -> std::size_t {
    if (t[i].type != L::ASSERT_START) return n;
    const std::size_t next = t[i + 1].type;
    if (next == L::SEMICOLON || next == antlr4::Token::EOF) return n;
    return next_semicolon[i + 1];
  };
  AssertionGroups groups;
  std::size_t until_check = 1;  // at the start, as a parser does on entering its first rule
  for (std::size_t i = 0; t[i].type != antlr4::Token::EOF;) {
    if (--until_check == 0) {
      until_check = 4096;
      if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    }
    std::size_t end = statement_end(i);
    if (end == n) {
      ++i;
      continue;
    }
    // The block's tokens, skipped ones left out, as the tokens' texts joined.
    std::u32string block;
    while (end != n) {
      for (std::size_t j = i; j <= end; ++j) block.append(chars, t[j].start, t[j].stop + 1 - t[j].start);
      i = end + 1;
      end = statement_end(i);
    }
    groups.push_back(block_form_group(antlrcpp::utf32_to_utf8(block)));
  }
  return groups;
}

}  // namespace hotspots_lumora::languages
