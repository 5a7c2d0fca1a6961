#pragma once

// The readers walked over the Elixir grammar's tree of one function's text: the decision and
// nesting counters, the argument extractor and the assertion runs of a test body.

#include <algorithm>
#include <string>
#include <vector>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/front_end/rule_switch.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"

namespace hotspots_lumora::languages {

// Rules that hold raw tokens only: nothing below them is a construct or an operator.
inline bool is_elixir_leaf_rule(std::size_t rule) {
  using P = generated::ElixirParser;
  switch (rule) {
    case P::RuleAnything:
    case P::RuleModule_references:
    case P::RuleMulti_line_doc:
    case P::RuleFunction_name:
    case P::RuleFunction_arguments:
    case P::RuleUnit_test_name:
    case P::RuleTest_parameters:
    case P::RuleCall_test_parameters:
    case P::RuleSingle_line:
    case P::RuleCall_body:
    case P::RuleIf_single_line:
    case P::RuleString_sigils:
    case P::RuleHeex_template_sigil:
    case P::RuleMulti_line_string:
    case P::RulePattern_match_clause:
      return true;
    default:
      return false;
  }
}

// The decisions of one Elixir text: each branching construct the grammar recognises in a body
// (if in both forms, case, cond, receive, try, for) and each logical operator it reads as one
// (and, &&, or, || in bodies, conditions and guards, the function head's guard included). A
// body written on one line after "do:" is raw tokens, so it counts nothing.
class ElixirComplexityCounter
    : public DecisionTable<ElixirComplexityCounter, generated::ElixirBaseListener, generated::ElixirParser> {
 public:
  using Walk = RuleSwitch<CountsDecisions<true, Parser::RuleComplexity>,
                          CountsDecisions<false, Parser::RuleLogical_operator>, SkipsWhere<is_elixir_leaf_rule>>;
};

// The nesting of Elixir code: each branching construct (`complexity`) is one level. Guards of
// function heads and of clauses are conditionals of their own, so one conditional recorder
// sees the constructs, the guards and the logical operators alike: entering a guard inside a
// construct records the construct's pending conditional and starts the guard's, and operators
// of the construct met after the guard form a conditional that starts at line 0.
class ElixirNestedComplexityCounter
    : public SwitchedListener<ElixirNestedComplexityCounter, generated::ElixirBaseListener> {
 public:
  using Parser = generated::ElixirParser;

  int complexityValue() const { return max_depth_; }
  const std::vector<nestedcomplexity::ComplexityBlock>& shapes() const { return blocks_; }
  const std::vector<nestedcomplexity::ComplexConditionalExpression>& complexConditionals() const {
    return conditionals_.complexConditionals();
  }

 private:
  void enter_nesting(antlr4::ParserRuleContext* ctx) {
    ++depth_;
    blocks_.emplace_back(depth_, ctx->getStart(), ctx->getStop());
    if (depth_ > max_depth_) max_depth_ = depth_;
    conditionals_.startConditional(static_cast<int>(ctx->getStart()->getLine()));
  }
  void exit_nesting(antlr4::ParserRuleContext* /*ctx*/) {
    --depth_;
    conditionals_.endConditional();
  }
  // A guard starts on the line of its first token past the line breaks: a head whose guard is
  // written on the next line ("def f(x)", then "when x > 0 do") holds the head's line break
  // first, and its conditional belongs to the line of "when". A guard that took no token starts
  // at the body's first token, the line of the head's end.
  void start_guard(antlr4::ParserRuleContext* ctx) {
    conditionals_.startConditional(static_cast<int>(first_token_past_line_breaks(ctx)->getLine()));
  }
  static antlr4::Token* first_token_past_line_breaks(antlr4::ParserRuleContext* ctx) {
    for (auto* child : ctx->children) {
      if (!is_terminal(child)) return static_cast<antlr4::ParserRuleContext*>(child)->getStart();
      auto* token = static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol();
      if (token->getType() != Parser::NEWLINE) return token;
    }
    return ctx->getStart();
  }

  void end_guard(antlr4::ParserRuleContext* /*ctx*/) { conditionals_.endConditional(); }
  void count_operator(Parser::Logical_operatorContext* ctx) {
    conditionals_.countOperator(static_cast<int>(ctx->getStop()->getLine()));
  }

  std::vector<nestedcomplexity::ComplexityBlock> blocks_;
  nestedcomplexity::ComplexConditionalRecorder conditionals_;
  int depth_ = 0;
  int max_depth_ = 0;

  using Self = ElixirNestedComplexityCounter;
  template <std::size_t Rule>
  using Guard = Around<Rule, &Self::start_guard, &Self::end_guard>;

 public:
  using Walk =
      RuleSwitch<Around<Parser::RuleComplexity, &Self::enter_nesting, &Self::exit_nesting>,
                 Guard<Parser::RuleGuard_clause>, Guard<Parser::RuleCall_guard_clause>,
                 Guard<Parser::RuleFunction_body_guard_clause>,
                 OnEnter<Parser::RuleLogical_operator, &Self::count_operator>, SkipsWhere<is_elixir_leaf_rule>>;
};

// The assertion groups of one Elixir test body: each run of consecutive assertions (assert or
// an assert_ name, to the end of its line or from "->" on to its "end") becomes one group of
// one string per statement, its text without whitespace.
using ElixirRepeatedAssertions =
    AssertionRuns<generated::ElixirBaseListener, generated::ElixirParser, RunForm::statements,
                  generated::ElixirParser::RuleAssertion_entry, generated::ElixirParser::RuleAssert_expression>;

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// The arguments of Elixir functions: the pattern text of every parameter of a parenthesised
// list, default value included ("b = 1" reads b=1). Elixir has no declared types, so the
// pattern stands as the type name; it is never primitive. A head without parentheses, or one
// whose list the grammar cannot read, has no arguments. A pattern over several lines reads as
// one line. Keyword pairs that end a list (`f(a, only: x, except: y)`) are one argument, a
// keyword list, as the language reads them.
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
