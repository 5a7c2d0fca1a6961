/*
 * Gathers a Python file's functions and self fields in one walk of the full grammar's tree.
 * enter_rule and exit_rule pass each definition to enterFuncdef and exitFuncdef, which share
 * open_functions_: while it holds a name, further definitions are ignored. Results pile up in the
 * members, so getFields is complete only once the walk has ended.
 */
#include "hotspots_lumora/languages/python/python3_cohesion_properties_listener.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/listener_text.hpp"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/python/python_body_text.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::Python3Parser;

namespace {

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_dunder(const std::string& name) { return name.starts_with("__") && name.ends_with("__"); }

}  // namespace

void add_self_assignments(std::string_view text, std::set<std::string>& names) {
  constexpr std::string_view kSelf = "self.";
  std::size_t from = 0;
  while ((from = text.find(kSelf, from)) != std::string_view::npos) {
    std::size_t end = from + kSelf.size();
    while (end < text.size() && is_word_char(text[end])) ++end;
    std::size_t at = end;
    while (at < text.size() && is_space(text[at])) ++at;
    // At least one word character must follow the dot, and only blanks may stand before the "=":
    // "self.n += 1" and "self.a[0] = 1" add nothing.
    if (end > from + kSelf.size() && at < text.size() && text[at] == '=') {
      names.emplace(text.substr(from, end - from));
      // Resuming behind the "=" lets chains count: "self.a = self.b = 0" adds self.a, then self.b.
      from = at + 1;
    } else {
      // One step only, since a match may begin inside the rejected text: "self.self.x = 1" fails
      // at 0 but adds self.x from 5.
      ++from;
    }
  }
}

void Python3CohesionPropertiesListener::enterFuncdef(P::FuncdefContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* name_token = ctx->NAME();
  auto* suite = ctx->suite();
  if (name_token == nullptr || suite == nullptr) return;
  std::string name = name_token->getText();
  const std::string suite_text = node_text(suite);
  if (name == "__init__") {
    add_self_assignments(suite_text, instance_members_);
    // Returning before the push leaves open_functions_ empty, so functions nested in __init__ are
    // recorded as outer ones; the same holds for other dunders.
    return;
  }
  if (is_dunder(name)) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(name, start, end, python::trimmed_body(suite_text));
  set_columns(functions_.back(), ctx);
  // The move comes last because the recorded function needs the name first.
  open_functions_.push_back(std::move(name));
}

void Python3CohesionPropertiesListener::exitFuncdef(P::FuncdefContext* ctx) {
  // Only a nested function bearing the enclosing function's own name closes it early.
  if (open_functions_.empty()) return;
  if (auto* name = ctx->NAME(); name != nullptr && open_functions_.back() == name->getText()) {
    open_functions_.pop_back();
  }
}

std::vector<Field> Python3CohesionPropertiesListener::getFields() const {
  std::vector<Field> fields;
  fields.reserve(instance_members_.size());
  for (const auto& name : instance_members_) fields.emplace_back(name, Field::Origin::instanceMember);
  return fields;
}

bool Python3CohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFuncdef) enterFuncdef(static_cast<P::FuncdefContext*>(ctx));
  return !python::holds_no_definition(ctx->getRuleIndex());
}

void Python3CohesionPropertiesListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFuncdef) exitFuncdef(static_cast<P::FuncdefContext*>(ctx));
}

}  // namespace hotspots_lumora::languages::cohesion
