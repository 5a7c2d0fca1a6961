// The command-line frame seen from outside: exit codes, standard output and standard error of
// the built binary.

#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <thread>

#include "support/recording_proxy.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

using vx_test::RunOptions;
using Env = std::map<std::string, std::optional<std::string>>;

// Each entry pairs a variable name with text or with nullopt; the missing-key test passes
// VX_SIGNING_KEY as nullopt, the others pass text. Every other run option keeps its default.
RunOptions with_env(Env env) {
  RunOptions o;
  o.env = std::move(env);
  return o;
}

// A portal address where nothing listens.
const std::string kOfflinePortal = "http://127.0.0.1:1";

}  // namespace

// The empty word list runs the binary with no command at all. Both cases must leave standard
// output empty, so a caller reading it never takes the error text for a result.
TEST(Invocation, NoCommandOrAnUnknownOneIsAnInvocationError) {
  vx_test::VxIde vx;
  for (const auto& words : std::vector<std::vector<std::string>>{{}, {"nosuchcommand"}}) {
    const auto r = vx.run(words);
    EXPECT_EQ(r.exit_code, 1) << testing::PrintToString(words);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Invocation error"), std::string::npos) << r.err;
    // The sentence is matched character for character, spelling included, so the wording here and
    // in the binary has to change together.
    EXPECT_NE(r.err.find("An unexpected error occured. Please report this, including any stack trace above to the "
                         "Veltarion support."),
              std::string::npos)
        << r.err;
  }
}

// A rejected option is reported as JSON on standard output with exit code 10. With VX_ENV set to
// dev the same failure exits with 0, and the code 10 moves into a sentence appended directly after
// the JSON.
TEST(Invocation, AuthRejectsUnknownOptionsAsDevtoolsError) {
  vx_test::VxIde vx;
  const std::string json = R"({"cause":"UserFacingError","message":"Invalid option \"bogus\""})";
  const auto r = vx.run({"auth", "login", "--bogus"});
  EXPECT_EQ(r.exit_code, 10);
  // Comparing the whole output also pins that no line break follows the JSON.
  EXPECT_EQ(r.out, json);
  const auto dev = vx.run({"auth", "login", "--bogus"}, with_env({{"VX_ENV", "dev"}}));
  EXPECT_EQ(dev.exit_code, 0);
  EXPECT_EQ(dev.out, json + "Exit called with exit code '10' while in :dev mode");
}

// The second word list shows that this command ignores extra words and unknown options, whereas
// auth login rejects the same --bogus.
TEST(Invocation, TheCustomQualityGatesTemplateAndItsTopicPrintTheTemplateExactly) {
  const std::string golden =
      vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/quality_gates/custom-quality-gates-template.json");
  vx_test::VxIde vx;
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"custom-quality-gates-template"},
        std::vector<std::string>{"custom-quality-gates-template", "x.c", "--bogus"}}) {
    const auto r = vx.run(words);
    EXPECT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(r.out, golden);
  }
  // The docs topic is asked of VX_BINARY but compared with the same golden file, so a change to
  // the template must show in both outputs.
  vx_test::VxIde full(VX_BINARY);
  const auto topic = full.run({"docs", "custom-quality-gates-template"});
  EXPECT_EQ(topic.exit_code, 0) << topic.out << topic.err;
  EXPECT_EQ(topic.out, golden);
}

TEST(Invocation, AReviewOfPipedContentOutsideAnyRepositoryWritesNothingToStandardError) {
  vx_test::VxIde vx;
  RunOptions o;
  o.cwd = vx.home().string();
  o.stdin_text = "public class A {\n  int one() { return 1; }\n}\n";
  const auto r = vx.run({"review", "--file-name", "A.java"}, o);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.out.find("\"score\""), std::string::npos) << r.out;
  // Strict equality: even a warning about the missing repository would fail here.
  EXPECT_EQ(r.err, "");
}

