#include "hotspots_lumora/languages/php/php_function_listener.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/php/php_method_arguments_extractor.hpp"

namespace hotspots_lumora::languages {

using P = generated::PHPParser;

namespace {

// The modifiers before a method, which its lines parsed on their own read as filler words.
bool modifier_word(std::u32string_view word) {
  for (const std::u32string_view modifier : {U"public", U"protected", U"private", U"static", U"final", U"abstract"}) {
    if (word == modifier) return true;
  }
  return false;
}

}  // namespace

void PhpFunctionListener::add(antlr4::ParserRuleContext* ctx, std::string name, antlr4::tree::ParseTree* scope) {
  auto& added = add_function(ctx, std::move(name), function_body_text(scope));
  // A method's lines on their own parse as a function declaration after filler words, whose
  // parameters are the method's: the argument measure needs no parse of its own.
  if (clean_parse_ && stands_on_own_lines(ctx, modifier_word)) {
    added.scannedArguments = arguments::arguments_below<arguments::PHPMethodArgumentsExtractor>(ctx);
  }
}

void PhpFunctionListener::read_member(P::Member_functionContext* ctx) {
  auto* name = ctx->member_function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  add(ctx, class_scope_.scopedName(node_text(name)), scope);
}

// Never qualified: a declaration stands outside every class body, or in a block the grammar
// does not read as a class (a trait, an enum, an anonymous class).
void PhpFunctionListener::read_function(P::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  add(ctx, function_name_text(name), scope);
}

}  // namespace hotspots_lumora::languages
