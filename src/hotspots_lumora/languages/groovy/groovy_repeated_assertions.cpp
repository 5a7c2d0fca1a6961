#include "hotspots_lumora/languages/groovy/groovy_repeated_assertions.hpp"

#include <cstddef>
#include <string>
#include <vector>

#include "GroovyConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/groovy/groovy_lexers.hpp"
#include "hotspots_lumora/languages/groovy/groovy_words.hpp"
#include "hotspots_lumora/languages/lexing/word_case.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

AssertionGroups groovy_assertion_groups(std::string_view text) {
  using L = generated::GroovyConsecutiveAssertionsLexer;
  // Every run starts with the word, so a body without it (most code that is not a test) needs
  // no lexing. Interruption and runaway nesting are still answered as a lexed body would.
  if (!holds_word(text, word_spellings<groovy::kAssertionStarts<L>>().front()) && bracket_nesting_within(text)) {
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    return {};
  }
  // A statement ends at its line break; the blank lines after it are its own, and a run's
  // group keeps its lines as written.
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> t = lex_groovy_assertions(chars);
  return statement_run_groups<std::u32string>(
      t.size(), L::NEWLINE, [&t](std::size_t i) { return t[i].type; },
      [](std::size_t type) { return type == L::ASSERT_START; },
      [&](std::size_t j, std::u32string& block) { block.append(chars, t[j].start, t[j].stop + 1 - t[j].start); },
      [](const std::u32string& block) { return antlrcpp::utf32_to_utf8(block); },
      StatementRunForm{.terminator_runs = true, .group = line_form_group});
}

}  // namespace hotspots_lumora::languages
