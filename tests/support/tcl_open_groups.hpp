#pragma once

// For the Tcl scans, whose tables read a text that ends inside groups (one being typed) as if
// it ended with their closing braces: how many groups that is, and the tree the generated
// parser gives the text so closed, without those braces, to compare with the scan's tree of
// the text as it stands.

#include <cstddef>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"

namespace vx_test {

inline std::size_t tcl_groups_open_at_end(const std::string& text) {
  hotspots_lumora::languages::ParseLock lock;
  hotspots_lumora::languages::LenientInputStream input(text);
  hotspots_lumora::languages::tcl::TclTextLexer lexer(&input);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  std::vector<std::size_t> types;
  for (antlr4::Token* token : tokens.getTokens()) types.push_back(token->getType());
  return hotspots_lumora::languages::tcl::TclCommentViability(types).open_at_end();
}

// `tree` (rules and terminals as rule_tree prints them, then " errors N") without its error
// count and without its last `closers` terminals "}".
// Where the parse recovered at the end, the end of input it matched in each open rule is
// left out too.
inline std::string without_closers_at_end(std::string tree, std::size_t closers) {
  if (const std::size_t errors = tree.rfind(" errors "); errors != std::string::npos) tree.resize(errors);
  for (std::size_t at; (at = tree.find(" <EOF>")) != std::string::npos;) tree.erase(at, 6);
  for (std::size_t at; (at = tree.find("[<EOF>")) != std::string::npos;) tree.erase(at + 1, 5);
  for (std::size_t at = tree.size(); closers > 0 && at-- > 0;) {
    const bool alone = tree[at] == '}' && at > 0 && (tree[at - 1] == ' ' || tree[at - 1] == '[') &&
                       (at + 1 == tree.size() || tree[at + 1] == ' ' || tree[at + 1] == ']');
    if (!alone) continue;
    const bool after_blank = tree[at - 1] == ' ';
    tree.erase(after_blank ? at - 1 : at, after_blank ? 2 : 1);
    if (after_blank) --at;
    --closers;
  }
  return tree;
}

// The tree the scan should give `text`: the generated parser's (`tree_of`), or where the text
// ends inside groups, that of the text closed at its end; where the scan leaves the choice of a
// construct running to the end to the engine, the generated parser's tree of the text as it
// stands is taken too. Returns the scan's tree and the one it matches (or the closed text's).
// Without `with_open_constructs` a text ending inside groups is not compared (token soups,
// where a choice left to the engine and one answered as in the closed text meet in one tree).
template <class TreeOf>
std::pair<std::string, std::string> tcl_expected_tree(const std::string& text, const std::string& predicted,
                                                      TreeOf&& tree_of, bool with_open_constructs = true) {
  const std::size_t open = tcl_groups_open_at_end(text);
  if (open == 0) return {predicted, tree_of(text)};
  if (!with_open_constructs) return {predicted, predicted};
  const std::string as_open = tree_of(text);
  if (predicted == as_open) return {predicted, as_open};
  return {without_closers_at_end(predicted, 0), without_closers_at_end(tree_of(text + std::string(open, '}')), open)};
}

}  // namespace vx_test
