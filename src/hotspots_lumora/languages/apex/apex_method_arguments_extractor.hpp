#pragma once

// The formal arguments of one Apex function, each by its type name with every non-word
// character removed ("String[]" is "String", "Schema.SObjectType" is "SchemaSObjectType");
// generic types are "generic". The parameters of an object initialiser in the text count too.

#include <vector>

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

namespace hotspots_lumora::languages::arguments {

class ApexMethodArgumentsExtractor : public generated::ApexBaseListener {
 public:
  using Parser = generated::ApexParser;

  void enterFun_arg(Parser::Fun_argContext* ctx) override;

  const std::vector<ArgumentDescription>& arguments() const { return arguments_; }

  // The walk by rule index: skips single tokens, names, signatures and bodies, none of which
  // holds a parameter list.
  bool enter_rule(antlr4::ParserRuleContext* ctx);
  void exit_rule(antlr4::ParserRuleContext* /*ctx*/) {}

 private:
  std::vector<ArgumentDescription> arguments_;
};

}  // namespace hotspots_lumora::languages::arguments