TEST(Version, PrintsTheTwoLines) {
  vx_test::VxIde vx;
  const auto r = vx.run({"version"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // regex_match must cover the entire output, so a third line or a missing final line break fails.
  // The -SNAPSHOT suffix is optional, and the hash is 40 lower-case hex digits.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("vx-ide version [0-9]+\\.[0-9]+\\.[0-9]+(-SNAPSHOT)? \\([0-9a-f]{40}\\)\nBuilt on \\S+ \\S+ at "
                                                 "[0-9]{4}-[0-9]{2}-[0-9]{2}\n")))
      << r.out;
  const auto sha = vx.run({"version", "--sha"});
  EXPECT_EQ(sha.exit_code, 0);
  EXPECT_TRUE(std::regex_match(sha.out, std::regex("[0-9a-f]{40}\n"))) << sha.out;
  // The first 40 characters leave out the line break, which ties the bare hash to the one shown in
  // the two-line form.
  EXPECT_NE(r.out.find(sha.out.substr(0, 40)), std::string::npos);
}

// A portal that can't be reached is no failure of the command: it exits with 0 and says so on its
// last line.
TEST(Version, UpdatesOfflineEndWithTheFailureLine) {
  vx_test::VxIde vx;
  const auto r = vx.run({"version", "--updates"}, with_env({{"VX_PROD_PORTAL_URL", kOfflinePortal}}));
  EXPECT_EQ(r.exit_code, 0) << r.err;
  const std::string last = "Failed to fetch latest version info from " + kOfflinePortal + "\n";
  // This has to stop the test: with a shorter output the unsigned subtraction below would wrap
  // round and substr would throw.
  ASSERT_GE(r.out.size(), last.size());
  EXPECT_EQ(r.out.substr(r.out.size() - last.size()), last) << r.out;
  // A missing heading gives npos, the largest value, so the comparison fails in that case too.
  EXPECT_LT(r.out.find("Pending Versions"), r.out.find("Failed to fetch"));
}

TEST(Version, ListsNewerReleasesFromThePortalThenTheHistory) {
  httplib::Server portal;
  std::string query;
  portal.Get("/api/cli/vx-ide", [&](const httplib::Request& req, httplib::Response& res) {
    query = req.get_param_value("version") + "|" + req.get_param_value("full");
    EXPECT_TRUE(req.has_param("version"));
    res.set_content(R"([{"version":"9.1.0","items":["Faster reviews","Fewer bugs"]},{"version":"9.2.0","items":[]}])",
                    "application/json");
  });
  // Binding before the thread starts makes the free port known here, ready for the address handed
  // to the binary.
  const int port = portal.bind_to_any_port("127.0.0.1");
  // listen_after_bind blocks until the server is stopped, hence a thread of its own; the loop
  // after it waits until requests can be answered.
  std::thread serving([&] { portal.listen_after_bind(); });
  while (!portal.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  vx_test::VxIde vx;
  const auto r = vx.run({"version", "--history", "--updates", "--sha"},
                        with_env({{"VX_PROD_PORTAL_URL", "http://127.0.0.1:" + std::to_string(port)}}));
  // Stop comes before join, or the join would never return. Both come before the first ASSERT,
  // since an early return with a joinable thread ends the process, and the join also makes it safe
  // to read query, which the handler writes on a server thread.
  portal.stop();
  serving.join();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(query.substr(query.find('|')), "|true");
  EXPECT_FALSE(query.substr(0, query.find('|')).empty());
  const auto pending = r.out.find("Pending Versions");
  const auto history = r.out.find("Version History");
  ASSERT_NE(pending, std::string::npos) << r.out;
  ASSERT_NE(history, std::string::npos) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("^[0-9a-f]{40}\n"))) << r.out;
  // A release without items prints its heading alone. With the two comparisons below, this fixes
  // the order: pending heading, 9.1.0, 9.2.0, history.
  EXPECT_NE(r.out.find("\n### 9.1.0\n\n- Faster reviews\n- Fewer bugs\n\n### 9.2.0\n\n"), std::string::npos) << r.out;
  EXPECT_LT(pending, r.out.find("### 9.1.0"));
  EXPECT_LT(r.out.find("### 9.2.0"), history);
}

