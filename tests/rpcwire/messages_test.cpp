/*
 * Checks how JSON-RPC messages are built, classified, written and checked against schemas.
 * Builders make the envelope, and the response functions then set a result or an error on it.
 * Going out, frame_message turns keys to camelCase, except below values marked by
 * preserve_kebab_case, and splices in text marked by written; both marks have to be set before
 * framing and must not reach the wire. Coming in, input_message_type sorts an Inbound by its parse
 * flag and its members. conform_or_log stands apart: it hands back a conforming value, or whatever
 * its log function answers.
 */
#include "rpcwire/messages.hpp"

#include <gtest/gtest.h>

#include "rpcwire/framing.hpp"
#include "veltarion/util/json.hpp"

using namespace rpcwire;

namespace {
// Malformed text makes parse throw, so a mistyped fixture fails its test instead of passing as
// some other value.
Json j(const char* text) { return Json::parse(text); }
}  // namespace

TEST(Messages, BuildersWriteTheirFieldsInOrder) {
  // The dumps are compared as text, so member order counts: a request has its id last, while a
  // response has it right after the version.
  EXPECT_EQ(requests::request(3, "m", j(R"({"a":1})")).dump(),
            R"({"jsonrpc":"2.0","method":"m","params":{"a":1},"id":3})");
  // Params that are not given are written as null, not left out.
  EXPECT_EQ(requests::notification("n").dump(), R"({"jsonrpc":"2.0","method":"n","params":null})");
  // Without a value there is no result member at all, which differs from the null result further
  // down.
  EXPECT_EQ(responses::response(7).dump(), R"({"jsonrpc":"2.0","id":7})");
  EXPECT_EQ(responses::response(7, "x").dump(), R"({"jsonrpc":"2.0","id":7,"result":"x"})");
  // Setting an error removes the result "x", and setting a result removes the error again, so a
  // response never shows both here. A null result is still written.
  Json err = responses::error(responses::response(7, "x"), errors::by_code(errors::ErrorKey::parse_error));
  EXPECT_EQ(err.dump(), R"({"jsonrpc":"2.0","id":7,"error":{"code":-32700,"message":"Parse error"}})");
  EXPECT_EQ(responses::result(err, nullptr).dump(), R"({"jsonrpc":"2.0","id":7,"result":null})");
}

TEST(Messages, ErrorTableHasEveryCodeAndMessage) {
  using K = errors::ErrorKey;
  struct Case {
    K key;
    std::int64_t code;
    const char* message;
  };
  // Peers see these numbers, so a key that is renamed or moved in the enum must keep its code.
  const Case cases[] = {
      {K::parse_error, -32700, "Parse error"},
      {K::invalid_request, -32600, "Invalid Request"},
      {K::method_not_found, -32601, "Method not found"},
      {K::invalid_params, -32602, "Invalid params"},
      {K::internal_error, -32603, "Internal error"},
      {K::server_not_initialized, -32002, "Server not initialized"},
      {K::unknown_error_code, -32001, "Unknown error"},
      {K::request_cancelled, -32800, "Request cancelled"},
      {K::content_modified, -32801, "Content modified"},
      {K::server_cancelled, -32802, "Server cancelled"},
      {K::request_failed, -32803, "Request failed"},
  };
  for (const auto& c : cases) {
    Json e = errors::by_code(c.key);
    EXPECT_EQ(e["code"], c.code);
    EXPECT_EQ(e["message"], c.message);
  }
}

TEST(Messages, ErrorBodies) {
  EXPECT_EQ(errors::body(errors::ErrorKey::parse_error).dump(), R"({"code":-32700,"message":"Parse error"})");
  // A message given by the caller takes the place of the table's text, while the code still comes
  // from the key.
  EXPECT_EQ(errors::body(errors::ErrorKey::internal_error, "boom").dump(),
            R"({"code":-32603,"message":"boom"})");
  // A bare number brings no message, and the member is left out instead of being written as null.
  EXPECT_EQ(errors::body(1).dump(), R"({"code":1})");
  EXPECT_EQ(errors::body(1, "one", j(R"({"x":1})")).dump(), R"({"code":1,"message":"one","data":{"x":1}})");
  // Unlike body, internal_error writes its data member even when there is none to give.
  EXPECT_EQ(errors::internal_error().dump(), R"({"code":-32603,"message":"Internal error","data":null})");
  EXPECT_EQ(errors::not_found("vx/x").dump(),
            R"({"code":-32601,"message":"Method not found","data":{"method":"vx/x"}})");
}

