// The Tcl function scan through the parse entry: procedures, methods, constructors and
// destructors, class qualification, bodies with their line ends, and what hides or breaks a
// declaration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "support/reviewed_arguments.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

struct Expected {
  std::string name;
  int start;
  int end;
  std::string body = "";  // empty: not checked
};

std::string names_of(const hl::ParsedFunctions& fns) {
  std::string out;
  for (const auto& f : fns) out += "[" + f.name + "] ";
  return out;
}

void expect_functions(const std::string& text, const std::vector<Expected>& expected) {
  const auto actual = hl::parse_function_statistics("lib/a.tcl", text);
  ASSERT_EQ(actual.size(), expected.size()) << text << "\n-> " << names_of(actual);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(text + "\n-> " + expected[i].name);
    EXPECT_EQ(actual[i].name, expected[i].name);
    EXPECT_EQ(actual[i].start_line, expected[i].start);
    EXPECT_EQ(actual[i].end_line, expected[i].end);
    if (!expected[i].body.empty()) {
      EXPECT_EQ(actual[i].body, expected[i].body);
    }
    EXPECT_EQ(actual[i].function_type, std::nullopt);
  }
}

TEST(TclFunctionScan, ProceduresKeepTheirNamesAndBodiesTheirLineEnds) {
  expect_functions("proc greet {name} {\n    puts \"Hello\"\n}\n", {{"greet", 1, 3, "{\nputs\"Hello\"\n}"}});
  expect_functions("proc one {} { return 1 }", {{"one", 1, 1, "{return1}"}});
  expect_functions("proc w {} {\r\n  x\r\n}", {{"w", 1, 3, "{\r\nx\r\n}"}});
  // Comments inside a body are body text, without their blanks.
  expect_functions("proc c {} {\n  # note\n}", {{"c", 1, 3, "{\n#note\n}"}});
  expect_functions("proc ::util::clamp {v lo hi} {x}\nproc ns::f {} {x}\nproc obj.h {} {x}\nproc ns::a::b {} {x}",
                   {{"::util::clamp", 1, 1}, {"ns::f", 2, 2}, {"obj.h", 3, 3}, {"ns::a::b", 4, 4}});
  // Namespaces are no scopes; two procedures of one name stay two.
  expect_functions("namespace eval ns {\n  proc main {} {x}\n}\nproc main {} {y}", {{"main", 2, 2}, {"main", 4, 4}});
}

TEST(TclFunctionScan, ClassesQualifyMethodsConstructorsAndDestructors) {
  expect_functions(
      "::oo::class create Account {\n"
      "    constructor {owner} { set o $owner }\n"
      "    destructor { puts bye }\n"
      "    # comment }\n"
      "    method deposit {amount} {\n"
      "        incr balance $amount\n"
      "    }\n"
      "}\n",
      {{"Account.constructor", 2, 2}, {"Account.destructor", 3, 3}, {"Account.deposit", 5, 7}});
  expect_functions("::oo::class create ::bank::Account { method d {} {x} }", {{"::bank::Account.d", 1, 1}});
  // Only '::oo::class create' with a plain or fully scoped name is a class; methods are found anyway.
  expect_functions("oo::class create Foo { method a {} {x} }\n::oo::class create ns::Foo { method b {} {x} }\n"
                   "::oo::define Foo { method c {} {x} }",
                   {{"a", 1, 1}, {"b", 2, 2}, {"c", 3, 3}});
  expect_functions("constructor {} {x}\ndestructor {y}\nmethod a.b {} {}",
                   {{"constructor", 1, 1}, {"destructor", 2, 2}, {"a.b", 3, 3}});
}

