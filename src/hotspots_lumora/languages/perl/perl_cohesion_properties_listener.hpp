#pragma once

// The functions and fields of a Perl file for its cohesion: the function scan's records, and
// every package variable declared with `our` at the top level, by its name without the sigil.

#include <vector>

#include "PerlBaseListener.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/perl/perl_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class PerlCohesionPropertiesListener : public generated::PerlBaseListener {
 public:
  using Parser = generated::PerlParser;

  void enterFunction_declaration(Parser::Function_declarationContext* ctx) override {
    add_perl_function(functions_, ctx);
  }
  void enterGlobal_variable_name(Parser::Global_variable_nameContext* ctx) override {
    fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  }

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_; }

  // The walk by rule index: declarations stand at the top level or in its blocks, package
  // variables at the top level.
  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleFunction_declaration:
        enterFunction_declaration(static_cast<Parser::Function_declarationContext*>(ctx));
        return false;
      case Parser::RuleGlobal_variable_name:
        enterGlobal_variable_name(static_cast<Parser::Global_variable_nameContext*>(ctx));
        return false;
      case Parser::RuleTranslationunit:
      case Parser::RuleExpression:
      case Parser::RuleTop_level_block_statement:
      case Parser::RuleGlobal_variable:
        return true;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  std::vector<FunctionDefinition> functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
