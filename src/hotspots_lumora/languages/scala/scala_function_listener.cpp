#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/listener_text.hpp"
#include "hotspots_lumora/languages/scala/scala_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/wide_letters.hpp"

namespace hotspots_lumora::languages {

using P = generated::ScalaParser;

std::string scala_function_body(P::Function_declarationContext* ctx) {
  if (auto* wrapped = ctx->function_paren_wrapped(); wrapped != nullptr) return node_text(wrapped);
  std::string body;
  if (auto* run = ctx->function_body_expression_block(); run != nullptr) append_node_text(run, body);
  if (auto* block = ctx->function_body_block(); block != nullptr) append_node_text(block, body);
  return body;
}

namespace {

std::string without_line_feeds(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}

}  // namespace

bool scala_declarations_below(std::size_t rule) {
  switch (rule) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleTest_expression:
    case P::RuleTop_level_block_statement:
    case P::RuleTop_level_method_scope:
    case P::RuleTest_fw_method:
    case P::RuleSpec2_group:
    case P::RuleBdd_describe:
      return true;
    default:
      return false;
  }
}

void add_scala_function(std::vector<FunctionDefinition>& functions, antlr4::ParserRuleContext* ctx, std::string name,
                        std::string body) {
  auto [start, end] = function_lines(ctx);
  functions.emplace_back(std::move(name), start, end, without_line_feeds(std::move(body)));
  set_columns(functions.back(), ctx);
}

void ScalaMethodListener::enterTop_level_method_scope(P::Top_level_method_scopeContext* ctx) {
  if (auto* name = ctx->class_name(); name != nullptr) class_scope_.enterScope(node_text(name));
}

void ScalaMethodListener::exitTop_level_method_scope(P::Top_level_method_scopeContext* ctx) {
  if (ctx->class_name() != nullptr) class_scope_.leaveScope();
}

bool scala_declares_body(P::Function_declarationContext* ctx) {
  if (ctx->function_paren_wrapped() != nullptr || ctx->function_body_block() != nullptr) return true;
  // A refined return type takes the '=' after its block.
  if (auto* returns = ctx->function_return_signature(); returns != nullptr && returns->refinement_clause() != nullptr) {
    return true;
  }
  // Without a braced block only an '=' gives a def a body: 'def area: Double' is abstract, and
  // the tokens after its name are its type.
  if (auto* run = ctx->function_body_expression_block(); run != nullptr && run->getStart()->getText() == "=") return true;
  for (auto* child : ctx->children) {
    if (is_terminal(child) && child->getText() == "=") return true;
  }
  return false;
}

void ScalaMethodListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr || !scala_declares_body(ctx)) return;
  add_scala_function(functions_, ctx, class_scope_.scopedName(node_text(name)), scala_function_body(ctx));
  keep_arguments(ctx);
}

