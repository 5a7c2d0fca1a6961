#pragma once

// What every function scan's listener is: a listener of its grammar's tree (a table,
// front_end/rule_switch.hpp) that gathers the text's functions in the order found, and notes
// whether the parse behind the tree was clean (only a clean parse may hand the arguments the
// scan read of a function on to the argument measure).

#include <cstddef>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/front_end/scope_contexter.hpp"

namespace hotspots_lumora::languages {

class FoundFunctions {
 public:
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The function `name` over the lines and columns of `ctx`, with `body` as its text.
  FunctionDefinition& add_function(
      const antlr4::ParserRuleContext* ctx, std::string name, std::string body,
      FunctionDefinition::FunctionTypes kind = FunctionDefinition::FunctionTypes::Unknown) {
    return languages::add_function(functions_, ctx, std::move(name), std::move(body), kind);
  }

 protected:
  std::vector<FunctionDefinition> functions_;
  bool clean_parse_ = false;
};

template <class Self, class BaseListener, class ParserT>
class FunctionListener : public SwitchedListener<Self, BaseListener>, public FoundFunctions {
 public:
  using Parser = ParserT;
};

namespace function_listener_detail {

template <auto Name, auto Scope>
struct EnterScope {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* ctx) {
    if (auto* name = rule_switch_detail::part_of<Name>(ctx)) (listener.*Scope).enterScope(node_text(name));
  }
};
template <auto Name, auto Scope>
struct LeaveScope {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* ctx) {
    if (rule_switch_detail::part_of<Name>(ctx) != nullptr) (listener.*Scope).leaveScope();
  }
};

}  // namespace function_listener_detail

// A node of `Rule` (a class, a test group) inside which the walk is in a scope of the
// listener's member `Scope` (a ScopeContexter), named by the text of the node's part `Name` (an
// accessor of its context); a node whose name the parse lost opens none.
template <std::size_t Rule, auto Name, auto Scope, auto Below = true>
using NamedScope = RulePart<RuleSet<Rule>, Below, function_listener_detail::EnterScope<Name, Scope>,
                            function_listener_detail::LeaveScope<Name, Scope>>;

}  // namespace hotspots_lumora::languages
