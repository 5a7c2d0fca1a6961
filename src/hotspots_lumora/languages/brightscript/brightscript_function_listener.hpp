#pragma once

// The function scan of BrightScript files: named functions, subs and anonymous functions
// assigned to a plain name where a declaration may stand (named by that name). Declarations
// inside class and namespace blocks keep their bare names. The body is the text between the
// header and the closing words; anonymous functions written inside a body stay part of it.

#include <string_view>

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"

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

}  // namespace hotspots_lumora::languages
