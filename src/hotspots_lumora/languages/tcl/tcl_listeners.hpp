#pragma once

// The listeners of the Tcl grammar: the function scan's and the argument measure's over its
// declarations, and the counters walked over its measure trees.

#include <string>
#include <string_view>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The function scan of Tcl files: procedures and methods by their names as written (namespace
// qualifiers kept), constructors and destructors as "constructor" and "destructor", each
// qualified by the enclosing `::oo::class create` declarations with ".". Bodies keep their
// line ends; namespaces are no scopes.
class TclFunctionListener
    : public FunctionListener<TclFunctionListener, generated::TclBaseListener, generated::TclParser> {
  // A method's body may be computed as a procedure's may; a bare word there is no script.
  template <class Declaration>
  void read_named(Declaration* ctx);
  void read_constructor(Parser::ConstructorContext* ctx);
  void read_destructor(Parser::DestructorContext* ctx);
  void add(std::string_view bare_name, antlr4::ParserRuleContext* ctx, antlr4::ParserRuleContext* body);

  ScopeContexter class_scope_{"."};

  using Self = TclFunctionListener;

 public:
  // Declarations stand at file level, in classes and in brace groups at those levels; bodies,
  // comments and single tokens hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleProcedure, &Self::read_named<Parser::ProcedureContext>>,
                          OnEnter<Parser::RuleMethod, &Self::read_named<Parser::MethodContext>>,
                          OnEnter<Parser::RuleConstructor, &Self::read_constructor>,
                          OnEnter<Parser::RuleDestructor, &Self::read_destructor>,
                          NamedScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name,
                                     &Self::class_scope_>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleGlobal_block>>;
};

namespace arguments {

// The arguments of Tcl procedures, methods and constructors: each parameter name as written
// (a defaulted parameter by its name alone). Tcl declares no types, so the name stands as the
// type name; it is never primitive.
class TclMethodArgumentsExtractor
    : public ArgumentExtractor<TclMethodArgumentsExtractor, generated::TclBaseListener, generated::TclParser> {
  void read(Parser::Function_param_nameContext* ctx) {
    std::string name = node_text(ctx);
    // A quoted name is the name without its quotes.
    if (ctx->STRING() != nullptr && name.size() >= 2) name = name.substr(1, name.size() - 2);
    arguments_.emplace_back(name);
  }

 public:
  // Parameters stand in the argument lists of declarations, which stand where declarations
  // may; bodies, comments and single tokens hold none.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_param_name, &TclMethodArgumentsExtractor::read>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_declaration,
                                     Parser::RuleGlobal_block, Parser::RuleProcedure, Parser::RuleMethod,
                                     Parser::RuleMethod_args, Parser::RuleConstructor, Parser::RuleProc_args,
                                     Parser::RuleFunction_param, Parser::RuleFunction_param_with_default_value>>;
};

}  // namespace arguments

// The decisions of one Tcl text: one per `cyclomatic_complexity` node of the decision scan
// ('if', 'elseif', 'switch', 'for', 'foreach', 'while', '&&', '||' at any depth, outside
// comments). The 1 every function has of its own is added by the caller.
class TclComplexityCounter
    : public FlatDecisionCounter<
          generated::TclBaseListener, generated::TclParser, generated::TclParser::RuleCyclomatic_complexity,
          generated::TclParser::RuleCyclomatic_complexity_scope, generated::TclParser::RuleCyclomatic_complexity_exprs,
          generated::TclParser::RuleCyclomatic_block_statement> {};

// The nesting of Tcl code, from the `complexity_scope` tree: every `complexity_inducing_expr`
// (if and elseif, else, switch, for, foreach, while, each with its braced body) is a construct
// entered and left; every `logical_operators` node (a '&&' or '||' of a braced condition) a
// counted operator. An elseif or else is a construct beside its if, at the same depth.
class TclNestedComplexityCounter
    : public NestingTable<TclNestedComplexityCounter, generated::TclBaseListener, generated::TclParser> {
 public:
  // The walk goes through constructs, their conditions, foreach parts and bodies; single
  // tokens hold nothing.
  using Walk =
      RuleSwitch<Nests<Parser::RuleComplexity_inducing_expr>, CountsOperators<Parser::RuleLogical_operators>,
                 EntersOnly<Parser::RuleComplexity_scope, Parser::RuleComplexity_exprs, Parser::RuleIf_statement,
                            Parser::RuleElse_statement, Parser::RuleSwitch_statement, Parser::RuleFor_loop,
                            Parser::RuleFor_loop_spec, Parser::RuleForeach_loop, Parser::RuleForeach_var_name,
                            Parser::RuleForeach_expression_scope, Parser::RuleList_seq, Parser::RuleWhile_loop,
                            Parser::RuleConditional_expr, Parser::RuleConditional_expr_part,
                            Parser::RuleMulti_line_conditional_expression, Parser::RuleComplexity_block_statement>>;
};

}  // namespace hotspots_lumora::languages
