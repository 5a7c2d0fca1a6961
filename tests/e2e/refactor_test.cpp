// The refactoring commands against a fake refactoring service: `refactor preflight`,
// `refactor fns-to-refactor` and `refactor post`, and the refactoring requests of `run-command`.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "support/fake_editor_portal.hpp"
#include "support/fake_refactoring_service.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using Json = nlohmann::ordered_json;
using Service = vx_test::FakeRefactoringService;

// Functions small (lines 2-4), big (5-10) and other (11-13).
const std::string kJava = [] {
  // The stream is read character by character with whitespace kept, so the line numbers the tests
  // rely on hold. A file that can't be opened gives an empty string here, and the failure shows up
  // later in the tests that send this text.
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/java/RefactorCandidates.java");
  return std::string(std::istreambuf_iterator<char>(in), {});
}();

const std::string kSmells = R"([{"category":"Complex Method","highlight-range":{"start-line":7,"start-column":1,"end-line":7,"end-column":2}}])";

// Points the program at the fake service. Tests that need another address or input change the
// returned copy, so one run's settings don't leak into the next.
vx_test::RunOptions env(const Service& service, std::string stdin_text = "") {
  vx_test::RunOptions o;
  o.env = {{"VX_PROD_PORTAL_URL", service.base_url()}, {"VX_ENV", std::nullopt}, {"VX_EXPERIMENTAL", std::nullopt}};
  o.stdin_text = std::move(stdin_text);
  return o;
}

// Gives the paths in the order the service recorded them, so one comparison checks how many
// requests were made, where they went and in what order.
std::vector<std::string> paths(const Service& service) {
  std::vector<std::string> out;
  for (const auto& r : service.requests()) out.push_back(r.path);
  return out;
}

// The printed error holds only the lower failure: its type name, a colon, a blank and its
// message in single quotes.
void expect_io_failure(const vx_test::RunResult& r) {
  // Callers pass a run whose portal address could not be reached. The function returns void
  // because the ASSERT macros need that; a failed ASSERT leaves this helper but not the calling
  // test.
  EXPECT_EQ(r.exit_code, 10);
  const Json printed = Json::parse(r.out);
  ASSERT_EQ(printed.size(), 1u) << r.out;
  const std::string message = printed["message"];
  EXPECT_NE(message.find("HttpTransportError: '"), std::string::npos) << message;
  EXPECT_EQ(message.back(), '\'');
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own service
// and its request counts begin at zero.
class RefactorCommand : public ::testing::Test {
 protected:
  // The candidate of `big`, as the program lists it.
  Json candidate() {
    // The preflight reply is passed as an argument, so listing makes no request to the service.
    // Tests that count requests after calling this rely on that.
    const auto r = vx.run({"refactor", "fns-to-refactor", "--file-name", "src/A.java", "--preflight",
                           Service::standard_preflight().dump(), "--code-smells", kSmells},
                          env(service, kJava));
    // EXPECT is used because ASSERT can't be used in a function that returns a value. If the
    // output isn't JSON or the list is empty, parse or at throws and the test fails there.
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    const Json list = Json::parse(r.out);
    EXPECT_EQ(list.size(), 1u);
    return list.at(0);
  }
  Service service;
  vx_test::VxIde vx;
};

TEST_F(RefactorCommand, PreflightMakesOneRequestAndPrintsTheReplyUnchanged) {
  // Both forms must reach the service: the two runs leave two recorded requests, so the second
  // isn't answered from the first one's reply, with or without --force.
  for (const std::vector<std::string>& words : {std::vector<std::string>{"refactor", "preflight"},
                                                std::vector<std::string>{"refactor", "preflight", "--force"}}) {
    const auto r = vx.run(words, env(service));
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, Service::standard_preflight().dump());
  }
  EXPECT_EQ(paths(service), (std::vector<std::string>{"/api/refactor/preflight", "/api/refactor/preflight"}));

  // An HTTP refusal and a missing reply are told apart: the scripted 404 gives exit code 1 and a
  // text on stderr, while the unreachable address below gives exit code 10 and a JSON error on
  // stdout.
  service.script({404, "{}", "application/json", {}});
  const auto refused = vx.run({"refactor", "preflight"}, env(service));
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_NE(refused.err.find("Preflight request failed [404]"), std::string::npos) << refused.err;

  vx_test::RunOptions offline = env(service);
  offline.env["VX_PROD_PORTAL_URL"] = "http://127.0.0.1:1";
  const auto io = vx.run({"refactor", "preflight"}, offline);
  expect_io_failure(io);
}

