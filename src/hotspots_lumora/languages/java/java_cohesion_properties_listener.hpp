#pragma once

// The functions and fields of the top-level classes of a Java file, for its cohesion.
// Constructors are left out; getters and setters of at most three lines count as fields.

#include <string>
#include <string_view>

#include "JavaCohesionBaseListener.h"
#include "JavaCohesionParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"

namespace hotspots_lumora::languages::cohesion {

// Whether a method of these lines is a short getter or setter, counted as a field.
bool read_as_field(std::string_view name, int start_line, int end_line);

class JavaCohesionPropertiesListener
    : public CohesionListener<JavaCohesionPropertiesListener, generated::JavaCohesionBaseListener,
                              generated::JavaCohesionParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  // Only blocks among the members are reached: the walk enters no function or initialiser.
  void read_block(Parser::Block_statementContext* ctx) {
    languages::add_function(blocks_, ctx, kPassedBlock, std::string());
  }

  std::string current_class_;
  std::vector<FunctionDefinition> blocks_;

  using Self = JavaCohesionPropertiesListener;

 public:
  // The brace blocks among the members (a nested class's body, an initialiser), read as a
  // whole: an edit inside one is read again alone (languages::Reading::blocks).
  std::vector<FunctionDefinition>& getBlocks() { return blocks_; }

  // The walk descends only where classes and their members can stand (a nested record's body
  // is a passed block, as a nested class's is); filler, brace blocks, bodies and
  // anonymous-object initialisers hold no members.
  using Walk = RuleSwitch<KeepsName<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name,
                                    &Self::current_class_>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          FieldNamedBy<Parser::RuleVariable_field, &Parser::Variable_fieldContext::variable_name>,
                          OnEnter<Parser::RuleBlock_statement, &Self::read_block>,
                          EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression,
                                     Parser::RuleInside_class_expression, Parser::RuleRecord_declaration>>;
};

}  // namespace hotspots_lumora::languages::cohesion