TEST(Version, HelpPrintsItsOwnPage) {
  vx_test::VxIde vx;
  for (const char* flag : {"--help", "-h"}) {
    const auto r = vx.run({"version", flag});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.out.find("DESCRIPTION"), std::string::npos);
    EXPECT_NE(r.out.find("  $ vx version [<options>]\n"), std::string::npos);
    for (const char* option : {"--updates", "--history", "--verbose", "--help"}) {
      EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    // The option works, as the tests above show, but the help page must not list it; nor may
    // asking for help print the version itself.
    EXPECT_EQ(r.out.find("--sha"), std::string::npos);
    EXPECT_EQ(r.out.find("vx-ide version"), std::string::npos);
  }
}

TEST(StartUp, CreatesANestedApplicationFolder) {
  vx_test::VxIde vx;
  const auto nested = vx.home() / "a" / "b" / "c";
  const auto r = vx.run({"version"}, with_env({{"VELTARION_HOME", nested.string()}}));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(std::filesystem::is_directory(nested));
}

// The path lies in the test's home and is never created. Even a plain version command then stops
// with exit code 1, and the message names the file.
TEST(StartUp, AnUnreadableCertificateIsAnUnexpectedError) {
  vx_test::VxIde vx;
  const auto r = vx.run({"version"}, with_env({{"VX_CERTS", (vx.home() / "missing.pem").string()}}));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("missing.pem"), std::string::npos) << r.err;
}

// A start maps only what every command needs: the crypto and TLS libraries, the sign-in's HTTP
// server library and the HTTP client are loaded by the commands that use them, and the
// formatting library is built in. The dynamic loader lists what a start of each program maps.
TEST(StartUp, MapsNoLibraryThatOnlySomeCommandsUse) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer build keeps every library its code names: the start of the shipped build is the point";
#endif
  for (const std::string program : {VX_IDE_BINARY, VX_BINARY}) {
    // With this variable set the dynamic loader prints the libraries it would map and exits
    // without running the program, so the version command itself never executes.
    const auto r = vx_test::run_program(program, {"version"}, with_env({{"LD_TRACE_LOADED_OBJECTS", "1"}}));
    ASSERT_EQ(r.exit_code, 0) << program << ": " << r.err;
    // Proves that a listing was produced; without it, an empty output would pass every absence
    // check below.
    ASSERT_NE(r.out.find("libc.so"), std::string::npos) << program << ": " << r.out;
    for (const char* library : {"libcrypto", "libssl", "libcpp-httplib", "libcurl", "libfmt", "libbrotli"}) {
      EXPECT_EQ(r.out.find(library), std::string::npos) << program << " maps " << library << ":\n" << r.out;
    }
  }
}

TEST(Proxies, HttpsProxyIsUsedAndNoProxyBypassesIt) {
  vx_test::RecordingProxy proxy;
  vx_test::VxIde vx;
  // The .invalid domain is reserved and never resolves, so a direct attempt fails without reaching
  // a real host.
  const Env proxied{{"HTTPS_PROXY", proxy.url()}, {"VX_PROD_PORTAL_URL", "https://portal.service.invalid"}};
  const auto r = vx.run({"version", "--updates"}, with_env(proxied));
  EXPECT_EQ(r.exit_code, 0);
  // One request line means one attempt through the proxy, and the assertion guards the index
  // below.
  ASSERT_EQ(proxy.request_lines().size(), 1u) << r.out << r.err;
  EXPECT_EQ(proxy.request_lines()[0], "CONNECT portal.service.invalid:443 HTTP/1.1");
  // Three ways to bypass: everything, the exact host, and a domain suffix with a leading dot.
  for (const char* no_proxy : {"*", "portal.service.invalid", ".service.invalid"}) {
    Env direct = proxied;
    direct["NO_PROXY"] = no_proxy;
    const auto d = vx.run({"version", "--updates"}, with_env(direct));
    EXPECT_EQ(d.exit_code, 0);
    EXPECT_NE(d.out.find("Failed to fetch latest version info from https://portal.service.invalid"), std::string::npos);
  }
  // The recorder keeps counting over all runs, so a count still at 1 shows that none of the three
  // bypassed runs touched the proxy.
  EXPECT_EQ(proxy.request_lines().size(), 1u);
}

