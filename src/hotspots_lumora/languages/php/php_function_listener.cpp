#include "hotspots_lumora/languages/php/php_function_listener.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/php/php_method_arguments_extractor.hpp"

namespace hotspots_lumora::languages {

using P = generated::PHPParser;

namespace {

// The modifiers before a method, which its lines parsed on their own read as filler words.
bool modifier_word(std::u32string_view word) {
  for (const std::u32string_view modifier : {U"public", U"protected", U"private", U"static", U"final", U"abstract"}) {
    if (word == modifier) return true;
  }
  return false;
}

}  // namespace

bool php_declarations_below(std::size_t rule) {
  switch (rule) {
    case P::RuleTranslationunit:
    case P::RuleGlobal_expression:
    case P::RuleExpression:
    case P::RuleTop_level_block_statement:
    case P::RuleClass_block:
    case P::RuleClass_body:
      return true;
    default:
      return false;
  }
}

void PhpFunctionListener::add(antlr4::ParserRuleContext* ctx, std::string name, antlr4::tree::ParseTree* scope) {
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(std::move(name), start, end, function_body_text(scope));
  set_columns(functions_.back(), ctx);
  // A method's lines on their own parse as a function declaration after filler words, whose
  // parameters are the method's: the argument measure needs no parse of its own.
  if (clean_parse_ &&
      stands_on_own_lines(ctx, modifier_word)) {
    arguments::PHPMethodArgumentsExtractor extractor;
    walk_tree(extractor, ctx);
    functions_.back().scannedArguments =
        std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
  }
}

void PhpFunctionListener::enterClass_block(P::Class_blockContext* ctx) {
  if (auto* name = ctx->class_name()) class_scope_.enterScope(node_text(name));
}

void PhpFunctionListener::exitClass_block(P::Class_blockContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
}

void PhpFunctionListener::enterMember_function(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  add(ctx, class_scope_.scopedName(node_text(name)), scope);
}

// Never qualified: a declaration stands outside every class body, or in a block the grammar
// does not read as a class (a trait, an enum, an anonymous class).
void PhpFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  add(ctx, function_name_text(name), scope);
}

bool PhpFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClass_block:
      enterClass_block(static_cast<P::Class_blockContext*>(ctx));
      return true;
    case P::RuleMember_function:
      enterMember_function(static_cast<P::Member_functionContext*>(ctx));
      return false;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    default:
      return php_declarations_below(ctx->getRuleIndex());
  }
}

void PhpFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  if (ctx->getRuleIndex() == P::RuleClass_block) exitClass_block(static_cast<P::Class_blockContext*>(ctx));
}

}  // namespace hotspots_lumora::languages
