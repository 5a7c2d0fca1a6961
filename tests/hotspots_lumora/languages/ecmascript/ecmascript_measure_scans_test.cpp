// The JavaScript/TypeScript function scan read through a hand-written twin of its grammar's
// lexer, and the complexity and nesting measures counted over twins of theirs, against the
// generated lexers and the grammars' own parses: the same tokens (type, span, line, column)
// on the cases where the longest-match rules are subtle and on random text of the pieces they
// turn on, the same decision counts, the same blocks and conditionals wherever the nesting
// grammar's choice is local, and the same refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_complexity_counter.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_nested_complexity_counter.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_nesting_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/member_keywords.hpp"
#include "hotspots_lumora/languages/ecmascript/open_braces.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/decision_count_cases.hpp"
#include "support/lexed_tokens.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
using CL = hl::generated::ECMAScriptComplexityLexer;
using NL = hl::generated::ECMAScriptNestedComplexityLexer;

namespace {

using vx_test::show;

template <class Lexer>
std::vector<hl::LexedToken> generated_tokens(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, vx_test::lexed);
}

void expect_same_tokens(const std::string& text) {
  EXPECT_EQ(show(hl::lex_ecmascript_complexity(text)), show(generated_tokens<CL>(text)))
      << "complexity lexer on: " << text;
  EXPECT_EQ(show(vx_test::source_tokens<hl::EcmaScriptNestingLexer>(text), true),
            show(generated_tokens<NL>(text), true))
      << "nesting lexer on: " << text;
}

TEST(EcmaScriptMeasureLexers, GiveTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "function f(a) {\n  if (a && b || c ? d : e ?? g) { return a?.b; }\n}\n",
      // quoted texts: escapes, a quote an escape could take, unterminated, line breaks
      R"("a\"b" x)", R"("\\" x ")", R"("\" ; )", "\"\\\"\n\" x", R"("\\\" y" z")", "\"abc\n\"", "\"\\", "\"",
      R"('a\'b' x)", R"('\\' x ')", "'\\'\n' x", "'''", "''' x '", "'\n' '\\n' 'ab' '' '", "c = '{'; d = \"}\";",
      // templates run across lines; an escaped backtick stays inside
      "`a\nif (x) {\n` y", "`a\\`b` c`", "`\\\\` x `", "`no end", "``` `", "`${a}` `\\` `",
      "`\\\\`{`a\\\\\\`b`}`\\\\\\\\` `\\\\\\` `",
      // regular expressions against division, comments and markup
      "/a/ b / c / d", "x = a / b;\ny = c / d;", "/[/]/ /\\// /[\\]/]/ /[/ /\\", "/a[b\n]/ /[\\\n]/",
      "/* if ( */ x /*/ y */ /* no end", "/**/ /*/ /* a */ b */", "// a /\n// b\n///\n//", "/\na/ /\n/ /\r\n/",
      "</div> /> /= 1 / 2 />x/", "a /* x */ / b / c", "/*a\nb*/ /* c */",
      // after an operand a '/' divides, after a keyword an expression follows it
      "x = (a - b) / w; if (c) { y = d / e }", "f(x)/2/g", "a[i] / 2 / b", "s = 'x' / 2 / `y` / 3 / z",
      "return /a/.test(s) / 2", "typeof /x/ ; in /y/ ; delete /z/ ; f(return1 /w/)", "x /* c */ / y /",
      "else /* c */ { x }", "if (a) /* b */ { c }", "$a / b / c", "  /a/ /b/",
      // keywords inside words, names, dotted names, line ends
      "notify(); elsif (x) ifx(); iff (y); _if (z); $if (w); 1if (v); do1 { } doo x$if(y)",
      "this.a this this.1 a.b.c a.b. .a .a.b ..a a..b x.if if.x in of ofs inx for(x in y)",
      "continue; return; switch(x) {} else while do catch throw case casex",
      "rethrow e lowercase x xcatch(y) .catch(z) #catch(w) $case v _throw u 1throw t \xC3\xA9" "case s catchcase r",
      "{if(a)b}for(;;);while(c)d;)if(e)x=!if(f) a.if(g)a?.for(h)#while(i)$if(j)xfor(k)0if(l)_while(m)",
      "if(a)\xC3\xA9if(b)\xE2\x82\xACfor(c)\xFFwhile(d)", "\r\r\n\n\r", "\t \t if\t(x)",
      "a ?: b ?? c ??? d ?. e && f & g || h | i ?:?",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && \"\xE2\x82\xAC\") { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ; /\xC3\xA9/ `\xE2\x82\xAC`",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

TEST(EcmaScriptMeasureLexers, GiveTheGeneratedLexersTokensOnRandomText) {
  const std::vector<std::string> pieces = {
      "\"", "\"", "'", "'", "`", "`", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "[", "]", ">", "<", "\n", "\r",
      "\r\n", " ", "\t", "if", "else", "for", "in", "of", "while", "do", "switch", "case", "catch", "throw",
      "return", "this", "continue", "x", "_", "$", "0", ".", "&", "&&", "|", "||", "?", "??", "?:", "(", ")", "{",
      "}", ":", ";", "=", "\xC3\xA9", "\xFF",
  };
  vx_test::for_random_texts(pieces, 20261229, expect_same_tokens);
}

// The driver asks the scan lexer's twin for the grammar's name (keyword blocks, closers) and
// for types by their literals; the twin answers as the generated lexer does for every type.
TEST(EcmaScriptScanLexer, ItsTwinNamesTheGrammarAndTheTypesOfItsTokens) {
  hl::LenientInputStream chars("f(a, {\n");
  hl::generated::ECMAScriptLexer lexer(&chars);
  hl::EcmaScriptFileScanLexer scan_lexer(&chars);
  const antlr4::Recognizer* twin = hl::lexer_of(&scan_lexer);
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->getGrammarFileName(), lexer.getGrammarFileName());
  const antlr4::dfa::Vocabulary& own = lexer.getVocabulary();
  ASSERT_EQ(twin->getVocabulary().getMaxTokenType(), own.getMaxTokenType());
  for (std::size_t t = 1; t <= own.getMaxTokenType(); ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(twin->getVocabulary().getLiteralName(t), own.getLiteralName(t));
    EXPECT_EQ(twin->getVocabulary().getSymbolicName(t), own.getSymbolicName(t));
  }
  EXPECT_EQ(hl::literal_token_type(twin->getVocabulary(), "'}'"), hl::generated::ECMAScriptLexer::RightBrace);
  EXPECT_EQ(hl::literal_token_type(twin->getVocabulary(), "')'"), hl::generated::ECMAScriptLexer::RightParen);
}

