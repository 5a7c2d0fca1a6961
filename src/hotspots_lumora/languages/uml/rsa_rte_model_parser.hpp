#pragma once

// UML model files that keep C++ code inside the model: a packaged model (".emx") and a model
// fragment (".efx"). A class's opaque behaviours whose language is C++ are its functions, its
// operations give ready-made argument figures, and its attributes are its fields.

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace hotspots_lumora::languages::uml {

// One operation's arguments: its parameters other than the return parameter, each
// described by its type ("primitive" for a UML primitive type, "unknown" without a type).
struct OperationArguments {
  std::string name;
  std::vector<std::string> types;
  long n_primitives() const;
};

struct ModelProperties {
  ParsedFunctions functions;
  std::vector<std::string> fields;
};

// Each throws std::runtime_error for text that is not well-formed XML (or that declares
// entities) and for a path whose extension is neither ".emx" nor ".efx".
ParsedFunctions parse_rsa_rte_model(std::string_view file_path, std::string_view text);
std::vector<OperationArguments> parse_rsa_rte_function_arguments(std::string_view file_path, std::string_view text);
ModelProperties parse_cohesion_properties(std::string_view file_path, std::string_view text);

// The number of lines of a body: the pieces between line feeds (a carriage return before one
// belongs to the break), empty pieces at the end not counted.
int body_line_count(std::string_view body);

}  // namespace hotspots_lumora::languages::uml
