#pragma once

// The listeners of the Ruby scan grammar: the function scan, the argument measure and the
// cohesion measure, which read the same grammar from the same start rule.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RubyMicroBaseListener.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/rule_children.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages {

// The function scan of Ruby files. Two families of entries:
// - definitions (methods, methods on self, endless methods and fibers assigned to a name),
//   each named by its bare name qualified with the enclosing classes ("Shape::area"), and
//   reported only when no reported definition and no `context` block is open around it;
// - test blocks: every `it "..." do` block, named by its description qualified with the
//   descriptions of the enclosing `context` blocks ("\"a\"::\"b\"::\"x\""), and a `context`
//   block outside any other one that holds no named test, named by its own description.

// Rules that never hold a definition, a class or a test block: single tokens, headers, names
// and one-line statements.
bool ruby_holds_no_definition(std::size_t rule);

class RubyMicroFunctionListener
    : public FunctionListener<RubyMicroFunctionListener, generated::RubyMicroBaseListener, generated::RubyMicroParser> {
  void enter_class(Parser::Class_declarationContext* ctx);
  void exit_class(Parser::Class_declarationContext* ctx);
  void enter_endless(Parser::Endless_methodContext* ctx);
  void exit_endless(Parser::Endless_methodContext* ctx);
  void enter_fiber(Parser::Fiber_creationContext* ctx);
  void exit_fiber(Parser::Fiber_creationContext* ctx);
  void enter_context(Parser::Bdd_contextContext* ctx);
  void exit_context(Parser::Bdd_contextContext* ctx);
  void read_test(Parser::Bdd_named_testContext* ctx);
  // Reports the definition at `ctx` with the text of `body` (its line breaks left out), where
  // it has a name and a body and no reported definition is open around it.
  void addFunction(antlr4::ParserRuleContext* ctx, const std::optional<std::string>& name,
                   antlr4::tree::ParseTree* body, int last_line);
  void addFunction(antlr4::ParserRuleContext* ctx, const std::optional<std::string>& name, std::string body,
                   int last_line);
  // The arguments of the method just added at `ctx`, where its lines alone parse as they did here.
  void handOverArguments(antlr4::ParserRuleContext* ctx, std::size_t added_before);
  void closeFunction(const std::optional<std::string>& name);
  // After a definition closes: tests of `context` blocks that lay inside it are reported
  // once nothing is open any more.
  void flushPendingTests();
  void appendPendingTests();

  std::vector<std::string> open_functions_;
  ScopeContexter class_scope_{"::"};
  std::vector<bool> named_classes_;  // per open class: whether it entered a scope
  std::vector<FunctionDefinition> pending_tests_;
  ScopeContexter test_scope_{"::"};
  bool hands_over_arguments_ = true;
  const RubyMicroFunctionListener* bodies_from_ = nullptr;
  // The definition reported last, and its place in functions_.
  const antlr4::ParserRuleContext* last_added_ = nullptr;
  std::size_t last_added_at_ = 0;

  using Self = RubyMicroFunctionListener;

 public:
  // The entries found; named tests still held back (their `context` block lay inside a
  // reported definition that never closed) are appended first, so none is lost.
  std::vector<FunctionDefinition>& getFunctions();

  // For a reading whose records' arguments nobody reads (the cohesion measure's): none are
  // handed on. Only a clean parse hands its arguments on.
  void hand_over_no_arguments() { hands_over_arguments_ = false; }

  // Where `scan` walks the same tree just before this listener at every node: a definition it
  // has just reported takes its body text from there instead of reading the tree again.
  void take_bodies_from(const RubyMicroFunctionListener* scan) { bodies_from_ = scan; }

  void enter_function(Parser::Function_definitionContext* ctx);
  void exit_function(Parser::Function_definitionContext* ctx);
  void enter_singleton(Parser::Singleton_definitionContext* ctx);
  void exit_singleton(Parser::Singleton_definitionContext* ctx);

  // The walk descends only into rules that can hold definitions or tests.
  using Walk = RuleSwitch<Around<Parser::RuleClass_declaration, &Self::enter_class, &Self::exit_class>,
                          Around<Parser::RuleFunction_definition, &Self::enter_function, &Self::exit_function>,
                          Around<Parser::RuleSingleton_definition, &Self::enter_singleton, &Self::exit_singleton>,
                          Around<Parser::RuleEndless_method, &Self::enter_endless, &Self::exit_endless>,
                          Around<Parser::RuleFiber_creation, &Self::enter_fiber, &Self::exit_fiber>,
                          Around<Parser::RuleBdd_context, &Self::enter_context, &Self::exit_context>,
                          OnEnter<Parser::RuleBdd_named_test, &Self::read_test, true>,
                          Skips<Parser::RuleGlobal_variable_declaration>, SkipsWhere<ruby_holds_no_definition>>;
};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// The parameters of Ruby methods: Ruby parameters carry no type, so every named parameter
// (plain, with a default, keyword, *rest, **opts, &blk) stands as "dynamic", and an anonymous
// *, ** or & and the forwarding ... as "dynamic_placeholder"; a destructuring parameter
// ((a, b)) is one "dynamic". Every parameter list of the parsed text counts, in source order.

