// The fast paths of tcl: what each stands in for and the texts it is held to.

#include <algorithm>
#include <string>
#include <vector>

#include "TclBaseListener.h"
#include "TclParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/tcl/tcl_lexer.hpp"
#include "hotspots_lumora/languages/tcl/tcl_listeners.hpp"
#include "hotspots_lumora/languages/tcl/tcl_nesting_scan.hpp"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"
#include "hotspots_lumora/languages/tcl/tcl_word_table.hpp"
#include "hotspots_lumora/languages/tcl/tcl_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/predicted_trees.hpp"
#include "support/tabled_words_entry.hpp"
#include "support/tcl_open_groups.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The declaration scan's tree with its comments predicted from a table of the whole text. Both
// sides read every token of a body as the grammar is written, in either stage: the trees compared
// are the predictions' (the bodies passed over are held to the bodies read by tcl-passed-bodies).
template <class Parser>
vx_test::TwoStageTree declaration_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::tcl::TclTextLexer, fp::ReadingEveryToken<Parser, hl::generated::TclBaseListener>>(
      text, [](auto& p) { return p.translationunit(); }, {"expression", "anything"});
}

const std::string kBodyHashBrace = "proc a {} {\n  # }\n  set x 1\n}\n";

// Braces that do not balance are a syntax error whatever the choices: the full-context stage
// recovers from it as before. A comment's brace in a body after a computed parameter list is
// left to the engine: the tree is the grammar's all the same.
const std::vector<std::string>& declarations_left_to_the_second_stage() {
  static const std::vector<std::string> texts = {
      "# {", "# {\n{", "}\n# }\n", "proc p {} {\n  # x\nproc q {} {y}\n",
      "proc $name [list a [list b {}]] {\n  # }\n  set x 1\n}\n",
  };
  return texts;
}

// How a predicted tree `fast` departs from the generated parser's tree (`TreeOf`; or, for a
// text ending inside groups, that of the text closed at its end), from the fast stage wherever
// the text parses; `with_open_constructs` as `tcl_expected_tree`.
template <vx_test::TwoStageTree (*TreeOf)(const std::string&)>
std::string as_the_grammar(const std::string& text, const fp::Outcome& fast, bool with_open_constructs,
                           bool in_the_fast_stage) {
  if (fast.starts_with("throws ")) return "throws";
  const auto [actual, expected] = vx_test::tcl_expected_tree(
      text, fast.substr(0, fast.rfind(" (")), [](const std::string& t) { return TreeOf(t).tree; },
      with_open_constructs);
  if (actual != expected) return "differs";
  return !in_the_fast_stage || fast.ends_with(" (fast pass)") ? "" : "needed the full-context stage";
}

// The same on a written text: every text but those of `second` (left to the second stage) in
// the fast stage.
template <vx_test::TwoStageTree (*TreeOf)(const std::string&), const std::vector<std::string>& (*Second)()>
std::string as_written(const std::string& text, const fp::Outcome& fast, const fp::Outcome&) {
  const auto& second = Second();
  return as_the_grammar<TreeOf>(text, fast, true, std::find(second.begin(), second.end(), text) == second.end());
}

// Token soups: a text ending inside groups is not compared (a choice left to the engine and one
// answered as in the closed text meet in one tree), nor is the stage.
template <vx_test::TwoStageTree (*TreeOf)(const std::string&)>
std::string in_soups(const std::string& text, const fp::Outcome& fast, const fp::Outcome&) {
  return as_the_grammar<TreeOf>(text, fast, false, false);
}

constexpr auto declarations_as_written =
    as_written<declaration_tree<hl::generated::TclParser>, declarations_left_to_the_second_stage>;
constexpr auto declarations_in_soups = in_soups<declaration_tree<hl::generated::TclParser>>;

// The words that begin declarations, groups and comments.
const std::vector<std::string> kDeclarationWords = {"#",   "#",      "proc", "method", "constructor", "destructor",
                                          "::oo::class", "create", "{",    "{",      "}",           "}",
                                          "x",   "\n",     "\n",   "{x}",    "{a 1}"};

// The nesting the counter records over the measure's own tree.
hr::complexity::NestedComplexityParser tcl_nesting_tree() {
  static const auto parser = hr::complexity::make_nested_parser<hl::tcl::TclScanLexer, hl::tcl::TclNestingParser,
                                                                hl::TclNestedComplexityCounter>(
      "tcl-nesting-tree", [](hl::tcl::TclNestingParser& p) { return p.complexity_scope(); });
  return parser;
}

