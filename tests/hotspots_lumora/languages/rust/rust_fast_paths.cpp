// The fast paths of rust: what each stands in for and the texts it is held to.

#include <string>
#include <vector>

#include "RustLexer.h"
#include "RustParser.h"
#include "hotspots_lumora/languages/rust/rust_cohesion_matchers.hpp"
#include "hotspots_lumora/languages/rust/rust_lexer.hpp"
#include "hotspots_lumora/languages/rust/rust_listeners.hpp"
#include "hotspots_lumora/languages/rust/rust_measure_scans.hpp"
#include "hotspots_lumora/languages/rust/rust_scan_parser.hpp"
#include "hotspots_lumora/languages/rust/rust_words.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/kept_cohesion_entry.hpp"
#include "support/passed_bodies_entry.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

template <class Parser>
vx_test::TwoStageTree scan_tree(const std::string& text) {
  return vx_test::two_stage_tree<hl::generated::RustLexer, Parser>(
      text, [](auto& p) -> antlr4::ParserRuleContext* { return p.translationunit(); }, {"expression", "anything"});
}

// The generated lexer's tokens a parser reads (those of the default channel: the twin drops the
// hidden block comments), as fp::tokens_outcome writes a token source's.
fp::Outcome generated_visible_tokens(const std::string& text) {
  hl::LenientInputStream chars(text);
  hl::generated::RustLexer lexer(&chars);
  antlr4::CommonTokenStream stream(&lexer);
  stream.fill();
  std::vector<antlr4::Token*> visible;
  for (antlr4::Token* t : stream.getTokens())
    if (t->getChannel() == antlr4::Token::DEFAULT_CHANNEL) visible.push_back(t);
  std::string texts;
  for (const antlr4::Token* t : visible) texts += t->getText() + "\n";
  return vx_test::show(vx_test::lexed(visible), true) + "\n" + texts;
}

// Whether a body refers to each of a few names, by `refers` (the read of the text, or the
// patterns alone): a plain name, a field and a method of the function's own type (`S`), and of
// another type (`T`) whose method the file declares. Each body is read both as a method of `S`
// and as a free function.
template <class Refers>
fp::Outcome references_in(const std::string& body, Refers refers) {
  static const hl::rust::MethodsByScope known = {{"S", {"run"}}, {"T", {"go"}}};
  static const std::vector<std::string> names = {"x", "xy", "len", "S.x", "S.run", "T.go", "T.y", "S.xy"};
  fp::Outcome out;
  for (const char* owner : {"S.f", "g"}) {
    hl::ParsedFunction fn;
    fn.name = owner;
    fn.body = body;
    for (const auto& name : names) out += refers(name, fn, known) ? '1' : '0';
    out += ' ';
  }
  return out;
}

// A table of the words the complexity and nesting measures read (rust_words.hpp), held to the
// rule of Rust.g4 that names them.
fp::Entry words(std::string id, std::string rule_name, std::string serves, std::span<const hl::TableWord> table,
                std::size_t rule) {
  return fp::word_table<hl::generated::RustLexer, hl::generated::RustLexer, hl::generated::RustParser>(
      {.id = std::move(id),
       .language = "rust",
       .reference = "Rust.g4 `" + rule_name + "`",
       .serves = {std::move(serves)},
       .files = {"rust/rust_words.hpp"}},
      table, rule);
}

