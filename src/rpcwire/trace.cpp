/*
 * Renders protocol messages as trace text at one of three levels, chosen by `tracer_for_level`.
 * The silent tracer returns empty texts, the middle one a single tagged line, and the verbose one
 * that same line followed by a body. Bodies go through `format_body`, which masks secrets before
 * `pretty_json` lays the value out. The tracers hold no changing state: each text depends only on
 * the arguments.
 */
#include "rpcwire/trace.hpp"

#include <ctime>

#include "rpcwire/detail/mask.hpp"
#include "veltarion/util/json.hpp"

namespace rpcwire::trace {
namespace {

using std::chrono::duration_cast;
using std::chrono::milliseconds;

// The plain text of a template value: strings without quotes, absent as "null".
std::string plain(const Json* value) {
  if (value == nullptr || value->is_null()) return "null";
  if (value->is_string()) return value->get<std::string>();
  // The `replace` handler puts U+FFFD in place of invalid UTF-8; the default handler would throw,
  // and a malformed message could then not be traced.
  return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Null stands for both a missing member and a message that is no object, so lookups can be chained
// without type checks. The pointer refers into `message` and lives no longer than it.
const Json* field(const Json& message, const char* name) {
  if (!message.is_object()) return nullptr;
  auto it = message.find(name);
  return it == message.end() ? nullptr : &*it;
}

// Only absent, null and false count as no error; 0, "" and {} still mark a response as failed.
bool truthy(const Json* value) {
  return value != nullptr && !value->is_null() && !(value->is_boolean() && !value->get<bool>());
}

// Method "m" with id 7 gives 'm - (7)'. The string id "7" gives the same text, since `plain` drops
// the quotes.
std::string request_signature(const Json& m) {
  return "'" + plain(field(m, "method")) + " - (" + plain(field(m, "id")) + ")'";
}

std::string notification_signature(const Json& m) { return "'" + plain(field(m, "method")) + "'"; }

// Method and id come from the request, the failure from the response, for example: 'm - (7)'.
// Request took 12ms. Request failed: Boom (-32603). An error that is no object, such as true,
// reads "null (null)".
std::string response_details(const Json& req, const Json& resp, Instant started, Instant finished) {
  std::string text = request_signature(req) + ". Request took " + latency(started, finished) + ".";
  const Json* error = field(resp, "error");
  if (truthy(error)) {
    text += " Request failed: " + plain(field(*error, "message")) + " (" +
            plain(field(*error, "code")) + ").";
  }
  return text;
}

std::string basic(Instant at, std::string_view direction, std::string_view type,
                  const std::string& details) {
  std::string line = format_tag(at);
  line += ' ';
  line += direction;
  line += ' ';
  line += type;
  line += ' ';
  line += details;
  return line;
}

std::string format_body(std::string_view label, const Json* body) {
  std::string text(label);
  text += ": ";
  // A body held as already written JSON text is parsed back, so that masking sees its keys and
  // values instead of one long string. The parse does not throw: malformed text yields a discarded
  // value, which is not structured and skips the key conversion.
  if (const std::string* written = body == nullptr ? nullptr : responses::written_text(*body)) {
    // Shown as the program holds it, kebab-case keys, like any other body.
    Json value = Json::parse(*written, nullptr, false);
    if (value.is_structured()) value = veltarion::util::to_kebab(value);
    text += pretty_json(detail::mask_secrets(value));
    return text;
  }
  // A missing member prints as null, just like an explicit one, so the label always has a value
  // after it.
  text += pretty_json(body == nullptr ? Json(nullptr) : detail::mask_secrets(*body));
  return text;
}

std::string verbose_block(const std::string& header, const std::string& body) {
  return header + "\n" + body + "\n\n\n";
}

// Uses the same `truthy` test as `response_details`, so the header line and the body agree on
// whether the request failed.
std::string response_body(const Json& resp) {
  const Json* error = field(resp, "error");
  if (truthy(error)) return format_body("Error data", field(*error, "data"));
  return format_body("Result", field(resp, "result"));
}

// The id is looked up inside the params, because it names the request to cancel; without params or
// id the line shows "null".
std::string unmatched_cancellation_line(const Json& notif, Instant at) {
  const Json* params = field(notif, "params");
  const Json* id = params != nullptr ? field(*params, "id") : nullptr;
  return basic(at, "Received", "cancellation notification",
               "for unmatched request (" + plain(id) + "):");
}

std::string unmatched_response_line(Instant at) {
  return basic(at, "Received", "response", "for unmatched request");
}

// Appends to `out`. `depth` counts the enclosing objects only: arrays stay on one line and pass it
// on unchanged, so an object inside an array indents from the object around that array. In
// {"a":[1,{"b":2}]} the key "a" is indented by 2 spaces and "b" by 4.
void pretty(const Json& value, int depth, std::string& out) {
  // Checked before the other kinds, so the content is printed at the same depth in place of the
  // value that carries it.
  if (const Json* verbatim = responses::verbatim_content(value)) {
    pretty(*verbatim, depth, out);
    return;
  }
  if (value.is_object()) {
    if (value.empty()) {
      out += "{ }";
      return;
    }
    out += "{";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
      out += first ? "\n" : ",\n";
      first = false;
      out.append(static_cast<std::size_t>(2 * (depth + 1)), ' ');
      // Dumping the key as a JSON string adds the quotes and escapes quotes and control characters
      // inside it.
      out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += " : ";
      pretty(it.value(), depth + 1, out);
    }
    out += "\n";
    out.append(static_cast<std::size_t>(2 * depth), ' ');
    out += "}";
    return;
  }
  if (value.is_array()) {
    if (value.empty()) {
      out += "[ ]";
      return;
    }
    out += "[ ";
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ", ";
      first = false;
      pretty(element, depth, out);
    }
    out += " ]";
    return;
  }
  out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Ignores its arguments, so no formatting work is done while tracing is off.
class Silent final : public Tracer {
 public:
  std::string_view level() const override { return "off"; }
  Text received_notification(const Json&, Instant) const override { return {}; }
  Text received_request(const Json&, Instant) const override { return {}; }
  Text received_response(const Json&, const Json&, Instant, Instant) const override { return {}; }
  Text received_unmatched_response(const Json&, Instant) const override { return {}; }
  Text received_unmatched_cancellation_notification(const Json&, Instant) const override {
    return {};
  }
  Text sending_notification(const Json&, Instant) const override { return {}; }
  Text sending_request(const Json&, Instant) const override { return {}; }
  Text sending_response(const Json&, const Json&, Instant, Instant) const override { return {}; }
};

class Messages final : public Tracer {
 public:
  std::string_view level() const override { return "messages"; }
  Text received_notification(const Json& n, Instant at) const override {
    return basic(at, "Received", "notification", notification_signature(n));
  }
  Text received_request(const Json& r, Instant at) const override {
    return basic(at, "Received", "request", request_signature(r));
  }
  // The line is stamped with the finish time; the start time only enters the latency.
  Text received_response(const Json& req, const Json& resp, Instant s, Instant f) const override {
    return basic(f, "Received", "response", response_details(req, resp, s, f));
  }
  Text received_unmatched_response(const Json&, Instant at) const override {
    return unmatched_response_line(at);
  }
  Text received_unmatched_cancellation_notification(const Json& n, Instant at) const override {
    return unmatched_cancellation_line(n, at);
  }
  Text sending_notification(const Json& n, Instant at) const override {
    return basic(at, "Sending", "notification", notification_signature(n));
  }
  Text sending_request(const Json& r, Instant at) const override {
    return basic(at, "Sending", "request", request_signature(r));
  }
  Text sending_response(const Json& req, const Json& resp, Instant s, Instant f) const override {
    return basic(f, "Sending", "response", response_details(req, resp, s, f));
  }
};

// Takes its header lines from `basic_` and dereferences them unchecked, which relies on `Messages`
// returning a text from every method. A change that lets one come back empty must add a check
// here.
class Verbose final : public Tracer {
 public:
  std::string_view level() const override { return "verbose"; }
  Text received_notification(const Json& n, Instant at) const override {
    return verbose_block(*basic_.received_notification(n, at), format_body("Params", field(n, "params")));
  }
  Text received_request(const Json& r, Instant at) const override {
    return verbose_block(*basic_.received_request(r, at), format_body("Params", field(r, "params")));
  }
  Text received_response(const Json& req, const Json& resp, Instant s, Instant f) const override {
    return verbose_block(*basic_.received_response(req, resp, s, f), response_body(resp));
  }
  // With no matching request to name, the whole response is shown as the body, its id included.
  Text received_unmatched_response(const Json& resp, Instant at) const override {
    return verbose_block(unmatched_response_line(at), format_body("Body", &resp));
  }
  Text received_unmatched_cancellation_notification(const Json& n, Instant at) const override {
    return verbose_block(unmatched_cancellation_line(n, at), format_body("Params", field(n, "params")));
  }
  Text sending_notification(const Json& n, Instant at) const override {
    return verbose_block(*basic_.sending_notification(n, at), format_body("Params", field(n, "params")));
  }
  Text sending_request(const Json& r, Instant at) const override {
    return verbose_block(*basic_.sending_request(r, at), format_body("Params", field(r, "params")));
  }
  Text sending_response(const Json& req, const Json& resp, Instant s, Instant f) const override {
    return verbose_block(*basic_.sending_response(req, resp, s, f), response_body(resp));
  }