// Sub-command names are case-sensitive, so "Preflight" is refused just like a missing word. The
// refusal comes before any request is made, and stdout stays empty for callers that parse it.
TEST_F(RefactorCommand, UnknownOrMissingSubCommandsAreInvocationErrors) {
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"refactor"}, std::vector<std::string>{"refactor", "Preflight"}}) {
    const auto r = vx.run(words, env(service));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Invocation error"), std::string::npos) << r.err;
  }
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(RefactorCommand, FnsToRefactorUsesTheGivenReplyOrAsksTheServiceOnce) {
  const Json listed = candidate();
  EXPECT_EQ(listed["name"], "big");
  // The target keeps the line of the smell in the file, 7, not its position within the function.
  EXPECT_EQ(listed["refactoring-targets"], Json::parse(R"([{"category":"Complex Method","line":7}])"));
  EXPECT_TRUE(service.requests().empty());

  // Without --preflight the program fetches the reply itself. The fake serves the standard reply,
  // so the list must equal the one made from the given reply, at the cost of exactly one request.
  const auto asked =
      vx.run({"refactor", "fns-to-refactor", "--file-name", "src/A.java", "--code-smells", kSmells}, env(service, kJava));
  EXPECT_EQ(asked.exit_code, 0) << asked.out << asked.err;
  EXPECT_EQ(Json::parse(asked.out), Json::array({listed}));
  EXPECT_EQ(paths(service), std::vector<std::string>{"/api/refactor/preflight"});

  struct Case {
    std::vector<std::string> words;
    int exit_code;
    // Searched for within stdout. An empty part is found in any text, so such a case checks the
    // exit code alone.
    std::string out_part;
  };
  // Missing input gives exit code 10 with a message on stdout; code smells that aren't valid JSON
  // give exit code 1.
  const std::vector<Case> failures = {
      {{"refactor", "fns-to-refactor", "--code-smells", kSmells}, 10, R"("message":"Missing file-name")"},
      {{"refactor", "fns-to-refactor", "--file-name", "src/A.java"}, 10, R"("message":"Missing code-smells or delta-result")"},
      {{"refactor", "fns-to-refactor", "--file-name", "src/A.java", "--code-smells", "[{nope"}, 1, ""},
  };
  for (const auto& c : failures) {
    const auto r = vx.run(c.words, env(service, kJava));
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    EXPECT_NE(r.out.find(c.out_part), std::string::npos) << r.out;
  }
}

TEST_F(RefactorCommand, PostAnonymouslyWithTheTokenOfACandidate) {
  const Json listed = candidate();
  const std::string device = vx.run({"telemetry", "--device-id"}).out;
  // The token wins over the candidate object: "{nope" isn't JSON and fails when given alone, yet
  // here the run must succeed because the token is present.
  const auto r = vx.run({"refactor", "post", "--fn-to-refactor-nippy-b64", listed["nippy-b64"], "--fn-to-refactor", "{nope"},
                        env(service));
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.back(), '}');
  const Json result = Json::parse(r.out);
  EXPECT_EQ(result["status"], 200);
  const auto received = service.requests();
  // Listing the candidate made no request, so the post is the single one recorded.
  ASSERT_EQ(received.size(), 1u);
  // Without --token the request goes to the anonymous path, carries no authorization header and
  // identifies the sender by device id in the body.
  EXPECT_EQ(received[0].path, "/api/refactor/anon");
  EXPECT_FALSE(received[0].header("authorization"));
  const Json body = Json::parse(received[0].body);
  EXPECT_EQ(body["review"], Json::parse(R"([{"category":"Complex Method","start-line":3}])"));
  EXPECT_EQ(body["device-id"], device);
  // The ordered JSON type keeps the keys as received, so this checks that device-id is written
  // last.
  EXPECT_EQ(std::prev(body.end()).key(), "device-id");
  EXPECT_EQ(result["trace-id"], *received[0].header("x-veltarion-trace-id"));
}

