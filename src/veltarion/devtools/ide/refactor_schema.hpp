#pragma once

// The shapes of the refactoring exchange with the editor and the refactoring service: the
// candidate (`FnToRefactor`) with its targets and range, and the service's answer
// (`RefactorResponse`) with its credits record. Records are open: fields beyond those named
// pass unchecked. Also the opaque `nippy-b64` form of a candidate as JSON.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::devtools::ide::refactor_schema {

using Json = nlohmann::ordered_json;

inline constexpr std::string_view kNs = "veltarion.devtools.ide.refactor.schema";
inline constexpr std::string_view kFnToRefactor = "veltarion.devtools.ide.refactor.schema/FnToRefactor";
inline constexpr std::string_view kRefactorResponse = "veltarion.devtools.ide.refactor.schema/RefactorResponse";
inline constexpr std::string_view kCreditsInfo = "veltarion.devtools.ide.refactor.schema/CreditsInfo";

void register_specs(schemas::Registry& registry);

// JSON Schema documents of the exchange, for the authors of editor extensions.
Json preflight_response_json_schema();
Json refactoring_options_json_schema();
Json fn_to_refactor_json_schema();
Json refactor_response_json_schema();
Json credits_info_error_json_schema();
// The five documents in the folder "orvel" of the target folder.
void generate_json(const std::string& target_dir);

// The record's token (its fields as the program's serialised value, Base64).
std::string encode_b64(const Json& record);
// The record of a token; text that is not Base64 or bytes that are not one serialised value
// raise ordinary errors.
Json decode_b64(std::string_view token);

}  // namespace veltarion::devtools::ide::refactor_schema
