// Repository content, trees, and files at revisions, against a real history.
#include "tidemark/mining/content.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "history_fixture.hpp"
#include "veltarion/devtools/errors.hpp"

namespace tidemark::mining::vcs {
namespace {

using vx_git_test::History;

TEST_F(History, RepositoryContentListsTrackedFilesQuotedOrDecoded) {
  const ContentResult raw = repository_content("git", false, repo);
  ASSERT_TRUE(raw.success);
  // By default git puts a non-ASCII name in quotes and writes its bytes in octal: \303\274 stands
  // for C3 BC, the UTF-8 form of the letter.
  EXPECT_EQ(raw.paths, (std::vector<std::string>{"bin.dat", "gone.txt", "side.txt", "src/b.txt", "with blank.txt",
                                                 "\"\\303\\274.txt\""}));
  const ContentResult decoded = repository_content("git", true, repo);
  ASSERT_TRUE(decoded.success);
  EXPECT_EQ(decoded.paths.back(), "\xC3\xBC.txt");
  // Decoding changes just the quoted entry; plain names, even those with a blank, are the same in
  // both forms.
  EXPECT_EQ(std::vector<std::string>(decoded.paths.begin(), decoded.paths.end() - 1),
            std::vector<std::string>(raw.paths.begin(), raw.paths.end() - 1));
}

TEST_F(History, RepositoryContentOfAnEmptyRepositoryAndOfNoRepository) {
  const ContentResult empty = repository_content("git", true, init("empty"));
  EXPECT_TRUE(empty.success);
  // A repository without files is a success holding one empty path, so callers must not take the
  // size as a file count.
  EXPECT_EQ(empty.paths, std::vector<std::string>{""});
  fs::create_directories(tmp_.path() / "plain");
  // Git also searches the parent directories, so this case needs a temporary directory that lies
  // outside every repository.
  const ContentResult none = repository_content("git", true, tmp_.path() / "plain");
  EXPECT_FALSE(none.success);
  EXPECT_NE(none.error.find("not a git repository"), std::string::npos) << none.error;
}

TEST_F(History, APathWithALineBreakIsOneQuotedEntryNeverTwo) {
  write(repo, "line\nbreak.txt", "x\n");
  commit(repo, "odd name", "2024-04-01T00:00:00+00:00");
  const ContentResult raw = repository_content("git", false, repo);
  // In the raw form the line break is a backslash and an n, so the listing can be split at line
  // ends without cutting the name.
  EXPECT_EQ(std::count(raw.paths.begin(), raw.paths.end(), "\"line\\nbreak.txt\""), 1);
  const ContentResult decoded = repository_content("git", true, repo);
  // Equal sizes show that names are decoded after the split. Decoding first would put a real line
  // feed in the text and turn one path into two.
  EXPECT_EQ(decoded.paths.size(), raw.paths.size());
  EXPECT_EQ(std::count(decoded.paths.begin(), decoded.paths.end(), "line\nbreak.txt"), 1);
  // Reading takes the decoded name, not the quoted form of the raw listing.
  EXPECT_EQ(show_file_version_at_revision("git", repo, {"HEAD", "line\nbreak.txt"}), (ShowResult{true, "x\n"}));
  EXPECT_EQ(historic_sha_of("git", repo, {"HEAD", "line\nbreak.txt"}), rev_parse(repo, "HEAD:line\nbreak.txt"));
}

TEST_F(History, LsTreeListsEveryFileRecursivelyWithWholePaths) {
  const auto entries = ls_tree("git", repo, c2);
  std::vector<std::string> files;
  for (const auto& e : entries) {
    // A missing name shows up as "?" in the comparison below instead of ending the loop with an
    // exception.
    files.push_back(e.file.value_or("?"));
    EXPECT_EQ(e.type, "blob");
    EXPECT_EQ(e.mode->size(), 6u);
    // A SHA-1 object id is 40 hex digits, so the id is the full one and not shortened.
    EXPECT_EQ(e.object->size(), 40u);
  }
  // Directories do not appear as entries of their own, and the non-ASCII name stays quoted, since
  // no decoding takes place here.
  EXPECT_EQ(files, (std::vector<std::string>{"bin.dat", "gone.txt", "src/a.txt", "with blank.txt", "\"\\303\\274.txt\""}));
  EXPECT_THROW(ls_tree("git", repo, "no-such-tree"), GitFailure);
}

TEST(TreeEntries, LineFormsAndSymbolicBranches) {
  // The path is set off by a tab, so its own blanks do not split it.
  EXPECT_EQ(formatted_tree_object("100644 blob abc\tdir/a b.txt"),
            (TreeEntry{"100644", "blob", "abc", "dir/a b.txt"}));
  // Fields the line lacks become nullopt rather than empty strings.
  EXPECT_EQ(formatted_tree_object("100644 blob"), (TreeEntry{"100644", "blob", std::nullopt, std::nullopt}));
  // The arrow counts only with blanks around it; "a->b" is an ordinary branch name and is kept.
  EXPECT_EQ(remove_symbolic_links({"remotes/origin/HEAD -> origin/main", "a->b", "main"}),
            (std::vector<std::string>{"a->b", "main"}));
}

TEST_F(History, ShowReadsAFileAtEachRevisionAndFailsWithGitsTextWhereItIsAbsent) {
  EXPECT_EQ(show_file_version_at_revision("git", repo, {c1, "gone.txt"}), (ShowResult{true, "g\n"}));
  // The file is gone at c3. The same value field that carries content on success now carries git's
  // error text, so success must be checked first.
  const ShowResult deleted = show_file_version_at_revision("git", repo, {c3, "gone.txt"});
  EXPECT_FALSE(deleted.success);
  EXPECT_NE(deleted.value.find("gone.txt"), std::string::npos) << deleted.value;
  EXPECT_EQ(show_file_version_at_revision("git", repo, {c4, "gone.txt"}), (ShowResult{true, "back\nagain\n"}));
  EXPECT_FALSE(show_file_version_at_revision("git", repo, {"nope", "gone.txt"}).success);
  // Non-ASCII and blank-holding paths are single arguments, never re-split.
  EXPECT_EQ(show_file_version_at_revision("git", repo, {"HEAD", "\xC3\xBC.txt"}).value, "u\n");
  EXPECT_EQ(show_file_version_at_revision("git", repo, {"HEAD", "with blank.txt"}).value, "b\n");
  const ShowLinesResult lines = lazy_show_file_version_at_revision("git", repo, {c2, "src/a.txt"});
  EXPECT_TRUE(lines.success);
  EXPECT_EQ(lines.lines, (std::vector<std::string>{"one", "TWO", "three"}));
}

TEST_F(History, RevisionsThatGitWouldReadAsOptionsOrThatBreakLinesAreRefused) {
  // The explicit length keeps the NUL inside the string; built from the literal alone, it would
  // end after "HE".
  const std::vector<std::string> refused{"--output=/tmp/x", "-p", "HEAD\nx", std::string("HE\0AD", 5), "a\rb"};
  for (const auto& rev : refused) {
    // These revisions raise an exception, whereas a well-formed but unknown one such as "nope"
    // comes back as a failure value.
    EXPECT_THROW(show_file_version_at_revision("git", repo, {rev, "gone.txt"}), veltarion::devtools::UserFacingError)
        << rev;
  }
  EXPECT_THROW(show_object("git", repo, "--textconv"), veltarion::devtools::UserFacingError);
}

TEST_F(History, ObjectIdsAndObjects) {
  const auto sha = historic_sha_of("git", repo, {c4, "gone.txt"});
  ASSERT_TRUE(sha);
  EXPECT_EQ(*sha, rev_parse(repo, c4 + ":gone.txt"));
  // A path absent at that revision has no object id, and this is reported as nullopt instead of an
  // exception.
  EXPECT_EQ(historic_sha_of("git", repo, {c3, "gone.txt"}), std::nullopt);
  EXPECT_EQ(show_object("git", repo, *sha), (ShowResult{true, "back\nagain\n"}));
  EXPECT_FALSE(show_object("git", repo, "0000000000000000000000000000000000000000").success);
}

TEST(ContentLines, SplitAtLineFeedsAndCarriageReturnLineFeeds) {
  // Empty pieces at the end are dropped, so "\n" gives no lines, yet a text without any line break
  // is returned whole, so "" gives one empty line. A lone carriage return does not split.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
      {"a\nb\n", {"a", "b"}}, {"a\r\nb", {"a", "b"}}, {"", {""}}, {"\n", {}}, {"a\n\n\n", {"a"}}, {"a\rb", {"a\rb"}},
  };
  for (const auto& [text, lines] : cases) EXPECT_EQ(content_lines(text), lines) << text;
}

TEST_F(History, LineCountAtARevision) {
  write(repo, "empty.txt", "");
  write(repo, "lf.txt", "\n");
  const std::string c = commit(repo, "counts", "2024-04-01T00:00:00+00:00");
  // The count is the number of content lines, so the empty file counts 1 and the file holding just
  // a line feed counts 0.
  EXPECT_EQ(loc_in_rev("git", repo, c, "empty.txt"), 1u);
  EXPECT_EQ(loc_in_rev("git", repo, c, "lf.txt"), 0u);
  EXPECT_EQ(loc_in_rev("git", repo, c, "src/b.txt"), 3u);
  // Nullopt means the file does not exist at that revision, which a count of 0 would not tell.
  EXPECT_EQ(loc_in_rev("git", repo, c3, "gone.txt"), std::nullopt);
}

TEST_F(History, FileVersionsFollowRenamesOldestFirstWithUtcDays) {
  // The start date lies before the first commit, so the whole history is covered, across the
  // rename in c3.
  const auto versions = historic_file_versions_metadata("git", repo, "2024-01-01", "src/b.txt");
  ASSERT_EQ(versions.size(), 3u);
  // 23:30 at -02:00 on 5 March is 6 March in UTC.
  EXPECT_EQ(versions[0], (VersionRecord{"2024-03-06", shorten(c1), "Test", "test@example.com", "src/a.txt"}));
  // Each record holds the path the file had at that revision, and it is this path that makes the
  // version readable later.
  EXPECT_EQ(versions[1].name, "src/a.txt");
  EXPECT_EQ(versions[1].date, "2024-03-07");
  EXPECT_EQ(versions[2].name, "src/b.txt");
  EXPECT_EQ(versions[2].rev, shorten(c3));

  // The record's rev and name are enough to read the old content, although the file has since
  // moved.
  const auto read = historic_file_version_of("git", repo, versions[1]);
  EXPECT_TRUE(read.success);
  EXPECT_EQ(read.content, "one\nTWO\nthree\n");
  EXPECT_EQ(lazy_historic_file_version("git", repo, versions[1]).content_lines,
            (std::vector<std::string>{"one", "TWO", "three"}));
  // A version whose file cannot be read is a failure value, never an exception.
  VersionRecord missing = versions[0];
  missing.name = "nowhere.txt";
  const auto failed = historic_file_version_of("git", repo, missing);
  EXPECT_FALSE(failed.success);
  EXPECT_EQ(failed.name, "nowhere.txt");
  // The failure keeps the record's revision, name and date, so the caller still knows which
  // version could not be read.
  EXPECT_EQ(failed.rev, versions[0].rev);
  EXPECT_EQ(failed.date, "2024-03-06");
  EXPECT_FALSE(failed.error.empty());
}

TEST_F(History, VersionsWithContentReadEachVersionOnFirstUse) {
  const auto seq = historic_file_versions_with_metadata("git", repo, "2024-01-01", "gone.txt");
  // Added, deleted, added again: the deletion's version cannot be read and is a failure value.
  ASSERT_EQ(seq.size(), 3u);
  // Listing the versions reads no content; reading the last one leaves the first untouched as
  // well.
  EXPECT_FALSE(seq.realised(0));
  EXPECT_EQ(seq.at(2).content, "back\nagain\n");
  EXPECT_FALSE(seq.realised(0));
  EXPECT_EQ(seq.at(0).content, "g\n");
  EXPECT_FALSE(seq.at(1).success);
  EXPECT_EQ(seq.at(1).rev, shorten(c3));
  fs::create_directories(tmp_.path() / "plain");
  // A failed listing throws, because there is no version yet to attach the failure to.
  EXPECT_THROW(historic_file_versions_metadata("git", tmp_.path() / "plain", "2024-01-01", "x"), GitFailure);
}

}  // namespace
}  // namespace tidemark::mining::vcs
