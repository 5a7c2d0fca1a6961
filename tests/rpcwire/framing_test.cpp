#include "rpcwire/framing.hpp"

#include "veltarion/util/json.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace rpcwire;
using namespace std::chrono_literals;

namespace {

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    read = fds[0];
    write = fds[1];
  }
};

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n <= 0) throw std::runtime_error("write");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Feeds `bytes` through a reader thread and returns every value up to the channel's close;
// a parse error shows as the string "<parse-error>".
std::vector<std::string> read_all(const std::string& bytes, ReadOptions options = {}) {
  Pipe pipe;
  std::thread feeder([&] {
    write_all(pipe.write, bytes);
    ::close(pipe.write);
  });
  std::vector<std::string> out;
  {
    FramedInput input(pipe.read, options);
    while (auto value = input.channel()->take_for(10s))
      out.push_back(value->parse_error ? "<parse-error>" : value->message.dump());
  }
  feeder.join();
  return out;
}

std::string frame(std::string_view body, std::string_view headers_extra = "") {
  return "Content-Length: " + std::to_string(body.size()) + "\r\n" + std::string(headers_extra) +
         "\r\n" + std::string(body);
}

using Values = std::vector<std::string>;
const std::string kErr = "<parse-error>";

}  // namespace

TEST(Framing, ReadsFramesWithEitherLineEnding) {
  EXPECT_EQ(read_all("Content-Length: 2\r\n\r\n{}"), Values{"{}"});
  EXPECT_EQ(read_all("Content-Length: 2\n\n{}"), Values{"{}"});
  EXPECT_EQ(read_all("Content-Length: 2\r\r\n\r\n{}"), Values{"{}"});
  EXPECT_EQ(read_all(frame("[1]") + frame("false")), (Values{"[1]", "false"}));
}

