#pragma once

// The walks of the Rust trees: the function scan's listener, the argument extractor, the
// cohesion listener, the counters of the complexity and nesting readings and the assertion runs.

#include <optional>

#include "RustBaseListener.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

// The function scan of Rust files: every function with a body at declaration level (the
// file, modules, traits, impl blocks, test modules), named by the enclosing modules, traits
// and implemented types joined with ".". Functions of a test module carry `TestCode`, those
// of a trait implementation `OverriddenMethod`. Functions in any other brace block (a macro
// body, an initialiser, an extern block) are not reported, nor signatures without a body.
namespace hotspots_lumora::languages {

class RustFunctionListener
    : public FunctionListener<RustFunctionListener, generated::RustBaseListener, generated::RustParser> {
  using MetadataEntry = FunctionDefinition::MetadataEntry;

  void enter_test_module(Parser::Containing_test_module_typeContext* ctx);
  void exit_test_module(Parser::Containing_test_module_typeContext* ctx);

  ScopeContexter class_scope_{"."};
  std::optional<MetadataEntry> test_module_metadata_;
  std::optional<MetadataEntry> trait_impl_metadata_;
  int trait_impl_depth_ = 0;

  using Self = RustFunctionListener;

 public:
  void enter_type(Parser::Containing_typeContext* ctx);
  void exit_type(Parser::Containing_typeContext* ctx);
  // With no syntax error behind the tree, each function standing on lines of its own (its
  // qualifiers aside) carries its formal arguments: the argument measure's grammar is this one.
  void read(Parser::Function_declarationContext* ctx);

  // The walk descends only where declarations stand (the file, items, module, trait, impl and
  // test-module bodies, plain brace blocks); names, headers, structs, enums, globals, single
  // tokens and function bodies hold none.
  using Walk = RuleSwitch<Around<Parser::RuleContaining_test_module_type, &Self::enter_test_module,
                                 &Self::exit_test_module>,
                          Around<Parser::RuleContaining_type, &Self::enter_type, &Self::exit_type>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleTest_module,
                                     Parser::RuleTop_level_block_statement>>;
};

}  // namespace hotspots_lumora::languages