TEST_F(RefactorCommand, PostWithATokenAndItsFailures) {
  Json listed = candidate();
  // With the token gone, the program has to build the request from the candidate object itself.
  listed.erase("nippy-b64");
  const auto ok = vx.run({"refactor", "post", "--fn-to-refactor", listed.dump(), "--token", "secret", "--skip-cache"},
                         env(service));
  ASSERT_EQ(ok.exit_code, 0) << ok.out << ok.err;
  EXPECT_EQ(service.requests().back().path, "/api/refactor");
  EXPECT_EQ(service.requests().back().header("authorization"), "Bearer secret");
  EXPECT_EQ(service.requests().back().header("cache-control"), "no-store");
  EXPECT_FALSE(Json::parse(service.requests().back().body).contains("device-id"));

  // One reply is scripted per attempt. The count of 4 below is the successful post above plus
  // three attempts here, so a 504 is retried twice before the run gives up with exit code 10.
  for (int i = 0; i < 3; ++i) service.script({504, "late", "text/plain", {}});
  const auto late = vx.run({"refactor", "post", "--fn-to-refactor", listed.dump(), "--token", "t"}, env(service));
  EXPECT_EQ(late.exit_code, 10);
  EXPECT_EQ(Json::parse(late.out)["status"], 504);
  EXPECT_EQ(service.requests().size(), 4u);

  // Used-up credits have their own exit code, 11. The credit headers arrive as text; used and
  // limit are printed as numbers, while reset stays a string.
  service.script({403, R"({"error":"No credits left"})", "application/json",
                  {{"x-veltarion-credits-used", "5"}, {"x-veltarion-limit", "5"}, {"x-veltarion-credits-reset", "2027-01-01"}}});
  const auto credits = vx.run({"refactor", "post", "--fn-to-refactor", listed.dump()}, env(service));
  EXPECT_EQ(credits.exit_code, 11);
  const Json printed = Json::parse(credits.out);
  EXPECT_EQ(printed["message"], "No credits left");
  EXPECT_EQ(printed["credits-info"], Json::parse(R"({"used":5,"limit":5,"reset":"2027-01-01"})"));
  EXPECT_EQ(printed["trace-id"], *service.requests().back().header("x-veltarion-trace-id"));
  // These two keys must not show up in the printed error.
  EXPECT_FALSE(printed.contains("exit-code") || printed.contains("suppress-stack-trace"));

  // Input that can't be decoded, whether a broken object or a token with characters outside
  // base64, gives exit code 1, unlike the service failures above.
  const auto bad_json = vx.run({"refactor", "post", "--fn-to-refactor", "{nope"}, env(service));
  EXPECT_EQ(bad_json.exit_code, 1);
  const auto bad_token = vx.run({"refactor", "post", "--fn-to-refactor-nippy-b64", "!!notbase64"}, env(service));
  EXPECT_EQ(bad_token.exit_code, 1);
  EXPECT_EQ(bad_token.out, "");

  vx_test::RunOptions offline = env(service);
  offline.env["VX_PROD_PORTAL_URL"] = "http://127.0.0.1:1";
  const auto io = vx.run({"refactor", "post", "--fn-to-refactor", listed.dump()}, offline);
  expect_io_failure(io);
}

// ---- run-command

struct RunCase {
  std::string name;
  // Passed to the program on stdin, which is where run-command reads its request from.
  std::string input;
  int exit_code;
  std::string out;  // exact, or empty when only the exit code is checked
};

TEST(RunCommand, RequestsByName) {
  Service service;
  vx_test::VxIde vx;
  const std::string reply = Service::standard_preflight().dump();
  // Empty input is accepted for preflight. "Review" with a capital is an unknown command, which is
  // reported on stdout followed by null and still exits with 0. The camelCase "fileName" isn't
  // taken for file-name, so that request fails with 10.
  const std::vector<RunCase> cases = {
      {"preflight", "", 0, reply},
      {"preflight", R"({"force":true})", 0, reply},
      {"Review", "{}", 0, "Unsupported command:  Review\nnull"},
      {"fns-to-refactor", R"({"fileName":"src/A.java","code-smells":[]})", 10, ""},
      {"preflight", "{nope", 1, ""},
  };
  for (const auto& c : cases) {
    const auto r = vx.run({"run-command", c.name}, env(service, c.input));
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << " " << c.input << "\n" << r.out << r.err;
    if (!c.out.empty()) EXPECT_EQ(r.out, c.out) << c.name;
  }
  // The two preflight runs with a reply account for both requests; the other cases end without
  // reaching the service.
  EXPECT_EQ(service.requests().size(), 2u);

  const auto nameless = vx.run({"run-command"}, env(service, "{}"));
  EXPECT_EQ(nameless.exit_code, 0);
  EXPECT_EQ(nameless.out, "Unsupported command:  nil\nnull");
}