// Bodies, blocks and items whose tokens the scan passes over, or none.
const std::vector<vx_test::PassedCase> kPassedCases{
      {"nested blocks and a match",
       "fn f(a: i32) -> i32 {\n    if a > 0 { while a > 1 { a -= 1; } }\n    match a { 0 => { 1 } _ => 2 }\n}\n", true},
      {"impls, traits and modules around bodies",
       "struct S { x: u8, y: Vec<u8> }\nimpl S {\n    pub fn new() -> Self { S { x: 0, y: vec![] } }\n"
       "    fn e(&self) {}\n}\n"
       "impl<T> From<T> for S where T: Into<u8> { fn from(t: T) -> S { let _ = { t }; S::new() } }\n"
       "trait Tr { fn d(&self) -> u8 { 0 } fn n(&self); }\nmod m { pub fn g(x: &mut [u8; 4]) { x[0] = 1; } }\n",
       true},
      {"braces in strings, characters and lifetimes",
       "fn s<'a>(v: &'a str) -> &'a str { let c = '}'; let r = r#\"}{\"#; println!(\"{}{{\", \"}\"); v }\n"
       "fn t() { let b = b'{'; }\n",
       true},
      {"closures, local functions and items in a body",
       "fn outer() {\n    fn inner(x: u8) -> u8 { x }\n    let c = |y: u8| { y + 1 };\n    struct L { z: u8 }\n"
       "    impl L { fn m(&self) { } }\n}\nfn next(k: u64) { }\n",
       true},
      {"a test module, and functions in the blocks of a macro",
       "#[cfg(test)]\nmod tests {\n    use super::*;\n    #[test]\n"
       "    fn works() { assert_eq!(f(1), 1); { let _ = 2; } }\n}\n"
       "macro_rules! m { () => { fn hidden() { } } }\n",
       true},
      {"no body at all", "use std::io;\nconst N: usize = 3;\nstruct U;\n", false},
};