TEST(EcmaScriptMeasureLexers, RefuseRunawayNestingAsTheGeneratedLexersDo) {
  for (const char* opener : {"{", "(", "["}) {
    std::string deep;
    for (std::size_t i = 0; i <= hl::kMaxBracketNesting; ++i) deep += opener;
    EXPECT_THROW(hl::lex_ecmascript_complexity(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_ecmascript_nesting(hl::decode_utf8_lenient(deep)), hl::NestingTooDeep) << opener;
    EXPECT_THROW(vx_test::source_tokens<hl::EcmaScriptScanLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(generated_tokens<NL>(deep), hl::NestingTooDeep) << opener;
  }
}

// The text with each 'if', 'for' and 'while' that the count reads as a member's name spelled
// with its last letter in upper case, a plain name to the grammar as well (the texts are valid
// UTF-8).
std::string with_member_names_respelled(const std::string& text) {
  const std::u32string chars = hl::decode_utf8_lenient(text);
  const std::vector<hl::LexedToken> lexed = hl::lex_ecmascript_complexity(std::u32string_view(chars));
  std::vector<hl::LexedToken> named = lexed;
  hl::name_member_keywords(named, chars);
  std::vector<std::size_t> byte_of_char;
  for (std::size_t b = 0; b < text.size(); ++b) {
    if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) byte_of_char.push_back(b);
  }
  std::string respelled = text;
  for (std::size_t i = 0; i < lexed.size(); ++i) {
    if (lexed[i].type == named[i].type) continue;
    char& last = respelled[byte_of_char[lexed[i].stop]];
    last = static_cast<char>(last - 'a' + 'A');
  }
  return respelled;
}

int decisions_by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<CL, hl::generated::ECMAScriptComplexityParser, hl::ECMAScriptComplexityCounter>(
          "ecmascript-complexity-grammar");
  return (*grammar)("a.ts", with_member_names_respelled(text));
}

// The keywords the function scan reads as names: where each of the scan's IF, FOR, WHILE and
// CATCH tokens starts that became a name.
std::vector<std::size_t> scan_names(const std::string& text, hl::ScanOf of) {
  using SL = hl::generated::ECMAScriptLexer;
  const std::u32string chars = hl::decode_utf8_lenient(text);
  const std::vector<hl::LexedToken> lexed = hl::lex_ecmascript_scan(chars);
  const std::vector<hl::LexedToken> named =
      of == hl::ScanOf::file ? hl::lex_ecmascript_scan_of_file(chars) : hl::lex_ecmascript_scan_of_own_lines(chars);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < lexed.size(); ++i) {
    const std::size_t t = lexed[i].type;
    const bool keyword = t == SL::IF || t == SL::FOR || t == SL::WHILE || t == SL::CATCH;
    if (keyword && named[i].type == SL::ID) {
      starts.push_back(lexed[i].start);
    } else {
      EXPECT_EQ(named[i].type, t) << text;  // every other token as the lexer gave it
    }
  }
  return starts;
}

