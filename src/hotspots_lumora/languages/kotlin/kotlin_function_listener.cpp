#include "hotspots_lumora/languages/kotlin/kotlin_function_listener.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/kotlin/kotlin_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

namespace {

// The words before 'fun' or 'constructor' on its line that the function's lines parsed on
// their own read as single filler tokens: modifiers, and annotations without arguments
// ('@JvmStatic'). 'abstract' and 'expect' are left out: with 'fun' they read as a bodyless
// declaration.
bool modifier_word(std::u32string_view word) {
  if (word.size() > 1 && word.front() == U'@') {
    for (const char32_t c : word.substr(1)) {
      const bool plain = c == U'.' || is_wide_name_part_or_tail(c);
      if (!plain) return false;
    }
    return true;
  }
  for (const std::u32string_view modifier :
       {U"private", U"public", U"protected", U"internal", U"override", U"open", U"final", U"inline", U"suspend",
        U"operator", U"infix", U"tailrec", U"external", U"actual"}) {
    if (word == modifier) return true;
  }
  return false;
}

}  // namespace

// A function's lines on their own parse as the same declaration after filler words, whose
// signature is read by the same rules: the argument measure needs no parse of its own.
void KotlinFunctionListener::keep_arguments(antlr4::ParserRuleContext* ctx) {
  if (!clean_parse_ || functions_.empty() || !stands_on_own_lines(ctx, modifier_word)) return;
  functions_.back().scannedArguments = arguments::arguments_below<arguments::KotlinMethodArgumentsExtractor>(ctx);
}

void KotlinFunctionListener::add(antlr4::ParserRuleContext* ctx, std::string bare_name,
                                 antlr4::tree::ParseTree* body, FunctionDefinition::FunctionTypes kind) {
  add_function(ctx, class_scope_.scopedName(bare_name), function_body_text(body), kind);
}

bool KotlinFunctionListener::add(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name,
                                 antlr4::tree::ParseTree* body) {
  if (name == nullptr || body == nullptr) return false;
  add(ctx, function_name_text(name), body);
  return true;
}

// Initialiser blocks and secondary constructors both construct their class: the argument
// measure counts constructors apart from other functions.
void KotlinFunctionListener::read_init(P::Init_functionContext* ctx) {
  if (auto* body = ctx->function_body()) {
    add(ctx, std::string("init"), body, FunctionDefinition::FunctionTypes::Constructor);
  }
}

void KotlinFunctionListener::read_constructor(P::Constructor_functionContext* ctx) {
  auto* scope = ctx->function_scope();
  if (scope == nullptr) return;
  if (auto* body = scope->full_body()) {
    add(ctx, std::string("constructor"), body, FunctionDefinition::FunctionTypes::Constructor);
  }
}

}  // namespace hotspots_lumora::languages
