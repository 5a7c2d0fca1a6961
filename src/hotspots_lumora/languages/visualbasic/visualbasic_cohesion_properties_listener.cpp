/*
 * Turns one declaration of the parse tree into at most one entry for the cohesion measure: a
 * function when it has a function scope, a field when it has a property scope instead.
 */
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

void VisualBasicCohesionPropertiesListener::read_function(P::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = node_text(name_node);
  // Tested before the kind is known, so a property named "ToString" is left out of the fields too.
  if (is_excluded(name)) return;
  if (auto* scope = ctx->function_scope()) {
    const auto [start, end] = function_lines(ctx);
    functions_.getFunctions().emplace_back(std::move(name), start, end, function_body_text(scope));
    // The name has been moved from by now, so control must not reach the field case below.
    return;
  }
  // A declaration with neither scope adds nothing.
  if (ctx->property_scope() != nullptr) add_field(std::move(name), Field::Origin::plainAccessor);
}

}  // namespace hotspots_lumora::languages::cohesion
