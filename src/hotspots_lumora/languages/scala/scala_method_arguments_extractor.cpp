/*
 * Turns each parameter the walk enters into one type name, appended in source order to the
 * inherited list.
 */
#include "hotspots_lumora/languages/scala/scala_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::ScalaMethodArgumentsParser;

void ScalaMethodArgumentsExtractor::read(P::Fun_argContext* ctx) {
  // Parameters of a declaration nested in another are not the function's own.
  if (depth_ >= 2) return;
  // An argument node without a parameter adds nothing; from here on every path adds one entry, so
  // `(a: Int, f: Int => Int)` gives two.
  auto* parameter = ctx->parameter();
  if (parameter == nullptr) return;
  auto* type = parameter->arg_type_spec();
  if (type == nullptr) {
    arguments_.emplace_back("unknown");
    return;
  }
  auto* plain = type->plain_type_arg();
  if (plain == nullptr) {
    arguments_.emplace_back("complex");
    return;
  }
  arguments_.emplace_back(node_text(plain));
}

}  // namespace hotspots_lumora::languages::arguments
