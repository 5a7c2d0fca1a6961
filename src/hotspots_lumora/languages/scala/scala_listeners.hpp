#pragma once

// The walks of the Scala grammars' trees: the function scan's and the cohesion measure's (one
// grammar), and those of the nesting, assertion and argument measures.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ScalaBaseListener.h"
#include "ScalaConsecutiveAssertionsBaseListener.h"
#include "ScalaConsecutiveAssertionsParser.h"
#include "ScalaMethodArgumentsBaseListener.h"
#include "ScalaMethodArgumentsLexer.h"
#include "ScalaMethodArgumentsParser.h"
#include "ScalaNestedComplexityBaseListener.h"
#include "ScalaNestedComplexityParser.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hotspots_lumora::languages {

// The function scan of Scala files. Two families of entries:
// - methods (`def`), named by their declared name qualified with the enclosing classes, objects
//   and traits ("Shapes.Circle.area"); their text is the body after the signature. A method of
//   an enum's, a given's or an extension's body is named so too, unless another function of
//   the file has that name: then the body's name qualifies it as well (see the .cpp);
// - tests (`it`/`scenario`, `test`/`ignore` and "..." should "..." in blocks), named by their
//   description qualified with the enclosing test groups ("\"Stack\" >> \"pops\""); their text
//   is what stands between the braces.
// Nothing inside a method or test body is looked at.
// The rules below which a walk by rule index can meet a scope, a group, a method or a test.
using ScalaDeclarationsBelow =
    EntersOnly<generated::ScalaParser::RuleTranslationunit, generated::ScalaParser::RuleExpression,
               generated::ScalaParser::RuleTest_expression, generated::ScalaParser::RuleTop_level_block_statement,
               generated::ScalaParser::RuleTop_level_method_scope, generated::ScalaParser::RuleTest_fw_method,
               generated::ScalaParser::RuleSpec2_group, generated::ScalaParser::RuleBdd_describe>;

namespace scala_tests_detail {

using P = generated::ScalaParser;

template <class L, class Test, auto Name>
void read_test(L& listener, Test* ctx) {
  listener.addTest(ctx, (ctx->*Name)(), ctx->function_body());
}

template <class L, std::size_t Rule, class Test, auto Name>
using TestNamedBy = OnEnter<Rule, &read_test<L, Test, Name>>;

// The tests of the three forms, each named by a part of its own, which a listener `L` records
// with its `addTest(ctx, name, body)`.
template <class L>
using Tests =
    RuleSwitch<TestNamedBy<L, P::RuleBdd_scenario, P::Bdd_scenarioContext, &P::Bdd_scenarioContext::bdd_scenario_name>,
               TestNamedBy<L, P::RulePlain_test, P::Plain_testContext, &P::Plain_testContext::plain_test_name>,
               TestNamedBy<L, P::RuleScala_test_spec, P::Scala_test_specContext,
                           &P::Scala_test_specContext::test_description>>;

}  // namespace scala_tests_detail

template <class L>
using ScalaTests = scala_tests_detail::Tests<L>;

class ScalaMethodListener
    : public FunctionListener<ScalaMethodListener, generated::ScalaBaseListener, generated::ScalaParser> {
  void enter_scope(Parser::Top_level_method_scopeContext* ctx);
  void exit_scope(Parser::Top_level_method_scopeContext* ctx);
  void read_function(Parser::Function_declarationContext* ctx);
  void enter_block(Parser::Top_level_block_statementContext* ctx) { body_names_.push_back(block_body_name(ctx)); }
  void exit_block(Parser::Top_level_block_statementContext* /*ctx*/) {
    if (!body_names_.empty()) body_names_.pop_back();
    line_tokens_.clear();
  }
  void note_line_tokens(antlr4::ParserRuleContext* ctx);
  // The name of the enum, given or extension whose body `block` is, or nothing.
  std::string block_body_name(antlr4::ParserRuleContext* block);
  // Reads the arguments of the method just added from its signature alone (see the .cpp).
  void keep_arguments(Parser::Function_declarationContext* ctx);

  // Per open scope or block: the enum, given or extension it is the body of, or nothing.
  std::vector<std::string> body_names_;
  // Per function: its name qualified by the enum, given or extension whose body holds it, or
  // nothing.
  std::vector<std::string> qualified_;
  // The single tokens and values' words of the members' level on the current line so far.
  std::vector<antlr4::Token*> line_tokens_;
  bool names_settled_ = false;
  ScopeContexter class_scope_{"."};
  ScopeContexter test_scope_{" >> "};

  using Self = ScalaMethodListener;

 public:
  ScalaMethodListener() { clean_parse_ = true; }

  std::vector<FunctionDefinition>& getFunctions();

  void addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, Parser::Function_bodyContext* body);

  // The walk descends only where scopes, groups, methods and tests can stand.
  using Walk = RuleSwitch<
      OnEnter<Parser::RuleFunction_declaration, &Self::read_function>, ScalaTests<Self>,
      Around<Parser::RuleTop_level_method_scope, &Self::enter_scope, &Self::exit_scope>,
      NamedScope<Parser::RuleSpec2_group, &Parser::Spec2_groupContext::spec2_group_name, &Self::test_scope_>,
      NamedScope<Parser::RuleBdd_describe, &Parser::Bdd_describeContext::bdd_description_name, &Self::test_scope_>,
      Around<Parser::RuleTop_level_block_statement, &Self::enter_block, &Self::exit_block>,
      OnEnter<Parser::RuleAnything, &Self::note_line_tokens>,
      OnEnter<Parser::RuleMember_variable, &Self::note_line_tokens>, ScalaDeclarationsBelow>;
};