// The formal arguments of Rust functions, by their type names: a parameter's type text with
// every non-word character removed (&str -> str, Vec<u8> -> Vecu8), "variadic" for "...",
// "implicit_self" for a self parameter without a type, and "function_pointer" for a
// parameter of the form `f: fn(..) -> R` (whose own parameter types are not recorded).
namespace hotspots_lumora::languages::arguments {

class RustMethodArgumentsExtractor
    : public ArgumentExtractor<RustMethodArgumentsExtractor, generated::RustBaseListener, generated::RustParser> {
  void read_param(Parser::Function_paramContext* ctx);
  void read_self(Parser::SelfParamContext* ctx);
  void read_function_pointer(Parser::Function_pointer_paramContext* /*ctx*/) {
    arguments_.emplace_back("function_pointer");
  }
  void record_type(Parser::Function_param_typeContext* type);

 public:
  // Bodies, types, names and single tokens hold no parameters; behind attributes the innermost
  // parameter records.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_param, &RustMethodArgumentsExtractor::read_param, true>,
                 OnEnter<Parser::RuleSelfParam, &RustMethodArgumentsExtractor::read_self>,
                 OnEnter<Parser::RuleFunction_pointer_param, &RustMethodArgumentsExtractor::read_function_pointer>,
                 Skips<Parser::RuleFunction_body, Parser::RuleAnything, Parser::RuleIdentifier,
                       Parser::RuleGeneric_spec, Parser::RuleFunction_return_spec, Parser::RuleWhere_clause,
                       Parser::RuleFunction_param_type, Parser::RuleComplex_param_pattern,
                       Parser::RuleFunction_param_pattern, Parser::RuleOuterAttribute, Parser::RuleStruct_protocol,
                       Parser::RuleEnum_protocol, Parser::RuleUnit_struct_protocol, Parser::RuleGlobal_variable>>;
};

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of a Rust file, for its cohesion. Functions come from a function
// listener of its own, fed the function and module, trait and impl callbacks only (so
// functions of a test module carry neither the test marker nor the module's name). Fields
// are struct members qualified by their struct (Point.x), enum variants qualified by their
// enum (Color.Red), unit structs and global variables by their own names.
namespace hotspots_lumora::languages::cohesion {

class RustCohesionPropertiesListener
    : public CohesionListener<RustCohesionPropertiesListener, generated::RustBaseListener, generated::RustParser,
                              RustFunctionListener> {
  void read_function(Parser::Function_declarationContext* ctx) { functions_.read(ctx); }
  void enter_type(Parser::Containing_typeContext* ctx) { functions_.enter_type(ctx); }
  void exit_type(Parser::Containing_typeContext* ctx) { functions_.exit_type(ctx); }
  void read_member(Parser::Member_declarationContext* ctx) {
    if (auto* name = ctx->identifier()) add_field(struct_scope_.scopedName(node_text(name)));
  }
  void read_variant(Parser::Enum_variant_declarationContext* ctx) {
    if (auto* name = ctx->identifier()) add_field(enum_scope_.scopedName(node_text(name)));
  }

  ScopeContexter struct_scope_{"."};
  ScopeContexter enum_scope_{"."};

  using Self = RustCohesionPropertiesListener;

 public:
  // The walk descends through items and the bodies that hold items.
  using Walk = RuleSwitch<
      Around<Parser::RuleContaining_type, &Self::enter_type, &Self::exit_type>,
      NamedScope<Parser::RuleStruct_protocol, &Parser::Struct_protocolContext::identifier, &Self::struct_scope_>,
      NamedScope<Parser::RuleEnum_protocol, &Parser::Enum_protocolContext::identifier, &Self::enum_scope_>,
      OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
      OnEnter<Parser::RuleMember_declaration, &Self::read_member>,
      OnEnter<Parser::RuleEnum_variant_declaration, &Self::read_variant>,
      FieldNamedBy<Parser::RuleGlobal_variable, &Parser::Global_variableContext::identifier>,
      FieldNamedBy<Parser::RuleUnit_struct_protocol, &Parser::Unit_struct_protocolContext::identifier>,
      EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleTest_module,
                 Parser::RuleContaining_test_module_type, Parser::RuleTop_level_block_statement,
                 Parser::RuleStruct_expression, Parser::RuleEnum_expression>>;
};

}  // namespace hotspots_lumora::languages::cohesion

// The counters of the complexity and nesting readings and the assertion runs, over one function.
namespace hotspots_lumora::languages {

// The decisions of one Rust text: one per `cc_introducing_construct` node of the
// `cyclomatic_complexity` tree (if, match, the loops, a let with an else, '&&', '||'); the
// look-alikes the grammar claims first (`for<'a>`, an `impl Trait for` header, a double
// borrow, a closure without parameters) add nothing. The 1 every function has of its own is
// added by the caller. The measure counts the same decisions over the tokens (see
// rust_measure_scans.hpp); this walk of the tree is the reference its tests hold it to.
class RustComplexityCounter
    : public FlatDecisionCounter<
          generated::RustBaseListener, generated::RustParser, generated::RustParser::RuleCc_introducing_construct,
          generated::RustParser::RuleCyclomatic_complexity, generated::RustParser::RuleCc_expression> {};

// The nesting of Rust code, from the `nested_complexity` tree: every `nesting_expression`
// (if and match, for and while, loop, each with its braced body) and every
// `condition_construct` (an if or match inside a condition's parentheses) is a construct
// entered and left, every `conditional_operator` (a '&&' or '||' of such a condition) a
// counted operator. A `match_guard` is a further condition of the match around it, its
// operators a conditional of their own from the guard's line.
// Plain braces are levels the walk passes through, also those inside a condition; `let` and
// `for` patterns hold nothing counted.
// `else` opens nothing, so an `else if` is a construct beside the first.
class RustNestedComplexityCounter
    : public NestingTable<RustNestedComplexityCounter, generated::RustBaseListener, generated::RustParser> {
 public:
  // The walk descends through constructs, their conditions and bodies; single tokens and
  // look-alikes hold nothing counted.
  using Walk =
      RuleSwitch<Nests<Parser::RuleNesting_expression, Parser::RuleCondition_construct>,
                 FurtherConditions<Parser::RuleMatch_guard>, CountsOperators<Parser::RuleConditional_operator>,
                 EntersOnly<Parser::RuleNested_complexity, Parser::RuleNested_complexity_expression,
                            Parser::RuleConditional_clause, Parser::RuleIteration_clause, Parser::RuleLoop_clause,
                            Parser::RuleSome_condition, Parser::RuleCondition_part, Parser::RuleCondition_parens,
                            Parser::RuleMulti_line_conditional_expression, Parser::RuleNested_braces>>;
};

// The assertion groups of one Rust test function: each run of `assert!`, `assert_eq!` and
// `assert_ne!` statements with nothing between them becomes one group, the run's text
// without whitespace cut at every ";" (so assertions written without ";" between them share
// one string).
using RustRepeatedAssertions = AssertionRuns<generated::RustBaseListener, generated::RustParser, RunForm::block,
                                             generated::RustParser::RuleTest_code_single_function_scope,
                                             generated::RustParser::RuleTest_code_expression>;

}  // namespace hotspots_lumora::languages
