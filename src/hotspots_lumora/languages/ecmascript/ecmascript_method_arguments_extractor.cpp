#include "hotspots_lumora/languages/ecmascript/ecmascript_method_arguments_extractor.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/open_braces.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::ECMAScriptParser;

void ECMAScriptMethodArgumentsExtractor::read_param(P::Function_paramContext* ctx) {
  if (in_return_type_ || declaration_depth_ >= 2) return;
  if (parameter_depth_++ != 0) return;
  // A decorated parameter is measured as the parameter it decorates.
  while (ctx->parameter_decorator() != nullptr && ctx->function_param() != nullptr) ctx = ctx->function_param();
  auto* names = ctx->param_names();
  if (names == nullptr) {
    // A rest parameter or a construct signature.
    arguments_.emplace_back("unknown");
    return;
  }
  if (names->identifier() == nullptr && names->DOLLAR() == nullptr && names->ASYNC() == nullptr) {
    arguments_.emplace_back("destructured");
    return;
  }
  std::string name = node_text(names);
  auto* type = ctx->type_spec();
  // A typed 'this' first ('function onClick(this: HTMLElement, ev: MouseEvent)') says what the
  // function is called on: a type annotation, not an argument.
  if (type != nullptr && name == "this" && arguments_.empty()) return;
  if (type != nullptr) {
    arguments_.emplace_back(node_text(type), std::move(name));
  } else {
    arguments_.emplace_back("dynamic", std::move(name));
  }
}

// An arrow's one parameter without parentheses ('options => {'): a parameter as '(options)' is.
void ECMAScriptMethodArgumentsExtractor::read_arrow_param(P::Fat_arrow_arg_listContext* ctx) {
  if (in_return_type_ || declaration_depth_ >= 2 || parameter_depth_ != 0) return;
  if (ctx->LeftParen() != nullptr || ctx->identifier() == nullptr) return;
  arguments_.emplace_back("dynamic", node_text(ctx->identifier()));
}

std::string with_open_braces_closed(std::string_view text) {
  return with_open_braces_closed_as<EcmaScriptScanLexer>(text);
}

}  // namespace hotspots_lumora::languages::arguments