struct ScanNamesCase {
  std::string text;
  std::vector<std::size_t> in_file;
  std::vector<std::size_t> in_own_lines;
};

class EcmaScriptScanMemberKeywords : public ::testing::TestWithParam<ScanNamesCase> {};

TEST_P(EcmaScriptScanMemberKeywords, NameAnObjectsMembersAndNoStatement) {
  EXPECT_EQ(scan_names(GetParam().text, hl::ScanOf::file), GetParam().in_file) << GetParam().text;
  EXPECT_EQ(scan_names(GetParam().text, hl::ScanOf::own_lines), GetParam().in_own_lines) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EcmaScriptScanMemberKeywords,
    ::testing::Values(
        // an object's members, with parameters, after ',' and 'async', in a call and after '&&'
        ScanNamesCase{"const o = { if(a) { return 1 }, catch(e) { } }", {12, 32}, {12, 32}},
        ScanNamesCase{"f({ for(rows) { } }) && g({ async while(x) { } })", {4, 34}, {4, 34}},
        ScanNamesCase{"export default {\n  if(x) { return x }\n}", {19}, {19}},
        ScanNamesCase{"function f() { return { while(...a) { } } }", {24}, {24}},
        // statements stay: in functions, arrows, blocks after a label or a case, after 'return'
        // and a line break, a try's catch, a promise's catch
        ScanNamesCase{"function f(a) { if (a) { for (;;) { } } }", {}, {}},
        ScanNamesCase{"x = () => { if (a) { b() } }", {}, {}},
        ScanNamesCase{"switch (k) { case 1: { if (a) { b() } } }", {}, {}},
        ScanNamesCase{"function f() { return\n{ if (a) { } } }", {}, {}},
        ScanNamesCase{"try { f() } catch (e) { while (e) { e = e.cause } }", {}, {}},
        ScanNamesCase{"p.then(f).catch((e) => e)", {}, {}},
        // a class body's members are the grammar's to read
        ScanNamesCase{"class A { if(a) { } static catch(e) { } }", {}, {}},
        // a text that is one keyword-named method: its own lines, never a file
        ScanNamesCase{"if(a) { return a },", {}, {0}}, ScanNamesCase{"if (a.b) { }", {}, {}}));

// Outside class bodies the scan names the keywords the complexity count reads as names, so a
// member the count leaves out of its holder is a function of its own.
TEST(EcmaScriptScanMemberKeywords, NameWhatTheCountNamesOnRandomText) {
  const std::vector<std::string> pieces = {
      "if", "for", "while", "catch", "(", ")", "{", "}", "[", "]", ",", ":", ";", "=", "=>", "==", "&&", "||",
      "?", "??", "*", "return", "default", "static", "async", "get", "else", "x", "a", " ", "\n", ".", "...",
      "'s'", "/* c */", "// c\n", "function",
  };
  vx_test::for_random_texts(pieces, 20261229, [](const std::string& text) {
    const std::u32string chars = hl::decode_utf8_lenient(text);
    const std::vector<hl::LexedToken> lexed = hl::lex_ecmascript_complexity(std::u32string_view(chars));
    std::vector<hl::LexedToken> named = lexed;
    hl::name_member_keywords(named, chars);
    // Compared where both lexers give a keyword ('fora' is one name to the scan, a keyword and
    // a letter to the count).
    using SL = hl::generated::ECMAScriptLexer;
    std::vector<std::size_t> scan_keywords;
    for (const hl::LexedToken& token : hl::lex_ecmascript_scan(chars)) {
      const std::size_t t = token.type;
      if (t == SL::IF || t == SL::FOR || t == SL::WHILE || t == SL::CATCH) scan_keywords.push_back(token.start);
    }
    const auto both = [&scan_keywords](std::size_t start) {
      return std::find(scan_keywords.begin(), scan_keywords.end(), start) != scan_keywords.end();
    };
    std::vector<std::size_t> keywords;
    std::vector<std::size_t> counted_as_names;
    for (std::size_t i = 0; i < lexed.size(); ++i) {
      const std::size_t t = lexed[i].type;
      if ((t != CL::IF && t != CL::FOR && t != CL::WHILE && t != CL::CATCH) || !both(lexed[i].start)) continue;
      keywords.push_back(lexed[i].start);
      if (named[i].type != t) counted_as_names.push_back(lexed[i].start);
    }
    std::vector<std::size_t> scanned;
    for (const std::size_t start : scan_names(text, hl::ScanOf::own_lines)) {
      if (std::find(keywords.begin(), keywords.end(), start) != keywords.end()) scanned.push_back(start);
    }
    EXPECT_EQ(scanned, counted_as_names) << text;
  });
}

