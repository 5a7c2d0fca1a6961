/*
 * Maps a file extension, or a whole file name such as "makefile", to the tests that tell blank,
 * comment and code lines apart in that language. Each test looks at a single line and keeps no
 * state, so following a block comment across lines is left to the caller. Families bundle the
 * tests that languages share, kRows assigns languages and keys to families, and the first call of
 * table() expands the rows into LanguageRule objects. rule_for and rule_map hand out pointers into
 * that one table, which is not changed after it is built.
 */
#include "tidemark/complexity/loco_rules.hpp"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <unordered_set>

#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/util/regex.hpp"
#include "veltarion/util/utf8.hpp"

namespace tidemark::complexity {

namespace {

// One compiled pattern per test, compiled on first use and searched anywhere in the line.
template <const char* Pattern>
bool pattern_test(std::string_view line) {
  // Each pattern instantiates its own function and so has its own static. The patterns are named
  // arrays because a string literal cannot be a template argument.
  static const veltarion::util::Regex re(Pattern);
  return re.search(line);
}

// Stands in for the comment test of languages without comment syntax, so that no family leaves
// that slot null.
bool never(std::string_view) { return false; }

// The space a pattern's \s matches outside Unicode mode: space, tab, LF, VT, FF and CR.
constexpr bool pattern_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The lines `^\s*Marker` finds, without a regex search: line counting asks the comment tests
// of every line, and for the common markers the search cost many times the walk.
template <const char* Marker>
bool marker_after_spaces(std::string_view line) {
  // For "  // x" the walk stops at 2 and the marker matches; for "x // y" it stops at 0 and does
  // not. On a line of spaces only, i equals the size, which substr still accepts and answers with
  // an empty view.
  std::size_t i = 0;
  while (i < line.size() && pattern_space(line[i])) ++i;
  return line.substr(i).starts_with(Marker);
}

// The lines the plain pattern `Marker` finds anywhere.
template <const char* Marker>
bool marker_anywhere(std::string_view line) {
  return line.find(Marker) != std::string_view::npos;
}

// Patterns of the named tests.
constexpr char kClj[] = R"(^\s*;)";
// Needs opener and closer on the same line, but not at its start, so markup beside a complete
// comment matches as well. A line with the opener alone is left to kXmlStart.
constexpr char kXml[] = R"(<!\-\-.*?\-\->)";
constexpr char kXmlStart[] = R"(^\s*<!\-\-)";
constexpr char kXmlEnd[] = R"(\-\->)";
// The whitespace after the dashes is required: "-- x" matches and "--x" does not.
constexpr char kElm[] = R"(^\s*\-\-\s)";
constexpr char kElmStart[] = R"(^\s*\{\-)";
constexpr char kElmEnd[] = R"(\-\})";
// Plain markers, tested without a regex (see marker_after_spaces).
constexpr char kSlashes[] = "//";
constexpr char kBlockOpen[] = "/*";
constexpr char kBlockClose[] = "*/";
constexpr char kHash[] = "#";
constexpr char kRubyStart[] = R"(=begin)";
constexpr char kRubyEnd[] = R"(=end)";
constexpr char kVb[] = R"(^\s*')";
// The inline flag ignores case for rem alone, so "REM", "Rem" and "rem" all match.
constexpr char kBrs[] = R"(^\s*((?i:rem)|'))";

// Patterns of the families and fixed rules.
constexpr char kDoubleDash[] = R"(^\s*\-\-)";
constexpr char kHaskellStart[] = R"(\{-)";
constexpr char kHaskellEnd[] = R"(-\})";
// Literate sources invert the usual rule: lines starting with '>' are code and other text is
// comment. The pattern needs one character, so an empty line does not match.
constexpr char kLiterate[] = R"(^[^>])";
// Any number of equals signs may stand between the brackets, so "--[[" and "--[==[" both open a
// block.
constexpr char kLuaStart[] = R"(\-\-\[=*\[)";
constexpr char kLuaEnd[] = R"(\]=*\])";
constexpr char kMlStart[] = R"(^\s*\(\*)";
constexpr char kMlEnd[] = R"(\*\))";
// Erlang comments begin with one '%'; "%%" and "%%%" are only the usual styles.
constexpr char kPercent[] = R"(^\s*%)";
// The trailing dots are optional, so any line whose first non-space character is '!' matches.
constexpr char kFortran[] = R"(^\s*!\.*)";
constexpr char kGams[] = R"(^\s*\*)";
constexpr char kGamsStart[] = R"(^\s*\$ontext)";
constexpr char kGamsEnd[] = R"(^\s*\$offtext)";
// Pascal has two block comment forms, "(* *)" and "{ }"; this pattern and the next accept either
// one, anywhere in the line.
constexpr char kPascalStart[] = R"((\(\*|\{))";
constexpr char kPascalEnd[] = R"((\*\)|\}))";
constexpr char kPhp[] = R"(^\s*((//)|#))";
// The unanchored twin of kPhp, for lines where a comment follows code.
constexpr char kPhpAnywhere[] = R"(((//)|#))";
constexpr char kRacketStart[] = R"(^\s*#\|)";
constexpr char kRacketEnd[] = R"(\|#)";
constexpr char kDosBatch[] = R"(^\s*(REM|::))";
constexpr char kAssembly[] = R"(^\s*;)";
// Matches a block opened and closed on one line. A block that spans lines is found through
// kAspStart and kAspEnd instead.
constexpr char kAsp[] = R"(^\s*<%.*%>)";
constexpr char kAspStart[] = R"(<%)";
constexpr char kAspEnd[] = R"(%>)";
constexpr char kPowerShellStart[] = R"(<#)";
constexpr char kPowerShellEnd[] = R"(#>)";

// Terraform accepts both "//" and "#" as line comments, so either test is enough.
bool terraform_comment(std::string_view line) {
  return cstyle_comment(line) || dash_comment(line);
}

// The no-break spaces U+00A0, U+2007 and U+202F do not count as whitespace: U+2007 is cut out of
// the range in the default branch and the other two are not listed. The values up to 0x20 repeat
// the mask in blank_line, so a change to one set belongs in both.
bool is_whitespace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D:
    case 0x1C: case 0x1D: case 0x1E: case 0x1F: case 0x20:
    case 0x1680: case 0x2028: case 0x2029: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A && c != 0x2007;
  }
}

