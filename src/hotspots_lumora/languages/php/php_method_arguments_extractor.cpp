#include "hotspots_lumora/languages/php/php_method_arguments_extractor.hpp"

#include <string>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

namespace {

template <class Param>
std::string type_hint_of(Param* param) {
  auto* hint = param->type_hint();
  return hint == nullptr ? std::string("dynamic") : node_text(hint);
}

}  // namespace

// A parameter that error recovery left without its form counts as "UNKNOWN", in capitals
// (unlike the "unknown" other languages record).
void PHPMethodArgumentsExtractor::read(Parser::Function_paramContext* ctx) {
  if (auto* plain = ctx->plain_param()) {
    arguments_.emplace_back(type_hint_of(plain));
  } else if (auto* variadic = ctx->variable_params()) {
    arguments_.emplace_back(type_hint_of(variadic));
  } else if (auto* with_default = ctx->param_with_default_value(); with_default != nullptr) {
    auto* inner = with_default->plain_param();
    arguments_.emplace_back(inner == nullptr ? std::string("UNKNOWN") : type_hint_of(inner));
  } else {
    arguments_.emplace_back("UNKNOWN");
  }
}

}  // namespace hotspots_lumora::languages::arguments
