/*
 * Turns each function declaration the walk reaches into a record of name, lines, body text and
 * columns, and sometimes its arguments. enter_rule steers the walk and enterFunction_declaration
 * builds the record.
 */
#include "hotspots_lumora/languages/apex/apex_method_listener.hpp"

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/apex/apex_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::ApexParser;

void ApexMethodListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  // A property's body is all its accessors together, without the property's own braces.
  antlr4::ParserRuleContext* body = ctx->getters_and_or_setter();
  if (body == nullptr) body = ctx->function_body();
  // A declaration with no name or no body adds no record.
  if (body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(function_name_text(name), start, end, function_body_text(body));
  // Works on the record just appended, so it must follow the emplace_back.
  set_columns(functions_.back(), ctx);
  if (clean_parse_ && stands_on_own_lines(ctx)) {
    arguments::ApexMethodArgumentsExtractor extractor;
    // The extractor does not skip function declarations but does skip bodies, so a walk from this
    // node reaches the parameters without going through the statements.
    walk_tree(extractor, ctx);
    functions_.back().scannedArguments =
        std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
  }
}

bool apex_declarations_below(std::size_t rule) {
  return rule == P::RuleTranslationunit || rule == P::RuleExpression || rule == P::RuleClass_declaration;
}

bool ApexMethodListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleFunction_declaration) {
    enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
    // Stops here even when no record was made, so nothing inside a function is listed separately.
    return false;
  }
  return apex_declarations_below(ctx->getRuleIndex());
}

}  // namespace hotspots_lumora::languages
