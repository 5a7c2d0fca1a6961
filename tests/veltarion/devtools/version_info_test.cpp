/*
 * Covers the stored release list, the version text derived from it, and the portal calls that look
 * up revisions, check for updates and fetch the install script. The pure functions take a release
 * list and a BuildInfo, so their tests need no server. The VersionPortal fixture starts a local
 * HTTP server, points the portal setting at its port and records the lookup requests, which lets a
 * test prove that no request was sent. The last test runs small shell scripts, which must match a
 * configured SHA-256 digest before anything is written or executed.
 */
#include "veltarion/devtools/version_info.hpp"

#include <httplib.h>

#include <gtest/gtest.h>

#include <sstream>

#include "support/log_capture.hpp"
#include "support/running_server.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/http_client.hpp"
#include "veltarion/util/encodings.hpp"

namespace vd = veltarion::devtools;
namespace cfg = veltarion::devtools::config;
using Releases = std::optional<std::vector<vd::Release>>;

namespace {

// Shared by info() and the release lists below: a release with this revision counts as the running
// build.
const std::string kSha = "1111111111111111111111111111111111111111";

// The system key is optional so that a test can leave it out; the other values are constant, which
// makes the expected version strings predictable.
vd::BuildInfo info(std::optional<std::string> os = "linux") {
  return {os, "Linux", "amd64", "vx-ide", kSha, "2026-01-02"};
}

TEST(ReleaseList, ReadsTheStoredShape) {
  // Entries are separated by blanks and line breaks without commas, quotes inside items are
  // escaped, and a missing :sha becomes nullopt rather than an empty string.
  const auto list = vd::parse_release_list(
      "[{:version \"2.0.0\"\r\n  :sha \"abc\"\r\n  :items [\"One \\\"quoted\\\"\", \"Two\"]}\r\n {:version \"1.0.0\" :items []}]\r\n");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], (vd::Release{"2.0.0", "abc", {"One \"quoted\"", "Two"}}));
  EXPECT_EQ(list[1], (vd::Release{"1.0.0", std::nullopt, {}}));
  // Each text breaks one rule: no input, a map at the top level, a version that is not a string,
  // an unclosed entry, text after the list, and an entry without a version.
  for (const char* bad : {"", "{}", "[{:version 1}]", "[{:version \"1\"", "[] x", "[{:other \"x\"}]"}) {
    EXPECT_THROW(vd::parse_release_list(bad), std::invalid_argument) << bad;
  }
  // The list the executable carries reads, newest first.
  const auto& stored = vd::version_info();
  ASSERT_TRUE(stored);
  ASSERT_FALSE(stored->empty());
  EXPECT_TRUE(stored->front().sha);
}

TEST(Version, ReleaseSnapshotOrBuildDate) {
  // The first entry is the newest and decides the version. Its revision equals the build's, so the
  // result is "2.0.0"; with a different revision it becomes "2.0.0-SNAPSHOT".
  const Releases release = std::vector<vd::Release>{{"2.0.0", kSha, {}}, {"1.0.0", "old", {}}};
  const Releases later = std::vector<vd::Release>{{"2.0.0", "other", {}}};
  const Releases no_version = std::vector<vd::Release>{{"", kSha, {}}};
  EXPECT_FALSE(vd::snapshot_of(release, kSha));
  EXPECT_EQ(vd::version_of(release, info()), "2.0.0");
  EXPECT_EQ(vd::version_of(later, info()), "2.0.0-SNAPSHOT");
  // A missing list and an empty one both fall back to the build date with the snapshot suffix. A
  // matching release with an empty version gives the date without it.
  EXPECT_EQ(vd::version_of(std::nullopt, info()), "2026-01-02-SNAPSHOT");
  EXPECT_EQ(vd::version_of(std::vector<vd::Release>{}, info()), "2026-01-02-SNAPSHOT");
  EXPECT_EQ(vd::version_of(no_version, info()), "2026-01-02");
  EXPECT_EQ(vd::version_string_of(info(), "2.0.0"),
            "vx-ide version 2.0.0 (" + kSha + ")\nBuilt on Linux amd64 at 2026-01-02");
}

TEST(Version, ArtifactIds) {
  EXPECT_EQ(vd::artifact_id(info("win")), "windows-amd64");
  EXPECT_EQ(vd::artifact_id(info("mac")), "macos-amd64");
  EXPECT_EQ(vd::artifact_id(info("linux")), "linux-amd64");
  // Without a system key no id can be formed, so the call throws instead of returning a partial
  // name.
  EXPECT_THROW(vd::artifact_id(info(std::nullopt)), std::invalid_argument);
  EXPECT_EQ(vd::exe_name(), "vx-ide");
}

