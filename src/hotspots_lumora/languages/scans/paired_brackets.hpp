#pragma once

// Whether a definition's tokens, read again on their own, meet the same brackets: for scans
// that hand what they read of a definition to a measure that parses its lines alone.

#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/prediction/balanced_blocks.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

// Whether the tokens below the node pair every bracket ((), [], {}) among themselves and hold
// no closer the pre-pass supplied and none `refuses` takes (a directive, say), visited in text
// order: a parse of the node's lines on their own then meets the same brackets, with nothing
// for its pre-pass to close.
template <class Refuses>
bool pairs_brackets_alone(antlr4::tree::ParseTree* node, Refuses&& refuses) {
  std::vector<antlr4::tree::ParseTree*> stack{node};
  std::vector<char> open;
  // False where the token breaks the pairing.
  const auto pairs = [&](const antlr4::Token* token) {
    if (is_supplied_closer(token) || refuses(*token)) return false;
    if (token->getStartIndex() != token->getStopIndex()) return true;  // brackets are one character
    const std::string text = token->getText();
    if (text.size() != 1) return true;
    const char c = text[0];
    if (c == '(' || c == '[' || c == '{') {
      open.push_back(c == '(' ? ')' : c == '[' ? ']' : '}');
    } else if (c == ')' || c == ']' || c == '}') {
      if (open.empty() || open.back() != c) return false;
      open.pop_back();
    }
    return true;
  };
  while (!stack.empty()) {
    auto* current = stack.back();
    stack.pop_back();
    if (!is_terminal(current)) {
      for (auto it = current->children.rbegin(); it != current->children.rend(); ++it) stack.push_back(*it);
      continue;
    }
    bool paired = true;
    visit_read_tokens(static_cast<antlr4::tree::TerminalNode*>(current)->getSymbol(),
                      [&](const antlr4::Token* t) { paired = paired && pairs(t); });
    if (!paired) return false;
  }
  return open.empty();
}

}  // namespace hotspots_lumora::languages
