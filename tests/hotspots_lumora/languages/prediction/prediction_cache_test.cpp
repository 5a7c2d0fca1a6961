// The saved prediction state in its folder: a save writes each grammar's file owner-only, in a
// folder it makes owner-only, and takes away the files that grammar has under other
// fingerprints (older builds), and nothing else.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "support/java_sources.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace fs = std::filesystem;

namespace {

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder)) out.insert(entry.path().filename().string());
  return out;
}

fs::perms permissions_of(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST(PredictionSnapshotFiles, ASaveKeepsOnlyThisBuildsFileOfEachGrammarAndOnlyForItsOwner) {
  vx_test::TempDir dir("vx-prediction-state");
  const fs::path folder = dir.path() / "ide" / "prediction-state";
  const std::string other_build = "JavaMicro-0123456789abcdef.bin";
  // Another build's file of the grammar, with the files beside it; and files that are no file of
  // that grammar: another grammar's whose name begins alike, and one of another form.
  const std::set<std::string> kept = {"JavaMicroNesting-0123456789abcdef.bin", "JavaMicro-notes.txt"};
  // Made by the save: the folders too.
  hl::keep_prediction_snapshots_in(folder);
  struct Reset {
    ~Reset() { hl::keep_prediction_snapshots_in(std::nullopt); }
  } reset;
  hl::find_parser_row(".java")->parse_function->parse("A.java", vx_test::java_class("A", 3), nullptr);
  ASSERT_GT(hl::save_grown_prediction_snapshots(), 0u);
  for (const fs::path& made : {dir.path() / "ide", folder})
    EXPECT_EQ(permissions_of(made), fs::perms::owner_all) << made;
  for (const auto& name : names_in(folder))
    EXPECT_EQ(permissions_of(folder / name), fs::perms::owner_read | fs::perms::owner_write) << name;

  for (const std::string& name : {other_build, other_build + ".lock", other_build + ".tmp"})
    std::ofstream(folder / name) << "old";
  for (const std::string& name : kept) std::ofstream(folder / name) << "kept";
  // What grows the grammar's states has it saved again.
  hl::find_parser_row(".java")->parse_function->parse(
      "B.java", "enum E { X, Y; int f() { return 1; } }\ninterface I { default void g() { for (;;) {} } }\n", nullptr);
  ASSERT_GT(hl::save_grown_prediction_snapshots(), 0u);
  const std::set<std::string> now = names_in(folder);
  for (const std::string& name : {other_build, other_build + ".lock", other_build + ".tmp"})
    EXPECT_FALSE(now.contains(name)) << name << " of another build is left";
  for (const std::string& name : kept) EXPECT_TRUE(now.contains(name)) << name;
  std::size_t own = 0;
  for (const auto& name : now) own += name.rfind("JavaMicro-", 0) == 0 && name.ends_with(".bin");
  EXPECT_EQ(own, 1u) << "this build's file of the grammar";
}

}  // namespace
