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

}  // namespace hotspots_lumora::languages::arguments