// The line tests shared by a group of languages. A null test means the family has no such form;
// comment is set in every family. commented_line is the looser test that also finds a comment
// behind code, and multi_start and multi_end are given together or not at all.
struct Family {
  LineTest comment;
  LineTest commented_line;
  LineTest multi_start;
  LineTest multi_end;
  // Defaults to false, so only families whose block comments nest need to spell it out.
  bool nested_blocks = false;
};

constexpr Family kCstyleFamily{&cstyle_comment, &cstyle_single_line_comment, &cstyle_start_comment,
                               &cstyle_end_comment};
// The C-style languages whose block comments nest.
constexpr Family kNestingCstyleFamily{&cstyle_comment, &cstyle_single_line_comment, &cstyle_start_comment,
                                      &cstyle_end_comment, true};
constexpr Family kXmlFamily{&xml_comment, nullptr, &xml_start_comment, &xml_end_comment};
constexpr Family kHashFamily{&dash_comment, nullptr, nullptr, nullptr};
constexpr Family kRubyFamily{&ruby_comment, &dash_comment_after_code, &ruby_start_comment,
                             &ruby_end_comment};
constexpr Family kLispFamily{&clj_comment, nullptr, nullptr, nullptr};
constexpr Family kHaskellFamily{&pattern_test<kDoubleDash>, nullptr, &pattern_test<kHaskellStart>,
                                &pattern_test<kHaskellEnd>};
constexpr Family kLiterateFamily{&pattern_test<kLiterate>, nullptr, nullptr, nullptr};
constexpr Family kLuaFamily{&pattern_test<kDoubleDash>, nullptr, &pattern_test<kLuaStart>,
                            &pattern_test<kLuaEnd>};
// The line comment test is the C-style "//", while blocks use "(*" and "*)".
constexpr Family kMlFamily{&cstyle_comment, nullptr, &pattern_test<kMlStart>, &pattern_test<kMlEnd>};
constexpr Family kElmFamily{&elm_comment, nullptr, &elm_start_comment, &elm_end_comment};
constexpr Family kPercentFamily{&pattern_test<kPercent>, nullptr, nullptr, nullptr};
constexpr Family kSqlFamily{&pattern_test<kDoubleDash>, nullptr, &cstyle_start_comment,
                            &cstyle_end_comment};
