/*
 * Checks how settings are looked up: override layers first, then the process environment, with
 * typed settings derived from the resulting text. The layers are shared by the whole process, so
 * the fixture clears them around each test that uses it. Several tests feed malformed values to
 * show which settings fall back to a default and which one throws.
 */
#include "veltarion/devtools/config.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "veltarion/devtools/errors.hpp"

namespace cfg = veltarion::devtools::config;

namespace {

// Every test starts and ends with empty layers; the real environment is changed only for
// variable names no other code reads.
class EnvLayers : public ::testing::Test {
 protected:
  void SetUp() override { clear(); }
  void TearDown() override {
    clear();
    ::unsetenv("VX_TEST_LAYERED");
  }
  // Passing no map removes a whole layer. A map entry without a value is something else: it keeps
  // the layer and hides that one variable.
  static void clear() {
    cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt);
    cfg::set_env_overrides(cfg::kIdeLayer, std::nullopt);
  }
};

}  // namespace

TEST_F(EnvLayers, LayersComeBeforeTheProcessEnvironment) {
  ::setenv("VX_TEST_LAYERED", "from-env", 1);
  EXPECT_EQ(cfg::getenv("VX_TEST_LAYERED"), "from-env");
  cfg::set_env_overrides(cfg::kIdeLayer, cfg::OverrideMap{{"VX_TEST_LAYERED", std::nullopt}});
  EXPECT_EQ(cfg::getenv("VX_TEST_LAYERED"), std::nullopt);  // a layer can unset a variable
  // process_env looks past the layers, so the real value stays readable while getenv reports the
  // variable as unset.
  EXPECT_EQ(cfg::process_env("VX_TEST_LAYERED"), "from-env");
  cfg::set_env_overrides(cfg::kIdeLayer, std::nullopt);
  EXPECT_EQ(cfg::getenv("VX_TEST_LAYERED"), "from-env");
}

TEST_F(EnvLayers, IdeWinsOverProcessUnlessTheThreadChoosesLayers) {
  ::setenv("VX_TEST_LAYERED", "from-env", 1);
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_TEST_LAYERED", "process"}});
  cfg::set_env_overrides(cfg::kIdeLayer, cfg::OverrideMap{{"VX_TEST_LAYERED", "ide"}, {"OTHER", "x"}});
  EXPECT_EQ(cfg::getenv("VX_TEST_LAYERED"), "ide");
  // The given list replaces the default choice of layers for the length of the call. Its last
  // entry wins: naming the process layer after the editor's yields "process", the reverse of the
  // default, and an empty list leaves the plain environment.
  EXPECT_EQ(cfg::with_env_layers({cfg::kProcessLayer}, [] { return cfg::getenv("VX_TEST_LAYERED"); }), "process");
  EXPECT_EQ(cfg::with_env_layers({}, [] { return cfg::getenv("VX_TEST_LAYERED"); }), "from-env");
  EXPECT_EQ(cfg::with_env_layers({cfg::kIdeLayer, cfg::kProcessLayer}, [] { return cfg::getenv("VX_TEST_LAYERED"); }),
            "process");
  EXPECT_EQ(cfg::getenv("VX_TEST_LAYERED"), "ide");  // restored after the scope
  // Leaving the scope by an exception has to restore the layers too, as the next line checks.
  EXPECT_THROW(cfg::with_env_layers({}, []() -> int { throw std::runtime_error("x"); }), std::runtime_error);
  EXPECT_EQ(cfg::getenv("VX_TEST_LAYERED"), "ide");
  // The outer optional says whether a layer mentions the name, the inner one whether that layer
  // gives it a value. A name no layer mentions has an empty outer optional.
  EXPECT_EQ(cfg::override_of("OTHER"), std::optional<std::optional<std::string>>(std::string("x")));
  EXPECT_FALSE(cfg::override_of("NOT_OVERRIDDEN"));
}

