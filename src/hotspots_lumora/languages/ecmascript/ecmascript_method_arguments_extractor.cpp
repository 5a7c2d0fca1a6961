#include "hotspots_lumora/languages/ecmascript/ecmascript_method_arguments_extractor.hpp"

#include <algorithm>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/open_braces.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::ECMAScriptParser;

void ECMAScriptMethodArgumentsExtractor::enterFunction_declaration(P::Function_declarationContext* /*ctx*/) {
  ++declaration_depth_;
}

void ECMAScriptMethodArgumentsExtractor::exitFunction_declaration(P::Function_declarationContext* /*ctx*/) {
  declaration_depth_ = std::max(0, declaration_depth_ - 1);
}

// A member of a class or an object declares a function as a declaration does: the parameters
// of the declarations in its body are not its own.
void ECMAScriptMethodArgumentsExtractor::enterMember_function(P::Member_functionContext* /*ctx*/) { ++declaration_depth_; }

void ECMAScriptMethodArgumentsExtractor::exitMember_function(P::Member_functionContext* /*ctx*/) {
  declaration_depth_ = std::max(0, declaration_depth_ - 1);
}

void ECMAScriptMethodArgumentsExtractor::enterKeyword_member_function(P::Keyword_member_functionContext* /*ctx*/) {
  ++declaration_depth_;
}

void ECMAScriptMethodArgumentsExtractor::exitKeyword_member_function(P::Keyword_member_functionContext* /*ctx*/) {
  declaration_depth_ = std::max(0, declaration_depth_ - 1);
}

void ECMAScriptMethodArgumentsExtractor::enterKeyword_property_function(P::Keyword_property_functionContext* /*ctx*/) {
  ++declaration_depth_;
}

void ECMAScriptMethodArgumentsExtractor::exitKeyword_property_function(P::Keyword_property_functionContext* /*ctx*/) {
  declaration_depth_ = std::max(0, declaration_depth_ - 1);
}

void ECMAScriptMethodArgumentsExtractor::enterReturn_type(P::Return_typeContext* /*ctx*/) { in_return_type_ = true; }

void ECMAScriptMethodArgumentsExtractor::exitReturn_type(P::Return_typeContext* /*ctx*/) { in_return_type_ = false; }

void ECMAScriptMethodArgumentsExtractor::enterFunction_param(P::Function_paramContext* ctx) {
  if (in_return_type_ || declaration_depth_ >= 2) return;
  if (parameter_depth_++ != 0) return;
  // A decorated parameter is measured as the parameter it decorates.
  while (ctx->parameter_decorator() != nullptr && ctx->function_param() != nullptr) ctx = ctx->function_param();
  auto* names = ctx->param_names();
  if (names == nullptr) {
    // A rest parameter or a construct signature.
    arguments_.emplace_back("unknown");
    return;
  }
  if (names->identifier() == nullptr && names->DOLLAR() == nullptr && names->ASYNC() == nullptr) {
    arguments_.emplace_back("destructured");
    return;
  }
  std::string name = node_text(names);
  if (auto* type = ctx->type_spec()) {
    arguments_.emplace_back(node_text(type), std::move(name));
  } else {
    arguments_.emplace_back("dynamic", std::move(name));
  }
}

// An arrow's one parameter without parentheses ('options => {'): a parameter as '(options)' is.
void ECMAScriptMethodArgumentsExtractor::enterFat_arrow_arg_list(P::Fat_arrow_arg_listContext* ctx) {
  if (in_return_type_ || declaration_depth_ >= 2 || parameter_depth_ != 0) return;
  if (ctx->LeftParen() != nullptr || ctx->identifier() == nullptr) return;
  arguments_.emplace_back("dynamic", node_text(ctx->identifier()));
}

void ECMAScriptMethodArgumentsExtractor::exitFunction_param(P::Function_paramContext* /*ctx*/) {
  parameter_depth_ = std::max(0, parameter_depth_ - 1);
}

bool ECMAScriptMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
      enterFunction_declaration(static_cast<P::Function_declarationContext*>(ctx));
      return declaration_depth_ < 2;
    case P::RuleMember_function:
    case P::RuleKeyword_member_function:
    case P::RuleKeyword_property_function:
      ++declaration_depth_;
      return declaration_depth_ < 2;
    case P::RuleFunction_param:
      enterFunction_param(static_cast<P::Function_paramContext*>(ctx));
      return false;
    case P::RuleFat_arrow_arg_list:
      enterFat_arrow_arg_list(static_cast<P::Fat_arrow_arg_listContext*>(ctx));
      return true;
    case P::RuleReturn_type:
      enterReturn_type(static_cast<P::Return_typeContext*>(ctx));
      return false;
    case P::RuleAnything:
    case P::RuleFunction_name:
    case P::RuleMember_function_name:
    case P::RuleClass_block_statement:
    case P::RuleGeneric_type:
      return false;
    default:
      return true;
  }
}

void ECMAScriptMethodArgumentsExtractor::exit_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleFunction_declaration:
    case P::RuleMember_function:
    case P::RuleKeyword_member_function:
    case P::RuleKeyword_property_function:
      declaration_depth_ = std::max(0, declaration_depth_ - 1);
      break;
    case P::RuleFunction_param:
      exitFunction_param(static_cast<P::Function_paramContext*>(ctx));
      break;
    case P::RuleReturn_type:
      exitReturn_type(static_cast<P::Return_typeContext*>(ctx));
      break;
    default:
      break;
  }
}

std::string with_open_braces_closed(std::string_view text) {
  return with_open_braces_closed_as<EcmaScriptScanLexer>(text);
}

}  // namespace hotspots_lumora::languages::arguments
