#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

using P = generated::KotlinParser;

namespace {

// The words before 'fun' or 'constructor' on its line that the function's lines parsed on their
// own read as single filler tokens: modifiers, and annotations without arguments ('@JvmStatic').
// 'abstract' and 'expect' are left out: with 'fun' they read as a bodyless declaration.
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

namespace hotspots_lumora::languages::cohesion {

namespace {

// Both are keywords to the lexer, so only a repaired tree can carry them as a function name.
bool is_constructor_name(std::string_view name) { return name == "constructor" || name == "init"; }

template <class T>
T* required(T* child, const char* what) {
  if (child == nullptr) throw std::runtime_error(std::string("Kotlin cohesion: a repaired tree lacks ") + what);
  return child;
}

}  // namespace

void KotlinCohesionPropertiesListener::record(antlr4::ParserRuleContext* ctx, std::string name,
                                              P::Full_bodyContext* body) {
  functions_.add_function(ctx, name, function_body_text(body));
  open_functions_.push_back(std::move(name));
}

void KotlinCohesionPropertiesListener::read_declaration(P::Function_declarationContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  if (name == nullptr || scope == nullptr) return;
  std::string text = node_text(name);
  if (is_constructor_name(text)) return;
  record(ctx, std::move(text), required(scope->full_body(), "the body of a function"));
}

void KotlinCohesionPropertiesListener::read_guarded(P::Guarded_function_expressionContext* ctx) {
  if (!open_functions_.empty()) return;
  auto* body = required(ctx->full_body(), "the body of a when function");
  auto* name = required(ctx->function_name(), "the name of a when function");
  record(ctx, node_text(name), body);
}

void KotlinCohesionPropertiesListener::read_expression(P::Function_expressionContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  std::string text = node_text(name);
  if (is_constructor_name(text)) return;
  add_field_of(ctx, std::move(text));
}

}  // namespace hotspots_lumora::languages::cohesion

namespace hotspots_lumora::languages::arguments {

void KotlinMethodArgumentsExtractor::add(bool named, Parser::Parameter_typeContext* type) {
  if (!named || type == nullptr) return;
  // An annotated type is measured as the type it annotates ('@UnsafeVariance V' is V).
  while (!type->parameter_annotation().empty() && type->parameter_type() != nullptr) type = type->parameter_type();
  if (auto* plain = type->ID()) {
    arguments_.emplace_back(remove_non_word_characters(plain->getText()));
    return;
  }
  // Annotations within are no part of the name either ('List<@UnsafeVariance E>' is 'List<E>').
  arguments_.emplace_back(node_text_outside(type, Parser::RuleParameter_annotation));
}

}  // namespace hotspots_lumora::languages::arguments
