#pragma once

// The readers walked over the PowerShell measure grammars' trees of one function's text: the
// decision and nesting counters and the argument extractor.

#include <string>

#include "PowerShellBaseListener.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The decisions of one PowerShell text: every if, elseif, switch, for, foreach, while, catch,
// -and and -or token, wherever it stands. The lexer has already made names of the keywords
// that serve as names ([switch]$Force, function It) and of parameters that merely begin with
// an operator (-Origin, -Ordered).
class PowerShellComplexityCounter
    : public FlatDecisionCounter<generated::PowerShellBaseListener, generated::PowerShellParser,
                                 generated::PowerShellParser::RuleCyclomatic_complexity,
                                 generated::PowerShellParser::RuleCyclomatic_complexity_scope,
                                 generated::PowerShellParser::RuleCyclomatic_complexity_exprs,
                                 generated::PowerShellParser::RuleCyclomatic_block_statement> {};

// The nesting of PowerShell code: each if, elseif, else, switch, for, foreach, do-while and
// while with its braced body is one level; an elseif or else stands beside its if, not
// inside it. The -and and -or operators of such a statement's condition make its complex
// conditional; operators elsewhere are plain tokens of the nesting view.
class PowerShellNestedComplexityCounter
    : public NestingTable<PowerShellNestedComplexityCounter, generated::PowerShellBaseListener,
                          generated::PowerShellParser> {
 public:
  // Single tokens hold nothing; every other rule of the view may hold a statement or an
  // operator.
  using Walk = RuleSwitch<Nests<Parser::RuleComplexity_inducing_expr>,
                          CountsOperators<Parser::RuleConditional_operator>, Skips<Parser::RuleAnything>>;
};

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

// The arguments of a PowerShell function: the parameters of the list after its name and of
// the param(...) blocks directly in its body (of a function, script block, It block or
// set-up block), in source order; a param(...) block inside a nested block of the body
// belongs to that block, not to the function. A function's parameters carry no type the
// measure reads, so each parameter's name (without "$") stands as its type name. A class
// method's parameters are typed (`[int] $k`): the type in its brackets names it, beside the
// parameter's name; an untyped one is named as a function's.
class PowerShellMethodArgumentsExtractor
    : public ArgumentExtractor<PowerShellMethodArgumentsExtractor, generated::PowerShellBaseListener,
                               generated::PowerShellParser> {
  void enter_declaration(antlr4::ParserRuleContext* /*ctx*/) {
    declares_ = true;
    ++function_depth_;
  }
  void exit_declaration(antlr4::ParserRuleContext* /*ctx*/) { --function_depth_; }
  void enter_test(antlr4::ParserRuleContext* /*ctx*/) { declares_ = true; }
  void enter_method(Parser::Class_methodContext* /*ctx*/) {
    declares_ = declares_method_ = true;
    if (function_depth_++ == 0) in_method_ = true;
  }
  void exit_method(Parser::Class_methodContext* /*ctx*/) {
    if (--function_depth_ == 0) in_method_ = false;
  }
  void read_name(Parser::Function_param_nameContext* ctx) {
    // A method's and a class's names are read with the rule of parameter names; a method's
    // parameter is read whole, with its type.
    if (!belongsToEnclosingFunction()) return;
    const std::size_t owner =
        ctx->parent == nullptr ? 0 : static_cast<antlr4::ParserRuleContext*>(ctx->parent)->getRuleIndex();
    if (owner == Parser::RuleClass_method || owner == Parser::RuleClass_name) return;
    if (in_method_ && owner == Parser::RuleFunction_param) return;
    arguments_.emplace_back(node_text(ctx));
  }
  // A method's parameter whole, with its type; a function's by its name below.
  void read_param(Parser::Function_paramContext* ctx) {
    auto* name = ctx->function_param_name();
    if (!in_method_ || name == nullptr || !belongsToEnclosingFunction()) return;
    if (auto* type = type_of(ctx)) {
      const std::string text = node_text(type);
      arguments_.emplace_back(text.substr(1, text.size() - 2), node_text(name));
    } else {
      arguments_.emplace_back(node_text(name));
    }
  }
  bool outside_methods() const { return !in_method_; }
  bool belongsToEnclosingFunction() const { return function_depth_ < 2 && block_depth_ == 0; }
  // The parameter's type: the last of its brackets that is no attribute ([ValidateNotNull()]
  // holds a parenthesis), or nothing.
  static Parser::Param_meta_data_typeContext* type_of(Parser::Function_paramContext* ctx) {
    auto* types = ctx->param_meta_data_types();
    if (types == nullptr) return nullptr;
    const auto all = types->param_meta_data_type();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
      const std::string text = node_text(*it);
      if (text.size() > 2 && text.find('(') == std::string::npos) return *it;
    }
    return nullptr;
  }

  int function_depth_ = 0;
  int block_depth_ = 0;
  // Whether the outermost declaration being read is a class method.
  bool in_method_ = false;
  bool declares_ = false;
  bool declares_method_ = false;

  using Self = PowerShellMethodArgumentsExtractor;

 public:
  // Whether the text declared a function, test block or method (whose arguments these are),
  // and whether a method among them.
  bool declares() const { return declares_; }
  bool declares_method() const { return declares_method_; }

  // Single tokens, attributes and default values hold no parameter.
  using Walk =
      RuleSwitch<Around<Parser::RuleFunction_declaration, &Self::enter_declaration, &Self::exit_declaration>,
                 Around<Parser::RuleNamed_script_block, &Self::enter_declaration, &Self::exit_declaration>,
                 OnEnter<Parser::RuleUnit_test, &Self::enter_test, true>,
                 OnEnter<Parser::RuleUnit_test_fw_method, &Self::enter_test, true>,
                 Around<Parser::RuleClass_method, &Self::enter_method, &Self::exit_method>,
                 OnEnter<Parser::RuleFunction_param, &Self::read_param, &Self::outside_methods>,
                 Counted<Parser::RuleBlock_statement, &Self::block_depth_>,
                 OnEnter<Parser::RuleFunction_param_name, &Self::read_name>,
                 Skips<Parser::RuleAnything, Parser::RuleParam_meta_data_types, Parser::RuleDefault_param_value,
                       Parser::RuleFunction_name, Parser::RuleGlobal_data_declaration, Parser::RuleContext_name,
                       Parser::RuleUnit_test_name, Parser::RuleUnit_test_fw_method_name, Parser::RuleClass_name,
                       Parser::RuleClass_base, Parser::RuleClass_property, Parser::RuleBase_constructor_call>>;
};

}  // namespace hotspots_lumora::languages::arguments
