// The fast paths of swift: what each stands in for and the texts it is held to.

#include <string>
#include <type_traits>

#include <antlr4-runtime.h>

#include "SwiftComplexityLexer.h"
#include "SwiftComplexityParser.h"
#include "SwiftLexer.h"
#include "SwiftMethodArgumentsBaseListener.h"
#include "SwiftMethodArgumentsLexer.h"
#include "SwiftMethodArgumentsParser.h"
#include "SwiftNestedComplexityLexer.h"
#include "SwiftNestedComplexityParser.h"
#include "SwiftParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/swift/swift_lexers.hpp"
#include "hotspots_lumora/languages/swift/swift_listeners.hpp"
#include "hotspots_lumora/languages/swift/swift_predictions.hpp"
#include "hotspots_lumora/languages/swift/swift_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/fast_path_entries.hpp"
#include "support/grammar_tokens.hpp"
#include "support/passed_bodies_entry.hpp"
#include "support/predicted_trees.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace gen = hotspots_lumora::languages::generated;
namespace hl = hotspots_lumora::languages;

// The tree of the generated parser with full-context prediction only, as the second pass
// builds it.
fp::Outcome full_context_tree(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::SwiftNestedComplexityLexer lexer(&input);
  antlr4::CommonTokenStream tokens(&lexer);
  gen::SwiftNestedComplexityParser parser(&tokens);
  lexer.removeErrorListeners();
  parser.removeErrorListeners();
  parser.getInterpreter<antlr4::atn::ParserATNSimulator>()->setPredictionMode(antlr4::atn::PredictionMode::LL);
  return vx_test::rule_tree(parser.method(), parser.getRuleNames(), {});
}

// The nesting parser's tree, then the stage that gave it.
fp::Outcome two_stage_tree(const std::string& text) {
  return vx_test::with_parse_tree<gen::SwiftNestedComplexityLexer, hl::swift::SwiftNestingParser>(
      text, [](gen::SwiftNestedComplexityParser& p) { return p.method(); },
      [](auto& parser, auto* tree) {
        // the fast pass leaves the bail-out strategy in place; the second replaces it
        const bool full = dynamic_cast<antlr4::BailErrorStrategy*>(parser.getErrorHandler().get()) == nullptr;
        return vx_test::rule_tree(tree, parser.getRuleNames(), {}) + (full ? " (full-context pass)" : " (fast pass)");
      });
}

// Whether the braces of `text` pair, as the nesting grammar's tokens give them (a brace inside a
// string or a comment is none): a '}' never comes before its '{' and none is left open.
bool braces_pair(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::SwiftNestedComplexityLexer lexer(&input);
  lexer.removeErrorListeners();
  int open = 0;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (token->getType() == gen::SwiftNestedComplexityLexer::OPENING_BRACE) ++open;
    if (token->getType() == gen::SwiftNestedComplexityLexer::CLOSING_BRACE && --open < 0) return false;
  }
  return open == 0;
}

// The full-context tree, from the fast pass wherever the braces pair (its own decisions take
// the rest); unbalanced braces still go to the second pass.
std::string full_context_tree_in_the_fast_pass_where_braces_pair(const std::string& text, const fp::Outcome& fast,
                                                                  const fp::Outcome& reference) {
  const bool in_fast_pass = fast.ends_with(" (fast pass)");
  const std::string tree = fast.substr(0, fast.rfind(" ("));
  if (tree != reference) return "differs";
  if (in_fast_pass != braces_pair(text)) return in_fast_pass ? "read in the fast pass" : "needed the second pass";
  return "";
}