constexpr Family kPlainFamily{&never, nullptr, nullptr, nullptr};
constexpr Family kFortranRule{&pattern_test<kFortran>, nullptr, nullptr, nullptr};
constexpr Family kGamsRule{&pattern_test<kGams>, nullptr, &pattern_test<kGamsStart>,
                       &pattern_test<kGamsEnd>};
constexpr Family kPascalRule{&cstyle_comment, nullptr, &pattern_test<kPascalStart>,
                         &pattern_test<kPascalEnd>};
constexpr Family kPhpRule{&pattern_test<kPhp>, &pattern_test<kPhpAnywhere>, &cstyle_start_comment,
                      &cstyle_end_comment};
// Line comments start with ';' as in the Lisp family, but Racket adds "#|" blocks, hence a rule of
// its own.
constexpr Family kRacketRule{&clj_comment, nullptr, &pattern_test<kRacketStart>,
                         &pattern_test<kRacketEnd>};
constexpr Family kDosBatchRule{&pattern_test<kDosBatch>, nullptr, nullptr, nullptr};
constexpr Family kAssemblyRule{&pattern_test<kAssembly>, nullptr, &cstyle_start_comment,
                           &cstyle_end_comment};
constexpr Family kAspRule{&pattern_test<kAsp>, nullptr, &pattern_test<kAspStart>, &pattern_test<kAspEnd>};
constexpr Family kPowerShellRule{&python_comment, nullptr, &pattern_test<kPowerShellStart>,
                             &pattern_test<kPowerShellEnd>};
constexpr Family kVbRule{&vb_comment, nullptr, nullptr, nullptr};
constexpr Family kBrightScriptRule{&brs_comment, nullptr, nullptr, nullptr};
constexpr Family kTerraformRule{&terraform_comment, &cstyle_single_line_comment, &cstyle_start_comment,
                            &cstyle_end_comment};

// Row refers to its family instead of copying it, so the families must be defined above kRows and
// live as long as it does. Row also has to stay an aggregate: that is what ties the arrays behind
// the key lists to the lifetime of kRows.
struct Row {
  const Family& family;
  const char* language;
  std::initializer_list<const char*> keys;
};

