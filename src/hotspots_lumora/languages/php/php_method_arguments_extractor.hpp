#pragma once

// The formal arguments of PHP functions, by their declared types as written ("int",
// "?string", "int|string", "\App\Model"), "dynamic" for a parameter without a type.
// Attributes, modifiers, by-reference marks and default values are not read.

#include "PHPBaseListener.h"
#include "PHPParser.h"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

class PHPMethodArgumentsExtractor
    : public ArgumentExtractor<PHPMethodArgumentsExtractor, generated::PHPBaseListener, generated::PHPParser> {
  void read(Parser::Function_paramContext* ctx);

 public:
  // Parameters stand in the declarations of the top level, of classes and of function scopes;
  // bodies, blocks, names and single tokens hold none.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFunction_param, &PHPMethodArgumentsExtractor::read>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleGlobal_expression, Parser::RuleExpression,
                            Parser::RuleTop_level_block_statement, Parser::RuleClass_block, Parser::RuleClass_body,
                            Parser::RuleMember_function, Parser::RuleFunction_declaration, Parser::RuleFunction_scope,
                            Parser::RuleFunction_definition_params_list>>;
};

}  // namespace hotspots_lumora::languages::arguments
