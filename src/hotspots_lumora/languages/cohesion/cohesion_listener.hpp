#pragma once

// What every cohesion listener is: a listener of its grammar's tree (a table,
// front_end/rule_switch.hpp) that gathers the fields of the text and its functions. The
// functions are the listener's own list, or, where cohesion reads the functions the scan finds,
// the function scan's listener walked inside it (`Functions`).

#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"

namespace hotspots_lumora::languages::cohesion {

template <class Self, class BaseListener, class ParserT, class Functions = FoundFunctions>
class CohesionListener : public SwitchedListener<Self, BaseListener> {
 public:
  using Parser = ParserT;

  std::vector<Field>& getFields() { return fields_; }
  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  void add_field(std::string name, Field::Origin origin = Field::Origin::instanceMember) {
    fields_.emplace_back(std::move(name), origin);
  }

 protected:
  std::vector<Field> fields_;
  Functions functions_;
};

namespace cohesion_listener_detail {

template <auto Name, Field::Origin Origin>
struct AddField {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* ctx) {
    if (auto* name = rule_switch_detail::part_of<Name>(ctx)) listener.add_field(node_text(name), Origin);
  }
};

template <auto Name, auto Kept>
struct KeepName {
  template <class L>
  static void act(L& listener, antlr4::ParserRuleContext* ctx) {
    if (auto* name = rule_switch_detail::part_of<Name>(ctx)) listener.*Kept = node_text(name);
  }
};

}  // namespace cohesion_listener_detail

// A node of `Rule` that declares a field named by the text of its part `Name` (an accessor of
// its context), where the parse left it one; the walk does not go below it.
template <std::size_t Rule, auto Name, Field::Origin Origin = Field::Origin::instanceMember>
using FieldNamedBy = RulePart<RuleSet<Rule>, false, cohesion_listener_detail::AddField<Name, Origin>>;

// A node of `Rule` (a class) whose part `Name` names what the listener's member `Kept` holds
// from then on, after the node too, until the next such node; the walk goes below it.
template <std::size_t Rule, auto Name, auto Kept>
using KeepsName = RulePart<RuleSet<Rule>, true, cohesion_listener_detail::KeepName<Name, Kept>>;

}  // namespace hotspots_lumora::languages::cohesion
