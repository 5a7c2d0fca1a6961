#pragma once

// The shapes of the refactoring exchange with the editor and the refactoring service: the
// candidate (`FnToRefactor`) with its targets and range, the service's answer
// (`RefactorResponse`) with its credits record, and the check every outgoing record passes.
// Records are open: fields beyond those named pass unchecked.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::devtools::ide::refactor_schema {

using Json = nlohmann::ordered_json;

// An object whose named fields conform to their specs; required ones must be present.
struct FieldSpec {
  std::string name;
  schemas::SpecPtr spec;
  bool required = true;
};
schemas::SpecPtr record(std::vector<FieldSpec> fields);

schemas::SpecPtr integer_kind();
schemas::SpecPtr boolean_kind();
schemas::SpecPtr strings();

const schemas::Spec& range();
const schemas::Spec& fn_to_refactor();
const schemas::Spec& credits_info();
const schemas::Spec& refactor_response();

// The value when it conforms; else the user-facing "Error converting data" whose data holds
// the value and, for each failing part, its path, the condition it fails and its value.
const Json& validate_or_explain(const schemas::Spec& spec, const Json& value);

// Opaque tokens of records handed to the editor and back: the record in the binary
// serialisation, Base64 with the standard alphabet. Decoding is outside input: text that is
// not Base64 or bytes that are not one serialised value raise ordinary errors.
std::optional<std::string> encode_serialized_b64(const Json& value);
Json decode_serialized_b64(std::string_view token);

}  // namespace veltarion::devtools::ide::refactor_schema
