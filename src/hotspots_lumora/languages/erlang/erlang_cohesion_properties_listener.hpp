#pragma once

// The functions of an Erlang file for its cohesion: the function scan's records, one per
// clause. Erlang modules have no fields, so the field list stays empty.

#include <vector>

#include "ErlangBaseListener.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/cohesion/field.hpp"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class ErlangCohesionPropertiesListener : public generated::ErlangBaseListener {
 public:
  using Parser = generated::ErlangParser;

  void enterFunction(Parser::FunctionContext* ctx) override { functions_.enterFunction(ctx); }

  const std::vector<Field>& getFields() const { return fields_; }
  std::vector<FunctionDefinition>& getFunctions() { return functions_.getFunctions(); }

  bool enter_rule(antlr4::ParserRuleContext* ctx) { return functions_.enter_rule(ctx); }
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<Field> fields_;
  ErlangFunctionListener functions_;
};

}  // namespace hotspots_lumora::languages::cohesion
