/*
 * Sorts each C# function declaration the cohesion walk meets into a field, a function or nothing,
 * comparing its name with the class name the walk keeps in current_class_.
 */
#include "hotspots_lumora/languages/csharp/csharp_cohesion_properties_listener.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

namespace {

// The declaration's text, modifiers and return type included, begins with get or set.
bool starts_like_accessor(antlr4::ParserRuleContext* ctx) {
  const std::string text = node_text(ctx);
  return text.starts_with("get") || text.starts_with("set");
}

// Spans at most three lines.
bool is_short(const antlr4::ParserRuleContext* ctx) { return last_line(ctx) - first_line(ctx) < 3; }

}  // namespace

void CSharpCohesionPropertiesListener::read_function(Parser::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = function_name_text(name_node);
  if (!current_class_.empty() && current_class_ == name) return;  // a constructor
  if (starts_like_accessor(ctx) && is_short(ctx)) {
    add_field(std::move(name), Field::Origin::plainAccessor);
    return;
  }
  auto* definition = ctx->full_method_definition();
  if (definition == nullptr) return;
  antlr4::tree::ParseTree* body = definition->expression_body_definition();
  if (body == nullptr) body = definition->function_body();
  // A declaration with neither kind of body adds nothing.
  if (body == nullptr) return;
  functions_.add_function(ctx, std::move(name), function_body_text(body));
}

}  // namespace hotspots_lumora::languages::cohesion
