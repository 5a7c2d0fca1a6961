/*
 * Sorts each function declaration the walk reaches into a field or a function for cohesion,
 * dropping constructors.
 */
#include "hotspots_lumora/languages/java/java_cohesion_properties_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

bool read_as_field(std::string_view name, int start_line, int end_line) {
  // An accessor spans at most three lines.
  return (name.starts_with("get") || name.starts_with("set")) && end_line - start_line < 3;
}

void JavaCohesionPropertiesListener::read_function(Parser::Function_declarationContext* ctx) {
  auto* name_node = ctx->function_name();
  if (name_node == nullptr) return;
  std::string name = function_name_text(name_node);
  if (!current_class_.empty() && current_class_ == name) return;  // a constructor
  if (read_as_field(name, first_line(ctx), last_line(ctx))) {
    add_field(std::move(name), Field::Origin::plainAccessor);
    return;
  }
  // Looked at only after the accessor check, so a short getter without a body still counts as a
  // field.
  auto* body = ctx->function_body();
  if (body == nullptr) return;
  functions_.add_function(ctx, std::move(name), function_body_text(body));
}

}  // namespace hotspots_lumora::languages::cohesion