TEST(Messages, InferTurnsATruthyErrorFieldIntoAnErrorResponse) {
  Json resp = responses::response(1);
  // The value of the error field becomes the response's error; the object around it is dropped.
  EXPECT_EQ(responses::infer(resp, j(R"({"error":{"code":1}})")).dump(),
            R"({"jsonrpc":"2.0","id":1,"error":{"code":1}})");
  // A null or false error does not count, and then the whole object is the result, its error field
  // included.
  EXPECT_EQ(responses::infer(resp, j(R"({"error":null,"x":2})")).dump(),
            R"({"jsonrpc":"2.0","id":1,"result":{"error":null,"x":2}})");
  EXPECT_EQ(responses::infer(resp, j(R"({"error":false})")).dump(),
            R"({"jsonrpc":"2.0","id":1,"result":{"error":false}})");
  // Strings and arrays have no error field to look at and go out as results unchanged.
  EXPECT_EQ(responses::infer(resp, "text").dump(), R"({"jsonrpc":"2.0","id":1,"result":"text"})");
  EXPECT_EQ(responses::infer(resp, j("[1]")).dump(), R"({"jsonrpc":"2.0","id":1,"result":[1]})");
}

TEST(Messages, ClassifiesIncomingValues) {
  struct Case {
    const char* body;
    MessageKind kind;
  };
  // The rows fix which member decides when several are present. A string method with a usable id
  // makes a request even beside a result; with the method 5, the same result makes it a response.
  // A result also wins over an error. An id that is present but null still makes a request, since
  // a notification has no id member. The version must be the string "2.0": the number 1.0 or no
  // version spoils the message.
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":1,"method":"m"})", MessageKind::request},
      {R"({"jsonrpc":"2.0","id":null,"method":"m"})", MessageKind::request},
      {R"({"jsonrpc":"2.0","id":"a","method":"m","params":[1]})", MessageKind::request},
      // Any number is an id an answer can carry back: such a message is a request.
      {R"({"jsonrpc":"2.0","id":-1,"method":"m"})", MessageKind::request},
      {R"({"jsonrpc":"2.0","id":1.5,"method":"m"})", MessageKind::request},
      {R"({"jsonrpc":"2.0","id":9223372036854775808,"method":"m"})", MessageKind::request},
      // An id no answer could carry spoils the message, method or not.
      {R"({"jsonrpc":"2.0","id":true,"method":"m"})", MessageKind::invalid_request},
      {R"({"jsonrpc":"2.0","id":{"a":1},"method":"m"})", MessageKind::invalid_request},
      {R"({"jsonrpc":"2.0","id":[1],"method":"m"})", MessageKind::invalid_request},
      {R"({"jsonrpc":"2.0","id":[1],"result":1})", MessageKind::invalid_request},
      {R"({"jsonrpc":"2.0","method":"m"})", MessageKind::notification},
      {R"({"jsonrpc":"1.0","id":1,"method":"m"})", MessageKind::invalid_request},
      {R"({"jsonrpc":1.0,"id":1,"method":"m"})", MessageKind::invalid_request},
      {R"({"id":1,"method":"m"})", MessageKind::invalid_request},
      {R"({"jsonrpc":"2.0","method":5})", MessageKind::invalid_request},
      {R"({"jsonrpc":"2.0","id":"x","result":null})", MessageKind::response_result},
      {R"({"jsonrpc":"2.0","id":7,"error":{"code":1}})", MessageKind::response_error},
      {R"({"jsonrpc":"2.0","id":7,"result":1,"error":{}})", MessageKind::response_result},
      {R"({"jsonrpc":"2.0","id":1,"method":"m","result":1})", MessageKind::request},
      {R"({"jsonrpc":"2.0","id":1,"method":5,"result":1})", MessageKind::response_result},
      {R"({"jsonrpc":"2.0","id":1})", MessageKind::invalid_request},
      {R"([{"jsonrpc":"2.0","id":1,"method":"m"}])", MessageKind::invalid_request},
      {"false", MessageKind::invalid_request},
  };
  // The false is the parse flag: the text was read as JSON, so the kind depends on the members
  // alone.
  for (const auto& c : cases)
    EXPECT_EQ(input_message_type(Inbound{j(c.body), false}), c.kind) << c.body;
  // A body that could not be read has a kind of its own, so it is not taken for an invalid
  // request.
  EXPECT_EQ(input_message_type(Inbound::unreadable()), MessageKind::parse_error);
}

