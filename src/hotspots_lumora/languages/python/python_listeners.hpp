#pragma once

// The listeners of Python's trees: the function scan's over the scan grammar, the cohesion
// reading over either grammar (the scan walks it too and keeps it), the argument measure's
// over the full grammar, and the counters of complexity and nesting over the full grammar (its
// own reading, which the token scans of python_token_scan.hpp stand in front of).

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Python3BaseListener.h"
#include "Python3MicroBaseListener.h"
#include "Python3MicroLexer.h"
#include "Python3MicroParser.h"
#include "Python3Parser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nested_logic_recorder.hpp"
#include "hotspots_lumora/languages/python/python3_rules.hpp"
#include "hotspots_lumora/languages/python/python_token_scan.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"

namespace hotspots_lumora::languages {

// The function scan of Python files: every function definition not inside another one,
// named by its own name qualified with the enclosing classes ("A.B.run"), wherever else it
// stands (module level, class bodies, blocks of if, try, with and loops).
class Python3MicroFunctionListener
    : public FunctionListener<Python3MicroFunctionListener, generated::Python3MicroBaseListener,
                              generated::Python3MicroParser> {
  void enter_definition(Parser::FuncdefContext* ctx);
  void exit_definition(Parser::FuncdefContext* /*ctx*/) {
    if (!open_functions_.empty()) open_functions_.pop_back();
  }

  // The enclosing definitions: the bare name of a reported one, an empty marker for one
  // nested in it. While not empty, nothing is reported.
  std::vector<std::string> open_functions_;
  // Whether the definition just entered pushed nothing: a nameless one reports nothing, and
  // what it holds is scanned as if it stood outside it.
  bool pushed_nothing_ = false;
  ScopeContexter class_scope_{"."};

  using Self = Python3MicroFunctionListener;

 public:
  // The walk descends only where definitions can stand, and never into a reported function,
  // whose nested definitions belong to its body; headers, one-line bodies and skipped tokens
  // hold none.
  using Walk = RuleSwitch<NamedScope<Parser::RuleClassdef, &Parser::ClassdefContext::NAME, &Self::class_scope_>,
                          Around<Parser::RuleFuncdef, &Self::enter_definition, &Self::exit_definition,
                                 &Self::pushed_nothing_>,
                          EntersOnly<Parser::RuleFile_input, Parser::RuleStatement, Parser::RuleSuite,
                                     Parser::RuleAny_block>>;
};

namespace cohesion {

// The functions and fields of a Python file, for its cohesion: every function not inside
// another recorded one, except dunder methods; the fields are the names assigned as "self.x ="
// in any __init__ (which is itself not a function of the module).
//
// Both Python grammars give that reading: the full one of the measures, and the function
// scan's, whose tree the scan walks anyway (PythonScanAndCohesionListener), so that a file is
// parsed once for both.

// The reading itself, fed each definition as either tree holds it.
class PythonCohesionCollector {
 public:
  // Whether a recorded function is open: definitions inside it are only watched for their end.
  bool inside_function() const { return !open_functions_.empty(); }
  // A definition outside every recorded function; `suite_text` is its body's tokens' text.
  void enter_outer_definition(const antlr4::ParserRuleContext* ctx, std::string name, const std::string& suite_text);
  void exit_definition(std::string_view name);
  // A definition outside every recorded function that is recorded (neither __init__ nor
  // another dunder), with its body as the reading keeps it.
  void enter_outer_function(const antlr4::ParserRuleContext* ctx, std::string name, std::string body);

  // A new list on every call, one field per name, in no particular order.
  std::vector<Field> getFields() const;
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

 private:
  std::vector<std::string> open_functions_;
  std::set<std::string> instance_members_;
  std::vector<FunctionDefinition> functions_;
};

class Python3CohesionPropertiesListener : public generated::Python3BaseListener, public PythonCohesionCollector {
 public:
  using Parser = generated::Python3Parser;

  void enterFuncdef(Parser::FuncdefContext* ctx) override;
  void exitFuncdef(Parser::FuncdefContext* ctx) override;

  // The walk by rule index: simple statements and expressions hold no definitions.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);
};

// The same reading over the function scan's tree. Its lexer keeps the words the full one
// hides (await, and async before for or with), so a body's text leaves them out: the text
// is the one the full grammar gives.
class Python3MicroCohesionListener : public PythonCohesionCollector {
 public:
  using Parser = generated::Python3MicroParser;

  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* ctx);
};

}  // namespace cohesion

// Names the kept reading: the cohesion parser's own listener is the full grammar's.
struct PythonCohesionReadingTag;

