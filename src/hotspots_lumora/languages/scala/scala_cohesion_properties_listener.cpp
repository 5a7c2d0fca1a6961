#include "hotspots_lumora/languages/scala/scala_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

using P = generated::ScalaParser;

void ScalaCohesionPropertiesListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  // An abstract def is no function here either: it would dilute the class's cohesion with a
  // member that uses nothing.
  if (name == nullptr || !scala_declares_body(ctx)) return;
  add_scala_function(functions_.getFunctions(), ctx, node_text(name), scala_function_body(ctx));
}

void ScalaCohesionPropertiesListener::addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                              P::Function_bodyContext* body) {
  if (name == nullptr || body == nullptr) return;
  add_scala_function(functions_.getFunctions(), ctx, node_text(name), node_text(body));
}

}  // namespace hotspots_lumora::languages::cohesion
