#pragma once

// The functions and fields of a Scala file, for its cohesion: every method and test by its bare
// name (no class or group qualification), and as fields the `val`/`var` members outside function
// bodies and the parameters of a class, object or trait header followed by its body.

#include <vector>

#include "ScalaBaseListener.h"
#include "ScalaParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/scala/scala_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class ScalaCohesionPropertiesListener
    : public CohesionListener<ScalaCohesionPropertiesListener, generated::ScalaBaseListener, generated::ScalaParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_variable(Parser::Member_variable_nameContext* ctx) {
    add_field(node_text(ctx));
    field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
  }

  std::vector<int> field_lines_;

  using Self = ScalaCohesionPropertiesListener;

 public:
  // The line each field is named on, in the order of getFields().
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  void addTest(antlr4::ParserRuleContext* ctx, antlr4::tree::ParseTree* name, Parser::Function_bodyContext* body);

  // The walk descends through scopes, groups, members and constructor lists.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &Self::read_function>, ScalaTests<Self>,
                          OnEnter<Parser::RuleMember_variable_name, &Self::read_variable>,
                          Enters<Parser::RuleMember_variable, Parser::RuleConstructor_params,
                                 Parser::RuleConstructor_member_variable_list, Parser::RuleConstructor_member_variable>,
                          ScalaDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