// Whether a def has a body: a braced block, the paren-wrapped form or an '='. An abstract def
// ('def area: Double') is no function.
bool scala_declares_body(generated::ScalaParser::Function_declarationContext* ctx);

// The nesting of Scala code, from the ScalaNestedComplexity tree: if, else if, else, the for
// forms, foreach, while, do-while and match are constructs, the '&&' and '||' of their
// conditions the counted operators. Single tokens, loop bounds and match scrutinees are not entered.
class ScalaNestedComplexityCounter
    : public NestingCounter<generated::ScalaNestedComplexityBaseListener,
                            generated::ScalaNestedComplexityParser,
                            generated::ScalaNestedComplexityParser::RuleAnything,
                            generated::ScalaNestedComplexityParser::RuleFor_loop_part,
                            generated::ScalaNestedComplexityParser::RuleMatch_condition> {};

// The nesting of one Scala function in one pass over its nesting tokens, without the nesting
// grammar's parse, whose predictions over every token of a body were a third to a half of a
// cold Scala review: every construct decision there reads ahead to the end of the construct (a
// braced body reads alike as a block and as a plain line), so its caches rarely answer. The
// scan takes a construct at its keyword where its rule can read all of it from there, in the
// order the grammar tries them, and the keyword as a single token elsewhere, as the grammar's
// choice between a construct and a single token does on text whose braces pair:
// the nesting result of one function's text; nothing where the scan declines (braces that do
// not pair, nesting deeper than the scans keep, a brace in a condition or a match scrutinee's
// arguments), which the grammar then reads.
std::optional<recommendations::complexity::NestingResult> scan_scala_nesting(std::string_view text);

// The assertion groups of one Scala test function: each run of consecutive assertion
// statements becomes one group of one string per statement, its text without whitespace.
using ScalaRepeatedAssertions = AssertionRuns<generated::ScalaConsecutiveAssertionsBaseListener,
                                              generated::ScalaConsecutiveAssertionsParser, RunForm::statements>;

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::cohesion {

// The functions and fields of a Scala file, for its cohesion: every method and test by its bare
// name (no class or group qualification), and as fields the `val`/`var` members outside function
// bodies and the parameters of a class, object or trait header followed by its body.
class ScalaCohesionPropertiesListener
    : public CohesionListener<ScalaCohesionPropertiesListener, generated::ScalaBaseListener, generated::ScalaParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_variable(Parser::Member_variable_nameContext* ctx) {
    add_field(node_text(ctx));
    field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
  }

  std::vector<int> field_lines_;

  using Self = ScalaCohesionPropertiesListener;

 public:
  // The line each field is named on, in the order of getFields().
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  void addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, Parser::Function_bodyContext* body);

  // The walk descends through scopes, groups, members and constructor lists.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>, ScalaTests<Self>,
                          OnEnter<Parser::RuleMember_variable_name, &Self::read_variable>,
                          Enters<Parser::RuleMember_variable, Parser::RuleConstructor_params,
                                 Parser::RuleConstructor_member_variable_list, Parser::RuleConstructor_member_variable>,
                          ScalaDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion

namespace hotspots_lumora::languages::arguments {

// The formal arguments of a Scala function, by their type names, over every parameter list
// (implicit ones included) in source order: a plain or dotted type as written, "complex" for a
// function, by-name, generic or tuple type, "unknown" for a parameter without a readable type.
class ScalaMethodArgumentsExtractor
    : public ArgumentExtractor<ScalaMethodArgumentsExtractor, generated::ScalaMethodArgumentsBaseListener,
                               generated::ScalaMethodArgumentsParser> {
  void read(Parser::Fun_argContext* ctx);

  int depth_ = 0;

 public:
  // Only declarations, their parameter lists and parameters are entered.
  using Walk = RuleSwitch<Counted<Parser::RuleFunction_declaration, &ScalaMethodArgumentsExtractor::depth_>,
                          OnEnter<Parser::RuleFun_arg, &ScalaMethodArgumentsExtractor::read>,
                          EntersOnly<Parser::RuleSinglefunctionscope, Parser::RuleExpression, Parser::RuleFunction_args,
                                     Parser::RuleFunction_definition_params_list_details>>;
};

// The argument grammar's parser, with the engine's closures read from the ATN's type fields.
using ScalaArgumentsParser = PredictingParser<generated::ScalaMethodArgumentsParser, TypedClosureSimulator>;

// The argument grammar from its start rule, as the argument measure and the function scan run it.
inline auto scala_argument_spec() {
  return parser_spec<ScalaArgumentsLexer, ScalaArgumentsParser, ScalaMethodArgumentsExtractor>(
      [](generated::ScalaMethodArgumentsParser& p) { return p.singlefunctionscope(); });
}

}  // namespace hotspots_lumora::languages::arguments