 private:
  Messages basic_;
};

}  // namespace

// Never returns null. The match is exact, so an absent level, "off", "Verbose" or any unknown name
// gives the silent tracer.
std::shared_ptr<const Tracer> tracer_for_level(std::optional<std::string_view> level) {
  if (level && *level == "messages") return std::make_shared<const Messages>();
  if (level && *level == "verbose") return std::make_shared<const Verbose>();
  return std::make_shared<const Silent>();
}

std::string format_instant(Instant at) {
  // Rounds down even before the epoch, where `duration_cast` would round toward zero and give a
  // later millisecond.
  auto ms_since_epoch = std::chrono::floor<milliseconds>(at.time_since_epoch()).count();
  std::int64_t seconds = ms_since_epoch / 1000;
  std::int64_t millis = ms_since_epoch % 1000;
  // Division and remainder truncate toward zero, so -1 ms gives 0 seconds and -1 millis; borrowing
  // a second turns that into -1 and 999, printed as a time ending in ":59.999Z".
  if (millis < 0) {
    millis += 1000;
    seconds -= 1;
  }
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // Fills the caller's `tm`, unlike `gmtime` with its shared static buffer, so threads can format
  // at the same time.
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  std::string tag = buf;
  // The fraction is left out on a whole second, so the tag's width varies: 5 ms gives ".005Z", 0
  // ms just "Z".
  if (millis != 0) {
    char frac[8];
    std::snprintf(frac, sizeof frac, ".%03d", static_cast<int>(millis));
    tag += frac;
  }
  tag += "Z";
  return tag;
}

std::string format_tag(Instant at) { return "[Trace - " + format_instant(at) + "]"; }

// Each end is rounded down before subtracting, so the result equals the difference of the two
// times as `format_instant` shows them: 1.9 ms to 2.1 ms gives "1ms". A finish before the start
// gives a negative number.
std::string latency(Instant started, Instant finished) {
  auto s = std::chrono::floor<milliseconds>(started.time_since_epoch()).count();
  auto f = std::chrono::floor<milliseconds>(finished.time_since_epoch()).count();
  return std::to_string(f - s) + "ms";
}

std::string pretty_json(const Json& value) {
  std::string out;
  pretty(value, 0, out);
  return out;
}

}  // namespace rpcwire::trace