// Every language with its keys; one entry per row, shared by the row's keys.
constexpr Row kRows[] = {
    // C-style
    {kCstyleFamily, "ActionScript", {".as"}},
    {kCstyleFamily, "Android AIDL", {".aidl"}},
    {kCstyleFamily, "ANTLR", {".g4"}},
    {kCstyleFamily, "Apex", {".cls", ".tgr", ".trigger"}},
    {kCstyleFamily, "C", {".c", ".h", ".hh", ".hxx"}},
    {kCstyleFamily, "C#", {".cs"}},
    {kCstyleFamily, "C++", {".c++", ".cc", ".cpp", ".cxx", ".hpp", ".ipp", ".pcc"}},
    {kCstyleFamily, "CSS", {".css"}},
    {kCstyleFamily, "D", {".d"}},
    {kNestingCstyleFamily, "Dart", {".dart"}},
    {kCstyleFamily, "ECMAScript Module", {".mjs"}},
    {kCstyleFamily, "Go", {".go"}},
    {kCstyleFamily, "Groovy", {".gant", ".gradle", ".groovy"}},
    {kCstyleFamily, "Java", {".java"}},
    {kCstyleFamily, "JavaScript", {".js", ".jsx"}},
    {kCstyleFamily, "JScript", {".sj"}},
    {kNestingCstyleFamily, "Kotlin", {".kt"}},
    {kCstyleFamily, "Less", {".less"}},
    {kCstyleFamily, "Objective C", {".m"}},
    {kCstyleFamily, "Objective C++", {".mm"}},
    {kCstyleFamily, "Oden", {".oden"}},
    {kCstyleFamily, "Processing", {".pde"}},
    {kNestingCstyleFamily, "Rust", {".rs"}},
    {kCstyleFamily, "Sass", {".scss"}},
    {kNestingCstyleFamily, "Scala", {".scala"}},
    {kCstyleFamily, "Stylus", {".styl"}},
    {kNestingCstyleFamily, "Swift", {".swift"}},
    {kCstyleFamily, "TypeScript", {".ts", ".tsx"}},
    {kCstyleFamily, "Vue", {".vue"}},
    // XML-style
    {kXmlFamily, ".Net Project File", {".csproj", ".kproj", ".vbproj", ".vcproj", ".wdproj", ".xproj"}},
    {kXmlFamily, ".Net Resource File", {".resx"}},
    {kXmlFamily, "Apex", {".component", ".labels", ".layout", ".object", ".page"}},
    {kXmlFamily, "ColdFusion", {".cfc", ".cfm"}},
    {kXmlFamily, "DTD", {".dtd"}},
    {kXmlFamily, "Embedded Ruby", {".erb"}},
    {kXmlFamily, "HAML", {".haml"}},
    {kXmlFamily, "HTML", {".htm", ".html"}},
    {kXmlFamily, "JavaDoc", {".jd"}},
    {kXmlFamily, "JavaFX FXML", {".fxml"}},
    {kXmlFamily, "JavaServer Faces", {".jsf", ".xhtml"}},
    {kXmlFamily, "JavaServer Pages", {".jsp", ".jspf"}},
    {kXmlFamily, "Maven POM", {".pom"}},
    {kXmlFamily, "NAnt Script", {".build"}},
    {kXmlFamily, "Razor C#", {".cshtml"}},
    {kXmlFamily, "RSA-RTE Model", {".efx", ".emx"}},
    {kXmlFamily, "Sims tuning file", {".tuning"}},
    {kXmlFamily, "StyleCop Settings", {".stylecop"}},
    {kXmlFamily, "TMPL", {".tmpl"}},
    {kXmlFamily, "Wix Project File", {".wixproj"}},
    {kXmlFamily, "XML", {".xml"}},
    {kXmlFamily, "XSD", {".xsd"}},
    {kXmlFamily, "XSL", {".xsl"}},
    {kXmlFamily, "XSLT", {".xslt"}},
    // Hash comments
    {kHashFamily, "C Shell Script", {".csh", ".tcsh"}},
    {kHashFamily, "CoffeeScript", {".coffee"}},
    {kHashFamily, "Elixir", {".ex", ".exs"}},
    {kHashFamily, "Expect", {".exp"}},
    {kHashFamily, "Not Quite Perl", {".nqp"}},
    {kHashFamily, "Perl", {".pl", ".pm"}},
    {kHashFamily, "Python", {".py", ".pyi"}},
    {kHashFamily, "R", {".r"}},
    {kHashFamily, "Raku", {".pl6", ".pm6"}},
    {kHashFamily, "Shell Script", {".sh"}},
    {kHashFamily, "TCL", {".itk", ".tcl", ".tk"}},
    {kHashFamily, "YAML", {".yaml", ".yml"}},
    // Ruby-style
    {kRubyFamily, "Gemfile", {"gemfile", "gemfile.lock"}},
    {kRubyFamily, "Rake", {".rake", ".rdoc"}},
    {kRubyFamily, "Ruby", {".rb"}},
    {kRubyFamily, "Ruby definitions", {".rbs"}},
    {kRubyFamily, "Spec", {".spec"}},
    {kRubyFamily, "Spec rules", {".rules"}},
    // Lisp
    {kLispFamily, "Clojure", {".clj", ".cljc", ".cljx"}},
    {kLispFamily, "ClojureScript", {".cljs"}},
    {kLispFamily, "Emacs Lisp", {".el"}},
    {kLispFamily, "Lisp", {".lisp", ".lsp", ".sc"}},
    // Haskell-style, literate, Lua, ML, Elm, Erlang
    {kHaskellFamily, "Agda", {".agda"}},
    {kHaskellFamily, "Haskell", {".hs"}},
    {kHaskellFamily, "Idris", {".idr"}},
    {kHaskellFamily, "PureScript", {".purs"}},
    {kLiterateFamily, "Literate Agda", {".lagda"}},
    {kLiterateFamily, "Literate Haskell", {".lhs"}},
    {kLiterateFamily, "Literate Idris", {".lidr"}},
    {kLuaFamily, "Lua", {".lua"}},
    {kMlFamily, "F#", {".fs", ".fsi"}},
    {kMlFamily, "OCaml", {".ml", ".mli", ".mll", ".mly"}},
    {kElmFamily, "Elm", {".elm"}},
    {kPercentFamily, "Erlang", {".erl", ".hrl"}},
    // SQL
    {kSqlFamily, "SQL", {".fnc", ".plsql", ".prc", ".psql", ".sql", ".tab", ".trg"}},
    {kSqlFamily, "SQL bdy", {".bdy"}},
    {kSqlFamily, "SQL seq", {".seq"}},
    // Plain text
    {kPlainFamily, ".Net Solution File", {".sln"}},
    {kPlainFamily, "CMake", {".cmake"}},
    {kPlainFamily, "CSV", {".csv"}},
    {kPlainFamily, "Encoding", {".enc"}},
    {kPlainFamily, "Grails", {".gsp"}},
    {kPlainFamily, "JSON", {".json"}},
    {kPlainFamily, "Makefile", {".mk", "makefile"}},
    {kPlainFamily, "Markdown", {".markdown", ".md"}},
    {kPlainFamily, "Properties", {".properties"}},
    {kPlainFamily, "Text", {".check", ".expected", ".targets", ".txt", "license", "readme", "version"}},
    {kPlainFamily, "Thor Template", {".tt"}},
    {kPlainFamily, "TSV", {".tsv"}},
    // Fixed rules
    {kFortranRule, "Fortran", {".f", ".f03", ".f15", ".f90", ".f95", ".for"}},
    {kGamsRule, "GAMS", {".gms", ".gpr"}},
    {kPascalRule, "Pascal", {".pas", ".pp"}},
    {kPhpRule, "PHP", {".php"}},
    {kRacketRule, "Racket", {".rkt"}},
    {kDosBatchRule, "DOS Batch", {".bat", ".btm", ".cmd"}},
    {kAssemblyRule, "Assembly", {".asm", ".s"}},
    {kAspRule, "ASP.NET", {".asa", ".asax", ".ascx", ".asmx", ".asp", ".config", ".master", "sitemap", "webinfo"}},
    {kPowerShellRule, "PowerShell", {".ps1", ".psd1", ".psm1"}},
    {kVbRule, "VB", {".vb"}},
    {kBrightScriptRule, "BrightScript", {".brs"}},
    {kBrightScriptRule, "BrighterScript", {".bs"}},
    {kTerraformRule, "Terraform", {".tf"}},
};

