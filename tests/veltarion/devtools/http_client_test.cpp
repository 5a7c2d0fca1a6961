#include "veltarion/devtools/http_client.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <zlib.h>

#include <thread>

#include "support/recording_proxy.hpp"
#include "support/running_server.hpp"
#include "support/temp_dir.hpp"
#include "support/test_certs.hpp"
#include "veltarion/crypto/certs.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/encodings.hpp"

namespace http = veltarion::devtools::http;
namespace cfg = veltarion::devtools::config;

namespace {

constexpr const char* kProxyVars[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY", "no_proxy", "NO_PROXY"};

// Proxy variables come from the `process` layer only; the real ones are masked.
void use_env(cfg::OverrideMap vars) {
  for (const char* name : kProxyVars) vars.try_emplace(name, std::nullopt);
  cfg::set_env_overrides(cfg::kProcessLayer, vars);
}

class HttpEnv : public ::testing::Test {
 protected:
  void SetUp() override { use_env({}); }
  void TearDown() override { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
};

using vx_test::Running;

std::string gzip(const std::string& text) {
  z_stream z{};
  deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(text.size() + 64, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

}  // namespace

TEST_F(HttpEnv, ProxyVariablesByTargetScheme) {
  use_env({{"https_proxy", ""}, {"HTTPS_PROXY", "http://secure:1"}, {"HTTP_PROXY", "http://plain:2"}});
  EXPECT_EQ(http::proxy_url_for("https://x/"), "http://secure:1");
  EXPECT_EQ(http::proxy_url_for("http://x/"), "http://plain:2");
  EXPECT_EQ(http::proxy_url_for("ftp://x/"), std::nullopt);
  use_env({{"HTTP_PROXY", "http://plain:2"}});
  EXPECT_EQ(http::proxy_url_for("https://x/"), "http://plain:2");
  use_env({{"HTTPS_PROXY", "http://secure:1"}});
  EXPECT_EQ(http::proxy_url_for("http://x/"), std::nullopt);
  use_env({{"http_proxy", "http://lower:3"}, {"HTTP_PROXY", "http://upper:4"}});
  EXPECT_EQ(http::proxy_url_for("http://x/"), "http://lower:3");
}

TEST_F(HttpEnv, ProxyConfigPortsAndCredentials) {
  struct Case {
    const char* value;
    std::optional<http::ProxyConfig> expected;
  };
  const std::vector<Case> cases{
      {"proxy.corp:3128", http::ProxyConfig{"proxy.corp", 3128, {}, {}}},
      {"https://proxy.corp", http::ProxyConfig{"proxy.corp", 443, {}, {}}},
      {"http://proxy.corp", http::ProxyConfig{"proxy.corp", 80, {}, {}}},
      {"http://ann:s%3Acret@proxy.corp:8", http::ProxyConfig{"proxy.corp", 8, "ann", "s:cret"}},
      {"http://ann@proxy.corp:8", http::ProxyConfig{"proxy.corp", 8, "ann", std::nullopt}},
      {"socks5://proxy.corp:1080", std::nullopt},
      {"http://", std::nullopt},
  };
  for (const auto& c : cases) {
    use_env({{"HTTPS_PROXY", c.value}});
    EXPECT_EQ(http::proxy_config("https://target/"), c.expected) << c.value;
  }
}

TEST_F(HttpEnv, NoProxyPatterns) {
  use_env({{"NO_PROXY", "localhost, .corp.test  10.*"}});
  EXPECT_EQ(http::no_proxy_patterns(), (std::vector<std::string>{"localhost", ".corp.test", "10.*"}));
  use_env({{"no_proxy", ",x"}, {"NO_PROXY", "ignored"}});
  EXPECT_EQ(http::no_proxy_patterns(), (std::vector<std::string>{"", "x"}));
  struct Case {
    const char* host;
    const char* pattern;
    bool match;
  };
  for (const Case& c : {Case{"anything", "*", true}, Case{"corp.test", ".corp.test", true},
                        Case{"a.b.corp.test", ".corp.test", true}, Case{"badcorp.test", ".corp.test", false},
                        Case{"web.corp.test", "corp.test", false}, Case{"Corp.TEST", "CORP.test", true},
                        Case{"a.corp.test", "*.corp.test", true}, Case{"a.b.corp.test", "*.corp.test", true},
                        Case{"corp.test", "*.corp.test", false}, Case{"badcorp.test", "*corp.test", true},
                        Case{"10.1.2.3", "10.*", true}, Case{"corp.test", "corp.test:8080", false},
                        Case{"x", "", false}, Case{"axb", "a.b", false},
                        // Only "*" is special; regex characters stand for themselves.
                        Case{"a+b.corp", "a+b.*", true}, Case{"aab.corp", "a+b.*", false},
                        Case{"h(1).test", "h(1)*", true}, Case{"a.x.b.y.c", "a*b*c", true},
                        Case{"a.x.b.y", "a*b*c", false}, Case{"abc", "**", true}, Case{"ab", "a*b*", true}}) {
    EXPECT_EQ(http::no_proxy_match(c.host, c.pattern), c.match) << c.host << " ~ " << c.pattern;
  }
}

TEST_F(HttpEnv, BypassAndPreparedClients) {
  use_env({{"HTTPS_PROXY", "http://p:1"}, {"NO_PROXY", "direct.test"}});
  EXPECT_FALSE(http::add_proxy_client("https://direct.test/x", {}).client);
  EXPECT_EQ(http::add_proxy_client("https://other.test/x", {}).client->proxy, (http::ProxyConfig{"p", 1, {}, {}}));
  http::HttpRequest prepared;
  prepared.client = http::Client{};
  EXPECT_FALSE(http::add_proxy_client("https://other.test/x", prepared).client->proxy);
}

TEST(HttpStatus, ExceptionalStatuses) {
  for (long ok : {200L, 204L, 207L, 300L, 304L, 307L}) EXPECT_FALSE(http::exceptional_status(ok)) << ok;
  for (long bad : {100L, 208L, 305L, 308L, 404L, 500L}) EXPECT_TRUE(http::exceptional_status(bad)) << bad;
}

TEST_F(HttpEnv, RequestsAgainstAFakeService) {
  httplib::Server server;
  server.Get("/ok", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("hello " + req.get_param_value("q") + " " + req.get_header_value("Accept"), "text/plain");
    res.set_header("X-Twice", "1");
  });
  server.Get("/gz", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Encoding", "gzip");
    res.set_content(gzip("unpacked"), "text/plain");
  });
  server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
  });
  server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok?q=moved"); });
  Running running(server);
  const std::string base = "http://127.0.0.1:" + std::to_string(running.port());

