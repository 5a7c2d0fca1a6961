/*
 * Walks a BrightScript parse tree and appends an entry to functions_ for a function, a sub or an
 * anonymous function assigned to a name. enter_rule picks the handler by rule index, the handler
 * finds the name and body subtrees, and record_when_parsed stores the entry with its lines,
 * columns and, where possible, its arguments. The result of enter_rule tells whether declarations
 * may lie below the node.
 */
#include "hotspots_lumora/languages/brightscript/brightscript_function_listener.hpp"

#include <memory>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_method_arguments_extractor.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

using P = generated::BrightScriptParser;

bool brightscript_member_modifier(std::u32string_view word) {
  // The 1 only marks a hit: find gives 0 for a word outside the table, so an entry paired with 0
  // would count as no modifier.
  static constexpr std::pair<std::u32string_view, std::size_t> kModifiers[] = {
      {U"public", 1}, {U"private", 1}, {U"protected", 1}, {U"override", 1}};
  static constexpr KeywordsByFirstLetter kFound(kModifiers);
  return kFound.find(word) != 0;
}

// A rule missing from this list hides the declarations beneath it, since enter_rule answers with
// this result for nodes it does not record.
bool brightscript_holds_declarations(std::size_t rule) {
  switch (rule) {
    case P::RuleTranslationunit:
    case P::RuleExpression:
    case P::RuleClass_declaration:
    case P::RuleNamespace_declaration:
      return true;
    default:
      return false;
  }
}

void BrightScriptFunctionListener::enterFunction_declaration(P::Function_declarationContext* ctx) {
  auto* header = ctx->function_header();
  // Error recovery can leave a declaration without its header child; such a node yields no entry.
  if (header == nullptr) return;
  record_when_parsed(header->function_name(), ctx, ctx->function_body());
}

void BrightScriptFunctionListener::enterSub_routine_declaration(P::Sub_routine_declarationContext* ctx) {
  auto* header = ctx->sub_routine_header();
  if (header == nullptr) return;
  record_when_parsed(header->function_name(), ctx, ctx->sub_body());
}

// The name comes from the assignment and the body from the function on its right: `run =
// function() ... end function` is recorded as `run`.
void BrightScriptFunctionListener::enterGlobal_anonymous_function(P::Global_anonymous_functionContext* ctx) {
  auto* function = ctx->anonymous_function();
  if (function == nullptr) return;
  record_when_parsed(ctx->global_anonymous_function_variable_name(), ctx, function->function_body());
}

void BrightScriptFunctionListener::record_when_parsed(antlr4::tree::ParseTree* name, antlr4::ParserRuleContext* node,
                                                      antlr4::tree::ParseTree* body) {
  // Checked before the append, so a half-parsed declaration leaves no partial entry behind.
  if (name == nullptr || body == nullptr) return;
  const auto [start, end] = function_lines(node);
  functions_.emplace_back(function_name_text(name), start, end, function_body_text(body));
  set_columns(functions_.back(), node);
  // The argument measure parses the function's lines on their own with this grammar. A
  // declaration alone on its lines (after its modifiers), from a parse that met no error, reads the same there, its
  // parameters (and those of the anonymous functions inside it) by the same rules: the
  // reading is handed on instead.
  if (clean_parse_ && !is_supplied_closer(node->stop) && stands_on_own_lines(node, brightscript_member_modifier)) {
    // A fresh extractor for each declaration keeps parameters of earlier ones out of this list.
    arguments::BrightScriptMethodArgumentsExtractor extractor;
    walk_tree(extractor, node);
    // A declaration without parameters still gets a non-null pointer, to an empty list; null means
    // that no reading was handed on.
    functions_.back().scannedArguments =
        std::make_shared<const std::vector<arguments::ArgumentDescription>>(extractor.arguments());
  }
}

bool BrightScriptFunctionListener::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      // Stopping here keeps anonymous functions inside the body from becoming entries of their
      // own.
      return false;
    case P::RuleSub_routine_declaration:
      enterSub_routine_declaration(static_cast<P::Sub_routine_declarationContext*>(ctx));
      return false;
    case P::RuleGlobal_anonymous_function:
      enterGlobal_anonymous_function(static_cast<P::Global_anonymous_functionContext*>(ctx));
      return false;
    default:
      return brightscript_holds_declarations(ctx->getRuleIndex());
  }
}

}  // namespace hotspots_lumora::languages
