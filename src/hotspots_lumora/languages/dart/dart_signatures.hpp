#pragma once

// The name a Dart class member's signature gives it, shared by the function scan and the
// cohesion measure: constructors and factories take the class name (their first identifier),
// methods, getters and setters their own name, operators the operator.

#include <optional>
#include <string>

#include "Dart2Parser.h"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages::dart {

struct NamedMethodType {
  std::string methodName;
  bool isConstructor = false;

  FunctionDefinition::FunctionTypes functionType() const {
    return isConstructor ? FunctionDefinition::FunctionTypes::Constructor : FunctionDefinition::FunctionTypes::Unknown;
  }
};

// What a signature child lacks that carries the member's name.
enum class MissingName { no_result, fails };

// The name of the member, or nothing for a signature of none of the six kinds or one whose
// name node error recovery left out. With `fails`, a signature of the first five kinds without
// its identifier throws std::runtime_error instead.
std::optional<NamedMethodType> named_method_type_of(generated::Dart2Parser::MethodSignatureContext* signature,
                                                    MissingName missing = MissingName::no_result);

}  // namespace hotspots_lumora::languages::dart