using PythonScanAndCohesionListener =
    PairedListener<Python3MicroFunctionListener, cohesion::Python3MicroCohesionListener>;

namespace arguments {

// The parameters of one Python function, by name and without the receiver: Python parameters
// carry no type the measure reads, so each name stands as its type. The receiver is the first
// parameter of a method, named "self" or "cls"; the measure reads a function's own lines, where
// a method's header stands indented, so that is what tells one (a parameter of that name
// anywhere else, or of a function at the module's top level, is a parameter like any other).
// Lambda parameters and those of functions defined inside the function are not read.
class PythonMethodArgumentsExtractor
    : public ArgumentExtractor<PythonMethodArgumentsExtractor, generated::Python3BaseListener,
                               generated::Python3Parser> {
  void read(Parser::TfpdefContext* ctx) {
    if (depth_ >= 2) return;
    if (auto* name = ctx->NAME(); name != nullptr) {
      std::string text = name->getText();
      if (!is_receiver(ctx, text)) arguments_.emplace_back(std::move(text));
    }
  }

  // Whether `ctx` opens the parameter list of an indented definition, with no star before it,
  // and bears a receiver's name.
  static bool is_receiver(Parser::TfpdefContext* ctx, const std::string& name) {
    if (!python::is_receiver_name(name)) return false;
    auto* list = ctx->parent;
    if (list == nullptr || list->children.empty() || list->children.front() != ctx) return false;
    auto* parameters = list->parent;
    auto* definition = parameters == nullptr ? nullptr : dynamic_cast<Parser::FuncdefContext*>(parameters->parent);
    return definition != nullptr && definition->getStart()->getCharPositionInLine() > 0;
  }

  int depth_ = 0;

  using Self = PythonMethodArgumentsExtractor;

 public:
  // Only function definitions, their parameter lists and the statements that can hold further
  // definitions are entered.
  using Walk = RuleSwitch<Counted<Parser::RuleFuncdef, &Self::depth_>, OnEnter<Parser::RuleTfpdef, &Self::read>,
                          Enters<Parser::RuleParameters>, SkipsWhere<python::holds_no_definition>>;
};

}  // namespace arguments

// The cyclomatic complexity of Python code: one decision for each if, elif and else branch of
// an if statement, each while and for loop, except clause and raise statement, each 'for'
// clause of a comprehension and each 'or' and 'and'. Conditional expressions, comprehension
// filters, try, finally, with, match and the else of loops and try count nothing.
class PythonComplexityCounter
    : public DecisionTable<PythonComplexityCounter, generated::Python3BaseListener, generated::Python3Parser> {
 public:
  // Every node is entered, the counted ones add one.
  using Walk = RuleSwitch<CountsDecisions<true, Parser::RuleIf_stmt_main_branch, Parser::RuleIf_stmt_elif_branch,
                                          Parser::RuleIf_stmt_else_branch, Parser::RuleWhile_stmt, Parser::RuleFor_stmt,
                                          Parser::RuleExcept_clause, Parser::RuleRaise_stmt, Parser::RuleComp_for,
                                          Parser::RuleOr_condition_part, Parser::RuleAnd_condition_part>,
                          SkipsWhere<python::holds_no_decision>>;
};

namespace nestedcomplexity {

// The nesting of one Python function body: if, elif and else branches, for and while loops,
// except clauses and the conditional expressions that stand in expression statements open a
// block each; every 'and' and 'or' inside the condition of an if, elif, while or such a
// conditional expression is a branch of that condition.
class PythonNestedComplexityCounter : public generated::Python3BaseListener, public nestedcomplexity::RecordedNesting {
 public:
  using Parser = generated::Python3Parser;

  // The walk by rule index.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (python::opens_nesting_block(rule)) {
      recorder_.enterNesting(ctx->getStart(), ctx->getStop());
    } else if (python::is_test_condition(rule)) {
      // None of the four can hold another: a block-opening conditional expression stands
      // only at statement level.
      in_test_condition_ = true;
    } else if (rule == Parser::RuleAnd_condition_part || rule == Parser::RuleOr_condition_part) {
      if (in_test_condition_) recorder_.countConditionalOperator(ctx->getStop());
    }
    return !python::holds_no_decision(rule);
  }
  void exit_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (python::opens_nesting_block(rule)) {
      recorder_.exitNesting();
    } else if (python::is_test_condition(rule)) {
      in_test_condition_ = false;
    }
  }

 private:
  bool in_test_condition_ = false;
};

}  // namespace nestedcomplexity

}  // namespace hotspots_lumora::languages
