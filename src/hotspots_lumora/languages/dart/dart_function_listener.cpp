#include "hotspots_lumora/languages/dart/dart_function_listener.hpp"

#include <memory>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/dart/dart_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/dart/dart_signatures.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::Dart2Parser;

void Dart2FunctionListener::read_member(P::ClassMemberFunctionContext* ctx) {
  const auto named = dart::named_method_type_of(ctx->methodSignature());
  if (!named) return;
  auto* body = ctx->functionBody();
  if (body == nullptr) return;
  add_function(ctx, scopes_.scopedName(named->methodName), function_body_text(body), named->functionType());
  keepArguments(ctx);
}

// The argument measure parses a function's lines from `functionMethodLevelScope`, whose two
// alternatives are the rules of this node: on lines that hold the function alone, the tree of
// those lines is this node's.
void Dart2FunctionListener::keepArguments(antlr4::ParserRuleContext* function) {
  if (!clean_parse_ || !stands_on_own_lines(function)) return;
  functions_.back().scannedArguments = arguments::arguments_below<arguments::Dart2MethodArgumentsExtractor>(function);
}

// Runs after the body was walked: a function whose body held tests is represented by them.
void Dart2FunctionListener::exit_top_level(P::TopLevelFunctionDeclarationContext* ctx) {
  if (contains_tests_) {
    contains_tests_ = false;
    return;
  }
  auto* signature = ctx->functionSignature();
  auto* body = ctx->functionBody();
  if (signature == nullptr || body == nullptr) return;
  auto* name = signature->identifier();
  if (name == nullptr) return;
  add_function(ctx, function_name_text(name), function_body_text(body));
  keepArguments(ctx);
}

void Dart2FunctionListener::read_test(P::Unit_testContext* ctx) {
  auto* name = ctx->unit_test_name();
  auto* body = ctx->function_block_body();
  if (name == nullptr || body == nullptr) return;
  recordUnitTestPart(node_text(name), body, ctx);
}

void Dart2FunctionListener::read_setup(P::Unit_test_setupContext* ctx) {
  if (auto* body = ctx->function_block_body()) recordUnitTestPart("setUp", body, ctx);
}

void Dart2FunctionListener::read_teardown(P::Unit_test_teardownContext* ctx) {
  if (auto* body = ctx->function_block_body()) recordUnitTestPart("tearDown", body, ctx);
}

void Dart2FunctionListener::recordUnitTestPart(const std::string& name, P::Function_block_bodyContext* body,
                                               antlr4::ParserRuleContext* node) {
  contains_tests_ = true;
  auto& added = add_function(node, scopes_.scopedName(name), function_body_text(body));
  // A test block takes no parameters: its argument measure, which reads a function signature
  // into its lines and finds none there, would only read them through error recovery.
  if (clean_parse_) added.scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
}

}  // namespace hotspots_lumora::languages