  const auto ok = http::get(base + "/ok?q=a+b");
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, "hello a b */*");
  EXPECT_EQ(ok.header("X-TWICE"), "1");
  EXPECT_EQ(http::get(base + "/gz").body, "unpacked");
  EXPECT_EQ(http::get(base + "/moved").body, "hello moved */*");

  try {
    http::get(base + "/fail");
    ADD_FAILURE() << "no error";
  } catch (const http::HttpStatusError& e) {
    EXPECT_STREQ(e.what(), "Exceptional status code: 500");
    EXPECT_EQ(e.data()["status"], 500);
    EXPECT_EQ(e.data()["body"], "broken");
  }
  http::HttpRequest lenient;
  lenient.throw_on_status = false;
  EXPECT_EQ(http::get(base + "/fail", lenient).status, 500);

  http::HttpRequest form;
  form.form_params = {{"a", "1 2"}, {"b", "&"}};
  EXPECT_EQ(http::post(base + "/echo", form).body, "application/x-www-form-urlencoded|a=1+2&b=%26");
  http::HttpRequest json;
  json.headers = {{"Content-Type", "application/json"}};
  json.body = R"({"k":1})";
  EXPECT_EQ(http::post(base + "/echo", json).body, R"(application/json|{"k":1})");
  EXPECT_THROW(http::get("http://127.0.0.1:1/"), http::HttpTransportError);
}

TEST_F(HttpEnv, RedirectsKeepCredentialsOnlyWithinTheirOrigin) {
  httplib::Server other;
  other.Get("/seen", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("auth=" + req.get_header_value("Authorization") + " x=" + req.get_header_value("X-Trace"), "text/plain");
  });
  Running other_running(other);
  httplib::Server server;
  const std::string elsewhere = "http://127.0.0.1:" + std::to_string(other_running.port()) + "/seen";
  server.Get("/away", [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(elsewhere); });
  server.Get("/seen", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("auth=" + req.get_header_value("Authorization"), "text/plain");
  });
  server.Get("/here", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/seen"); });
  Running running(server);
  const std::string base = "http://127.0.0.1:" + std::to_string(running.port());
  http::HttpRequest req;
  req.headers = {{"Authorization", "Bearer secret"}, {"X-Trace", "t1"}};
  EXPECT_EQ(http::get(base + "/here", req).body, "auth=Bearer secret");
  EXPECT_EQ(http::get(base + "/away", req).body, "auth= x=t1");
}

