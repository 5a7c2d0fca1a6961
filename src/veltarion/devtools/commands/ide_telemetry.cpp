/*
 * Sends one telemetry event and prints the service's answer, or prints the device id. cmd settles
 * the device-id case first; otherwise parse_input fetches the event from the option or standard
 * input, and send_event gets it, or an empty optional when there is none. Malformed JSON and
 * network failures are turned into user-facing errors at separate places.
 */
#include "veltarion/devtools/commands/ide_telemetry.hpp"

#include <iostream>
#include <iterator>

#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/devtools/ide/telemetry.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::commands::ide_telemetry {

using nlohmann::ordered_json;

namespace {

// Absent, null and false count as not set. Any other value counts as set, including 0, an empty
// text and the text "false".
bool set(const ordered_json& opts, const char* key) {
  const auto it = opts.find(key);
  return it != opts.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

}  // namespace

std::optional<ordered_json> parse_input(const ordered_json& opts) {
  std::string text;
  // When the option exists, standard input is not read, even if the option's value is null or
  // blank.
  if (const auto it = opts.find("event"); it != opts.end()) {
    // A value that is not a text is written back to JSON so that both kinds take the same path
    // below: null becomes "null", is parsed again and ends as no event.
    text = it->is_string() ? it->get<std::string>() : it->dump();
  } else {
    text.assign(std::istreambuf_iterator<char>(std::cin), {});
  }
  // Blank text would be a parse error, so it is taken as no event before the parser sees it.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
  try {
    auto value = util::parse_string(text);
    if (value.is_null()) return std::nullopt;
    return value;
  } catch (const nlohmann::json::parse_error& e) {
    throw_at_user(std::string("JSON parsing error: ") + e.what());
  }
}

void cmd(const cli::ParseResult& result) {
  const auto& opts = result.opts;
  // Returns before parse_input, so `--device-id` does not wait for standard input. The id is
  // printed bare, without JSON quotes or a line break.
  if (set(opts, "device-id")) {
    std::cout << telemetry::device_id() << std::flush;
    return;
  }
  // Stays outside the try block so that a stream failure while reading the input is not reported
  // as a failure to send.
  const auto event = parse_input(opts);
  try {
    const auto answer = ide::telemetry::send_event(event);
    // A missing answer is printed as null, so the output is still valid JSON.
    std::cout << util::generate_string(answer ? *answer : ordered_json(nullptr)) << std::flush;
  } catch (const http::HttpTransportError& e) {
    re_throw_at_user(e, "I/O exception sending telemetry");
  } catch (const std::ios_base::failure& e) {
    re_throw_at_user(e, "I/O exception sending telemetry");
  }
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"telemetry"};
  e.fn = cli::wrap_cmd(cmd, [] {
    std::cout << "Send a telemetry event (--event <json>, or JSON on standard input), or print the device id "
                 "(--device-id).\n";
  });
  e.internal_docs = cli::InternalDocs{
      "Send a telemetry event to the to the devtools portal analytics service.\n"
      "Set the event's internal flag the same way as for the cloud and on-premise products, see\n"
      "the internal page on filtering internal accounts.\n\n"
      "Returns a json result according to 'veltarion.devtools.ide.telemetry-schema/TelemetryResponse' on success.",
      cli::OptionSpec{{"event", "JSON event object, as specified in 'veltarion.devtools.ide.telemetry-schema/TelemetryEvent'",
                       cli::Coerce::None, {}, {}, "json"},
                      {"device-id", "Will output the raw device-id used for analytics and anonymous refactoring requests.",
                       cli::Coerce::None, {}, {}}},
      std::vector<std::string>{"telemetry --event <event-json-string>", "telemetry --device-id"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_telemetry
