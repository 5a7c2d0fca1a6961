// The fast paths of brightscript: what each stands in for and the texts it is held to.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "BrightScriptLexer.h"
#include "BrightScriptParser.h"
#include "hotspots_lumora/languages/brightscript/brightscript_block_parser.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_function_scan.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_lexer.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_listeners.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_measure_counters.hpp"
#include "hotspots_lumora/languages/brightscript/brightscript_words.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/kept_cohesion_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

using KeptScanCohesion = hl::KeptCohesion<hl::cohesion::BrightScriptCohesionPropertiesListener>;

std::string arguments_text(const hl::ParsedFunction& f) {
  if (f.scanned_arguments == nullptr) return "(not handed on)";
  std::string out;
  for (const auto& a : *f.scanned_arguments) out += a.typeName() + ",";
  return out;
}

// Everything a scan's function carries, the parts outside its equality included.
std::string described(const hl::ParsedFunctions& functions) {
  std::string out;
  for (const auto& f : functions) {
    out += f.name + " " + std::to_string(f.start_line) + "-" + std::to_string(f.end_line) + " cols " +
           std::to_string(f.start_column.value_or(-1)) + "-" + std::to_string(f.end_column.value_or(-1)) + " [" +
           f.body + "] args " + arguments_text(f) + "\n";
  }
  return out;
}

std::string described(const std::optional<hr::cohesion::CohesionProperties>& p) {
  if (!p) return "(no reading kept)\n";
  std::string out = "fields";
  for (const auto& field : p->fields) out += " " + field;
  return out + "\n" + described(p->functions);
}

// Classes nested past the depth the parse gives up at.
std::string deep_classes() {
  std::string deep;
  for (int i = 0; i < 450; ++i) deep += "class c" + std::to_string(i) + "\n";
  for (int i = 0; i < 450; ++i) deep += "end class\n";
  return deep;
}

// The nesting measure reads from `nested_complexity`, the function scan (and the argument and
// cohesion measures) from `translationunit`.
template <class Parser>
vx_test::TwoStageTree nesting_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::BrightScriptLexer, Parser>(
      text, [](auto& p) { return p.nested_complexity(); }, {"nested_complexity_expression", "anything"});
}

template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::BrightScriptLexer, Parser>(
      text, [](auto& p) { return p.translationunit(); }, {"expression", "anything"});
}

