#pragma once

// How every function listener takes names, bodies and lines from parse-tree nodes.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/rule_children.hpp"

namespace hotspots_lumora::languages {

// The texts of every terminal below the node (error nodes and tokens conjured by error
// recovery included), in order, with nothing between them. Iterative: safe at any depth.
std::string node_text(antlr4::tree::ParseTree* node);
void append_node_text(antlr4::tree::ParseTree* node, std::string& out);

// The same leaving out every subtree of the rule `skipped_rule`.
std::string node_text_outside(antlr4::tree::ParseTree* node, std::size_t skipped_rule);

// The node text, unchanged.
std::string function_name_text(antlr4::tree::ParseTree* node);

// The node text with every line feed removed (carriage returns stay).
std::string function_body_text(antlr4::tree::ParseTree* node);

// A node below a body whose function_body_text is known already.
struct KnownBodyText {
  antlr4::tree::ParseTree* node;
  std::string_view text;
};

// While it stands, function_body_text(node) answers a node below `root` whose text it took before
// from what it kept instead of reading the subtree's tokens again: the two listeners of a
// paired walk (a function scan and the cohesion measure beside it) each take the bodies of the
// same functions. Only nodes of the walked tree are kept, and only while it is walked (it lives
// that long), so no node freed meanwhile can answer for another. A scope inside another keeps
// its own texts for its own walk.
class BodyTextsOfWalk {
 public:
  explicit BodyTextsOfWalk(const antlr4::tree::ParseTree* root);
  ~BodyTextsOfWalk();
  BodyTextsOfWalk(const BodyTextsOfWalk&) = delete;
  BodyTextsOfWalk& operator=(const BodyTextsOfWalk&) = delete;

  struct Kept;

 private:
  Kept* kept_;
  Kept* outer_;
};

// The same text where the texts of some nodes below `node` were taken before (the bodies of
// the functions an enclosing function holds): each of `known`, in the order a walk of the
// tree meets them, stands for its node's subtree instead of a walk of it. The walk looks only
// for the next entry: one it never meets leaves those after it unused, the text the same.
std::string function_body_text(antlr4::tree::ParseTree* node, std::span<const KnownBodyText> known);

// The line of the token's last character that is not a blank or line break: a string over
// several lines ends where its closing quote stands, while a line-end token (a line break and
// the next line's indentation, say) stays on the line it ends. Its start line when it holds
// nothing else.
int token_last_line(const antlr4::Token* token);

// Line of the node's first token, and the line where its last token ends (token_last_line):
// a function whose body ends in a string over several lines ends where the string does.
int first_line(const antlr4::ParserRuleContext* node);
int last_line(const antlr4::ParserRuleContext* node);
inline std::pair<int, int> function_lines(const antlr4::ParserRuleContext* node) {
  return {first_line(node), last_line(node)};
}

// Characters into its line where the node's first token begins, and where its last token ends
// (exclusive); -1 when unknown or when the last token spans lines.
int first_column(const antlr4::ParserRuleContext* node);
int last_column_end(const antlr4::ParserRuleContext* node);

// Records where the node's text begins and ends within its lines on `definition`; an end the
// listener moved to another line than the node's last token (a one-line body carried on by
// brackets, say) stays unknown, and so does such a start.
inline void set_columns(FunctionDefinition& definition, const antlr4::ParserRuleContext* node) {
  definition.startColumn = first_line(node) == definition.startLine ? first_column(node) : -1;
  definition.endColumn = last_line(node) == definition.endLine ? last_column_end(node) : -1;
}

// Adds to `functions` the function `name` over the lines and columns of `node`, with `body` as
// its text.
inline FunctionDefinition& add_function(
    std::vector<FunctionDefinition>& functions, const antlr4::ParserRuleContext* node, std::string name,
    std::string body, FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown) {
  const auto [start, end] = function_lines(node);
  auto& added = functions.emplace_back(std::move(name), start, end, std::move(body), kind);
  set_columns(added, node);
  return added;
}

// Whether a token below the node was made up by error recovery (a missing name, say) rather
// than read from the text: such a node names nothing, so no scope should carry its text.
bool holds_conjured_token(antlr4::tree::ParseTree* node);

// Whether the pre-pass closed an opener inside `node` (unmatched_openers.hpp): the text of its
// lines alone is then not certain to be read the same way.
bool holds_supplied_closer(antlr4::tree::ParseTree* node);

// True when the lines from the node's first token to its last hold only blanks besides it,
// or, before it on its first line, only words `may_lead` accepts (modifiers that a parse of
// those lines on their own reads as filler), each followed by a blank. The argument measure
// parses exactly a function's lines on their own; a comment's end or a neighbour's tokens on
// them could make that parse read something else, so only a function that stands on its own
// lines may hand the scan's reading of its arguments to that measure. With `separator_may_follow`,
// one ',' or ';' may follow it on its last line (a method of an object, a statement's end):
// on those lines alone it is read as a plain token after the node.
bool stands_on_own_lines(const antlr4::ParserRuleContext* node, bool (*may_lead)(std::u32string_view word) = nullptr,
                         bool separator_may_follow = false);

}  // namespace hotspots_lumora::languages