// Names that mix scopes and dots keep their procedures and methods, whole.
TEST(TclFunctionScan, NamesMixingScopesAndDots) {
  expect_functions(
      "proc ::snit::RT.typemethod.create {type name args} {x}\n"
      "proc ttk::treeview::select.extend.browse {w item} { BrowseTo $w $item }\n"
      "proc ::a.b {} {x}\nproc a.b::c {} {x}\n::oo::class create K {\n  method m.n::o {} {x}\n}",
      {{"::snit::RT.typemethod.create", 1, 1},
       {"ttk::treeview::select.extend.browse", 2, 2},
       {"::a.b", 3, 3},
       {"a.b::c", 4, 4},
       {"K.m.n::o", 6, 6}});
  // A name may end in a dot.
  expect_functions("proc ::a. {} {x}", {{"::a.", 1, 1}});
}

TEST(TclFunctionScan, WhatIsNoDeclaration) {
  expect_functions("", {});
  expect_functions("\n\n", {});
  // A number as a parameter makes no procedure; a keyword as a parameter's name is only a name.
  expect_functions("proc f2 {default} {x}\nproc f3 {a 1} {x}", {{"f2", 1, 1}});
  expect_functions("proc f5 {{a -1} {b \"S T\"} {c {}} {d [list 1 2]}} {x}", {{"f5", 1, 1}});
  // A procedure inside a body is body text; a quoted declaration is one string.
  expect_functions("proc outer {} {\n  proc inner {} {x}\n}\nputs \"proc a {} {}\"", {{"outer", 1, 3}});
  // An escaped brace does not close a body.
  expect_functions("proc e {} { puts \\} }", {{"e", 1, 1}});
  expect_functions("proc p {} {x}{y}\nproc q {a} {x} extra", {{"p", 1, 1}, {"q", 2, 2}});
  // A bare word where a body would stand is no script: a delegation, a base class.
  expect_functions("delegate method * to myg\nproc lifo {this {size 9}} xifo {$size} {}\n", {});
  expect_functions("snit::type t {\n  delegate method * using \"%s _i %m\"\n"
                   "  append b \\n [list method c {} $body]\n}\n",
                   {});
  // A `proc` word of a list being built defines nothing where it stands.
  expect_functions("namespace eval ns {\n  uplevel 1 [list ::proc $name {} {}]\n"
                   "  eval [list proc b args {x}]\n}\nproc c {} {y}",
                   {{"c", 5, 5}});
}

// A body computed when the declaration runs: a variable, a command's result over lines with
// brace groups in it, a quoted word.
TEST(TclFunctionScan, ComputedBodiesKeepTheirProcedures) {
  expect_functions("proc md5 {msg} $md5body\nproc ::md4::H {t m} $::md4::H_body\n"
                   "namespace eval ns {\n  proc tclfiles {} [list return $tmp]\n"
                   "  proc $op {} [string map [list @ $op] {\n    $self Next\n  }]\n  proc =$n {s} \"return $s\"\n}\n"
                   "proc after {} {x}\n",
                   {{"md5", 1, 1, "$md5body"},
                    {"::md4::H", 2, 2, "$::md4::H_body"},
                    {"tclfiles", 4, 4, "[listreturn$tmp]"},
                    {"$op", 5, 7},
                    {"=$n", 8, 8, "\"return $s\""},
                    {"after", 10, 10, "{x}"}});
  // A method's body may be computed too; a method word of a list being built, and one after
  // delegate, declare nothing.
  expect_functions("::oo::class create C {\n  method m {a} $body\n  method n {} [list return $x]\n"
                   "  method o v \"return $v\"\n}\n::oo::define C method p {} [list\n  return 1\n]\n"
                   "set b [list method q {} $body]\ndelegate method * to comp\nmethod after {} {x}\n",
                   {{"C.m", 2, 2, "$body"},
                    {"C.n", 3, 3, "[listreturn$x]"},
                    {"C.o", 4, 4, "\"return $v\""},
                    {"p", 6, 8},
                    {"after", 11, 11, "{x}"}});
}

