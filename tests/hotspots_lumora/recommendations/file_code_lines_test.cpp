// A file's code lines as the review counts them: a block of lines at a time, each block kept
// with the comment state it starts in. Counted again after edits, the count is always the one
// of reading every line in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/module_code_properties.hpp"
#include "tidemark/complexity/loco.hpp"

namespace {

namespace mcp = hotspots_lumora::recommendations::module_code_properties;

std::vector<std::string_view> views(const std::vector<std::string>& lines) {
  return {lines.begin(), lines.end()};
}

std::int64_t counted(const std::string& file_name, const std::vector<std::string>& lines) {
  return mcp::adjusted_lines_of_code_from(*tidemark::complexity::language_rules_for(file_name), views(lines), 1, {});
}

std::int64_t read_in_order(const std::string& file_name, const std::vector<std::string>& lines) {
  return tidemark::complexity::code_stats_in(views(lines), *tidemark::complexity::language_rules_for(file_name))[2];
}

// 300 lines of code, comments and blank lines, with a block comment across the first block's end.
std::vector<std::string> file_lines(const std::string& comment_open, const std::string& comment_close) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) {
    if (i == 60) lines.push_back("  x = 1; " + comment_open + " opened here");
    else if (i == 70) lines.push_back("  still inside " + comment_close + " y = 2;");
    else if (i % 11 == 0) lines.push_back("");
    else if (i % 7 == 0) lines.push_back("  // note " + std::to_string(i));
    else lines.push_back("  total = total + " + std::to_string(i) + ";");
  }
  return lines;
}

TEST(FileCodeLines, CountedAgainAfterEditsAsEveryLineReadInOrder) {
  using Edit = std::function<void(std::vector<std::string>&)>;
  struct Case {
    const char* what;
    Edit edit;
  };
  const std::vector<Case> cases = {
      {"unchanged", [](auto&) {}},
      {"a line of code changed", [](auto& l) { l[200] += " // edited"; }},
      {"a block comment opened that runs to the end", [](auto& l) { l[100] = "  /* never closed"; }},
      {"the comment across the first block closed early", [](auto& l) { l[62] = "  */ code again;"; }},
      {"a line added", [](auto& l) { l.insert(l.begin() + 5, "  added = 1;"); }},
      {"lines removed", [](auto& l) { l.erase(l.begin() + 10, l.begin() + 140); }},
      {"a line made empty", [](auto& l) { l[130] = ""; }},
      {"a line split in two", [](auto& l) { l.insert(l.begin() + 150, l[150].substr(5)); l[150].resize(5); }},
  };
  for (const char* file_name : {"src/A.java", "src/a.py"}) {
    const bool python = std::string(file_name).ends_with(".py");
    const auto original = python ? file_lines("\"\"\"", "\"\"\"") : file_lines("/*", "*/");
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(file_name) + ": " + c.what);
      ASSERT_EQ(counted(file_name, original), read_in_order(file_name, original));
      auto lines = original;
      c.edit(lines);
      EXPECT_EQ(counted(file_name, lines), read_in_order(file_name, lines));
      EXPECT_EQ(counted(file_name, lines), read_in_order(file_name, lines)) << "counted again";
    }
  }
  // The comment does change the count, for the table to mean anything.
  auto open = file_lines("/*", "*/");
  open[100] = "  /* never closed";
  EXPECT_LT(read_in_order("src/A.java", open), read_in_order("src/A.java", file_lines("/*", "*/")));
}

// Block comments that nest keep their depth from block to block: a comment opened two levels
// deep in the first block and closed in the third counts the same read a block at a time.
TEST(FileCodeLines, NestedCommentsKeepTheirDepthAcrossBlocks) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i) lines.push_back("  total = total + " + std::to_string(i) + ";");
  lines[40] = "/* outer";
  lines[41] = "  /* inner opened";
  lines[100] = "  inner closed */";
  lines[150] = "  outer closed */";
  const auto nested = [&](const std::vector<std::string>& l) {
    EXPECT_EQ(counted("src/a.rs", l), read_in_order("src/a.rs", l));
    EXPECT_EQ(counted("src/a.rs", l), read_in_order("src/a.rs", l)) << "counted again";
    return read_in_order("src/a.rs", l);
  };
  EXPECT_EQ(nested(lines), 300 - 111);
  // A language whose comments do not nest ends it at the first closer.
  EXPECT_EQ(read_in_order("src/A.java", lines), 300 - 61);
  auto edited = lines;
  edited[120] = "  /* one more level";  // now the comment never closes
  EXPECT_EQ(nested(edited), 40);
}

}  // namespace
