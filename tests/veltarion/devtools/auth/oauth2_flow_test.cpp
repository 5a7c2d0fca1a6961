/*
 * Walks the browser sign-in from the opening of a loopback listener to the final page, against a
 * fake service. start_authorization gives a LoginFlow holding the bound port, state, verifier and
 * authorize URL; await_authorization then blocks until a callback, a time-out or a cancellation.
 * Because that wait blocks, the part of the browser has to run on another thread, which play
 * arranges for most of the sign-in tests. Later tests take the pieces one at a time: the port
 * search, the one-shot request and response slots, the opener command, the terminal flow and the
 * HTML pages.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "support/fake_veltarion.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/auth/oauth2_authorize.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/http_client.hpp"

namespace veltarion::devtools::auth {
namespace {

// The browser: follows the service's redirect to the loopback callback, never through a proxy.
http::HttpResponse browse(const std::string& url) {
  http::HttpRequest req;
  req.client = http::Client{};
  // Refused sign-ins answer with status 400, and the tests need that page as a value, not as an
  // exception.
  req.throw_on_status = false;
  // Longer than the 5000 wait limit that the sign-in tests use, so that the flow gives up before
  // the browser does.
  req.timeout_ms = 20000;
  return http::get(url, std::move(req));
}

// A loopback port the system has just handed out and taken back. The other sign-in tests, run
// in parallel processes, all prefer 19876 and climb from there, so a check that a stopped
// listener's port is free again must not start from their port: one of them may take it first.
int unshared_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // The port in addr is still 0, so bind lets the system choose one and getsockname writes the
  // choice back into addr. The chain stops at the first failure, so a failed socket never reaches
  // bind.
  const bool ok = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
                  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0;
  if (fd >= 0) ::close(fd);
  return ok ? ntohs(addr.sin_port) : 19876;
}

// The query brings its own question mark. An empty query gives the bare redirect address, which
// the full flow compares with the redirect_uri it sent.
std::string callback(const LoginFlow& flow, const std::string& query) {
  return "http://127.0.0.1:" + std::to_string(flow.port) + "/callback" + query;
}

// Runs the flow's wait while the test plays the browser; returns the failure message, if any.
struct Outcome {
  // Empty when the wait threw; message and data are filled in that case instead.
  std::optional<OAuthTokens> tokens;
  std::string message;
  nlohmann::ordered_json data;
  http::HttpResponse page;
};

// The browser starts first because await_authorization holds this thread until a callback arrives.
// Only ErrorWithData is turned into an Outcome; another exception type leaves play and fails the
// test.
Outcome play(const LoginFlow& flow, const std::string& browser_url) {
  auto browser = std::async(std::launch::async, [&] { return browse(browser_url); });
  Outcome out;
  try {
    out.tokens = await_authorization(flow);
  } catch (const ErrorWithData& e) {
    out.message = e.what();
    out.data = e.data();
  }
  // Blocks until the page has arrived, and rethrows here whatever browse threw on its own thread.
  out.page = browser.get();
  return out;
}

// The wait limit comes first, then the return target, which is left unset. The time-out test
// passes 50 as the first value to make the wait run out quickly.
LoginOptions quick() { return {5000, std::nullopt}; }

TEST(BrowserSignIn, FullFlowYieldsTokensAndTheSuccessPage) {
  vx_test::FakeVeltarion svc;
  auto client = resolve_client("ide")(std::nullopt, svc.base_url());
  client.account_id = 42;
  const LoginFlow flow = start_authorization(client, 19876, {5000, ReturnTo::ide});
  // 19876 is only a preference. When it is taken the search climbs, and the client kept in the
  // flow must carry the port really bound, or the redirect address would point elsewhere.
  EXPECT_EQ(flow.client.port, flow.port);
  EXPECT_NE(flow.authorize_url.find("&account_id=42"), std::string::npos);
  const Outcome out = play(flow, flow.authorize_url);
  ASSERT_TRUE(out.tokens) << out.message;
  EXPECT_EQ(out.tokens->refresh_token, svc.current_refresh_token());
  EXPECT_EQ(out.page.status, 200);
  EXPECT_NE(out.page.body.find("Return to your IDE"), std::string::npos);
  // The exchange named the bound redirect address and the verifier behind the challenge.
  const auto requests = svc.token_requests();
  ASSERT_EQ(requests.size(), 1u);
  // The fields are compared by position, so their order in the form is checked along with their
  // values.
  EXPECT_EQ(requests[0][2], (std::pair<std::string, std::string>("redirect_uri", callback(flow, ""))));
  EXPECT_EQ(requests[0][3], (std::pair<std::string, std::string>("code_verifier", flow.code_verifier)));
}

TEST(BrowserSignIn, RefusedCallbacksReportTheirReason) {
  struct Case {
    const char* query;
    const char* message;
  };
  // The rows fix the order of the checks. An error parameter is reported even beside a forged
  // state, a missing code comes next, and the state is compared only when there is a code: the
  // empty query has no state either, yet it reports the missing code. In the third row %1b and %0A
  // decode to control characters, which are dropped, so only "[31m" is left of the colour
  // sequence.
  const Case cases[] = {
      {"?code=c&state=forged", "Security error: state parameter mismatch. Please try again."},
      {"?code=c", "Security error: state parameter mismatch. Please try again."},
      {"?error=access_denied%1b%5B31m%0A&state=forged", "Authorization failed: access_denied[31m"},
      {"?state=STATE", "Authorization failed: no authorization code received"},
      {"", "Authorization failed: no authorization code received"},
  };
  vx_test::FakeVeltarion svc;
  for (const auto& c : cases) {
    // A flow accepts one callback, so each row needs a new one.
    const LoginFlow flow = start_authorization(resolve_client("cli")(std::nullopt, svc.base_url()), 19876, quick());
    std::string query = c.query;
    // The real state exists only once the flow has started, so the row holds a five-letter marker
    // that is replaced here. The search is case-sensitive and passes over the parameter name
    // "state".
    if (auto at = query.find("STATE"); at != std::string::npos) query.replace(at, 5, flow.state);
    const Outcome out = play(flow, callback(flow, query));
    EXPECT_FALSE(out.tokens);
    EXPECT_EQ(out.message, c.message) << c.query;
    // These refusals carry a message but no machine-readable code, unlike the time-out and the
    // cancellation further down.
    EXPECT_FALSE(out.data.contains("auth-error")) << c.query;
    EXPECT_EQ(out.page.status, 400);
    // The page shows the same message as the exception, but HTML-escaped, so the expected text is
    // escaped before the search.
    EXPECT_NE(out.page.body.find(html_escape(std::string(c.message))), std::string::npos);
  }
  // No row got as far as exchanging a code.
  EXPECT_TRUE(svc.token_requests().empty());
}

TEST(BrowserSignIn, ProviderErrorFromTheServiceIsReported) {
  vx_test::FakeVeltarion svc;
  svc.deny_with("access_denied");
  const LoginFlow flow = start_authorization(resolve_client("cli")(std::nullopt, svc.base_url()), 19876, quick());
  // Starting from the authorize URL makes the error travel through the service's redirect, where
  // the rows above write it into the callback by hand.
  const Outcome out = play(flow, flow.authorize_url);
  EXPECT_EQ(out.message, "Authorization failed: access_denied");
  EXPECT_EQ(out.page.status, 400);
}

TEST(BrowserSignIn, TimeOutAndCancellation) {
  vx_test::FakeVeltarion svc;
  const auto client = resolve_client("cli")(std::nullopt, svc.base_url());
  // Gives the message and the auth-error code, with an empty code if the key is absent. A wait
  // that succeeds gives two empty strings, which match neither expectation below.
  auto failure = [](const LoginFlow& flow) -> std::pair<std::string, std::string> {
    try {
      await_authorization(flow);
    } catch (const UserFacingError& e) {
      return {e.what(), e.data().value("auth-error", "")};
    }
    return {};
  };
  const int port = unshared_loopback_port();
  // Nobody opens the authorize URL, so the limit of 50 runs out.
  const LoginFlow timed = start_authorization(client, port, {50, std::nullopt});
  EXPECT_EQ(failure(timed),
            (std::pair<std::string, std::string>("Login timed out after 2 minutes. Please try again.", "auth/timeout")));
  const LoginFlow cancelled = start_authorization(client, port, quick());
  // The cancellation comes before the wait begins. It is kept in the flow, so the later wait still
  // finds it and fails at once.
  cancel_authorization(cancelled);
  EXPECT_EQ(failure(cancelled), (std::pair<std::string, std::string>("Login was cancelled.", "auth/cancelled")));
  // The listener is stopped: its port is free for the next sign-in.
  EXPECT_EQ(start_authorization(client, cancelled.port, quick()).port, cancelled.port);
}

TEST(BrowserSignIn, CancellationAfterTheCallbackHasNoEffect) {
  vx_test::FakeVeltarion svc;
  const LoginFlow flow = start_authorization(resolve_client("cli")(std::nullopt, svc.base_url()), 19876, quick());
  // The loop below polls until the listener has recorded the callback, so the cancellation is
  // certain to come second.
  auto browser = std::async(std::launch::async, [&] { return browse(flow.authorize_url); });
  while (!flow.server_ctx.request()->peek()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  cancel_authorization(flow);
  // The first signal wins, so the wait goes on to exchange the code as if nobody had cancelled.
  EXPECT_NO_THROW(await_authorization(flow));
  EXPECT_EQ(browser.get().status, 200);
}

// Sockets holding `count` consecutive loopback ports, from a base where all were free.
struct BusyPorts {
  int base = 0;
  std::vector<int> fds;
  // Tries block after block until one is wholly free: with 50 ports to a block, 42000 to 42049,
  // then 42050 to 42099. If no block below 60000 is free, fds stays empty and base stays 0, which
  // callers must check.
  explicit BusyPorts(int count) {
    for (int candidate = 42000; candidate < 60000 && fds.empty(); candidate += count) {
      for (int p = candidate; p < candidate + count; ++p) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(p));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 1) != 0) {
          ::close(fd);
          // Gives up the ports already taken in this block. Emptying fds is also what keeps the
          // outer loop going; the socket that failed was never added, so it is closed separately.
          release();
          break;
        }
        fds.push_back(fd);
      }
      if (!fds.empty()) base = candidate;
    }
  }
  void release() {
    for (int fd : fds) ::close(fd);
    fds.clear();
  }
  ~BusyPorts() { release(); }
};

TEST(CallbackServer, PortSearch) {
  BusyPorts busy(kPortAttempts);
  ASSERT_FALSE(busy.fds.empty());
  auto response = std::make_shared<OneShot<PageResponse>>();
  try {
    // Each port the search may try is held, so this call has to throw. With a base of 42000 the
    // message names 42000-42049, the last port being base + 49 for 50 attempts.
    start_callback_server(busy.base, response);
    ADD_FAILURE();
  } catch (const ErrorWithData& e) {
    // The error has data and a code, yet it does not count as user-facing.
    EXPECT_FALSE(is_user_facing(e));
    EXPECT_EQ(std::string(e.what()), "Could not bind to any port in range " + std::to_string(busy.base) + "-" +
                                         std::to_string(busy.base + 49) +
                                         ". Try specifying a different port with --port.");
    EXPECT_EQ(e.data(), (nlohmann::ordered_json{{"preferred-port", busy.base},
                                                {"attempts", 50},
                                                {"auth-error", "auth/port-unavailable"}}));
  }
  // With the preferred port taken, the next one wins.
  ::close(busy.fds[1]);
  const CallbackServer server = start_callback_server(busy.base, response);
  EXPECT_EQ(server.port(), busy.base + 1);
  stop_callback_server(server);
  // 70000 is above the highest port, 65535, and is refused as a bad argument, not reported as a
  // range with no free port.
  EXPECT_THROW(start_callback_server(70000, response), std::invalid_argument);
}

TEST(CallbackServer, FirstRequestWinsAndReloadsGetTheSamePage) {
  auto response = std::make_shared<OneShot<PageResponse>>();
  const CallbackServer server = start_callback_server(19876, response);
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/callback";
  // With the answer set before any request arrives, browse can run on this thread without waiting
  // for another one to supply the page.
  response->set({200, {{"Content-Type", "text/html; charset=utf-8"}}, "page"});
  EXPECT_EQ(browse(url + "?code=a").body, "page");
  const auto reload = browse(url + "?code=b");
  EXPECT_EQ(reload.body, "page");
  EXPECT_EQ(reload.header("content-type"), "text/html; charset=utf-8");
  const auto signal = server.request()->peek();
  // The slot still holds the first request, code "a", although the reload with code "b" was
  // answered too.
  ASSERT_TRUE(signal && std::holds_alternative<CallbackRequest>(*signal));
  EXPECT_EQ(features::client::oauth2::param_text(*std::get<CallbackRequest>(*signal).query_params, "code"), "a");
  // set reports false once the slot is filled, which is how a late cancellation loses to a
  // callback.
  EXPECT_FALSE(server.request()->set(Cancelled{}));
  stop_callback_server(server);
}

// PATH pointed at a folder of the test's choosing for the guard's life.
struct PathOverride {
  // Copied into a string at once, because the pointer from getenv may not survive the setenv in
  // the constructor.
  std::string saved = ::getenv("PATH") ? ::getenv("PATH") : "";
  explicit PathOverride(const std::filesystem::path& dir) { ::setenv("PATH", dir.c_str(), 1); }
  ~PathOverride() { ::setenv("PATH", saved.c_str(), 1); }
};

TEST(BrowserOpener, RunsWithoutAShellAndReportsAMissingOpener) {
  // The command is a list of arguments, so the & in the URL needs no quoting.
  EXPECT_EQ(browser_open_command("http://x/?a=1&b=2"), (std::vector<std::string>{"xdg-open", "http://x/?a=1&b=2"}));
  vx_test::TempDir dir;
  {
    // The folder is still empty, so no xdg-open can be found through PATH.
    PathOverride path(dir.path());
    EXPECT_FALSE(open_login_url("http://x/"));
  }
  // The URL reaches the opener as one argument; a failing opener still counts as run.
  const auto opener = dir.write("xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/seen\"\nexit 3\n");
  // The script can run only with the execute bit set. It uses shell built-ins alone, as PATH will
  // hold nothing but this folder and a helper such as dirname would not be found.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  PathOverride path(dir.path());
  EXPECT_TRUE(open_login_url("http://x/?a=1&b=$(touch hacked)"));
  // The literal $( ) shows that no shell expanded the URL. The file is read straight after the
  // call, so the opener must have finished by the time open_login_url returns.
  EXPECT_EQ(vx_test::read_file(dir.path() / "seen"), "http://x/?a=1&b=$(touch hacked)");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "hacked"));
}

TEST(TerminalSignIn, WithoutBrowserPrintsTwoLines) {
  vx_test::FakeVeltarion svc;
  std::vector<std::string> lines;
  std::promise<std::string> url;
  // The browser thread waits on the promise, since the URL is known only from the first printed
  // line.
  auto browser = std::async(std::launch::async, [&] { return browse(url.get_future().get()); });
  const auto tokens = run_authorization_code_flow(resolve_client("cli")(std::nullopt, svc.base_url()), 19876, true,
                                                  [&](const std::string& line) {
                                                    lines.push_back(line);
                                                    // Cuts the URL out of "Open URL to approve access.":
                                                    // 5 characters stand before it and 19 after it. A
                                                    // 25-character line would thus leave 1. Only the
                                                    // first line may set the promise, as a second
                                                    // set_value would throw.
                                                    if (lines.size() == 1) url.set_value(line.substr(5, line.size() - 5 - 19));
                                                  });
  EXPECT_FALSE(tokens.access_token.empty());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("Open http://127.0.0.1:") && lines[0].ends_with(" to approve access.")) << lines[0];
  EXPECT_EQ(lines[1], "Waiting for authorization...");
  EXPECT_EQ(browser.get().status, 200);
}

TEST(ResultPages, PagesByOutcomeAndTarget) {
  const auto ide_success = callback_response(ReturnTo::ide, PageResult{true, std::nullopt});
  EXPECT_EQ(ide_success.status, 200);
  EXPECT_NE(ide_success.body.find("Return to your IDE"), std::string::npos);
  EXPECT_EQ(callback_response(ReturnTo::terminal, PageResult{true, std::nullopt}).body, success_html());
  EXPECT_EQ(success_html(), success_page(page_copy(ReturnTo::terminal)));
  const auto no_message = callback_response(ReturnTo::terminal, PageResult{false, std::nullopt});
  EXPECT_EQ(no_message.status, 400);
  // A failure without a message gets the general error page instead of an empty explanation.
  EXPECT_EQ(no_message.body, error_html());
  EXPECT_NE(error_page(page_copy(ReturnTo::ide)).find("Authentication needs another try"), std::string::npos);
  const std::string hostile = failure_page(page_copy(ReturnTo::ide), "<script>alert(\"x\")</script> & 'y'");
  EXPECT_EQ(hostile.find("<script>"), std::string::npos);
  EXPECT_NE(hostile.find("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;y&#39;"), std::string::npos);
  // Called directly without a message, failure_page still keeps its paragraph, only empty.
  EXPECT_NE(failure_page(page_copy(ReturnTo::terminal), std::nullopt).find("<p></p>"), std::string::npos);
  const PageResponse& timeout = cli_timeout_resp();
  EXPECT_EQ(timeout.status, 500);
  EXPECT_EQ(timeout.headers, (decltype(timeout.headers){{"Content-Type", "text/html; charset=utf-8"}}));
  EXPECT_NE(timeout.body.find("Return to your terminal"), std::string::npos);
  // No result at all means that the sign-in ran out of time. That page is the same for both
  // targets and names the terminal even for the IDE.
  EXPECT_EQ(callback_response(ReturnTo::ide, std::nullopt), timeout);
  for (const auto& page : {success_html(), error_html(), timeout.body}) {
    EXPECT_NE(page.find("<title>Veltarion Authentication</title>"), std::string::npos);
    EXPECT_EQ(page.find("http"), std::string::npos);  // no second request
    EXPECT_EQ(page.find('\n'), std::string::npos);
  }
}

TEST(StripControlChars, KeepsPrintableText) {
  // Escape, CR, LF, tab, DEL and U+0085 go, while the space stays. U+0085 takes two bytes, c2 85,
  // and both must go; é is also two bytes and must survive, so the text has to be judged by
  // character and not by byte.
  EXPECT_EQ(strip_control_chars("a\x1b[1m\r\n\t\x7f\xc2\x85 é"), "a[1m é");
}

}  // namespace
}  // namespace veltarion::devtools::auth
