/*
 * Lists the parameter types of one Go function. Names without a type collect as placeholders until
 * a parameter with a type arrives and settles them all, while the choice of rules to enter and a
 * depth counter both keep nested signatures out of the list. This state lives in the extractor
 * between calls, so enter and exit calls must pair up.
 */
#include "hotspots_lumora/languages/go/go_method_arguments_extractor.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

using P = generated::GoMethodArgumentsParser;

namespace {

constexpr const char* kPendingParameter = "consecutive parameter to resolve later";
constexpr const char* kNonPrimitiveType = "non primitive type";

// The type of a plain, pointer, array or variadic parameter: its (possibly qualified) type name.
antlr4::ParserRuleContext* named_type_of(P::Function_paramContext* ctx, bool& named_kind) {
  named_kind = true;
  if (auto* plain = ctx->plain_type()) return plain->param_type();
  if (auto* reference = ctx->reference_type()) return reference->param_type();
  if (auto* array = ctx->array_type()) return array->param_type();
  if (auto* variadic = ctx->variadic_type()) return variadic->param_type();
  // Tells "none of these kinds" from a known kind with a missing type, which also returns null.
  named_kind = false;
  return nullptr;
}

}  // namespace

void GoMethodArgumentsExtractor::record_type(const std::string& type_name) {
  // For `a, b int` the name a waits; `b int` then adds `int` once for a here and once for itself
  // below.
  for (std::size_t i = 0; i < pending_parameters_.size(); ++i) arguments_.emplace_back(type_name);
  pending_parameters_.clear();
  arguments_.emplace_back(type_name);
}

void GoMethodArgumentsExtractor::enterFunction_param(P::Function_paramContext* ctx) {
  // Counts before returning, so nested parameters are balanced by their own exits as well.
  if (parameter_depth_++ != 0) return;
  bool named_kind = false;
  if (auto* type = named_type_of(ctx, named_kind)) {
    record_type(node_text(type));
    return;
  }
  // A named kind whose type error recovery dropped records nothing; its waiting names wait on.
  if (named_kind) return;
  if (ctx->unnamed_param_type() != nullptr) {
    pending_parameters_.emplace_back(kPendingParameter);
    return;
  }
  record_type(kNonPrimitiveType);
}

void GoMethodArgumentsExtractor::exitFunction_param(P::Function_paramContext* /*ctx*/) {
  // A negative depth would make the next outer parameter look nested and skip it, hence the floor
  // at zero.
  parameter_depth_ = parameter_depth_ > 0 ? parameter_depth_ - 1 : 0;
}

std::vector<ArgumentDescription> GoMethodArgumentsExtractor::arguments() const {
  // Works on a copy, so names still waiting can be settled by a later parameter.
  std::vector<ArgumentDescription> all = arguments_;
  for (const auto& pending : pending_parameters_) all.emplace_back(pending);
  return all;
}

bool GoMethodArgumentsExtractor::enter_rule(antlr4::ParserRuleContext* ctx) {
  switch (ctx->getRuleIndex()) {
    case P::RuleSinglefunctionscope:
    case P::RuleExpression:
    case P::RuleFunction_declaration:
    case P::RuleFunction_scope:
    case P::RuleFunction_definition_params_list:
    case P::RuleFunction_param_definition:
      return true;
    case P::RuleFunction_param:
      // The parameters of a function-typed parameter's signature lie below; none is recorded.
      enterFunction_param(static_cast<P::Function_paramContext*>(ctx));
      return false;
    default:
      return false;
  }
}

void GoMethodArgumentsExtractor::exit_rule(antlr4::ParserRuleContext* ctx) {
  // Only parameters change the depth, so no other rule needs work on exit.
  if (ctx->getRuleIndex() == P::RuleFunction_param) exitFunction_param(static_cast<P::Function_paramContext*>(ctx));
}

}  // namespace hotspots_lumora::languages::arguments