TEST(EcmaScriptComplexityScan, AgreesWithTheGrammarOnStitchedFragments) {
  const std::vector<std::string> fragments = {
      " ",  "\t", "\n", "\r\n", "if", "for", "while", "catch", "throw", "case", "(", ")", "{", "}", "&&", "||",
      "?",  "??", "?:", ":",    ";",  "x",   "else",  "return", "'s ('", "\"s (\"", "`\n if (`", "/* c */",
      "// if (\n", "/ if (/", "/", "'''", "é", ",", "=", "*", "static", "class ", "[", "]",
  };
  vx_test::expect_decisions_agree_with_grammar("a.ts", fragments, 400, 20261229, decisions_by_grammar);
}

TEST(EcmaScriptComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.ts", "return name;", {std::string(5000, '[')}, "return name;");
}

hc::NestingResult nesting_by_grammar(const std::string& text) {
  static const auto grammar =
      hc::nested_parser_for<NL, hl::EcmaScriptNestingParser, hl::ECMAScriptNestedComplexityCounter>(
          "ecmascript-nested-complexity-grammar");
  // The measure reads keywords that name members as names; so does the grammar here, spelled
  // as names (the texts are ASCII).
  std::string closed = hl::with_open_braces_closed_as<NL>(text);
  const std::u32string chars = hl::decode_utf8_lenient(closed);
  std::vector<hl::LexedToken> tokens = hl::lex_ecmascript_nesting(std::u32string_view(chars));
  hl::name_member_keywords_for_nesting(tokens, chars);
  for (const hl::LexedToken& token : tokens) {
    if (token.type == NL::ANY_CHAR && token.stop > token.start) closed[token.stop] -= 'a' - 'A';
  }
  return (*grammar)("a.ts", closed);
}

class EcmaScriptNestingScanAgrees : public ::testing::TestWithParam<std::string> {};

TEST_P(EcmaScriptNestingScanAgrees, WithTheGrammarsParse) {
  EXPECT_EQ(vx_test::nesting_of(".ts", GetParam()), nesting_by_grammar(GetParam())) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, EcmaScriptNestingScanAgrees,
    ::testing::Values(
        "", "function f() { }",
        "function f() {\n  if (a && b) {\n    while (c) {\n      x();\n    }\n  } else {\n    y();\n  }\n}",
        // an else right before an if is a plain token, braced, unbraced and mixed
        "function f() { if (a) { b(); } else if (c || d) { e(); } else { g(); } }",
        "function f() { if (a) b(); else if (c) d(); else e(); }",
        "function f() { if (a) { b(); } else if (c) d(); else if (e) { f(); } else g(); }",
        // single-statement bodies end at the next ';', whatever they hold
        "function f() { if (a) if (b) c(); }", "function f() { while (x); y(); }",
        "function f() { if (a) list.forEach((x) => { if (x) y(); }); if (b) { c(); } }",
        // for-in and for-of heads; a destructuring '{' makes the for a plain token
        "function f() { for (const k in o) { if (k) {} } for (const v of xs) g(v); }",
        "function f() { for (const [k, v] of Object.entries(o)) { if (k && v) {} } }",
        "function f() { for (const { a, b } of xs) { if (a) { } } }",
        "function f() { for (let i = 0, n = a.length; i < n && ok; i++) { } for (;;) { } }",
        "function f() { for (const x in a; b; c) { } for (x of) { } for () { } }",
        // conditions take keywords and a closure's braces, never a ';'
        "function f() { if (xs.some((x) => { return x; })) { a(); } }",
        "function f() { if (check({ a: 1 }) && typeof x === 'object') { } }",
        "function f() { while (i in o || function () {}) { } }",
        // switch, do-while and braces in literals, templates, expressions and comments
        "function f() { switch (x) { case 1: if (a) { b(); } break; default: while (c) d(); } }",
        "function f() { do { a(); } while (b && c); do x(); while (y); }",
        "function f() { if (a) { s = '} if (x && y) {'; t = `}\n{`; r = /}/; } // } while (z) {\n}",
        // a text that leaves blocks open is measured with them closed at its end
        "function f() {\n  if (a && b) {\n    x();\n  }\n", "create(context) {\n  return {\n    if (a) {",
        "function f() { g(x, {\n if (a) { b(); }\n }"));

}  // namespace
