#include "hotspots_lumora/languages/groovy/groovy_repeated_assertions.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

void GroovyRepeatedAssertions::enterAssertion_blocks(Parser::Assertion_blocksContext* ctx) {
  if (ctx == nullptr) return;
  groups_.push_back(line_form_group(node_text(ctx)));
}

AssertionGroups groovy_assertion_groups(std::string_view text) {
  using L = generated::GroovyConsecutiveAssertionsLexer;
  // Every run starts with the word, so a body without it (most code that is not a test) needs
  // no lexing. Interruption and runaway nesting are still answered as a lexed body would.
  if (text.find("assert") == std::string_view::npos && bracket_nesting_within(text)) {
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    return {};
  }
  return lex_tokens<L>(text, [](const std::vector<antlr4::Token*>& t) {
    const std::size_t n = t.size();  // t[n - 1] is EOF
    const auto type = [&t](std::size_t i) { return t[i]->getType(); };
    // The first line break at or after each index (n when none), so that a long text of
    // 'assert' without line breaks stays linear.
    std::vector<std::size_t> next_line_break(n + 1, n);
    for (std::size_t i = n; i-- > 0;) next_line_break[i] = type(i) == L::NEWLINE ? i : next_line_break[i + 1];
    // Just past the statement that starts at `i` (its last line break), or 0 when none does.
    const auto statement_end = [&](std::size_t i) -> std::size_t {
      if (type(i) != L::ASSERT_START) return 0;
      const std::size_t next = type(i + 1);
      if (next == L::NEWLINE || next == antlr4::Token::EOF) return 0;
      std::size_t end = next_line_break[i + 1];
      if (end == n) return 0;
      while (type(end) == L::NEWLINE) ++end;
      return end;
    };
    AssertionGroups groups;
    std::size_t until_check = 1;  // at the start, as a parser does on entering its first rule
    for (std::size_t i = 0; type(i) != antlr4::Token::EOF;) {
      if (--until_check == 0) {
        until_check = 4096;
        if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
      }
      std::size_t end = statement_end(i);
      if (end == 0) {
        ++i;
        continue;
      }
      std::string block;
      while (end != 0) {
        for (std::size_t j = i; j < end; ++j) block += t[j]->getText();
        i = end;
        end = statement_end(i);
      }
      groups.push_back(line_form_group(block));
    }
    return groups;
  });
}

}  // namespace hotspots_lumora::languages
