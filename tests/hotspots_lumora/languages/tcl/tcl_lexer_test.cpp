// The hand-written Tcl lexer against the generated one with the word reader in front: the same
// tokens (type, span, line, column) and token texts on the cases where the longest-match rules,
// the quoted strings inside and outside brace groups and the word reader are subtle, on the
// fixtures, and on texts stitched from the pieces those rules turn on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "support/stitched_texts.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

template <class Source>
std::string tokens_of(const std::string& text) {
  hl::LenientInputStream chars(text);
  Source source(&chars);
  antlr4::CommonTokenStream stream(&source);
  stream.fill();
  std::string out;
  for (const antlr4::Token* t : stream.getTokens()) {
    out += std::to_string(static_cast<long long>(t->getType())) + "@" + std::to_string(t->getStartIndex()) + "-" +
           std::to_string(static_cast<long long>(t->getStopIndex())) + ":" + std::to_string(t->getLine()) + "." +
           std::to_string(t->getCharPositionInLine()) + " " + t->getText() + "\n";
  }
  return out;
}

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(tokens_of<hl::tcl::TclScanLexer>(text), tokens_of<hl::tcl::TclTextLexer>(text)) << "on: " << text;
}

TEST(TclLexer, GivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "proc foo {a b} {\n  if {$a && $b || !$c} { return }\n}\n",
      // keywords against names, dotted and scoped names
      "process forx for_each elsif foreach else create created break continue default error errors",
      "proc set namespace eval then elseif switch while constructor destructor method methods if-x if.x",
      "::oo::class create Foo ::oo::classX ::oo::class::x oo::class ::proc ::procs ::proc.x",
      "$::x $a::b ${x} $x(1) :: ::x::y ::a:: ::: :a ::$v ::-x a.b.c a.b. a.1 $obj.m ::a.b a.b::c",
      "0x1F 0x 0X1F 0x1G 00x1 1-2 -- - 12abc %W %1 % %-x 1.5",
      // strings outside and inside brace groups: escapes, quotes an escape could take, groups
      R"(puts "a\"b" x)", R"(puts "\\" x ")", R"(puts "\" ; )", "puts \"\\\"\n\" x", R"(puts "" "" x)",
      "puts \"abc\n\"", "puts \"\\", "puts \"", R"(puts "a}b" {x})", R"(puts "{" "}")",
      R"({ "a}" })", R"({ "{$a} {$b}" })", R"({ "\{x" "\}" })", R"({ "{\}}" })", R"({ "{a" b}" })",
      R"({ "\\" "\"" })", R"({ "a" b "c })", "{ \"{a\n}\" }", R"({ "x\\{" })", R"({ "{\{" } "})",
      R"({{ "}" }})", R"(} "a}" {)",
      // within braces a backslash before a brace escapes it: it opens or closes no group of a string
      R"({ variable unsafe {[][<>"#%\{\}|\\^~`]} ;#" x })", R"({ "\{a}" "{\}}" "\}" "a\" "\\{" })",
      R"({ "{a\}" b}" })", R"({ "x\{y\}z" })",
      // backslashes, line ends, separators
      "a \\\nb \\\r\nc \\\rd \\\\ \\\" \\{ \\} \\x \\", "\r\r\n\n\r x ; y;z", "\t \t if\t{x}",
      "set p {[<>#%\"]} ;#\"\nproc x {} {}", "{\\\\}} {\\\\\\}}",
      // the word reader: names after proc and method, comments where a command may begin
      "proc Log* {} {}\nproc res? {a} {}\nproc ::dialog::crlf. {} {}\nproc ${log}::stdoutcmd {} {}",
      "proc [namespace current]::x {} {}\nproc {two words} {} {}\nproc \"q\" {} {}\nmethod error {} {}",
      "proc\tname {} {}\nproc  {a}x {} {}\nproc a{b} {} {}\nproc a\\\nb {} {}", "proc", "proc ", "proc x",
      "# a comment {\nx # y\n  # indented\n{# in a group}\na; # after\na \\\n# continued",
      "\x01\x01 \x01 x",
      // non-ASCII and broken UTF-8
      "proc \xC3\xA9t\xC3\xA9 {} { puts \"\xE2\x82\xAC\" }", "x \xFF\xFE if {a} \xED\xA0\x80 ;",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(TclLexer, GivesTheGeneratedLexersTokensOnTheFixtures) {
  const std::filesystem::path dir = std::filesystem::path(VX_FIXTURES_DIR) / "tcl";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    expect_same_tokens(text.str());
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(TclLexer, GivesTheGeneratedLexersTokensOnStitchedTexts) {
  const std::vector<std::string> pieces = {
      "proc", " ", "method", "x", "if", "{", "}", "\"", "\\", "\n", "\r", "\t", "#", ";", "[", "]", "$", "::",
      ":", ".", "0x1", "9", "%", "-", "&&", "||", "|", "&", "?", "create", "error", "elseif", "oo", "class",
      "::oo::class", "\x01", "${a}", "*", "=", "\xC3\xA9", "foreach", "set",
  };
  for (const auto& text : vx_test::stitched_texts(pieces, 20000, 77)) {
    expect_same_tokens(text);
    if (::testing::Test::HasFailure()) break;
  }
}

}  // namespace
