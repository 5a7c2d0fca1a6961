#include "hotspots_lumora/languages/go/go_listeners.hpp"

#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

bool add_go_function(std::vector<FunctionDefinition>& functions,
                     generated::GoParser::Function_declarationContext* ctx) {
  auto* name = ctx->function_name();
  auto* scope = ctx->function_scope();
  // Error recovery can leave a declaration whose name or scope matched no token: no function.
  if (name == nullptr || scope == nullptr || name->ID() == nullptr || scope->children.empty()) return false;
  add_function(functions, ctx, function_name_text(name), function_body_text(scope));
  return true;
}

}  // namespace hotspots_lumora::languages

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
  named_kind = false;
  return nullptr;
}

}  // namespace

void GoMethodArgumentsExtractor::record_type(const std::string& type_name) {
  for (std::size_t i = 0; i < pending_parameters_.size(); ++i) arguments_.emplace_back(type_name);
  pending_parameters_.clear();
  arguments_.emplace_back(type_name);
}

void GoMethodArgumentsExtractor::read(P::Function_paramContext* ctx) {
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

std::vector<ArgumentDescription> GoMethodArgumentsExtractor::arguments() const {
  std::vector<ArgumentDescription> all = arguments_;
  for (const auto& pending : pending_parameters_) all.emplace_back(pending);
  return all;
}

}  // namespace hotspots_lumora::languages::arguments
