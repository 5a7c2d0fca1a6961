#include "hotspots_lumora/languages/visualbasic/visualbasic_cohesion_properties_listener.hpp"

#include <array>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/visualbasic/visualbasic_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::VisualBasicParser;

namespace {

// Constructors, finalizers and the usual framework overrides share no state on purpose.
bool is_excluded(std::string_view name) {
  constexpr std::array<std::string_view, 4> excluded{"New", "Finalize", "Dispose", "ToString"};
  for (auto e : excluded) {
    if (name == e) return true;
  }
  return false;
}

}  // namespace

void VisualBasicCohesionPropertiesListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = node_text(name_node);
  if (is_excluded(name)) return;
  if (auto* scope = ctx->function_scope()) {
    const auto [start, end] = function_lines(ctx);
    functions_.emplace_back(std::move(name), start, end, function_body_text(scope));
    return;
  }
  if (ctx->property_scope() != nullptr) fields_.emplace_back(std::move(name), Field::Origin::plainAccessor);
}

void VisualBasicCohesionPropertiesListener::enterInstance_variable_name(P::Instance_variable_nameContext* ctx) {
  if (auto* id = ctx->ID()) fields_.emplace_back(id->getText(), Field::Origin::instanceMember);
}

bool VisualBasicCohesionPropertiesListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleInstance_variable_name:
      enterInstance_variable_name(static_cast<P::Instance_variable_nameContext*>(ctx));
      return false;
    case P::RuleInstance_variables:
    case P::RuleSimple_property:
    case P::RuleInstance_variable:
    case P::RuleInstance_variable_list:
      return true;
    default:
      return visualbasic_holds_declarations(ctx->getRuleIndex());
  }
}

}  // namespace hotspots_lumora::languages::cohesion
