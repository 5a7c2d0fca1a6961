#pragma once

// The walks of the Clojure grammar's tree: the function scan's, and those of the complexity,
// nesting, argument and assertion measures, which all read the one grammar.

#include <cstddef>

#include "ClojureNamedElementsBaseListener.h"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// Rules that hold tokens only: no walk finds anything below them.
inline bool is_clojure_leaf_rule(std::size_t rule) {
  using P = generated::ClojureNamedElementsParser;
  switch (rule) {
    case P::RuleAnything:
    case P::RuleSpliced_anything:
    case P::RuleArgument_form_anything:
    case P::RuleMap_form_anything:
    case P::RuleComplexity_element:
    case P::RuleEmpty_list:
    case P::RuleName:
    case P::RuleNs_keyword:
    case P::RuleDef_keyword:
    case P::RuleMetadata:
    case P::RuleDoc_string:
    case P::RuleOptional_method_name:
    case P::RuleImplemented_interface:
    case P::RuleConditional_name:
      return true;
    default:
      return false;
  }
}

// The function scan of Clojure files: every top-level definition with a body (defn, defmethod,
// def of a computed value, deftest, deftype, defprotocol ...) is one record named by its bare
// symbol, and every method a record implements is one record named Record.method. The body is
// the text of the forms after the name and the optional head (doc string, metadata map,
// argument vector or dispatch value), tokens run together.
class ClojureTopLevelElementsListener
    : public FunctionListener<ClojureTopLevelElementsListener, generated::ClojureNamedElementsBaseListener,
                              generated::ClojureNamedElementsParser> {
  void read_definition(Parser::Defined_top_level_elementContext* ctx);
  void read_method(Parser::Implemented_methodContext* ctx);

  ScopeContexter scopes_{"."};

  using Self = ClojureTopLevelElementsListener;

 public:
  // Definitions are top-level elements, so only the root, its elements, the branches of a
  // top-level reader conditional (which hold top-level elements) and the method lists of
  // records are entered.
  using Walk = RuleSwitch<NamedScope<Parser::RuleDefrecord_form, &Parser::Defrecord_formContext::name, &Self::scopes_>,
                          OnEnter<Parser::RuleDefined_top_level_element, &Self::read_definition>,
                          OnEnter<Parser::RuleImplemented_method, &Self::read_method>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleImplemented_methods, Parser::RuleReader_conditional_form,
                                     Parser::RuleConditional_branch_form, Parser::RuleSpliced_elements,
                                     Parser::RuleSpliced_element>>;
};

// The decisions of one Clojure text: one per form led by a complexity word (if, when, cond,
// loop, and, or ...), except inside comment forms, however deep.
class ClojureComplexityCounter
    : public DecisionTable<ClojureComplexityCounter, generated::ClojureNamedElementsBaseListener,
                           generated::ClojureNamedElementsParser> {
  void count(Parser::Complexity_inducing_formContext* /*ctx*/) {
    if (comment_depth_ < 1) count_decision();
  }

  int comment_depth_ = 0;

 public:
  // Nothing inside a comment form counts, so the walk does not go below one.
  using Walk = RuleSwitch<Counted<Parser::RuleComment_form, &ClojureComplexityCounter::comment_depth_, false>,
                          OnEnter<Parser::RuleComplexity_inducing_form, &ClojureComplexityCounter::count, true>,
                          SkipsWhere<is_clojure_leaf_rule>>;
};

// The nesting of Clojure code: every form led by a complexity word other than `and` and `or`
// is one level (recur and throw included). An `and` or `or` form is one branch of a complex
// conditional when it stands anywhere inside the first argument (the condition) of some
// complexity form; elsewhere it counts nothing. Comment forms are passed over whole.
class ClojureNestedComplexityCounter
    : public NestingTable<ClojureNestedComplexityCounter, generated::ClojureNamedElementsBaseListener,
                          generated::ClojureNamedElementsParser> {
  void enter_condition(Parser::Condition_formContext* /*ctx*/) {
    if (!inside_comment()) ++condition_depth_;
  }
  void exit_condition(Parser::Condition_formContext* /*ctx*/) {
    if (!inside_comment()) --condition_depth_;
  }
  void enter_form(Parser::Complexity_inducing_formContext* ctx);
  void exit_form(Parser::Complexity_inducing_formContext* ctx);
  bool inside_comment() const { return comment_depth_ >= 1; }

  int comment_depth_ = 0;
  int condition_depth_ = 0;

  using Self = ClojureNestedComplexityCounter;

 public:
  // Nothing inside a comment form counts, so the walk does not go below one.
  using Walk = RuleSwitch<Counted<Parser::RuleComment_form, &Self::comment_depth_, false>,
                          Around<Parser::RuleCondition_form, &Self::enter_condition, &Self::exit_condition>,
                          Around<Parser::RuleComplexity_inducing_form, &Self::enter_form, &Self::exit_form>,
                          SkipsWhere<is_clojure_leaf_rule>>;
};

// The assertion groups of one Clojure test function: each run of (is ...) forms with nothing
// between them is one group, one string per form, its text without whitespace. Runs are found
// at any depth of the body.
using ClojureRepeatedAssertions =
    AssertionRuns<generated::ClojureNamedElementsBaseListener, generated::ClojureNamedElementsParser,
                  RunForm::statements, generated::ClojureNamedElementsParser::RuleTest_specific_scope,
                  generated::ClojureNamedElementsParser::RuleTest_specific_expression>;

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// The arguments of a Clojure function: the text of each argument of the first argument vector
// the walk meets (type hint, "&" and destructuring forms included, tokens run together), which
// is the function's own vector when it has one. Later vectors (of fn forms in the body, of
// further arities) add nothing. Clojure has no declared types the measure could call primitive.
class ClojureMethodArgumentsExtractor
    : public ArgumentExtractor<ClojureMethodArgumentsExtractor, generated::ClojureNamedElementsBaseListener,
                               generated::ClojureNamedElementsParser> {
  void count_vector(Parser::ArgumentsContext* /*ctx*/) { ++vectors_; }
  // The fields of a record are arguments too but no vector of their own: they are recorded
  // only after the first argument vector.
  void read(Parser::ArgumentContext* ctx) {
    if (vectors_ == 1) arguments_.emplace_back(node_text(ctx));
  }

  int vectors_ = 0;

 public:
  using Walk = RuleSwitch<OnEnter<Parser::RuleArguments, &ClojureMethodArgumentsExtractor::count_vector, true>,
                          OnEnter<Parser::RuleArgument, &ClojureMethodArgumentsExtractor::read, true>,
                          SkipsWhere<is_clojure_leaf_rule>>;
};

}  // namespace hotspots_lumora::languages::arguments
