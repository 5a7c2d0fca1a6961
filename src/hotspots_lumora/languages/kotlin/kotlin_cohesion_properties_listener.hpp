#pragma once

// The functions and fields of a Kotlin file, for its cohesion. Block-bodied functions and
// functions whose body is a `when` are functions; properties and expression-bodied
// functions are fields that the functions may use.

#include <string>
#include <vector>

#include "KotlinBaseListener.h"
#include "KotlinParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

class KotlinCohesionPropertiesListener
    : public CohesionListener<KotlinCohesionPropertiesListener, generated::KotlinBaseListener,
                              generated::KotlinParser> {
  // A tree that error recovery left without a part this grammar always builds (the body of
  // a function, the name or body of a `when` function) throws std::runtime_error: the
  // file's cohesion then fails instead of being measured on a guess.
  void read_declaration(Parser::Function_declarationContext* ctx);
  void read_guarded(Parser::Guarded_function_expressionContext* ctx);
  void close_function(antlr4::ParserRuleContext* /*ctx*/) {
    if (!open_functions_.empty()) open_functions_.pop_back();
  }
  void read_expression(Parser::Function_expressionContext* ctx);
  void read_property(Parser::Property_nameContext* ctx) { add_field_of(ctx, node_text(ctx)); }
  void record(antlr4::ParserRuleContext* ctx, std::string name, Parser::Full_bodyContext* body);
  void add_field_of(antlr4::ParserRuleContext* ctx, std::string name) {
    add_field(std::move(name));
    field_lines_.push_back(static_cast<int>(ctx->getStart()->getLine()));
  }

  std::vector<std::string> open_functions_;
  std::vector<int> field_lines_;

  using Self = KotlinCohesionPropertiesListener;

 public:
  // The line each field is named on, in the order of getFields().
  const std::vector<int>& getFieldLines() const { return field_lines_; }

  // The walk descends only where declarations and property names can stand; names, headers,
  // single tokens and the bodies of functions, tests, initialisers and constructors hold
  // neither functions nor properties.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleProperty_name, &Self::read_property, true>,
                 Around<Parser::RuleFunction_declaration, &Self::read_declaration, &Self::close_function, false>,
                 Around<Parser::RuleGuarded_function_expression, &Self::read_guarded, &Self::close_function, false>,
                 OnEnter<Parser::RuleFunction_expression, &Self::read_expression>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleClass_block,
                            Parser::RuleClass_block_statement, Parser::RuleSpek_group, Parser::RuleData_class,
                            Parser::RuleProperty, Parser::RuleExtension_property_name>>;
};

}  // namespace hotspots_lumora::languages::cohesion