TEST(RunCommand, RefactoringRequestsReadTheirFieldsFromTheObject) {
  Service service;
  vx_test::VxIde vx;
  // The smells and the preflight reply are nested JSON values here, not strings holding JSON as on
  // the command line. Supplying the preflight keeps the service out of the listing, which the
  // empty request list confirms.
  Json request = {{"file-name", "src/A.java"},
                  {"file-content", kJava},
                  {"code-smells", Json::parse(kSmells)},
                  {"preflight", Service::standard_preflight()}};
  const auto listed = vx.run({"run-command", "fns-to-refactor"}, env(service, request.dump()));
  ASSERT_EQ(listed.exit_code, 0) << listed.out << listed.err;
  const Json candidate = Json::parse(listed.out).at(0);
  EXPECT_TRUE(service.requests().empty());

  // The object is given a different body from the one in the token. The body that reaches the
  // service must be the token's, which shows that the token takes precedence in run-command too.
  Json other = candidate;
  other["body"] = "not sent";
  const Json post = {{"fn-to-refactor-nippy-b64", candidate["nippy-b64"]}, {"fn-to-refactor", other}, {"token", "tk"}};
  const auto refactored = vx.run({"run-command", "refactor"}, env(service, post.dump()));
  ASSERT_EQ(refactored.exit_code, 0) << refactored.out << refactored.err;
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].path, "/api/refactor");
  EXPECT_EQ(Json::parse(service.requests()[0].body)["source-snippet"]["body"], candidate["body"]);
}

TEST(RunCommand, TelemetryAnswersTheDeviceIdOrSendsTheEvent) {
  vx_test::FakeEditorPortal portal;
  vx_test::VxIde vx;
  vx_test::RunOptions o;
  // The address and the signing key are set for all runs below, and the first run reads the device
  // id under the same settings so that it can be compared.
  o.env = {{"VX_PROD_PORTAL_URL", portal.base_url()}, {"VX_SIGNING_KEY", "k"}, {"VX_DISABLE_TRACKING", std::nullopt},
           {"VX_ENV", std::nullopt}};
  const std::string event = R"({"event-name":"e","editor-type":"code","extension-version":"1"})";
  const std::string device = vx.run({"telemetry", "--device-id"}, o).out;

  // A true device-id turns the request into a question: the id comes back in an object, and the
  // event sent along is not forwarded to the portal.
  o.stdin_text = R"({"device-id":true,"event":)" + event + "}";
  EXPECT_EQ(vx.run({"run-command", "telemetry"}, o).out, Json({{"device-id", device}}).dump());
  EXPECT_TRUE(portal.bodies().empty());

  o.stdin_text = R"({"device-id":false,"event":)" + event + "}";
  EXPECT_EQ(vx.run({"run-command", "telemetry"}, o).out, R"({"status":200})");
  EXPECT_EQ(portal.bodies().size(), 1u);

  // With tracking disabled the same event is answered with null, and the portal's count stays at 1
  // from the run before.
  o.env["VX_DISABLE_TRACKING"] = "1";
  EXPECT_EQ(vx.run({"run-command", "telemetry"}, o).out, "null");
  EXPECT_EQ(portal.bodies().size(), 1u);
}