// Methods whose end the tables find (anonymous functions and subs nested, defaults, return
// and parameter types) and the forms they leave to the engine (empty bodies, a closer read on
// as an opener, array types and defaults, functions inside subs), each alone, in a class
// before another method, in a class in a namespace, and in a class left open.
std::vector<std::string> methods_at_the_top_and_in_classes() {
  const std::vector<std::string> methods = {
      "function f(a, b = 1, c = -2.5 as float, d as object) as dynamic\n  return a\nend function\n",
      "function f()\n  cb = function(x)\n    inner = function()\n      return 1\n    end function\n"
      "  end function\n  m.top.observeField(\"x\", \"y\")\nend function\n",
      "sub s(a = \"x\")\n  g = sub(e)\n    print e\n  end sub\nend sub\n",
      // A return type and no body: the type's tokens are the body.
      "function f() as void\nend function\n",
      "function f()\nend function\n",
      "sub s()\nend sub\n",
      "function f()\n  g = function()\n  end function\nend function\n",
      // END and an anonymous method's opener: the closer may be read on past.
      "function f()\n  x = 1\nend function(a)\n  y\nend function\n",
      "function f(a = {x: 1, y: 2}, b = [1, 2]) as object\n  return a\nend function\n",
      "function f(a as string[], cb as function) as function\n  return cb\nend function\n",
      "function f(a = , b)\n  x\nend function\n",
      "function f(a = CreateObject(\"roArray\", 1))\n  x\nend function\n",
      "sub s()\n  f = function()\n    return 1\n  end function\nend sub\n",
      "sub s()\n  x = function\nend sub\n",
      // Functions in a sub's body: plain tokens where their own closer is the one any reading
      // finds and no SUB stands inside; else (a SUB inside, a closer read on, an empty body, no
      // closer) the engine's.
      "sub s()\n  m.a = { id: 1, f: function(x) : return x * 2 : end function }\nend sub\n",
      "sub s(e as object)\n  f = function()\n    g = function(y)\n      m.z = y\n    end function\n"
      "  end function\n  m.w = f\nend sub\n",
      "sub s()\n  f = function()\n    g = sub()\n      x\n    end sub\n  end function\nend sub\n",
      "sub s()\n  f = function()\n    x\n  end sub\n",
      "sub s()\n  f = function()\n    x\nend sub\nfunction g()\n  y\nend function\n",
      "sub s()\n  f = function(a)\n  end function\nend sub\n",
      "sub s()\n  f = function(a)\n    x\n  end function(b)\n  y\n  end function\nend sub\n",
      "sub s()\n  f = function(a)\n    x\n  end function\n  g = sub(b)\n    z\n  end sub\nend sub\n",
      "function f()\n  s = sub()\n  end sub\nend function\n",
      "function f()\n  x = function\nend function\n",
      "function f(\n  x\nend function\n",
      "function top()\n  x\nend function\n",
      "function f()\n  if a then\n    x = 1\n",
  };
  std::vector<std::string> out;
  for (const auto& method : methods) {
    out.push_back(method);
    out.push_back("class A\n" + method + "function g()\n  y\nend function\nend class\n");
    out.push_back("namespace n\nclass A\n" + method + "end class\nend namespace\n");
    out.push_back("class A\n" + method);
  }
  return out;
}

// A table of the words the complexity count and the nesting scan read (brightscript_words.hpp),
// held to the rule of BrightScript.g4 that names them.
fp::Entry words(std::string id, std::string rule_name, std::string serves, std::span<const hl::TableWord> table,
                std::optional<std::size_t> rule) {
  return fp::word_table<hl::generated::BrightScriptLexer, hl::generated::BrightScriptLexer,
                        hl::generated::BrightScriptParser>({.id = std::move(id),
                                                            .language = "brightscript",
                                                            .reference = "BrightScript.g4 `" + rule_name + "`",
                                                            .serves = {std::move(serves)},
                                                            .files = {"brightscript/brightscript_words.hpp"}},
                                                           table, rule);
}

