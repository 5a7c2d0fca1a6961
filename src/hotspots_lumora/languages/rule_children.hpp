#pragma once

// The children of a rule's context that are contexts of a given rule, as a generated accessor
// (`ctx->function_name()`, `ctx->statement(2)`, `ctx->statement()`) returns them.
//
// The runtime's own lookup tests each child with two dynamic_casts to the generated context
// class. A cast that fails walks the child's class chain comparing type names, and the names of
// a grammar's contexts share their long namespace-and-parser prefix, so every comparison reads it
// through: listeners that ask a context for several of its parts paid that for every child at
// each question. Every context of a rule is of the rule's context class (or of one of its
// labelled alternatives, which derive from it), so a child is one of them exactly when it is a
// rule context with that rule's index. Whether a child is a rule context at all is known by its
// class: a thread asks the runtime once per class it meets and keeps the answer.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

namespace rule_children_detail {

// The answers a thread has had: a slot per class, found by the address of its type_info, which
// is one for each class in the program. A class whose slot another took is asked again.
struct Kinds {
  static constexpr std::size_t kSlots = 256;
  const std::type_info* type[kSlots];
  bool rule[kSlots];
};
inline constinit thread_local Kinds kinds{};

}  // namespace rule_children_detail

// `child` as a rule context, or null for a terminal (a token, an error node).
inline antlr4::RuleContext* as_rule_context(antlr4::tree::ParseTree* child) {
  auto& kinds = rule_children_detail::kinds;
  const std::type_info* type = &typeid(*child);
  const std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % rule_children_detail::Kinds::kSlots;
  if (kinds.type[slot] != type) {
    kinds.rule[slot] = dynamic_cast<antlr4::RuleContext*>(child) != nullptr;
    kinds.type[slot] = type;
  }
  return kinds.rule[slot] ? static_cast<antlr4::RuleContext*>(child) : nullptr;
}

// The `i`-th child of `parent` that is a context of `rule`, as `Context` (that rule's context
// class); null if it has fewer.
template <class Context>
Context* rule_child(antlr4::ParserRuleContext* parent, std::size_t rule, std::size_t i) {
  for (antlr4::tree::ParseTree* child : parent->children) {
    auto* context = as_rule_context(child);
    if (context != nullptr && context->getRuleIndex() == rule && i-- == 0) return static_cast<Context*>(context);
  }
  return nullptr;
}

// Every child of `parent` that is a context of `rule`, in order.
template <class Context>
std::vector<Context*> rule_children(antlr4::ParserRuleContext* parent, std::size_t rule) {
  std::vector<Context*> out;
  for (antlr4::tree::ParseTree* child : parent->children) {
    auto* context = as_rule_context(child);
    if (context != nullptr && context->getRuleIndex() == rule) out.push_back(static_cast<Context*>(context));
  }
  return out;
}

}  // namespace hotspots_lumora::languages