class VersionPortal : public ::testing::Test {
 protected:
  void SetUp() override {
    // httplib runs this handler on its own thread. The tests read queries only after the client
    // call has returned.
    server.Get("/api/cli/vx-ide", [this](const httplib::Request& req, httplib::Response& res) {
      queries.push_back(req.target);
      // Two version numbers are reserved to force failures: 9.9.9 answers 404 and 5.0.0 answers
      // 500. Other requests, including those without a version, get the JSON body.
      if (req.get_param_value("version") == "9.9.9") {
        res.status = 404;
      } else if (req.get_param_value("version") == "5.0.0") {
        res.status = 500;
      } else {
        res.set_content(R"({"version":"0.1.0","sha":"ffffffffffffffffffffffffffffffffffffffff"})", "application/json");
      }
    });
    server.Get("/api/cli/vx-ide/" + vd::artifact_id() + "/install",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("echo hi", "text/plain"); });
    running.emplace(server);
    // Must come after the server has started, because use() reads the port from running.
    use({});
  }
  // The overrides are process-wide, so they are removed here or later tests would still talk to
  // this server's address.
  void TearDown() override { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
  // try_emplace keeps entries that the caller passed, so the defaults fill only the names left
  // out. The call replaces the whole layer, which means settings from an earlier use() do not
  // carry over.
  void use(cfg::OverrideMap vars) {
    vars.try_emplace("VX_PROD_PORTAL_URL", "http://127.0.0.1:" + std::to_string(running->port()));
    vars.try_emplace("VX_DISABLE_VERSION_CHECK", std::nullopt);
    vars.try_emplace("VX_ENV", std::nullopt);
    for (const char* p : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"}) vars.try_emplace(p, std::nullopt);
    cfg::set_env_overrides(cfg::kProcessLayer, vars);
  }
  httplib::Server server;
  // Declared after server so that it is destroyed first; it holds a reference to the server it
  // runs.
  std::optional<vx_test::Running<httplib::Server>> running;
  std::vector<std::string> queries;
};

TEST_F(VersionPortal, RevisionLookup) {
  EXPECT_EQ(vd::get_version_sha("1.0.0"), "ffffffffffffffffffffffffffffffffffffffff");
  // A 404 means an unknown version and gives an empty result, while a 500 is a real failure and
  // throws.
  EXPECT_EQ(vd::get_version_sha("9.9.9"), std::nullopt);
  EXPECT_THROW(vd::get_version_sha("5.0.0"), vd::http::HttpStatusError);
  EXPECT_EQ(vd::download_install_script(), "echo hi");
}

TEST_F(VersionPortal, UpdateCheck) {
  std::ostringstream snapshot_build;
  vd::check_and_print_if_new_version(snapshot_build);
  // This build is no listed release, so it never gets the notice.
  ASSERT_TRUE(vd::snapshot());
  EXPECT_EQ(snapshot_build.str(), "");
  // The portal was asked once even though nothing was printed.
  EXPECT_EQ(queries.size(), 1u);

  // An empty value is enough to switch the check off, so being set is what counts. The query count
  // stays at 1, which shows that no request went out.
  use({{"VX_DISABLE_VERSION_CHECK", ""}});
  std::ostringstream disabled;
  vd::check_and_print_if_new_version(disabled);
  EXPECT_EQ(disabled.str(), "");
  EXPECT_EQ(queries.size(), 1u);

  // Nothing is expected to listen on this port, so the connection fails. The check must then print
  // its notice and log an error without throwing.
  use({{"VX_PROD_PORTAL_URL", "http://127.0.0.1:1"}});
  std::ostringstream offline;
  vx_test::LogCapture log;
  vd::check_and_print_if_new_version(offline);
  EXPECT_EQ(offline.str(), "Version update check failed, proceeding.\n");
  EXPECT_NE(log.text().find("error|"), std::string::npos);
}

TEST_F(VersionPortal, InstallScriptRunsOnlyWhenItsDigestIsConfigured) {
  vx_test::TempDir dir;
  const auto marker = dir.path() / "ran";
  const std::string script = "echo ran > '" + marker.string() + "'\n";
  // Directs temporary files into the test's own directory, so that a script written to disk would
  // show up in the count below.
  cfg::set_property("tmp.dir", dir.path().string());
  // No digest is configured at this point, which must refuse the script just as the wrong digest
  // does next.
  EXPECT_THROW(vd::run_install_script(script, {}), std::runtime_error);
  use({{vd::kInstallScriptDigestSetting, veltarion::util::hex(veltarion::util::sha256("something else"))}});
  EXPECT_THROW(vd::run_install_script(script, {}), std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 0u);  // nothing written either

  // The digest covers the exact script text, including the quotes and the final line break.
  use({{vd::kInstallScriptDigestSetting, veltarion::util::hex(veltarion::util::sha256(script))}});
  vd::run_install_script(script, {});
  EXPECT_TRUE(std::filesystem::exists(marker));
  const std::string failing = "exit 3\n";
  use({{vd::kInstallScriptDigestSetting, veltarion::util::hex(veltarion::util::sha256(failing))}});
  try {
    vd::run_install_script(failing, {});
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    // The script's own exit code, 3, must reach the message.
    EXPECT_STREQ(e.what(), "Process failed with exit=3");
  }
  // The property is global, so it is cleared before the directory goes away.
  cfg::set_property("tmp.dir", std::nullopt);
}

}  // namespace
