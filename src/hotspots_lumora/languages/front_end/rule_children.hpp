#pragma once

// The children of a rule's context that are contexts of a given rule, as a generated accessor
// (`ctx->function_name()`, `ctx->statement(2)`, `ctx->statement()`) returns them, and the test
// that tells a token or error node from a rule context. The generated accessors are rewritten
// to these (cmake/AntlrFixup.cmake), and listeners call them directly.
//
// The runtime's own lookup tests each child with two dynamic_casts to the generated context
// class. A cast that fails walks the child's class chain comparing type names, and the names of
// a grammar's contexts share their long namespace-and-parser prefix, so every comparison reads it
// through: listeners that ask a context for several of its parts paid that for every child at
// each question. Every context of a rule is of the rule's context class (or of one of its
// labelled alternatives, which derive from it), so a child is one of them exactly when it is a
// rule context with that rule's index.

#include <cstddef>
#include <typeinfo>
#include <vector>

#include <antlr4-runtime.h>
#include <tree/ErrorNodeImpl.h>
#include <tree/TerminalNodeImpl.h>

#include "hotspots_lumora/languages/front_end/block_error_node.hpp"

namespace hotspots_lumora::languages {

// True for token and error nodes (the only node classes a parse makes besides rule contexts),
// without a dynamic_cast. Each class has exactly one type_info object in the program, so
// comparing addresses suffices (type_info's operator== falls back to comparing names, which
// showed in profiles).
inline bool is_terminal(antlr4::tree::ParseTree* node) {
  const std::type_info* type = &typeid(*node);
  return type == &typeid(antlr4::tree::TerminalNodeImpl) || type == &typeid(BlockErrorNode) ||
         type == &typeid(antlr4::tree::ErrorNodeImpl);
}

// The `i`-th child of `parent` that is a context of `rule`, as `Context` (that rule's context
// class); null if it has fewer.
template <class Context>
Context* rule_child(antlr4::ParserRuleContext* parent, std::size_t rule, std::size_t i = 0) {
  for (antlr4::tree::ParseTree* child : parent->children) {
    if (is_terminal(child)) continue;
    auto* context = static_cast<antlr4::ParserRuleContext*>(child);
    if (context->getRuleIndex() == rule && i-- == 0) return static_cast<Context*>(context);
  }
  return nullptr;
}

// Every child of `parent` that is a context of `rule`, in order.
template <class Context>
std::vector<Context*> rule_children(antlr4::ParserRuleContext* parent, std::size_t rule) {
  std::vector<Context*> out;
  for (antlr4::tree::ParseTree* child : parent->children) {
    if (is_terminal(child)) continue;
    auto* context = static_cast<antlr4::ParserRuleContext*>(child);
    if (context->getRuleIndex() == rule) out.push_back(static_cast<Context*>(context));
  }
  return out;
}

}  // namespace hotspots_lumora::languages
