#include "hotspots_lumora/languages/go/go_function_listener.hpp"

namespace hotspots_lumora::languages {

bool add_go_function(std::vector<FunctionDefinition>& functions,
                     generated::GoParser::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // Error recovery can leave a declaration whose name or scope matched no token: no function.
  if (name == nullptr || scope == nullptr || name->ID() == nullptr || scope->children.empty()) return false;
  add_function(functions, ctx, function_name_text(name), function_body_text(scope));
  return true;
}

}  // namespace hotspots_lumora::languages