TEST(Messages, ShownMethodNamesAreCutWithAMarker) {
  EXPECT_EQ(shown_method("textDocument/review"), "textDocument/review");
  // A name of exactly the limit is shown whole, without the marker.
  const std::string fits(kMaxShownMethod, 'm');
  EXPECT_EQ(shown_method(fits), fits);
  // The marker comes on top of the limit, so a cut name is kMaxShownMethod plus kCutMarker.size()
  // bytes long.
  const std::string shown = shown_method(std::string(1 << 20, 'm'));
  EXPECT_EQ(shown, std::string(kMaxShownMethod, 'm') + std::string(kCutMarker));
  // Never inside a UTF-8 sequence: "\xc3\xa9" straddling the cut goes whole.
  const std::string accented = std::string(kMaxShownMethod - 1, 'm') + "\xc3\xa9" + "tail";
  // The accent's first byte is the last one that would fit and its second falls past the limit, so
  // the text ends one byte early, at kMaxShownMethod - 1.
  EXPECT_EQ(shown_method(accented), std::string(kMaxShownMethod - 1, 'm') + std::string(kCutMarker));
  // The error answer uses the shortened name too, so a peer's 5000-byte method is not echoed back
  // in full.
  EXPECT_EQ(errors::not_found(std::string(5000, 'x'))["data"]["method"].get<std::string>().size(),
            kMaxShownMethod + kCutMarker.size());
}

TEST(Messages, PreservedMapsKeepKebabCaseKeysOnTheWire) {
  // The keys are mixed on purpose: "loggedIn" and "accountId" must turn to kebab-case, while
  // "access-token" is there already.
  Json status = j(R"({"loggedIn":true,"accounts":[{"access-token":"t","accountId":1}]})");
  Json note = requests::notification("vx-ide/authStatusChanged", responses::preserve_kebab_case(status));
  // This sibling lies outside the preserved value, so its keys take the usual camelCase; the mark
  // covers its own subtree and no more.
  note["params-extra"] = Json::object({{"start-line", 1}});
  std::string frame = frame_message(note);
  EXPECT_NE(frame.find(R"("params":{"logged-in":true,"accounts":[{"access-token":"t","account-id":1}]})"),
            std::string::npos)
      << frame;
  EXPECT_NE(frame.find(R"("paramsExtra":{"startLine":1})"), std::string::npos) << frame;
  // The mark travels inside the message tree, and the writer has to consume it.
  EXPECT_EQ(frame.find("rpcwire/verbatim"), std::string::npos);
}

TEST(Messages, TheWireTextIsTheCompactDumpOfTheCamelCaseTree) {
  const char* cases[] = {
      R"({})",
      R"([])",
      R"({"a":[],"b":{},"c":[[],[{}]]})",
      R"({"start-line":1,"end-column":-2,"ratio":0.1,"big":1e300,"tiny":-0.0,"u":18446744073709551615})",
      R"({"function-level-code-smells":[{"code-smells":[{"highlight-range":{"start-line":3}}]}],"xml-parser":true})",
      R"([1,"two",null,false,{"k-k":"v\"\\\n\u0001\u00e9"}])",
      R"("text")",
      R"(12)",
      // strings and names that need care at every place of an eight-byte run, and ones that do not
      R"({"s":"0123456789abcdef\u007f~","t":"0123456\"89abcdef","u":"01234567\t","v":"\\","w":""})",
      R"({"clé-de-voûte":"naïve","a\"b-c":1,"tab\tkey":2,"":3})",
      R"({"n":-9223372036854775808,"m":9223372036854775807,"z":0,"f":-1.5e-7})",
      // names that meet in camelCase, short and beyond the length the writer remembers
      R"({"start-line":1,"startLine":2,"end":3})",
      R"({"a-very-long-member-name-that-goes-on-and-on-past-what-is-kept-in-memory-x":1,"aVeryLongMemberNameThatGoesOnAndOnPastWhatIsKeptInMemoryX":2})",
      R"({"a-very-long-member-name-that-goes-on-and-on-past-what-is-kept-in-memory-x":[{"a-very-long-member-name-that-goes-on-and-on-past-what-is-kept-in-memory-y":1}]})",
  };
  // The expected text comes from the slow way, a converted tree and then a dump. For names that
  // meet in camelCase, such as "start-line" and "startLine", the writer must therefore keep what
  // to_camel keeps, whichever value that is.
  for (const char* text : cases) {
    const Json value = j(text);
    EXPECT_EQ(wire_text(value), veltarion::util::to_camel(value).dump(-1, ' ', false, Json::error_handler_t::replace))
        << text;
  }
  // Text that is not UTF-8 is written with replacement characters, as the frame always did.
  const Json broken = std::string("caf\xc3 \xff");
  // A Json string takes any bytes, and the default dump would throw on these, hence the replacing
  // handler. There are no keys here, so no conversion is needed for the comparison.
  EXPECT_EQ(wire_text(broken), broken.dump(-1, ' ', false, Json::error_handler_t::replace));
}

