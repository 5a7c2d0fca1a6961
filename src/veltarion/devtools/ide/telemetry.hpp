#pragma once

// One usage event of an editor extension, sent at once in a request of its own to the portal's
// editor analytics route: checked on arrival, completed with the device, the operating system,
// the product tag and the time, signed and posted. Editor events never enter the local event
// log of the command-line telemetry.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "veltarion/schemas/facility.hpp"

namespace veltarion::devtools::ide::telemetry {

using Json = nlohmann::ordered_json;

inline constexpr long kSendTimeoutMs = 2500;
inline constexpr const char* kProduct = "devtools extension api";

inline constexpr std::string_view kSchemaNs = "veltarion.devtools.ide.telemetry-schema";
// Required texts `event-name`, `editor-type` and `extension-version`; optional text `user-id`
// and boolean `internal`; any further field passes.
inline constexpr std::string_view kTelemetryEvent = "veltarion.devtools.ide.telemetry-schema/TelemetryEvent";
// {status}, the portal's HTTP status.
inline constexpr std::string_view kTelemetryResponse = "veltarion.devtools.ide.telemetry-schema/TelemetryResponse";

void register_specs(schemas::Registry& registry);

// JSON Schema documents of the two records, for the authors of editor extensions, and their
// export as "telemetry-event.json" and "telemetry-response.json" in the target folder.
Json telemetry_event_json_schema();
Json telemetry_response_json_schema();
void generate_json(const std::string& target_dir);

// The cloud developer portal's editor route, whatever service profile is in force.
std::string telemetry_url();

// What the program adds to every event.
struct Completion {
  std::string device_id;
  std::optional<std::string> mac_id;
  std::string event_time;
  std::optional<std::string> os_name;
  std::optional<std::string> os_version;
};
Completion standard_completion();

// The body: the checked event with `internal` sent as `internal?` and `extension-version` as
// `app-version`, then the completion's fields over any of the same name.
Json to_body(const Json& event, const Completion& completion);

// Nothing (and nothing sent) for no event, false, or tracking disabled; else {status} of the
// portal's answer. An invalid event is "Error converting data"; transport failures and the
// HTTP client's status error reach the caller.
std::optional<Json> send_event(const std::optional<Json>& event);
std::optional<Json> send_event(const std::optional<Json>& event, const std::function<Completion()>& completion);

}  // namespace veltarion::devtools::ide::telemetry
