#pragma once

// How every function listener takes names, bodies and lines from parse-tree nodes.

#include <string>
#include <utility>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

// The texts of every terminal below the node (error nodes and tokens conjured by error
// recovery included), in order, with nothing between them. Iterative: safe at any depth.
std::string node_text(antlr4::tree::ParseTree* node);
void append_node_text(antlr4::tree::ParseTree* node, std::string& out);

// The node text, unchanged.
std::string function_name_text(antlr4::tree::ParseTree* node);

// The node text with every line feed removed (carriage returns stay).
std::string function_body_text(antlr4::tree::ParseTree* node);

// Line of the node's first token, and of its last token (where that token begins).
int first_line(const antlr4::ParserRuleContext* node);
int last_line(const antlr4::ParserRuleContext* node);
inline std::pair<int, int> function_lines(const antlr4::ParserRuleContext* node) {
  return {first_line(node), last_line(node)};
}

// True for token and error nodes, without a dynamic_cast.
bool is_terminal(antlr4::tree::ParseTree* node);

}  // namespace hotspots_lumora::languages
