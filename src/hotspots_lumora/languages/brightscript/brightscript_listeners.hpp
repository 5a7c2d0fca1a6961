#pragma once

// The listeners of the BrightScript grammar: the function scan's, the argument measure's and the
// cohesion measure's.

#include <string_view>

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages {

// The rules that can hold a declaration: the file, its expressions and class and namespace
// blocks.
using BrightScriptDeclarationsBelow =
    EntersOnly<generated::BrightScriptParser::RuleTranslationunit, generated::BrightScriptParser::RuleExpression,
               generated::BrightScriptParser::RuleClass_declaration,
               generated::BrightScriptParser::RuleNamespace_declaration>;

// A class member's access and override words (`private function run()`): plain names to the
// grammar, so the member's lines parsed on their own read the declaration after them alike.
bool brightscript_member_modifier(std::u32string_view word);

// The function scan of BrightScript files: named functions, subs and anonymous functions
// assigned to a plain name where a declaration may stand (named by that name). Declarations
// inside class and namespace blocks keep their bare names. The body is the text between the
// header and the closing words; anonymous functions written inside a body stay part of it.
class BrightScriptFunctionListener
    : public FunctionListener<BrightScriptFunctionListener, generated::BrightScriptBaseListener,
                              generated::BrightScriptParser> {
  void record_when_parsed(antlr4::tree::ParseTree* name, antlr4::ParserRuleContext* node,
                          antlr4::tree::ParseTree* body);

  using Self = BrightScriptFunctionListener;

 public:
  void read_function(Parser::Function_declarationContext* ctx);
  void read_sub(Parser::Sub_routine_declarationContext* ctx);
  void read_anonymous(Parser::Global_anonymous_functionContext* ctx);

  // Bodies hold no declarations.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleSub_routine_declaration, &Self::read_sub>,
                          OnEnter<Parser::RuleGlobal_anonymous_function, &Self::read_anonymous>,
                          BrightScriptDeclarationsBelow>;
};

namespace arguments {

// The parameters of BrightScript functions, by type: a parameter written with As stands as its
// type's word characters as written ("String", "Object"); one without a type, with or without
// a default value, is "dynamic". The parameters of anonymous functions in a function body
// follow the function's own.
class BrightScriptMethodArgumentsExtractor
    : public ArgumentExtractor<BrightScriptMethodArgumentsExtractor, generated::BrightScriptBaseListener,
                               generated::BrightScriptParser> {
  void read(Parser::Function_paramContext* ctx) { arguments_.emplace_back(word_type_name(ctx->data_type(), "dynamic")); }

 public:
  // A parameter holds no parameter, and single tokens, member accesses and closers hold none
  // either.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_param, &BrightScriptMethodArgumentsExtractor::read>,
                 Skips<Parser::RuleAnything, Parser::RuleMember_data, Parser::RuleFunction_footer,
                       Parser::RuleSub_routine_footer, Parser::RuleFunction_name, Parser::RuleFunction_return_type,
                       Parser::RuleClass_name, Parser::RuleGlobal_anonymous_function_variable_name>>;
};

}  // namespace arguments

namespace cohesion {

// The functions and fields of a BrightScript file, for its cohesion. Functions: the function
// scan's records. Fields: every member access through "m." in a body, by the member's name as
// written (m.count used twice is two fields named count; m.top is a field named top).
class BrightScriptCohesionPropertiesListener
    : public CohesionListener<BrightScriptCohesionPropertiesListener, generated::BrightScriptBaseListener,
                              generated::BrightScriptParser, BrightScriptFunctionListener> {
  void read_function(Parser::Function_declarationContext* ctx) { functions_.read_function(ctx); }
  void read_anonymous(Parser::Global_anonymous_functionContext* ctx) { functions_.read_anonymous(ctx); }
  void read_sub(Parser::Sub_routine_declarationContext* ctx) { functions_.read_sub(ctx); }
  // A member access without its name is left only by error recovery; the file then has no
  // cohesion rather than one missing a field.
  void read_member(Parser::Member_dataContext* ctx);

  using Self = BrightScriptCohesionPropertiesListener;

 public:
  // Declarations stand in the file, classes and namespaces; member accesses in function, sub
  // and anonymous function bodies.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function, true>,
                          OnEnter<Parser::RuleGlobal_anonymous_function, &Self::read_anonymous, true>,
                          OnEnter<Parser::RuleSub_routine_declaration, &Self::read_sub, true>,
                          OnEnter<Parser::RuleMember_data, &Self::read_member>,
                          Enters<Parser::RuleSub_body, Parser::RuleSub_body_statement, Parser::RuleFunction_body,
                                 Parser::RuleFunction_body_statement, Parser::RuleAnonymous_function>,
                          BrightScriptDeclarationsBelow>;
};

}  // namespace cohesion

}  // namespace hotspots_lumora::languages