// A body of a lone '#' is a script of a comment alone (a disabled assert); a parameter list
// may be a variable or a list a command builds when the declaration runs. Each declares a
// procedure, with the arguments its words show: a variable is one word, a built list none.
TEST(TclFunctionScan, CommentBodiesAndComputedParameterListsKeepTheirProcedures) {
  const std::string text =
      "proc assert args #\n"
      "proc ::ns::check {cond msg} #\n"
      "proc p $params {\n    if {$x} { return 1 }\n}\n"
      "proc $name [list a b] {\n    if {$a} { return 2 }\n}\n"
      "proc q [list a [list b 1]] $body\n"
      "set s {# not a procedure}\n"
      "proc after {} {x}\n";
  expect_functions(text, {{"assert", 1, 1, "#"},
                          {"::ns::check", 2, 2, "#"},
                          {"p", 3, 5},
                          {"$name", 6, 8},
                          {"q", 9, 9, "$body"},
                          {"after", 11, 11, "{x}"}});
  EXPECT_EQ(vx_test::argument_counts_of("lib/a.tcl", text), (std::vector<std::int64_t>{1, 2, 1, 0, 0, 0}));
}

TEST(TclFunctionScan, CommonParameterFormsKeepTheirProcedures) {
  expect_functions(
      "proc unknown args {\n"
      "    if {[llength $args] == 0} { return }\n"
      "}\n"
      "proc copy_done {token count {error {}}} {\n"
      "    if {$error ne \"\"} { puts $error }\n"
      "}\n"
      "proc quote {name} {\n"
      "    set n [string map {\\\\ {\\\\}} $name]\n"
      "}\n"
      "proc format_date {date\n"
      "                  {fmt \"%Y\"}} {\n"
      "    return [clock format $date -format $fmt]\n"
      "}\n"
      "proc ok {x} { return $x }\n",
      {{"unknown", 1, 3}, {"copy_done", 4, 6}, {"quote", 7, 9}, {"format_date", 10, 13}, {"ok", 14, 14}});
  expect_functions("proc n {namespace {eval 1} for} {x}\nconstructor args {y}\nproc c {a \\\n b} {z}",
                   {{"n", 1, 1}, {"constructor", 2, 2}, {"c", 3, 4}});
}

// Forms of tcllib: a parameter written with characters a name does not hold ('->'), a name
// whose line ends in a backslash, and a variable named by a declaration's keyword.
TEST(TclFunctionScan, OddParametersContinuedLinesAndKeywordVariables) {
  expect_functions(
      "proc ::term::ansi::send::Args {n -> arv achv avv} {\n"
      "    upvar 1 $arv a\n"
      "}\n"
      "proc docstrip::util::GenerateNamedPkg\\\n"
      "  {target preamblecmd name} {\n"
      "   variable thefile\n"
      "}\n"
      "proc ::a::b\\\n  {x} \\\n  {y}\n"
      "namespace eval ::stooop {\n"
      "    _proc new {classOrId args} {\n"
      "        set constructor ${classOrId}::[namespace tail $classOrId]\n"
      "        set destructor {puts done}\n"
      "    }\n"
      "}\n"
      "::oo::class create K {\n  constructor\\\n  {a <- b} {x}\n  method m {->} {y}\n}\n",
      {{"::term::ansi::send::Args", 1, 3, "{\nupvar1$arva\n}"},
       {"docstrip::util::GenerateNamedPkg", 4, 7},
       {"::a::b", 8, 10},
       {"K.constructor", 18, 19},
       {"K.m", 20, 20}});
  // Outside a parameter list such words stay as they were: no declaration comes of them.
  expect_functions("proc p {} {\n  x -> y\n}\nif {$a} {\n -> x\n}\nforeach {a -> b} $l {x}\n", {{"p", 1, 3}});
}

