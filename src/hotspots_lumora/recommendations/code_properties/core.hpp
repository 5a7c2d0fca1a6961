#pragma once

// The one way to read a code-properties record: measures of the application and the test
// segment combined in one place. A segment that lacks a field gives the other segment's value;
// neither gives nothing. Records stored in the older single-segment form are read as an
// application segment alone.

#include <cstdint>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/code_properties.hpp"
#include "veltarion/util/value.hpp"

namespace hotspots_lumora::recommendations::code_properties {

// Sums over both segments.
std::optional<std::int64_t> lines_in_file(const CodeProperties& p);
// The same for a stored record held as a dynamic value (keys as keywords), in either form;
// nil or a record without lines gives nothing, a value that is no number counts as none.
std::optional<Number> lines_in_file(const veltarion::util::Value& properties);
std::optional<std::int64_t> active_code_size(const CodeProperties& p);
std::optional<std::int64_t> cc_total(const CodeProperties& p);
std::optional<std::int64_t> n_functions(const CodeProperties& p);
// The deeper of the two segments.
std::optional<std::int64_t> max_nested_complexity_depth(const CodeProperties& p);
// The application segment's directives followed by the test segment's.
std::optional<std::vector<FunctionDirective>> directives(const CodeProperties& p);
// cc-total over n-functions of both segments; 0.0 without functions.
double cc_mean(const CodeProperties& p);
std::optional<std::int64_t> app_code_size(const CodeProperties& p);

// A stored record in either form: with "app-code"/"test-code", or the older single segment,
// which becomes the application segment.
CodeProperties adopt_legacy_properties(const nlohmann::ordered_json& stored);

// A function's lines, both ends counted.
std::int64_t loc_from(const languages::ParsedFunction& fn);

}  // namespace hotspots_lumora::recommendations::code_properties
