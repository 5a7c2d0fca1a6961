#pragma once

// The parsed function: the form in which every function of a file reaches the analyses.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "veltarion/util/value.hpp"

namespace hotspots_lumora::languages {

struct EmbeddedCode {
  int start_line = 0;
  int end_line = 0;
  bool operator==(const EmbeddedCode&) const = default;
};

struct ParsedFunction {
  std::string name;
  int start_line = 0;
  int end_line = 0;
  std::string body;
  std::optional<std::vector<EmbeddedCode>> embedded_code;  // present when non-empty
  std::optional<bool> test_code;                           // key "test_code"
  std::optional<bool> overridden_function;                 // key "overridden_function"
  std::optional<std::string> function_type;                // absent for Unknown
  // The function's formal arguments read from the scan's tree, present only when the scan's
  // grammar is its language's argument grammar, the scan met no syntax error, and the
  // function's lines hold nothing but the function: the argument measure then needs no parse
  // of its own. Not part of the record (the memo and its cache files drop it, and the
  // measure parses again), nor of equality.
  std::shared_ptr<const std::vector<arguments::ArgumentDescription>> scanned_arguments;
  // Where the function's text begins on its start line and ends on its end line (characters,
  // end exclusive), for listeners that know. They only say where to cut the body when another
  // function shares one of those lines; they are not part of what the function is.
  std::optional<int> start_column;
  std::optional<int> end_column;
  bool operator==(const ParsedFunction& other) const {
    return name == other.name && start_line == other.start_line && end_line == other.end_line &&
           body == other.body && embedded_code == other.embedded_code && test_code == other.test_code &&
           overridden_function == other.overridden_function && function_type == other.function_type;
  }
};

using ParsedFunctions = std::vector<ParsedFunction>;

// Keys of the two metadata flags in the parsed function.
inline constexpr const char* kTestCodeFunction = "test_code";
inline constexpr const char* kOverriddenFunction = "overridden_function";

ParsedFunction to_internal_function_format(const FunctionDefinition& definition);
ParsedFunction to_internal_function_format(FunctionDefinition&& definition);
ParsedFunctions parsed_fns_to_internal_format(std::vector<FunctionDefinition>&& definitions);

// `getFunctions` of any function listener, converted in recording order.
template <class Listener>
ParsedFunctions to_parsed_functions(Listener& listener) {
  return parsed_fns_to_internal_format(std::move(listener.getFunctions()));
}

// The explanation of the first rule a file's parsed functions break, or nothing when every
// function holds (its end line is not before its start line).
std::optional<nlohmann::ordered_json> explain_parsed_function_statistics(const ParsedFunctions& fns);

// The record form kept by the parse memo and its cache files; reading it back checks the shape
// and throws std::invalid_argument for anything else (cache files are outside input).
veltarion::util::Value to_value(const ParsedFunction& fn);
ParsedFunction parsed_function_from_value(const veltarion::util::Value& v);

void to_json(nlohmann::ordered_json& j, const ParsedFunction& fn);

}  // namespace hotspots_lumora::languages
