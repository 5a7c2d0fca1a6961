#include "hotspots_lumora/languages/rust/rust_listeners.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::RustParser;
using Metadata = FunctionDefinition::Metadata;

namespace {

// The qualifiers before `fn` that a parse of the function's lines on their own reads as filler
// words (`pub(crate)` or `extern "C"` hold more than a word: such a function is parsed again).
bool qualifier_word(std::u32string_view word) {
  for (const std::u32string_view qualifier : {U"pub", U"async", U"unsafe", U"const", U"default", U"extern"}) {
    if (word == qualifier) return true;
  }
  return false;
}

// The scope a module, trait or impl block opens: the implementing type of a trait
// implementation, else the block's own name; nothing when the parse left both out.
std::optional<std::string> scope_name(P::Containing_typeContext* ctx) {
  if (ctx == nullptr) return std::nullopt;
  if (auto* target = ctx->impl_target_name()) return node_text(target);
  if (auto* name = ctx->containing_type_name()) return node_text(name);
  return std::nullopt;
}

}  // namespace

// A module left without its name by error recovery opens no scope and so leaves none.
void RustFunctionListener::enter_test_module(P::Containing_test_module_typeContext* ctx) {
  test_module_metadata_ = MetadataEntry{Metadata::TestCode, true};
  if (auto* name = ctx->containing_type_name()) class_scope_.enterScope(node_text(name));
}

// Any test module that closes ends the marking, also one nested in another.
void RustFunctionListener::exit_test_module(P::Containing_test_module_typeContext* ctx) {
  test_module_metadata_.reset();
  if (ctx->containing_type_name() != nullptr) class_scope_.leaveScope();
}

void RustFunctionListener::enter_type(P::Containing_typeContext* ctx) {
  auto name = scope_name(ctx);
  if (ctx->impl_target_name() != nullptr) {
    ++trait_impl_depth_;
    trait_impl_metadata_ = MetadataEntry{Metadata::OverriddenMethod, true};
  }
  if (name) class_scope_.enterScope(std::move(*name));
}

void RustFunctionListener::exit_type(P::Containing_typeContext* ctx) {
  if (scope_name(ctx)) class_scope_.leaveScope();
  if (ctx->impl_target_name() != nullptr) {
    trait_impl_depth_ = trait_impl_depth_ > 0 ? trait_impl_depth_ - 1 : 0;
    if (trait_impl_depth_ == 0) trait_impl_metadata_.reset();
  }
}

void RustFunctionListener::read(P::Function_declarationContext* ctx) {
  for (auto* node = ctx->parent; node != nullptr; node = node->parent) {
    auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(node);
    if (rule != nullptr && rule->getRuleIndex() == P::RuleTop_level_block_statement) return;
  }
  auto* name = ctx->identifier();
  auto* body = ctx->function_body();
  if (name == nullptr || body == nullptr) return;
  auto& fn = add_function(ctx, class_scope_.scopedName(function_name_text(name)), function_body_text(body));
  fn.addMetadata(test_module_metadata_);
  fn.addMetadata(trait_impl_metadata_);
  // A function's lines on their own parse as this declaration after filler words, whose
  // parameters are the function's: the argument measure needs no parse of its own.
  if (clean_parse_ && stands_on_own_lines(ctx, qualifier_word)) {
    fn.scannedArguments = arguments::arguments_below<arguments::RustMethodArgumentsExtractor>(ctx);
  }
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

void RustMethodArgumentsExtractor::record_type(Parser::Function_param_typeContext* type) {
  const std::string text = node_text(type);
  if (text == "...") {
    arguments_.emplace_back("variadic");
    return;
  }
  arguments_.emplace_back(remove_non_word_characters(text));
}

// The self and function-pointer forms have no type child of their own and are recorded by
// their own rules.
void RustMethodArgumentsExtractor::read_param(Parser::Function_paramContext* ctx) {
  if (auto* type = ctx->function_param_type()) record_type(type);
}

void RustMethodArgumentsExtractor::read_self(Parser::SelfParamContext* ctx) {
  auto* typed = ctx->typedSelf();
  if (typed == nullptr) {
    arguments_.emplace_back("implicit_self");
    return;
  }
  if (auto* type = typed->function_param_type()) record_type(type);
}

}  // namespace hotspots_lumora::languages::arguments
