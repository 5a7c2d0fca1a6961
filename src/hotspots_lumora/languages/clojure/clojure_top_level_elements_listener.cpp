/*
 * Turns a walk over the Clojure parse tree into a list of function records. The walk asks
 * enter_rule about a node; the answer says whether to go below it, and the handlers it calls
 * append to functions_ on the way. A record form also opens a name scope on entry that exit_rule
 * closes, so methods met in between get the record's name as prefix.
 */
#include "hotspots_lumora/languages/clojure/clojure_top_level_elements_listener.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ClojureNamedElementsParser;

namespace {

// Lines and columns come from the whole element, but the body text from its forms alone, so the
// head is not part of the body.
void record(std::vector<FunctionDefinition>& functions, std::string name, antlr4::ParserRuleContext* element,
            antlr4::tree::ParseTree* forms) {
  const auto [start, end] = function_lines(element);
  functions.emplace_back(std::move(name), start, end, node_text(forms));
  set_columns(functions.back(), element);
}


// The name of a definition: its own, or the first branch's when a reader conditional chooses it.
P::NameContext* definition_name(P::Defined_top_level_elementContext* ctx) {
  if (auto* name = ctx->name()) return name;
  auto* conditional = ctx->conditional_name();
  // An empty branch list has to be ruled out before branch 0 is read.
  if (conditional == nullptr || conditional->conditional_branch().empty()) return nullptr;
  return conditional->conditional_branch(0)->name();
}

}  // namespace

void ClojureTopLevelElementsListener::enterDefined_top_level_element(P::Defined_top_level_elementContext* ctx) {
  auto* name = definition_name(ctx);
  auto* forms = ctx->forms();
  // A parse that recovered from a syntax error can leave either part out; such a definition yields
  // no record.
  if (name == nullptr || forms == nullptr) return;
  record(functions_, function_name_text(name), ctx, forms);
}

void ClojureTopLevelElementsListener::enterDefrecord_form(P::Defrecord_formContext* ctx) {
  if (ctx->name() != nullptr) scopes_.enterScope(node_text(ctx->name()));
}

void ClojureTopLevelElementsListener::exitDefrecord_form(P::Defrecord_formContext* ctx) {
  // Must test the same condition as the enter handler, or a nameless record would close a scope it
  // never opened.
  if (ctx->name() != nullptr) scopes_.leaveScope();
}

void ClojureTopLevelElementsListener::enterImplemented_method(P::Implemented_methodContext* ctx) {
  auto* name = ctx->name();
  auto* forms = ctx->implemented_method_forms();
  if (name == nullptr || forms == nullptr) return;
  // With scope `Circle` open, a method `area` is recorded as `Circle.area`.
  record(functions_, scopes_.scopedName(function_name_text(name)), ctx, forms);
}

bool ClojureTopLevelElementsListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleImplemented_methods:
    // The branches of a top-level reader conditional hold top-level elements.
    case P::RuleReader_conditional_form:
    case P::RuleConditional_branch_form:
    case P::RuleSpliced_elements:
    case P::RuleSpliced_element:
      return true;
    case P::RuleDefined_top_level_element:
      enterDefined_top_level_element(static_cast<P::Defined_top_level_elementContext*>(ctx));
      // Not descending keeps a definition nested in the body from becoming a record of its own.
      return false;
    case P::RuleDefrecord_form:
      enterDefrecord_form(static_cast<P::Defrecord_formContext*>(ctx));
      return true;
    case P::RuleImplemented_method:
      enterImplemented_method(static_cast<P::Implemented_methodContext*>(ctx));
      return false;
    default:
      return false;
  }
}

void ClojureTopLevelElementsListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleDefrecord_form) exitDefrecord_form(static_cast<P::Defrecord_formContext*>(ctx));
}

}  // namespace hotspots_lumora::languages
