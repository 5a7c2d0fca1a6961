#include "hotspots_lumora/languages/rust/rust_method_arguments_extractor.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void RustMethodArgumentsExtractor::record_type(Parser::Function_param_typeContext* type) {
  const std::string text = node_text(type);
  if (text == "...") {
    arguments_.emplace_back("variadic");
    return;
  }
  arguments_.emplace_back(remove_non_word_characters(text));
}

// The self and function-pointer forms have no type child of their own and are recorded by
// their own rules.
void RustMethodArgumentsExtractor::read_param(Parser::Function_paramContext* ctx) {
  if (auto* type = ctx->function_param_type()) record_type(type);
}

void RustMethodArgumentsExtractor::read_self(Parser::SelfParamContext* ctx) {
  auto* typed = ctx->typedSelf();
  if (typed == nullptr) {
    arguments_.emplace_back("implicit_self");
    return;
  }
  if (auto* type = typed->function_param_type()) record_type(type);
}

}  // namespace hotspots_lumora::languages::arguments
