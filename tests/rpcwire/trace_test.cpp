/*
 * Pins the exact text that the tracers produce for JSON-RPC traffic. A level string selects a
 * tracer, whose methods take the message, for responses also the request it belongs to, and the
 * instants involved, and return an optional text. The "messages" level gives one line per event,
 * "verbose" adds a pretty-printed body, and other levels give nothing. Instants are passed in, not
 * read from a clock, so whole strings can be compared. The last tests cover results that are
 * already serialised and the masking of secrets in bodies.
 */
#include "rpcwire/trace.hpp"

#include <gtest/gtest.h>

#include "rpcwire/framing.hpp"

using namespace rpcwire;
using namespace rpcwire::trace;
using namespace std::chrono;

namespace {

// 2024-05-06T07:08:09 UTC plus the given microseconds.
Instant at_micros(std::int64_t micros) {
  // The base is a whole second, so the argument alone decides the fraction in a tag: 123456 shows
  // as .123 and 0 shows none.
  return Instant(seconds(1714979289)) + microseconds(micros);
}

Json j(const char* text) { return Json::parse(text); }

}  // namespace

// Level names match exactly, in lower case. A different spelling, an empty string or no level at
// all still yields a usable tracer, one whose methods return an empty optional.
TEST(Trace, LevelsPickTheirTracer) {
  EXPECT_EQ(tracer_for_level("messages")->level(), "messages");
  EXPECT_EQ(tracer_for_level("verbose")->level(), "verbose");
  for (std::optional<std::string_view> level :
       {std::optional<std::string_view>("Verbose"), std::optional<std::string_view>("MESSAGES"),
        std::optional<std::string_view>("off"), std::optional<std::string_view>(""),
        std::optional<std::string_view>()}) {
    auto t = tracer_for_level(level);
    EXPECT_EQ(t->level(), "off");
    Json m = j(R"({"id":1,"method":"m"})");
    EXPECT_FALSE(t->received_notification(m, at_micros(0)));
    EXPECT_FALSE(t->received_request(m, at_micros(0)));
    EXPECT_FALSE(t->received_response(m, m, at_micros(0), at_micros(0)));
    EXPECT_FALSE(t->received_unmatched_response(m, at_micros(0)));
    EXPECT_FALSE(t->received_unmatched_cancellation_notification(m, at_micros(0)));
    EXPECT_FALSE(t->sending_notification(m, at_micros(0)));
    EXPECT_FALSE(t->sending_request(m, at_micros(0)));
    EXPECT_FALSE(t->sending_response(m, m, at_micros(0), at_micros(0)));
  }
}

// A fraction keeps its trailing zero (.120) but disappears when it truncates to zero milliseconds,
// as 400 microseconds does.
TEST(Trace, TagsTruncateToMillisecondsAndLatencyCountsWholeOnes) {
  EXPECT_EQ(format_tag(at_micros(123456)), "[Trace - 2024-05-06T07:08:09.123Z]");
  EXPECT_EQ(format_tag(at_micros(120000)), "[Trace - 2024-05-06T07:08:09.120Z]");
  EXPECT_EQ(format_tag(at_micros(400)), "[Trace - 2024-05-06T07:08:09Z]");
  // Both instants are cut to milliseconds before subtracting: 900 and 1100 microseconds become 0
  // and 1, so a gap of 200 microseconds counts as 1ms. An end before the start gives a negative
  // number.
  EXPECT_EQ(latency(at_micros(900), at_micros(1100)), "1ms");
  EXPECT_EQ(latency(at_micros(5), at_micros(5)), "0ms");
  EXPECT_EQ(latency(at_micros(15000), at_micros(0)), "-15ms");
}