class RubyMethodArgumentsExtractor
    : public ArgumentExtractor<RubyMethodArgumentsExtractor, generated::RubyMicroBaseListener,
                               generated::RubyMicroParser> {
  void read_named(antlr4::ParserRuleContext* /*ctx*/) { arguments_.emplace_back("dynamic"); }
  void read_placeholder(antlr4::ParserRuleContext* /*ctx*/) { arguments_.emplace_back("dynamic_placeholder"); }
  void read_collector(antlr4::ParserRuleContext* ctx) {
    if (rule_child<antlr4::ParserRuleContext>(ctx, Parser::RuleFunction_argument_name) == nullptr) {
      read_placeholder(ctx);
    }
  }

  using Self = RubyMethodArgumentsExtractor;

 public:
  // A destructuring parameter takes one argument, however many names it binds; single tokens
  // and one-line statements hold no parameter list.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_argument_name, &Self::read_named>,
                 OnEnter<Parser::RuleKeyword_key_name, &Self::read_named>,
                 OnEnter<Parser::RuleVar_args, &Self::read_collector, true>,
                 OnEnter<Parser::RuleCollected_keyword_args, &Self::read_collector, true>,
                 OnEnter<Parser::RuleBlock_args, &Self::read_collector, true>,
                 OnEnter<Parser::RuleForwarding_args, &Self::read_placeholder>,
                 OnEnter<Parser::RuleDestructured_param, &Self::read_named>,
                 Skips<Parser::RuleAnything, Parser::RuleCrlf, Parser::RuleFunction_name,
                       Parser::RuleFunction_definition_param_default_val, Parser::RuleUnless_single_line_statement,
                       Parser::RuleIf_single_line_statement, Parser::RuleWhile_single_line_statement>>;
};

}  // namespace hotspots_lumora::languages::arguments

namespace hotspots_lumora::languages::cohesion {

// The functions and fields of a Ruby file, for its cohesion. Functions: the methods and
// methods on self that the function scan reports, by their bare names, except `initialize`
// and the element reader []; endless methods, fibers and tests are no functions here. Fields:
// the instance variables that an `initialize` mentions (@@x counts as @x), and the global
// variables assigned at top level or in a class or module body, their "$" escaped as "\$"
// since field names are matched as patterns.

// The distinct names "@<word>" in `text`, from left to right, as the pattern (@\w+) finds them.
std::vector<std::string> ruby_instance_variables(std::string_view text);

class RubyCohesionPropertiesListener
    : public CohesionListener<RubyCohesionPropertiesListener, generated::RubyMicroBaseListener,
                              generated::RubyMicroParser, RubyMicroFunctionListener> {
  // A repaired tree without the body of an `initialize`, or without the header or name of a
  // method on self, ends the walk with an error: the file's cohesion is then a failure.
  void enter_function(Parser::Function_definitionContext* ctx);
  void exit_function(Parser::Function_definitionContext* ctx);
  void enter_singleton(Parser::Singleton_definitionContext* ctx) { functions_.enter_singleton(ctx); }
  void exit_singleton(Parser::Singleton_definitionContext* ctx);
  void read_global(Parser::Global_variable_nameContext* ctx);

  using Self = RubyCohesionPropertiesListener;

 public:
  // Its functions' arguments are read by no measure: none are handed on.
  RubyCohesionPropertiesListener() { functions_.hand_over_no_arguments(); }

  // Read beside the function scan, walking the same tree just after it: a method both report
  // takes its body text from the scan's record.
  void take_bodies_from(const RubyMicroFunctionListener* scan) { functions_.take_bodies_from(scan); }

  // Definitions can stand anywhere but in single tokens.
  using Walk = RuleSwitch<Around<Parser::RuleFunction_definition, &Self::enter_function, &Self::exit_function>,
                          Around<Parser::RuleSingleton_definition, &Self::enter_singleton, &Self::exit_singleton>,
                          OnEnter<Parser::RuleGlobal_variable_name, &Self::read_global>,
                          SkipsWhere<ruby_holds_no_definition>>;
};

}  // namespace hotspots_lumora::languages::cohesion
