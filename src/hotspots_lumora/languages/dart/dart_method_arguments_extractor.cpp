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

void Dart2MethodArgumentsExtractor::enterFieldFormalParameter(P::FieldFormalParameterContext* ctx) { record(ctx); }

void Dart2MethodArgumentsExtractor::enterFinalConstVarOrType(P::FinalConstVarOrTypeContext* ctx) { record(ctx); }

// A parameter typed 'void Function(int) cb' is one argument of type "Function"; the form
// 'int cb(int x)' has no type of its own and stays uncounted.
void Dart2MethodArgumentsExtractor::enterFunctionFormalParameter(P::FunctionFormalParameterContext* ctx) {
  if (!inside_function_) return;
  for (auto* child : ctx->children) {
    if (auto* token = dynamic_cast<antlr4::tree::TerminalNode*>(child); token != nullptr && token->getText() == "Function") {
      arguments_.emplace_back("Function");
      return;
    }
  }
}

bool Dart2MethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunctionBody:
    case P::RuleIdentifier:
      return false;
    case P::RuleClassMemberFunction:
      enterClassMemberFunction(static_cast<P::ClassMemberFunctionContext*>(ctx));
      return true;
    case P::RuleTopLevelFunctionDeclaration:
      enterTopLevelFunctionDeclaration(static_cast<P::TopLevelFunctionDeclarationContext*>(ctx));
      return true;
    case P::RuleFieldFormalParameter:
      enterFieldFormalParameter(static_cast<P::FieldFormalParameterContext*>(ctx));
      return true;
    case P::RuleFinalConstVarOrType:
      enterFinalConstVarOrType(static_cast<P::FinalConstVarOrTypeContext*>(ctx));
      return true;
    case P::RuleFunctionFormalParameter:
      enterFunctionFormalParameter(static_cast<P::FunctionFormalParameterContext*>(ctx));
      return true;
    default:
      return true;
  }
}

void Dart2MethodArgumentsExtractor::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleClassMemberFunction:
      exitClassMemberFunction(static_cast<P::ClassMemberFunctionContext*>(ctx));
      break;
    case P::RuleTopLevelFunctionDeclaration:
      exitTopLevelFunctionDeclaration(static_cast<P::TopLevelFunctionDeclarationContext*>(ctx));
      break;
    default:
      break;
  }
}

}  // namespace hotspots_lumora::languages::arguments
