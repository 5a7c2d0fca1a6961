#pragma once

// The formal arguments of one C# function and of the local functions in its body, each with
// its type name as written (modifiers, nullable marks, array brackets and default values
// left out; generic and tuple types as "generic").
//
// The argument grammar and the function scan share their declaration rules, so the same
// reading serves the trees of both (`CSharpArgumentReading` over either parser).

#include <string>

#include "CSharpMethodArgumentsBaseListener.h"
#include "CSharpMethodArgumentsParser.h"
#include "CSharpMicroBaseListener.h"
#include "CSharpMicroParser.h"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/measures/argument_extractor.hpp"

namespace hotspots_lumora::languages::arguments {

// The reading over a tree of parser `P` (whose generated base listener is `BaseListener`).
template <class BaseListener, class P>
class CSharpArgumentReading : public ArgumentExtractor<CSharpArgumentReading<BaseListener, P>, BaseListener, P> {
  void read(typename P::Fun_argContext* ctx) {
    auto& arguments = this->arguments_;
    // A vararg method's `__arglist` is a parameter of its list, without a type of its own.
    if (ctx->ARGLIST() != nullptr) {
      arguments.emplace_back("__arglist");
      return;
    }
    auto* parameter = ctx->parameter();
    if (parameter == nullptr) {
      arguments.emplace_back("generic");  // a generic or a tuple type
      return;
    }
    auto* type = parameter->argument_type();
    auto* type_name = type != nullptr ? type->type_name() : nullptr;
    arguments.emplace_back(type_name != nullptr ? node_text(type_name) : std::string("unknown"));
  }

 public:
  // Single tokens, names, signatures and the inside of a parameter hold no parameter list;
  // bodies are entered, so a local function's parameters count after the function's own.
  using Walk = RuleSwitch<OnEnter<P::RuleFun_arg, &CSharpArgumentReading::read>,
                          Skips<P::RuleAnything, P::RuleFunction_name, P::RuleFunction_type_signature,
                                P::RuleGeneric_return_spec, P::RuleGeneric_type_constraints, P::RuleMember_init_list,
                                P::RuleAny_statement, P::RuleNew_object_expr, P::RuleLocal_function_return_type>>;
};

// The argument grammar's listener.
using CSharpMethodArgumentsExtractor =
    CSharpArgumentReading<generated::CSharpMethodArgumentsBaseListener, generated::CSharpMethodArgumentsParser>;

// The same reading of a function declaration in the function scan's tree.
using CSharpScannedArgumentsReader =
    CSharpArgumentReading<generated::CSharpMicroBaseListener, generated::CSharpMicroParser>;

}  // namespace hotspots_lumora::languages::arguments