TEST(Trace, MessagesLevelLines) {
  auto t = tracer_for_level("messages");
  Json req = j(R"({"jsonrpc":"2.0","id":7,"method":"vx-ide/review","params":{"a":1}})");
  EXPECT_EQ(*t->received_request(req, at_micros(123000)),
            "[Trace - 2024-05-06T07:08:09.123Z] Received request 'vx-ide/review - (7)'");
  Json ok = j(R"({"jsonrpc":"2.0","id":7,"result":1})");
  // The tag shows the second instant, when the response is sent, and 138 - 123 gives the 15ms.
  // Method and id are taken from the request, since a response names no method.
  EXPECT_EQ(*t->sending_response(req, ok, at_micros(123000), at_micros(138000)),
            "[Trace - 2024-05-06T07:08:09.138Z] Sending response 'vx-ide/review - (7)'. Request took 15ms.");
  Json failed = j(R"({"jsonrpc":"2.0","id":7,"error":{"code":-32603,"message":"Internal error"}})");
  EXPECT_EQ(*t->sending_response(req, failed, at_micros(123000), at_micros(138000)),
            "[Trace - 2024-05-06T07:08:09.138Z] Sending response 'vx-ide/review - (7)'. Request took "
            "15ms. Request failed: Internal error (-32603).");
  EXPECT_EQ(*t->sending_notification(j(R"({"method":"vx-ide/fileReview"})"), at_micros(2000)),
            "[Trace - 2024-05-06T07:08:09.002Z] Sending notification 'vx-ide/fileReview'");
  // A string id appears without quotes, and a missing one, as in the next check, as null.
  EXPECT_EQ(*t->received_request(j(R"({"method":"m","id":"abc"})"), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Received request 'm - (abc)'");
  EXPECT_EQ(*t->sending_request(j(R"({"method":"m"})"), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Sending request 'm - (null)'");
  EXPECT_EQ(*t->received_unmatched_cancellation_notification(
                j(R"({"method":"$/cancelRequest","params":{"id":42}})"), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Received cancellation notification for unmatched request (42):");
  // The presence of "error" is what marks a failure, even when the object is empty; the missing
  // message and code then print as null.
  EXPECT_EQ(*t->sending_response(req, j(R"({"error":{}})"), at_micros(0), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Sending response 'vx-ide/review - (7)'. Request took 0ms. "
            "Request failed: null (null).");
}

// A verbose text is the one-line form followed by a labelled body and three line feeds. Absent
// params or error data are printed as null, not dropped.
TEST(Trace, VerboseBlocksCarryTheBody) {
  auto t = tracer_for_level("verbose");
  Json req = j(R"({"id":3,"method":"m"})");
  EXPECT_EQ(*t->received_notification(j(R"({"method":"n"})"), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Received notification 'n'\nParams: null\n\n\n");
  EXPECT_EQ(*t->sending_response(req,
                                 j(R"({"error":{"code":-32601,"message":"Method not found"}})"),
                                 at_micros(0), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Sending response 'm - (3)'. Request took 0ms. Request "
            "failed: Method not found (-32601).\nError data: null\n\n\n");
  // Fixes the layout of bodies: a space on both sides of the colon, arrays kept on one line,
  // objects broken over indented lines, and a space inside empty brackets and braces.
  EXPECT_EQ(*t->received_response(req, j(R"({"result":{"a":[1,{"b":{}}],"c":[]}})"), at_micros(0),
                                  at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Received response 'm - (3)'. Request took 0ms.\n"
            "Result: {\n  \"a\" : [ 1, {\n    \"b\" : { }\n  } ],\n  \"c\" : [ ]\n}\n\n\n");
  // With no request to take a method from, the whole message is shown instead of its result.
  EXPECT_EQ(*t->received_unmatched_response(j(R"({"id":9,"result":1})"), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Received response for unmatched request\n"
            "Body: {\n  \"id\" : 9,\n  \"result\" : 1\n}\n\n\n");
  EXPECT_EQ(*t->received_unmatched_cancellation_notification(
                j(R"({"method":"$/cancelRequest","params":{"id":42}})"), at_micros(0)),
            "[Trace - 2024-05-06T07:08:09Z] Received cancellation notification for unmatched request "
            "(42):\nParams: {\n  \"id\" : 42\n}\n\n\n");
}

TEST(Trace, AWrittenResultIsShownAsItsValue) {
  auto t = tracer_for_level("verbose");
  Json req = j(R"({"id":3,"method":"m"})");
  const Json value = j(R"({"start-line":[1,{"b":{}}],"access-token":"s3cr3t"})");
  Json written = j(R"({})");
  // One response holds its result as text already serialised for the wire, the other as an
  // ordinary value; the trace must not differ between them.
  written["result"] = responses::written(wire_text(value));
  Json plain = j(R"({})");
  plain["result"] = value;
  const std::string shown = *t->sending_response(req, written, at_micros(0), at_micros(0));
  EXPECT_EQ(shown, *t->sending_response(req, plain, at_micros(0), at_micros(0)));
  // Needed besides the comparison, which would also hold if both texts showed the token.
  EXPECT_EQ(shown.find("s3cr3t"), std::string::npos) << shown;
}

// Covers three places for a secret: under a telling key, under such a key in a nested object, and
// as a bearer token inside the string of an ordinary key.
TEST(Trace, VerboseBodiesMaskSecrets) {
  auto t = tracer_for_level("verbose");
  Json req = j(R"({"id":1,"method":"vx-ide/auth-configure","params":{
      "access-token":"s3cr3t-value","user":{"password":"hunter2","name":"ann"},
      "header":"Authorization: Bearer abc.def.ghi","max-tokens":5}})");
  std::string text = *t->received_request(req, at_micros(0));
  for (const char* secret : {"s3cr3t-value", "hunter2", "abc.def.ghi"})
    EXPECT_EQ(text.find(secret), std::string::npos) << text;
  // Masking must leave other values readable. "max-tokens" resembles a secret's key, yet its
  // number has to survive.
  EXPECT_NE(text.find("\"name\" : \"ann\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"max-tokens\" : 5"), std::string::npos) << text;
}
