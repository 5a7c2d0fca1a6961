/*
 * Turns one editor event into a signed HTTP POST and hands back the status of the answer. Control
 * runs from send_event, which filters and checks the event, through to_body, which renames and
 * adds fields, to the signing and the post; no state is kept here between calls. The checks go by
 * the spec names that register_specs defines. The JSON Schema documents repeat those specs by
 * hand, so a change to a field belongs in both places.
 */
#include "veltarion/devtools/ide/telemetry.hpp"

#include <chrono>

#include "veltarion/devtools/commands/sign.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/ide/schemas.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::telemetry {

namespace {

// The value is moved out before the erase, which would destroy it, and the insert comes last. A
// body without the old name is left as it is; a value already under the new name is overwritten.
void move_field(Json& body, const char* from, const char* to) {
  const auto it = body.find(from);
  if (it == body.end()) return;
  Json value = std::move(*it);
  body.erase(from);
  body[to] = std::move(value);
}

}  // namespace

void register_specs(schemas::Registry& registry) {
  // The namespace and each name defined here, joined by a slash, must give the texts of
  // kTelemetryEvent and kTelemetryResponse, which name the specs elsewhere.
  const schemas::SpecNamespace ns(registry, kSchemaNs);
  for (const char* f : {"event-name", "user-id", "editor-type", "extension-version"}) ns.define(f, schemas::string_kind());
  ns.define("internal", schemas::pred("boolean?", [](const Json& v) { return v.is_boolean(); }));
  ns.define("TelemetryEvent", ns.record({"event-name", "editor-type", "extension-version"}, {"user-id", "internal"}));
  ns.define("status", schemas::pred("int?", [](const Json& v) { return v.is_number_integer(); }));
  ns.define("TelemetryResponse", ns.record({"status"}));
}

Json telemetry_event_json_schema() {
  return {{"$schema", "http://json-schema.org/draft-07/schema#"},
          {"$ref", "#/definitions/TelemetryEvent"},
          {"definitions", Json::parse(R"({"TelemetryEvent": {"type": "object", "additionalProperties": true,
  "description": "Note - the event can also contain arbitrary key-value pairs which will be sent as additional properties",
  "properties": {
    "event-name": {"type": "string", "description": "Name of event, this should be unique for each tracked function."},
    "user-id": {"type": "string", "description": "Unique identifier of user. Could be Veltarion user id."},
    "editor-type": {"type": "string", "description": "Name of editor, for example VSCode."},
    "extension-version": {"type": "string", "description": "Version of Veltarion extension."},
    "internal": {"type": "boolean", "description": "Set to true to mark the event as 'internal'. Used for filtering."}},
  "required": ["event-name", "editor-type", "extension-version"]}})")}};
}

Json telemetry_response_json_schema() {
  return {{"$schema", "http://json-schema.org/draft-07/schema#"},
          {"$ref", "#/definitions/TelemetryResponse"},
          {"definitions", Json::parse(R"({"TelemetryResponse": {"type": "object",
  "description": "Telemetry API Response model",
  "properties": {"status": {"type": "integer", "description": "The HTTP status of the analytics endpoint's response."}},
  "required": ["status"]}})")}};
}

void generate_json(const std::string& target_dir) {
  gen_json_schemas(target_dir, {{"telemetry-event.json", telemetry_event_json_schema()},
                                {"telemetry-response.json", telemetry_response_json_schema()}});
}

std::string telemetry_url() { return config::devtools_portal(std::string("prod")) + "/api/analytics/events/ide"; }

Completion standard_completion() {
  Completion c;
  c.device_id = devtools::telemetry::device_id();
  c.mac_id = devtools::telemetry::mac_id();
  // The time is that of this call, when the event is sent, and not one reported by the editor.
  c.event_time = devtools::telemetry::local_event_time(std::chrono::system_clock::now());
  c.os_name = config::jprop("os.name");
  c.os_version = config::jprop("os.version");
  return c;
}

Json to_body(const Json& event, const Completion& completion) {
  // An event with `extension-version` "1.2" and `internal` true leaves the renames with
  // `internal?` true and `app-version` "1.2", and without the two old names.
  Json body = validate_or_explain(kTelemetryEvent, event);
  move_field(body, "internal", "internal?");
  move_field(body, "extension-version", "app-version");
  body["device-id"] = completion.device_id;
  // An absent optional adds no field, not even a null, so a `mac-id` that came with the event
  // stays in that case. The same holds for the two operating system fields below.
  if (completion.mac_id) body["mac-id"] = *completion.mac_id;
  body["veltarion-product"] = kProduct;
  body["event-time"] = completion.event_time;
  if (completion.os_name) body["os-name"] = *completion.os_name;
  if (completion.os_version) body["os-version"] = *completion.os_version;
  return body;
}

std::optional<Json> send_event(const std::optional<Json>& event) { return send_event(event, standard_completion); }

std::optional<Json> send_event(const std::optional<Json>& event, const std::function<Completion()>& completion) {
  // The order matters: the boolean is read only once the event is known to be one. A bare `true`
  // passes this test and goes on to the check of its shape.
  if (!event || event->is_null() || (event->is_boolean() && !event->get<bool>()) || config::tracking_disabled()) {
    return std::nullopt;
  }
  // Checked before anything is computed or sent.
  validate_or_explain(kTelemetryEvent, *event);
  // Serialised once, because the signature is made over this very text; a body written out a
  // second time could differ from what was signed. The completion is called only here, after the
  // event has passed.
  const std::string text = util::generate_string(to_body(*event, completion()));
  http::HttpRequest req;
  req.headers = {{"content-type", "application/json"}, {"x-veltarion-signature", commands::sign::sign(text)}};
  req.body = text;
  req.timeout_ms = kSendTimeoutMs;
  const auto response = http::post(telemetry_url(), std::move(req));
  return Json{{"status", response.status}};
}

}  // namespace veltarion::devtools::ide::telemetry
