/*
 * Turns the parse tree of one function into argument descriptions, appended to arguments_ in the
 * order the walk enters their nodes. enter_rule picks the handler by rule index, and its result
 * says whether the walk goes on into that node's children.
 */
#include "hotspots_lumora/languages/objectivec/objectivec_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/arguments/c_family_fun_arg.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

namespace {

using P = generated::ObjectiveCMethodArgumentsParser;

}  // namespace

void ObjectiveCMethodArgumentsExtractor::enterFun_arg(Parser::Fun_argContext* ctx) {
  auto type = c_family_fun_arg_type(ctx);
  // A (void) list also arrives typed as a function pointer, so the type alone cannot tell them
  // apart; without the second test, f(void) would count one argument.
  if (type == kFunctionPointer &&
      is_void_list<P::Function_definition_params_list_detailsContext, P::Function_definition_params_listContext>(ctx)) {
    return;
  }
  arguments_.emplace_back(std::move(type));
}

void ObjectiveCMethodArgumentsExtractor::enterObj_c_method_type_type(Parser::Obj_c_method_type_typeContext* ctx) {
  // Pointer marks and spaces drop out here: "NSString *" becomes "NSString".
  arguments_.emplace_back(remove_non_name_characters(node_text(ctx)));
}

// A selector part's argument written without a type is an id.
void ObjectiveCMethodArgumentsExtractor::enterObj_c_selector(Parser::Obj_c_selectorContext* ctx) {
  if (ctx->obj_c_method_type() == nullptr) arguments_.emplace_back(std::string("id"));
}

bool ObjectiveCMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case Parser::RuleObj_c_selector:
      enterObj_c_selector(static_cast<Parser::Obj_c_selectorContext*>(ctx));
      // A typed part adds nothing in its own handler; its type node lies below, so stopping here
      // would lose that argument.
      return true;
    case Parser::RuleFun_arg:
      enterFun_arg(static_cast<Parser::Fun_argContext*>(ctx));
      return false;
    case Parser::RuleObj_c_method_type_type:
      enterObj_c_method_type_type(static_cast<Parser::Obj_c_method_type_typeContext*>(ctx));
      return false;
    case Parser::RuleFunction_body:
    case Parser::RuleConstructor_initialisers:
    case Parser::RuleFunction_annotation:
    case Parser::RuleBlock_statement:
    case Parser::RuleAnything:
      return false;
    default:
      return true;
  }
}

}  // namespace hotspots_lumora::languages::arguments