struct Table {
  // A vector would move its elements while growing and leave the pointers in by_key dangling;
  // appending to a deque leaves existing elements in place.
  std::deque<LanguageRule> entries;  // stable addresses
  std::unordered_map<std::string, const LanguageRule*> by_key;

  // Makes one rule per row, not per language name. Apex therefore has two rules, C-style for
  // ".cls" and XML-style for ".page", and reports that group by language name add them together.
  Table() {
    for (const Row& row : kRows) {
      LanguageRule& rule = entries.emplace_back();
      rule.language = row.language;
      rule.blank = &blank_line;
      rule.comment = row.family.comment;
      rule.commented_line = row.family.commented_line;
      rule.multi_start = row.family.multi_start;
      rule.multi_end = row.family.multi_end;
      rule.nested_blocks = row.family.nested_blocks;
      // emplace keeps the first entry, so a key listed in two rows stays with the earlier one.
      // Keys are written in lower case because rule_for falls back to a lower-cased lookup; a key
      // with capitals would match only in that exact spelling.
      for (const char* key : row.keys) by_key.emplace(key, &rule);
    }
  }
};

// Built on the first call, once even if several threads arrive together, and kept until the
// program exits. Callers need the reference: a copied Table would still point at the rules of this
// one.
const Table& table() {
  static const Table t;
  return t;
}


}  // namespace

bool clj_comment(std::string_view line) { return pattern_test<kClj>(line); }
bool xml_comment(std::string_view line) { return pattern_test<kXml>(line); }
bool xml_start_comment(std::string_view line) { return pattern_test<kXmlStart>(line); }
bool xml_end_comment(std::string_view line) { return pattern_test<kXmlEnd>(line); }
bool elm_comment(std::string_view line) { return pattern_test<kElm>(line); }
bool elm_start_comment(std::string_view line) { return pattern_test<kElmStart>(line); }
bool elm_end_comment(std::string_view line) { return pattern_test<kElmEnd>(line); }
// Finds only lines that are comments from their first non-space character on. The variant below
// also accepts "x = 1; // note".
bool cstyle_comment(std::string_view line) { return marker_after_spaces<kSlashes>(line); }
bool cstyle_single_line_comment(std::string_view line) { return marker_anywhere<kSlashes>(line); }
bool cstyle_start_comment(std::string_view line) { return marker_after_spaces<kBlockOpen>(line); }
bool cstyle_end_comment(std::string_view line) { return marker_anywhere<kBlockClose>(line); }
// Despite its name this looks for '#', not for a dash; the same holds for dash_comment_after_code.
bool dash_comment(std::string_view line) { return marker_after_spaces<kHash>(line); }
bool dash_comment_after_code(std::string_view line) { return marker_anywhere<kHash>(line); }
bool ruby_start_comment(std::string_view line) { return pattern_test<kRubyStart>(line); }
bool ruby_end_comment(std::string_view line) { return pattern_test<kRubyEnd>(line); }
bool vb_comment(std::string_view line) { return pattern_test<kVb>(line); }
bool brs_comment(std::string_view line) { return pattern_test<kBrs>(line); }

