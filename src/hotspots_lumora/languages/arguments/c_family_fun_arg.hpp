#pragma once

// How the C-family argument grammars' `fun_arg` nodes are described, for every grammar whose
// `fun_arg` holds one of `parameter` (a type name and a declarator), `function_pointer`,
// `dynamic` (a macro around a parameter) or the generic form: a named parameter gives its
// type name, the others a fixed word.

#include <string>

#include "hotspots_lumora/languages/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

inline constexpr const char* kFunctionPointer = "function pointer";

template <class FunArgContext>
std::string c_family_fun_arg_type(FunArgContext* ctx) {
  if (auto* parameter = ctx->parameter()) {
    auto* type = parameter->type_name();
    return type != nullptr ? node_text(type) : std::string("unknown");
  }
  if (ctx->function_pointer() != nullptr) return kFunctionPointer;
  if (ctx->dynamic() != nullptr) return "dynamic";
  return "generic";
}

}  // namespace hotspots_lumora::languages::arguments
