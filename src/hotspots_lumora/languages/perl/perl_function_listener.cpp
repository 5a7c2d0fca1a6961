/*
 * Turns the subroutine declarations of a Perl tree into function records and, where the parse
 * allows it, attaches their arguments. enter_rule picks the nodes and hands each declaration to
 * enterFunction_declaration, which appends through add_perl_function and then completes the record
 * it has just added.
 */
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"

#include <memory>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/perl/perl_method_arguments_extractor.hpp"

namespace hotspots_lumora::languages {

using P = generated::PerlParser;

void add_perl_function(std::vector<FunctionDefinition>& functions, P::Function_declarationContext* ctx) {
  auto* scope = ctx->function_scope();
  antlr4::tree::ParseTree* name = ctx->function_name();
  // A declaration holds either an ordinary name or a special one, so the second is asked for only
  // when the first is missing.
  if (name == nullptr) name = ctx->special_sub_name();
  if (name == nullptr || scope == nullptr || scope->function_body() == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions.emplace_back(function_name_text(name), start, end, function_body_text(scope->function_body()));
  set_columns(functions.back(), ctx);
}

void PerlFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  const std::size_t before = functions_.size();
  add_perl_function(functions_, ctx);
  // An unchanged size means the declaration was dropped; going on would attach its arguments to
  // the previous function's record, or call back() on an empty vector.
  if (functions_.size() == before || !clean_parse_ || !stands_on_own_lines(ctx)) return;
  arguments::PerlMethodArgumentsExtractor extractor;
  walk_tree(extractor, ctx);
  functions_.back().scannedArguments =
      std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
}

bool PerlFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleTop_level_block_statement:
      return true;
    default:
      return false;
  }
}

}  // namespace hotspots_lumora::languages