// The name is the word after 'proc' or 'method', whatever characters it holds, and a default
// may be several tokens: each of these is a procedure of tcllib or Tk.
TEST(TclFunctionScan, NamesAreWordsAndDefaultsAnyTokens) {
  expect_functions(
      "proc Log* {text} {x}\n"
      "proc ::dialog::crlf. {} {x}\n"
      "proc res? {a} {x}\n"
      "proc ttk::do'deprecate {args} {x}\n"
      "proc ${log}::stdoutcmd {level text} {x}\n"
      "proc [namespace current]::x {} {x}\n"
      "proc set {var} {x}\n"
      "method error {msg} {x}\n"
      "::proc ::clay::define::Ensemble {rawmethod args} {x}\n"
      "proc {two words} {} {x}\n"
      "proc ::aes::Pad {data blocksize {fill \\0}} {x}\n"
      "proc ::cron::wake {{who ???}} {x}\n"
      "proc f4 {{a 1.5} {b}} {x}\n"
      "proc expose {component {\"as\" \"\"}} {x}\n",
      {{"Log*", 1, 1},
       {"::dialog::crlf.", 2, 2},
       {"res?", 3, 3},
       {"ttk::do'deprecate", 4, 4},
       {"${log}::stdoutcmd", 5, 5},
       {"[namespace current]::x", 6, 6},
       {"set", 7, 7},
       {"error", 8, 8},
       {"::clay::define::Ensemble", 9, 9},
       {"two words", 10, 10},
       {"::aes::Pad", 11, 11},
       {"::cron::wake", 12, 12},
       {"f4", 13, 13},
       {"expose", 14, 14}});
}

// An escaped double quote opens no string that could hide a brace of the body.
TEST(TclFunctionScan, EscapedQuotesHideNoBraces) {
  expect_functions("proc charset {cs} {\n  set s [string map {{\\\"} \\\"} $cs]\n}\nproc next {} {y}",
                   {{"charset", 1, 3}, {"next", 4, 4}});
}

// Within braces a quote hides no brace: a regular expression's bracket holding a quote, and
// another quote later on the line, leave the procedure after them whole.
TEST(TclFunctionScan, QuotesInBracesHideNoBraces) {
  expect_functions("set p {[<>#%\"]} ;#\"\nproc after {a} {\n  if {$a} {x}\n}\n"
                   "proc esc {} {\n  puts \"\\{ {$a}\"\n}\n",
                   {{"after", 2, 4}, {"esc", 5, 7}});
}

// A parenthesis is a plain character of a Tcl word: one left open on a line and one closing
// in a brace group lines later ("emit (%.10s", "emit {\b)}") pair nothing, so many of them
// in valid code leave every brace group as it stands; nor does an escaped brace open one.
TEST(TclFunctionScan, LoneParenthesesAndEscapedBracesAreNoBrackets) {
  std::string text = "proc dispatch {c} {\n";
  for (int i = 0; i < 12; ++i) {
    text += "  emit (%.10s\n  if {[S regex 0 0 {} {} eq \\[0-9\\]\\{1,50\\}]} {\n    emit {\\b)}\n  }\n";
  }
  text += "}\nproc after {} {x}\n";
  expect_functions(text, {{"dispatch", 1, 50}, {"after", 51, 51}});
}

TEST(TclFunctionScan, CommentsAndBrokenBraces) {
  // A comment line's brace does not disturb the procedure after it.
  expect_functions("# {\nproc p {} {x}\nset x 1 ;# if {a} {b}\n", {{"p", 2, 2}});
  // A last comment line without a line end cannot be a comment: its procedure is found.
  expect_functions("# proc q {} {y}", {{"q", 1, 1}});
  // A body whose comment closes a brace reads as plain tokens: no procedure.
  expect_functions("proc r {} {\n  # closing } here\n}\n", {});
  // An unclosed body hides its procedure; the next one is found, nested in the open group.
  expect_functions("proc a {} {\n  if {x} {\nproc b {} {y}\n", {{"b", 3, 3}});
  // A stray closing brace is skipped.
  expect_functions("a }\nproc b {} {y}", {{"b", 2, 2}});
}

}  // namespace
