#pragma once

// A hand-written measure lexer that lexes a text in one call (no token source in front of a
// parser) held to its generated lexer, token for token: type, span and line, the column too
// where `columns`, and the same refusal of runaway nesting.

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "support/fast_path_register.hpp"
#include "support/token_outcomes.hpp"

namespace vx_test::fast_paths {

template <class Generated, class Lex>
Entry hand_lexer(Entry e, Lex lex, bool columns) {
  e.role = Role::lexer;
  e.fast = [lex, columns](const std::string& text) -> std::optional<Outcome> {
    return outcome_of([&] { return show(lex(text), columns); });
  };
  e.by_reference = [columns](const std::string& text) {
    return outcome_of([&] { return show(hotspots_lumora::languages::lex_tokens<Generated>(text, lexed), columns); });
  };
  e.stop_at_first_difference = true;
  return e;
}

}  // namespace vx_test::fast_paths
