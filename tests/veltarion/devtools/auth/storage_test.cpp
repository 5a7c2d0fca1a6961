/*
 * Checks the on-disk credential store: slot file names, the exact file format, the install key
 * that encrypts the secrets, and what happens with damaged, foreign or linked files. A save
 * encrypts the tokens with the install key, creating the key if needed, and moves a finished
 * temporary file onto the slot path. A load finds the slot by server URL, client id and account,
 * checks the file's client id and decrypts. The fixture gives each test its own home, and tests
 * often edit the files directly between calls. The last two tests work as a pair, in which the
 * parent runs this same program several times to make processes race for the key.
 */
#include "veltarion/devtools/auth/storage.hpp"

#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/json.hpp"

namespace {

namespace st = veltarion::devtools::auth::storage;
namespace fs = std::filesystem;
using veltarion::devtools::ErrorWithData;
using veltarion::devtools::UserFacingError;
using veltarion::util::Json;

const st::SlotClient kClient{"https://service.example/oauth2/token", "vx-ide"};
// kOtherClient shares the server and kOtherServer shares the client id, so a test can tell which
// of the two an operation compares.
const st::SlotClient kOtherClient{"https://service.example/oauth2/token", "vx-editor"};
const st::SlotClient kOtherServer{"https://other.example/oauth2/token", "vx-ide"};

// Builds a full record with fixed scopes and expiry, so two calls with the same arguments compare
// equal after a round trip. A record meant for another client must be given that client, or its id
// would not match the slot it is saved in.
st::StoredCredentials record(const std::string& access, std::optional<std::string> refresh = "refresh-secret",
                             const st::SlotClient& client = kClient) {
  st::StoredCredentials r;
  r.url = client.url;
  r.client_id = client.client_id;
  r.scopes = {"openid", "offline_access"};
  r.expires_at = 1700000000123;
  r.access_token = access;
  r.refresh_token = std::move(refresh);
  return r;
}

// lstat looks at the link itself and not at its target. The mask drops the file type bits, so the
// result compares directly with values such as 0600.
int mode_of(const fs::path& p) {
  struct stat s {};
  EXPECT_EQ(::lstat(p.c_str(), &s), 0) << p;
  return static_cast<int>(s.st_mode & 07777);
}

// Returns a marker text when nothing is thrown, so a missing error fails the comparison with the
// expected message. Other exception types pass through and fail the test.
std::string message_of(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const UserFacingError& e) {
    return e.what();
  }
  return "<no user-facing error>";
}

class CredentialStore : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VELTARION_HOME", (tmp_.path() / "app").c_str(), 1);
    ::unsetenv("VX_ACCOUNT_ID");
  }
  void TearDown() override {
    ::unsetenv("VELTARION_HOME");
    ::unsetenv("VX_ACCOUNT_ID");
  }
  // This folder does not exist when a test starts, so the store has to create it. The check for
  // mode 0700 on it depends on that.
  fs::path app() const { return tmp_.path() / "app"; }
  vx_test::TempDir tmp_;
};

TEST_F(CredentialStore, SlotNamesAreFrozenAndApart) {
  // Stored slots are found by these names: they must never change between versions.
  const std::string browser = st::slot_name(kClient, std::nullopt);
  const std::string account = st::slot_name(kClient, 42);
  // These literals pin the way names are derived. If a change to the naming makes them differ,
  // sessions already on disk can no longer be found, so the code has to give way and not the
  // expected text.
  EXPECT_EQ(browser, "9sXhOuQTHnYq_HLpnhgOJ7M2N_M6LjIlMFsdR012RK8");
  EXPECT_EQ(account, "6GLIG-lQUsG5IyHjhk0puzdoDndy01Gm2mmjpajZvGI");
  for (const auto& name : {browser, account, st::slot_name(kOtherServer, 42), st::slot_name(kOtherClient, 42)}) {
    // 32 bytes are 256 bits, and at 6 bits a character that takes 43 characters of URL-safe base64
    // without padding. No slash can occur, so a name is always a single path component.
    EXPECT_THAT(name, ::testing::MatchesRegex("[A-Za-z0-9_-]{43}"));
  }
  EXPECT_NE(st::slot_name(kOtherServer, 42), account);
  EXPECT_NE(st::slot_name(kOtherClient, 42), account);
  EXPECT_EQ(st::credential_file(kClient, 42), app() / "credentials" / (account + ".json"));
  EXPECT_EQ(st::lock_file(kClient, 42), app() / "credentials" / (account + ".lock"));
}

