#include "hotspots_lumora/languages/cpp/cpp_micro_function_listener.hpp"

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::CppMicroParser;

namespace {

bool is_directive(const antlr4::Token& token) { return is_preprocessor_token<P>(token); }

FunctionDefinition::FunctionTypes kind_of(const std::string& name) {
  return name.find("::") != std::string::npos ? FunctionDefinition::FunctionTypes::MemberFn
                                               : FunctionDefinition::FunctionTypes::Unknown;
}

}  // namespace

void CppMicroFunctionListener::record(std::string name, const antlr4::ParserRuleContext* declaration,
                                      antlr4::tree::ParseTree* body, antlr4::ParserRuleContext* head,
                                      const antlr4::Token* name_token) {
  if (body == nullptr) return;
  const auto [start, end] = function_lines(declaration);
  const auto kind = kind_of(name);
  functions_.emplace_back(std::move(name), start, end, function_body_text(body), kind);
  set_columns(functions_.back(), declaration);
  DirectiveLines::start_at(functions_.back(), directives_.head_start(head, is_directive, name_token));
}

// Functions whose head is chosen by a conditional, or that have no return type: the bodies
// of every branch and the common tail run together.
void CppMicroFunctionListener::record_bodies(std::string name, P::Function_declarationContext* declaration) {
  std::string body;
  for (auto* part : declaration->function_body()) body += function_body_text(part);
  const auto [start, end] = function_lines(declaration);
  const auto kind = kind_of(name);
  functions_.emplace_back(std::move(name), start, end, std::move(body), kind);
  set_columns(functions_.back(), declaration);
}

void CppMicroFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  if (auto* plain = ctx->plain_function_declaration(); plain != nullptr) {
    auto* head = plain->plain_function_declaration_start();
    if (head == nullptr || head->function_name() == nullptr) return;
    // Where the signature lies on the directive line (#if A < 2000 before a constructor read
    // as the signature `< 2000`), the function starts at its name.
    record(function_name_text(head->function_name()), plain, plain->function_body(), head->function_type_signature(),
           head->function_name()->start);
    return;
  }
  if (auto* split = ctx->plain_function_in_preproc_block_if(); split != nullptr) {
    auto* head = split->plain_function_declaration_start();
    if (head == nullptr || head->function_name() == nullptr) return;
    record_bodies(function_name_text(head->function_name()), ctx);
    return;
  }
  if (auto* name = ctx->function_name(); name != nullptr) record_bodies(function_name_text(name), ctx);
}

void CppMicroFunctionListener::enterGoogle_unit_test(P::Google_unit_testContext* ctx) {
  auto* suite = ctx->test_case_name();
  auto* test = ctx->test_name();
  if (suite == nullptr || test == nullptr) return;
  record("TEST:" + node_text(suite) + ":" + node_text(test), ctx, ctx->function_body());
}

void CppMicroFunctionListener::enterMs_unit_test(P::Ms_unit_testContext* ctx) {
  auto* macro = ctx->ms_type_of_test_method();
  auto* name = ctx->ms_unit_test_suite_name();
  if (macro == nullptr || name == nullptr) return;
  record(scopes_.scopedName(node_text(macro) + "(" + node_text(name) + ")"), ctx, ctx->function_body());
}

void CppMicroFunctionListener::enterMc_unit_test(P::Mc_unit_testContext* ctx) {
  auto* macro = ctx->mc_type_of_test_method();
  auto* name = ctx->mc_unit_test_suite_name();
  if (macro == nullptr || name == nullptr) return;
  record(scopes_.scopedName(node_text(macro) + "(" + node_text(name) + ")"), ctx, ctx->function_body());
}

void CppMicroFunctionListener::enterMs_unit_test_suite(P::Ms_unit_test_suiteContext* ctx) {
  if (auto* name = ctx->ms_unit_test_suite_name(); name != nullptr) scopes_.enterScope(node_text(name));
}

void CppMicroFunctionListener::exitMs_unit_test_suite(P::Ms_unit_test_suiteContext* ctx) {
  if (ctx->ms_unit_test_suite_name() != nullptr) scopes_.leaveScope();
}

void CppMicroFunctionListener::enterMc_unit_test_suite(P::Mc_unit_test_suiteContext* ctx) {
  if (auto* name = ctx->mc_unit_test_suite_name(); name != nullptr) scopes_.enterScope(node_text(name));
}

void CppMicroFunctionListener::exitMc_unit_test_suite(P::Mc_unit_test_suiteContext* ctx) {
  if (ctx->mc_unit_test_suite_name() != nullptr) scopes_.leaveScope();
}

bool CppMicroFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleAnything:
      directives_.filler(ctx, is_directive);
      return false;
    case P::RulePre_proc_top_level_start:
      directives_.condition(ctx);
      return false;
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleNamespace_block:
    case P::RuleExtern_c_block:
    case P::RuleClass_declaration:
      return true;
    case P::RuleMs_unit_test_suite:
      enterMs_unit_test_suite(static_cast<P::Ms_unit_test_suiteContext*>(ctx));
      return true;
    case P::RuleMc_unit_test_suite:
      enterMc_unit_test_suite(static_cast<P::Mc_unit_test_suiteContext*>(ctx));
      return true;
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return false;
    case P::RuleGoogle_unit_test:
      enterGoogle_unit_test(static_cast<P::Google_unit_testContext*>(ctx));
      return false;
    case P::RuleMs_unit_test:
      enterMs_unit_test(static_cast<P::Ms_unit_testContext*>(ctx));
      return false;
    case P::RuleMc_unit_test:
      enterMc_unit_test(static_cast<P::Mc_unit_testContext*>(ctx));
      return false;
    default:
      // Bodies, brace blocks, conditions and skipped tokens hold no definitions.
      return false;
  }
}

void CppMicroFunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleMs_unit_test_suite:
      exitMs_unit_test_suite(static_cast<P::Ms_unit_test_suiteContext*>(ctx));
      break;
    case P::RuleMc_unit_test_suite:
      exitMc_unit_test_suite(static_cast<P::Mc_unit_test_suiteContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
