// The fast paths of rust: what each stands in for and the texts it is held to.

#include <string>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_complexity_counter.hpp"
#include "hotspots_lumora/languages/rust/rust_nesting_scan.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

const fp::Registration rust_fast_paths({
    fp::nesting_scan(
        {.id = "rust-nesting-scan",
         .language = "rust",
         .reference = "the Rust nesting grammar `nested_complexity`",
         .serves = {"rust-nested-complexity"},
         .pinned = {// a match guard's arrow ends the grouping of parentheses and braces in a condition
          "if xs.any(|x| { x }) Ok(v) => v,S { a: 1 }&&;"},
         .declined = {
                            "fn f() { if { } loop x { } }", "if f({ } ) } ) { }", "fn f() { if { if a } b { c } } { } }",
                          "fn f() { if f({ if a } { b } }) { c } }",
                          "fn f() { for in { } }", "if (a { }", "while { x",
                          // a guard with braces before its arrow (a grammar whose braces run
                          // on may read a construct), a match in parentheses that begins with a block
                          "fn f() { match x { C if { d } => 3 } }", "fn f() { match x { E if f({ g }) => 5 } }",
                          "fn f() { if f(match { }) { } }",
 fp::repeated("loop {\n", 401) + fp::repeated("}\n", 401)
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",          "\n",          "if",           "match",        "for",          "while",        "loop",
                            "else",       "impl",        "<",            "{",            "}",            ";",            "&&",
                            "||",         "|",           "(",            ")",            ",",            "=",            "x",
                            "\"}\"",      "'}'",         "/* { */",      "// }\n",       "'a:",          "move",         "return",
                            "if a && b ", "while let Some(x) = it.next() ", "for (i, v) in xs.iter().enumerate() ", "loop ",
                            "match self.kind ", "else if c || d ", "S { a: 1 }", "Ok(v) => v,", "|x| { x }", "impl T for S ",
                            "for<'a> ",   "x.y()?;",     "return;",      "{ }",          "=> {",         "},",
                            "let",        "if let S { a, .. } = s ", "while let Some(P { x }) = it.next() ", "A => S { a: 1 },",
                            "let Some(v) = o else { return };", "xs.map(|x| { x })",
                            "in",         "if f(S { a }) ", "if xs.any(|x| { x }) ", "for S { a, b } in xs ", "if { c } ",
                            "while { let x = f(); x } ", "matches!(k, K { .. })", "Ok(O { s, .. }) if s == 1 => 1,"
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"},
                       {.form = fp::Form::token_soup, .words = {"if", "match", "for", "while", "loop", "impl", "<", "{", "}",
                                          ";",  "&&",    "||",  "(",     "=",    "x",    "move", "let",
                                          ")",  "in"},
                        .count = 2000, .least_taken_percent = 75,
                        .note = "soups full of `if {` and braces in parentheses that do not pair"}}},
        hl::scan_rust_nesting_text, hl::rust_nesting_grammar_parser("rust-nested-complexity-grammar"), ".rs"),
    fp::decision_count(
        {.id = "rust-decision-count",
         .language = "rust",
         .reference = "Rust.g4 `cyclomatic_complexity`",
         .serves = {"rust-cyclomatic-complexity"},
         .fixture_extensions = {".rs"},
         .corpus_variable = "VX_RUST_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",     "\n",    "if",   "match", "for",  "loop", "while", "let", "else", "impl", "move", "return",
                            "async", "&&",    "||",   "|",     "&",    "=",   "<",     ">",   ",",    ":",    "=>",   "[",
                            "]",     "(",     ")",    "{",     "}",    ";",   "x",     "?",   "'a",   "'a:",  "!",    "/* if */",
                            "\"&&\"", "fn",   "::",   "->"
                        },
                        .count = 2000,
                        .seed = 20261229,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and stop at"}}},
                            "a.rs", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::generated::RustLexer, hl::generated::RustParser, hl::RustComplexityCounter>("rust-complexity-grammar", [](hl::generated::RustParser& p) { return p.cyclomatic_complexity(); });
          return (*grammar)("a.rs", text);
        }),
    fp::held("rust-lexer", "rust", fp::Role::lexer, "generated RustLexer", {"rust-translationunit", "rust-cohesion"},
             "rust_lexer_test.cpp"),
    fp::held("rust-scan-prediction", "rust", fp::Role::prediction, "Rust.g4 `translationunit` trees", {"rust-translationunit", "rust-arguments"},
             "rust_scan_prediction_test.cpp"),
},
// Served by their grammars alone.
{{"rust-test-code", "rust"}});

}  // namespace