TEST(Messages, AWrittenMemberGoesOutAsTheFrameOfItsValue) {
  // Kebab keys re-cased, a verbatim subtree, text that is not UTF-8, numbers of every kind and
  // empty structures: the spliced text must be the bytes the whole message would give.
  Json value = j(R"({"function-level-code-smells":[{"highlight-range":{"start-line":1},"code-smells":[]}],
                     "score":9.53,"big":12345678901234,"neg":-1,"none":null,"empty":{},"flag":false})");
  // The lone \xff is not UTF-8, so wire_text has to replace it before splicing, just as the whole
  // message would.
  value["details"] = std::string("caf\xc3\xa9 \xff broken \"quoted\"\n");
  value["kept"] = responses::preserve_kebab_case(j(R"({"access-token":"t","accountId":1})"));
  struct Case {
    const char* name;
    Json message;
    const char* member;
  };
  const Case cases[] = {
      {"result", responses::response(7, value), "result"},
      {"string id", responses::response("req-1", value), "result"},
      {"notification params", requests::notification("vx-ide/fileReview", value), "params"},
  };
  for (const auto& c : cases) {
    Json with_text = c.message;
    // The value is turned to text first and then put in the member's place. Whole frames are
    // compared, so the Content-Length must count the spliced bytes too.
    with_text[c.member] = responses::written(wire_text(value));
    EXPECT_EQ(frame_message(with_text), frame_message(c.message)) << c.name;
    EXPECT_EQ(frame_message(with_text).find("rpcwire/written"), std::string::npos) << c.name;
  }
  // The text is reached through a pointer, which is null for a value not made by written, even an
  // object that holds the same string.
  EXPECT_EQ(*responses::written_text(responses::written("[1]")), "[1]");
  EXPECT_EQ(responses::written_text(j(R"({"a":"[1]"})")), nullptr);
  // A response whose result is a written error-shaped text is still a result.
  Json answered = responses::infer(responses::response(1), responses::written(R"({"error":"x"})"));
  // Cutting at the first brace drops the header and leaves the body to compare. The same object as
  // a parsed value would have become an error.
  EXPECT_EQ(frame_message(answered).substr(frame_message(answered).find("{")),
            R"({"jsonrpc":"2.0","id":1,"result":{"error":"x"}})");
}

TEST(Messages, ConformOrLogReturnsConformingValuesAndLogsFailures) {
  std::vector<ConformationFailure> logged;
  // The answer "logged" differs from every value passed in, so a result shows whether it came from
  // the value or from the log function.
  const ConformLog log = [&](const ConformationFailure& f) -> std::optional<Json> {
    logged.push_back(f);
    return Json("logged");
  };
  // Null and false are neither checked nor logged, even against a schema that does not exist.
  EXPECT_EQ(conform_or_log(log, "no.such/schema", nullptr), std::nullopt);
  EXPECT_EQ(conform_or_log(log, "no.such/schema", false), std::nullopt);
  EXPECT_TRUE(logged.empty());

  // A conforming value comes back itself, and the log function is not called.
  EXPECT_EQ(conform_or_log(log, "veltarion.specs/id", 7), Json(7));
  EXPECT_EQ(conform_or_log(log, "veltarion.specs/tx", Json::object()), Json::object());
  EXPECT_TRUE(logged.empty());

  // The id schema refuses negative numbers, so the log function's answer takes the place of -1.
  EXPECT_EQ(conform_or_log(log, "veltarion.specs/id", -1), Json("logged"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].message, "Conformation error");
  // The description joins the value's text and the rule it broke; no exception was involved, so
  // error stays null.
  EXPECT_EQ(logged[0].description, "-1 - failed: non-negative 64-bit integer");
  EXPECT_EQ(logged[0].error, nullptr);

  // A check that cannot run reports its error with the schema and the value.
  EXPECT_EQ(conform_or_log(log, "no.such/schema", j(R"({"a":1})")), Json("logged"));
  // The list still holds the first failure, so the new one is at index 1.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_EQ(logged[1].message, "Conformation exception");
  EXPECT_EQ(logged[1].schema, "no.such/schema");
  EXPECT_EQ(logged[1].value, j(R"({"a":1})"));
  ASSERT_NE(logged[1].error, nullptr);
  // The exception is carried as a pointer and does not escape conform_or_log; rethrowing it shows
  // that its type was kept.
  EXPECT_THROW(std::rethrow_exception(logged[1].error), std::out_of_range);

  // The log function's answer is the result, nothing included.
  const ConformLog quiet = [](const ConformationFailure&) -> std::optional<Json> { return std::nullopt; };
  // A refused value can thus give nullopt just as null and false do, so the caller cannot tell
  // them apart by the result.
  EXPECT_EQ(conform_or_log(quiet, "veltarion.specs/id", "x"), std::nullopt);
}