namespace {

// Words the argument grammar reads as single filler tokens before a `def` on its line:
// modifiers, annotations without arguments and qualified access ('private[this]').
bool leading_word(std::u32string_view word) {
  if (word == U"def") return false;
  for (const char32_t c : word) {
    const bool plain = (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') ||
                       c == U'_' || c == U'@' || c == U'.' || c == U'[' || c == U']' || is_wide_letter(c);
    if (!plain) return false;
  }
  return true;
}

}  // namespace

// The argument measure parses a method's lines on their own: filler words, the first `def`,
// its name, type parameters and parameter lists, then the rest of the text, which every
// reading of the grammar takes as plain tokens whatever it holds. So the reading of the
// parameters is that of the text from the line's start up to the last parameter list's ')'
// (no '(' after it, which a further list could take): that short text is parsed instead of
// the whole method, once, during the scan.
void ScalaMethodListener::keep_arguments(P::Function_declarationContext* ctx) {
  if (!clean_parse_ || functions_.empty() || !stands_on_own_lines(ctx, leading_word)) return;
  antlr4::ParserRuleContext* last = ctx->function_name();
  if (auto* generics = ctx->generic_signature(); generics != nullptr) last = generics;
  if (const auto lists = ctx->function_args(); !lists.empty()) last = lists.back();
  if (last == nullptr || last->stop == nullptr || ctx->start == nullptr) return;
  auto* chars = dynamic_cast<LenientInputStream*>(ctx->start->getInputStream());
  if (chars == nullptr) return;
  const std::size_t stop = last->stop->getStopIndex();
  // The character after the signature, past blanks and line breaks: a '(' there could be read
  // as one more list by the measure's own parse, and a comment could hide one.
  std::size_t next = stop + 1;
  while (next < chars->size() && (chars->at(next) == U' ' || chars->at(next) == U'\t' || chars->at(next) == U'\r' ||
                                  chars->at(next) == U'\n')) {
    ++next;
  }
  if (chars->at(next) == U'(' || chars->at(next) == U'/') return;
  const std::size_t begin = ctx->start->getStartIndex() - ctx->start->getCharPositionInLine();
  // Parameters stand only in a list after a '(': a signature without one has none to parse.
  const std::u32string_view text = chars->text().substr(begin, stop + 1 - begin);
  if (text.find(U'(') == std::u32string_view::npos) {
    functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
    return;
  }
  const std::string signature = chars->getText(antlr4::misc::Interval(begin, stop));
  functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>(
      run_parse(arguments::scala_argument_spec(), [](auto& extractor) { return extractor.arguments(); },
                std::string_view{}, signature));
}

void ScalaMethodListener::enterSpec2_group(P::Spec2_groupContext* ctx) {
  if (auto* name = ctx->spec2_group_name(); name != nullptr) test_scope_.enterScope(node_text(name));
}

void ScalaMethodListener::exitSpec2_group(P::Spec2_groupContext* ctx) {
  if (ctx->spec2_group_name() != nullptr) test_scope_.leaveScope();
}

void ScalaMethodListener::enterBdd_describe(P::Bdd_describeContext* ctx) {
  if (auto* name = ctx->bdd_description_name(); name != nullptr) test_scope_.enterScope(node_text(name));
}

void ScalaMethodListener::exitBdd_describe(P::Bdd_describeContext* ctx) {
  if (ctx->bdd_description_name() != nullptr) test_scope_.leaveScope();
}

void ScalaMethodListener::enterBdd_scenario(P::Bdd_scenarioContext* ctx) {
  addTest(ctx, ctx->bdd_scenario_name(), ctx->function_body());
}

void ScalaMethodListener::enterPlain_test(P::Plain_testContext* ctx) {
  addTest(ctx, ctx->plain_test_name(), ctx->function_body());
}

void ScalaMethodListener::enterScala_test_spec(P::Scala_test_specContext* ctx) {
  addTest(ctx, ctx->test_description(), ctx->function_body());
}

void ScalaMethodListener::addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                  P::Function_bodyContext* body) {
  if (name == nullptr || body == nullptr) return;
  add_scala_function(functions_, ctx, test_scope_.scopedName(node_text(name)), node_text(body));
}

bool ScalaMethodListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleBdd_scenario:
      enterBdd_scenario(static_cast<P::Bdd_scenarioContext*>(ctx));
      return false;
    case P::RulePlain_test:
      enterPlain_test(static_cast<P::Plain_testContext*>(ctx));
      return false;
    case P::RuleScala_test_spec:
      enterScala_test_spec(static_cast<P::Scala_test_specContext*>(ctx));
      return false;
    case P::RuleTop_level_method_scope:
      enterTop_level_method_scope(static_cast<P::Top_level_method_scopeContext*>(ctx));
      return true;
    case P::RuleSpec2_group:
      enterSpec2_group(static_cast<P::Spec2_groupContext*>(ctx));
      return true;
    case P::RuleBdd_describe:
      enterBdd_describe(static_cast<P::Bdd_describeContext*>(ctx));
      return true;
    default:
      return scala_declarations_below(ctx->getRuleIndex());
  }
}

void ScalaMethodListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleTop_level_method_scope:
      exitTop_level_method_scope(static_cast<P::Top_level_method_scopeContext*>(ctx));
      break;
    case P::RuleSpec2_group:
      exitSpec2_group(static_cast<P::Spec2_groupContext*>(ctx));
      break;
    case P::RuleBdd_describe:
      exitBdd_describe(static_cast<P::Bdd_describeContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
