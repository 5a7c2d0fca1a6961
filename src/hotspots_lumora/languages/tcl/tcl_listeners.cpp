#include "hotspots_lumora/languages/tcl/tcl_listeners.hpp"

#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

using P = generated::TclParser;

namespace {

// A name read as one word keeps what Tcl takes for the name: without its braces or quotes.
std::string name_of(P::Proc_nameContext* ctx) {
  std::string name = node_text(ctx);
  if (ctx->LITERAL() != nullptr && name.size() >= 2 && (name.front() == '{' || name.front() == '"')) {
    name = name.substr(1, name.size() - 2);
  }
  return name;
}

// The lexer reads a quoted word at file level otherwise than within braces, so a declaration
// inside a group reads the same on its own lines only where no quote stands outside its
// parameter and body groups (its name or an unbraced parameter).
bool quote_outside_groups(antlr4::ParserRuleContext* ctx) {
  for (antlr4::tree::ParseTree* child : ctx->children) {
    if (dynamic_cast<P::Proc_bodyContext*>(child) != nullptr) continue;
    if (auto* args = dynamic_cast<P::Proc_argsContext*>(child);
        args != nullptr && args->function_param_name() == nullptr) {
      continue;
    }
    if (auto* margs = dynamic_cast<P::Method_argsContext*>(child);
        margs != nullptr && margs->proc_args() != nullptr && margs->proc_args()->function_param_name() == nullptr) {
      continue;
    }
    if (child->getText().find('"') != std::string::npos) return true;
  }
  return false;
}

// A computed body is a word whose value is the script: a variable, a command's result or a
// quoted word; a lone '#' is a script too, of a comment alone. A bare word there is no script
// (a base class named after a constructor's parameters), so the command declares nothing.
bool has_script(const P::Computed_bodyContext* body) {
  switch (body->start->getType()) {
    case P::STRING:
      return true;
    case P::ANY_CHAR:
      return body->start->getText() == "#";
    case P::ID:
      return body->start->getText().front() == '$';
    default:
      return body->start->getText() == "[";
  }
}

}  // namespace

void TclFunctionListener::add(std::string_view bare_name, antlr4::ParserRuleContext* ctx,
                              antlr4::ParserRuleContext* body) {
  // Unlike most languages the body keeps its line ends: they are tokens of the grammar.
  auto& added = add_function(ctx, class_scope_.scopedName(bare_name), node_text(body));
  // The argument measure parses the function's lines on their own with this grammar; where
  // that parse reads what this one read, the reading is handed on instead.
  if (clean_parse_ && !is_supplied_closer(ctx->stop) && stands_on_own_lines(ctx) && !quote_outside_groups(ctx)) {
    added.scannedArguments = arguments::arguments_below<arguments::TclMethodArgumentsExtractor>(ctx);
  }
}

template <class Declaration>
void TclFunctionListener::read_named(Declaration* ctx) {
  if (ctx->proc_name() == nullptr) return;
  if (ctx->proc_body() != nullptr) {
    add(name_of(ctx->proc_name()), ctx, ctx->proc_body());
  } else if (ctx->computed_body() != nullptr && has_script(ctx->computed_body())) {
    add(name_of(ctx->proc_name()), ctx, ctx->computed_body());
  }
}
template void TclFunctionListener::read_named(P::ProcedureContext* ctx);
template void TclFunctionListener::read_named(P::MethodContext* ctx);

void TclFunctionListener::read_constructor(P::ConstructorContext* ctx) {
  if (ctx->proc_body() != nullptr) add("constructor", ctx, ctx->proc_body());
}

void TclFunctionListener::read_destructor(P::DestructorContext* ctx) {
  if (ctx->proc_body() != nullptr) add("destructor", ctx, ctx->proc_body());
}

}  // namespace hotspots_lumora::languages
