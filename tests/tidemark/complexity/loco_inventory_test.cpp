/*
 * Builds small git repositories and loose files, then checks which files the line inventory lists
 * and how their lines are counted. The repository tests write files, stage them with add_all and
 * only then ask for the inventory, which sorts them into known and ignored rows. A known row
 * carries language, name, then blank, comment and code lines, the same order LineCounts uses. The
 * LocoFiles tests skip git and call the per-file counter and the file filter directly.
 */
#include "tidemark/complexity/loco_inventory.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"
#include "tidemark/complexity/repo_fixture.hpp"

namespace tc = tidemark::complexity;
namespace fs = std::filesystem;

namespace {

using vx_loco_test::Repo;
using vx_loco_test::code_lines;

using Rows = std::vector<tc::FileRow>;

TEST_F(Repo, EmptyListingGivesEmptyInventory) {
  auto inv = tc::filtered_stats_for(dir(), options());
  EXPECT_TRUE(inv.known.empty());
  EXPECT_TRUE(inv.ignored.empty());
}

TEST_F(Repo, RowsAreSortedByCodeLinesThenLowerCasedName) {
  // a.py and B.py tie on 10 code lines, and plain byte order would put B first, so the tie shows
  // the lower-casing.
  write("src/B.py", code_lines(10));
  write("src/a.py", code_lines(10));
  write("big.py", "# c\n\n" + code_lines(12));
  write("logo.png", "\x89PNG");
  write(".editorconfig", "root = true\n");
  write("notes.unknownext", "some text\n");
  add_all();
  auto inv = tc::filtered_stats_for(dir(), options());
  EXPECT_EQ(inv.known, (Rows{{"Python", "repo/big.py", 1, 1, 12},
                             {"Python", "repo/src/a.py", 0, 0, 10},
                             {"Python", "repo/src/B.py", 0, 0, 10}}));
  // The image and the dot file appear in neither list; only a file of unknown type becomes an
  // Ignored row, under its bare file name and with zero counts.
  EXPECT_EQ(inv.ignored, (Rows{{"Ignored", "notes.unknownext", 0, 0, 0}}));
}

TEST_F(Repo, WithoutScopeNamesAreRepositoryRelative) {
  write("src/a.c", "int a;\n");
  add_all();
  auto o = options();
  // The scope is what puts "repo/" before the names in the other tests.
  o.parsed_entity_namespace.reset();
  EXPECT_EQ(tc::filtered_stats_for(dir(), o).known, (Rows{{"C", "src/a.c", 0, 0, 1}}));
}

TEST_F(Repo, TextDetectionCountsUnknownTextFiles) {
  write("notes.unknownext", "one\n\ntwo\n");
  // The explicit length of 8 keeps the NUL bytes; built from the literal alone, the string would
  // end before the first one.
  write("blob.unknownbin", std::string("\x00\x01\x02\xff\xfe\x00\x00\x10", 8) + std::string(200, '\0'));
  add_all();
  auto o = options();
  o.auto_detect_text_files = true;
  auto inv = tc::filtered_stats_for(dir(), o);
  // With detection on, a text file of unknown type takes its extension as its language.
  EXPECT_EQ(inv.known, (Rows{{".unknownext", "repo/notes.unknownext", 1, 0, 2}}));
  EXPECT_EQ(inv.ignored, (Rows{{"Ignored", "blob.unknownbin", 0, 0, 0}}));
  EXPECT_EQ(tc::text_file(dir() / "notes.unknownext"), true);
  EXPECT_EQ(tc::text_file(dir() / "blob.unknownbin"), false);
}

TEST_F(Repo, IncludeExcludeAndExcludedFileFilters) {
  write("src/a.c", "int a;\n");
  write("src/gen/b.c", "int b;\n");
  write("test/t.c", "int t;\n");
  write("notes.unknownext", "x\n");
  add_all();
  auto o = options();
  // Patterns are matched against the name with its "repo/" prefix. gen/b.c matches both patterns,
  // and the exclusion wins.
  o.patterns_to_include = "repo/src/**";
  o.patterns_to_exclude = "repo/**/gen/**";
  EXPECT_EQ(tc::filtered_stats_for(dir(), o).known, (Rows{{"C", "repo/src/a.c", 0, 0, 1}}));

  auto e = options();
  // Known rows are tested by their prefixed name, so "repo/test/t.c" drops t.c, and src/a.c and
  // src/gen/b.c remain.
  e.excluded_file = [](const std::string& name) { return name == "notes.unknownext" || name == "repo/test/t.c"; };
  auto inv = tc::filtered_stats_for(dir(), e);
  EXPECT_TRUE(inv.ignored.empty());  // applied to the short name of an Ignored row
  EXPECT_EQ(inv.known.size(), 2u);
}

TEST_F(Repo, QuotedNamesAreDecodedOnlyWhenAsked) {
  // Git by default lists a path with non-ASCII bytes in quotes, with those bytes as octal escapes.
  write("caf\xc3\xa9.py", "x = 1\n");
  add_all();
  EXPECT_TRUE(tc::filtered_stats_for(dir(), options()).known.empty());  // the quoted name is no file
  auto o = options();
  o.handle_nonascii_paths = true;
  EXPECT_EQ(tc::filtered_stats_for(dir(), o).known, (Rows{{"Python", "repo/caf\xc3\xa9.py", 0, 0, 1}}));
}

TEST_F(Repo, FailingListingRaisesWithTheRepositoryPath) {
  fs::path not_a_repo = tmp_.path() / "plain";
  // The directory exists, so the error comes from listing it as a repository and not from a
  // missing path.
  fs::create_directories(not_a_repo);
  try {
    tc::filtered_stats_for(not_a_repo, options());
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "Failed to mine file content in the repository " + not_a_repo.string());
  }
}

