// The Perl function scan through the parse entry: names, lines and bodies of top-level named
// subroutines, and what is no function.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/parsed_function.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body;
};

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  for (const char* path : {"lib/A.pm", "bin/a.pl"}) {
    const auto actual = hl::parse_function_statistics(path, text);
    ASSERT_EQ(actual.size(), expected.size()) << text;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(text + "\n-> " + expected[i].name);
      EXPECT_EQ(actual[i].name, expected[i].name);
      EXPECT_EQ(actual[i].start_line, expected[i].start);
      EXPECT_EQ(actual[i].end_line, expected[i].end);
      EXPECT_EQ(actual[i].body, expected[i].body);
      EXPECT_EQ(actual[i].function_type, std::nullopt);
    }
  }
}

TEST(PerlFunctionScan, NamedSubroutinesAtTheTopLevel) {
  expect_functions("sub add {\n  my ($a, $b) = @_;\n  return $a + $b;\n}\n", {{"add", 1, 4, "my($a,$b)=@_;return$a+$b;"}});
  // The prototype belongs to neither the name nor the body.
  expect_functions("sub max($$) { $_[0] > $_[1] ? $_[0] : $_[1] }", {{"max", 1, 1, "$_[0]>$_[1]?$_[0]:$_[1]"}});
  expect_functions("sub noop {}", {{"noop", 1, 1, ""}});
  // Packages do not qualify names: two subroutines of one name stay two.
  expect_functions("package A;\nsub new { 1 }\npackage B;\nsub new { 2 }\n", {{"new", 2, 2, "1"}, {"new", 4, 4, "2"}});
  expect_functions("sub f($x, $y) { 1 }\nsub g() { }", {{"f", 1, 1, "1"}, {"g", 2, 2, ""}});
  // A sub defined in another package keeps the name as written.
  expect_functions("sub Regexp::CARP_TRACE { 1 }\nsub base::__inc::unhook { }\nsub A:: { }\nsub ::DB::splice { }\nsub ::f { }",
                   {{"Regexp::CARP_TRACE", 1, 1, "1"}, {"base::__inc::unhook", 2, 2, ""}, {"::DB::splice", 4, 4, ""},
                    {"::f", 5, 5, ""}});
  // Attributes, after a prototype or before a signature, belong to neither the name nor the body.
  expect_functions("sub f : lvalue { 1 }\nsub g($) :method :Foo(bar, (x)) { 2 }\nsub h :prototype($$) ($x, $y) { 3 }\n"
                   "sub k : lvalue method { }",
                   {{"f", 1, 1, "1"}, {"g", 2, 2, "2"}, {"h", 3, 3, "3"}, {"k", 4, 4, ""}});
  // Words the measures take for keywords name subs too.
  expect_functions("sub return { $_[0]{return} }\nsub goto { }\nsub sub { }\nsub if { }",
                   {{"return", 1, 1, "$_[0]{return}"}, {"goto", 2, 2, ""}, {"sub", 3, 3, ""}, {"if", 4, 4, ""}});
  // AUTOLOAD and DESTROY may be defined without `sub`.
  expect_functions("AUTOLOAD {\n  1;\n}\nDESTROY { }", {{"AUTOLOAD", 1, 3, "1;"}, {"DESTROY", 4, 4, ""}});
  // A sub in a block at the top level is defined as one there.
  expect_functions("BEGIN { sub g { 1 } }\n{\n  package A;\n  my $n = {x};\n  sub count { $n }\n  { sub deeper { } }\n}\n",
                   {{"g", 1, 1, "1"}, {"count", 5, 5, "$n"}, {"deeper", 6, 6, ""}});
  // A here-document printed to a block filehandle is text: its quotes and braces open nothing.
  expect_functions("sub a {\n  print {$fh} <<EOM;\nit's { here\nEOM\n}\n"
                   "sub b {\n  printf {output_h()} <<\"EOM\";\n\"}\nEOM\n}\n"
                   "sub c { say({$self->{fh}} <<EOM) }\n{\nEOM\nsub d { $h{x} << 2 }\n",
                   {{"a", 1, 5, "print{$fh}<<EOM;"},
                    {"b", 6, 10, "printf{output_h()}<<\"EOM\";"},
                    {"c", 11, 11, "say({$self->{fh}}<<EOM)"},
                    {"d", 14, 14, "$h{x}<<2"}});
  // Comments, POD and strings hide their braces.
  expect_functions("sub s {\n  my $x = \"}\"; # }\n}\n\n=head1 X\n{\n=cut\nsub t { }", {{"s", 1, 3, "my$x=\"}\";"},
                                                                                  {"t", 8, 8, ""}});
}

