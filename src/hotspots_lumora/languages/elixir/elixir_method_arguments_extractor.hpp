#pragma once

// The arguments of Elixir functions: the pattern text of every parameter of a parenthesised
// list, default value included ("b = 1" reads b=1). Elixir has no declared types, so the
// pattern stands as the type name; it is never primitive. A head without parentheses, or one
// whose list the grammar cannot read, has no arguments. A pattern over several lines reads as
// one line. Keyword pairs that end a list (`f(a, only: x, except: y)`) are one argument, a
// keyword list, as the language reads them.

#include <algorithm>
#include <string>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class ElixirMethodArgumentsExtractor
    : public ArgumentExtractor<ElixirMethodArgumentsExtractor, generated::ElixirBaseListener, generated::ElixirParser> {
  void read(Parser::ArgumentContext* ctx) {
    std::string text = node_text(ctx);
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }), text.end());
    arguments_.emplace_back(std::move(text));
  }
  void enter_function(Parser::FunctionContext* ctx) { name_call_ = computed_name_call(ctx); }
  void enter_list(Parser::Function_argumentsContext* ctx) {
    list_start_ = arguments_.size();
    own_list_ = ctx != name_call_;
  }
  void exit_list(Parser::Function_argumentsContext* ctx) {
    if (ctx != name_call_) join_keyword_pairs();
  }

  // `name:` then anything: a pair of a keyword list written without brackets. The name's
  // letters are those of the lexer's names, beyond ASCII too (`größe: 1`).
  static bool is_keyword_pair(const std::string& text) {
    const std::u32string chars = decode_utf8_lenient(text);
    const auto letter_or_digit = [](char32_t c) { return c != U'?' && c != U'!' && elixir_name_part(c); };
    std::size_t i = 0;
    while (i < chars.size() && letter_or_digit(chars[i])) ++i;
    if (i < chars.size() && (chars[i] == U'?' || chars[i] == U'!')) ++i;
    return i > 0 && !(chars[0] >= U'0' && chars[0] <= U'9') && i + 1 < chars.size() && chars[i] == U':' &&
           chars[i + 1] != U':';
  }

  void join_keyword_pairs() {
    std::size_t first = arguments_.size();
    while (first > list_start_ && is_keyword_pair(arguments_[first - 1].typeName())) --first;
    if (arguments_.size() - first < 2) return;
    std::string joined;
    for (std::size_t i = first; i < arguments_.size(); ++i)
      joined += (i == first ? "" : ",") + arguments_[i].typeName();
    arguments_.erase(arguments_.begin() + static_cast<std::ptrdiff_t>(first), arguments_.end());
    arguments_.emplace_back(std::move(joined));
  }

  // With two lists after the name (`def unquote(name)(a, b)`), the first belongs to the name.
  static antlr4::ParserRuleContext* computed_name_call(antlr4::ParserRuleContext* function) {
    antlr4::ParserRuleContext* first = nullptr;
    for (auto* child : function->children) {
      auto* rule = dynamic_cast<antlr4::ParserRuleContext*>(child);
      if (rule == nullptr || rule->getRuleIndex() != Parser::RuleFunction_arguments) continue;
      if (first != nullptr) return first;
      first = rule;
    }
    return nullptr;
  }

  antlr4::ParserRuleContext* name_call_ = nullptr;
  std::size_t list_start_ = 0;
  bool own_list_ = false;

  using Self = ElixirMethodArgumentsExtractor;

 public:
  // Parameter lists stand in function heads at the top level.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction, &Self::enter_function, true>,
                          Around<Parser::RuleFunction_arguments, &Self::enter_list, &Self::exit_list, &Self::own_list_>,
                          OnEnter<Parser::RuleArgument, &Self::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleArgument_list>>;
};

}  // namespace hotspots_lumora::languages::arguments
