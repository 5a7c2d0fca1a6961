#pragma once

// How the C-family argument grammars' `fun_arg` nodes are described, for every grammar whose
// `fun_arg` holds one of `parameter` (a type name and a declarator), `function_pointer`,
// `dynamic` (a macro around a parameter), `variadic` ('...') or the generic form: a named
// parameter gives its type name, the others a fixed word.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/arguments/argument_description.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages::arguments {

inline constexpr const char* kFunctionPointer = "function pointer";

// The words of a parameter that the argument grammars make tokens of their own (type words,
// `auto`) where the function scans' lexers have names: a name spelt so is read differently there.
inline bool argument_keyword(std::string_view word) {
  return word == "auto" || word == "enum" || word == "register" || word == "union" || word == "volatile";
}

template <class FunArgContext>
std::string c_family_fun_arg_type(FunArgContext* ctx) {
  if (auto* parameter = ctx->parameter()) {
    auto* type = parameter->type_name();
    return type != nullptr ? node_text(type) : std::string("unknown");
  }
  if (ctx->function_pointer() != nullptr) return kFunctionPointer;
  if (ctx->dynamic() != nullptr) return "dynamic";
  if (ctx->variadic() != nullptr) return "variadic";
  return "generic";
}

// A `fun_arg` of parser `Parser`'s grammar as one argument, unless it is the void of a (void)
// list: in C a parameter list of exactly (void) says that the function takes no parameters,
// and the grammars read that void as a one-part function pointer.
template <class Parser>
void add_c_family_fun_arg(typename Parser::Fun_argContext* ctx, std::vector<ArgumentDescription>& arguments) {
  auto type = c_family_fun_arg_type(ctx);
  if (type == kFunctionPointer && ctx->children.size() == 1 && ctx->function_pointer() != nullptr &&
      node_text(ctx) == "void") {
    auto* details = dynamic_cast<typename Parser::Function_definition_params_list_detailsContext*>(ctx->parent);
    if (details != nullptr && details->children.size() == 1 &&
        dynamic_cast<typename Parser::Function_definition_params_listContext*>(details->parent) != nullptr)
      return;
  }
  arguments.emplace_back(std::move(type));
}

}  // namespace hotspots_lumora::languages::arguments