// The arguments the extractor reads with the row's parser, or (`Passing` off) with the engine
// alone reading every token.
template <bool Passing>
fp::Outcome arguments_read(const std::string& text) {
  using Parser = std::conditional_t<
      Passing, hl::PredictingParser<gen::SwiftMethodArgumentsParser, hl::FirstTokenPredictions>,
      fp::ReadingEveryToken<hl::PredictingParser<gen::SwiftMethodArgumentsParser, hl::TypedClosureSimulator>,
                            gen::SwiftMethodArgumentsBaseListener>>;
  return fp::arguments_read<hl::SwiftArgumentsLexer, Parser, hl::arguments::SwiftMethodArgumentsExtractor>(
      text, [](gen::SwiftMethodArgumentsParser& p) { return p.singlefunctionscope(); }, "a.swift");
}

// Texts whose functions and blocks the scan passes over or reads as written: bodies, blocks
// inside and at file level, braces in literals, a computed property's accessors (no body) and a
// type's members.
std::vector<std::string> passed_body_texts() {
  return {
      // nested blocks in a method
      "class A {\n  func f(a: Int) -> Int {\n    if a > 0 { while a > 1 { a -= 1 } }\n    return 0\n  }\n}\n",
      // empty bodies, initialisers and a deinit
      "struct S {\n  init() {}\n  init?(x: Int) { if x < 0 { return nil } }\n  func g() { }\n}\n"
      "class C { deinit { close() } }\n",
      // braces in strings, characters and comments
      "func s() -> String { return \"}{\" + `{` }\nfunc c() { let k = '}' /* { /* } */ */ }\n"
      "// }\nfunc t() { }\n",
      // closures and nested functions in a body, beside a later function
      "func f() {\n  func local(_ x: Int) { g(x) }\n  list.forEach { y in h(y) }\n"
      "  DispatchQueue.main.async { [weak self] in self?.done() }\n}\nfunc next(k: Int) { }\n",
      // a default closure in the parameters
      "func f(onDone: @escaping () -> Void = { }) { onDone() }\nfunc g(h: () -> Void = { print(\"}\") }) { h() }\n",
      // blocks at file level and in a type
      "{ a { b } }\nclass D { { c } func m() { d { e } } }\nlet x = { 1 }()\nfunc after() { }\n",
      // a computed property's accessors and a function declared inside them
      "struct P {\n  var area: Int {\n    get { func half() -> Int { w / 2 } return half() * h }\n"
      "    set { w = newValue }\n  }\n"
      "  var v = 1\n  let name: String = \"p\"\n  func grow() { v += 1 }\n}\n",
      // extensions, enums and actors with their members
      "extension [String] { func joined2() -> String { reduce(\"\") { $0 + $1 } } }\n"
      "enum E { case a\n  func isA() -> Bool { if case .a = self { return true }; return false } }\n"
      "actor Q { var n = 0\n  func bump() { n += 1 } }\n",
  };
}

// A table of words (swift_words.hpp), each typed by `Lexer`, held to `Parser`'s `rule`.
template <class Lexer, class Parser>
fp::Entry words(std::string id, std::string reference, std::string serves, std::span<const hl::TableWord> table,
                std::size_t rule) {
  return fp::word_table<Lexer, Lexer, Parser>({.id = std::move(id),
                                               .language = "swift",
                                               .reference = std::move(reference),
                                               .serves = {std::move(serves)},
                                               .files = {"swift/swift_words.hpp"}},
                                              table, rule);
}