TEST_F(CredentialStore, CurrentSlotFollowsTheAccountVariable) {
  EXPECT_EQ(st::credential_file(kClient), st::credential_file(kClient, std::nullopt));
  ::setenv("VX_ACCOUNT_ID", "42", 1);
  // The variable is read at each call, so the change takes effect without any reset.
  EXPECT_EQ(st::credential_file(kClient), st::credential_file(kClient, 42));
  EXPECT_EQ(st::lock_file(kClient), st::lock_file(kClient, 42));
  ::setenv("VX_ACCOUNT_ID", "nope", 1);
  // An unusable account setting throws. Quietly using the slot without an account would act on a
  // different session from the one asked for.
  EXPECT_THROW(st::load_credentials(kClient), ErrorWithData);
}

TEST_F(CredentialStore, SavedFileIsTheExactFormatWithNoTokenTextAndOwnerOnly) {
  st::StoredCredentials r = record("access-secret");
  r.other["extra"] = 1;  // not a stored field
  st::save_credentials(kClient, 7, r);

  const fs::path file = st::credential_file(kClient, 7);
  const std::string text = vx_test::read_file(file);
  // The comparison is on raw text, so member order, the lack of spaces and the explicit null for
  // an unset refresh-expires-at all belong to the format. The secrets member comes last, and
  // nothing follows the closing brace.
  EXPECT_THAT(text, ::testing::StartsWith(
                        R"({"storage":"encrypted-jwe","version":1,"client-id":"vx-ide",)"
                        R"("url":"https://service.example/oauth2/token","scopes":["openid","offline_access"],)"
                        R"("expires-at":1700000000123,"refresh-expires-at":null,"secrets":"eyJhbGciOiJkaXIiLCJlbmMiOiJBMjU2R0NNIn0..)"));
  EXPECT_THAT(text, ::testing::EndsWith("\"}"));
  // Both tokens must be found only inside the encrypted member, so neither may appear anywhere in
  // the file as plain text.
  EXPECT_EQ(text.find("access-secret"), std::string::npos);
  EXPECT_EQ(text.find("refresh-secret"), std::string::npos);
  EXPECT_EQ(text.find("extra"), std::string::npos);

  EXPECT_EQ(mode_of(file), 0600);
  EXPECT_EQ(mode_of(file.parent_path()), 0700);
  EXPECT_EQ(mode_of(app()), 0700);
  EXPECT_EQ(mode_of(st::storage_key_file()), 0600);
  const std::string key_text = vx_test::read_file(st::storage_key_file());
  // Padded base64 turns 32 bytes into 11 groups of 4 characters, which makes 44. The exact size
  // also shows that no newline is written after the key.
  EXPECT_EQ(key_text.size(), 44u);
  EXPECT_EQ(veltarion::util::b64_decode(key_text).size(), 32u);

  auto loaded = st::load_credentials(kClient, 7);
  ASSERT_TRUE(loaded);
  // The expected record lacks the extra member that was set before saving, so equality also proves
  // that it was not stored.
  st::StoredCredentials expected = record("access-secret");
  EXPECT_EQ(*loaded, expected);
}

TEST_F(CredentialStore, AbsentFieldsRoundTripAndUnknownMembersAreKept) {
  st::StoredCredentials r;
  r.url = kClient.url;
  r.client_id = kClient.client_id;
  r.access_token = "a";
  // This overload takes the account from VX_ACCOUNT_ID, which the fixture cleared, so the slot
  // without an account is used.
  st::save_credentials(kClient, r);
  EXPECT_THAT(vx_test::read_file(st::credential_file(kClient)), ::testing::HasSubstr(R"("scopes":[],"expires-at":null)"));
  auto loaded = st::load_credentials(kClient);
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(loaded->refresh_token);
  EXPECT_EQ(loaded->scopes, std::vector<std::string>{});

  // Another tool's extra member survives a load; a decrypted token wins over a clear one.
  Json file = veltarion::util::read(st::credential_file(kClient));
  file["added-by-peer"] = "x";
  file["access-token"] = "clear";
  veltarion::util::write(file, st::credential_file(kClient));
  loaded = st::load_credentials(kClient);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->access_token, "a");
  // Only the unknown member lands in other. The clear access-token is a known name, so it is
  // dropped rather than kept beside the decrypted one.
  EXPECT_EQ(loaded->other, (Json{{"added-by-peer", "x"}}));
}