const fp::Registration rust_fast_paths({
    // The cohesion measure's references read from the text where its patterns would be
    // compiled for each name and searched: the same answers as the patterns'.
    {.id = "rust-cohesion-references",
     .language = "rust",
     .role = fp::Role::cohesion_scan,
     .reference = "the cohesion measure's reference patterns",
     .serves = {"rust-cohesion"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return references_in(text, [](auto&&... a) { return hl::rust::rust_reference_to(a...); });
     },
     .by_reference = [](const std::string& text) {
       return references_in(text, [](auto&&... a) { return hl::rust::rust_reference_to_by_patterns(a...); });
     },
     .pinned = {
         "", "x", "xy", " x", "ax", "_x", "9x", "returnx", "return x", "areturnx", ":x", ".x", "\nx", "\xC3\xA9x", "\xFFx",
         "self.x", "self x", "selfx", "self\nx", "self\rx", "self\xC3\xA9x", "self\xFFx", "myself.x", "self.xy",
         "S::x", "Self::x", "T::y", "S::run()", "S::new().run()", "S::new().run ()", "S::new().run\n(\n)",
         "S::a; b.run()", "S::a\xC3\xA9.run()", "S::a\xFF.run()", "S::a.run() \xFF", "S::.run(", "S:: .run(",
         "a.go()", "a . go ( )", "a.\ngo\t(", "::a.go()", "a::b.go()", ":a.go()", "\xC3\xA9" "a.go()", "\xFF" "a.go()",
         "(a).go()", ".go()", "a.go", "a.gox()", "a.xgo()", "T::new().go()", "x.len() len(x) y.len",
         // a match never starts at the line feed of a CR LF
         "\r\nx", "\r\n\r\nx", "\n\nx", "\r\rx", "a\r\nx", "\r\na.go()", "\n\r\na.go()", "\ra.go()",
         // names, scopes and receivers that hold letters beyond ASCII, and characters beside
         // them that are none
         "größe", "self.größe", "Größe::neu()", "Größe::neu().ändern()", "größe.ändern()", "x×größe", "Größe::neu(); à.ändern()",
         "δ.go() ×a.go() \u00A0x \uFEFFself.x a\u2192go()",
     },
     .fixture_extensions = {".rs"},
     .corpus_variable = "VX_RUST_CORPUS",
     .generated = {{.form = fp::Form::stitched,
                    .words = {"x", "y", "xy", "len", "go", "run", "self", "Self", "S", "T", "a", "return", ".", "::",
                              ":", ";", "(", ")", " ", "\n", "\r", "\t", "_", "9", "\xC3\xA9", "\xFF", "\xE5\x90\x8D",
                              "new()", "{", "}", "&", "!", "größe", "×", "\u2192", "\u00A0", "\uFEFF"},
                    .count = 20000,
                    .seed = 20261231,
                    .note = "names, receivers, paths and calls around plain, wide and broken characters"}},
     .stop_at_first_difference = true,
     .files = {"rust/rust_cohesion_matchers.hpp", "rust/rust_cohesion_matchers.cpp"}},
    // The hand-written lexer every Rust row reads, token for token.
    fp::lexer_outcomes(
        {.id = "rust-lexer",
         .language = "rust",
         .reference = "generated RustLexer (its default channel)",
         .serves = {"rust-translationunit", "rust-arguments", "rust-cohesion", "rust-cyclomatic-complexity",
                    "rust-nested-complexity", "rust-test-code"},
         .pinned = {
            "",
            "fn main() {\n    let x: u8 = 1;\n    if x > 0 && y || !z { return; } else { loop { break 'a; } }\n}\n",
            // keywords against names, the grammar's own literals, words a '!' joins
            "as ask self Self SELF selfish _ _x __ _1 r#fn r#_ r# r#1 test tests cfg cfg_if macro_rules union",
            "thread_local!( thread_local !( lazy_static! assert!(x) assert !(x) assert_eq! assert_ne! debug_assert! assert!=",
            "$crate $crates $ crate $crate_x $", "fn pub impl trait struct enum mod use where while loop match async await dyn",
            "abstract become box do final macro override priv typeof unsized virtual yield try static const extern",
            // lifetimes, labels and characters
            R"('a' 'a 'static 'statics 'static' '_ '_a '_' 'a'b 'ab' '\'' '\"' '\n' '\0' '\\' '{' '}')",
            R"('\x7F' '\x80' '\x7' '\x' '\u{1F600}' '\u{}' '\u{1234567}' '\u{12' '\u12' '\q' '\)",
            "'' ''' ' ' '\t' '\n' '\r' '", "' x y", "'1x y", "'\xC3\xA9' '\xE2\x82\xAC'", "'\xC3\xA9", "x'", "'", "'\\",
            // numbers
            "0x1F 0o17i64 0b1_0 1_000 0x 1.5 1e9 0b2 0o9 0xg 1u12 2i8x 3usize 4isize 5u128 6u1 0x_1f 0b__1 0o_ 7_ 0xffu8",
            // operators
            "a<<b a>>=b a<<=b a:::b && || & | -> => += -= *= /= %= ^= &= |= == != >= <= .. ... ..= . , ; # ? @",
            "&&= ||= ->> ==> !== <=> ....",
            // strings
            R"("a { \" } " "line)" "\n" R"(break" "\\" x "\")", "\"never closed\n fn f() {}", "\"", "\"\\",
            R"(r"a" "b" r#"a"b"# r##"a"#"## r#"x"## r"y)", R"(r#"never)", R"(r#"r#"r#"r##"r#"r##"r#"#)", R"(r"r"r"r"r"r#"r#")", R"(r##"a r#"b"# r##"c r"d" r#"e)", R"(r###"a"##)", "r#", "r##x", R"(r#""#)",
            R"(br"x" cr#"y"# c"z" br#"q"# cr"")", R"(b''' b'\'' b'\x80' b'\x8' b'a b'\\' b')" "\n" R"(' b')",
            R"(b"{\x41\n" b"\\" { x } "y")", "b\"never closed { x", R"(b"a\"b" c)", R"(rb"x" bc'x' B'x' R"x")",
            // comments and docs
            "// a {\nx //\nx ///\ny //// z\nw //! inner\n/// outer\nx", "/* a /* b */ c */ x /* a */ b */", "/** a */ x /*! i */ y",
            "/*!*/ /** a /*! b */ c */ x /*** a */ /**/ x /* y */ /***/ x */ /****/ x /**** a ** b */ x", "/* a /* b */ c",
            "/* a { b", "/*", "/**", "/*!", "/", "a / b /= c", "/*\n * text\n */\nfn f() {}\n",
            // blanks, line ends, what no rule reads
            "\r\r\n\n\r x \f y \v z", "\t \t f\t(x) {\n\t}\n\n", "a \\ b ~ c `d` \xC3\xA9 \xFF\xFE \xF0\x9F\x98\x80",
            "\xEF\xBB\xBF" "fn main() {}", "fn caf\xC3\xA9() { let s = \"\xE2\x82\xAC\"; }",
            // letters beyond ASCII in names, lifetimes, labels and raw names, at their start and
            // after a keyword's letters, and the characters beside them that are none
            "fn berechne_größe(a: i32) -> i32 { if a > 0 { a } else { 0 } }", "fn 计算<'é>(x: &'é str) { 'äußere: loop {} }",
            "çif éfn fné _é _ é r#é r#fné 'é 'éa' 'é' 'static× br#é ré\"x\" bé'x' 1é 0xé 1u8é assertä! aé! selfé",
            "ªµº À×Ö÷ø a×b x→y a\u00A0b c\uFEFFd \xC2\xA0 ſ∀x Ａ０ 𝐀x \xF3\xA0\x80\x81 \xF4\x8F\xBF\xBF",
            // what continues a name beyond its first character: connector punctuation, the middle
            // dot, variation selectors, half marks, fullwidth digits; none begins one
            "fn a‿b(x: i32) { n‿if; x１for; _‿; ‿a; １x; 'a‿b: loop {} r#a‿b; 'x１' }",
            "a⁀b a⁔b a︳b a︴b a﹍b a﹎b a﹏b a＿b ＿a l·l a\uFE0Fb a\uFE00 a\uFE2Fb a\uFE30b a\uFF1Ab a\u203Eb a\u2055b",
         },
         .fixture_extensions = {".rs"},
         .corpus_variable = "VX_RUST_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {"\"", "\"", "'", "'", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "//!", "///", "/**",
                                  "/*!", "\n", "\n", "\r", "\r\n", " ", "\t", "#", "##", "r", "r#", "b", "br", "cr", "c",
                                  "fn", "static", "_", "a", "x", "u8", "0", "0x", "0b", "0o", "1_", "9", "f", "{", "}", "(",
                                  ")", "[", "]", "<", ">", "=", "!", "&", "|", ".", ":", "$", "crate", "assert", "test",
                                  "\xC3\xA9", "\xFF", "\xE5\x90\x8D", "~", "`", "δ", "größe", "×", "\u2192",
                                  "\u00A0", "\uFEFF", "‿", "１", "·"},
                        .count = 20000,
                        .seed = 20261231,
                        .note = "quotes, raw and byte strings, characters and lifetimes, comments that nest, numbers, "
                                "operators, the literals words open and wide letters"}},
         .files = {"rust/rust_lexer.hpp", "rust/rust_lexer.cpp"}},
        [](const std::string& text) { return fp::tokens_outcome<hl::RustTokensLexer>(text); },
        generated_visible_tokens),
    // Runaway nesting refused as a parse's token stream refuses it; closed brackets, and openers
    // inside strings, characters and comments, are no nesting.
    fp::lexer_twins_for_a_parse<fp::TwinOf<hl::RustTokensLexer, hl::generated::RustLexer>>(
        {.id = "rust-lexer-nesting",
         .language = "rust",
         .reference = "generated RustLexer read through a token stream",
         .serves = {"rust-translationunit", "rust-nested-complexity"},
         .pinned = {fp::repeated("{", hl::kMaxBracketNesting + 1), fp::repeated("(", hl::kMaxBracketNesting + 1),
                    fp::repeated("[", hl::kMaxBracketNesting + 1),
                    fp::repeated("f(x) [y] {z} \"{\" '{' /* ( */ r\"[\" ", hl::kMaxBracketNesting + 1)},
         .files = {"rust/rust_lexer.hpp", "rust/rust_lexer.cpp"}}),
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
                          fp::repeated("loop {\n", 401) + fp::repeated("}\n", 401),
         },
         .taken = {
            "", "fn f() {}", "fn f() -> u8 { 1 }",
            "fn f(a: bool) {\n  if a && b {\n    while c {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
            // else opens nothing: an else-if is a construct beside the first
            "fn f() { if a { 1 } else if b || c { 2 } else { 3 } }",
            "fn f() { for x in xs { loop { if x { break; } } } while let Some(t) = s.pop() { } }",
            "fn f() { 'outer: loop { 'inner: for i in 0..n { continue 'outer; } } }",
            // struct literals, blocks and closures in a body are levels of braces
            "fn f() { match x { A => Foo { a: 1 }, B => if c { 2 } else { 3 } } if d { } }",
            "fn f() { if a { let s = S { x: 1, y: 2 }; if b { } } while c { } }",
            "fn f() { if a { { inner(); } if b { } } }", "fn f() { if a { xs.map(|x| { if x { 1 } else { 2 } }); } }",
            "fn f() { if let Foo { a, b } = x { a } else { b } }",
            "fn f() { match v { Some(x) if x > 0 && x < 9 => 1, _ => match w { _ => 0 } } }",
            // `let` patterns: braces of their own, '&&' inside and right after '=', and broken ones
            "fn f() { while let Some(P { x, .. }) = it.next() && &&x || y { } }", "fn f() { if let &&x { } }",
            "fn f() { if let S { a } b { } }", "fn f() { if let S { a; } = x { } }", "fn f() { if let S { { } } }",
            "fn f() { if let A = b && let C { d } = e { } } if let = { }",
            "fn f() { let Some(x) = y else { return }; }",
            "if a { { } if b { }", "{ if a { } { }", "} { if a { } } {",
            // too few '}' after a construct's '{' to close it and the bodies around: a plain token
            "fn f() { if a { if b { }", "if a { if b { x } y", "if a { match b {", "match x { } }", "} if a { } }",
            "loop { loop { loop { } }", "if a { while b { } } } } for x in y { }",
            // conditions: closures, operand starts, braces and keywords they hold, and what ends them
            "fn f() { if v.iter().any(|x| x.a && x.b || !x.c) { } }",
            "fn f() { if || a && b { } while move || c || d { } if (a, &&b) == c && d { } }",
            "fn f() { if x = &&y || [&&z] == w && <&&T>::f() { } }", "fn f() { if f(a, || b) && g(c: || d) { } }",
            "fn f() { if a } b { c } } }", "fn f() { if if a { } }", "fn f() { match match x { } y { } }",
            "fn f() { if a; { } while b for c { } loop x { } for { } }", "fn f() { while a loop { } }",
            "fn f() {\n  if a\n      && b\n      || c {\n  }\n}",
            // look-alikes the grammar claims first: `for <` and an `impl … for` header
            "fn f<F>(f: F) where F: for<'a> Fn(&'a u8) { for x in y { } }",
            "fn f() { impl T for S { fn g() { if a { } } } }", "fn f() { if a { impl X } for y { } } }",
            "fn f() { if a { impl X } for y { } }", "impl A; for x in y { } impl B { } for z in w { }",
            // macros, strings and comments
            "fn f() { vec![if x { 1 } else { 2 }]; m! { if a { } } println!(\"{}\", if b { c } else { d }); }",
            "fn f() { if a { s = \"} if x {\"; c = '}'; } /* { */ // if a {\n}",
            "fn f() { let r = r#\"} while {\"#; if a { /* } */ } /*! { */ }",
            // braces inside a condition's parentheses, a block that begins it, a for's pattern; and
            // broken ones: parentheses that do not close, braces that do not pair, no `in`
            "fn f() { if f(S { a }) && g(|x| { if x { } }) { } while (a, { b }) == c { } }",
            "fn f() { if f(S { a } { } } if f(a { } ) { } if (a { } if (a)) { } if a) { } }",
            "fn f() { if { c } { } while { let x = y(); x } && z { } if { } && { } match { x } { } }",
            "fn f() { if f({ if a { } }) { } if f({ for x in y { } }) { } if { if a { } } { } if f({ for }) { } }",
            "fn f() { for S { a, b } in xs { } for (i, P { x }) in ys { } for x { } for S { a in b { } }",
            "fn f() { for x in { xs } { } for x in f(|y| { y }) { } for a in b in c { } for S { ; } in d { } }",
            "if f(|| { x }) { } } if (|| a) || (&&b) { }", "if (({ { } })) { } {",
            // a match guard's `=>` ends the reading of parentheses: arms after it with struct
            // patterns do not make one long condition running on into the next function
            "fn b() -> B { match &c.o() {\n Ok(O { s, .. }) if s == 3 => B::X,\n Ok(O { s, .. }) if s == 6 => B::Y,\n"
            " _ => B::U,\n } }\nfn g() -> B { if f(a => b) && (c => || d) { } h() }",
            // guards whose condition does not end at its arrow, and constructs in parentheses that
            // take no body
            "fn f() { match x { A if => 1, B if (c => 2, } }",
            "fn f() { match x { A if => 1, D if e {} => 4, E if f(g) => 5 } }",
            "fn f() { if f(if) { } if f(if a) { } if a => { } while f(loop { }) { } }",
            // an if that reads as a construct is one, though braces running on could make it a guard
            "if f({ x }) { s }) if s => 1,",
            "fn f() { if f(if a { if b { } } else { }, match c { D if e && g => { }, _ => h }) { } }",
            // as deep as the scan goes
            fp::repeated("loop {\n", 399) + fp::repeated("}\n", 399),
         },
         .corpus_variable = "VX_RUST_CORPUS",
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
                            "while { let x = f(); x } ", "matches!(k, K { .. })", "Ok(O { s, .. }) if s == 1 => 1,",
                            "çif ",       "größe",       "éloop",       "n‿if ",       "x１while "
                        },
                        .count = 1500,
                        .seed = 20261228,
                        .least_taken_percent = 25,
                        .note = "constructs, bodies, strings and comments that start and stop"},
                       {.form = fp::Form::token_soup, .words = {"if", "match", "for", "while", "loop", "impl", "<", "{", "}",
                                          ";",  "&&",    "||",  "(",     "=",    "x",    "move", "let",
                                          ")",  "in"},
                        .count = 2000, .least_taken_percent = 75,
                        .note = "soups full of `if {` and braces in parentheses that do not pair"}},
         // Stitched texts the scan declines (their braces do not pair) send the grammar to its
         // full-context stage, whose cost grows with the square of the text: four tests.
         .parts = 4,
         .files = {"rust/rust_measure_scans.hpp", "rust/rust_measure_scans.cpp"}},
        hl::scan_rust_nesting_text, hl::rust_nesting_grammar_parser("rust-nested-complexity-grammar"), ".rs"),
    fp::decision_count(
        {.id = "rust-decision-count",
         .language = "rust",
         .reference = "Rust.g4 `cyclomatic_complexity`",
         .serves = {"rust-cyclomatic-complexity"},
         // closures, `if let` and `while let`, guarded match arms, `?`, '&&' and '||' as
         // conditions and as operand starts, macros, labelled loops, nested functions, `let … else`
         // runs cut by a ';', `impl … for` headers and `for<'a>` bounds
         .pinned = {
         // closures and operand starts
         "let f = || a && b;", "let g = move || x || y;", "v.iter().any(|x| x.a && x.b || !x.c)",
         "foo(a, &&b, || c); [&&x, || y]; { || z }", "return || x; async || {}; async move || { a || b }",
         "let r: &&&&i32 = &&&&x; x = a == &&b; s = (&&t, u);", "m => &&v, n: &&w, <&&T>::f()",
         "a; || b; { && c }",
         // if let, while let, let else
         "if let Some(x) = y && z { x } else if let Ok(v) = w { v } else { 0 }",
         "while let Some(t) = s.pop() { if t.a || t.b { break; } }",
         "let Some(x) = y else { return };", "let Some(x) = y else { let Ok(z) = w else { panic!() }; z };",
         "let v = if a && b { 1 } else { 2 }; if c { }", "let a = b; else if c {}", "let x = { a; b } else { c };",
         "let x = y else", "let x = if a", "let let else ; let",
         // match arms with guards, ?
         "match v { Some(x) if x > 0 && x < 9 => 1, Some(_) | None => 2 }", "let a = f()?.g()?; h()?",
         "match (a, b) { (true, _) if c || d => {}, _ => match e { _ => {} } }",
         // macros
         "assert!(a && b); vec![if x { 1 } else { 2 }; 3]; println!(\"{}\", a || b);",
         "macro_rules! m { ($e:expr) => { if $e { 1 } else { 0 } }; } m!(a && b)",
         // labelled loops, nested functions
         "'outer: loop { 'inner: for i in 0..n { while i < m { continue 'outer; } } }",
         "fn outer() { fn inner(a: bool) -> bool { a && b } if inner(c) {} }",
         // impl headers, higher-ranked bounds
         "impl<T> Display for W<T> { fn fmt(&self) { for x in xs { } } }", "impl W { fn f() { for x in y {} } }",
         "impl A; for x in y {} impl B for", "impl<F: Fn() -> bool> T for F where F: for<'a> G<'a> {}",
         "fn f<F>(f: F) where F: for<'a> Fn(&'a u8) { } fn g(x: impl for<'b> Fn(&'b u8)) { }",
         "impl Foo<{ N }> for Bar { } impl && for x", "for < for<for", "for", "impl", "let", "&&", "||",
         // text the lexer keeps whole or hides
         "let s = \"if a && b\"; // while\n/* for */ let c = 'x'; r#\"loop\"#; /*! match */ b'|'",
         "",
         },
         .fixture_extensions = {".rs"},
         .corpus_variable = "VX_RUST_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",     "\n",    "if",   "match", "for",  "loop", "while", "let", "else", "impl", "move", "return",
                            "async", "&&",    "||",   "|",     "&",    "=",   "<",     ">",   ",",    ":",    "=>",   "[",
                            "]",     "(",     ")",    "{",     "}",    ";",   "x",     "?",   "'a",   "'a:",  "!",    "/* if */",
                            "\"&&\"", "fn",   "::",   "->",   "é",   "größe", "×",   "\u00A0"
                        },
                        .count = 2000,
                        .seed = 20261229,
                        .note = "decision words, strings, comments and the tokens the grammar's patterns start and "
                                "stop at"}},
         .files = {"rust/rust_measure_scans.hpp", "rust/rust_measure_scans.cpp"}},
                            "a.rs", [](const std::string& text) {
          static const auto grammar = hr::make_cc_parser<hl::generated::RustLexer, hl::generated::RustParser, hl::RustComplexityCounter>("rust-complexity-grammar", [](hl::generated::RustParser& p) { return p.cyclomatic_complexity(); });
          return (*grammar)("a.rs", text);
        }),
    // The function scan and the cohesion measure read the lexer's tokens (its hand-written twin,
    // held above) through RustScanParser, whose trees are held here over the generated lexer's;
    // the cohesion measure walks the same tree as the scan.
    fp::prediction(
        {.id = "rust-scan-prediction",
         .language = "rust",
         .reference = "Rust.g4 `translationunit` trees",
         .serves = {"rust-translationunit", "rust-arguments", "rust-cohesion"},
         .pinned = {
             "",
             // heads the text ends in
             "fn", "x; fn", "impl A { fn", "fn f(&", "fn f(&self, &", "fn f<T>(&",
             "fn f() { if a { b } else { c } }\nimpl A { fn g(&self) -> u8 { 1 } }\n",
             "mod m { trait T { fn d(&self) { } fn e(&self); } impl<T> T for S<T> where T: Copy { fn x() { } } }\n",
             "#[cfg(test)]\nmod tests { #[test] fn t() { assert_eq!(1, 1); } }\n",
             // a body holding functions, structs and blocks of every kind
             "fn f() { fn g() { struct S { a: u8 } } let x = { 1 }; match y { A => { }, _ => { } } }\n",
             // a head holding blocks: a const generic's default or argument is read, a closure's body passed over
             "fn f<const N: usize = { 3 }>() { }\nfn g<T: Tr<{ N }>>(x: [u8; { 4 }]) { }\nfn h<const M: usize = { a < b }>() { }\n",
             "fn f(cb: impl Fn() -> u8) -> impl Fn() { || { 1 } }\n",
             // a declaration without a body, an unclosed body, brackets that cross
             "trait T { fn f(&self); }\nfn g() {\n", "fn f() { a ) b }\nfn g() { ( }\nimpl A { fn h() { [ ) ] } }\n",
             "} fn k() { }\n", "impl A {\n", "struct A;\nstruct B { x: u8 }\nimpl B { fn f(&self) { } }\n",
         },
         .fixture_extensions = {".rs"},
         .corpus_variable = "VX_RUST_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"fn f", "fn", "(",  ")",  "[",  "]",    "{",   "}",     "<",     ">",  ",",  ":",  ";",  "->", "&",
                                  "mut",  "self", "x", "u8", "#[a]", "dyn", "where", "'a",  "=",     "impl A", "fn(u8) -> u8", "{ }", "\n"},
                        .count = 3000,
                        .note = "soups of the words function heads are made of"},
                       {.form = fp::Form::token_soup,
                        .words = {"fn f()", "fn", "{",      "}",    "{", "}", "(", ")",  "[",      "]",
                                  "impl A", "mod m", "trait T", "#[cfg(test)]", "=", ",", "<", ">", "struct S",
                                  ";",      "-> u8", "where T: C", "x", "enum E", "\n"},
                        .count = 1500,
                        .note = "soups of items, bodies and brackets"}},
         .stop_at_first_difference = true,
         .files = {"rust/rust_scan_parser.hpp", "rust/rust_scan_parser.cpp"}},
        scan_tree<hl::RustScanParser>, scan_tree<hl::generated::RustParser>),
    // The scan passes over bodies in its fast stage: the functions and cohesion of its reading
    // every token.
    fp::passed_bodies(
        {.id = "rust-scan-bodies",
         .language = "rust",
         .reference = "Rust.g4 `translationunit` read token by token",
         .serves = {"rust-translationunit", "rust-cohesion"}},
        fp::scan_stage<hl::RustTokensLexer, hl::RustScanParser>(
            [](hl::RustScanParser& p) { return p.translationunit(); },
            {.reads = {vx_test::functions_read<hl::RustFunctionListener>,
                       vx_test::functions_read<hl::cohesion::RustCohesionPropertiesListener>}}),
        kPassedCases),
    // The scan walks the cohesion listener over its tree and keeps that reading for the
    // cohesion measure of the same text.
    fp::kept_cohesion<hl::KeptCohesion<hl::cohesion::RustCohesionPropertiesListener>>(
        {.id = "rust-kept-cohesion",
         .language = "rust",
         .reference = "the cohesion measure's own parse (Rust.g4 `translationunit`)",
         .serves = {"rust-cohesion"},
         .pinned = {"", "struct Point { x: i32, y: i32 }\nenum Color { Red, Green }\nstatic LIMIT: u32 = 3;\n"
                        "impl Point {\n    fn sum(&self) -> i32 { self.x + self.y }\n}\n"
                        "impl crate::fmt::Debug for Point { fn fmt(&self) -> bool { if self.y > 0 { return true; } "
                        "false } }\nmod inner { pub fn helper() -> u32 { super::LIMIT } }\n"
                        "#[cfg(test)]\nmod tests { #[test] fn adds() { assert_eq!(1, 1); } }\n",
                    "struct B { b: u8 }\nimpl B { fn g(&self) -> u8 { self.b } }\n", "impl A { fn f(&self) {\n"},
         .fixture_extensions = {".rs"},
         .corpus_variable = "VX_RUST_CORPUS",
         .files = {"rust/rust_registration.cpp"}},
        "a.rs"),
    words("rust-decision-words", "cc_introducing_construct", "rust-cyclomatic-complexity", hl::rust::kDecisions,
          hl::generated::RustParser::RuleCc_introducing_construct),
    words("rust-operand-words", "operand_start", "rust-cyclomatic-complexity", hl::rust::kOperandStarts,
          hl::generated::RustParser::RuleOperand_start),
    words("rust-construct-words", "nesting_expression", "rust-nested-complexity", hl::rust::kConstructKeywords,
          hl::generated::RustParser::RuleNesting_expression),
    words("rust-condition-words", "cc_operators", "rust-nested-complexity", hl::rust::kConditionOperators,
          hl::generated::RustParser::RuleCc_operators),
});

}  // namespace
