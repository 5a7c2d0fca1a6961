/*
 * Appends one record for each complete Perl subroutine declaration and adds its arguments when the
 * tree came from a clean parse. The append is a free function because the cohesion listener uses
 * it too, without the arguments.
 */
#include "hotspots_lumora/languages/perl/perl_listeners.hpp"

namespace hotspots_lumora::languages {

using P = generated::PerlParser;

void add_perl_function(std::vector<FunctionDefinition>& functions, P::Function_declarationContext* ctx) {
  auto* scope = ctx->function_scope();
  antlr4::tree::ParseTree* name = ctx->function_name();
  if (name == nullptr) name = ctx->special_sub_name();
  if (name == nullptr || scope == nullptr || scope->function_body() == nullptr) return;
  add_function(functions, ctx, function_name_text(name), function_body_text(scope->function_body()));
}

void PerlFunctionListener::read(P::Function_declarationContext* ctx) {
  const std::size_t before = functions_.size();
  add_perl_function(functions_, ctx);
  // The size comparison must come before back(), which is this declaration's record only if one
  // was appended.
  if (functions_.size() == before || !clean_parse_ || !stands_on_own_lines(ctx)) return;
  functions_.back().scannedArguments = arguments::arguments_below<arguments::PerlMethodArgumentsExtractor>(ctx);
}

}  // namespace hotspots_lumora::languages