TEST(Framing, LengthHeaderRules) {
  struct Case {
    const char* text;
    Values expected;
  };
  const Case cases[] = {
      {"content-length: 2\r\n\r\n{}", {kErr}},                 // names are case-sensitive
      // ... but the unrecognised frame's body is skipped, so the next frame survives.
      {"content-length: 2\r\n\r\n{}Content-Length: 1\r\n\r\n1", {kErr, "1"}},
      {"Content-Length:2\r\n\r\n{}", {"{}"}},
      {"Content-Length:    2\r\n\r\n{}", {"{}"}},
      {"Content-Length: +2\r\n\r\n{}", {"{}"}},
      {"Content-Length: 2 \r\n\r\n{}", {kErr}},                // trailing space: no number
      {"Content-Length: -2\r\n\r\n", {kErr}},
      {"Content-Length: --2\r\n\r\n{}", {kErr}},               // one sign at most
      {"Content-Length: +-2\r\n\r\n{}", {kErr}},
      {"Content-Length:\r\n\r\n", {kErr}},
      {"Content-Length: 0\r\n\r\n", {kErr}},                   // no value in an empty body
      {"Content-Length: 4\r\n\r\nnull", {kErr}},
      {"Content-Length: 9\r\nContent-Length: 2\r\n\r\n{}", {"{}"}},
      {"\r\nContent-Length: 2\r\n\r\n{}", {kErr, "{}"}},       // stray blank line first
      {"Content-Length: 2\r\n \t\r\n{}", {"{}"}},              // a blank-only line ends headers
      {"garbage\r\nContent-Length: 2\r\n\r\n{}", {"{}"}},
      {"Content-Length: 10\r\n\r\n{}", {kErr}},                // truncated body, then the end
      {"Content-Length: 2\r\n\r\n{}Content-Len", {"{}"}},      // the end inside a header line
      {"Content-Length: 3\r\n\r\n{x}", {kErr}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_all(c.text), c.expected) << c.text;
}

// The reader finds the next frame after a fault: it skips the body of a length with blanks
// around it, resynchronises on a length header that follows other bytes in a line (however
// long), and reads again as frames what a too large length took in after a complete value,
// whether the body then failed or the input ended.
TEST(Framing, AFaultCostsOnlyItsOwnFrame) {
  struct Case {
    const char* name;
    std::string text;
    Values expected;
  };
  const std::string next = frame("[1]") + frame("[2]");
  const Case cases[] = {
      {"blanks around the length", "Content-Length:  2 \t\r\n\r\n{}" + next, {kErr, "[1]", "[2]"}},
      {"no length", "Content-Length: abc\r\n\r\n{}" + next, {kErr, "[1]", "[2]"}},
      {"no blank line", "Content-Length: 2\r\n{}" + next, {kErr, "[1]", "[2]"}},
      {"a long line before the header",
       "Content-Length: x\r\n\r\n" + std::string(200 * 1024, 'a') + next, {kErr, "[1]", "[2]"}},
      {"the header twice in a line", "Content-Length: x\r\n\r\n{}Content-Length: 9" + next, {kErr, "[1]", "[2]"}},
      {"a length that takes in the next frame", "Content-Length: 30\r\n\r\n{}" + next, {kErr, "[1]", "[2]"}},
      {"a length beyond the end", "Content-Length: 99\r\n\r\n{}" + next, {kErr, "[1]", "[2]"}},
      {"blanks around a length too large", "Content-Length: 30 \r\n\r\n{}" + next, {kErr, "[1]", "[2]"}},
      // Only an object or array is known to end where JSON says: the frame it took in is lost.
      {"a scalar body is not given back", "Content-Length: 30\r\n\r\n12" + next + frame("[3]"), {kErr, kErr, "[3]"}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_all(c.text), c.expected) << c.name;
}

TEST(Framing, CharsetsDecodeTheBody) {
  const std::string e_acute_utf8 = "\"\xC3\xA9\"";
  const std::string e_acute_latin1 = "\"\xE9\"";
  struct Case {
    std::string content_type;
    std::string body;
    Values expected;
  };
  const Case cases[] = {
      {"Content-Type: application/json; charset=utf8\r\n", e_acute_utf8, {e_acute_utf8}},
      {"Content-Type: application/json; charset=UTF-8\r\n", e_acute_utf8, {e_acute_utf8}},
      {"Content-Type: application/json; CHARSET=utf-8\r\n", e_acute_utf8, {e_acute_utf8}},
      {"Content-Type: text/plain\r\n", e_acute_utf8, {e_acute_utf8}},
      {"Content-Type: application/json; charset=ISO-8859-1\r\n", e_acute_latin1, {e_acute_utf8}},
      {"Content-Type: application/json; charset=\"utf-8\"\r\n", e_acute_utf8, {kErr}},
      {"Content-Type: application/json; charset=\r\n", e_acute_utf8, {kErr}},
      {"Content-Type: application/json; charset=no-such-charset\r\n", e_acute_utf8, {kErr}},
      // Invalid UTF-8 becomes U+FFFD instead of failing the frame.
      {"", "\"a\xFF\"", {"\"a\xEF\xBF\xBD\""}},
      {"", "\"\xE2\x82\"", {"\"\xEF\xBF\xBD\""}},  // a truncated sequence is one U+FFFD
      {"", "\"\xED\xA0\x80\"", {"\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}},  // a surrogate
      {"", "\"\xF0\x9F\x98\x80\"", {"\"\xF0\x9F\x98\x80\""}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(read_all(frame(c.body, c.content_type) + frame("1")),
              (Values{c.expected[0], "1"}))
        << c.content_type;
}

TEST(Framing, KeysBecomeKebabCaseAtEveryDepth) {
  EXPECT_EQ(read_all(frame(R"({"jsonrpc":"2.0","params":{"startLine":1,"items":[{"endColumn":2}]}})")),
            Values{R"({"jsonrpc":"2.0","params":{"start-line":1,"items":[{"end-column":2}]}})"});
}

// Long strings (a file's content, a score token) are decoded apart from the rest of the body:
// every body must still read as the general parser reads it, values and refusals alike.
TEST(Framing, ABodyWithLongStringsReadsAsTheGeneralParserReadsIt) {
  const std::string pad(300, 'a');  // long enough to be read apart
  const auto quoted = [](const std::string& inner) { return "\"" + inner + "\""; };
  const std::string cases[] = {
      // values as they come
      R"({"id":1,"params":{"fileContent":)" + quoted(pad) + "}}",
      R"({"oldScore":)" + quoted(pad + "1") + R"(,"newScore":)" + quoted(pad + "2") + R"(,"short":"s"})",
      "[" + quoted(pad) + ",\"x\"," + quoted(pad + "b") + ",{\"k\":" + quoted(pad) + "}]",
      quoted(pad),
      "{" + quoted(pad + "Key") + ":1," + quoted("camelKey" + pad) + ":" + quoted(pad) + "}",  // long keys
      "{\"a\":" + quoted(pad) + ",\"a\":" + quoted(pad + "again") + "}",                     // a repeated key
      // every escape, eight-byte runs broken anywhere
      R"({"t":")" + pad + R"(\"\\\/\b\f\n\r\t\u0041\u00e9\u20AC\ud83d\ude00\u0000)" + pad + "\"}",
      R"({"t":"x\n)" + pad + R"(\u12ab"})",
      // raw UTF-8 of every length
      "{\"t\":\"" + pad + "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80" + pad + "\"}",
      // refused: a raw control character, a bad escape, invalid UTF-8
      "{\"t\":\"" + pad + "\n\"}",
      "{\"t\":\"" + pad + "\\x\"}",
      "{\"t\":\"" + pad + "\\u12G4\"}",
      "{\"t\":\"" + pad + "\xC3\"}",
      "{\"t\":\"" + pad + "\xED\xA0\x80\"}",
      "{\"t\":\"" + pad + "\\",
      "{\"t\":\"" + pad,
      // refused around the string: the rest of the body is still the parser's
      "{\"t\":" + quoted(pad) + "}}",
      "{\"t\":" + quoted(pad) + "} 1",
      "{\"t\" " + quoted(pad) + "}",
      "{\"t\":" + quoted(pad) + quoted(pad) + "}",
      "{\"t\":tr" + quoted(pad) + "}",
      "{\"t\":1" + quoted(pad) + "}",
      "null " + quoted(pad),
      std::string(1100, '[') + quoted(pad) + std::string(1100, ']'),
      std::string(100, '[') + quoted(pad) + std::string(100, ']'),
  };
  for (const auto& body : cases) {
    const Json expected = Json::parse(body, nullptr, /*allow_exceptions=*/false);
    const bool refused = expected.is_discarded() || expected.is_null() || body.find(std::string(1100, '[')) == 0;
    const Inbound read = parse_body(body);
    EXPECT_EQ(read.parse_error, refused) << body.substr(0, 80);
    if (!refused && !read.parse_error) EXPECT_EQ(read.message, veltarion::util::to_kebab(expected)) << body.substr(0, 80);
  }
}

// Editors' JSON writers send a buffer cut between the halves of a pair as a lone surrogate
// escape: it reads as U+FFFD, in a short string or a long one, and the rest of the body as it
// stands.
TEST(Framing, ALoneSurrogateEscapeReadsAsTheReplacementCharacter) {
  const std::string pad(300, 'a');  // long enough to be read apart
  const std::string fffd = "\xEF\xBF\xBD";
  const std::string pair = "\xF0\x9F\x98\x80";
  struct Case {
    std::string escaped;  // between the quotes of a string
    std::string read;
  };
  const Case cases[] = {
      {R"(\ud83d)", fffd},
      {R"(\ude00)", fffd},
      {R"(\ud83dx)", fffd + "x"},
      {R"(\ud83d\u0041)", fffd + "A"},
      {R"(\ud83d\ud83d\ude00)", fffd + pair},
      {R"(\ude00\ud83d)", fffd + fffd},
      {R"(\ud83d\ude00)", pair},
      {R"(\\ud83d)", R"(\ud83d)"},  // an escaped backslash, then text
      {R"(\ud83d\n)", fffd + "\n"},
  };
  for (const auto& c : cases)
    for (const std::string& around : {std::string(), pad}) {
      const std::string body = R"({"jsonrpc":"2.0","id":1,"method":"m","params":{"fileContent":")" + around +
                               c.escaped + R"(","k":"\ud800"}})";
      const Inbound read = parse_body(body);
      ASSERT_FALSE(read.parse_error) << body.substr(0, 120);
      EXPECT_EQ(read.message["params"]["file-content"], around + c.read) << c.escaped;
      EXPECT_EQ(read.message["params"]["k"], fffd);
    }
  // Still refused where the body is no JSON for another reason.
  EXPECT_TRUE(parse_body(R"({"t":"\ud83d")").parse_error);
  EXPECT_TRUE(parse_body(R"({"t":"\ud83d\x"})").parse_error);
}

// An id written as a number the number type cannot hold as written keeps its text, for the
// answer; every other id, and every other member named "id", is left alone.
TEST(Framing, AnIdBeyondTheNumberTypeKeepsItsText) {
  struct Case {
    const char* body;
    const char* id_text;
  };
  const Case cases[] = {
      {R"({"jsonrpc":"2.0","id":1180591620717411303424,"method":"m"})", "1180591620717411303424"},
      {R"({"jsonrpc":"2.0","method":"m", "id" : -1180591620717411303424 })", "-1180591620717411303424"},
      {R"({"params":{"id":5,"s":"\"id\":3"},"id":1e3})", "1e3"},
      {R"({"id":1,"id":99999999999999999999999})", "99999999999999999999999"},
      {R"({"jsonrpc":"2.0","id":2.5,"method":"m"})", ""},
      {R"({"jsonrpc":"2.0","id":18446744073709551615,"method":"m"})", ""},
      {R"({"jsonrpc":"2.0","id":"1180591620717411303424","method":"m"})", ""},
      {R"({"params":{"id":1180591620717411303424}})", ""},
  };
  for (const auto& c : cases) {
    const Inbound read = parse_body(c.body);
    ASSERT_FALSE(read.parse_error) << c.body;
    EXPECT_EQ(read.id_text, c.id_text) << c.body;
  }
}

