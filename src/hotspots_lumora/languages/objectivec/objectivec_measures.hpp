#pragma once

// The Objective-C measures of one function's text that are its own: the nesting counter over
// the nesting grammar's tree and the argument extractor. The decisions are the C family's
// (cpp/cpp_measures.hpp).

#include <string>

#include "ObjectiveCMethodArgumentsBaseListener.h"
#include "ObjectiveCMethodArgumentsParser.h"
#include "ObjectiveCNestedComplexityBaseListener.h"
#include "ObjectiveCNestedComplexityParser.h"
#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"
#include "hotspots_lumora/languages/measures/measure_counters.hpp"

namespace hotspots_lumora::languages {

// The nesting of Objective-C code, from the ObjectiveCNestedComplexity tree: if, else, switch
// and the loops are constructs, the && and || of their conditions the counted operators.
// Single tokens and one-line bodies are not entered.
class ObjectiveCNestedComplexityCounter
    : public NestingCounter<generated::ObjectiveCNestedComplexityBaseListener,
                            generated::ObjectiveCNestedComplexityParser,
                            generated::ObjectiveCNestedComplexityParser::RuleAnything,
                            generated::ObjectiveCNestedComplexityParser::RulePlain_line> {};

namespace arguments {

// The formal arguments of one Objective-C, C or C++ function, by type only. A C or C++
// parameter gives its type name (pointer and reference marks, "const" and the name left
// out), a parameter read as function-pointer parts "function pointer", a macro-like one
// "dynamic", a template type "generic"; a list that is exactly (void) declares no parameter.
// An Objective-C selector part gives the word characters of its parenthesised type.
class ObjectiveCMethodArgumentsExtractor
    : public ArgumentExtractor<ObjectiveCMethodArgumentsExtractor, generated::ObjectiveCMethodArgumentsBaseListener,
                               generated::ObjectiveCMethodArgumentsParser> {
  void read(Parser::Fun_argContext* ctx) { add_c_family_fun_arg<Parser>(ctx, arguments_); }
  void read_selector_type(Parser::Obj_c_method_type_typeContext* ctx) {
    arguments_.emplace_back(remove_non_name_characters(node_text(ctx)));
  }
  // A selector part's argument written without a type is an id.
  void read_selector(Parser::Obj_c_selectorContext* ctx) {
    if (ctx->obj_c_method_type() == nullptr) arguments_.emplace_back(std::string("id"));
  }

  using Self = ObjectiveCMethodArgumentsExtractor;

 public:
  // Parameters and selector types hold no further argument, and bodies and top-level blocks
  // hold none at all.
  using Walk = RuleSwitch<OnEnter<Parser::RuleObj_c_selector, &Self::read_selector, true>,
                          OnEnter<Parser::RuleFun_arg, &Self::read>,
                          OnEnter<Parser::RuleObj_c_method_type_type, &Self::read_selector_type>,
                          Skips<Parser::RuleFunction_body, Parser::RuleConstructor_initialisers,
                                Parser::RuleFunction_annotation, Parser::RuleBlock_statement, Parser::RuleAnything>>;
};

}  // namespace arguments

}  // namespace hotspots_lumora::languages
