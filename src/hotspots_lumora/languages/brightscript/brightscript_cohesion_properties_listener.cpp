/*
 * Records each member access the walk enters as a field, keeping no state here beyond what
 * add_field collects.
 */
#include "hotspots_lumora/languages/brightscript/brightscript_cohesion_properties_listener.hpp"

#include <stdexcept>


namespace hotspots_lumora::languages::cohesion {

using P = generated::BrightScriptParser;

void BrightScriptCohesionPropertiesListener::read_member(P::Member_dataContext* ctx) {
  auto* name = ctx->member_data_name();
  // Thrown before add_field runs, so a nameless access adds no field.
  if (name == nullptr) throw std::runtime_error("A BrightScript member access without a member name");
  add_field(node_text(name));
}

}  // namespace hotspots_lumora::languages::cohesion