TEST_F(EnvLayers, EmptyValuesAndDerivedSettings) {
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_ENV", ""},
                                                              {"VX_CONTEXT", ""},
                                                              {"VX_OAUTH_CLIENT", ""},
                                                              {"VX_DISABLE_TRACKING", ""},
                                                              {"VELTARION_HOME", ""},
                                                              {"HOME", "/home/u"}});
  // getenv hands back the empty string as it is, while the derived settings below treat it as not
  // set.
  EXPECT_EQ(cfg::getenv("VX_ENV"), "");
  EXPECT_FALSE(cfg::app_env());
  EXPECT_FALSE(cfg::app_context());
  EXPECT_FALSE(cfg::oauth_client_alias());
  EXPECT_FALSE(cfg::tracking_disabled());
  EXPECT_EQ(cfg::app_dir(), std::filesystem::path(cfg::jprop("user.home", "")) / ".veltarion");
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_DISABLE_TRACKING", "false"},
                                                              {"VELTARION_HOME", "rel/dir"},
                                                              {"VX_ENV", "Dev"},
                                                              {"VX_CONTEXT", "mcp-server"}});
  // Tracking is turned off by the presence of a non-empty text, whatever it says, so "false"
  // disables it as well.
  EXPECT_TRUE(cfg::tracking_disabled());
  // A relative folder is returned as given and is not resolved against the working directory.
  EXPECT_EQ(cfg::app_dir(), std::filesystem::path("rel/dir"));
  EXPECT_EQ(cfg::app_env(), "Dev");
  EXPECT_EQ(cfg::app_context(), "mcp-server");
}

// The prediction state the server's processes keep lives under the app folder; "0" alone turns
// it off.
TEST_F(EnvLayers, PredictionSnapshotsLiveUnderTheAppFolderUnlessTurnedOff) {
  // "00" still leaves the snapshots on, so the setting is compared as text and not as a number.
  for (const char* value : {"", "1", "no", "00"}) {
    cfg::set_env_overrides(cfg::kProcessLayer,
                           cfg::OverrideMap{{"VELTARION_HOME", "/srv/vx"}, {"VX_PREDICTION_SNAPSHOTS", value}});
    EXPECT_EQ(cfg::prediction_snapshot_folder(), std::filesystem::path("/srv/vx/ide/prediction-state")) << value;
  }
  cfg::set_env_overrides(cfg::kProcessLayer,
                         cfg::OverrideMap{{"VELTARION_HOME", "/srv/vx"}, {"VX_PREDICTION_SNAPSHOTS", "0"}});
  EXPECT_FALSE(cfg::prediction_snapshot_folder());
}

TEST_F(EnvLayers, AccountIdMustBePositive) {
  // Zero, a negative number, letters, surrounding blanks, a lone sign, and twenty digits, which
  // overflow a 64-bit integer.
  for (const char* bad : {"0", "-3", "abc", " 5", "5 ", "+", "99999999999999999999"}) {
    cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_ACCOUNT_ID", bad}});
    try {
      cfg::oauth_account_id();
      ADD_FAILURE() << bad;
    } catch (const veltarion::devtools::ErrorWithData& e) {
      EXPECT_STREQ(e.what(), "VX_ACCOUNT_ID must be a positive integer.");
      // The error keeps the rejected text unchanged, blanks included.
      EXPECT_EQ(e.data()["value"], bad);
      EXPECT_FALSE(veltarion::devtools::is_user_facing(e));
    }
  }
  // A leading plus is accepted, and leading zeros do not change the value: "007" is 7.
  for (auto [text, value] : {std::pair{"+5", 5}, std::pair{"007", 7}}) {
    cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_ACCOUNT_ID", text}});
    EXPECT_EQ(cfg::oauth_account_id(), value);
  }
  // An unset variable is no error and gives no id, unlike the malformed texts above.
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_ACCOUNT_ID", std::nullopt}});
  EXPECT_FALSE(cfg::oauth_account_id());
}