TEST(Framing, RefusesDeeplyNestedBodiesAndGoesOn) {
  std::string deep(5000, '[');
  deep += std::string(5000, ']');
  EXPECT_EQ(read_all(frame(deep) + frame("2")), (Values{kErr, "2"}));
}

// A length past the cap is no length to skip by: the frame is dropped, and the stream reads on
// from the next line that starts a frame, however many bytes the length announced.
TEST(Framing, AFrameBeyondTheCapIsDroppedAndTheNextFramesRead) {
  ReadOptions small;
  small.max_content_length = 16;
  std::string big_body(100, 'x');  // not even JSON: it is never parsed
  EXPECT_EQ(read_all(frame(big_body) + frame(R"({"a":1})"), small), (Values{kErr, R"({"a":1})"}));
  EXPECT_EQ(read_all(frame(big_body + "\r\n" + big_body) + frame(R"({"a":1})"), small), (Values{kErr, R"({"a":1})"}));
  Values ten;
  std::string next;
  for (int i = 0; i < 10; ++i) {
    ten.push_back("[" + std::to_string(i) + "]");
    next += frame(ten.back());
  }
  for (const char* length : {"67108865", "1099511627776", "9223372036854775807", "2147483648"}) {
    for (const char* name : {"Content-Length: ", "content-length: "}) {
      Values expected{kErr};
      expected.insert(expected.end(), ten.begin(), ten.end());
      EXPECT_EQ(read_all(std::string(name) + length + "\r\n\r\n{\"jsonrpc\":\"2.0\"}" + next), expected)
          << name << length;
      EXPECT_EQ(read_all(std::string(name) + length + "\r\n\r\n"), Values{kErr}) << name << length;
    }
  }
  // The default cap is well below what a client could make the server hold.
  EXPECT_LE(ReadOptions{}.max_content_length, std::int64_t{64} << 20);
  // A header line of any length is read through (only its start is kept) and the frame after
  // it still reads.
  EXPECT_EQ(read_all("X-Junk: " + std::string(4 << 20, 'j') + "\r\n" + frame("[3]")), Values{"[3]"});
}

