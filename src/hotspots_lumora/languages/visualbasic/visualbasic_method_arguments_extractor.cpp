#include "hotspots_lumora/languages/visualbasic/visualbasic_method_arguments_extractor.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void VisualBasicMethodArgumentsExtractor::read(Parser::Function_parameterContext* ctx) {
  auto* type = ctx->parameter_type();
  if (type == nullptr) {
    // Written without As: an Object, unless error recovery cut the parameter short.
    if (ctx->AS() == nullptr && ctx->exception == nullptr) arguments_.emplace_back("object");
    return;
  }
  std::string text = node_text(type);
  // Type names are made of ASCII tokens only (names, '.', parentheses, Of).
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  arguments_.emplace_back(std::move(text));
}

}  // namespace hotspots_lumora::languages::arguments