// Where the scan reads a text that holds a structure word, the parse it stands for must have
// needed no full-context pass: one would mean the text is no input the scan may take.
std::string scanned_as_the_fast_parse(const std::string& text, const fp::Outcome& fast, const fp::Outcome& reference) {
  if (fast != reference) return "differs";
  if (!hl::holds_decision_word(text, hl::tcl::tcl_structure_words())) return "";
  const auto before = hl::full_context_pass_count().load();
  (*tcl_nesting_tree())("a.tcl", text);
  return hl::full_context_pass_count().load() == before ? "" : "taken where the parse needed its full-context pass";
}

// The nesting scan's tree with its structures and foreach words predicted from tables of the
// whole text.
template <class Parser>
vx_test::TwoStageTree nesting_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::tcl::TclTextLexer, Parser>(
      text, [](auto& p) { return p.complexity_scope(); }, {"complexity_exprs", "anything"});
}

// Braces that do not balance are a syntax error whatever the choices: the full-context stage
// recovers from it as before.
const std::vector<std::string>& nestings_left_to_the_second_stage() {
  static const std::vector<std::string> texts = {
      "proc p {} {\n  foreach x $l {\n    if {$x} {\n      y\n  }\n}\n",
      "proc p {} {\n  foreach x $l {y}\n}\n}\nforeach a $b {c}\n",
  };
  return texts;
}

constexpr auto nestings_as_written =
    as_written<nesting_tree<hl::generated::TclParser>, nestings_left_to_the_second_stage>;
constexpr auto nestings_in_soups = in_soups<nesting_tree<hl::generated::TclParser>>;

// What the table says of each word and token set, and what the generated lexer and the rules
// of Tcl.g4 say.
fp::Outcome tcl_words_as_tabled() {
  using W = hl::tcl::WordTable;
  const W::L lexer(nullptr);
  const auto& v = lexer.getVocabulary();
  return fp::table_words<W::L>(false, {W::keywords, W::operators}) + "decisions: " + fp::type_names(v, W::decisions) + "\nstructures: " + fp::type_names(v, W::structures) +
         "\nforeach enders: " + fp::type_names(v, W::foreach_enders) + "\n";
}

fp::Outcome tcl_words_by_grammar() {
  using W = hl::tcl::WordTable;
  using P = hl::generated::TclParser;
  const W::L lexer(nullptr);
  const P parser(nullptr);
  const auto& v = lexer.getVocabulary();
  std::vector<std::size_t> structures;
  for (const std::size_t rule : {P::RuleIf_statement, P::RuleElse_statement, P::RuleSwitch_statement, P::RuleFor_loop,
                                 P::RuleForeach_loop, P::RuleWhile_loop}) {
    const auto first = fp::first_tokens_of(parser.getATN(), rule);
    structures.insert(structures.end(), first.begin(), first.end());
  }
  // The tokens foreach_list_anything leaves out: every token its set does not take.
  std::vector<std::size_t> enders;
  const auto taken = fp::first_tokens_of(parser.getATN(), P::RuleForeach_list_anything);
  for (std::size_t type = 1; type <= v.getMaxTokenType(); ++type) {
    if (std::find(taken.begin(), taken.end(), type) == taken.end() && type != P::LeftBrace && type != P::RightBrace)
      enders.push_back(type);
  }
  return fp::table_words<hl::tcl::TclTextLexer>(true, {W::keywords, W::operators}) + "decisions: " + fp::type_names(v, fp::rule_tokens(parser.getATN(), {P::RuleCyclomatic_complexity}, true)) +
         "\nstructures: " + fp::type_names(v, structures) + "\nforeach enders: " + fp::type_names(v, enders) + "\n";
}

const auto kTranslationUnit = [](hl::generated::TclParser& p) { return p.translationunit(); };

