#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/telemetry.hpp"
#include "veltarion/features/event_tracking/util.hpp"

namespace tm_ = veltarion::devtools::telemetry;
namespace cfg = veltarion::devtools::config;
namespace fs = std::filesystem;
using veltarion::util::os::OsKey;

namespace {

std::vector<tm_::MountEntry> table(const std::string& text) { return tm_::parse_mount_table(text); }

const std::string kContainerTable =
    "1 0 0:1 / / rw shared:1 - overlay overlay rw\n"
    "2 1 0:2 / /data rw - ext4 /dev/sda1 rw\n"
    "3 1 0:3 / /data rw - tmpfs tmpfs rw\n"
    "4 1 0:4 / /scratch rw - tmpfs tmpfs rw\n";

TEST(MountTable, DecodesOctalEscapesAsUtf8) {
  EXPECT_EQ(tm_::decode_mount_field("/mnt/with\\040space"), "/mnt/with space");
  EXPECT_EQ(tm_::decode_mount_field("/caf\\303\\251"), "/caf\xc3\xa9");
  EXPECT_EQ(tm_::decode_mount_field("/x\\377"), "/x\xef\xbf\xbd");
  EXPECT_EQ(tm_::decode_mount_field("/a\\12b\\9999"), "/a\\12b\\9999");
  EXPECT_EQ(tm_::decode_mount_field("\\101"), "A");
}

TEST(MountTable, ParsesLinesAndRefusesMalformedOnes) {
  const auto entry = tm_::mount_entry("36 35 98:0 /mnt1 /mnt\\040x rw,noatime master:1 - ext3 /dev/root rw");
  EXPECT_EQ(entry.mount_point, "/mnt x");
  EXPECT_EQ(entry.filesystem, "ext3");
  EXPECT_EQ(tm_::mount_entry("1 2 3:4 / /m rw -  rest").filesystem, "");
  EXPECT_THROW(tm_::mount_entry("1 2 3:4 / /m rw"), std::invalid_argument);
  EXPECT_THROW(tm_::mount_entry("1 2 3:4 / - ext4"), std::invalid_argument);
  EXPECT_THROW(table(""), std::invalid_argument);
  EXPECT_EQ(table("1 2 3:4 / / rw - ext4 x\r\n2 1 3:5 / /a rw - xfs y\n").size(), 2u);
}

TEST(MountTable, FindsTheDeepestMountByWholeElements) {
  const auto entries = table(kContainerTable + "5 1 0:5 / /data/deep rw - xfs x rw\n");
  EXPECT_EQ(tm_::mount_containing_path(entries, "/data/deep/x")->filesystem, "xfs");
  // Same mount point twice: the first listed wins.
  EXPECT_EQ(tm_::mount_containing_path(entries, "/data/x")->filesystem, "ext4");
  EXPECT_EQ(tm_::mount_containing_path(entries, "/data/x")->mount_path, fs::path("/data"));
  // A shared text prefix is not containment.
  EXPECT_EQ(tm_::mount_containing_path(entries, "/data2/x")->mount_point, "/");
  EXPECT_EQ(tm_::root_mount(entries)->filesystem, "overlay");
  EXPECT_FALSE(tm_::mount_containing_path(table("1 0 0:1 / /only rw - ext4 x"), "/else"));
}

TEST(Persistence, DecidesByOperatingSystemContainerAndMounts) {
  const auto container_table = table(kContainerTable);
  const auto host_tmpfs_root = table("1 0 0:1 / / rw - tmpfs t\n2 1 0:2 / /home rw - ext4 x\n");
  const auto host_ext4_root = table("1 0 0:1 / / rw - ext4 r\n2 1 0:2 / /home rw - tmpfs x\n");
  const auto container_root_persistent = table("1 0 0:1 / / rw - ext4 r\n");
  struct Case {
    std::optional<OsKey> os;
    bool in_container;
    std::string app_dir;
    std::optional<std::vector<tm_::MountEntry>> entries;
    bool expected;
  };
  const Case cases[] = {
      {OsKey::linux_, false, "/home/u/.v", host_tmpfs_root, false},
      {OsKey::linux_, false, "/home/u/.v", host_ext4_root, true},  // the folder's own mount is not asked
      {OsKey::linux_, true, "/data/app", container_table, true},
      {OsKey::linux_, true, "/scratch/app", container_table, false},
      {OsKey::linux_, true, "/home/app", container_table, false},
      {OsKey::linux_, true, "/home/app", container_root_persistent, false},  // "/" is no separate mount
      {OsKey::linux_, false, "/home", std::nullopt, false},
      {OsKey::mac, true, "/x", std::nullopt, true},
      {OsKey::win, false, "C:/x", std::nullopt, true},
      {OsKey::win, true, "C:/x", std::nullopt, false},
      {std::nullopt, false, "/x", host_ext4_root, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tm_::persistence_likely(c.os, c.in_container, c.app_dir, c.entries), c.expected)
        << c.app_dir << " container=" << c.in_container;
  }
}

class ContainerSignals : public ::testing::Test {
 protected:
  void SetUp() override { clear_env({}); }
  void TearDown() override { cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt); }
  void clear_env(cfg::OverrideMap vars) {
    for (const char* name : {"container", "DOTNET_RUNNING_IN_CONTAINER", "CONTAINER_SANDBOX_MOUNT_POINT"})
      vars.try_emplace(name, std::nullopt);
    cfg::set_env_overrides(cfg::kProcessLayer, vars);
  }
  vx_test::TempDir root;
};

