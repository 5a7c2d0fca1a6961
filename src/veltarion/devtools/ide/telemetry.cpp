#include "veltarion/devtools/ide/telemetry.hpp"

#include <chrono>

#include "veltarion/devtools/commands/sign.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/ide/refactor_schema.hpp"
#include "veltarion/devtools/service_config.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::ide::telemetry {

namespace {

void move_field(Json& body, const char* from, const char* to) {
  const auto it = body.find(from);
  if (it == body.end()) return;
  Json value = std::move(*it);
  body.erase(from);
  body[to] = std::move(value);
}

}  // namespace

const schemas::Spec& telemetry_event() {
  namespace rs = refactor_schema;
  static const schemas::SpecPtr spec = rs::record({{"event-name", schemas::string_kind()},
                                                   {"user-id", schemas::string_kind(), false},
                                                   {"editor-type", schemas::string_kind()},
                                                   {"extension-version", schemas::string_kind()},
                                                   {"internal", rs::boolean_kind(), false}});
  return *spec;
}

std::string telemetry_url() { return config::devtools_portal(std::string("prod")) + "/api/analytics/events/ide"; }

Completion standard_completion() {
  Completion c;
  c.device_id = devtools::telemetry::device_id();
  c.mac_id = devtools::telemetry::mac_id();
  c.event_time = devtools::telemetry::local_event_time(std::chrono::system_clock::now());
  c.os_name = config::jprop("os.name");
  c.os_version = config::jprop("os.version");
  return c;
}

Json to_body(const Json& event, const Completion& completion) {
  Json body = refactor_schema::validate_or_explain(telemetry_event(), event);
  move_field(body, "internal", "internal?");
  move_field(body, "extension-version", "app-version");
  body["device-id"] = completion.device_id;
  if (completion.mac_id) body["mac-id"] = *completion.mac_id;
  body["veltarion-product"] = kProduct;
  body["event-time"] = completion.event_time;
  if (completion.os_name) body["os-name"] = *completion.os_name;
  if (completion.os_version) body["os-version"] = *completion.os_version;
  return body;
}

std::optional<Json> send_event(const std::optional<Json>& event) { return send_event(event, standard_completion); }

std::optional<Json> send_event(const std::optional<Json>& event, const std::function<Completion()>& completion) {
  if (!event || event->is_null() || (event->is_boolean() && !event->get<bool>()) || config::tracking_disabled()) {
    return std::nullopt;
  }
  // Checked before anything is computed or sent.
  refactor_schema::validate_or_explain(telemetry_event(), *event);
  const std::string text = util::generate_string(to_body(*event, completion()));
  http::HttpRequest req;
  req.headers = {{"content-type", "application/json"}, {"x-veltarion-signature", commands::sign::sign(text)}};
  req.body = text;
  req.timeout_ms = kSendTimeoutMs;
  const auto response = http::post(telemetry_url(), std::move(req));
  return Json{{"status", response.status}};
}

}  // namespace veltarion::devtools::ide::telemetry