TEST_F(HttpEnv, ProxyIsChosenPerRequestAndNoProxyBypassesIt) {
  httplib::Server server;
  server.Get("/direct", [](const httplib::Request&, httplib::Response& res) { res.set_content("direct", "text/plain"); });
  Running running(server);
  vx_test::RecordingProxy proxy;
  const std::string target = "http://127.0.0.1:" + std::to_string(running.port()) + "/direct";

  use_env({{"HTTP_PROXY", proxy.url()}});
  EXPECT_EQ(http::get(target).body, "proxied");
  use_env({{"HTTPS_PROXY", proxy.url()}});
  EXPECT_THROW(http::get("https://service.invalid/api"), http::HttpTransportError);  // the proxy refuses tunnels
  const auto lines = proxy.request_lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "GET " + target + " HTTP/1.1");
  EXPECT_EQ(lines[1], "CONNECT service.invalid:443 HTTP/1.1");

  for (const char* no_proxy : {"*", "127.0.0.1", "localhost,127.0.0.*"}) {
    use_env({{"HTTP_PROXY", proxy.url()}, {"NO_PROXY", no_proxy}});
    EXPECT_EQ(http::get(target).body, "direct") << no_proxy;
  }
  use_env({});
  EXPECT_EQ(http::get(target).body, "direct");
  EXPECT_EQ(proxy.request_lines().size(), 2u);
}

TEST_F(HttpEnv, ProxyCredentialsAnswerTheProxyChallenge) {
  vx_test::RecordingProxy proxy(/*challenge=*/true);
  use_env({{"HTTP_PROXY", "http://ann:s%3Acret@127.0.0.1:" + std::to_string(proxy.port())}});
  EXPECT_EQ(http::get("http://service.invalid/x").body, "proxied");
  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")), "GET http://service.invalid/x HTTP/1.1");
  EXPECT_NE(requests[1].find("Proxy-Authorization: Basic " + veltarion::util::b64("ann:s:cret")), std::string::npos)
      << requests[1];
}

TEST_F(HttpEnv, ExtraCertificatesAreTrustedAndHttpsNeverRedirectsToHttp) {
  vx_test::TempDir dir;
  const auto ca = vx_test::make_cert("Test Root CA");
  const auto leaf = vx_test::make_cert("127.0.0.1", &ca, false);
  const auto cert_file = dir.write("server.pem", leaf.pem());
  const auto key_file = dir.write("server.key", leaf.key_pem());
  httplib::SSLServer server(cert_file.c_str(), key_file.c_str());
  server.Get("/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
  server.Get("/down", [](const httplib::Request&, httplib::Response& res) {
    res.set_redirect("http://127.0.0.1:1/plain");
  });
  Running running(server);
  const std::string base = "https://127.0.0.1:" + std::to_string(running.port());

  EXPECT_THROW(http::get(base + "/secure"), http::HttpTransportError);  // unknown issuer
  veltarion::crypto::add_certificate_to_truststore(ca.cert);
  EXPECT_EQ(http::get(base + "/secure").body, "secure");
  const auto down = http::get(base + "/down");
  EXPECT_EQ(down.status, 302);
  EXPECT_EQ(down.header("location"), "http://127.0.0.1:1/plain");
}

TEST_F(HttpEnv, CancellingTheCallingTaskEndsAWaitingRequest) {
  httplib::Server server;
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::seconds(3));
    res.set_content("late", "text/plain");
  });
  Running running(server);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  std::thread canceller([token] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    token->cancel();
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(http::get("http://127.0.0.1:" + std::to_string(running.port()) + "/slow"), veltarion::util::Interrupted);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  canceller.join();
}

TEST_F(HttpEnv, TimeOutIsATransportError) {
  httplib::Server server;
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    res.set_content("late", "text/plain");
  });
  Running running(server);
  http::HttpRequest req;
  req.timeout_ms = 100;
  EXPECT_THROW(http::get("http://127.0.0.1:" + std::to_string(running.port()) + "/slow", req), http::HttpTransportError);
}
