#include "hotspots_lumora/languages/kotlin/kotlin_function_listener.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

namespace {

// The words before 'fun' or 'constructor' on its line that the function's lines parsed on
// their own read as single filler tokens: modifiers, and annotations without arguments
// ('@JvmStatic'). 'abstract' and 'expect' are left out: with 'fun' they read as a bodyless
// declaration.
bool modifier_word(std::u32string_view word) {
  if (word.size() > 1 && word.front() == U'@') {
    for (const char32_t c : word.substr(1)) {
      const bool plain = c == U'.' || is_wide_name_part_or_tail(c);
      if (!plain) return false;
    }
    return true;
  }
  for (const std::u32string_view modifier :
       {U"private", U"public", U"protected", U"internal", U"override", U"open", U"final", U"inline", U"suspend",
        U"operator", U"infix", U"tailrec", U"external", U"actual"}) {
    if (word == modifier) return true;
  }
  return false;
}

}  // namespace

// A function's lines on their own parse as the same declaration after filler words, whose
// signature is read by the same rules: the argument measure needs no parse of its own.
void KotlinFunctionListener::keep_arguments(antlr4::ParserRuleContext* ctx) {
  if (!clean_parse_ || functions_.empty() || !stands_on_own_lines(ctx, modifier_word)) return;
  arguments::KotlinMethodArgumentsExtractor extractor;
  walk_tree(extractor, ctx);
  functions_.back().scannedArguments =
      std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
}

void KotlinFunctionListener::add(antlr4::ParserRuleContext* ctx, std::string bare_name,
                                 antlr4::tree::ParseTree* body, FunctionDefinition::FunctionTypes kind) {
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(class_scope_.scopedName(bare_name), start, end, function_body_text(body), kind);
  set_columns(functions_.back(), ctx);
}

void KotlinFunctionListener::add(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                 antlr4::tree::ParseTree* body) {
  if (name == nullptr || body == nullptr) return;
  add(ctx, function_name_text(name), body);
}

void KotlinFunctionListener::enterClass_block(P::Class_blockContext* ctx) {
  if (auto* name = ctx->class_name()) class_scope_.enterScope(node_text(name));
}

void KotlinFunctionListener::exitClass_block(P::Class_blockContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
}

// A group's name keeps its quotes or backquotes: it is how the test runner shows it.
void KotlinFunctionListener::enterSpek_group(P::Spek_groupContext* ctx) {
  if (auto* name = ctx->group_name()) class_scope_.enterScope(node_text(name));
}

void KotlinFunctionListener::exitSpek_group(P::Spek_groupContext* ctx) {
  if (ctx->group_name() != nullptr) class_scope_.leaveScope();
}

void KotlinFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  const std::size_t before = functions_.size();
  add(ctx, ctx->function_name(), ctx->function_scope());
  if (functions_.size() > before) keep_arguments(ctx);
}

void KotlinFunctionListener::enterFunction_expression(P::Function_expressionContext* ctx) {
  const std::size_t before = functions_.size();
  add(ctx, ctx->function_name(), ctx->expression_body());
  if (functions_.size() > before) keep_arguments(ctx);
}

void KotlinFunctionListener::enterGuarded_function_expression(P::Guarded_function_expressionContext* ctx) {
  const std::size_t before = functions_.size();
  add(ctx, ctx->function_name(), ctx->full_body());
  if (functions_.size() > before) keep_arguments(ctx);
}

// Initialiser blocks and secondary constructors both construct their class: the argument
// measure counts constructors apart from other functions.
void KotlinFunctionListener::enterInit_function(P::Init_functionContext* ctx) {
  if (auto* body = ctx->function_body()) {
    add(ctx, std::string("init"), body, FunctionDefinition::FunctionTypes::Constructor);
  }
}

void KotlinFunctionListener::enterConstructor_function(P::Constructor_functionContext* ctx) {
  auto* scope = ctx->function_scope();
  if (scope == nullptr) return;
  if (auto* body = scope->full_body()) {
    add(ctx, std::string("constructor"), body, FunctionDefinition::FunctionTypes::Constructor);
  }
}

void KotlinFunctionListener::enterSpek_test(P::Spek_testContext* ctx) {
  auto* body = ctx->function_body();
  add(ctx, ctx->spek_test_name(), body);
}

bool KotlinFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleClass_block_statement:
    case P::RuleData_class:
      return true;
    case P::RuleClass_block:
      enterClass_block(static_cast<P::Class_blockContext*>(ctx));
      return true;
    case P::RuleSpek_group:
      enterSpek_group(static_cast<P::Spek_groupContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleFunction_expression:
      enterFunction_expression(static_cast<P::Function_expressionContext*>(ctx));
      return false;
    case P::RuleGuarded_function_expression:
      enterGuarded_function_expression(static_cast<P::Guarded_function_expressionContext*>(ctx));
      return false;
    case P::RuleInit_function:
      enterInit_function(static_cast<P::Init_functionContext*>(ctx));
      return false;
    case P::RuleConstructor_function:
      enterConstructor_function(static_cast<P::Constructor_functionContext*>(ctx));
      return false;
    case P::RuleSpek_test:
      enterSpek_test(static_cast<P::Spek_testContext*>(ctx));
      return false;
    default:
      // Names, headers, properties, single tokens and bodies hold no declarations.
      return false;
  }
}

void KotlinFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClass_block:
      exitClass_block(static_cast<P::Class_blockContext*>(ctx));
      break;
    case P::RuleSpek_group:
      exitSpek_group(static_cast<P::Spek_groupContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
