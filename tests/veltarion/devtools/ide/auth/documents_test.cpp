#include "veltarion/devtools/ide/auth/documents.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.hpp"
#include "veltarion/devtools/ide/auth/settings.hpp"

namespace veltarion::devtools::ide::auth {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void spit(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class SharedDocuments : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("VELTARION_HOME", tmp_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("VELTARION_HOME"); }
  fs::path doc() const { return tmp_.path() / "ide" / "doc.json"; }
  vx_test::TempDir tmp_;
};

TEST_F(SharedDocuments, ReadingGivesTheDocumentOrTheFallbackAndWritesNothing) {
  const util::Json fallback{{"d", 1}};
  EXPECT_EQ(read_json(doc(), fallback), fallback);
  EXPECT_FALSE(fs::exists(tmp_.path() / "ide"));
  for (const char* bad : {"{not json", "", "{\"a\":1} trailing"}) {
    spit(doc(), bad);
    EXPECT_EQ(read_json(doc(), fallback), fallback) << bad;
  }
  spit(doc(), "null");
  EXPECT_TRUE(read_json(doc(), fallback).is_null());
  EXPECT_EQ(read_json(tmp_.path(), fallback), fallback);  // a folder
}

TEST_F(SharedDocuments, FirstUpdateCreatesFolderLockAndCompactDocument) {
  const util::Json out = update_json(doc(), util::Json::object(), [](util::Json d) {
    d["account-pins"] = util::Json::array({{{"server-url", "u"}}});
    return d;
  });
  EXPECT_EQ(slurp(doc()), R"({"account-pins":[{"server-url":"u"}]})");
  EXPECT_EQ(read_json(doc(), nullptr), out);
  EXPECT_TRUE(fs::exists(tmp_.path() / "ide" / "doc.json.lock"));
  // No temporary file stays behind.
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp_.path() / "ide")) ++entries;
  EXPECT_EQ(entries, 2u);
}

TEST_F(SharedDocuments, MalformedDocumentIsReplacedAndAFailingChangeLeavesItAlone) {
  spit(doc(), "{oops");
  update_json(doc(), util::Json{{"n", 0}}, [](util::Json d) {
    d["n"] = d["n"].get<int>() + 1;
    return d;
  });
  EXPECT_EQ(slurp(doc()), R"({"n":1})");
  EXPECT_THROW(update_json(doc(), nullptr, [](util::Json) -> util::Json { throw std::runtime_error("no"); }),
               std::runtime_error);
  EXPECT_EQ(slurp(doc()), R"({"n":1})");
  // The locks were released: the next update goes through.
  update_json(doc(), nullptr, [](util::Json d) { return d; });
}

void add_keys(const fs::path& doc, const std::string& prefix, int count) {
  for (int i = 0; i < count; ++i) {
    update_json(doc, util::Json::object(), [&](util::Json d) {
      d[prefix + std::to_string(i)] = i;
      return d;
    });
  }
}

TEST_F(SharedDocuments, ConcurrentUpdatesAcrossThreadsAndProcessesAllSurvive) {
  constexpr int kEach = 25;
  std::vector<pid_t> children;
  for (const char* who : {"p", "q"}) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      try {
        add_keys(doc(), who, kEach);
      } catch (...) {
        ::_exit(1);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  std::thread a([&] { add_keys(doc(), "a", kEach); });
  std::thread b([&] { add_keys(doc(), "b", kEach); });
  a.join();
  b.join();
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const util::Json d = read_json(doc(), nullptr);
  ASSERT_TRUE(d.is_object());
  for (const char* who : {"p", "q", "a", "b"}) {
    for (int i = 0; i < kEach; ++i) EXPECT_TRUE(d.contains(who + std::to_string(i))) << who << i;
  }
}

TEST(AccountPins, PositiveAccountIds) {
  for (const char* yes : {"1", "42", "+42", "9223372036854775807"}) EXPECT_TRUE(positive_account_id(yes)) << yes;
  for (util::Json no : {util::Json("0"), util::Json("-5"), util::Json("abc"), util::Json(""), util::Json(" 4"),
                        util::Json("4 "), util::Json("1.5"), util::Json("+-4"), util::Json("++4"),
                        util::Json("9223372036854775808"), util::Json(42), util::Json(nullptr)}) {
    EXPECT_FALSE(positive_account_id(no)) << no.dump();
  }
}

TEST(AccountPins, PinsPerExactServerInOrder) {
  util::Json s = empty_settings();
  s["other"] = {{"keep", true}};
  s = with_pin(s, "https://a", "42");
  s = with_pin(s, "https://b", "1");
  s = with_pin(s, "https://a", "7");
  EXPECT_EQ(s.dump(),
            R"({"account-pins":[{"server-url":"https://b","account-id":"1"},)"
            R"({"server-url":"https://a","account-id":"7"}],"other":{"keep":true}})");
  EXPECT_EQ(pinned_account(s, "https://a"), "7");
  EXPECT_EQ(pinned_account(s, "https://a/"), std::nullopt);
  EXPECT_EQ(pinned_account(s, "HTTPS://A"), std::nullopt);
  EXPECT_EQ(with_pin(with_pin(s, "https://a", std::nullopt), "https://none", std::nullopt),
            with_pin(s, "https://a", std::nullopt));
  EXPECT_EQ(pinned_account(with_pin(s, "https://a", std::nullopt), "https://a"), std::nullopt);
  EXPECT_EQ(pinned_account(with_pin(s, "https://b", std::nullopt), "https://a"), "7");

  // Invalid pins are stored but never returned; a later valid pin of the same server is.
  util::Json odd = util::Json::parse(
      R"({"account-pins":[{"server-url":"s","account-id":"0"},{"server-url":"s","account-id":42},)"
      R"({"server-url":"s","account-id":"+8"}]})");
  EXPECT_EQ(pinned_account(odd, "s"), "+8");
  EXPECT_EQ(pinned_account(util::Json::parse(R"({"account-pins":{}})"), "s"), std::nullopt);
}

TEST_F(SharedDocuments, PinAccountWritesTheSettingsDocument) {
  EXPECT_EQ(load_settings(), empty_settings());
  EXPECT_EQ(pinned_account(load_settings(), "https://a"), std::nullopt);
  spit(settings_file(), "{broken");
  EXPECT_EQ(pinned_account(load_settings(), "https://a"), std::nullopt);
  pin_account("https://a", "42");
  EXPECT_EQ(slurp(settings_file()), R"({"account-pins":[{"server-url":"https://a","account-id":"42"}]})");
  spit(settings_file(), R"({"theme":"dark","account-pins":[]})");
  pin_account("https://a", "7");
  EXPECT_EQ(load_settings()["theme"], "dark");
  EXPECT_EQ(pinned_account(load_settings(), "https://a"), "7");
  EXPECT_EQ(settings_file(), tmp_.path() / "ide" / "settings.json");
}

}  // namespace
}  // namespace veltarion::devtools::ide::auth