TEST(Framing, WritesCamelCaseKeysAndCountsUtf8Bytes) {
  EXPECT_EQ(frame_message(Json::object({{"text", "\xC3\xA9"}})),
            "Content-Length: 13\r\n\r\n{\"text\":\"\xC3\xA9\"}");
  Json m = Json::object({{"start-line", 1}, {"nested", Json::array({Json::object({{"end-column", 2}})})}});
  EXPECT_EQ(frame_message(m), "Content-Length: 42\r\n\r\n{\"startLine\":1,\"nested\":[{\"endColumn\":2}]}");
}

TEST(Framing, WriterDrainsTheChannelThenClosesTheStream) {
  Pipe pipe;
  {
    FramedOutput output(pipe.write);
    ASSERT_TRUE(output.channel()->put(Json::object({{"a-b", 1}})));
    ASSERT_TRUE(output.channel()->put(Json::array({1})));
  }
  std::string got;
  char buf[256];
  for (ssize_t n; (n = ::read(pipe.read, buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  ::close(pipe.read);
  EXPECT_EQ(got, "Content-Length: 8\r\n\r\n{\"aB\":1}Content-Length: 3\r\n\r\n[1]");
}

TEST(Framing, AWriteFailureClosesTheChannelWithoutKillingTheProcess) {
  Pipe pipe;
  ::close(pipe.read);  // the peer is gone: writes raise EPIPE (and SIGPIPE, which must not kill us)
  FramedOutput output(pipe.write);
  output.channel()->put(Json::object({{"a", 1}}));
  for (int i = 0; i < 200 && !output.failed(); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(output.failed());
  EXPECT_FALSE(output.channel()->put(Json(1)));
}

TEST(Framing, HeaderParsingAndCharsetNames) {
  Headers h;
  parse_header("Content-Type: a: b  ", h);
  parse_header("NoColon", h);
  EXPECT_EQ(h["Content-Type"], std::optional<std::string>("a: b  "));
  EXPECT_TRUE(h.count("NoColon") == 1 && !h["NoColon"]);
  EXPECT_EQ(parse_charset(std::nullopt), "utf-8");
  EXPECT_EQ(parse_charset("text/plain"), "utf-8");
  EXPECT_EQ(parse_charset("x; Charset=utf8"), "utf-8");
  EXPECT_EQ(parse_charset("x; charset=UTF8"), "UTF8");
  EXPECT_EQ(parse_charset("x; charset=latin1; q=1"), "latin1; q=1");
}
