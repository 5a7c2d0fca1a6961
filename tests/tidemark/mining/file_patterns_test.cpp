/*
 * Pins down how path text is cut, scoped and matched, from segment helpers up to predicates built
 * from a user's glob option. An option is split at ";" into globs, and a predicate accepts a path
 * when one of them matches, either the whole path or just the file name. A scoped path carries a
 * repository name as its first segment, which add_repo_name and scoper_from put on and de_scope
 * takes off. The tests share no state, and the larger ones are tables, so a new edge case is one
 * more row.
 */
#include "tidemark/mining/file_patterns.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace fp = tidemark::mining;

namespace {

TEST(FilePatterns, PathTexts) {
  // All repeats are trimmed, but at one end only.
  EXPECT_EQ(fp::trimr_ch("//a//", '/'), "//a");
  EXPECT_EQ(fp::triml_ch("//a//", '/'), "a//");
  EXPECT_EQ(fp::trimr_ch("///", '/'), "");
  EXPECT_EQ(fp::first_segment("a/b/c"), "a");
  EXPECT_EQ(fp::first_segment("/a/b"), "a");
  EXPECT_EQ(fp::first_segment("abc"), "abc");
  EXPECT_EQ(fp::final_segment("a/b/c.txt"), "c.txt");
  EXPECT_EQ(fp::final_segment("a/b/"), "b");
  // An empty path stands for the current directory, so the expected name depends on where the test
  // runs.
  EXPECT_EQ(fp::final_segment(""), std::filesystem::current_path().filename().string());
  EXPECT_EQ(fp::final_segment("/"), "");
  EXPECT_EQ(fp::final_segment("c.txt"), "c.txt");
  EXPECT_EQ(fp::final_segment("./"), ".");
  EXPECT_EQ(fp::final_segment("a//b//"), "b");
  EXPECT_EQ(fp::final_segment("/x/y.py"), "y.py");
  EXPECT_EQ(fp::except_final_segment("a/b/c/"), "a/b");
  EXPECT_EQ(fp::except_final_segment("abc"), "");
  EXPECT_EQ(fp::except_final_segment("/abc"), "");
}

TEST(FilePatterns, ExtensionOf) {
  // The extension starts at the last dot of the whole text and is lowercased. Slashes are not
  // looked at, so "dir.x/file" gives ".x/file"; pass a file name to get a real extension.
  const std::pair<const char*, const char*> cases[] = {
      {"Makefile", ""},        {"a.B", ".b"},        {".gitignore", ".gitignore"},
      {"dir.x/file", ".x/file"}, {"archive.tar.gz", ".gz"}, {"app.min.js", ".js"},
      {"Main.JAVA", ".java"},  {"name.", "."},
  };
  for (const auto& [name, ext] : cases) EXPECT_EQ(fp::extension_of(name), ext) << name;
}

TEST(FilePatterns, ScopesRoundTrip) {
  EXPECT_EQ(fp::add_repo_name("repo", "src/a.c"), "repo/src/a.c");
  // The parts are joined as they are, so a leading slash in the path is doubled.
  EXPECT_EQ(fp::add_repo_name("repo", "/a.c"), "repo//a.c");
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(fp::de_scope("repo/src/a.c"), (P{"repo", "src/a.c"}));
  EXPECT_EQ(fp::de_scope("a.c"), (P{"", "a.c"}));
  // The split is at the first slash, so a leading slash gives an empty scope. The result equals
  // that for "x", and the slash cannot be restored.
  EXPECT_EQ(fp::de_scope("/x"), (P{"", "x"}));
  EXPECT_EQ(fp::de_scope("repo/"), (P{"repo", ""}));
  EXPECT_EQ(fp::scoper_from("repo")("src/a.c"), "repo/src/a.c");
  EXPECT_EQ(fp::scoper_from(std::nullopt)("src/a.c"), "src/a.c");
}

TEST(FilePatterns, RepoLookups) {
  auto exact = fp::make_scope_to_repo_lookup({"/a/x", "/b/x", "/c/y"});
  // Keys are the last path segments, and on a duplicate the later entry wins.
  EXPECT_EQ(exact.at("x"), "/b/x");
  EXPECT_EQ(exact.at("y"), "/c/y");
  EXPECT_FALSE(exact.count("X"));

  auto loose = fp::make_case_insensitive_repo_lookup({"/work/My-Repo.git", "/work/with space"});
  // The name asked for is lowercased and its blanks become hyphens, so "my repo" finds the key
  // "my-repo", made without the ".git" ending.
  for (const char* name : {"my repo", "MY-REPO", "My-Repo"}) {
    EXPECT_EQ(loose(name), "/work/My-Repo.git") << name;
  }
  EXPECT_FALSE(loose("with space"));  // keys are not treated like the names asked for
  EXPECT_FALSE(loose("other"));
}

TEST(FilePatterns, UserOptionToPatterns) {
  using V = std::vector<std::string>;
  EXPECT_EQ(fp::user_option_to_patterns("a;b"), (V{"a", "b"}));
  // Empty parts are dropped at the end but kept in the middle, and blanks are never trimmed.
  EXPECT_EQ(fp::user_option_to_patterns("a;;b;;"), (V{"a", "", "b"}));
  EXPECT_EQ(fp::user_option_to_patterns(""), (V{""}));
  EXPECT_EQ(fp::user_option_to_patterns(";"), V{});
  EXPECT_EQ(fp::user_option_to_patterns("*.c; *.h"), (V{"*.c", " *.h"}));
}

TEST(FilePatterns, GlobPredicates) {
  struct Case {
    std::optional<std::string> expression;
    bool file_only;
    const char* path;
    bool matches;
  };
  const Case cases[] = {
      {"src/**/*.c", false, "src/a.c", true},
      {"src/**/*.c", false, "src/x/y/a.c", true},
      {"src/**/*.c", false, "lib/a.c", false},
      {"src/**/*.c", false, "src/a.h", false},
      {"*.c", false, "src/a.c", false},  // "*" does not cross "/"
      {"*.c", true, "src/a.c", true},
      {"*.c;*.h", true, "src/x/a.h", true},
      {"*.c;*.h", true, "src/x/a.cpp", false},
      {"*.c; *.h", true, "src/x/a.h", false},  // the second glob begins with a space
      {"*.JAVA", true, "A.java", false},
      {"**/test/**", false, "test/a", true},
      {"**/test/**", false, "x/test/b/c", true},
      {"**/test/**", false, "test", false},
      {"", false, "a", false},
      {";", false, "a", false},
      {"", false, "", true},
      {"repo/**", false, "repo/src/a.c", true},  // the scope is the virtual root
      {"src/**", false, "repo/src/a.c", false},
  };
  for (const auto& c : cases) {
    // The second argument is the answer given when there is no expression; each row here has one,
    // so it plays no part.
    auto pred = c.file_only ? fp::file_glob_pred(c.expression, false)
                            : fp::path_glob_pred(c.expression, false);
    EXPECT_EQ(pred(c.path), c.matches) << *c.expression << " = " << c.path;
  }
  EXPECT_TRUE(fp::path_glob_pred(std::nullopt, true)("anything"));
  EXPECT_FALSE(fp::file_glob_pred(std::nullopt, false)("anything"));
  // A malformed glob throws while the predicate is being built, before any path is tested.
  EXPECT_THROW(fp::path_glob_pred("src/[a-", false), veltarion::util::PatternSyntaxError);
}

TEST(FilePatterns, Validations) {
  EXPECT_TRUE(fp::valid_globs("src/**/*.c;*.h"));
  EXPECT_FALSE(fp::valid_globs("src/[a-"));
  // Nested brace groups are not valid glob syntax.
  EXPECT_FALSE(fp::valid_globs("a{b{c}}"));
  EXPECT_FALSE(fp::valid_globs(std::nullopt));
  EXPECT_TRUE(fp::valid_file_extension_globs("*.js;*.ts"));
  EXPECT_TRUE(fp::valid_file_extension_globs("*.test.ts"));
  EXPECT_TRUE(fp::valid_file_extension_globs(""));
  // One bad entry makes the whole option invalid: an extension glob may not contain a slash.
  EXPECT_FALSE(fp::valid_file_extension_globs("*.js;src/*.ts"));
  EXPECT_FALSE(fp::valid_file_extension_globs("*.*"));
  EXPECT_FALSE(fp::valid_file_extension_globs("a.js"));
  // An absent option is invalid, although an empty one is accepted.
  EXPECT_FALSE(fp::valid_file_extension_globs(std::nullopt));
}

}  // namespace