TEST_F(CredentialStore, FilesThatAreNotTheClientsLoadAsAbsent) {
  st::save_credentials(kOtherClient, std::nullopt, record("other", "r", kOtherClient));  // carries another client's id
  // After the rename the file sits exactly where kClient looks, yet the client id inside still
  // names the other client. The content decides, so the slot counts as absent.
  fs::rename(st::credential_file(kOtherClient, std::nullopt), st::credential_file(kClient, std::nullopt));
  EXPECT_FALSE(st::credentials_exist(kClient, std::nullopt));

  // The cases are cut-off JSON, two valid JSON values that are not objects, and an object with
  // another client's id. Each must read as absent without an exception.
  const std::vector<std::string> contents = {"{", "[1,2]", "\"text\"", R"({"client-id":"vx-editor"})"};
  for (const auto& content : contents) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the load. The folder already exists because of the save above.
    std::ofstream(st::credential_file(kClient, 5)) << content;
    EXPECT_FALSE(st::load_credentials(kClient, 5)) << content;
    EXPECT_FALSE(st::credentials_exist(kClient, 5)) << content;
  }
  EXPECT_FALSE(st::load_credentials(kClient, 99));
  EXPECT_FALSE(st::credentials_exist(kClient, 99));
  ::setenv("VX_ACCOUNT_ID", "99", 1);
  EXPECT_FALSE(st::delete_credentials(kClient));  // nothing there
}

TEST_F(CredentialStore, LostOrReplacedKeyIsToldToTheUser) {
  st::save_credentials(kClient, 1, record("one"));
  // Slot 1 stays on disk but can no longer be decrypted. A load must report the missing key and
  // not create one, since a new key could not open the slot anyway.
  fs::remove(st::storage_key_file());
  EXPECT_EQ(message_of([] { st::load_credentials(kClient, 1); }),
            "Credential storage key is missing. Re-run `vx auth login`.");
  st::save_credentials(kClient, 2, record("two"));  // makes a new key
  EXPECT_EQ(st::load_credentials(kClient, 2)->access_token, "two");
  EXPECT_EQ(message_of([] { st::load_credentials(kClient, 1); }),
            "Could not decrypt stored credentials. Re-run `vx auth login`.");
  // The scan skips what it cannot decrypt.
  ::setenv("VX_ACCOUNT_ID", "1", 1);
  // The account variable makes slot 1 the current slot, which was encrypted with the lost key. The
  // scan therefore has to move on to slot 2 instead of failing at the first one.
  EXPECT_EQ(st::load_any_credentials(kClient)->access_token, "two");
}

TEST_F(CredentialStore, InstallKeyTextIsTrimmedAndUndecodableKeysAreReplaced) {
  fs::create_directories(app());
  const std::string key(32, '\x07');
  std::ofstream(st::storage_key_file()) << "  " << veltarion::util::b64(key) << "\n";
  EXPECT_EQ(st::read_install_key(), key);
  // A usable key is returned as it is. Making a new one here would leave all slots saved with the
  // old key unreadable.
  EXPECT_EQ(st::ensure_install_key(), key);

  for (const std::string bad : {"not*base64", ""}) {
    std::ofstream(st::storage_key_file(), std::ios::trunc) << bad;
    EXPECT_FALSE(st::read_install_key()) << bad;
    // After an undecodable key file, ensure_install_key must return the same bytes it wrote, which
    // the next read confirms. If the two differed, records encrypted with the returned key could
    // not be opened later.
    const std::string fresh = st::ensure_install_key();
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_EQ(st::read_install_key(), fresh);
    EXPECT_EQ(mode_of(st::storage_key_file()), 0600);
  }
  // A file with this prefix left in the folder would be a temporary key file that was neither
  // moved into place nor removed.
  for (const auto& entry : fs::directory_iterator(app())) {
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::StartsWith(".storage-key-")));
  }
}

TEST_F(CredentialStore, SymbolicLinksAreRefusedAndDanglingOnesReplaced) {
  st::save_credentials(kClient, 1, record("one"));
  const fs::path real = st::credential_file(kClient, 1);
  const fs::path link = st::credential_file(kClient, 2);
  // This link points at a valid slot file. Following it would let a read or write for account 2
  // reach account 1's file, so load, exists and save all refuse with the same message.
  fs::create_symlink(real, link);
  const std::string refusal = "Refusing to use symlink path: " + link.string();
  EXPECT_EQ(message_of([&] { st::load_credentials(kClient, 2); }), refusal);
  EXPECT_EQ(message_of([&] { st::credentials_exist(kClient, 2); }), refusal);
  EXPECT_EQ(message_of([&] { st::save_credentials(kClient, 2, record("two")); }), refusal);
  ::setenv("VX_ACCOUNT_ID", "2", 1);
  EXPECT_EQ(st::delete_credentials(kClient), true);  // removes the link itself
  EXPECT_FALSE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_TRUE(fs::exists(real));

  // A link without a target reads as absent, and a save puts a regular file in its place. The
  // missing target must not appear, which shows that the write did not go through the link.
  fs::create_symlink(tmp_.path() / "missing-target", link);
  EXPECT_FALSE(st::load_credentials(kClient, 2));
  st::save_credentials(kClient, 2, record("two"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(link)));
  EXPECT_FALSE(fs::exists(tmp_.path() / "missing-target"));
  EXPECT_EQ(st::load_credentials(kClient, 2)->access_token, "two");

  // The install key: a link to a file is refused, a dangling one is replaced, never written through.
  const fs::path key_copy = tmp_.path() / "key-copy";
  fs::copy_file(st::storage_key_file(), key_copy);
  fs::remove(st::storage_key_file());
  // The copy holds the right key, so only the fact that the path is a link can cause the refusal.
  fs::create_symlink(key_copy, st::storage_key_file());
  EXPECT_EQ(message_of([] { st::read_install_key(); }),
            "Refusing to use symlink path: " + st::storage_key_file().string());
  fs::remove(st::storage_key_file());
  fs::create_symlink(tmp_.path() / "key-target", st::storage_key_file());
  st::ensure_install_key();
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(st::storage_key_file())));
  EXPECT_FALSE(fs::exists(tmp_.path() / "key-target"));
}

TEST_F(CredentialStore, LoadAnyFallsBackToAnotherSlotOfTheSameServerOnly) {
  st::save_credentials(kOtherServer, 3, record("other-server", "r", kOtherServer));
  st::save_credentials(kOtherClient, 4, record("other-client", "r", kOtherClient));
  // The current slot is broken, and the other two differ from kClient in server or in client id,
  // so the scan has nothing it may use.
  std::ofstream(st::credential_file(kClient, std::nullopt)) << "{";
  EXPECT_FALSE(st::load_any_credentials(kClient));

  st::save_credentials(kClient, 7, record("account-7"));
  // The current slot is still the broken one without an account, so this result comes from the
  // scan over the other files.
  EXPECT_EQ(st::load_any_credentials(kClient)->access_token, "account-7");
  ::setenv("VX_ACCOUNT_ID", "-1", 1);  // an unusable setting is no reason to find nothing
  EXPECT_EQ(st::load_any_credentials(kClient)->access_token, "account-7");
  fs::remove(st::storage_key_file());
  // Without the key no slot can be decrypted. load_any_credentials then returns nothing, where
  // load_credentials for a given slot throws.
  EXPECT_FALSE(st::load_any_credentials(kClient));
}

// Deletion compares the client id and not the server, so the slot of kOtherServer goes as well.
// Files that cannot be read are removed because their owner cannot be told.
TEST_F(CredentialStore, DeleteAllRemovesTheClientsAndUnreadableSlotsOnly) {
  st::save_credentials(kClient, 1, record("one"));
  st::save_credentials(kOtherServer, 2, record("other-server", "r", kOtherServer));  // same client id, another server
  st::save_credentials(kOtherClient, 3, record("other-client", "r", kOtherClient));
  const fs::path broken = st::credential_file(kClient, 4);
  std::ofstream(broken) << "{";
  const fs::path lock = st::lock_file(kClient, 1);
  std::ofstream(lock) << "";
  // An empty .json file would look like an unreadable slot, so the vx-cred- prefix is what keeps
  // it. Removing it would break the other writer's move.
  const fs::path writer_temp = st::credentials_dir() / "vx-cred-abc123.json";
  std::ofstream(writer_temp) << "";  // a concurrent writer's file before its move

  st::delete_all_credentials(kClient);
  EXPECT_FALSE(fs::exists(st::credential_file(kClient, 1)));
  EXPECT_FALSE(fs::exists(st::credential_file(kOtherServer, 2)));
  EXPECT_FALSE(fs::exists(broken));
  EXPECT_TRUE(fs::exists(st::credential_file(kOtherClient, 3)));
  EXPECT_TRUE(fs::exists(lock));
  EXPECT_TRUE(fs::exists(writer_temp));
  // The install key stays, because the other client's remaining slot can be decrypted only with
  // it.
  EXPECT_TRUE(fs::exists(st::storage_key_file()));
}

TEST_F(CredentialStore, FailedMoveLeavesNoTemporaryFileAndKeepsTheTarget) {
  st::save_credentials(kClient, 1, record("one"));
  const fs::path target = st::credential_file(kClient, 2);
  fs::create_directories(target / "occupied");  // a move cannot replace a non-empty folder
  // The record is written to a temporary file first and the move onto the target then fails. The
  // error must reach the caller, and the temporary file must be gone by then.
  EXPECT_THROW(st::save_credentials(kClient, 2, record("two")), std::system_error);
  EXPECT_TRUE(fs::exists(target / "occupied"));
  for (const auto& entry : fs::directory_iterator(st::credentials_dir())) {
    EXPECT_THAT(entry.path().filename().string(), ::testing::Not(::testing::StartsWith("vx-cred-")));
  }
}

// Two first sign-ins at once: both processes must end with readable sessions, whichever key won.
constexpr const char* kRaceAccountVar = "VX_TEST_KEY_RACE_ACCOUNT";

// Does the work of one racing process. In a normal run the account variable is not set and the
// test skips itself; the parent test sets it, along with a start time in milliseconds since the
// epoch.
TEST(CredentialStoreRace, ChildSavesOneSlot) {
  const char* account = ::getenv(kRaceAccountVar);
  if (account == nullptr) GTEST_SKIP() << "runs only as a child of the race test";
  const char* start = ::getenv("VX_TEST_KEY_RACE_START");
  // All children sleep until the same absolute time, so differences in how fast they start do not
  // spread out their first saves.
  std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::milliseconds(std::stoll(start))));
  st::save_credentials(kClient, std::stoll(account), record("token-" + std::string(account)));
}

// Each round starts six copies of this program that need the install key at the same moment.
// Rounds 0 and 2 begin without a key file, rounds 1 and 3 with one that does not decode.
TEST(CredentialStoreRace, ProcessesCreatingTheKeyAtOnceAllStayReadable) {
  vx_test::TempDir tmp;
  const fs::path home = tmp.path() / "app";
  constexpr int kProcesses = 6;
  for (int round = 0; round < 4; ++round) {
    // Removing the folder also removes the previous round's key, without which the children would
    // simply reuse it and not race.
    fs::remove_all(home);
    if (round % 2 == 1) {  // a key file that does not decode: replaced once, by one process
      fs::create_directories(home);
      std::ofstream(home / st::kStorageKeyFilename) << "not a key";
    }
    // The start lies 300 ms ahead, which gives the children time to launch and reach their sleep.
    const auto start = std::chrono::duration_cast<std::chrono::milliseconds>(
                           (std::chrono::system_clock::now() + std::chrono::milliseconds(300)).time_since_epoch())
                           .count();
    std::vector<std::thread> threads;
    // The vector has its full size before the threads start, and each thread writes only its own
    // element, so no lock is needed.
    std::vector<vx_test::RunResult> results(kProcesses);
    for (int i = 0; i < kProcesses; ++i) {
      threads.emplace_back([&, i] {
        vx_test::RunOptions options;
        options.env = {{"VELTARION_HOME", home.string()},
                       {"VX_ACCOUNT_ID", std::nullopt},
                       {kRaceAccountVar, std::to_string(i + 1)},
                       {"VX_TEST_KEY_RACE_START", std::to_string(start)}};
        // /proc/self/exe is the running test program on Linux, and the filter limits the child to
        // its single test.
        results[static_cast<std::size_t>(i)] = vx_test::run_program(
            "/proc/self/exe", {"--gtest_filter=CredentialStoreRace.ChildSavesOneSlot"}, options);
      });
    }
    for (auto& t : threads) t.join();
    ::setenv("VELTARION_HOME", home.c_str(), 1);
    for (int i = 0; i < kProcesses; ++i) {
      ASSERT_EQ(results[static_cast<std::size_t>(i)].exit_code, 0) << results[static_cast<std::size_t>(i)].out;
      // If a process had encrypted with a key that another one then replaced, its slot could not
      // be decrypted here. The check also catches a child that skipped its work, since it would
      // exit with 0 but leave no slot.
      auto loaded = st::load_credentials(kClient, i + 1);
      ASSERT_TRUE(loaded) << "round " << round << " account " << i + 1;
      EXPECT_EQ(loaded->access_token, "token-" + std::to_string(i + 1));
    }
    ::unsetenv("VELTARION_HOME");
  }
}

}  // namespace
