// Code ownership: mining code-owners files into the owners document and looking owners up.
#include "veltarion/code_ownership/ownership.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::code_ownership::ownership {
namespace {

namespace fs = std::filesystem;
using Owners = std::vector<std::string>;
constexpr const char* kDocument = "code-ownership-per-repo.json";

TEST(CodeOwnership, PatternsBecomeGlobs) {
  struct Case {
    const char* pattern;
    const char* glob;
  };
  for (const Case& c : std::vector<Case>{{"/my/path/", "/my/path/**"},
                                         {"docs/", "**/docs/**"},
                                         {"*", "**"},
                                         {"*.js", "**/*.js"},
                                         {"**/build", "**/build"},
                                         {"/README.md", "/README.md"},
                                         {"my\\ dir/\\#1", "**/my dir/#1"},
                                         {"\\#x", "**/#x"}}) {
    EXPECT_EQ(codeowners_to_valid_glob(c.pattern), c.glob) << c.pattern;
  }
  EXPECT_TRUE(git_attributes_file("repo/.gitattributes"));
  EXPECT_FALSE(git_attributes_file("repo/.GitAttributes"));
}

// A project of repositories in a temporary folder, with its analysis results beside them.
struct Project {
  vx_test::TempDir dir;
  Context context;
  std::vector<std::string> roots;
  Project() {
    const fs::path results = dir.path() / "results";
    fs::create_directories(results);
    context.analysis_path_fn = [results](const std::string& name) { return results / name; };
  }
  std::string repo(const std::string& relative) {
    const fs::path root = dir.path() / relative;
    fs::create_directories(root);
    roots.push_back(root.string());
    return root.string();
  }
  void file(const std::string& relative, const std::string& content) const { dir.write(relative, content); }
  util::Value settings(const std::vector<std::string>& candidates) const {
    std::vector<util::Value> paths(roots.begin(), roots.end());
    std::vector<util::Value> names(candidates.begin(), candidates.end());
    return util::Value::map({{util::Value::keyword("repo-paths"), util::Value::vector(std::move(paths))},
                             {util::Value::keyword("code-ownership-source-file-names"), util::Value::vector(std::move(names))}});
  }
  bool document_written() const { return fs::exists(context.analysis_path_fn(kDocument)); }
  CompiledOwners mine(const std::vector<std::string>& candidates) const {
    mine_from_text_files(settings(candidates), context, kDocument);
    return read_parsed_owners(context, kDocument);
  }
};

TEST(CodeOwnership, TheLastMatchingRowWinsExceptInGitAttributes) {
  Project p;
  p.repo("shop");
  p.file("shop/CODEOWNERS", "* @all\n/docs/ @docs\n");
  p.repo("web");
  p.file("web/CODEOWNERS", "/docs/ @docs\n* @all\n");
  p.repo("api");
  p.file("api/.gitattributes", "* owners=@all\n/docs/ owners=@docs\n");
  const auto owners = p.mine({"CODEOWNERS", ".gitattributes"});
  EXPECT_EQ(ownership_of(owners, "shop/docs/a.md"), Owners{"@docs"});
  EXPECT_EQ(ownership_of(owners, "shop/src/a.c"), Owners{"@all"});
  EXPECT_EQ(ownership_of(owners, "web/docs/a.md"), Owners{"@all"});
  EXPECT_EQ(ownership_of(owners, "api/docs/a.md"), Owners{"@all"});
  // The document keeps the stored order: reversed, but for the gitattributes file.
  const auto document = util::read(p.context.analysis_path_fn(kDocument));
  EXPECT_EQ(document.at("shop")[0].at("pattern"), "/docs/**");
  EXPECT_EQ(document.at("api")[0].at("pattern"), "**");
}

TEST(CodeOwnership, AnchoredAndFloatingDirectoriesAndEscapedBlanks) {
  Project p;
  p.repo("shop");
  p.file("shop/CODEOWNERS", "/docs/ @root-docs\nlib/ @libs\nmy\\ dir/ @spaced\n");
  const auto owners = p.mine({"CODEOWNERS"});
  EXPECT_EQ(ownership_of(owners, "shop/docs/a/b.md"), Owners{"@root-docs"});
  EXPECT_EQ(ownership_of(owners, "shop/src/docs/b.md"), Owners{});
  EXPECT_EQ(ownership_of(owners, "shop/lib/x.c"), Owners{"@libs"});
  EXPECT_EQ(ownership_of(owners, "shop/src/lib/x.c"), Owners{"@libs"});
  EXPECT_EQ(ownership_of(owners, "shop/my dir/x.c"), Owners{"@spaced"});
  EXPECT_EQ(ownership_of(owners, "other/lib/x.c"), Owners{});
}

TEST(CodeOwnership, CandidatesInOrderAndRepositoriesWithout) {
  Project p;
  p.repo("shop");
  p.file("shop/docs/CODEOWNERS", "* @second\n");
  p.repo("web");  // no ownership file
  p.repo("both");
  p.file("both/CODEOWNERS", "* @first\n");
  p.file("both/docs/CODEOWNERS", "* @second\n");
  const auto owners = p.mine({"CODEOWNERS", "docs/CODEOWNERS"});
  EXPECT_EQ(ownership_of(owners, "shop/a.c"), Owners{"@second"});
  EXPECT_EQ(ownership_of(owners, "both/a.c"), Owners{"@first"});
  EXPECT_EQ(owners.size(), 2U);
  EXPECT_FALSE(owners.contains("web"));
}

TEST(CodeOwnership, NothingWithoutCandidatesAndTheLaterRepositoryOfOneNameWins) {
  Project p;
  p.repo("a/shop");
  p.file("a/shop/CODEOWNERS", "* @a\n");
  p.mine({});
  EXPECT_FALSE(p.document_written());
  EXPECT_TRUE(read_parsed_owners(p.context, kDocument).empty());
  EXPECT_EQ(ownership_of(read_parsed_owners(p.context, kDocument), "shop/x.c"), Owners{});
  p.repo("b/shop");
  p.file("b/shop/CODEOWNERS", "* @b\n");
  EXPECT_EQ(ownership_of(p.mine({"CODEOWNERS"}), "shop/x.c"), Owners{"@b"});
}

TEST(CodeOwnership, ACandidateOutsideTheRepositoryDisablesOwnership) {
  Project p;
  p.repo("shop");
  p.file("shop/CODEOWNERS", "* @inside\n");
  p.file("elsewhere/CODEOWNERS", "* @outside\n");
  // A climbing name that exists fails the whole mining; one that names nothing is skipped.
  p.mine({"../elsewhere/CODEOWNERS", "CODEOWNERS"});
  EXPECT_FALSE(p.document_written());
  EXPECT_EQ(ownership_of(p.mine({"../nowhere/CODEOWNERS", "CODEOWNERS"}), "shop/a.c"), Owners{"@inside"});
  // So does a link inside the repository that points out of it.
  Project q;
  q.repo("shop");
  q.file("elsewhere/CODEOWNERS", "* @outside\n");
  fs::create_symlink(q.dir.path() / "elsewhere" / "CODEOWNERS", q.dir.path() / "shop" / "CODEOWNERS");
  q.mine({"CODEOWNERS"});
  EXPECT_FALSE(q.document_written());
}

TEST(CodeOwnership, AFileThatFailsToParseIsReportedAndWritesNoDocument) {
  Project p;
  p.repo("good");
  p.file("good/CODEOWNERS", "* @good\n");
  p.repo("bad");
  p.file("bad/CODEOWNERS", std::string(1200, '{'));
  p.mine({"CODEOWNERS"});
  EXPECT_FALSE(p.document_written());
  const auto reported = errors::reporting_policy::reported_errors(p.context.analysis_path_fn);
  ASSERT_EQ(reported.size(), 1U) << reported.dump();
  const std::string file = (p.dir.path() / "bad" / "CODEOWNERS").string();
  EXPECT_EQ(reported[0].at("description"), "Code Ownership: failed to parse the file " + file);
  EXPECT_EQ(reported[0].at("remedy"),
            "Report this to Veltarion. Include a slice of the " + file + " content to help us diagnose the error.");
  EXPECT_EQ(reported[0].at("category"), "WARNING");
  try {
    parse_ownership_from(p.context, file, std::string(1200, '{'));
    ADD_FAILURE();
  } catch (const hotspots_lumora::languages::ParseException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Code Ownership: failed to parse " + file + "; cause: ", 0), 0U) << e.what();
  }
}

}  // namespace
}  // namespace veltarion::code_ownership::ownership
