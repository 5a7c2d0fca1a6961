#include "hotspots_lumora/languages/dart/dart_function_listener.hpp"

#include <memory>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/dart/dart_signatures.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::Dart2Parser;

// A class declared as `class B = A with M;` has no identifier of its own and opens no scope.
void Dart2FunctionListener::enterClassDefinition(P::ClassDefinitionContext* ctx) {
  if (auto* name = ctx->identifier()) scopes_.enterScope(node_text(name));
}

void Dart2FunctionListener::exitClassDefinition(P::ClassDefinitionContext* ctx) {
  if (ctx->identifier() != nullptr) scopes_.leaveScope();
}

void Dart2FunctionListener::enterClassMemberFunction(P::ClassMemberFunctionContext* ctx) {
  const auto named = dart::named_method_type_of(ctx->methodSignature());
  if (!named) return;
  auto* body = ctx->functionBody();
  if (body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(scopes_.scopedName(named->methodName), start, end, function_body_text(body),
                          named->functionType());
  set_columns(functions_.back(), ctx);
  keepArguments(ctx);
}

// The argument measure parses a function's lines from `functionMethodLevelScope`, whose two
// alternatives are the rules of this node: on lines that hold the function alone, the tree of
// those lines is this node's.
void Dart2FunctionListener::keepArguments(antlr4::ParserRuleContext* function) {
  if (!clean_parse_ || !stands_on_own_lines(function)) return;
  arguments::Dart2MethodArgumentsExtractor extractor;
  walk_tree(extractor, function);
  functions_.back().scannedArguments =
      std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
}

void Dart2FunctionListener::enterTopLevelFunctionDeclaration(P::TopLevelFunctionDeclarationContext* /*ctx*/) {
  contains_tests_ = false;
}

// Runs after the body was walked: a function whose body held tests is represented by them.
void Dart2FunctionListener::exitTopLevelFunctionDeclaration(P::TopLevelFunctionDeclarationContext* ctx) {
  if (contains_tests_) {
    contains_tests_ = false;
    return;
  }
  auto* signature = ctx->functionSignature();
  auto* body = ctx->functionBody();
  if (signature == nullptr || body == nullptr) return;
  auto* name = signature->identifier();
  if (name == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.emplace_back(function_name_text(name), start, end, function_body_text(body));
  set_columns(functions_.back(), ctx);
  keepArguments(ctx);
}

// A group name is one token; a string literal keeps its quotes in the scope.
void Dart2FunctionListener::enterTest_group(P::Test_groupContext* ctx) {
  if (auto* name = ctx->group_name()) scopes_.enterScope(node_text(name));
}

void Dart2FunctionListener::exitTest_group(P::Test_groupContext* ctx) {
  if (ctx->group_name() != nullptr) scopes_.leaveScope();
}

void Dart2FunctionListener::enterUnit_test(P::Unit_testContext* ctx) {
  auto* name = ctx->unit_test_name();
  auto* body = ctx->function_block_body();
  if (name == nullptr || body == nullptr) return;
  recordUnitTestPart(node_text(name), body, ctx);
}

void Dart2FunctionListener::enterUnit_test_setup(P::Unit_test_setupContext* ctx) {
  if (auto* body = ctx->function_block_body()) recordUnitTestPart("setUp", body, ctx);
}

void Dart2FunctionListener::enterUnit_test_teardown(P::Unit_test_teardownContext* ctx) {
  if (auto* body = ctx->function_block_body()) recordUnitTestPart("tearDown", body, ctx);
}

void Dart2FunctionListener::recordUnitTestPart(const std::string& name, P::Function_block_bodyContext* body,
                                               antlr4::ParserRuleContext* node) {
  contains_tests_ = true;
  const auto [start, end] = function_lines(node);
  functions_.emplace_back(scopes_.scopedName(name), start, end, function_body_text(body));
  set_columns(functions_.back(), node);
  // A test block takes no parameters: its argument measure, which reads a function signature
  // into its lines and finds none there, would only read them through error recovery.
  if (clean_parse_) functions_.back().scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
}

bool Dart2FunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleAnything_inside_function:
    case P::RuleIdentifier:
    case P::RuleQualified:
    case P::RuleDtype:
    case P::RuleStringLiteral:
    case P::RuleGroup_name:
    case P::RuleUnit_test_name:
    case P::RuleTimeout_spec:
    case P::RuleScriptTag:
    case P::RuleLibraryName:
    case P::RuleImportOrExport:
    case P::RulePartDirective:
    case P::RulePartHeader:
    case P::RuleEnumType:
      return false;
    case P::RuleClassDefinition:
      enterClassDefinition(static_cast<P::ClassDefinitionContext*>(ctx));
      return true;
    case P::RuleClassMemberFunction:
      enterClassMemberFunction(static_cast<P::ClassMemberFunctionContext*>(ctx));
      return true;
    case P::RuleTopLevelFunctionDeclaration:
      enterTopLevelFunctionDeclaration(static_cast<P::TopLevelFunctionDeclarationContext*>(ctx));
      return true;
    case P::RuleTest_group:
      enterTest_group(static_cast<P::Test_groupContext*>(ctx));
      return true;
    case P::RuleUnit_test:
      enterUnit_test(static_cast<P::Unit_testContext*>(ctx));
      return true;
    case P::RuleUnit_test_setup:
      enterUnit_test_setup(static_cast<P::Unit_test_setupContext*>(ctx));
      return true;
    case P::RuleUnit_test_teardown:
      enterUnit_test_teardown(static_cast<P::Unit_test_teardownContext*>(ctx));
      return true;
    default:
      return true;
  }
}

void Dart2FunctionListener::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClassDefinition:
      exitClassDefinition(static_cast<P::ClassDefinitionContext*>(ctx));
      break;
    case P::RuleTopLevelFunctionDeclaration:
      exitTopLevelFunctionDeclaration(static_cast<P::TopLevelFunctionDeclarationContext*>(ctx));
      break;
    case P::RuleTest_group:
      exitTest_group(static_cast<P::Test_groupContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages
