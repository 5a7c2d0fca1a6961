#include "veltarion/util/os.hpp"

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace vos = veltarion::util::os;
namespace fs = std::filesystem;

TEST(OsKey, PrefixTestsOnTheLowerCasedName) {
  const std::vector<std::pair<std::optional<std::string>, std::optional<vos::OsKey>>> cases = {
      {"Linux", vos::OsKey::linux_},       {"Mac OS X", vos::OsKey::mac},   {"MACINTOSH", vos::OsKey::mac},
      {"Windows 11", vos::OsKey::win},     {"My Windows", std::nullopt},    {"FreeBSD", std::nullopt},
      {"SunOS", std::nullopt},             {std::nullopt, std::nullopt},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(vos::os_key(name), key) << name.value_or("<absent>");
  EXPECT_EQ(vos::os(), vos::OsKey::linux_);
  EXPECT_FALSE(vos::is_windows());
}

TEST(MachineId, ParsersOfTheThreeSources) {
  vx_test::TempDir dir;
  EXPECT_EQ(vos::machine_id_from_file(dir.write("machine-id", "  0123abcd\n")), "0123abcd");
  EXPECT_EQ(vos::machine_id_from_file(dir.write("empty", "")), "");
  EXPECT_EQ(vos::machine_id_from_file(dir.path() / "missing"), std::nullopt);

  EXPECT_EQ(vos::machine_id_from_ioreg("  | \"IOPlatformSerialNumber\" = \"X\"\n  | \"IOPlatformUUID\" = \"A1B2-C3D4\"\n"),
            "A1B2-C3D4");
  EXPECT_EQ(vos::machine_id_from_ioreg("\"IOPlatformSerialNumber\" = \"X\""), std::nullopt);
  EXPECT_EQ(vos::machine_id_from_reg("HKEY_LOCAL_MACHINE\\...\n    MachineGuid    REG_SZ    1f2e-3d4c\n"), "1f2e-3d4c");
  EXPECT_EQ(vos::machine_id_from_reg("    Other    REG_SZ    x\n"), std::nullopt);
}

TEST(MachineId, FailuresBecomeAWarningAndNothing) {
  vx_test::LogCapture log;
  std::map<vos::OsKey, vos::MachineIdHandler> handlers{
      {vos::OsKey::mac, []() -> std::optional<std::string> { throw std::runtime_error("no ioreg"); }},
      {vos::OsKey::linux_, []() -> std::optional<std::string> { return std::nullopt; }},
  };
  EXPECT_EQ(vos::machine_id_for(std::nullopt, handlers), std::nullopt);
  EXPECT_EQ(vos::machine_id_for(vos::OsKey::mac, handlers), std::nullopt);
  EXPECT_EQ(vos::machine_id_for(vos::OsKey::win, handlers), std::nullopt);
  const auto warnings = log.lines();
  ASSERT_EQ(warnings.size(), 3u) << log.text();
  for (const auto& line : warnings) EXPECT_EQ(line.rfind("warning|Couldn't get machine-id.", 0), 0u) << line;
  // Finding nothing is not a failure.
  EXPECT_EQ(vos::machine_id_for(vos::OsKey::linux_, handlers), std::nullopt);
  EXPECT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(vos::memo_machine_id(), vos::memo_machine_id());
}

TEST(RestrictPermissions, OwnerOnlyReplacingWhatWasThere) {
  vx_test::TempDir dir;
  const fs::path file = dir.write("secret", "x");
  const fs::path sub = dir.path() / "sub";
  fs::create_directory(sub);
  fs::permissions(file, fs::perms::all, fs::perm_options::replace);
  fs::permissions(sub, fs::perms::all, fs::perm_options::replace);
  ASSERT_TRUE(vos::posix_supported());
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(vos::restrict_permissions(file), file);
    EXPECT_EQ(vos::restrict_permissions(sub), sub);
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(sub).permissions(), fs::perms::owner_all);
  }
  EXPECT_THROW(vos::restrict_permissions(dir.path() / "missing"), fs::filesystem_error);
}
