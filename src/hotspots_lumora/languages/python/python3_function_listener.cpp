/*
 * Reports each outermost function under its class-scoped name, with its lines and trimmed body.
 * The enter and exit handlers pair up through open_functions_.
 */
#include "hotspots_lumora/languages/python/python3_function_listener.hpp"

#include "hotspots_lumora/languages/python/python_body_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::Python3Parser;

void Python3FunctionListener::enter_definition(P::FuncdefContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* name = ctx->NAME();
  auto* suite = ctx->suite();
  if (name == nullptr || suite == nullptr) return;
  const std::string bare = name->getText();
  std::string body = python::trimmed_body(node_text(suite));
  int end = last_line(ctx);
  if (auto* simple = suite->simple_stmt(); simple != nullptr) end = first_line(simple);
  functions_.emplace_back(class_scope_.scopedName(bare), first_line(ctx), end, std::move(body));
  set_columns(functions_.back(), ctx);
  // The bare name is kept because exit_definition compares it with NAME, which carries no class
  // scope.
  open_functions_.push_back(bare);
}

void Python3FunctionListener::exit_definition(P::FuncdefContext* ctx) {
  auto* name = ctx->NAME();
  if (!open_functions_.empty() && name != nullptr && open_functions_.back() == name->getText()) {
    open_functions_.pop_back();
  }
}

}  // namespace hotspots_lumora::languages