const fp::Registration swift_fast_paths({
    // The hand-written lexers of the Swift grammars, token for token.
    fp::lexer_twins<fp::TwinOf<hl::SwiftScanLexer, gen::SwiftLexer>,
                    fp::TwinOf<hl::SwiftArgumentsLexer, gen::SwiftMethodArgumentsLexer>,
                    fp::TwinOf<hl::SwiftMeasureComplexityLexer, gen::SwiftComplexityLexer>,
                    fp::TwinOf<hl::SwiftNestingLexer, gen::SwiftNestedComplexityLexer>>(
        {.id = "swift-lexers",
         .language = "swift",
         .reference = "generated Swift lexers",
         .serves = {"swift-translationunit", "swift-arguments", "swift-complexity", "swift-nested-complexity"},
         .pinned = {
            "",
            "func f(_ a: Int, b: [String: Int]) throws -> Bool {\n  if a > 0 && b.isEmpty || c {\n    return true\n"
            "  } else if let x = y, z {\n    for i in 0..<a where i % 2 == 0 { }\n  }\n"
            "  repeat { n -= 1 } while n > 0\n  switch k { case 1: x(); default: break }\n"
            "  do { try g() } catch { throw E.bad }\n  return false\n}\n",
            // keywords against names
            "if else for in repeat while switch case catch throw return iff elsewhere format inx repeats whiles",
            "If FOR x.if if.x _if if_ if9 9if $0 guard defer do try where default break continue",
            // the scan's, cohesion's and argument grammar's own literals and keywords
            "var let func extension class struct enum init inout vars lets inits inouts funcs x.var",
            "actor A { } actors actor_ x.actor actor: actor = actor.f() distributed actor B",
            "[a] = b.c? d! <T> : e, f... g.. h . -> - > @escaping ->> -->",
            "func f(a: inout [Int], b: Int... = 1) -> T {}\nextension A where B: C { init?() { } }\n",
            "class A<T>: B { var x: [String: Int] = [:]; let y = z?.w ?? v! }",
            // operators and punctuation
            "a&&b||c & d | e &&& ||| (x, y): z; [a] {b} ?? ! ~ ^ % @ $ \\ .",
            // double-quoted strings: escapes, a quote an escape could take, unterminated, line breaks
            R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("" "" x)", "\"abc\n\"", "\"\\", "\"",
            R"("a\b\"c\\")", R"("\\\\\")", "\"\"\"\nif a { }\n\"\"\"", "\"\\(x) && \\(y)\" || z",
            // single-quoted and backquoted literals, and a quote, any one character and a quote
            "'a' 'ab' '' ' '\\'' 'a\nb' '{' 'it''s' '\n' '\r' x ' ' \"'\" '", "'", "''", "'a", "'\\",
            "`a` `if` `` ``` `a\nb` ` `\\`` x`y`z `", "`",
            // nesting block comments, line comments
            "/* a /* b */ c */ x /* d */ y", "/* open /* still */ x", "/* never", "/*/ x */ y", "*/ x /**/ /*/*/*/ z",
            "/* a */* b /*/**/*/ c /* /* */", "// c {\nb(); // d\r\ne", "a / b /= c", "/", "/*", "/**/", "/* x\n if a { }\n */ y",
            "/* one /* two", "/* a */ /* b /* c */", "x /* /* /* */ */ y",
            // conditional compilation lines
            "#if DEBUG && os(iOS) || x\n#elseif !TEST // c\n#else\n#endif", "#if(a)/b/c\n#if a/\n#if a/* c */ d",
            "#iffy #if #elseif #elseif\t(x) #ifx || y", "#if\r\n#if a //\n#", "#if a/b//c\n", "#if a/", "#available(iOS 13, *)",
            // blanks and line ends
            "\r\r\n\n\r x \f y", "\t \t f\t(x) {\n\t}\n\n", "if x {\r\n}\r",
            // non-ASCII and broken UTF-8
            "func caf\xC3\xA9() { let s = \"\xE2\x82\xAC\" }", "x \xFF\xFE if \xED\xA0\x80 ; \xC3\xA9if \xF0\x9F\x98\x80 '\xC3\xA9'",
            "\xEF\xBB\xBF" "func main() {}",
            // names with letters beyond ASCII, a keyword's letters inside one, characters beyond
            // ASCII that are no letter
            "class Größe { func berechneGröße(_ a: Int, wért b: Straße) -> 名 { çif(a) größefor x inö y { } } }",
            "ifç forß öwhile repeaté switch名 caseä catchö throwü returnö varö letß funcé initö inoutß",
            "a×b a→b a\u00A0b \uFEFFx ªµº ÷ 𝐀x Ａb ａ０ \u3000y if×a {} for\u00A0x in y {}",
         },
         .fixture_extensions = {".swift"},
         .corpus_variable = "VX_SWIFT_CORPUS",
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            "\"", "\"", "'", "'", "`", "`", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "\n", "\n", "\r", "\r\n",
                            " ", "\t", "#", "#if", "#elseif", "if", "else", "for", "in", "repeat", "while", "switch", "case",
                            "catch", "throw", "return", "var", "let", "func", "init", "inout", "class", "{", "}", "(", ")", "[", "]",
                            ",", ":", ";", ".", "...", "-", ">", "->", "<", "=", "?", "@", "&", "&&", "|", "||", "!", "a", "x",
                            "_", "0", "\xC3\xA9", "\xFF", "名", "\xEF\xBB\xBF", "ö", "×", "→", "\u00A0",
                        },
                        .count = 20000,
                        .seed = 20261231,
                        .note = "quotes, nesting comments, directive lines, keywords and wide letters"}},
         .files = {"swift/swift_lexers.hpp", "swift/swift_lexers.cpp"}}),
    // Runaway nesting refused as a parse's token stream refuses it; closed brackets, and openers
    // inside literals and comments, are no nesting.
    fp::lexer_twins_for_a_parse<fp::TwinOf<hl::SwiftScanLexer, gen::SwiftLexer>,
                                fp::TwinOf<hl::SwiftArgumentsLexer, gen::SwiftMethodArgumentsLexer>,
                                fp::TwinOf<hl::SwiftMeasureComplexityLexer, gen::SwiftComplexityLexer>,
                                fp::TwinOf<hl::SwiftNestingLexer, gen::SwiftNestedComplexityLexer>>(
        {.id = "swift-lexers-nesting",
         .language = "swift",
         .reference = "generated Swift lexers read through a token stream",
         .serves = {"swift-translationunit", "swift-arguments", "swift-complexity", "swift-nested-complexity"},
         .pinned = {fp::repeated("{", hl::kMaxBracketNesting + 1), fp::repeated("(", hl::kMaxBracketNesting + 1),
                    fp::repeated("f(x) {z} \"{\" '(' `{` /* { /* ( */ */ ", hl::kMaxBracketNesting + 1)},
         .files = {"swift/swift_lexers.hpp", "swift/swift_lexers.cpp"}}),
    // The argument grammar passes over a run of plain tokens at once in the fast stage, its
    // choices answered from the next-token tables: the arguments the engine's parse reads.
    {.id = "swift-argument-fillers",
     .language = "swift",
     .role = fp::Role::prediction,
     .reference = "SwiftMethodArguments.g4 `singlefunctionscope` read token by token",
     .serves = {"swift-arguments"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return arguments_read<true>(text); });
     },
     .by_reference = [](const std::string& text) { return fp::outcome_of([&] { return arguments_read<false>(text); }); },
     .pinned = {
         "", "func f(_ a: Int, b: [String: Int] = [:]) -> Bool {\n  let g = { (x: Int) in x }\n  return a.init(b)\n}\n",
         "init?(a: Int) { func inner(b: Int) { } self.init(a) .init(x) }", "func f(a: Int) { init() }",
         "func f(a: Int", "func f(a: Int) {", "x y z func f(a: @escaping () -> Void, b: inout [Int]) { }",
         "func f(a: Int) { } func g(b: String) { }", ". init . . init", "func func func",
     },
     .fixture_extensions = {".swift"},
     .corpus_variable = "VX_SWIFT_CORPUS",
     .generated = {{.form = fp::Form::token_soup,
                    .words = {"func", "init", "f", "(", ")", "{", "}", "a", ":", "Int", ",", ".", "=", "->", "@escaping",
                              "inout", "[", "]", "<", ">", "...", "\n", "x"},
                    .count = 2000,
                    .seed = 20260323,
                    .around = {{"func f(a: Int, b: String) {\n", "\n}\n"}},
                    .note = "declaration words and plain tokens, alone and inside a body"}},
     .files = {"swift/swift_registration.cpp"}},
    // The complexity row counts the grammar's decision tokens in one pass, an argument label's
    // keyword left out: the grammar's count on every text.
    fp::decision_count(
        {.id = "swift-decision-tokens",
         .language = "swift",
         .reference = "SwiftComplexity.g4 `method`",
         .serves = {"swift-complexity"},
         .pinned = {
             "", "if", "(", "(if", "(if:", "(if x", "(if x:", ",for", ",for:", "(for x in y: z)",
             "if a && b || c { } else if d { } for x in y { } while z { } repeat { } while w",
             "switch k { case 1: x() default: break } do { try f() } catch { throw E.bad }",
             "adapt(r, for: s) retry(_ r: Int, for s: Int) f(if: 1, while: 2, case: 3, catch: 4, throw: 5)",
             "f(x, if a: 1) f((if)) f(, case) f(if::) f( if : ) g(for: (while: x))",
             "s = \"if a && b\" // for c || d\n/* while /* nested */ case */ t = `if` 'x'",
             "#if DEBUG && os(iOS)\nif a || b { }\n#elseif x || y\n#endif", "\"\\(if) && \\(for)\"",
             "iff elsewhere format cases forEach x.if _for if_ If FOR", "&&& ||| & |", "f(if: {", "((((if:",
             // a keyword's letters inside a name with letters beyond ASCII are no decision
             "çif a { } größefor x in y { } whileö z { } ×if b { } f(ßif: 1, for× x)",
         },
         .fixture_extensions = {".swift"},
         .corpus_variable = "VX_SWIFT_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {"if", "for", "while", "case", "catch", "throw", "&&", "||", "(", ")", ",", ":", "x",
                                  "{", "}", "\"", "\"if\"", "`", "`for`", "'", "//", "/*", "*/", "\n", "#if", "\\",
                                  "iffy", "1if", "ö", "çif", "×", "\u00A0"},
                        .count = 2000,
                        .seed = 20260320,
                        .note = "decision words among labels, strings, comments and directive lines"}},
         .files = {"swift/swift_registration.cpp"}},
        "a.swift", [](const std::string& text) {
          static const auto grammar =
              hotspots_lumora::recommendations::cc_parser_for<gen::SwiftComplexityLexer, gen::SwiftComplexityParser,
                                                              hl::SwiftComplexityCounter>("swift-complexity-grammar");
          return (*grammar)("a.swift", text);
        }),
    // The decisions the engine cannot take in its fast pass (an expression's plain token, the
    // condition loop) taken by the nesting parser itself.
    {.id = "swift-nesting-prediction",
     .language = "swift",
     .role = fp::Role::prediction,
     .reference = "SwiftNestedComplexity.g4 `method` trees under full-context prediction",
     .serves = {"swift-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return two_stage_tree(text); });
     },
     .by_reference = [](const std::string& text) { return fp::outcome_of([&] { return full_context_tree(text); }); },
     .pinned = {
        "", "if a && b || c { x() } else if d > 0 { } else { y() }",
        "while let x = it.next(), x > 0 { if (a || b) && c { } }",
        "switch (a, b) { case (1, _): repeat { n -= 1 } while n > 0 && ok default: break }",
        "repeat { } while a && b\nif c || d { }",
        "for x in xs where x > 0 && x < 9 { guard let y = f(x) else { continue } }",
        // a condition holding a closure ends at the closure's brace
        "if xs.contains(where: { $0 > 1 }) { }",
        "func f() {\n  if a.b(c) == d\n    && e {\n    g()\n  }\n}\n",
        // a keyword whose construct cannot be completed is a plain token
        "{ if a } while", "repeat { }",
        // a keyword that meets a '}' before any '{' is a plain token at once
        "func f() {\n  if a { } else {\n    #if DEBUG\n    x = 1\n    #endif\n  }\n  if b { }\n}\n",
        "{ for x in } { }", "{ while }",
        "{ if while for x in if }\nif a { if b }", "if if if",
        // unbalanced braces still go to the second pass, whose trees are the engine's
        "if a } b { }",
        "if a && b { if c {", "} if a || b { }",
        "func f() {\n  if a && b {\n    x()\n  }\n",
        // a keyword heads its construct where its header fits and its body's brace is closed,
        // however long the body
        "if a { while b { for c in d { repeat { } while e } } } else { switch f { case 1: if g { } } }",
        "if { } switch { } while { x } for in xs { } for x xs { } for x in { }",
        "if a { } else x { } else\n{ } else", "{ else } else { else { } }",
        "repeat { x } y\nrepeat x { } while a\nrepeat { if a { } } while b && c { }",
        "{ repeat { } while } repeat { } while { } repeat { } while (a) {",
        "for x in xs where (a || b) && c { } if (a) { }",
        "if a {", "while a { if b { } ", "for x in y { { }", "else {", "repeat {",
        // a keyword's letters inside a name with letters beyond ASCII are no construct
        "çif a { } größefor x in y { } if ö && b { whileé { } } ×if c { }",
     },
     .fixture_extensions = {".swift"},
     .corpus_variable = "VX_SWIFT_CORPUS",
     .generated = {{.form = fp::Form::nesting_soup,
                    .words = {"if", "else", "for", "in", "repeat", "while", "switch", "case", "{", "}", "(", ")", "a",
                              "&&", "||", "\n"},
                    .count = 3000,
                    .seed = 20260316,
                    .note = "construct keywords among braces that pair"},
                   {.form = fp::Form::token_soup,
                    .words = {"if", "else", "for", "in", "repeat", "while", "switch", "{", "}", "(", ")", "a", "&&"},
                    .count = 1000,
                    .seed = 20260317,
                    .note = "construct keywords among braces, paired or not"}},
     .fixture_texts = fp::function_texts,
     .agrees = full_context_tree_in_the_fast_pass_where_braces_pair,
     .files = {"swift/swift_predictions.hpp", "swift/swift_predictions.cpp"}},
    // The words the complexity count and the nesting parser read, each as the grammar counting
    // it lexes it, and the sets its rules name.
    words<gen::SwiftComplexityLexer, gen::SwiftComplexityParser>(
        "swift-decision-words", "SwiftComplexity.g4 `complexity`", "swift-complexity", hl::swift::kDecisions,
        gen::SwiftComplexityParser::RuleComplexity),
    words<gen::SwiftComplexityLexer, gen::SwiftComplexityParser>(
        "swift-label-words", "SwiftComplexity.g4 `label_keyword`", "swift-complexity", hl::swift::kLabelKeywords,
        gen::SwiftComplexityParser::RuleLabel_keyword),
    words<gen::SwiftNestedComplexityLexer, gen::SwiftNestedComplexityParser>(
        "swift-construct-words", "SwiftNestedComplexity.g4 `complexity`", "swift-nested-complexity",
        hl::swift::kConstructKeywords, gen::SwiftNestedComplexityParser::RuleComplexity),
    // The scan passes over bodies and blocks in its fast stage.
    fp::passed_bodies(
        {.id = "swift-scan-bodies",
         .language = "swift",
         .reference = "Swift.g4 `translationunit` read token by token",
         .serves = {"swift-translationunit"},
         .pinned = passed_body_texts()},
        fp::scan_stage<hl::SwiftScanLexer, hl::swift::SwiftScanParser>(
            [](hl::swift::SwiftScanParser& p) { return p.translationunit(); },
            {.reads = {vx_test::functions_read<hl::SwiftFunctionListener>}})),
},
// Served by their grammars alone.
{{"swift-cohesion", "swift"}});

}  // namespace
