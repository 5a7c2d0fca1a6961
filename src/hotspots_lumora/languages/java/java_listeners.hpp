#pragma once

// The walks of the Java trees: the function scan's listener, the argument extractor and the cohesion
// listener.

#include <string>
#include <string_view>
#include <vector>

#include "JavaCohesionBaseListener.h"
#include "JavaCohesionParser.h"
#include "JavaMicroBaseListener.h"
#include "JavaMicroParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"

// The function scan of Java files: every method and constructor with a body (a record's
// compact constructor too), named by its own name, qualified by the enclosing class names
// only when at least two enclose it. The methods of an enum constant's body are named as the
// enum's own are, as those of a field's anonymous class are named as their class's.
namespace hotspots_lumora::languages {

class JavaMethodListener
    : public FunctionListener<JavaMethodListener, generated::JavaMicroBaseListener, generated::JavaMicroParser> {
  void read_function(Parser::Function_declarationContext* ctx);
  void read_compact_constructor(Parser::Compact_constructorContext* ctx);
  // Adds the function of `ctx` named `bare` in the current class scope; whether its formal
  // arguments are to be read from the tree (with no syntax error behind the tree, each function
  // standing on lines of its own carries them: the argument measure's grammar is this one).
  bool add(antlr4::ParserRuleContext* ctx, std::string bare, Parser::Function_bodyContext* body);

  ScopeContexter class_scope_{"."};

  using Self = JavaMethodListener;
  template <std::size_t Rule, auto Name>
  using ClassScope = NamedScope<Rule, Name, &Self::class_scope_>;

 public:
  // The walk descends only where declarations can stand: an enum constant's body holds methods
  // as an anonymous class's does (they take no scope of their own, as those of a field's
  // anonymous class take none); names, filler, brace blocks, headers and bodies hold none.
  using Walk =
      RuleSwitch<ClassScope<Parser::RuleClass_declaration, &Parser::Class_declarationContext::class_name>,
                 ClassScope<Parser::RuleRecord_declaration, &Parser::Record_declarationContext::class_name>,
                 OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                 OnEnter<Parser::RuleCompact_constructor, &Self::read_compact_constructor>,
                 EntersOnly<Parser::RuleTranslationunit, Parser::RuleExpression, Parser::RuleInterface_declaration,
                            Parser::RuleProperty_with_object_initialization, Parser::RuleRecord_member,
                            Parser::RuleEnum_constant_part, Parser::RuleEnum_constant, Parser::RuleClass_members>>;
};

}  // namespace hotspots_lumora::languages

// The formal arguments of one Java function, with their type and argument names.
namespace hotspots_lumora::languages::arguments {

class JavaMethodArgumentsExtractor
    : public ArgumentExtractor<JavaMethodArgumentsExtractor, generated::JavaMicroBaseListener,
                               generated::JavaMicroParser> {
  void read(Parser::Fun_argContext* ctx);

 public:
  // Bodies and brace blocks hold no parameters.
  using Walk = RuleSwitch<OnEnter<Parser::RuleFun_arg, &JavaMethodArgumentsExtractor::read>,
                          Skips<Parser::RuleFunction_body, Parser::RuleBlock_statement>>;
};

}  // namespace hotspots_lumora::languages::arguments

// The functions and fields of the top-level classes of a Java file, for its cohesion.
// Constructors are left out; getters and setters of at most three lines count as fields.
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