TEST(Logging, VerboseShowsDebugMessagesOnStandardError) {
  vx_test::VxIde vx;
  const Env offline{{"VX_PROD_PORTAL_URL", kOfflinePortal}};
  const auto quiet = vx.run({"version", "--updates"}, with_env(offline));
  // The failed fetch is told on standard output; its log messages reach standard error when
  // --verbose is given.
  EXPECT_EQ(quiet.err, "");
  const auto verbose = vx.run({"version", "--updates", "--verbose"}, with_env(offline));
  EXPECT_EQ(verbose.exit_code, 0);
  EXPECT_NE(verbose.err.find(" DEBUG ["), std::string::npos) << verbose.err;
  EXPECT_NE(verbose.err.find("Version check failed"), std::string::npos) << verbose.err;
}

TEST(Sign, PrintsTheCompactSignatureWithoutLineBreak) {
  vx_test::VxIde vx;
  const Env key{{"VX_SIGNING_KEY", "abcdefghijklmnopqrstuvwxyz012345"}};
  const auto a = vx.run({"sign", R"({"a":1})"}, with_env(key));
  const auto b = vx.run({"sign", R"({"a":1})"}, with_env(key));
  ASSERT_EQ(a.exit_code, 0) << a.out << a.err;
  // The match covers the whole output, which rules out a trailing line break. The groups capture
  // the first and third parts for comparison.
  const std::regex shape("([A-Za-z0-9_-]+)\\.[A-Za-z0-9_-]{43}\\.([A-Za-z0-9_-]{16})\\.[A-Za-z0-9_-]{11}");
  std::smatch ma, mb;
  ASSERT_TRUE(std::regex_match(a.out, ma, shape)) << a.out;
  ASSERT_TRUE(std::regex_match(b.out, mb, shape)) << b.out;
  EXPECT_EQ(ma[1], mb[1]);
  // The third part differs between two runs with the same key and payload, so whole outputs can't
  // be compared; the first part stays equal.
  EXPECT_NE(ma[2], mb[2]);

  RunOptions piped = with_env(key);
  piped.stdin_text = R"({"a":1})";
  // Without a payload argument the text is read from standard input, and its first part must equal
  // that of the argument form.
  const auto c = vx.run({"sign"}, piped);
  ASSERT_EQ(c.exit_code, 0);
  EXPECT_EQ(c.out.substr(0, c.out.find('.')), std::string(ma[1]));
}

TEST(Sign, FailuresAreUserFacingJson) {
  vx_test::VxIde vx;
  const auto bad = vx.run({"sign", "{not json"}, with_env({{"VX_SIGNING_KEY", "k"}}));
  EXPECT_EQ(bad.exit_code, 10);
  EXPECT_EQ(bad.out, R"({"cause":"UserFacingError","message":"Could not parse payload as json."})");
  // An empty argument counts as a malformed payload and gives the same message.
  const auto empty = vx.run({"sign", ""}, with_env({{"VX_SIGNING_KEY", "k"}}));
  EXPECT_EQ(empty.out, bad.out);
  // The payload is valid here, so the absent key is what fails; the message must name the
  // variable.
  const auto nokey = vx.run({"sign", "{}"}, with_env({{"VX_SIGNING_KEY", std::nullopt}}));
  EXPECT_EQ(nokey.exit_code, 10);
  EXPECT_NE(nokey.out.find("VX_SIGNING_KEY"), std::string::npos) << nokey.out;
}
