#include "hotspots_lumora/languages/objectivec/objectivec_micro_method_listener.hpp"

#include <memory>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"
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

// Directives and the implementation words: a method's lines that hold one are left to the
// argument measure's own parse.
bool is_directive_word(const antlr4::Token& token) {
  const auto type = token.getType();
  return type == P::IMPLEMENTATION_START || type == P::IMPLEMENTATION_END || is_preprocessor_token<P>(token);
}

// Those and the other Objective-C words at an '@' (@interface, @protocol ...), each of which
// takes its line.
bool is_directive(const antlr4::Token& token) {
  return is_directive_word(token) || (token.getType() == P::ANY_CHAR && token.getText() == "@");
}

// A selector word or argument name the argument grammar reads as one: a name of the scan's
// lexer that that grammar's lexer makes no keyword of.
bool plain_word(antlr4::ParserRuleContext* node) {
  if (node == nullptr || node->children.size() != 1 || !is_terminal(node->children[0])) return false;
  const antlr4::Token* token = static_cast<antlr4::tree::TerminalNode*>(node->children[0])->getSymbol();
  return token->getType() == P::ID && !arguments::argument_keyword(token->getText());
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
  auto& added = add_function(definition, std::move(name), function_body_text(body));
  DirectiveLines::start_at(added, directives_.head_start(head, is_directive));
}

void ObjectiveCMicroMethodListener::read_filler(antlr4::ParserRuleContext* ctx) {
  directives_.filler(ctx, is_directive);
}

void ObjectiveCMicroMethodListener::enter_class(P::Class_declarationContext* ctx) {
  directives_.filler(ctx, is_directive);
  if (auto* name = ctx->class_name(); name != nullptr) class_scope_.enterScope(node_text(name));
}

void ObjectiveCMicroMethodListener::read_function(P::Cpp_function_definitionContext* ctx) {
  auto* name = ctx->function_name();
  auto* body = ctx->function_body();
  if (name == nullptr || body == nullptr) return;
  record(function_name_text(name), ctx, body, ctx->function_type_signature());
}

void ObjectiveCMicroMethodListener::read_method(P::Objective_c_method_definitionContext* ctx) {
  const auto name = method_name(ctx);
  if (!name) return;
  auto* body = ctx->function_body();
  if (body == nullptr) return;
  record(class_scope_.scopedName(*name), ctx, body);
  // The argument measure parses a method's lines on their own with a grammar that shares the
  // method rules with the scan: from its first token it takes the method, whose selector parts
  // it reads as here when their words are names to both lexers. For a method alone on its lines,
  // from a parse with no error, whose lines hold no directive, and whose brackets pair, the
  // types are handed on instead of parsed again.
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
  functions_.back().scannedArguments =
      std::make_shared<const std::vector<arguments::ArgumentDescription>>(std::move(read));
}

void ObjectiveCMicroMethodListener::read_test(P::Kiwi_unit_testContext* ctx) {
  auto* name = ctx->unit_test_name();
  auto* body = ctx->kiwi_unit_test_body();
  if (name == nullptr || body == nullptr) return;
  record(test_scope_.scopedName(node_text(name)), ctx, body);
}

}  // namespace hotspots_lumora::languages
