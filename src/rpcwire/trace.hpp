#pragma once

// Message tracing: a tracer turns each message the endpoint receives or sends into a trace
// text, or into nothing. "messages" gives one line per event, "verbose" adds the message
// content as pretty-printed JSON (secrets masked), any other level traces nothing.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rpcwire/messages.hpp"

namespace rpcwire::trace {

using Instant = std::chrono::system_clock::time_point;
using Text = std::optional<std::string>;

class Tracer {
 public:
  virtual ~Tracer() = default;
  // "off", "messages" or "verbose": which of the three tracers this is.
  virtual std::string_view level() const = 0;
  virtual Text received_notification(const Json& notif, Instant at) const = 0;
  virtual Text received_request(const Json& req, Instant at) const = 0;
  // `req` holds the "id" and "method" of the request this endpoint sent.
  virtual Text received_response(const Json& req, const Json& resp, Instant started,
                                 Instant finished) const = 0;
  virtual Text received_unmatched_response(const Json& resp, Instant at) const = 0;
  virtual Text received_unmatched_cancellation_notification(const Json& notif,
                                                            Instant at) const = 0;
  virtual Text sending_notification(const Json& notif, Instant at) const = 0;
  virtual Text sending_request(const Json& req, Instant at) const = 0;
  virtual Text sending_response(const Json& req, const Json& resp, Instant started,
                                Instant finished) const = 0;
};

// "messages" and "verbose" (exact, case-sensitive) pick the talking tracers; anything else,
// "off" and no level included, the silent one.
std::shared_ptr<const Tracer> tracer_for_level(std::optional<std::string_view> level);

// "2024-05-06T07:08:09.123Z", truncated to milliseconds; no fraction when they are zero.
std::string format_instant(Instant at);
// "[Trace - 2024-05-06T07:08:09.123Z]"; no fraction when the milliseconds are zero.
std::string format_tag(Instant at);
// Whole milliseconds from `started` to `finished`, e.g. "15ms".
std::string latency(Instant started, Instant finished);
// Objects one member per line indented by two blanks per level, arrays on one line.
std::string pretty_json(const Json& value);

}  // namespace rpcwire::trace
