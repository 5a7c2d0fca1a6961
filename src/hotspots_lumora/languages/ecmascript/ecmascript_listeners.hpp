#pragma once

// The walks of the JavaScript, TypeScript and Vue trees: the function scan's listener and the
// argument extractor; and the measure grammars' counters, with the nesting parser.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ECMAScriptBaseListener.h"
#include "ECMAScriptComplexityBaseListener.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptNestedComplexityBaseListener.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "ECMAScriptParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"

namespace hotspots_lumora::languages {

// The function scan: named function declarations, class member functions, BDD and Jasmine
// tests and setup/teardown blocks. Declarations nested in a top-level declaration fold into
// it, unless it is a factory (its nested units cover enough of it), which is opened up into
// "f (top-level context)", f.g, f.h ...
class EcmaScriptFunctionListener
    : public FunctionListener<EcmaScriptFunctionListener, generated::ECMAScriptBaseListener,
                              generated::ECMAScriptParser> {
 public:
  // The kind and body text of one declaration.
  struct TypedFunctionBody {
    FunctionDefinition::FunctionTypes kind;
    std::string body;
    // The node the body is the text of.
    antlr4::ParserRuleContext* node = nullptr;
  };

  // The records in recording order, without those lying strictly inside the record kept
  // before them.
  std::vector<FunctionDefinition> getFunctions() const;

 private:
  void enter_declaration(Parser::Function_declarationContext* ctx);
  void exit_declaration(Parser::Function_declarationContext* ctx);
  void read_member(Parser::Member_functionContext* ctx);
  // A class member named by a statement's keyword ('catch(f) {'), recorded as a member is.
  void read_keyword_member(Parser::Keyword_member_functionContext* ctx);
  // An object's member so named outside functions ('for: function () {', 'while() {').
  void read_keyword_property(Parser::Keyword_property_functionContext* ctx);
  void read_bdd_test(Parser::General_bdd_test_declarationContext* ctx);
  void read_jasmine_test(Parser::Jasmine_test_declarationContext* ctx);
  void read_setup(Parser::Test_setup_tear_downContext* ctx);
  // A test or a setup block whose body was read (none where `body` is null).
  void add_test(antlr4::ParserRuleContext* ctx, std::string name, antlr4::ParserRuleContext* body,
                FunctionDefinition::FunctionTypes kind);
  // Parameter lists and types (rules from return_type to generic_arg_list, and the default
  // values, patterns and type parts after block_statement) hold no function.
  static bool in_parameters_or_types(std::size_t rule) {
    return !(rule < Parser::RuleReturn_type ||
             (rule > Parser::RuleGeneric_arg_list && rule <= Parser::RuleBlock_statement));
  }

  bool isFactoryFunction(const Parser::Function_declarationContext* ctx) const;
  void expandFactory(Parser::Function_declarationContext* ctx, const std::string& name);
  // A call given only objects ('Object.freeze({ merge() {} })', 'defineComponent({ setup() {}
  // })') is no function: the functions of its objects are recorded as those of any braces
  // outside functions are, in line order among the members recorded while it was read.
  void keepObjectFunctions();
  void hand_over_arguments(FunctionDefinition& record, antlr4::ParserRuleContext* ctx,
                           bool (*may_lead)(std::u32string_view)) const;
  // Braces in a class body outside its members, which the grammar reads as plain tokens: where
  // they may hold a function (a field's object, '{ [Cmd.Open]: () => {...}, plain() {...} }'),
  // their inside is parsed again as braces outside functions and walked here, so its functions
  // are recorded as an object's are anywhere else; and a field that holds a function.
  void read_class_statement(Parser::Class_block_statementContext* ctx);
  // The member a class field holding a function expression is ('[key] = function () {...}',
  // 'close = async function (x) {...}'), read from the plain tokens before the braces of its
  // body, as a field holding an arrow function is one; nothing where they are no such head.
  std::optional<FunctionDefinition> field_function(antlr4::ParserRuleContext* block) const;
  // The typed parameters of signatures (typed_parameter) being walked, which declare no
  // function: told as the walk enters each and kept until it leaves it.
  std::vector<const Parser::Function_declarationContext*> typed_parameters_;
  // Whether a declaration read as 'name: (...) => {...}' is a parameter of a list typed as a
  // function returning an object type ('declare function init(cb: (err) => {}): void;', an
  // overload's or an interface method's list): it stands right after the '(' of a list, or
  // after a ',' whose innermost open bracket is a '('. A property holding an arrow stands in
  // braces, and a parenthesis opens no place for a name and ':' but a parameter list.
  bool typed_parameter(Parser::Function_declarationContext* ctx);
  // The innermost open bracket before the item at `index` of `container`'s children ('(',
  // '[', or 0 for a brace or none), found by reading back over the items before it; the last
  // one found, kept so that a run of items of one container is read back once.
  std::size_t open_bracket_before(antlr4::ParserRuleContext* container, std::size_t index);
  struct OpenBracket {
    antlr4::ParserRuleContext* container = nullptr;
    std::size_t index = 0;
    std::size_t bracket = 0;
  };
  OpenBracket last_open_bracket_;
  // Where `item` stands among `container`'s children, looked for from the last item found in
  // it on (the walk meets a container's items in their order); the end where it is none.
  std::size_t item_index(antlr4::ParserRuleContext* container, antlr4::tree::ParseTree* item);
  struct ItemAt {
    antlr4::ParserRuleContext* container = nullptr;
    std::size_t index = 0;
  };
  ItemAt last_item_;

  ScopeContexter class_scopes_{"."};
  std::vector<FunctionDefinition> nested_;
  // The declaration of each of nested_, null for a test or setup block.
  std::vector<Parser::Function_declarationContext*> nested_nodes_;
  // The body node in this tree of those of nested_ that are declarations (not of braces read
  // again, whose tree is gone once read), with their place in nested_: the enclosing
  // declaration's body text takes their texts as they are instead of walking them again.
  struct NestedBody {
    antlr4::ParserRuleContext* node;
    std::size_t unit;
  };
  std::vector<NestedBody> nested_bodies_;
  void forget_nested() {
    nested_.clear();
    nested_nodes_.clear();
    nested_bodies_.clear();
  }
  // How many readings of a class body's braces are under way.
  int class_brace_readings_ = 0;
  std::vector<FunctionDefinition>* target_ = &functions_;
  int depth_ = 0;
  // How many functions_ were recorded when the top-level declaration being read began.
  std::size_t recorded_before_ = 0;

  // The kind and body text of a declaration, the nested bodies recorded taken as they are.
  std::optional<TypedFunctionBody> kind_and_body_reusing_nested(Parser::Function_declarationContext* ctx) const;

  using Self = EcmaScriptFunctionListener;

 public:
  // With no syntax error behind the tree, each declaration standing on lines of its own
  // carries its arguments (the argument measure reads such a function's lines with this
  // grammar). Names, parameters, types and single tokens hold no functions, so the walk does
  // not enter them.
  using Walk = RuleSwitch<
      NamedScope<Parser::RuleClass_block, &Parser::Class_blockContext::class_name, &Self::class_scopes_>,
      Around<Parser::RuleFunction_declaration, &Self::enter_declaration, &Self::exit_declaration>,
      OnEnter<Parser::RuleMember_function, &Self::read_member, true>,
      OnEnter<Parser::RuleKeyword_member_function, &Self::read_keyword_member, true>,
      OnEnter<Parser::RuleKeyword_property_function, &Self::read_keyword_property, true>,
      OnEnter<Parser::RuleGeneral_bdd_test_declaration, &Self::read_bdd_test, true>,
      OnEnter<Parser::RuleJasmine_test_declaration, &Self::read_jasmine_test, true>,
      OnEnter<Parser::RuleTest_setup_tear_down, &Self::read_setup, true>,
      OnEnter<Parser::RuleClass_block_statement, &Self::read_class_statement>,
      Enters<Parser::RuleParameterless_scope, Parser::RuleParen_body, Parser::RuleParen_body_statement>,
      Skips<Parser::RuleAnything, Parser::RuleClass_name, Parser::RuleMember_function_name, Parser::RuleTest_declarator,
            Parser::RuleTest_name, Parser::RuleTest_description_name, Parser::RuleSetup_tear_down_name,
            Parser::RuleProperty_label, Parser::RuleFunction_decorator, Parser::RuleFunction_name,
            Parser::RuleCallback_function_name, Parser::RuleFat_arrow_arg_list, Parser::RuleNew_object_creation,
            Parser::RuleKeyword_member_name>,
      SkipsWhere<&Self::in_parameters_or_types>>;
};

namespace arguments {

// The formal arguments of one JavaScript or TypeScript function, with their names and, where
// annotated, their types. Parameters of functions declared inside the function, of function
// types in a return type and of parameters nested in a parameter are not its own.
class ECMAScriptMethodArgumentsExtractor
    : public ArgumentExtractor<ECMAScriptMethodArgumentsExtractor, generated::ECMAScriptBaseListener,
                               generated::ECMAScriptParser> {
  void read_param(Parser::Function_paramContext* ctx);
  void exit_param(Parser::Function_paramContext* /*ctx*/) { parameter_depth_ = std::max(0, parameter_depth_ - 1); }
  void read_arrow_param(Parser::Fat_arrow_arg_listContext* ctx);
  void enter_return_type(Parser::Return_typeContext* /*ctx*/) { in_return_type_ = true; }
  void exit_return_type(Parser::Return_typeContext* /*ctx*/) { in_return_type_ = false; }
  bool outside_nested_declarations() const { return declaration_depth_ < 2; }

  int parameter_depth_ = 0;
  int declaration_depth_ = 0;
  bool in_return_type_ = false;

  using Self = ECMAScriptMethodArgumentsExtractor;
  // A member of a class or an object declares a function as a declaration does: the
  // parameters of the declarations in its body are not its own.
  template <std::size_t Rule>
  using Declaration = Counted<Rule, &Self::declaration_depth_, &Self::outside_nested_declarations>;

 public:
  // A parameter's inner nodes, a return type and everything inside a nested declaration add
  // nothing, so they are not entered.
  using Walk =
      RuleSwitch<Declaration<Parser::RuleFunction_declaration>, Declaration<Parser::RuleMember_function>,
                 Declaration<Parser::RuleKeyword_member_function>, Declaration<Parser::RuleKeyword_property_function>,
                 Around<Parser::RuleFunction_param, &Self::read_param, &Self::exit_param, false>,
                 OnEnter<Parser::RuleFat_arrow_arg_list, &Self::read_arrow_param, true>,
                 Around<Parser::RuleReturn_type, &Self::enter_return_type, &Self::exit_return_type, false>,
                 Skips<Parser::RuleAnything, Parser::RuleFunction_name, Parser::RuleMember_function_name,
                       Parser::RuleClass_block_statement, Parser::RuleGeneric_type>>;
};

}  // namespace arguments

// What the JavaScript/TypeScript measure grammars' trees are read with: the decisions of one
// text, one per `complexity` node of the ECMAScriptComplexity tree (the 1 every function has of
// its own is added by the caller); the nesting of one function from the
// ECMAScriptNestedComplexity tree, whose single tokens, plain lines and for heads' token runs
// are not entered; and the nesting parser as the nesting measure runs it.

class ECMAScriptComplexityCounter
    : public DecisionCounter<generated::ECMAScriptComplexityBaseListener, generated::ECMAScriptComplexityParser> {};

class ECMAScriptNestedComplexityCounter
    : public NestingCounter<generated::ECMAScriptNestedComplexityBaseListener,
                            generated::ECMAScriptNestedComplexityParser,
                            generated::ECMAScriptNestedComplexityParser::RuleAnything,
                            generated::ECMAScriptNestedComplexityParser::RulePlain_line,
                            generated::ECMAScriptNestedComplexityParser::RuleFor_loop_part,
                            generated::ECMAScriptNestedComplexityParser::RuleFor_in_loop_part> {};

// The nesting parser: the generated parser with one decision taken from the next two tokens.
//
// An `else` followed by `if` heads no else clause of its own: the if that follows is a
// construct, and the else is a plain token before it. Left to the engine, the else could take
// the whole if as the plain line of an unbraced else body, up to the first ';': in the fast
// pass that crossed the braces of the if's block and failed (nearly every file with an else-if
// chain went to the full-context pass), and the full-context pass kept that reading wherever a
// later ';' paired the braces again, which hid the else-if block and everything nested in it.
// Taken in both passes, so a file read in full context gives the same trees.

class EcmaScriptNestingPredictions : public TypedClosureSimulator {
 public:
  using P = generated::ECMAScriptNestedComplexityParser;
  // The alternative of `expression` that takes one plain token.
  static constexpr std::size_t kPlainToken = 3;

  EcmaScriptNestingPredictions(antlr4::Parser* parser, const antlr4::atn::ATN& atn, std::vector<antlr4::dfa::DFA>& dfa,
                               antlr4::atn::PredictionContextCache& cache)
      : TypedClosureSimulator(parser, atn, dfa, cache), expression_(decision_of(atn, P::RuleExpression)) {}

  std::size_t adaptivePredict(antlr4::TokenStream* input, std::size_t decision,
                              antlr4::ParserRuleContext* outer_context) override {
    if (decision == expression_ && input->LA(1) == P::ELSE && input->LA(2) == P::IF) return kPlainToken;
    return TypedClosureSimulator::adaptivePredict(input, decision, outer_context);
  }

 private:
  std::size_t expression_;
};

class EcmaScriptNestingParser
    : public PredictingParser<generated::ECMAScriptNestedComplexityParser, EcmaScriptNestingPredictions> {
 public:
  using PredictingParser::PredictingParser;
};

}  // namespace hotspots_lumora::languages