TEST_F(ContainerSignals, EachSignalAloneCounts) {
  const auto ext4 = table("1 0 0:1 / / rw - ext4 r");
  EXPECT_FALSE(tm_::container(ext4, root.path()));
  EXPECT_FALSE(tm_::container(std::nullopt, root.path()));
  EXPECT_TRUE(tm_::container(table("1 0 0:1 / / rw - overlay r"), root.path()));
  EXPECT_FALSE(tm_::container(table("1 0 0:1 / / rw - overlayfs r"), root.path()));
  for (const char* name : {"container", "DOTNET_RUNNING_IN_CONTAINER", "CONTAINER_SANDBOX_MOUNT_POINT"}) {
    clear_env({{name, ""}});
    EXPECT_TRUE(tm_::container(ext4, root.path())) << name;
  }
  clear_env({});
  root.write("proc/1/cgroup", "0::/init.scope\n");
  EXPECT_FALSE(tm_::container(ext4, root.path()));
  root.write("proc/1/cgroup", "0::/system.slice\n1:cpu:/KubePods/besteffort\n");
  EXPECT_TRUE(tm_::container(ext4, root.path()));
  vx_test::TempDir other;
  fs::create_directories(other.path() / ".dockerenv");
  EXPECT_TRUE(tm_::container(ext4, other.path()));
  vx_test::TempDir third;
  third.write("run/.containerenv", "");
  EXPECT_TRUE(tm_::container(ext4, third.path()));
}

TEST(DeviceIdChoice, MachineIdStoredIdGenerateOrUnknown) {
  EXPECT_FALSE(tm_::usable_machine_id(std::nullopt));
  for (const char* placeholder : {"", "  ", " Uninitialized\n", "00000000000000000000000000000000",
                                  "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF", "ffffffffffffffffffffffffffffffff"}) {
    EXPECT_FALSE(tm_::usable_machine_id(std::string(placeholder))) << placeholder;
  }
  EXPECT_TRUE(tm_::usable_machine_id(std::string(31, '0')));
  EXPECT_TRUE(tm_::usable_machine_id(std::string("3d1219c7c4c5404aaa1f6d2a48adfda4")));

  const std::string mid = "A1b2-C3d4";
  const auto digest = veltarion::features::event_tracking::anonymize_string(mid, std::nullopt);
  EXPECT_EQ(tm_::device_id_choice(" " + mid + "\n", std::nullopt, "stored", true), digest);
  EXPECT_NE(tm_::device_id_choice("a1b2-c3d4", std::nullopt, std::nullopt, false), digest);  // case is kept
  EXPECT_NE(tm_::device_id_choice(mid, "inst", std::nullopt, false), digest);
  EXPECT_EQ(tm_::device_id_choice("uninitialized", std::nullopt, "stored", true), "stored");
  EXPECT_EQ(tm_::device_id_choice(std::nullopt, std::nullopt, std::nullopt, true), std::nullopt);
  EXPECT_EQ(tm_::device_id_choice(std::nullopt, std::nullopt, std::nullopt, false), "unknown");
}

TEST(DeviceIdChoice, FixedMachineIdGivesAFrozenDeviceId) {
  // Changing the default suffix would give every device a new identity.
  EXPECT_EQ(tm_::device_id_choice("3d1219c7c4c5404aaa1f6d2a48adfda4", std::nullopt, std::nullopt, false),
            std::string("WHsgPFkLR9DU8xGucCpxm19JVlWgEzRW1L9rDA-M9Jc"));
}

