#include "hotspots_lumora/languages/dart/dart_method_arguments_extractor.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::Dart2Parser;

void Dart2MethodArgumentsExtractor::record(antlr4::ParserRuleContext* ctx) {
  if (!inside_function_) return;
  std::string text = node_text(ctx);
  if (!text.empty() && text.back() == '?') text.pop_back();
  arguments_.emplace_back(std::move(text));
}

// A parameter typed 'void Function(int) cb' is one argument of type "Function"; the form
// 'int cb(int x)' has no type of its own and stays uncounted.
void Dart2MethodArgumentsExtractor::read_function_typed(P::FunctionFormalParameterContext* ctx) {
  if (!inside_function_) return;
  for (auto* child : ctx->children) {
    if (auto* token = dynamic_cast<antlr4::tree::TerminalNode*>(child);
        token != nullptr && token->getText() == "Function") {
      arguments_.emplace_back("Function");
      return;
    }
  }
}

namespace {

// Whether a parameter stands in the list of the function's own signature: only the rules of
// parameter lists lie between the two. A function type's list ('void Function(a) f()', 'void
// Function(int) cb') or a function-typed parameter's ('int cb(x)') lies inside a type or a
// parameter: its names are no arguments of the function.
bool in_own_list(antlr4::ParserRuleContext* parameter) {
  for (auto* node = dynamic_cast<antlr4::ParserRuleContext*>(parameter->parent); node != nullptr;
       node = dynamic_cast<antlr4::ParserRuleContext*>(node->parent)) {
    switch (node->getRuleIndex()) {
      case P::RuleNormalFormalParameter:
      case P::RuleNormalFormalParameters:
      case P::RuleDefaultFormalParameter:
      case P::RuleDefaultNamedParameter:
      case P::RuleOptionalPositionalFormalParameters:
      case P::RuleNamedFormalParameters:
      case P::RuleOptionalFormalParameters:
      case P::RuleFormalParameterList:
      case P::RuleFormalParameterPart:
        continue;
      case P::RuleFunctionSignature:
      case P::RuleOperatorSignature:
      case P::RuleSetterSignature:
      case P::RuleConstructorSignature:
      case P::RuleFactoryConstructorSignature:
        return true;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

// A parameter without a type ('add(a, b)', 'covariant x') counts as one of type "dynamic".
void Dart2MethodArgumentsExtractor::read_untyped(P::SimpleFormalParameterContext* ctx) {
  if (!inside_function_ || ctx->identifier() == nullptr || !in_own_list(ctx)) return;
  arguments_.emplace_back("dynamic");
}

}  // namespace hotspots_lumora::languages::arguments
