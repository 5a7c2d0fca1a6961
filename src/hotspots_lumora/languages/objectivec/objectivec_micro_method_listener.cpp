#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/scans/paired_brackets.hpp"

namespace hotspots_lumora::languages {

using P = generated::ObjectiveCMicroParser;

namespace {

// The selector words joined by ":", without a colon at either end: move:to for
// - (void)move:(int)x to:(int)y.
std::string selector_name(P::Obj_c_selectorsContext* selectors) {
  std::string name;
  for (auto* selector : selectors->obj_c_selector()) {
    auto* word = selector->obj_c_selector_name();
    if (word == nullptr) continue;
    if (!name.empty()) name += ':';
    name += node_text(word);
  }
  return name;
}

// Preprocessor directive words and the Objective-C ones (@end, @interface, @protocol ...),
// each of which takes its line.
bool is_directive(const antlr4::Token& token) {
  switch (token.getType()) {
    case P::IMPLEMENTATION_START:
    case P::IMPLEMENTATION_END:
      return true;
    case P::ANY_CHAR:
      return token.getText() == "@";
    default:
      return is_preprocessor_token<P>(token);
  }
}

// Directives and the implementation words: a method's lines that hold one are left to the
// argument measure's own parse.
bool is_directive_word(const antlr4::Token& token) {
  const auto type = token.getType();
  return type == P::IMPLEMENTATION_START || type == P::IMPLEMENTATION_END || is_preprocessor_token<P>(token);
}

// A selector word or argument name the argument grammar reads as one: a name of the scan's
// lexer that that grammar's lexer makes no keyword of.
bool plain_word(antlr4::ParserRuleContext* node) {
  if (node == nullptr || node->children.size() != 1 || !is_terminal(node->children[0])) return false;
  const antlr4::Token* token = static_cast<antlr4::tree::TerminalNode*>(node->children[0])->getSymbol();
  if (token->getType() != P::ID) return false;
  const std::string word = token->getText();
  return word != "auto" && word != "enum" && word != "register" && word != "union" && word != "volatile";
}

std::optional<std::string> method_name(P::Objective_c_method_definitionContext* ctx) {
  if (auto* name = ctx->function_name(); name != nullptr) return function_name_text(name);
  if (auto* selectors = ctx->obj_c_selectors(); selectors != nullptr) return selector_name(selectors);
  if (auto* word = ctx->obj_c_keyword_name(); word != nullptr) return node_text(word);
  return std::nullopt;
}

}  // namespace

void ObjectiveCMicroMethodListener::record(std::string name, const antlr4::ParserRuleContext* definition,
                                           antlr4::tree::ParseTree* body, antlr4::ParserRuleContext* head) {
  const auto [start, end] = function_lines(definition);
  functions_.emplace_back(std::move(name), start, end, function_body_text(body));
  set_columns(functions_.back(), definition);
  DirectiveLines::start_at(functions_.back(), directives_.head_start(head, is_directive));
}

void ObjectiveCMicroMethodListener::enterClass_declaration(P::Class_declarationContext* ctx) {
  directives_.filler(ctx, is_directive);
  if (auto* name = ctx->class_name(); name != nullptr) class_scope_.enterScope(node_text(name));
}

void ObjectiveCMicroMethodListener::exitClass_declaration(P::Class_declarationContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
}

void ObjectiveCMicroMethodListener::enterCpp_function_definition(P::Cpp_function_definitionContext* ctx) {
  auto* name = ctx->function_name();
  auto* body = ctx->function_body();
  if (name == nullptr || body == nullptr) return;
  record(function_name_text(name), ctx, body, ctx->function_type_signature());
}

void ObjectiveCMicroMethodListener::enterObjective_c_method_definition(
    P::Objective_c_method_definitionContext* ctx) {
  const auto name = method_name(ctx);
  if (!name) return;
  auto* body = ctx->function_body();
  if (body == nullptr) return;
  record(class_scope_.scopedName(*name), ctx, body);
  keep_selector_arguments(ctx);
}

// The argument measure parses a method's lines on their own with a grammar that shares the
// method rules with the scan: from its first token it takes the method, whose selector parts
// it reads as here when their words are names to both lexers. For a method alone on its lines,
// from a parse with no error, whose lines hold no directive, and whose brackets pair, the
// types are handed on instead of parsed again.
void ObjectiveCMicroMethodListener::keep_selector_arguments(P::Objective_c_method_definitionContext* ctx) {
  if (!clean_parse_ || functions_.empty() || functions_.back().startLine != first_line(ctx)) return;
  if (!stands_on_own_lines(ctx) || !pairs_brackets_alone(ctx, is_directive_word)) return;
  // A part the selector rule does not take (an untyped argument, a part without a name) leaves
  // its ':' among the head's plain tokens: the measure's own grammar reads those parts.
  for (auto* child : ctx->children) {
    if (child == ctx->function_body()) break;
    if (dynamic_cast<antlr4::tree::TerminalNode*>(child) != nullptr && child->getText() == ":") return;
  }
  std::vector<arguments::ArgumentDescription> read;
  if (auto* selectors = ctx->obj_c_selectors(); selectors != nullptr) {
    for (auto* selector : selectors->obj_c_selector()) {
      auto* type = selector->obj_c_method_type();
      if (!plain_word(selector->obj_c_selector_name()) || !plain_word(selector->obj_c_method_arg_name()) ||
          type == nullptr || type->obj_c_method_type_type() == nullptr) {
        return;
      }
      read.emplace_back(arguments::remove_non_name_characters(node_text(type->obj_c_method_type_type())));
    }
  }
  functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>(std::move(read));
}

void ObjectiveCMicroMethodListener::enterSpecta_bdd_test_context(P::Specta_bdd_test_contextContext* ctx) {
  if (auto* name = ctx->unit_test_name(); name != nullptr) test_scope_.enterScope(node_text(name));
}

void ObjectiveCMicroMethodListener::exitSpecta_bdd_test_context(P::Specta_bdd_test_contextContext* ctx) {
  if (ctx->unit_test_name() != nullptr) test_scope_.leaveScope();
}

void ObjectiveCMicroMethodListener::enterKiwi_unit_test_context(P::Kiwi_unit_test_contextContext* ctx) {
  if (auto* name = ctx->unit_test_name(); name != nullptr) test_scope_.enterScope(node_text(name));
}

void ObjectiveCMicroMethodListener::exitKiwi_unit_test_context(P::Kiwi_unit_test_contextContext* ctx) {
  if (ctx->unit_test_name() != nullptr) test_scope_.leaveScope();
}

void ObjectiveCMicroMethodListener::enterKiwi_unit_test(P::Kiwi_unit_testContext* ctx) {
  auto* name = ctx->unit_test_name();
  auto* body = ctx->kiwi_unit_test_body();
  if (name == nullptr || body == nullptr) return;
  record(test_scope_.scopedName(node_text(name)), ctx, body);
}

bool ObjectiveCMicroMethodListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleAnything:
    case P::RuleAny_objective_c_statement:
      directives_.filler(ctx, is_directive);
      return false;
    case P::RulePre_proc_top_level_start:
      directives_.condition(ctx);
      return false;
    case P::RuleClass_declaration:
      enterClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      return true;
    case P::RuleSpecta_bdd_test_context:
      enterSpecta_bdd_test_context(static_cast<P::Specta_bdd_test_contextContext*>(ctx));
      return true;
    case P::RuleKiwi_unit_test_context:
      enterKiwi_unit_test_context(static_cast<P::Kiwi_unit_test_contextContext*>(ctx));
      return true;
    case P::RuleCpp_function_definition:
      enterCpp_function_definition(static_cast<P::Cpp_function_definitionContext*>(ctx));
      return true;  // its body's braced blocks can hold it blocks
    case P::RuleObjective_c_method_definition:
      enterObjective_c_method_definition(static_cast<P::Objective_c_method_definitionContext*>(ctx));
      return true;
    case P::RuleKiwi_unit_test:
      enterKiwi_unit_test(static_cast<P::Kiwi_unit_testContext*>(ctx));
      return true;
    // Where definitions, tests and scopes can stand: the top level and scope contents,
    // implementation elements, test bodies, bodies and braced blocks (it and context blocks
    // nest in braced blocks at any depth).
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleNamespace_block:
    case P::RuleExtern_c_block:
    case P::RuleObjective_c_expression:
    case P::RuleSpecta_unit_test_body:
    case P::RuleKiwi_unit_test_context_body:
    case P::RuleKiwi_unit_test_body:
    case P::RuleFunction_body:
    case P::RuleFunction_body_statement:
    case P::RuleBlock_statement_body:
    case P::RuleBlock_statement:
      return true;
    default:
      // Names, heads, conditions, preprocessor blocks and single tokens hold nothing.
      return false;
  }
}

void ObjectiveCMicroMethodListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClass_declaration:
      exitClass_declaration(static_cast<P::Class_declarationContext*>(ctx));
      break;
    case P::RuleSpecta_bdd_test_context:
      exitSpecta_bdd_test_context(static_cast<P::Specta_bdd_test_contextContext*>(ctx));
      break;
    case P::RuleKiwi_unit_test_context:
      exitKiwi_unit_test_context(static_cast<P::Kiwi_unit_test_contextContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