class DeviceIdFiles : public ::testing::Test {
 protected:
  vx_test::TempDir home;
  fs::path app() const { return home.path() / "app"; }
  std::string resolve(std::optional<std::string> machine_id, bool persistent) const {
    return tm_::resolve_device_id(machine_id, std::nullopt, app(), [=] { return persistent; });
  }
  bool temp_files_left() const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(app(), ec)) {
      const auto name = e.path().filename().string();
      if (name.rfind("device-id-", 0) == 0) return true;
    }
    return false;
  }
};

TEST_F(DeviceIdFiles, UsableMachineIdLeavesTheStoredFileAlone) {
  home.write("app/device.id", "stored-id");
  EXPECT_EQ(resolve("3d1219c7c4c5404aaa1f6d2a48adfda4", true).size(), 43u);
  EXPECT_EQ(vx_test::read_file(app() / "device.id"), "stored-id");
}

TEST_F(DeviceIdFiles, StoredIdentifierIsTrimmed) {
  home.write("app/device.id", "  abc-stored \n");
  EXPECT_EQ(resolve("uninitialized", false), "abc-stored");
}

TEST_F(DeviceIdFiles, NotPersistentGivesUnknownAndWritesNothing) {
  EXPECT_EQ(resolve(std::nullopt, false), "unknown");
  EXPECT_FALSE(fs::exists(app()));
}

TEST_F(DeviceIdFiles, GeneratesAPrivateIdentifierWithoutLineEnd) {
  const auto id = resolve(std::nullopt, true);
  EXPECT_EQ(id.size(), 43u);
  EXPECT_EQ(vx_test::read_file(app() / "device.id"), id);
  struct stat st {};
  ASSERT_EQ(::stat((app() / "device.id").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_FALSE(temp_files_left());
  // Later runs read it back.
  EXPECT_EQ(resolve(std::nullopt, true), id);
}

TEST_F(DeviceIdFiles, BlankStoredFileIsReplaced) {
  home.write("app/device.id", "   \n");
  const auto id = resolve(std::nullopt, true);
  EXPECT_EQ(id.size(), 43u);
  EXPECT_EQ(vx_test::read_file(app() / "device.id"), id);
}

TEST_F(DeviceIdFiles, UnwritableFolderGivesUnknownWithAWarning) {
  fs::create_directories(app() / "device.id");  // the move onto a directory fails
  vx_test::LogCapture log;
  EXPECT_EQ(resolve(std::nullopt, true), "unknown");
  EXPECT_NE(log.text().find("Could not persist CLI device ID; using unknown identity"), std::string::npos);
  EXPECT_FALSE(temp_files_left());

  vx_test::TempDir other;
  other.write("file", "x");  // the folder lies below a file: it cannot be created
  EXPECT_EQ(tm_::resolve_device_id(std::nullopt, std::nullopt, other.path() / "file" / "app", [] { return true; }),
            "unknown");
}

TEST(DeviceId, IsKeptForTheProcess) {
  vx_test::TempDir home;  // should this run resolve first, a stored identifier lands here
  cfg::set_env_overrides(cfg::kProcessLayer, cfg::OverrideMap{{"VELTARION_HOME", home.path().string()}});
  const auto first = tm_::device_id();
  home.write("device.id", "changed");
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(tm_::device_id(), first);
  cfg::set_env_overrides(cfg::kProcessLayer, std::nullopt);
}

}  // namespace

namespace {

TEST(MacId, FirstUsableCardByIndex) {
  using Nic = tm_::NetInterface;
  const std::string card_a("\x0a\xff\x01\x02\x03\x04", 6);
  const std::string card_b("\x02\x00\x00\x00\x00\x01", 6);
  EXPECT_EQ(tm_::hw_address_to_string(card_a), "0a:ff:01:02:03:04");
  const std::vector<Nic> only_unusable = {{1, true, false, false, card_a},
                                          {2, false, true, false, card_a},
                                          {3, false, false, true, card_a},
                                          {4, false, false, false, std::nullopt}};
  EXPECT_EQ(tm_::mac_address(only_unusable), std::nullopt);
  EXPECT_EQ(tm_::mac_address({{7, false, false, false, card_a}, {3, false, false, false, card_b}}),
            "02:00:00:00:00:01");
  EXPECT_EQ(tm_::mac_address({{1, false, false, false, std::string("\xac\xde\x48\x00\x11\x22", 6)},
                              {2, false, false, false, std::string(6, '\xff')},
                              {5, false, false, false, card_a}}),
            "0a:ff:01:02:03:04");
  EXPECT_EQ(tm_::mac_id_from_address(std::nullopt), std::nullopt);
  // MD5 of the address text, 32 lower-case digits.
  EXPECT_EQ(tm_::mac_id_from_address("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(tm_::mac_id(), tm_::mac_id());
}

}  // namespace
