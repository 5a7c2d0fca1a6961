#include "hotspots_lumora/languages/apex/apex_listeners.hpp"

namespace hotspots_lumora::languages {

using P = generated::ApexParser;

void ApexMethodListener::read(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  // A property's body is all its accessors together, without the property's own braces.
  antlr4::ParserRuleContext* body = ctx->getters_and_or_setter();
  if (body == nullptr) body = ctx->function_body();
  if (body == nullptr) return;
  auto& added = add_function(ctx, function_name_text(name), function_body_text(body));
  if (clean_parse_ && stands_on_own_lines(ctx)) {
    added.scannedArguments = arguments::arguments_below<arguments::ApexMethodArgumentsExtractor>(ctx);
  }
}

}  // namespace hotspots_lumora::languages