TEST(RunCommand, ReviewDeltaAndRulesRequests) {
  vx_test::VxIde vx;
  vx_test::TempDir repo;
  // The review below names its file relative to the working directory, which is this new
  // repository.
  vx_test::run_program("/usr/bin/git", {"init", "-q", repo.path().string()});
  repo.write("A.java", kJava);
  vx_test::RunOptions in_repo;
  in_repo.cwd = repo.path().string();
  // Each run copies the shared options before setting its input, so the text of one request can't
  // reach the next.
  auto run = [&](const std::string& name, const std::string& input) {
    vx_test::RunOptions o = in_repo;
    o.stdin_text = input;
    return vx.run({"run-command", name}, o);
  };

  const auto reviewed = run("review", R"({"path":"A.java"})");
  ASSERT_EQ(reviewed.exit_code, 0) << reviewed.out << reviewed.err;
  const Json review = Json::parse(reviewed.out);
  // The raw score is a string that goes back unchanged as old-score or new-score in the delta
  // requests below.
  EXPECT_TRUE(review["raw-score"].is_string());

  // The review on the command line, and of the content named by its file name, give the same record.
  EXPECT_EQ(vx.run({"review", "A.java"}, in_repo).out, reviewed.out);
  EXPECT_EQ(run("review", Json{{"file-name", "A.java"}, {"file-content", kJava}}.dump()).out, reviewed.out);
  // A camelCase name is no file name.
  EXPECT_EQ(run("review", R"({"fileName":"A.java"})").exit_code, 10);

  struct Case {
    std::string name;
    std::string input;
    int exit_code;
    // Compared exactly; when empty, the exit code alone is checked.
    std::string out;
  };
  const std::string token = review["raw-score"];
  // A delta with no scores, or with two equal ones, prints null. A path that no rule matches is an
  // ordinary result with exit code 0, although it says "failed"; a missing path is an error with
  // exit code 10.
  const std::vector<Case> cases = {
      {"delta", "{}", 0, "null"},
      {"delta", Json{{"old-score", token}, {"new-score", token}}.dump(), 0, "null"},
      // Only the two scores are decoded.
      {"delta", Json{{"old-score", token}, {"new-score", token}, {"extra", "not a token"}}.dump(), 0, "null"},
      {"delta", R"({"old-score":"!!"})", 1, ""},
      {"check-rules", R"({"path":"A.java"})", 0, R"({"result":"No matching rule found for A.java","failed":true})"},
      {"check-rules", "{}", 10, R"({"cause":"UserFacingError","message":"Missing path"})"},
  };
  for (const auto& c : cases) {
    const auto r = run(c.name, c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << c.name << " " << c.input << "\n" << r.out << r.err;
    if (!c.out.empty()) EXPECT_EQ(r.out, c.out) << c.name << " " << c.input;
  }

  // A new file with a complex method: its review, its delta and the refactoring candidates of both.
  std::string complex = "class B {\n  int m(int a, int b, int c) {\n";
  for (int i = 0; i < 12; ++i) complex += "    if (a > " + std::to_string(i) + " && b < 3) { c++; }\n";
  complex += "    return c;\n  }\n}\n";
  repo.write("B.java", complex);
  const Json b_review = Json::parse(run("review", R"({"path":"B.java"})").out);
  ASSERT_EQ(b_review["function-level-code-smells"].size(), 1u) << b_review.dump();
  // A null old score stands for a file that did not exist before. The change is then measured from
  // 10, so a review of 8 would give -2, and the delta has no old-score key.
  const auto added = run("delta", Json{{"old-score", nullptr}, {"new-score", b_review["raw-score"]}}.dump());
  ASSERT_EQ(added.exit_code, 0) << added.err;
  const Json delta = Json::parse(added.out);
  EXPECT_DOUBLE_EQ(delta["score-change"].get<double>(), b_review["score"].get<double>() - 10.0);
  EXPECT_FALSE(delta.contains("old-score"));

  Json request = {{"file-name", "B.java"}, {"file-content", complex}, {"preflight", Service::standard_preflight()}};
  for (const auto& [key, value] : {std::pair<std::string, Json>{"code-smells", b_review["function-level-code-smells"][0]["code-smells"]},
                                   std::pair<std::string, Json>{"delta-result", delta}}) {
    // Each round starts from a fresh copy, so a request holds either the smells or the delta. Both
    // sources must lead to the same single candidate and target.
    Json one = request;
    one[key] = value;
    const auto listed = run("fns-to-refactor", one.dump());
    ASSERT_EQ(listed.exit_code, 0) << listed.out << listed.err;
    const Json candidates = Json::parse(listed.out);
    ASSERT_EQ(candidates.size(), 1u) << key;
    EXPECT_EQ(candidates[0]["name"], "m");
    EXPECT_EQ(candidates[0]["refactoring-targets"], Json::parse(R"([{"category":"Complex Method","line":2}])")) << key;
  }

  const auto templ = run("brivance-rules-template", "");
  ASSERT_EQ(templ.exit_code, 0) << templ.err;
  // The request wraps in a JSON object the same text that the plain command prints. The extra
  // parentheses are needed because the preprocessor would otherwise split the macro's arguments at
  // the comma inside the braces.
  EXPECT_EQ(Json::parse(templ.out), (Json{{"template", vx.run({"brivance-rules-template"}).out}}));
}

}  // namespace
