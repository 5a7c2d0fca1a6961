#pragma once

// Line-counting rules by language: for each kind of file, its display name and the per-line
// tests that tell blank lines, comment lines and the lines that open and close block comments.
//
// A test sees one line without its terminator. Most are regular expressions searched anywhere
// in the line (a leading "^" anchors them), with no notion of strings or code: "int a; /* x */"
// is code under the C rule while "/* x */ int a;" opens and closes a block and so is comment.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tidemark::complexity {

// A test of one line; a null test answers false for every line.
using LineTest = bool (*)(std::string_view line);

struct LanguageRule {
  std::string language;
  LineTest blank = nullptr;
  LineTest comment = nullptr;
  LineTest commented_line = nullptr;  // a line-comment marker anywhere in the line
  LineTest multi_start = nullptr;
  LineTest multi_end = nullptr;
  bool multi_markers_equal = false;
  // Block comments ('/*' ... '*/') nest: one inside another ends no comment.
  bool nested_blocks = false;

  bool is_blank(std::string_view line) const { return blank && blank(line); }
  bool is_comment(std::string_view line) const { return comment && comment(line); }
  bool is_commented_line(std::string_view line) const {
    return commented_line && commented_line(line);
  }
  bool is_multi_start(std::string_view line) const { return multi_start && multi_start(line); }
  bool is_multi_end(std::string_view line) const { return multi_end && multi_end(line); }
};

// The rule stored under a key: an extension with its dot, or the name of a file without one.
// The key is tried as given, then lower-cased; nullptr when the table has no entry. Entries
// live for the whole process.
const LanguageRule* rule_for(std::optional<std::string_view> key);

// True for extensions (any letter case) of files that are not text: images, fonts, archives...
bool ignore_extension(std::optional<std::string_view> extension);

// A plain-text rule named `name`: no line is a comment, every non-blank line is code.
LanguageRule pure_text(std::string name);

// The whole table, key -> entry (several keys share one entry).
const std::unordered_map<std::string, const LanguageRule*>& rule_map();

// Empty, or only whitespace: tab, line feed, vertical tab, form feed, carriage return,
// U+001C-U+001F and the Unicode space, line and paragraph separators except the no-break ones.
bool blank_line(std::string_view line);

// Named tests.
bool clj_comment(std::string_view line);
bool xml_comment(std::string_view line);
bool xml_start_comment(std::string_view line);
bool xml_end_comment(std::string_view line);
bool elm_comment(std::string_view line);
bool elm_start_comment(std::string_view line);
bool elm_end_comment(std::string_view line);
bool cstyle_comment(std::string_view line);
bool cstyle_single_line_comment(std::string_view line);
bool cstyle_start_comment(std::string_view line);
bool cstyle_end_comment(std::string_view line);
bool dash_comment(std::string_view line);
inline bool python_comment(std::string_view line) { return dash_comment(line); }
inline bool ruby_comment(std::string_view line) { return dash_comment(line); }
inline bool perl_comment(std::string_view line) { return dash_comment(line); }
bool dash_comment_after_code(std::string_view line);
bool ruby_start_comment(std::string_view line);
bool ruby_end_comment(std::string_view line);
bool vb_comment(std::string_view line);
bool brs_comment(std::string_view line);

}  // namespace tidemark::complexity