TEST(BaseApiUrl, DropsEmptyAndV2Segments) {
  // Splitting "/v2/" leaves empty segments and v2, all of which are dropped, so not even a slash
  // remains. In the third address both v2 segments go, while x and the query stay.
  EXPECT_EQ(cfg::base_api_url(std::string("https://h:8/v2/")), "https://h:8");
  EXPECT_EQ(cfg::base_api_url(std::string("https://h/api/v2")), "https://h/api");
  EXPECT_EQ(cfg::base_api_url(std::string("https://h/v2/x/v2?q=1")), "https://h/x?q=1");
  EXPECT_FALSE(cfg::base_api_url(std::nullopt));
}

TEST(Properties, StandardValuesAndOverrides) {
  EXPECT_TRUE(cfg::jprop("os.name"));
  // Holds on the platforms these tests run on; a Windows build would fail here.
  EXPECT_FALSE(cfg::is_windows());
  EXPECT_FALSE(cfg::jprop("no.such.property"));
  EXPECT_EQ(cfg::jprop("no.such.property", "d"), "d");
  cfg::set_property("vx.test.prop", "v");
  EXPECT_EQ(cfg::jprop("vx.test.prop"), "v");
  // Setting a property to no value removes it, so nothing is left behind for later tests.
  cfg::set_property("vx.test.prop", std::nullopt);
  EXPECT_FALSE(cfg::jprop("vx.test.prop"));
}

// The processes share one budget of resident memory, each keeping at least the floor (room for
// the caches of a warm process); a setting names the bound of each outright, and a value that
// is no positive number is ignored. A process is replaced only past twice its bound.
TEST_F(EnvLayers, WorkerResidentBoundIsTheProcessesShare) {
  constexpr std::int64_t MiB = std::int64_t{1} << 20;
  struct Case {
    std::size_t workers;
    std::int64_t bound;
  };
  // 480 MiB shared by four gives 120 each. Eight would get 60 and fifteen 32, so both are raised
  // to the floor of 80. Zero workers counts as one, which avoids a division by zero.
  for (const Case c : {Case{1, 480 * MiB}, Case{0, 480 * MiB}, Case{2, 240 * MiB}, Case{4, 120 * MiB},
                       Case{8, 80 * MiB}, Case{15, 80 * MiB}}) {
    EXPECT_EQ(cfg::worker_resident_bytes(c.workers), c.bound) << c.workers;
    EXPECT_EQ(cfg::worker_replacement_bytes(c.workers), 2 * c.bound) << c.workers;
  }
  // 104857600 is 100 * 2^20. The setting applies to each process as it stands, so one worker and
  // eight get the same bound.
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_WORKER_RESIDENT_BYTES", "104857600"}});
  EXPECT_EQ(cfg::worker_resident_bytes(1), 100 * MiB);
  EXPECT_EQ(cfg::worker_resident_bytes(8), 100 * MiB);
  EXPECT_EQ(cfg::worker_replacement_bytes(8), 200 * MiB);
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_WORKER_RESIDENT_BYTES", "-5"}});
  EXPECT_EQ(cfg::worker_resident_bytes(2), 240 * MiB);
}

// The server cache's bound in bytes: the default, a setting that names it, and a value that is
// no positive number ignored.
TEST_F(EnvLayers, ServerCacheBoundIsASettingInBytes) {
  constexpr std::int64_t MiB = std::int64_t{1} << 20;
  EXPECT_EQ(cfg::server_cache_bytes(), 64 * MiB);
  // 268435456 is 256 * 2^20. A setting of 1 is taken literally, so there is no floor here as there
  // is for the workers. Zero, negative, suffixed and empty values give the default.
  for (const auto& [given, bound] : std::vector<std::pair<std::string, std::int64_t>>{
           {"268435456", 256 * MiB}, {"1", 1}, {"0", 64 * MiB}, {"-5", 64 * MiB}, {"64M", 64 * MiB}, {"", 64 * MiB}}) {
    cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VX_SERVER_CACHE_BYTES", given}});
    EXPECT_EQ(cfg::server_cache_bytes(), bound) << given;
  }
}
