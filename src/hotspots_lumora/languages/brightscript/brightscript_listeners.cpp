#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"

#include <stdexcept>

#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

using P = generated::BrightScriptParser;

bool brightscript_member_modifier(std::u32string_view word) {
  static constexpr std::pair<std::u32string_view, std::size_t> kModifiers[] = {
      {U"public", 1}, {U"private", 1}, {U"protected", 1}, {U"override", 1}};
  static constexpr KeywordsByFirstLetter kFound(kModifiers);
  return kFound.find(word) != 0;
}

void BrightScriptFunctionListener::read_function(P::Function_declarationContext* ctx) {
  auto* header = ctx->function_header();
  if (header == nullptr) return;
  record_when_parsed(header->function_name(), ctx, ctx->function_body());
}

void BrightScriptFunctionListener::read_sub(P::Sub_routine_declarationContext* ctx) {
  auto* header = ctx->sub_routine_header();
  if (header == nullptr) return;
  record_when_parsed(header->function_name(), ctx, ctx->sub_body());
}

void BrightScriptFunctionListener::read_anonymous(P::Global_anonymous_functionContext* ctx) {
  auto* function = ctx->anonymous_function();
  if (function == nullptr) return;
  record_when_parsed(ctx->global_anonymous_function_variable_name(), ctx, function->function_body());
}

void BrightScriptFunctionListener::record_when_parsed(antlr4::tree::ParseTree* name, antlr4::ParserRuleContext* node,
                                                      antlr4::tree::ParseTree* body) {
  if (name == nullptr || body == nullptr) return;
  auto& added = add_function(node, function_name_text(name), function_body_text(body));
  // The argument measure parses the function's lines on their own with this grammar. A
  // declaration alone on its lines (after its modifiers), from a parse that met no error, reads the same there, its
  // parameters (and those of the anonymous functions inside it) by the same rules: the
  // reading is handed on instead.
  if (clean_parse_ && !is_supplied_closer(node->stop) && stands_on_own_lines(node, brightscript_member_modifier)) {
    added.scannedArguments = arguments::arguments_below<arguments::BrightScriptMethodArgumentsExtractor>(node);
  }
}

namespace cohesion {

void BrightScriptCohesionPropertiesListener::read_member(P::Member_dataContext* ctx) {
  auto* name = ctx->member_data_name();
  if (name == nullptr) throw std::runtime_error("A BrightScript member access without a member name");
  add_field(node_text(name));
}

}  // namespace cohesion

}  // namespace hotspots_lumora::languages
