/*
 * Turns a function kind into a string literal spelled like its enumerator, so the caller never
 * frees the result.
 */
#include "hotspots_lumora/languages/front_end/function_definition.hpp"

namespace hotspots_lumora::languages {

const char* function_type_name(FunctionDefinition::FunctionTypes kind) {
  using T = FunctionDefinition::FunctionTypes;
  switch (kind) {
    case T::Unknown: return "Unknown";
    case T::StandaloneFn: return "StandaloneFn";
    case T::Constructor: return "Constructor";
    case T::MemberFn: return "MemberFn";
    case T::LambdaFn: return "LambdaFn";
    case T::PropertyNameFn: return "PropertyNameFn";
    case T::ExpressionFn: return "ExpressionFn";
    case T::FatArrrowFn: return "FatArrrowFn";
    case T::JasmineBddFn: return "JasmineBddFn";
  }
  // Reached only by a value that matches no enumerator, such as 9 cast to the enum; it then reads
  // the same as kind 0.
  return "Unknown";
}

}  // namespace hotspots_lumora::languages