const fp::Registration brightscript_fast_paths({
    fp::nesting_scan(
        {.id = "brightscript-nesting-scan",
         .language = "brightscript",
         .reference = "BrightScript nesting grammar",
         .serves = {"brightscript-nested-complexity"},
         // runaway nesting of blocks and of brackets, refused by the scan's own check as the parse refuses it
         .pinned = {fp::repeated("for i = 0 to n\n", 1200) + fp::repeated("end for\n", 1200),
                    fp::repeated("(", 1200) + fp::repeated(")", 1200)},
         .declined = {
                            fp::repeated("while a\n", 450) + fp::repeated("end while\n", 450),
                            "if a then\n  x = f(\n  for i = 0 to n\n  end for\nend if\n",
                            "for i = 0 to n\n  y = [1, 2\nend for\n",
                            "if a then\n  x = g())\nend if\n",
                            "while a\n  m.x = {b: [1)}\nend while\n"
         },
         .taken = {
            "", "x = 1\n", "function f()\n  return 0\nend function\n",
            "if a then\n  for i = 0 to n\n    x = i\n  end for\nend if\n",
            // a block IF holding a one-line if, with a later END IF it must not take
            "if a then\n  if b then y = 1\nend if\n",
            "if a then\n  if b then y = 1\nend if\nif c then\n  z = 2\nend if\n",
            // closers missing while typing, at the end or in the middle
            "sub f()\n  for i = 0 to n\n    if a then\n      x = i\n  end for\n",
            "for a\n  while b\n    x()\n  end while\n  if c then\n    y()\n",
            "while a\n  for b\n    x()\nend while\nfor c\n  y()\nend for\n",
            // crossing and surplus closers, empty bodies (a body takes its first token whatever it is)
            "for a\n  while b\nend for\nend while\n", "end if\nend for\nx\nend while\n", "for end for\nend for\n",
            "while\nend while\n", "for x\nend\nfor\n", "for", "if", "while a", "for end for",
            // one-line ifs run to a THEN with a statement after it on its line; ':', END, ELSE and
            // ELSEIF in the condition stop them
            "if a then x = b ? c : d\n", "if a : b then x\nend if\n", "if a then ' c\n  x\nend if\n",
            "if a then b : c ? end if\n", "if a then ? end if\n", "if then x ?\n",
            "if a then if b then c ? d ? end if\n", "if a then x else y ?\nend if\n",
            "for i = 0 to 2\n  if i then print i ?\nend for\n", "if a then\n  x = 1\n  ? \"x\"\nend if\n",
            // loops closed by NEXT, named, on one line, crossing other closers; else if in two words
            "for i = 0 to n\n  if a then\n    x = i\n  end if\nnext\n",
            "for i = 0 to n\n  for j = 0 to n : x(i, j) : next j\nnext i\nfor k\n  y()\nend for\n",
            "for a\n  while b\nnext\nend while\n", "for a\nnext\nfor b\n  x = node.next\n  next = 2\nend for\n",
            "if a then\n  x\nelse if b then\n  y\nend if\nif c then\n  z\nend if\n",
            // deep and sibling blocks, lines of the closers
            "while a\n  while b\n    for c\n      if d then\n        x\n      end if\n    end for\n  end while\n"
            "  if e then\n    y\n  end if\nend while\n",
            "if a then\n\n  x\n\n\nend\nif\n",
            // associative arrays, statement separators, keywords in strings and comments
            "cfg = {\n  name: \"x\",\n  size: {w: 1, h: 2}\n}\nif ready then\n  m.s = { c: 1 }\nend if\n",
            "if a then\n  s = \"end if\" ' end for\n  rem while x\nend if\n",
         },
         .fixture_extensions = {".brs", ".bs"},
         .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",      "\n",        "\n",       "if ",        "then",    " then\n", "else\n",   "elseif ", "end if\n",
                            "endif",  "while ",    "end while\n", "for ",     "for each x in xs\n", "end for\n", "next\n", " ? ",
                            ":",      "x",         "f(a)\n",   "\"end if\"", "' for\n", "rem if\n", "if a then x = 1 ?\n", "end",
                            "{a: 1}", "(",         ")",          "next",     "next i\n", "else if ", " then x\n", "m.next",
                            "? \"p\"\n", "exit for\n", "continue while\n"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"},
                       {.form = fp::Form::token_soup,
                        .words = {"for", "while", "if", "then", "else", "elseif", "end", "end", "x", "x", "?", ":",
                                  "\n", "end for", "end if", "f()", "next", "then x", "else if"},
                        .count = 600,
                        .least_taken_percent = 84,
                        .note = "the words that decide nesting, their brackets balanced: the scan's texts"}},
         .files = {"brightscript/brightscript_measure_counters.hpp", "brightscript/brightscript_nesting_scan.cpp"}},
        hl::scan_brightscript_nesting_text, hl::brightscript_nesting_grammar_parser("brightscript-nested-complexity-grammar"), ".brs"),
    fp::decision_count(
        {.id = "brightscript-decision-count",
         .language = "brightscript",
         .reference = "BrightScript.g4 `cyclomatic_complexity`",
         .serves = {"brightscript-cyclomatic-complexity"},
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "end", " ", "\n", "for", "while", "if", "End If", "end\nfor", "elseif", "else if ", "goto x\n", "catch e\n",
                            " and ", " or ", " ? ", "??", "a?b", "? x\n", "exit for", "continue while", "then", "' if\n", "rem while\n", "remove", "\"if\"", "(", ")", "{", "}",
                            "[", "]", "function f()\n", "end function\n", "endif", "x"
                        },
                        .count = 1500,
                        .seed = 20261229,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and "
                                "stop at"}},
         .files = {"brightscript/brightscript_registration.cpp"}},
                            "a.brs", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::generated::BrightScriptLexer, hl::generated::BrightScriptParser, hl::BrightScriptComplexityCounter>("brightscript-grammar-only", [](hl::generated::BrightScriptParser& p) { return p.cyclomatic_complexity(); });
          return (*grammar)("a.brs", text);
        }),
    fp::lexer_twin<hl::BrightScriptScanLexer, hl::generated::BrightScriptLexer>(
        {.id = "brightscript-lexer",
         .language = "brightscript",
         .reference = "generated BrightScriptLexer",
         .serves = {"brightscript-translationunit"},
         // literals, comments, words read by their line, and broken UTF-8
         .pinned = {
         "", "\"a\\\\\\\"b\" \"\\\"\n\"", "rem", "rem ", "REM\t", "rem\r\nx", "m.", "m", "M.m.m", "1.", "1..2",
         "1.2.", "9.9.9.9x", "/", "/\n/", "`", "``", "```", "`\n`", "'", "a'b\n'c", "??? ?", "end if endif End If",
         "\r", "\r\r\n", "x\ty  z", "next", ":next:", "\r\nnext\r", "x.next", "else if", "else\tif", "ELSE IF",
         "xelse if", "then", "then\t", "then rem",
         "then remx", "then\r", "then'", "exit for", "exit\tWHILE", "continue\nfor", "?", "\n?", "x ?", "??", "then ?",
         "caf\xc3\xa9 \xff\xfe \xed\xa0\x80 \"\xe2\x82\xac\"",
         },
         .fixture_extensions = {".brs", ".bs"},
         .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\\", "/", "`", "'", "?", ":", "=", "(", ")", ",", "{", "}", "[", "]", ".", "m", "M", "rem", "REM", " ",
                            "\t", "\n", "\r", "1", "x", "_", "-", "top", "end", "if", "for", "function", "and", "Or", "\xc3\xa9", "\x01",
                            "next", "else", "then", "Then", "e", "exit", "continue"
                        },
                        .count = 20000,
                        .seed = 80,
                        .note = "the pieces the lexer rules turn on, run into each other"}},
         .files = {"brightscript/brightscript_lexer.hpp", "brightscript/brightscript_lexer.cpp",
                   "brightscript/brightscript_word_context.hpp"}}),
    // Block choices predicted from tables of the whole text, as the function scan reads it.
    fp::prediction(
        {.id = "brightscript-block-prediction",
         .language = "brightscript",
         .reference = "BrightScript.g4 `translationunit` trees",
         .serves = {"brightscript-translationunit", "brightscript-arguments", "brightscript-cohesion"},
         .pinned = fp::joined(
             {
               "namespace a\nfunction f()\n  x = 1\nend function\nend namespace\n",
               // Namespaces one after another: the first one's body runs to the last closer.
               "namespace a.b\nfunction f(x as dynamic) as dynamic\n  return x\nend function\nend namespace\n"
               "namespace a.c\nsub g()\n  y()\nend sub\nend namespace\n",
               "namespace a\n  namespace b\n    sub s()\n      x()\n    end sub\n  end namespace\nend namespace\n",
               "class Player\n  function play()\n    m.state = 1\n  end function\nend class\n",
               // Closers missing (while typing), or one more than the openers.
               "namespace a\nclass B\n  sub s()\n    x()\n  end sub\nend namespace\n",
               "class A\n  function f()\n    x = 1\n\nnamespace n\nsub g()\nend sub\nend namespace\n",
               "sub a()\n  x = 1\nsub b()\n  y = 2\nend sub\nend class\n",
               "function f()\n  if a then\n    x = 1\n\nfunction g()\n  return 2\nend function\n",
               "end namespace\nclass\nend class\nnamespace end namespace\n",
               "onClick = function(e)\n  m.count = m.count + 1\nend function\n",
             },
             methods_at_the_top_and_in_classes()),
         .fixture_extensions = {".brs", ".bs"},
         .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {
                            "function f(", "function(", "sub s(",       "sub(",      "(",     ")",  ")",   "a",    "a",    "=",
                            ",",           "as",        "as integer",   "as function", "{",   "}",  "[",   "]",    "end",  "x",
                            "m.",          "\n",       "end function", "end function", "end sub", "end sub", "class C", "end class"
                        },
                        .count = 600,
                        .around = {{"class C\nfunction f(a)\n", "\nend function\nend class\n"}, {"sub s()\n", "\nend sub\n"}},
                        .note = "the words that decide where a method ends, alone and as a method's body"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "class", "namespace", "end", "end", "x", "x", "f", "(", ")",
                            "=",     "function",  "sub", "m.",  "as", "\n", "end class",
                            "end namespace", "end function", "end sub", "function f()", "sub s()"
                        },
                        .count = 400,
                        .note = "the words that decide declarations and blocks"}},
         .agrees = fp::same_tree,
         .stop_at_first_difference = true,
         .files = {"brightscript/brightscript_block_parser.hpp", "brightscript/brightscript_block_parser.cpp"}},
        scan_tree<hl::BrightScriptBlockParser>, scan_tree<hl::generated::BrightScriptParser>),
    // The same tables as the nesting measure reads: every nesting choice from the first stage.
    fp::prediction(
        {.id = "brightscript-nesting-prediction",
         .language = "brightscript",
         .reference = "BrightScript.g4 `nested_complexity` trees",
         .serves = {"brightscript-nested-complexity"},
         .pinned = {
            "",
            "x = 1\n",
            "if a then\n  for i = 0 to n\n    x = i\n  end for\nend if\n",
            // A block IF holding a one-line if, with a later END IF it must not take.
            "if a then\n  if b then y = 1\nend if\n",
            "if a then\n  if b then y = 1\nend if\nif c then\n  z = 2\nend if\n",
            // Loops closed by NEXT, alone, named, on one line, crossing other closers, and names
            // spelled next that close nothing.
            "for i = 0 to n\n  if a then\n    x = i\n  end if\nnext\n",
            "for i = 0 to n\n  for j = 0 to n : x(i, j) : next j\nnext i\nfor k\n  y()\nend for\n",
            "for a\n  while b\nnext\nend while\n",
            "for a\nnext\nfor b\n  x = node.next\n  m.next = 1\n  next = 2\nend for\n",
            "next\nfor a\n  x\n",
            // else if in two words continues its if.
            "if a then\n  x\nelse if b then\n  y\nend if\nif c then\n  z\nend if\n",
            // Closers missing (while typing), at the end or in the middle.
            "sub f()\n  for i = 0 to n\n    if a then\n      x = i\n  end for\n",
            "for a\n  while b\n    x()\n  end while\n  if c then\n    y()\n",
            "while a\n  for b\n    x()\nend while\nfor c\n  y()\nend for\n",
            // Crossing closers, surplus closers, empty bodies and closers split over lines.
            "for a\n  while b\nend for\nend while\n",
            "end if\nend for\nx\nend while\n",
            "for end for\nend for\n",
            "while\nend while\n",
            "for x\nend\nfor\n",
            // One-line ifs: up to a THEN with a statement after it on its line; a ':' in the
            // condition, END, ELSE and ELSEIF stop them; a '?' is no part of their form.
            "if a then x = b ? c : d\n",
            "if a : b then x\nend if\n",
            "if a then\n  x = 1\n  ? \"x\"\nend if\n",
            "if a then ' c\n  x\nend if\n",
            "if a then x else if b then y\nif c then\n  z\nend if\n",
            "if a then b : c ? end if\n",
            "if a then ? end if\n",
            "if then x ?\n",
            "if a then if b then c ? d ? end if\n",
            "if a then x else y ?\nend if\n",
            // Associative arrays and statement separators.
            "cfg = {\n  name: \"x\",\n  size: {w: 1, h: 2}\n}\nif ready then\n  m.s = { c: 1 }\nend if\n",
            // Choices the engine takes only in its full-context stage, the tables in the first.
            "if a then\n  if b then\n    y = 1\nend if\n",
            "if a then\n  if b then\n    y = 1\nend if\nif c then\n  z = 2\nend if\n",
            "for a\n  for b\n    x\nnext\n", "if a then\n  x\nelse\n  if b then\n    y\nend if\n",
            // Unbalanced nesting: the constructs the rest of the text can still close.
            "if a then\n  for i = 0 to n\n    for j = 0 to m\n      x = i\n  end for\nend if\n",
            "if a then\n  x = 1\nfor i = 0 to n\n  y = i\nend for\n",
            "for i = 0 to n\n  x = i\nend for\nif a then\n  while b\n    y()\n  end while\n",
            "for i = 0 to n\n  x = i\nend for\nif a then\n  while b\n    y()\n  end while\nend if\n",
         },
         .fixture_extensions = {".brs", ".bs"},
         .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {
                            "for", "while", "if", "then", "else", "elseif", "end", "end",
                            "x",   "x",     "?",  ":",    "\n",   "end for", "end if", "next", "then x", "else if"
                        },
                        .count = 400,
                        .note = "the words that decide nesting"}},
         .agrees = fp::same_tree_in_the_fast_stage,
         .stop_at_first_difference = true,
         .files = {"brightscript/brightscript_block_parser.hpp", "brightscript/brightscript_block_parser.cpp"}},
        nesting_tree<hl::BrightScriptBlockParser>, nesting_tree<hl::generated::BrightScriptParser>),
    // The one-pass function scan: the scan's parse's functions (names, lines, columns, bodies,
    // arguments handed on) and its kept cohesion reading; the registered row answers as the
    // parse wherever the pass declines.
    {.id = "brightscript-function-token-scan",
     .language = "brightscript",
     .role = fp::Role::function_scan,
     .reference = "BrightScript.g4 `translationunit` functions",
     .serves = {"brightscript-translationunit"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       std::optional<hl::BrightScriptScanReading> scanned;
       const fp::Outcome failed = fp::outcome_of([&] {
         scanned = hl::scan_brightscript_functions(text);
         return fp::Outcome();
       });
       if (!failed.empty()) return failed;
       if (!scanned) return std::nullopt;
       return described(scanned->functions) + described(std::optional(scanned->cohesion));
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] {
         const auto functions = hl::brightscript_grammar_scan()->parse("x.brs", text, nullptr);
         return described(functions) + described(KeptScanCohesion::take(text));
       });
     },
     // The row's functions; the cohesion reading it keeps is the pass's or the parse's, held above.
     .by_row = [](const std::string& text) {
       return fp::outcome_of([&] {
         const auto functions = hl::parse_function_statistics("x.brs", text);
         hl::brightscript_grammar_scan()->parse("x.brs", text, nullptr);
         return described(functions) + described(KeptScanCohesion::take(text));
       });
     },
     .may_decline = true,
     // Forms the tables do not follow are the parse's: a function in a sub's body that another
     // reading may close elsewhere (a SUB inside it, its closer read on as an opener), array
     // types, defaults holding brackets, a callback return type, brackets that do not pair,
     // and nesting past the depth the parse gives up at.
     .declined = {
         "sub s()\n  m.cb = function(x)\n    s = sub()\n    end sub\n  end function\nend sub\n",
         "sub s()\n  f = function(a)\n    x\n  end function(b)\n  y\n  end function\nend sub\n",
         "function f() as object[]\n  x\nend function\n",
         "function f(a = [1, 2])\n  x\nend function\n",
         "function f() as function\n  x\nend function\n",
         "function f()\n  x = g(\nend function\n",
         deep_classes(),
     },
     .taken = {
         "", "x = 1\n", "function add(a, b) as Integer\n  return a + b\nend function\n",
         "sub init()\n  m.count = 0\n  m.top.x = m.y\nend sub\n",
         "onClick = function(event)\n  print event\nend function\n",
         "handler = function(evt as object) as void\n  print evt\nend function\n",
         "m.handler = function(evt as object) as void\n  m.x = evt\nend function\n",
         "Function goHome()\n  x = 1\nEND FUNCTION\nSUB RunIt()\n  y = 2\nEnd Sub\n",
         // classes and namespaces, one after another and nested, members with modifiers
         "class Player\n  private function play(a as string)\n    m.x = 1\n  end function\nend class\n",
         "namespace ui.list\n  sub render()\n    x = 1\n  end sub\nend namespace\n",
         "class A\n  function f()\n    x = 1\n  end function\nend class\nclass B\n  override sub s()\n    y = 2\n"
         "  end sub\nend class\n",
         "namespace app\n  class Store\n    function load(key as string) as object\n      return m.cache[key]\n"
         "    end function\n  end class\nend namespace\nnamespace b\n  function g()\n    m.z = 1\n  end function\n"
         "end namespace\n",
         // anonymous methods in bodies: their parameters follow the method's own
         "function f(a as rooibos.Test, b = -1, c = \"x\" as object, d as function)\n"
         "  return function(x as integer, y)\n    m.w = x\n  end function\nend function\n",
         "sub notify(event as object)\n  delay(sub(e as object)\n    print e\n  end sub, event)\nend sub\n",
         // a function in a sub's body whose own closer ends it is plain tokens of the sub
         "sub s()\n  m.cb = function(x)\n    return x\n  end function\nend sub\n",
         "sub s()\n  m.a = { id: 1, f: function(x) : return x * 2 : end function }\n  m.b = function\nend sub\n",
         "sub s()\n  f = function()\n    g = function(y as object)\n      m.z = y\n    end function\n"
         "  end function\nend sub\nfunction t(q)\n  h = function(r)\n    m.v = r\n  end function\nend function\n",
         "function g()\n  onFinally(d, sub(context)\n    m.done(context)\n  end sub, {a: 1})\nend function\n",
         // return types: the longest dotted one that leaves the body a token, else the body
         "function f() as integer\nend function\n", "function f() as a.b\nend function\n",
         "function f() as a.b.c\n  x = 1\nend function\n", "function f() as 5\n  x\nend function\n",
         // a method sharing its lines with other tokens hands no arguments on
         "x = 1 : function f(a)\n  y\nend function\n", "function f(a)\n  y\nend function : z = 2\n",
         "  function f(a)\n  y\nend function ' tail\n",
         // words that open nothing here, and strings and comments that hold them
         "function()\nend function\nsub\nx = function\n", "end function\nend sub\nclass\nend class\n",
         "function f()\n  s = \"end function\" ' end function\n  rem end function\nend function\n",
         "function f()\n  s = `a\nb`\n  u = \"\xc3\xa9\"\nend function\n",
         "class\n  function f()\n    x\n  end function\n", "namespace n\n  x = 1\n",
         // methods no reading can close are plain tokens: an empty body, a body that never ends,
         // an opener in a body without its parameter list; the methods after them still count
         "function f()\n  ' only a comment\nend function\nfunction g()\n  x\nend function\n",
         "x = function(a)\n  y\nsub s()\n  z\nend sub\n", "function f()\n  y = function\nend function\n",
         "sub s()\n  x = sub\nend sub\nsub t(a = 1)\n  m.k = a\nend sub\n",
         // defaults of empty brackets end where every reading of them does
         "function f(a = {} as object, b = [], c = {})\n  return function(d = [] as object)\n    x\n"
         "  end function\nend function\n",
     },
     .fixture_extensions = {".brs", ".bs"},
     .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
     .generated = {{.form = fp::Form::token_soup,
                    .words = {"function f()", "sub s(a)", "x = function(b as c.d)", "end function", "end sub", "class k",
                              "end class", "namespace n", "end namespace", "as integer", "m.x", "m.top", "\n", "\n", "x",
                              "sub(e)", "function(y = 1)", ":", "g(1)", "private"},
                    .count = 3000,
                    .least_taken_percent = 34,
                    .note = "the words that decide declarations"},
                   {.form = fp::Form::stitched,
                    .words = {" ", "\n", "\n", "function ", "sub ", "f", "(", ")", "(a, b)", "(a as object)", " as ",
                              "integer", "a.b", "end function\n", "end sub\n", "m.", "top", "x", " = ", "class ",
                              "end class\n", "namespace ", "end namespace\n", "\"s\"", "' c\n", "rem c\n", ":",
                              "private ", "{a: 1}", "[1]", "end"},
                    .count = 3000,
                    .seed = 20261229,
                    .least_taken_percent = 34,
                    .note = "fragments of declarations, strings and comments run into each other"}},
     .stop_at_first_difference = true,
     .files = {"brightscript/brightscript_function_scan.hpp", "brightscript/brightscript_function_scan.cpp"}},
    // The scan's parse walks the cohesion listener over its tree and keeps that reading for the
    // cohesion measure of the same text (a repaired tree too: the measure's parse repairs it so).
    fp::kept_cohesion<KeptScanCohesion>(
        {.id = "brightscript-kept-cohesion",
         .language = "brightscript",
         .reference = "the cohesion measure's own parse (BrightScript.g4 `translationunit`)",
         .serves = {"brightscript-cohesion"},
         .pinned = {"function f()\n  m.count = m.count + 1\nend function\nsub g()\n  m.top.visible = true\nend sub\n",
                    "function f()\n  m.x = (\nend function\nsub g()\n  m.y = m.x\nend sub\n",
                    "namespace app\n  class Player\n    private function play(a as integer)\n      m.a = a\n"
                    "      cb = function(x)\n        m.x = x\n      end function\n    end function\n"
                    "    sub stop()\n      m.top.state = \"stop\"\n    end sub\n  end class\nend namespace\n",
                    "sub outer()\n  go = sub(y)\n    m.y = y\n  end sub\n  m.after = 1\nend sub\n"
                    "handler = function(e)\n  m.e = e\nend function\nfunction last()\nend function\n",
                    "function f(a,\n  m.x = (\nend function\nsub g()\n  m.y = m.x\nend sub\n"},
         .fixture_extensions = {".brs", ".bs"},
         .corpus_variable = "VX_BRIGHTSCRIPT_CORPUS",
         .files = {"brightscript/brightscript_function_scan.hpp"}},
        "a.brs"),
    words("brightscript-decision-words", "complexity", "brightscript-cyclomatic-complexity",
          hl::brightscript::kDecisions, hl::generated::BrightScriptParser::RuleComplexity),
    words("brightscript-end-words", "complexity_terminators", "brightscript-cyclomatic-complexity",
          hl::brightscript::kClosedByEnd, std::nullopt),
    words("brightscript-construct-words", "nested_complexity_element", "brightscript-nested-complexity",
          hl::brightscript::kConstructKeywords, hl::generated::BrightScriptParser::RuleNested_complexity_element),
});

}  // namespace