// Names holding letters beyond ASCII are read whole, in subs, packages and variables, and
// keywords' letters inside them (`çif`, `$größefor`) open no block and count as no decision.
TEST(PerlFunctionScan, NamesWithLettersBeyondAscii) {
  struct Measured {
    std::string name;
    int start;
    int end;
    std::string complexity;
  };
  const std::vector<Measured> expected = {
      {"berechneGröße", 11, 17, "2"}, {"Größe::Maß::prüfe", 19, 25, "5"}, {"çif", 27, 30, "1"},
      {"εμβαδόν", 32, 32, "1"},       {"увеличить", 34, 37, "2"},         {"計算", 39, 42, "1"},
  };
  const std::string text = vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/perl/Letters.pm");
  ASSERT_FALSE(text.empty());
  const auto actual = hl::parse_function_statistics("lib/Letters.pm", text);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(actual[i].name, e.name);
    EXPECT_EQ(actual[i].start_line, e.start);
    EXPECT_EQ(actual[i].end_line, e.end);
    EXPECT_EQ(hr::function_level("lib/Letters.pm", vx_test::lines_of(text, e.start, e.end)), e.complexity);
  }
  expect_functions("sub berechneGröße { 1 }\nsub Größe::Maß { }\nsub 名前 {}\n",
                   {{"berechneGröße", 1, 1, "1"}, {"Größe::Maß", 2, 2, ""}, {"名前", 3, 3, ""}});
}

TEST(PerlFunctionScan, WhatIsNoFunction) {
  expect_functions("", {});
  expect_functions("my $x = sub { 1 };\nsub f;\nsub g : ;\nLOAD { 1 }\n", {});
  expect_functions("sub f($x = g(1), $y) { 1 }\nsub h($x,) { 1 }", {});
  // A body holds no declarations: a sub in a sub is part of its text.
  expect_functions("sub outer { sub inner { } }", {{"outer", 1, 1, "subinner{}"}});
  // '\\' is one backslash: the quotes after it pair as written and hide no brace.
  expect_functions("my %e = ('\\\\' => '\\\\', x => '{');\nsub a { return ('', 'b'); }\nsub b { }\n",
                   {{"a", 2, 2, "return('','b');"}, {"b", 3, 3, ""}});
  // Only a '=cut' that starts a line ends POD: the sub in the POD below is none.
  expect_functions("sub a { }\n\n=head1 A\n\nDid we see '=cut' here?\n  sub example { }\n\n=cut\n\nsub b { }\n",
                   {{"a", 1, 1, ""}, {"b", 10, 10, ""}});
  // POD after CRLF line ends is no code either: its example sub is none.
  expect_functions("sub a {\r\n  1;\r\n}\r\n\r\n=head1 X\r\n\r\n  sub example { {\r\n\r\n=cut\r\n\r\nsub b { }\r\n",
                   {{"a", 1, 3, "1;"}, {"b", 11, 11, ""}});
  // An extra '}' in a body ends the function early.
  expect_functions("sub early { } }\nsub later { }", {{"early", 1, 1, ""}, {"later", 2, 2, ""}});
}

}  // namespace

// A text whose braces do not pair up (a brace typed too many, a block not closed yet) is read
// by the second stage with the fast stage's prediction and error recovery: the subs around
// the stray brace keep their lines, and many of them stay cheap to read.
TEST(PerlFunctionScan, UnpairedBracesKeepTheSubsAroundThem) {
  expect_functions("sub a {\n  if ($x) { return 1; }\n  }\n  return 0;\n}\n\nsub b { return 2; }\n",
                   {{"a", 1, 3, "if($x){return1;}"}, {"b", 7, 7, "return2;"}});
  std::string many;
  std::vector<Expected> expected;
  for (int i = 0; i < 400; ++i) {
    many += "sub f" + std::to_string(i) + " { for my $k (@_) { if ($k) { print $k; } } }\n}\n";
    expected.push_back({"f" + std::to_string(i), 2 * i + 1, 2 * i + 1, "formy$k(@_){if($k){print$k;}}"});
  }
  expect_functions(many, expected);
}
