// Bodies and blocks that the fast stage of the Tcl declaration scan passes over as one run of
// tokens: the functions the scan reads (names, spans, body texts, the arguments it hands on) and
// the arguments the argument measure reads are those of the grammar's token-by-token reading,
// which the same parse gives with a parse listener attached. The groups declarations stand in
// (a class's body, a namespace's script) are read as written; a procedure declared inside a
// body is part of that body either way.
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_decision_parser.hpp"
#include "hotspots_lumora/languages/tcl/tcl_function_listener.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_method_arguments_extractor.hpp"
#include "support/passed_runs.hpp"
// After the grammar headers, as elsewhere.
#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

const auto kStart = [](gen::TclParser& p) { return p.translationunit(); };

struct Case {
  const char* what;
  std::string text;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"nested blocks", "proc f {a b} {\n  if {$a > $b} {\n    foreach x $a { set y {1 {2 3}} }\n  }\n  return 0\n}\n"},
      {"empty bodies and blocks", "proc e {} {}\nproc g {x} { {} }\nproc h args { }"},
      {"a procedure inside a body stays part of it",
       "proc outer {a} {\n  proc inner {b} { return $b }\n  inner $a\n}\nproc after {c} { set c }"},
      {"classes with methods, a constructor and a destructor",
       "::oo::class create Stack {\n  variable items\n  constructor {args} { set items {} }\n"
       "  method push {x} { lappend items $x }\n  method pop {} { if {[llength $items]} { return [lindex $items end] } }\n"
       "  destructor { unset items }\n}\n"},
      {"procedures in a namespace's script and in a class inside it",
       "namespace eval ::m {\n  proc a {x {y 1}} { incr x $y }\n  oo::class create C { method m x { set x } }\n}\n"},
      {"a '#' in a body is a plain token; at file level a comment hides its braces",
       "# a comment with an open brace {\nproc p {} {\n  # { not a comment to the scan }\n  set a 1\n}\n"
       "proc q {v} { set v }\n"},
      {"quotes, escaped braces and command substitutions",
       "puts \"}\"\nproc s {x} { set r \"\\{${x}\\}\" ; set t [list {a} {b c}] }\n"
       "proc c args [list return {x y}]\nproc k {a} { string map {\\{ ( \\} )} $a }\n"},
      {"parameters and bodies on lines of their own", "proc w \\\n  {a b} \\\n  {\n    expr {$a + $b}\n  }\n"},
  };
  return all;
}

TEST(TclPassedBodies, TheScanFindsTheFunctionsOfTheGrammarsReading) {
  for (const Case& c : cases()) {
    const auto r =
        vx_test::passing_beside_reading<hl::TclFunctionListener, hl::tcl::TclScanLexer, hl::tcl::TclDeclarationParser>(c.text,
                                                                                                                    kStart);
    EXPECT_FALSE(r.reading.empty()) << c.what;
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

// The argument measure parses a function's lines with the same grammar and parser.
TEST(TclPassedBodies, TheArgumentParseReadsTheArgumentsOfTheGrammarsReading) {
  for (const Case& c : cases()) {
    const auto r = vx_test::arguments_passing_beside_reading<hl::arguments::TclMethodArgumentsExtractor,
                                                             hl::tcl::TclScanLexer, hl::tcl::TclDeclarationParser>(c.text,
                                                                                                                   kStart);
    EXPECT_EQ(vx_test::passing_apart_from_reading(r), "") << c.what;
  }
}

}  // namespace
