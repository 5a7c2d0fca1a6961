#pragma once

// The cohesion of an Elixir file: its def and defp clauses as the function scan records them,
// and as fields the modules it aliases and uses (the alias name, the name after "as:", each
// name of a brace list, the first name after "use"). Tests are no functions here.

#include <vector>

#include "ElixirBaseListener.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::cohesion {

class ElixirCohesionPropertiesListener : public generated::ElixirBaseListener {
 public:
  using Parser = generated::ElixirParser;

  void enterAlias_name(Parser::Alias_nameContext* ctx) override {
    fields_.emplace_back(node_text(ctx), Field::Origin::instanceMember);
  }
  void enterFunction(Parser::FunctionContext* ctx) override { functions_.enterFunction(ctx); }

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    switch (ctx->getRuleIndex()) {
      case Parser::RuleTranslationunit:
      case Parser::RuleExpression:
      case Parser::RuleModule_references:
      case Parser::RuleAlias:
      case Parser::RuleAlias_binding:
      case Parser::RuleAlias_tuple:
      case Parser::RuleAlias_tuple_destructuring_list:
      case Parser::RuleUse:
        return true;
      case Parser::RuleAlias_name:
        enterAlias_name(static_cast<Parser::Alias_nameContext*>(ctx));
        return false;
      case Parser::RuleFunction:
        enterFunction(static_cast<Parser::FunctionContext*>(ctx));
        return false;
      default:
        return false;
    }
  }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  ElixirFunctionListener functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
