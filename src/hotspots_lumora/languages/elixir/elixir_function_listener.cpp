#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"

#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ElixirParser;

namespace {

// The definition's one body, found by rule index: the generated accessor tries a dynamic cast
// on every child before it, a cost paid for every definition of every file. A definition
// written as a call holds its one-line body inside the parentheses.
antlr4::ParserRuleContext* body_of(antlr4::ParserRuleContext* ctx) {
  for (antlr4::tree::ParseTree* child : ctx->children) {
    if (is_terminal(child)) continue;
    auto* rule = static_cast<antlr4::ParserRuleContext*>(child);
    if (rule->getRuleIndex() == P::RuleBody || rule->getRuleIndex() == P::RuleCall_body) return rule;
  }
  return nullptr;
}

// Whether the text of a definition can hold a template: only a "~H" opens one. Below a
// definition the walk looks for templates alone, and nearly every definition holds none: its
// nodes, most of the tree, need no visit then. Where the text cannot be read, it may.
bool may_hold_template(const antlr4::ParserRuleContext* ctx) {
  if (ctx->start == nullptr || ctx->stop == nullptr) return true;
  const auto* chars = dynamic_cast<const LenientInputStream*>(ctx->start->getInputStream());
  if (chars == nullptr) return true;
  const std::u32string_view text = chars->text();
  const std::size_t from = ctx->start->getStartIndex();
  const std::size_t to = ctx->stop->getStopIndex();
  if (to < from || to >= text.size()) return true;
  return text.substr(from, to - from + 1).find(U"~H") != std::u32string_view::npos;
}

}  // namespace

FunctionDefinition* ElixirFunctionListener::recordFunctionFor(const std::string& name, antlr4::ParserRuleContext* body,
                                                              antlr4::ParserRuleContext* definition) {
  if (body == nullptr) return nullptr;
  const auto [start, end] = function_lines(definition);
  functions_.emplace_back(name, start, end, function_body_text(body));
  set_columns(functions_.back(), definition);
  return &functions_.back();
}

void ElixirFunctionListener::enter_function(P::FunctionContext* ctx) {
  template_below_ = may_hold_template(ctx);
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  if (recordFunctionFor(function_name_text(name), body_of(ctx), ctx) != nullptr) being_parsed_ = functions_.size() - 1;
}

void ElixirFunctionListener::enter_heex_template(P::Heex_templateContext* ctx) {
  if (!being_parsed_) return;
  functions_[*being_parsed_].addEmbeddedTemplate({first_line(ctx), last_line(ctx)});
}

void ElixirFunctionListener::enter_unit_test(P::Unit_testContext* ctx) {
  auto* name = ctx->unit_test_name();
  if (name == nullptr) return;
  recordFunctionFor(function_name_text(name), body_of(ctx), ctx);
}

}  // namespace hotspots_lumora::languages
