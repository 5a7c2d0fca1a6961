#pragma once

// The function scan of BrightScript files: named functions, subs and anonymous functions
// assigned to a plain name where a declaration may stand (named by that name). Declarations
// inside class and namespace blocks keep their bare names. The body is the text between the
// header and the closing words; anonymous functions written inside a body stay part of it.

#include <cstddef>
#include <string_view>
#include <vector>

#include "BrightScriptBaseListener.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

// Whether a rule can hold a declaration: the file, its expressions and class and namespace
// blocks.
bool brightscript_holds_declarations(std::size_t rule);

// A class member's access and override words (`private function run()`): plain names to the
// grammar, so the member's lines parsed on their own read the declaration after them alike.
bool brightscript_member_modifier(std::u32string_view word);

class BrightScriptFunctionListener : public generated::BrightScriptBaseListener {
 public:
  using Parser = generated::BrightScriptParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override;
  void enterSub_routine_declaration(Parser::Sub_routine_declarationContext* ctx) override;
  void enterGlobal_anonymous_function(Parser::Global_anonymous_functionContext* ctx) override;

  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // Whether the parser had to recover: only a clean parse hands its arguments on.
  void note_syntax_errors(std::size_t count) { clean_parse_ = count == 0; }

  // The walk by rule index: descends only where declarations can stand; bodies hold none.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  void record_when_parsed(antlr4::tree::ParseTree* name, antlr4::ParserRuleContext* node,
                          antlr4::tree::ParseTree* body);

  std::vector<FunctionDefinition> functions_;
  bool clean_parse_ = false;
};

}  // namespace hotspots_lumora::languages