const fp::Registration tcl_fast_paths({
    fp::decision_count(
        {.id = "tcl-decision-count",
         .language = "tcl",
         .reference = "Tcl.g4 `cyclomatic_complexity_scope`",
         .serves = {"tcl-parser"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",       "\n",     "if",      "elseif", "else", "switch", "for",   "foreach", "while", "&&",
                            "||",      "{",      "}",       "{",      "}",    "#",      "# if {", ";",       "\\\n",  "\\{",
                            "\\}",     "\\\\",   "\"",      "\"if\"", "$x",   "[",      "]",     "proc ",   "p ",    "{a}",
                            "method ", "format", "ifx",     "é"
                        },
                        .count = 600,
                        .seed = 20261228,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}},
         .files = {"tcl/tcl_predictions.cpp", "tcl/tcl_predictions.hpp", "tcl/tcl_nesting_scan.cpp",
                   "tcl/tcl_nesting_scan.hpp"}},
                            "a.tcl", [](const std::string& text) {
          // A text ending inside groups is counted as the comment table reads it: closed at its end.
          using Grammar = hl::PredictingParser<hl::generated::TclParser, hl::TypedClosureSimulator>;
          static const auto grammar = hr::make_cc_parser<hl::tcl::TclTextLexer, Grammar, hl::TclComplexityCounter>(
              "tcl-decision-grammar", [](hl::generated::TclParser& p) { return p.cyclomatic_complexity_scope(); });
          return (*grammar)("a.tcl", text + std::string(vx_test::tcl_groups_open_at_end(text), '}'));
        }),
    // The generated lexer with the word reader in front.
    fp::lexer_twin<hl::tcl::TclScanLexer, hl::tcl::TclTextLexer>(
        {.id = "tcl-lexer",
         .language = "tcl",
         .reference = "generated TclLexer with the word reader",
         .serves = {"tcl-functions", "tcl-method-arguments"},
         .pinned = {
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
            // a word may hold any parenthesis unmatched: the lexer refuses no run of them, however deep
            fp::repeated("(", hl::kMaxBracketNesting + 1), fp::repeated("(x) (", hl::kMaxBracketNesting + 1),
            // non-ASCII and broken UTF-8
            "proc \xC3\xA9t\xC3\xA9 {} { puts \"\xE2\x82\xAC\" }", "x \xFF\xFE if {a} \xED\xA0\x80 ;",
         },
         .fixture_extensions = {".tcl"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "proc", " ", "method", "x", "if", "{", "}", "\"", "\\", "\n", "\r", "\t", "#", ";", "[", "]", "$", "::",
                            ":", ".", "0x1", "9", "%", "-", "&&", "||", "|", "&", "?", "create", "error", "elseif", "oo", "class",
                            "::oo::class", "\x01", "${a}", "*", "=", "\xC3\xA9", "foreach", "set",
                        },
                        .count = 20000,
                        .seed = 77,
                        .note = "the pieces the longest-match rules, quoted strings in and out of groups and the word reader turn on"}},
         .files = {"tcl/tcl_lexer.cpp", "tcl/tcl_lexer.hpp"}}),
    // Comments predicted from a table of the whole text: the same trees, and so the same
    // procedures, methods and parameters, as the generated parser's two-stage parse.
    fp::prediction(
        {.id = "tcl-declaration-prediction",
         .language = "tcl",
         .reference = "Tcl.g4 `translationunit` trees",
         .serves = {"tcl-functions", "tcl-method-arguments"},
         .pinned = fp::joined(
             {
               "",
               "# a comment\nproc p {a {b 1}} {\n  # in a body: { plain\n  }\n}\n",
               // The comment's brace is needed to close the global block: the '#' is a plain token.
               "namespace eval n {\n  proc p {} {x}\n  # }\n",
               // A brace in a comment that a later group needs, past several declarations.
               "{\nproc a {} {x}\n# }\nproc b {x} {y}\nmethod m {q} {r}\n}\n",
               // Both readings parse: the comment is taken, and hides the declaration.
               "# proc hidden {a} {b}\nproc shown {c} {d}\n",
               "x # proc p {a} {b}\n",
               // No line end after the '#': it cannot begin a comment.
               "proc p {} {x} #",
               // Comments in a class and in nested global blocks, one choice hanging on a later one.
               "::oo::class create C {\n  # }\n  method m {a} {b}\n  # {\n}\n}\n",
               "{ # {\n};# }\n}\n",
               "namespace eval a {\n  namespace eval b {\n    # } }\n    proc p {} {}\n  }\n}\n",
               // A procedure whose body holds the only closing brace a comment would hide.
               "{\nproc p {} {\n# }\n}\n",
               // A quote within braces hides no brace, so the group closes where Tcl closes it.
               "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
               // A declaration's body closes at the brace after its plain '#', which leaves a '}' the
               // rest cannot match: the words are plain tokens and groups, the '#' a comment.
               kBodyHashBrace,
               kBodyHashBrace + "proc b {x} {\n  # a { plain\n  }\n}\n",
               "proc b {x} {y}\n" + kBodyHashBrace,
               "proc ns::a args {\n  # }\n  x\n}\n",
               "method m {a {b 1}} {\n  # }\n}\n",
               "::oo::class create C {\n  constructor {} {\n    # }\n  }\n}\n",
               "::oo::class create C {\n  destructor {\n    # }\n  }\n}\n",
               "::oo::class create C {\n  constructor a {\n    # }\n  }\n  method m {} {}\n}\n",
               // The same '#' where the declaration's reading is the one that parses.
               "proc a {} {\n  # }\n  set x 1\n",
               // A body of a lone '#', and parameter lists computed when the declaration runs.
               "proc assert args #\n# proc hidden {a} {b}\nproc $name [list a b] {\n  x\n}\nproc q $params {x}\n",
             },
             declarations_left_to_the_second_stage()),
         .generated = {{.form = fp::Form::token_soup,
                        .words = kDeclarationWords,
                        .count = 400,
                        .note = "the words that begin declarations, groups and comments",
                        .agrees = declarations_in_soups},
                       {.form = fp::Form::token_soup,
                        .words = fp::joined(kDeclarationWords, {"{ # }", "{\n# }\n}", "{\n# {\n}", "a::b", "::c", ".", "args"}),
                        .count = 600,
                        .note = "bodies whose '#' hides a brace when read as plain groups, scoped and dotted names",
                        .agrees = declarations_in_soups}},
         .agrees = declarations_as_written,
         .stop_at_first_difference = true,
         .files = {"tcl/tcl_predictions.cpp", "tcl/tcl_predictions.hpp"}},
        declaration_tree<hl::tcl::TclDeclarationParser>, declaration_tree<hl::generated::TclParser>),
    // One pass over the tokens where the braces pair and no choice is the engine's.
    fp::nesting_scan(
        {.id = "tcl-nesting-scan",
         .language = "tcl",
         .reference = "Tcl.g4 `complexity_scope`",
         .serves = {"tcl-nested-parser"},
         .declined = {"# set msg {1\nif {1} {x}\n", "proc p {} {\n  foreach x $l {\n    if {$x} {\n      y\n  }\n}\n",
                      "proc p {} {\n  foreach x $l {y}\n}\n}\nforeach a $b {c}\n", "} if {1} {x}\n"},
         .taken = {
    "",
    "set x 1\nreturn $x\n",
    "if {$a && $b} {\n  foreach x $l {\n    while {$x || $y} {z}\n  }\n} elseif {$c} then {q} else {\n"
    "  for {set i 0} {$i < 3 && $j} {incr i} {r}\n}\n",
    "if $x {y}\nwhile 1 {z}\nif [f] {w}\n",
    "if {a}\n{b}\nif {a} {b}{c}\n",
    "switch -exact -- $x {\n  a {if {1} {}}\n  default {}\n}\n",
    "switch $x\nset y {a}\n",
    "proc p {} {\n  switch $x\n}\nset y {a}\n",
    "set r [expr {$a && $b}]\n",
    "# if {a} {b}\n",
    "for {set i 0} {$i<3} {body}\n",
    "else if {$b} {y}\n",
    "elseif {x} {y}\n",
    "foreach x [list a set b] {y}\nforeach x [info proc *] {y}\n",
    "foreach x $l {a}\nforeach {k v} [array get arr] {b}\nforeach x [lsort [array names a]] {c}\n"
    "foreach a $l1 b $l2 {x}\n",
    // A later group on the foreach's own line is its body; the next command is not.
    "foreach x $l {a} {b}\nforeach x $l {\n  if {$x > 1} {\n    if {$x} {y}\n  }\n}\ncatch {close $f}\n",
    "foreach x $a {if {$x} {y}}; puts {done}\nforeach y \\\n $b {c} {d}\n",
    "foreach x [lsort [glob *]] y $b {\n  while {1} {break}\n}\n",
    "foreach {a b} {$x && $y} {c}\nforeach x [f {$a || $b}] {c}\n",
    // Brackets that close nothing, or more than they open; too few words; no body.
    "foreach x [a ] ] {b}\n",
    "foreach x ] [ {b}\n",
    "foreach x [ y {b}\n",
    "foreach x [] {b}\nforeach x [[a] b] {c}\nforeach [x] [y] {z}\n",
    "foreach x {b}\n",
    "foreach x $l\nset y {z}\n",
    "foreach x $l {b} extra\n",
    "proc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n  puts {done}\n}\n",
    "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
    "if {1} {\n  # {\n  }\n}\n",
    "while {$a} {\n  if {$b || $c} {\n    for {} {$d} {} {\n      switch $e {f {if {1} {g}}}\n    }\n  }\n}\n",
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {"foreach ", "foreach ", "if ", "then ", "else ", "elseif ", "while ", "switch ", "for ", "set ",
                                  "{",        "{",        "}",   "}",     "[",     "]",       "x ",     "$y ",     "\n",   "\n",
                                  "{x} ",     "[x] ",     ";",   "\\\n",  "#",     "&&",      " || ",   "{a && b} ", "{}", "proc "},
                        .count = 6000,
                        .seed = 77,
                        .least_taken_percent = 20,
                        .note = "structure and foreach words, groups and commands, balanced or not"},
                       {.form = fp::Form::token_soup,
                        .words = {"foreach", "foreach", "if", "then", "else", "while", "switch", "for",
                                  "set",     "{",       "{",  "}",    "}",    "[",     "]",      "x",
                                  "x",       "\n",      "{x}", "[x]", ";", "\\\n", "#", "{a || b}"},
                        .count = 2000,
                        .note = "the parse's own prediction soups"},
                       {.form = fp::Form::stitched,
                        .words = {"foreach ", "if ", "else ", "elseif ", "while ", "switch ", "for ", "set ", "proc ", "{",
                                  "{",        "}",   "[",     "]",       "x ",     "$y ",     "\n",   "{x} ", "#",     "{a && b} "},
                        .count = 1500,
                        .seed = 31,
                        .note = "mostly unbalanced: the row answers as the parse where the scan declines"}},
         .agrees = scanned_as_the_fast_parse,
         .files = {"tcl/tcl_nesting_scan.cpp", "tcl/tcl_nesting_scan.hpp", "tcl/tcl_predictions.cpp",
                   "tcl/tcl_predictions.hpp"}},
        hl::tcl::tcl_nesting_in, tcl_nesting_tree(), ".tcl"),
    // Structures and foreach words predicted from tables of the whole text: the same trees as
    // the generated parser's two-stage parse, balanced or not, without the full-context stage.
    fp::prediction(
        {.id = "tcl-nesting-prediction",
         .language = "tcl",
         .reference = "Tcl.g4 `complexity_scope` trees",
         .serves = {"tcl-nested-parser"},
         .pinned = fp::joined(
             {
                 "",
                 "proc p {a} {\n  foreach x $a {\n    puts $x\n  }\n  return\n}\n",
                 // The command ends after the body: a later group is no part of it.
                 "proc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n  puts {done}\n}\n",
                 "foreach x $a {if {$x} {y}}; puts {done}\nforeach y \\\n $b {c} {d}\n",
                 "foreach {k v} [array get a] {\n  lappend r $k\n}\nset y 1\n",
                 "foreach x [lsort [glob *]] y $b {\n  while {1} {break}\n}\n",
                 // Brackets that close nothing, or more than they open.
                 "foreach x [a ] ] {b}\n",
                 "foreach x ] [ {b}\n",
                 "foreach x [ y {b}\n",
                 // Too few words, or no body group before a command word.
                 "foreach x {b}\n",
                 "foreach x $l\nset y {z}\n",
                 "if {$a} then {\n  foreach x $l {puts $x}\n} elseif {$b} {\n  y\n} else {\n  z\n}\n",
                 "switch -- $x {\n  a {foreach y $z {w}}\n}\n",
                 "for {set i 0} {$i < 3} {incr i} {\n  foreach x $l {y}\n}\n",
                 // A quote within braces hides no brace, so the group closes where Tcl closes it.
                 "set p {[<>#%\"]} ;#\"\nproc p {a} {\n  foreach x $a {\n    if {$x} {y}\n  }\n}\n",
                 // Nor does a backslash before a brace after such a quote: it escapes the brace.
                 "proc p {x} {\n  variable u {[<>\"\\{\\}|]} ;#\"\n  if {$x} {\n    if {$x} {y}\n  }\n}\n",
                 // A comment whose brace pairs with nothing: only as a comment does the text parse.
                 "# set msg {1\nif {1} {x}\n",
                 "proc p {} {\n  # {\n  if {1} {x}\n}\n",
                 "# {\nforeach x $l {\n  if {$x} {y}\n}\n# {\n",
                 // Both readings parse: '#' is plain, and the if after it counts.
                 "# if {a} {b}\nx\n",
                 "# {\nif {1} {x}\n}\n",
             },
             nestings_left_to_the_second_stage()),
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"foreach", "foreach", "if", "then", "else", "while", "switch", "for", "set", "{", "{",
                                  "}", "}", "[", "]", "x", "x", "\n", "{x}", "[x]", ";", "\\\n", "#"},
                        .count = 400,
                        .note = "the words that decide structures and foreach words",
                        .agrees = nestings_in_soups}},
         .agrees = nestings_as_written,
         .stop_at_first_difference = true,
         .files = {"tcl/tcl_predictions.cpp", "tcl/tcl_predictions.hpp"}},
        nesting_tree<hl::tcl::TclNestingParser>, nesting_tree<hl::generated::TclParser>),
    // Bodies and blocks that the fast stage of the declaration scan passes over as one run of
    // tokens: the functions the scan reads (names, spans, body texts, the arguments it hands on)
    // and the arguments the argument measure reads are those of the grammar's token-by-token
    // reading. The groups declarations stand in (a class's body, a namespace's script) are read
    // as written; a procedure declared inside a body is part of that body either way.
    fp::passed_bodies(
        {.id = "tcl-passed-bodies",
         .language = "tcl",
         .reference = "Tcl.g4 `translationunit` read token by token",
         .serves = {"tcl-functions", "tcl-method-arguments"},
         .taken = {
             // nested blocks
             "proc f {a b} {\n  if {$a > $b} {\n    foreach x $a { set y {1 {2 3}} }\n  }\n  return 0\n}\n",
             // empty bodies and blocks
             "proc e {} {}\nproc g {x} { {} }\nproc h args { }",
             // a procedure inside a body stays part of it
             "proc outer {a} {\n  proc inner {b} { return $b }\n  inner $a\n}\nproc after {c} { set c }",
             // classes with methods, a constructor and a destructor
             "::oo::class create Stack {\n  variable items\n  constructor {args} { set items {} }\n"
             "  method push {x} { lappend items $x }\n"
             "  method pop {} { if {[llength $items]} { return [lindex $items end] } }\n"
             "  destructor { unset items }\n}\n",
             // procedures in a namespace's script and in a class inside it
             "namespace eval ::m {\n  proc a {x {y 1}} { incr x $y }\n  oo::class create C { method m x { set x } }\n}\n",
             // a '#' in a body is a plain token; at file level a comment hides its braces
             "# a comment with an open brace {\nproc p {} {\n  # { not a comment to the scan }\n  set a 1\n}\n"
             "proc q {v} { set v }\n",
             // quotes, escaped braces and command substitutions
             "puts \"}\"\nproc s {x} { set r \"\\{${x}\\}\" ; set t [list {a} {b c}] }\n"
             "proc c args [list return {x y}]\nproc k {a} { string map {\\{ ( \\} )} $a }\n",
             // parameters and bodies on lines of their own
             "proc w \\\n  {a b} \\\n  {\n    expr {$a + $b}\n  }\n",
         },
         .fixture_extensions = {".tcl"}},
        fp::scan_stage<hl::tcl::TclScanLexer, hl::tcl::TclDeclarationParser>(
            kTranslationUnit,
            {.reads = {vx_test::functions_read<hl::TclFunctionListener>,
                       vx_test::arguments_read<hl::arguments::TclMethodArgumentsExtractor>}})),
    // The table every reader of Tcl takes its words from, held to the generated lexer and the
    // grammar's rules.
    fp::word_table({.id = "tcl-words",
                    .language = "tcl",
                    .reference = "TclLexer's tokens, Tcl.g4 `cyclomatic_complexity`, its structures' first tokens and "
                                 "`foreach_list_anything`",
                    .serves = {"tcl-functions", "tcl-parser", "tcl-nested-parser"},
                    .files = {"tcl/tcl_word_table.hpp"}},
                   tcl_words_as_tabled, tcl_words_by_grammar),
},
{},
// Beside the sources every language has: the word reader the generated lexer reads behind.
{.language = "tcl",
 .files = {"tcl/tcl_words.cpp", "tcl/tcl_words.hpp"}});

}  // namespace