// True for an empty line and for one made up entirely of whitespace, Unicode spaces included. The
// scan stops at the first other character, so most code lines cost only a walk over their
// indentation.
bool blank_line(std::string_view line) {
  // ASCII whitespace: tab to carriage return, the four separators 0x1C-0x1F, and space.
  constexpr std::uint64_t kAsciiSpace = (1ull << 0x09) | (1ull << 0x0A) | (1ull << 0x0B) |
                                        (1ull << 0x0C) | (1ull << 0x0D) | (1ull << 0x1C) |
                                        (1ull << 0x1D) | (1ull << 0x1E) | (1ull << 0x1F) |
                                        (1ull << 0x20);
  std::size_t i = 0;
  while (i < line.size()) {
    auto b = static_cast<unsigned char>(line[i]);
    // The mask has 64 bits, so only bytes below 0x40 may be used as a shift count. A tab (0x09)
    // hits a set bit and the scan goes on; the digit '0' (0x30) hits a clear one and ends it.
    // Letters and multi-byte characters take the branch below.
    if (b < 0x40) {
      if (!((kAsciiSpace >> b) & 1)) return false;
      ++i;
    } else {
      auto step = veltarion::util::utf8_step(line, i);
      // A step of length zero must end the scan, since i would otherwise never advance. An
      // ideographic space, U+3000, takes three bytes and moves i by three.
      if (step.length == 0 || !is_whitespace(step.code_point)) return false;  // U+FFFD is no space
      i += step.length;
    }
  }
  return true;
}

// Tries the key as given, then in lower case, so ".CPP" finds the rule of ".cpp" and "Makefile"
// that of "makefile". Extensions keep their dot: "cpp" finds nothing. A missing key and an unknown
// one both give nullptr. The table owns the returned rule, which stays valid until the program
// exits.
const LanguageRule* rule_for(std::optional<std::string_view> key) {
  if (!key) return nullptr;
  const auto& by_key = table().by_key;
  // The map is keyed by std::string and cannot be searched with a string_view, hence the copy.
  std::string k(*key);
  auto it = by_key.find(k);
  if (it != by_key.end()) return it->second;
  std::string lower = mining::lower_case_ascii(k);
  // The key was already in lower case, so a second lookup would only repeat the first.
  if (lower == k) return nullptr;
  it = by_key.find(lower);
  return it == by_key.end() ? nullptr : it->second;
}

// Compares in lower case and with the dot, so ".PNG" is ignored just like ".png". A file without
// an extension is not ignored here.
bool ignore_extension(std::optional<std::string_view> extension) {
  static const std::unordered_set<std::string> ignored{
      ".bin", ".class", ".db",  ".dll", ".eot", ".exe", ".gif",  ".gpg", ".gz",    ".ico",
      ".jar", ".jpg",   ".o",   ".obj", ".ogg", ".pdf", ".png",  ".psd", ".sha1",  ".so",
      ".svg", ".swf",   ".tar", ".ttf", ".wav", ".war", ".woff", ".woff2", ".zip"};
  return extension && ignored.count(mining::lower_case_ascii(*extension)) > 0;
}

// Builds a rule outside the table, for text that has no entry there: the caller picks the language
// name and owns the result. Only blank and comment are set, so no line counts as a comment and the
// other tests keep their defaults.
LanguageRule pure_text(std::string name) {
  LanguageRule rule;
  rule.language = std::move(name);
  rule.blank = &blank_line;
  rule.comment = &never;
  return rule;
}

// This is the live lookup map, not a copy. Several keys can point to the same rule, so walking it
// visits a rule once per key.
const std::unordered_map<std::string, const LanguageRule*>& rule_map() { return table().by_key; }

}  // namespace tidemark::complexity
