#pragma once

// The walks of the Apex trees: the function scan's listener, the argument extractor and the
// cohesion listener.

#include <string>

#include "ApexBaseListener.h"
#include "ApexParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_listener.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

// The function scan of Apex classes and triggers: methods, constructors, triggers and
// properties whose accessors have bodies, named as written (a leading '~' and the dots of a
// scoped name included), wherever the grammar finds a declaration: at the top level and in
// class bodies, nested classes too.
namespace hotspots_lumora::languages {

// The rules below which a walk by rule index can meet a declaration: the root, its
// expressions and class bodies hold them; a function body holds only statements.
using ApexDeclarationsBelow =
    EntersOnly<generated::ApexParser::RuleTranslationunit, generated::ApexParser::RuleExpression,
               generated::ApexParser::RuleClass_declaration>;

class ApexMethodListener
    : public FunctionListener<ApexMethodListener, generated::ApexBaseListener, generated::ApexParser> {
 public:
  // After a parse with no syntax error, the parameters of a function standing on lines of its
  // own are read from the tree and handed to the argument measure, which parses the same
  // grammar.
  void read(Parser::Function_declarationContext* ctx);

  using Walk = RuleSwitch<OnEnter<Parser::RuleFunction_declaration, &ApexMethodListener::read>, ApexDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages

// The formal arguments of one Apex function, each by its type name with every non-word
// character removed ("String[]" is "String", "Schema.SObjectType" is "SchemaSObjectType");
// generic types are "generic". The parameters of an object initialiser in the text count too.
namespace hotspots_lumora::languages::arguments {

class ApexMethodArgumentsExtractor
    : public ArgumentExtractor<ApexMethodArgumentsExtractor, generated::ApexBaseListener, generated::ApexParser> {
  void read(Parser::Fun_argContext* ctx) {
    auto* parameter = ctx->parameter();
    arguments_.emplace_back(parameter == nullptr ? "generic" : word_type_name(parameter->argument_type(), "unknown"));
  }

 public:
  // Single tokens, names, signatures and bodies hold no parameter list.
  using Walk =
      RuleSwitch<OnEnter<Parser::RuleFun_arg, &ApexMethodArgumentsExtractor::read>,
                 Skips<Parser::RuleAnything, Parser::RuleVariable_name, Parser::RuleClass_name,
                       Parser::RuleFunction_type_signature, Parser::RuleFunction_name, Parser::RuleFunction_body,
                       Parser::RuleGetters_and_or_setter, Parser::RuleBlock_statement>>;
};

}  // namespace hotspots_lumora::languages::arguments

namespace hotspots_lumora::languages {

inline void ApexMethodListener::read(Parser::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  if (name == nullptr) return;
  // A property's body is all its accessors together, without the property's own braces.
  antlr4::ParserRuleContext* body = ctx->getters_and_or_setter();
  if (body == nullptr) body = ctx->function_body();
  if (body == nullptr) return;
  auto& added = add_function(ctx, function_name_text(name), function_body_text(body));
  if (clean_parse_ && stands_on_own_lines(ctx)) {
    added.scannedArguments = arguments::arguments_below<arguments::ApexMethodArgumentsExtractor>(ctx);
  }
}

}  // namespace hotspots_lumora::languages

// The functions and fields of an Apex class file, for its cohesion. Functions are the
// function scan's records, constructors left out: a function named as the class most
// recently entered (that name stays after a nested class ends, until the next class). Fields
// are member variables, a name directly followed by ';' or '='.
namespace hotspots_lumora::languages::cohesion {

class ApexCohesionPropertiesListener
    : public CohesionListener<ApexCohesionPropertiesListener, generated::ApexBaseListener, generated::ApexParser,
                              ApexMethodListener> {
  void read_class(Parser::Class_declarationContext* ctx) {
    if (auto* name = ctx->class_name()) current_class_ = node_text(name);
  }
  void read_function(Parser::Function_declarationContext* ctx) {
    auto* name = ctx->function_name();
    if (name == nullptr) return;
    if (!current_class_.empty() && current_class_ == function_name_text(name)) return;  // a constructor
    functions_.read(ctx);
  }
  void read_field(Parser::Variable_fieldContext* ctx) {
    if (auto* name = ctx->variable_name()) add_field(node_text(name));
  }

  std::string current_class_;

  using Self = ApexCohesionPropertiesListener;

 public:
  // The walk descends only where classes and their members can stand.
  using Walk = RuleSwitch<OnEnter<Parser::RuleClass_declaration, &Self::read_class, true>,
                          OnEnter<Parser::RuleFunction_declaration, &Self::read_function>,
                          OnEnter<Parser::RuleVariable_field, &Self::read_field>, ApexDeclarationsBelow>;
};

}  // namespace hotspots_lumora::languages::cohesion