TEST(LocoFiles, StreamedLineEndsAcrossBlockBoundaries) {
  vx_test::TempDir tmp;
  // A CR LF pair split by the 64 KiB read block, then CR-only and a last line without an end.
  std::string text(65535, 'a');
  // The CR is byte 65536, the last of the first block, and its LF opens the next; counted as two
  // line ends they would add a blank line. Blank: 1. Comment: "// c" and the two lines of the
  // block comment. Code: the long line, "b" and "tail".
  text += "\r\n// c\rb\n\n/* x\r\ny */\rtail";
  auto f = tmp.write("big.c", text);
  auto counts = tc::code_stats_in_file(f, *tc::rule_for(".c"));
  ASSERT_TRUE(counts);
  EXPECT_EQ(*counts, (tc::LineCounts{1, 3, 3}));
  // Reading in blocks must agree with splitting the whole text in memory.
  EXPECT_EQ(*counts, tc::code_stats_in(tc::split_lines(text), *tc::rule_for(".c")));
  // A file that can't be read gives no counts at all, which differs from counts of zero.
  EXPECT_FALSE(tc::code_stats_in_file(tmp.path() / "missing.c", *tc::rule_for(".c")));
}

TEST(LocoFiles, MalformedBytesCountAsReplacementCharacters) {
  vx_test::TempDir tmp;
  // A comment with a malformed byte inside it, and a line that starts with one.
  auto xml = tmp.write("a.xml", "<a/> <!-- \xff -->\n<a/>\n");
  // A line is counted once: the first holds both markup and a comment and counts as comment.
  EXPECT_EQ(tc::code_stats_in_file(xml, *tc::rule_for(".xml")), (tc::LineCounts{0, 1, 1}));
  auto lhs = tmp.write("a.lhs", "\xc0\x80 prose\n> code\n\xed\xa0\x80\n");  // overlong, surrogate
  // Lines without the ">" mark count as comment, and the one made up of malformed bytes is not
  // blank.
  EXPECT_EQ(tc::code_stats_in_file(lhs, *tc::rule_for(".lhs")), (tc::LineCounts{0, 2, 1}));
}

TEST(LocoFiles, FilesNeverCounted) {
  vx_test::TempDir tmp;
  auto plain = tmp.write("a/x.c", "int a;\n");
  EXPECT_FALSE(tc::ignore_file(plain));
  EXPECT_TRUE(tc::ignore_file(tmp.write("a/.hidden.c", "x")));
  EXPECT_TRUE(tc::ignore_file(tmp.write("a/.git/config.c", "x")));
  // The extension is matched without regard to case.
  EXPECT_TRUE(tc::ignore_file(tmp.write("a/pic.JPG", "x")));
  EXPECT_TRUE(tc::ignore_file(tmp.path() / "a"));
  EXPECT_TRUE(tc::ignore_file(tmp.path() / "missing.c"));
  fs::create_symlink(plain, tmp.path() / "link.c");
  // The link is refused although its target is a file that would be counted.
  EXPECT_TRUE(tc::ignore_file(tmp.path() / "link.c"));
}

}  // namespace
