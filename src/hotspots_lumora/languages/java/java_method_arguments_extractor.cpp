#include "hotspots_lumora/languages/java/java_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

void JavaMethodArgumentsExtractor::read(Parser::Fun_argContext* ctx) {
  if (auto* parameter = ctx->parameter()) {
    auto* type = parameter->argument_type();
    auto* name = parameter->argument_name();
    if (type == nullptr || name == nullptr) {
      arguments_.emplace_back("unknown");
      return;
    }
    // "String...", "int[]" and "int a[]" (brackets after the name) are classified by their
    // element type.
    arguments_.emplace_back(remove_non_word_characters(node_text(type)), node_text(name));
    return;
  }
  if (auto* generic = ctx->generic_args()) {
    // Only a parse repaired after a syntax error lacks the name.
    auto* name = generic->argument_name();
    arguments_.emplace_back("generic", name != nullptr ? node_text(name) : std::string());
    return;
  }
  arguments_.emplace_back("generic", "unknwon");
}

}  // namespace hotspots_lumora::languages::arguments
