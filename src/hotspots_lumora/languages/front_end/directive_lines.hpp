#pragma once

// Where a definition starts when directive lines run into its head. An island scan lets a
// definition's head take every token back to the previous statement end, so a head that
// follows a preprocessor line (#elif B, the tail of an #if condition the scan does not read,
// #else in a grammar that allows it) or an Objective-C one (@end, @interface A : B) without
// a ';' or brace between them begins on that line, one or more lines too early. The function
// starts instead at the head's first token on a line after the last directive line: one kept
// in the head, or the one the listener saw last before the head.

#include <algorithm>
#include <cstddef>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

// A preprocessor token of the C-family scans: a lone '#' or a conditional's directive word
// (#elif where the lexer has a token for it).
template <class Parser>
bool is_preprocessor_token(const antlr4::Token& token) {
  const auto type = token.getType();
  if constexpr (requires { Parser::PRE_PROC_ELIF; }) {
    if (type == Parser::PRE_PROC_ELIF) return true;
  }
  if constexpr (requires { Parser::PRE_PROC_IN_PLACE; }) {
    if (type == Parser::PRE_PROC_IN_PLACE) return true;
  }
  return type == Parser::SHARP || type == Parser::PRE_PROC_IF || type == Parser::PRE_PROC_IFDEF ||
         type == Parser::PRE_PROC_IFNDEF || type == Parser::PRE_PROC_ELSE || type == Parser::PRE_PROC_ENDIF;
}

class DirectiveLines {
 public:
  // A directive seen by the walk outside every head (lines count from 1).
  void directive_at(std::size_t line) { last_ = std::max(last_, line); }

  // A node the walk passes by: a filler token that opens a directive line (`#`, `#else`), or a
  // condition the scan reads, whose line ends with its last token.
  template <class IsDirective>
  void filler(const antlr4::ParserRuleContext* node, IsDirective is_directive) {
    if (node->start != nullptr && is_directive(*node->start)) directive_at(node->start->getLine());
  }
  void condition(const antlr4::ParserRuleContext* node) {
    if (node->stop != nullptr) directive_at(node->stop->getLine());
  }

  // The first token of `head` (its tokens in order, iteratively) on a line after the last
  // directive line, counting the directives among its own tokens (`is_directive`); nullptr
  // when no directive line touches the head or no token of it lies after one.
  // Where every token of `head` lies on or before that line, `after` (the token that follows
  // the head, a definition's name) when it lies after it.
  template <class IsDirective>
  const antlr4::Token* head_start(antlr4::ParserRuleContext* head, IsDirective is_directive,
                                  const antlr4::Token* after = nullptr) const {
    if (head == nullptr || head->start == nullptr) return nullptr;
    std::vector<const antlr4::Token*> tokens;
    collect(head, tokens);
    std::size_t last = last_ >= head->start->getLine() ? last_ : 0;
    for (const auto* token : tokens)
      if (is_directive(*token)) last = std::max<std::size_t>(last, token->getLine());
    if (last == 0) return nullptr;
    for (const auto* token : tokens)
      if (token->getLine() > last && !is_directive(*token)) return token;
    return after != nullptr && after->getLine() > last ? after : nullptr;
  }

  // Moves the start of `definition` to `token` (its line and column), when there is one.
  static void start_at(FunctionDefinition& definition, const antlr4::Token* token) {
    if (token == nullptr) return;
    definition.startLine = static_cast<int>(token->getLine());
    definition.startColumn = static_cast<int>(token->getCharPositionInLine());
  }

  // Appends the tokens of the tree under `root` to `out`, in order, read without recursion.
  static void collect(antlr4::tree::ParseTree* root, std::vector<const antlr4::Token*>& out) {
    std::vector<antlr4::tree::ParseTree*> stack{root};
    while (!stack.empty()) {
      auto* node = stack.back();
      stack.pop_back();
      if (is_terminal(node)) {
        if (auto* symbol = static_cast<antlr4::tree::TerminalNode*>(node)->getSymbol(); symbol != nullptr)
          out.push_back(symbol);
        continue;
      }
      for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(*it);
    }
  }

 private:
  std::size_t last_ = 0;
};

}  // namespace hotspots_lumora::languages
