// The fast paths of ecmascript: what each stands in for and the texts it is held to.

#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "ECMAScriptParser.h"
#include "EcmaScriptConsecutiveAssertionsLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_listeners.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/plain_in_context.hpp"
#include "hotspots_lumora/languages/ecmascript/nested_body_removal.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_words.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/fast_path_entries.hpp"
#include "support/fast_path_register.hpp"
#include "support/word_tables.hpp"
#include "support/hand_lexer_entries.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

// The pieces the measure lexers' rules turn on, run into each other.
const std::vector<std::string> kMeasureWords = {
    "\"", "\"", "'", "'", "`", "`", "\\", "\\", "/", "/", "*", "/*", "*/", "//", "[", "]", ">", "<", "\n", "\r",
    "\r\n", " ", "\t", "if", "else", "for", "in", "of", "while", "do", "switch", "case", "catch", "throw",
    "return", "this", "continue", "x", "_", "$", "0", ".", "&", "&&", "|", "||", "?", "??", "?:", "(", ")", "{",
    "}", ":", ";", "=", "\xC3\xA9", "\xFF",
    // letters beyond ASCII, and characters beyond it that are none: times sign, arrow,
    // no-break space, byte-order mark
    "ß", "Ω", "名", "×", "→", "\xC2\xA0", "\xEF\xBB\xBF",
    // markup's tags and quoted values
    "<p>", "</p>", "<>", "</>", "/>", "<a b='", "'>", "={",
};

// The cases where the measure lexers' longest-match rules are subtle, held by both twins.
const std::vector<std::string> kMeasureCases = {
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
      "if(a)\xC3\xA9if(b)\xE2\x82\xAC" "for(c)\xFFwhile(d)", "\r\r\n\n\r", "\t \t if\t(x)",
      "a ?: b ?? c ??? d ?. e && f & g || h | i ?:?",
      // non-ASCII and broken UTF-8
      "if (\xC3\xA9 && \"\xE2\x82\xAC\") { '\xC3\xA9' }", "x \xFF\xFE if (a) \xED\xA0\x80 ; /\xC3\xA9/ `\xE2\x82\xAC`",
      // letters beyond ASCII in names, at their start and inside, keywords right after one,
      // dotted names of them, and the characters beside them that are no letters
      "çif (a) größefor (b) ñwhile(c) Ωcatch(d) 名throw e ücase f ëreturn g ifé(h) forñ(i) été.if(j)",
      "a.é.b é.a .é a.é ü.ö.ß this.é élse ñin öf whileß(x) Ωdo {} ªµº",
      "×if(a) →for(b) \xC2\xA0while(c) \xEF\xBB\xBF" "case d ×catch(e) a×b÷c \xE3\x80\x80if(f) �for(g)",
      "maß / 2 / x; größe / (a) / 3; ñreturn /x/; returnñ / 2 / y; × /z/; µ / 1 / 2",
      "assert.équal(a); expect(ö).to; ñassert _é aé1 téstassert shouldß ß_a",
};

// Markup, whose text, tags and quoted values are no code and whose braces hold code, and a '/'
// after a ')' on its line or the next, which divides unless that ')' closes a statement's head.
const std::vector<std::string> kMarkupAndSlashCases = {
      "const View = () => (\n  <p>x > (y</p>\n);\n", "const Smile = (p) => (\n  <span>:)</span>\n);\n",
      "const Note = (a) => (b) => (\n  <p>(Don't) won't {a ? b : null}</p>\n);\n",
      "x = <a title=\"it's (\" href='/x)' onClick={() => go(a && b)}>\n  Is it? Yes && no || /maybe/ {'{'}\n</a>;",
      "f(<>\n  <ul>{xs.map((x) => <li key={x}>{x}'s (</li>)}</ul>\n  {<b>)</b>}{/* ( */}{ }\n</>);",
      "y = (<Menu.Item {...p} svg:x=\"1\" data-a={`${b}}`} c=<b/> d/>); return <i>}{</i>; z = [<a/>, <b\n/>]",
      // no element: a comparison, type arguments and parameters, a cast, tags that do not pair,
      // a '<' that opens nothing, an element first in a text or after an operand
      "a < b; f<T>(x) < (c ? 1 : 2); g = <T,>(v: T) => v; h = <T extends U>(v: T) => v; y = <Foo>x;",
      "x = <a>b</c>; y = <a>{b}; z = (<a> < b</a>); w = <a>}</a>; v = <a b=\"c></a>",
      "<template><p>it's</p></template>\n<script>\nexport default { f() { return 1 } }\n</script>",
      "a <b>c</b> (x) <b>d</b> x = <a>{'}'}</a> {x = <a>{/}/}</a>}",
      // slashes after a ')'
      "const ratio = (a, b, c) => (\n  (a)\n  / (b /\n  c)\n);",
      "if (s) /[{]/.test(s) && go();\nwhile (s) /}/.exec(s);\nfor (;;) /x/g;\nwith (o) /y/;\n"
      "return (s) /* c */ / 2 / 3;",
      "a.if (b) / c / d; x.while(y) / 2 / z; f(a)\n/ b / c; (a) // c\n/ b / d; if ((a)) /e/; if (a) (b) / c /",
};

// The same for the scan lexer: the rules' literals against names, regular expressions against
// division, and templates across lines and inside substitutions.
const std::vector<std::string> kScanCases = {
      "",
      "export class A<T> extends B {\n  private readonly x: number = 1;\n  public static async *f(a, ...b): T[] {\n"
      "    return new A() => { };\n  }\n  get g() { } set s(v) { } is(x): x is T { }\n}\n",
      // words against names, dotted names and the literals of the rules
      "get gets set readonly readonlyx is isx new new() new.target newx function function* functions function*x",
      "async var export class $ $x x$ return test it describe beforeEach afterEach if case for while catch throw switch",
      "$$ $1 $.a a.$ a.$b.c $. $( ${x} _$ get$ test$ new$() function$",
      // numbers with the letters that spell them, beside dots, names and signs
      "0x1f 1e5 10n 1_000 1.5 0b1 09 1a$b 1.a .5 5. 1e-3 0X_F a1 x0x1 9() 3[ 12é",
      // a '/' after an operand divides, after a keyword or any other token it may open a pattern
      "a / b / c", "a) / b / c] / d / 'e' / f / \"g\" / h", "x = /a/ + f(/b/, [/c/]) ? /d/ : !/e/", "return /a/; typeof\t/b/",
      "instanceof /a/ instanceofx / b / xreturn / c / abcdefghijkreturn / d /", "1 / 2 / 3", "\xC3\xA9 / a /",
      "a\n/b/ c", "/a/ / b / c", "} /a/ { /b/", "x$ / 2 / y", "of /a/ do /b/ await /c/ yield /d/ void /e/",
      "keyof typeof keyofx typeof.x public private protected protectedx a.b.c a.b. .a .a.b ..a a..b x.1 1.5 12ab",
      "... .... .. , [] [ ] [[]] | || ||| & && &&& < > </div> </ </1 <// = == === ==== => =>> ?: ? :",
      "@Component @ @@ x@y",
      // quoted texts, a template on one line, quoted characters
      R"("a\"b" x)", R"('a\'b' x)", "'''", "''' x '", "'\n' 'ab' '' '", "`a${b}` `\\` x `", "`a\nb` `",
      "`\\`` c`",
      // templates across lines and inside substitutions, as minified code has them; a lone
      // backtick, a substitution over lines, an escaped '${' and runaway nesting
      "a.join(`\n`)};var c=class{f(){return`${x}`}}", "`${a ? `b${c}` : `d`}` {", "`a\n${b}\nc` } `", "x ` y",
      "`${a\n}` {", "m = `a ${v\n.map(s => `\"${s}\"`)\n.join(\", \")}`;\n/** `q` */ f() {}", "(`\n` {`)", "x`\n`}", "`\\${ `a` }` }", "`${'`'}` \"`\" {", "`${ {a: `}`} }` }", std::string(40, '`') + "${",
      // a tagged template whose text starts on the next line, after ':', ',' and 'return', and
      // a backtick ending a template's text after a word, which opens nothing
      "a: Utils.dedent`\n  x { y`\n}", "f(\"a\",\n  dedent`\n  x();`,\n  {})", "return html`\n<p>{</p>`;",
      "x = 1 +\n  `one\n  two`\nf() { }", "returnx`\n{`", "a.b`\n{`", "1x`\n{`",
      "`" + std::string(40, '$') + "`", [] {
        std::string deep;
        for (int i = 0; i < 40; ++i) deep += "`${";
        for (int i = 0; i < 40; ++i) deep += "}`";
        return deep + " {";
      }(),
      // regular expressions against division and comments: none starts with '*'
      "/a/ b / c / d", "f(a, /** doc */ b) {", "/*/ x */ /**/ /* no end", "// a /\n///\n//", "/\na/ /[/]/ /\\// />/",
      "x = a / b;\ny = c / d;", "/[\\]/]/ /a[b\n]/",
      // line ends, non-ASCII and broken UTF-8
      "\r\r\n\n\r \t", "class \xC3\xA9t\xC3\xA9 { f\xC3\xA9() { \"\xE2\x82\xAC\" } }", "x \xFF\xFE class A \xED\xA0\x80 ;",
      // letters beyond ASCII in names, at their start and inside, words right after one,
      // dotted names of them, and the characters beside them that are no letters
      "function berechneGröße(a, b) { } class Κύκλος { εμβαδόν() { } } const привет = () => { }",
      "ñ$ $ñ é.é.a a.é .é é$1 名前 çif (a) größefor(b) ñfunction f() {} classé éclass newñ ñnew() getß",
      "maß / 2 / x ñreturn /x/ returnñ / 2 / y </Größe> </é </× </aé1",
      "×a →b \xC2\xA0" "c \xEF\xBB\xBF" "d a×b \xE3\x80\x80if ×function f() {} →class A {} ªµº",
      "a: ütils.dédent`\n  x { y`\n}",
};

// The pieces the scan lexer's rules turn on.
const std::vector<std::string> kScanWords = {
      "\"", "'", "'", "`", "`", "\\", "/", "/", "*", "/*", "*/", "//", "[", "]", "[]", "<", "</", ">", "\n", "\r",
      "\r\n", " ", "\t", ".", ".", "...", ",", "=", "==", "=>", "|", "&", "?", ":", "(", ")", "{", "}", ";", "@",
      "$", "get", "set", "is", "new", "new()", "function", "*", "class", "keyof", "typeof", "describe", "it", "if",
      "a", "x", "_", "0", "9", "\xC3\xA9", "\xFF", "${", "${", "`${", "}`",
      "ß", "名", "×", "→", "\xC2\xA0", "\xEF\xBB\xBF",
      "<p>", "</p>", "<>", "</>", "/>", "<a b='", "'>", "={", "return",
};

namespace gen = hotspots_lumora::languages::generated;

// As the function scan reads a file and as the argument measure reads a function's text.
template <class Parser>
vx_test::TwoStageTree scan_trees(const std::string& text) {
  vx_test::TwoStageTree out;
  for (const bool function_level : {false, true}) {
    const auto tree = vx_test::two_stage_tree<gen::ECMAScriptLexer, Parser>(
        text,
        [function_level](auto& p) -> antlr4::ParserRuleContext* {
          if (function_level) return p.function_level_expressions();
          return p.translationunit();
        },
        {"expression", "block_expression", "anything"});
    out.tree += fp::tree_outcome(tree) + "\n";
  }
  return out;
}

// A line of `n` openers typed where a typist writes one: into a block of a function's body,
// into an object handed to a call, and into a class's method that the class braces read again
// on their own (its Flow type is none the member rule takes).
std::vector<std::string> typed_into_bodies(const std::string& opener, int n) {
  std::string line;
  for (int i = 0; i < n; ++i) line += opener;
  return {"function f(a) {\n  if (a) {\n" + line + "\n    b();\n  }\n  return a;\n}\nfunction g() { }\n",
          "module.exports = function (grunt) {\n  grunt.init({\n    a: {\n" + line +
              "\n      b: 1\n    },\n    c: [2]\n  });\n  if (grunt) { d(); }\n};\n",
          "class A {\n  static m(t: ?string): void {\n    if (t) {\n" + line +
              "\n      b();\n    }\n  }\n  static k(p, q) {\n    return p;\n  }\n}\n"};
}

// Such lines of "if (x) {" and "fn() {", short and long.
std::vector<std::string> typed_lines() {
  std::vector<std::string> out;
  for (const char* opener : {"if (x) { ", "fn() { "}) {
    for (const int n : {12, 100}) out = fp::joined(std::move(out), typed_into_bodies(opener, n));
  }
  return out;
}

// Function heads of every form, taken as functions without reading on, or read as none.
const std::string heads =
      "f(a) { if (a) { } }\nfunction g(a, b: T) { }\nasync function h() { }\nx: function (c) { }\n"
      "y: async function k(d) { }\n'z': function () { }\nfunction (e) { }\nasync function () { }\n"
      "a.b: function m() { }\nget: function n() { }\nnew(a) { }\nget(b) { }\nis(c) { }\nns.f(a) { }\n"
      "\"s\"(a) { }\nwith (a) { }\nf(a): T { }\nfunction g(b): A | B[] | undefined { }\nh(c): ns.T[][] { }\n"
      "x: function (d): R { }\nk(e): A | { }\nm(f): A B { }\nn(g): A<B> { }\np(h): { a: A } { }\nq(i): A |\n{ }\n"
      "a = (b) => { }\nc = async (d, e) => { if (d) { } }\nget = (f) => { }\nnew = () => { }\nns.g = (h) => { }\n"
      "'k' = (m) => { }\nn = (p) => ({ })\nq = (r) => { } )\ns = (t): T => { }\nu = (v) =>\n{ ( }\n";

// Objects after names, in a block, a namespace, a body and a class.
const std::string objects =
      "meta: { type: 'x', docs: { a: [1] }, f() { } },\nb: { c },\nget: { };\n'd': { e: f(g) } }\n"
      "x: { a } (b) { }\ny: { } = (a) => { }\nz: { } | A = (b) => { }\nw: { }[] = (c) => { }\n"
      "v: { }: (d) => { }\nu: { a ] },\nt: { a: (b) => { } };\n";

// A class body's field braces, read again as braces outside functions: a field's object under
// computed keys, an object given to a call, a field holding a function expression, an object
// type, a static block.
const std::string fields =
      "h = new Map(f({ [C.s]: () => { return 1 }, [C.o]: (r: R) => { if (r) g() }, p() { }, n: function (x) { } }));\n"
      "[k] = function () { };\nc = async function (x) { };\nstatic [y] = () => { };\n"
      "s: { run(): void; cb: (a: A) => B };\nstatic { init(); if (a) { b() } }\no = { a: { b() { } }, get c() { } };\n";

// Names and computed members assigned plain values and functions.
const std::string targets =
      "e[t]=(n=r.call(a),b);x[i](y);a.b[c]=d;e[f].g=h;k[l][m]=n;\n"
      "a[b]=function(){};c.d[e]=(f)=>{};g[h]=i=>{};j[k]=async function(){};l[m]=async(n)=>{};\n"
      "o[p]=(q):T=>{};r[s]=(t,u)+v;w[x]=(y)\nz[a]=b=>c;d[e]=(f=>{g});\n"
      "e[t]=<T>(x)=>{};f[g]=memo((x)=>{});h[i]=k.l({m(){}});n[o]=p.q(r);s[t]=1=>u;v[w]=get=>x;\n";

// The text with each 'if', 'for' and 'while' that the count reads as a member's name spelled
// with its last letter in upper case, a plain name to the grammar as well, and each '?' of a
// conditional type turned into a plain sign (the texts are valid UTF-8).
std::string with_member_names_respelled(const std::string& text) {
  const std::u32string chars = hl::decode_utf8_lenient(text);
  const std::vector<hl::LexedToken> lexed = hl::lex_ecmascript_complexity(std::u32string_view(chars));
  std::vector<hl::LexedToken> named = lexed;
  hl::name_member_keywords(named, chars);
  hl::make_type_conditionals_plain(named, chars);
  std::vector<std::size_t> byte_of_char;
  for (std::size_t b = 0; b < text.size(); ++b) {
    if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) byte_of_char.push_back(b);
  }
  std::string respelled = text;
  for (std::size_t i = 0; i < lexed.size(); ++i) {
    if (lexed[i].type == named[i].type) continue;
    char& last = respelled[byte_of_char[lexed[i].stop]];
    // '~' reads as '?' does before a '/' or a keyword, and is no operator.
    last = last == '?' ? '~' : static_cast<char>(last - 'a' + 'A');
  }
  return respelled;
}

int decisions_by_grammar(const std::string& text) {
  static const auto grammar =
      hr::cc_parser_for<gen::ECMAScriptComplexityLexer, gen::ECMAScriptComplexityParser, hl::ECMAScriptComplexityCounter>(
          "ecmascript-complexity-grammar");
  return (*grammar)("a.ts", with_member_names_respelled(text));
}

hc::NestingResult nesting_by_grammar(const std::string& text) {
  using NL = gen::ECMAScriptNestedComplexityLexer;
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

// The keywords the function scan reads as members' names in a text taken on its own lines,
// among those both the scan and the complexity count lex as keywords: where each starts (and
// where a token other than such a keyword came out otherwise than the scan lexer gave it).
fp::Outcome scan_member_names(const std::string& text) {
  using SL = hl::generated::ECMAScriptLexer;
  using CL = hl::generated::ECMAScriptComplexityLexer;
  const std::u32string chars = hl::decode_utf8_lenient(text);
  const std::vector<hl::LexedToken> scanned = hl::lex_ecmascript_scan(chars);
  const std::vector<hl::LexedToken> named = hl::lex_ecmascript_scan_of_own_lines(chars);
  std::set<std::size_t> counted;
  for (const hl::LexedToken& token : hl::lex_ecmascript_complexity(std::u32string_view(chars))) {
    const std::size_t t = token.type;
    if (t == CL::IF || t == CL::FOR || t == CL::WHILE || t == CL::CATCH) counted.insert(token.start);
  }
  std::string out;
  for (std::size_t i = 0; i < scanned.size(); ++i) {
    const std::size_t t = scanned[i].type;
    const bool keyword = t == SL::IF || t == SL::FOR || t == SL::WHILE || t == SL::CATCH;
    if (keyword && named[i].type == SL::ID) {
      if (counted.contains(scanned[i].start)) out += std::to_string(scanned[i].start) + " ";
    } else if (named[i].type != t) {
      out += "(token at " + std::to_string(scanned[i].start) + " retyped) ";
    }
  }
  return out;
}

// The keywords the complexity count reads as members' names, among those both lexers lex as
// keywords ('fora' is one name to the scan, a keyword and a letter to the count).
fp::Outcome counted_member_names(const std::string& text) {
  using SL = hl::generated::ECMAScriptLexer;
  using CL = hl::generated::ECMAScriptComplexityLexer;
  const std::u32string chars = hl::decode_utf8_lenient(text);
  const std::vector<hl::LexedToken> lexed = hl::lex_ecmascript_complexity(std::u32string_view(chars));
  std::vector<hl::LexedToken> named = lexed;
  hl::name_member_keywords(named, chars);
  std::set<std::size_t> scan_keywords;
  for (const hl::LexedToken& token : hl::lex_ecmascript_scan(chars)) {
    const std::size_t t = token.type;
    if (t == SL::IF || t == SL::FOR || t == SL::WHILE || t == SL::CATCH) scan_keywords.insert(token.start);
  }
  std::string out;
  for (std::size_t i = 0; i < lexed.size(); ++i) {
    const std::size_t t = lexed[i].type;
    if ((t != CL::IF && t != CL::FOR && t != CL::WHILE && t != CL::CATCH) || !scan_keywords.contains(lexed[i].start))
      continue;
    if (named[i].type != t) out += std::to_string(lexed[i].start) + " ";
  }
  return out;
}

// A factory's text and the nested bodies taken out of it, in one text: the parts each after a
// unit separator (no text of these sets holds one).
constexpr char kPartMark = '\x1f';

std::string with_parts(const std::string& text, const std::vector<std::string>& parts) {
  std::string out = text;
  for (const auto& part : parts) out += kPartMark + part;
  return out;
}

std::pair<std::string, std::vector<std::string>> text_and_parts(const std::string& both) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (std::size_t mark = both.find(kPartMark); mark != std::string::npos; mark = both.find(kPartMark, from)) {
    fields.push_back(both.substr(from, mark - from));
    from = mark + 1;
  }
  fields.push_back(both.substr(from));
  std::string text = std::move(fields.front());
  fields.erase(fields.begin());
  return {std::move(text), std::move(fields)};
}

// Random texts of braces, quotes and a few letters, with parts cut from them (blocks and runs,
// so that many are found, a few of them after a head as parameters stand before a body) and a
// few made up.
std::vector<std::string> removal_texts() {
  std::mt19937 random(71);
  const std::string alphabet = "{{{}}}ab ;'";
  std::vector<std::string> out;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t size = 1 + random() % 60;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    std::vector<std::string> parts;
    const std::size_t count = random() % 6;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t from = random() % text.size();
      if (random() % 3 == 0) {
        std::size_t depth = 0;
        std::size_t to = from;
        const std::size_t block = text.find('{', from);
        if (block != std::string::npos && block - from < 4) to = block;
        if (text[to] == '{') {
          for (; to < text.size(); ++to) {
            if (text[to] == '{') ++depth;
            if (text[to] == '}' && --depth == 0) break;
          }
        }
        parts.push_back(text.substr(from, to - from + 1));
      } else if (random() % 2 == 0) {
        parts.push_back(text.substr(from, random() % 8));
      } else {
        parts.push_back(random() % 2 == 0 ? "{}" : "{a}");
      }
    }
    out.push_back(with_parts(text, parts));
  }
  return out;
}

// Names given values after '=' (with a type before it or not): each value a form that opens a
// function's value or one that opens none.
const std::string values =
    "a = 0;\nb = 'x';\nc = { d: 1, e() { } };\nf = [g, h];\ni = new J();\nk = l.m;\nn = `t`;\no = -1;\n"
    "p = q => { r() { } };\ns = async () => { };\nt = function () { };\nu = <T>(v: T) => { };\nw = x(y);\n"
    "z = (a) => { };\nb = it => [it];\nc = get => { };\nd = e.f(g => { });\nh = i\n(j) => { }\n"
    "a: T = 0;\nb?: A<B> = new Map();\nc: A | B = { d: 1 };\ne: T[] = [f];\ng: T = h;\ni: 'x' = 'x';\n"
    "j: T = (k) => { };\nl: T = async (m) => { };\nn: T = function () { };\no: T = p => { };\n"
    "q: T = r(s => { });\nt: T = <U>(v) => { };\nw: T = x.y(z);\na: (b: B) => C = (b) => { };\n"
    "d: asserts = 1;\ne: A is B = f;\n";

const fp::Registration ecmascript_fast_paths({
    // Choices at statements and members predicted over a text whose bodies are passed over.
    fp::prediction(
        {.id = "ecmascript-scan-prediction",
         .language = "ecmascript",
         .reference = "ECMAScript.g4 `translationunit` and `function_level_expressions` trees",
         .serves = {"ecmascript-translationunit", "ecmascript-closed-function-arguments"},
         .pinned = fp::joined({
            // written texts
            "",
            "class A { m() { if (a) { } } }\nfunction f() { }\n",
            "namespace N {\n  export class C extends B<T> implements I {\n    constructor(x) { }\n    get v() { }\n  }\n}\n",
            // a head that holds an object or a call: the class block takes the first brace
            "class A extends mixin({ a: 1 }) { m() { } }\n",
            // no name, a closing tag in the head, no closing brace: left to the engine
            "x = class { m() { } }\n", "<p>class of </p> export default { data() { } }\n", "class A { m() { }\n",
            "class A ; {\n}\n", "el.class = 3; { f() { } }\n", "module M { class A { } class B { x() { } } }\n",
            // passing over bodies
            "function f(a) { g(b) { if (a) { } } return (x) => { h() { } } }\n",
            "class A {\n  m(a: { x: number }): { y: T } { n(b) { } }\n  p = (q) => { r() { } }\n}\n",
            "f(cb: (x) => { a: b }) { }\nf(a = { x: [1, (2)] }, { y, z } = {}) { }\n",
            "x = (a) => ({ b() { } })\nit('t', () => { f(a) { } })\ndescribe('d', () => { g() { } })\n",
            "f() { a ) b }\ng() { ( }\nh() { [ ) ] }\n} k() { }\n",
            "o = { a: { b() { } }, c: function (d) { e(f) { } } }\n",
            "f() { fn() { fn() { fn() {\n x ) y\n }\n",
            "f(a = { b ) }) { }\ng(a = { b ] }) { }\nh = (a = { ( }) => { }\nk(x) { (y) => ({ z ) }) }\n",
            // passing over argument lists
            "f(a, g(b), { c: 1 }, [d]);\nh(x => { if (x) { } }).k();\nn = m(p)(q) + (r);\n",
            "with (a.b) { f() { } }\nf(a.b) { }\nf(a) { }\nf(a): T { }\nf(a) => b;\nf(a)\n{ }\n",
            "x = (a + b) * c;\nx = (a) => b;\nx = (a): T => b;\nx = (a, b)\n=> { }\nx = (a.b) => { }\n",
            "f({ ) }) { }\nf([a, (b]) { }\nf([ ( ] );\ng(x: A<)>) { }\nh(a < b, c > (d)) { }\nk(a <\n b);\n",
            "f(a ] ) ;\ng(a } ) ;\nh(a { ) ;\nk(a ( ;\n} m(a) { }\n",
            "class A {\n  m(a) { }\n  n(a);\n  get(a) { }\n  set(b);\n  new(c) { }\n  readonly(d) = 1;\n  is(e): E { }\n}\n",
            "o = { a: f(b), c(d) { }, 'e'(f) { }, \"g\"(h), i: j(k) }\nns.f(a, b);\nns.g(a) { }\n",
            "x = (a = { b ) }) => { }\ny = ([a, ) ]) => { }\nz = (a: B<C>) => { }\nw = (a) ; => { }\n",
            // passing over plain parameters
            "function f(a, b: T, { c } = {}, ...d: E[], e?: F | G[]) { if (a) { } }\nasync function g() { }\n",
            "function f(a = b && c, d = e ? 1 : 2, f = 'x') { }\nfunction g({ a, b }: T, c: { x: number }) { }\n",
            "class A {\n  m(a, b: T) { }\n  n(a): R { }\n  o = (a, b: T) => { }\n  p = async (a) => { }\n}\n",
            "o = { m: function (a) { }, n: async function k(b) { }, p(c, d) { }, q: (e) => { } }\n",
            "function f(get) { }\nfunction g(a b) { }\nfunction h(a,,b) { }\nfunction k(a = ) { }\nfunction m(x?) { }\n",
            "function f(a: 'x') { }\nfunction g(a: A<B>) { }\nfunction h(a: ) { }\nfunction k(: T) { }\n",
            "function f(a: A |) { }\nfunction g(a: | A) { }\nfunction h(a,) { }\nfunction k(a = b,) { }\nx = (a,)\n=> { }\n",
            "function f(a) { } )\nfunction g(a) ;\nm(a) { } ]\nfunction (a) { }\nfunction h(a) { ( }\n",
            // passing over typed parameters: type arguments and function types
            "function f(liftedSource: Observable<T>, subscriber: Subscriber<R>) { if (a) { } }\n"
            "function mergeInternals<T, R>(a: A<B<C>>[], b?: Map<K, V> | null, ...c: D<E>[]) { }\n",
            "class A {\n  on(eventName: string, handler: (this: TContext, ...args: any[]) => any) { }\n"
            "  m = (cb: (x: T) => Observable<R>): void => { n() { } }\n  get(a: A<B>) { }\n}\n",
            "create = (...args: any[]) => any\nf(a: (x) => void = noop, b: () => A & B, c: { d: D<E> }) { }\n"
            "x = async (a: P<T>, b: (c: C<D>, e?: E) => (f: F) => G | H): Promise<T> => { }\n",
            "o = { m: function (a: A<B>) { }, n(b: (c) => D<E>) { }, p: (q: Q<R>) => { } }\n"
            "namespace N {\n  f(a: A<T>, b: B<(c: C) => D>) { }\n}\n",
            "f(a: ((e: E) => void) | L<E> | null, k: 'N' | 'E' | 1, m: (A | B)[]) { }\nf(a: (A)) { }\n",
            // type parameters before a list
            "function mergeInternals<T, R>(source: Observable<T>, project: (v: T) => O<R>): void { if (a) { } }\n"
            "async function p<T extends A<B> = C>(x: T) { }\nexport function q<T>(y: T) { }\n",
            "class A {\n  schedule<T>(work: (this: S<T>, state?: T) => void, delay: number = 0): Sub { n() { } }\n"
            "  lift<R>(op?: Operator<T, R>): O<R> { }\n  create = <T>(s?: (x: S<T>) => L) => { }\n"
            "  c = <T> async (a: T) => { }\n  d = async <T>(a: T) => { }\n}\n",
            "o = { m<T>(a: T) { }, n: function <T>(b: T) { }, p: <T>(c: T) => { } }\nf<T>(a: T) { }\n"
            "x = a < b > (c) { }\nx = a < b > (c);\nf<T>(a);\nf<{ a: T }>(b) { }\nf<T; U>(c) { }\nf<T>>(d) { }\n",
            "function f<T>(a: T) { ( }\nclass B { m<T(a) { } n<T>(a: A<(>) { } }\nfunction g<T>(a: T)\n",
            // typed fields and properties: plain tokens where no function can read on
            "interface I {\n  a: string;\n  b?: A<B<C>> | null,\n  c: (x: T, ...y: U[]) => void;\n  d: 'x' | 1\n"
            "  e: A[]\n  'f': (A | B)[] & C }\n",
            "class A {\n  x: number;\n  y?: Map<K, V> = new Map();\n  h: (e: E) => void = (e) => { f() { } };\n"
            "  s: S\n  m(a) { }\n  get: G;\n  n: N\n  (b) { }\n}\n",
            "o = {\n  a: (x) => (y),\n  b: x => x,\n  c: (x: T) => y => z,\n  d: async (x) => { },\n"
            "  e: function () { },\n  f: T = (x) => { },\n  g: asserts x (y) { },\n  h: T (a) { },\n  i: T[K];\n"
            "  j: A is B;\n  k: (a) => void => { },\n  l: (a): T => { },\n  m: A<B>(c) { },\n  n: A: (d) => { } }\n",
            "function f() {\n  label: while (x) { }\n  a: b;\n  c: d => { e() { } }\n  g: (h) => [i]\n"
            "  k: K,\n  asserts: asserts\n  m: asserts x is T;\n}\nn: N;\np: (q) => R\n{ }\n",
            // a name, ':' and a type before a list: a call where no return type or body follows
            // it, a function where one does
            "function f() {\n  x = a ? b : g([c], d.e(1), true);\n  y = a ? b :\n    h(c) + k(d);\n"
            "  z = a ? b : m(c)\n  case 2: return [a ? b : n([c], d)];\n  w = a ? b : p(c): q;\n}\n",
            "function f() {\n  a: T(b) { c() { } }\n  d: U(e): V { }\n  g: W(h, [i]) { }\n  k: X(l) =>\n"
            "  m: asserts(n) { }\n  o: Y(p, q\n  r: Z<S>(t) + u;\n  v?: A(w), x: B(y)\n}\n",
            "class A {\n  m() { return a ? b : c(d) }\n  n: T(e);\n  p: U(f) { }\n}\n"
            "o = { a: b(c), d: e(f) { }, g: h(i): J { } }\nk = a ? b : c({ d: e(f) }, [g]);\n",
            // a call's list before a conditional's ':' against a return type that a body follows
            "function f() {\n  x = a ? g([b, c], h(d)) : e;\n  y = a ? g([b]) : T, z = k([c]) : U\n"
            "  m([a], b): T { }\n  g([b + 1], h(c)): T { }\n  g(b ? c : d): T\n  { }\n  n([a]): T | U { }\n  p([a]): asserts a { }\n  q([a]): a is T { }\n"
            "  r([a]): (T) ; s([a]): T[] }\n  u([a]): { v: V } { }\n  w(x = [a]): X<Y> ) }\n",
            // a name, '=' and a call: plain tokens, but where a decorator wraps arrows or blocks
            "function f() {\n  x = g(a);\n  y = a.b(c, d)\n  z = h()\n  w = k('s', (e) => { })\n  v = m([n])\n}\n"
            "x = g(a); y = a.b(c, d); z = h(); w = k(1, { a() { } })\nclass A { p = g(q); r = s.t() }\n",
            "function f() {\n  a = memo((x) => { b() { } })\n  c = d.e({ g() { } })\n  h = k(async () => { })\n"
            "  m = n(x => { })\n  p = q.r(it => [it])\n  s = t(get => { }, (u) => { })\n  v = w({ }, x)\n}\n",
            "a = memo((x) => { })\nc = d.e({ g() { } })\nh = k(async () => { })\nm = n(x => { }) ; p = q(r, s => { })\n"
            "class A { a = memo((x) => { }); m = n(x => { }) }\no = { a: 1, b = c(d => { }) }\n",
            "x = f(a\ny = g(\nz = h(( }\nfunction k() { w = m(( ; }\n",
            // the text ends right after the call's '('
            "x = f(", "class A { y = a.b(",
            // a name (a type after it or not) and '=' before a value: plain tokens where no
            // function's value opens, a function where one may
            values,
            "function f() {\n" + values + "}\n",
            "namespace N {\n" + values + "}\n",
            "class A {\n" + values + "}\n",
            "o = {\n" + values + "}\n",
            "x =\ny = }\nz: T =\n",
            // a name and '<': a comparison outside blocks and classes, a member's type
            // parameters inside them
            "for (i = 0; i < n; i++) { }\nif (a < b) { }\nx = a < b > (c) { }\nm<T>(a) { }\nn < (b) => { }\n"
            "function f() { for (i = 0; i < n; i++) { g() { } } h<T>(a) { } k < l }\n"
            "namespace N { m<T>(a) { } a < b; }\nclass A { m<T>(a) { } n < o; p<T>(b): B { } }\n",
            // in blocks and class bodies: plain tokens where no type parameters close before a
            // list that a return type or a body follows, a member where they may
            "namespace N {\n  i < n;\n  a < b && c > (d);\n  f<T>(x);\n  g<T>(x) { }\n  h<T>(x): R { }\n  k<T>[0];\n"
            "  m<{ a: A }>(x) { }\n  p < q\n  r<T>(x)\n  { }\n  s < { t } > u;\n  v < w ; x > (y) { }\n"
            "  y<A<B>>(z) { }\n  z < a > b(c) { }\n  w<T>[K](x) { }\n}\n"
            "class A {\n  a<T>(x) { }\n  b < c;\n  d<T>(x);\n  e<T>(x): R;\n  get<T>(x) { }\n  f<T>(x\n  g < h }\n"
            "{ i < j } { k<T>(l) { } } { m < { n }\n",
            // properties holding arrows whose bodies are arrays, and the tuple types that a
            // name's return type reads in their place
            "o = {\n  a: () => [b, c],\n  d: (x) => [x[0], [y]];\n  e: async (f: F) => [g]\n}\n"
            "function h() { i: () => [j], k: () => [l] | M, m: () => [n] (o) { }, p: () => [q] = r; s: () => [t][] }\n"
            "namespace N { s: () => [t]; u: (v) => [w, { x }], y: () => [z }\nclass C { a: () => [b]; c: () => [d] }\n"
            "q: () => [r ] ]\nt: (u: U<V>) => [w] ;\nx: (y = [z]) => [a],\nb: () => [c\n",
            "o = {\n  a: () => [{ b: c }, [d]],\n  e: () => [f] = (g) => { },\n  h: () => [{ i }] = async (j) => { },\n"
            "  k: () => [l, { m: [n] }];\n  p: () => [q<r, s>],\n  t: () => [u] : (v) => { },\n  w: () => [x ] ] ,\n"
            "  y: () => [{ z ] }],\n  a: () => [( ] )],\n  b: () => [c] | D = (e) => { }\n}\n"
            "function f() { g: () => [{ h }] = k => { }; m: (n) => [ { ] } ] }\n",
            // arrows whose bodies are objects in parentheses, before what ends what holds them
            // and before what goes on
            "x = () => ({ a: 1 });\ny = (b) => ({ c() { } }), z = () => ({ d }) => e;\nf(() => ({ g }));\n"
            "h = async () => ({ i }).j;\nk = () => ({ l })\n(m)\nn = () => ({ o: [p] })[0];\nq = () => ({ r }) ? s : t;\n"
            "u = () => ({ v }): W => x;\nclass A { b = () => ({ c }); d = () => ({ e }) }\n",
            "o = {\n  a: () => ({ b: c }),\n  d: (e) => ({ f() { } });\n  g: () => ({ h }).i,\n  j: () => ({ k }) | L,\n"
            "  m: () => ({ n }) (p) { },\n  q: () => ({ r }) = (s) => { },\n  t: () => ({ u })\n}\n"
            "function f() { a: () => ({ b }), c: (d) => ({ e }) = g; h: () => ({ i }) }\n",
            "describe('d', () => ({ a })); it('t', () => ({ b }), 10);\nnew A(b => ({ c }));\nx = [() => ({ y })];\n"
            "function f() { return () => ({ g }); }\nh(() => ({ i ) }));\nj = () => ({ k }\nm = memo(() => ({ n }), p);\n",
            // functions' lists whose defaults hold groups of brackets, and where such a group
            // does not pair
            "function f(a: A, b = g.h(\"x\"), c = [d, (e)], f = { g: [h] }, i = j(k)(l)): M { n() { } }\n"
            "function g(a = h(i), b = (c) => { d() { } }, e = f<g>(h)) { }\nfunction h(a = [b, c) { }\n"
            "function k(a = (b], c) { }\nfunction m(a = n(o), ) ;\nfunction p(a = q(r)) s\nfunction t(a = u(v)\n"
            "class A { m(a = b(c), d: E = f[0]) { } n(a = { b }) { } }\nx = function y(a = z(b)) { };\n",
            // a name, ':' and an object type before '=' and a value, '[]' after the type or not
            "function f() {\n  a: { b(c: D): E } = g(h);\n  i: { j: K }[] = [];\n  l: { m } = n;\n  o: { p } = (q) => { };\n"
            "  r: { s }[] = t((u) => { });\n  v: { w } = x(async () => { });\n  y: { z } = a(b => b);\n  c: { d }[][] = e;\n"
            "  f: { g } = h({ i });\n  j: { k } = l();\n  m: { n } = o.p(q, (r) => { });\n  s: { t }[] | U = v;\n}\n"
            "class A { a: { b } = c(d); e: { f }[] = (g) => { }; h: { i } = j(k => { }) }\n"
            "x = f(a);\ny = g((b) => { });\nz = h.i(j, k);\nw: T = m(n);\nv: T = p({ q });\nu: T = r();\n",
            // signatures without bodies: their return types end before a separator
            "function f<T>(a: T): R<T>;\nfunction g(a): A | B;\nasync function h<T, U>(a: T, b: U): [T, U];\n"
            "class A {\n  m<T>(a: T): T;\n  n(a): R,\n  get<T>(): T;\n  new(a): A;\n  p(a): T }\n"
            "namespace N { function k<T>(a): T; p<T>(a): T; q(a): T }\nfunction r<T>(a): T { }\n"
            "function s() { function t<T>(a): T; u(b): V; w = 1 }\nx: function y(a): T;\nf(a): T)\n",
            // names before the tokens that settle them: separators, operators, other names,
            // and the accessors' names before a name or a computed name
            "f(a, b);\nlet x = y;\nreturn a;\nz = a ? b : c;\nif (a === b) { }\nnew A(b) { }\n"
            "class A { get x() { } set y(v) { } get [k]() { } a; b, c; readonly d; is(e) { } get; set = 1 }\n"
            "o = { get x() { }, set y(v) { }, a, b: c, 'd', \"e\", f }\n{ get z() { } w ; }\n",
            // a name, ':' and an object before what follows a case's block, and before what a
            // type or a function goes on with
            "function f() {\n  switch (k) {\n    case A: { g(); } break;\n    case B.c: { h() { } } return;\n"
            "    default: { } x = 1;\n  }\n  a: { b: B } = (c) => { };\n  d: { e } (f) { }\n  g: { h }[] = i;\n"
            "  j: { k } | L = (m) => { };\n  n: { o } is P;\n  q: { r } [s] = (t) => { };\n  u: { v } : (w) => { };\n}\n"
            "class A { a: { b: B } = (c) => { }; d: { e } . f }\no = { a: { b } .c, d: { e } ? f : g }\n",
            // a name, ':' and a parenthesis: plain tokens before what no function goes on with
            // after its ')', a function before what one does
            "function f() {\n  x = a ? b : (c, d);\n  y = a ? b : (c) + d, e ? g : (h)\n  k: (m, n)\n  p: (q) ; r\n}\n"
            "x = a ? b : (c, d) ? e : (f);\no = { a: (b, c), d: (e) || f, g: (h).i, j: (k) }\n",
            "function f() {\n  a: (x) => { b() { } }\n  c: (x): T => { }\n  d: (A)[] = () => { }\n  e: (A) | B = () => { }\n"
            "  g: (A) & B = (x) => { }\n  h: (A) = function () { }\n  k: (A) (x) { }\n  m: (A) [n] = function () { }\n"
            "  p: (A) <T>(x) { }\n}\n",
            "a: (x) => { }\nc: (x): T => { }\nd: (A)[] = () => { }\ne: (A) | B = () => { }\ng: (A) & B = (x) => { }\n"
            "h: (A) = function () { }\nk: (A) (x) { }\nm: (A) [n] = function () { }\nq: (r, s) + t\nn.m: (p) => { }\n",
            "class A {\n  a: (x) => void;\n  b: (A | B) = (x) => { };\n  c: (x) => { }\n  d: (y);\n  e: (A)[] = () => { }\n}\n"
            "namespace N { a: (x) => { }; b: (c, d); e: (A) (f) { } }\no = { a: (x) => { }, b: (c) ? d : e, g: (h) (k) { } }\n",
            "function f() { a: (b ] ) ; c: (d } ) ; e: ( ; }\nx: (a\ny: (b, c) => { }\n",
            // typed parameters, their types in parentheses, and properties holding arrows
            "function f(a: A<B>, b?: (x: T) => void, c: (y) => R = g, d: (A | B)[]; e: ((x) => y) | z) { }\n"
            "function g(a: (x) => (y: T), b: (x) => { c: C }, c: A => B, d: (e: E) => F[K]) { }\n"
            "function h(a: (b), c: (d: D), e: (f,) => G, h: (i) => j => k, ...l: [M, N], o: (p) => Q = r) { }\n",
            "o = {\n  a: (x) => { f() { } },\n  b: async (y: Y<Z>) => { },\n  c: (z) => { };\n  d: (w) => { }[],\n"
            "  e: (v) => { } | T,\n  g: (u) => { } (k),\n  h: (t) => { }\n}\n",
            "function f() {\n  a: (x) => { }, b: (y, z: (w) => W) => { if (y) { } }\n}\nclass C { a: (x) => { }; }\n"
            "namespace N { a: (x) => { } }\nm: (n) => { } = p\nq: (r) => { }: s\nt: (u) => { } => v\n",
            "o = {\n  m: (n) => { } = (p) => { },\n  q: (r) => { } (s) { },\n  t: (u) => { }: (v) => { }\n}\n"
            "m: (n) => { } = (p) => { }\nfunction f() { q: (r) => { } (s) { } }\n",
            // typed parameters of function types returning object types, and where they are
            // left to the engine
            "function f(c: (h: H) => {\n  s: S;\n  g: () => number;\n  v: (e: [A, B]) => void;\n}) {\n  a;\n}\nx;\n"
            "function g(c: (h: H) => { s: S }, d: (e) => { }, k?: (m: M<N>) => { a: { b: B } } = n) { }\n"
            "x = (c: (h: H, i?: I) => { s: S }; d) => { }\nclass A { m(c: () => { a: () => { b } }) { } }\n",
            "function f(c: (h: H) => { s: S }[]) { }\nfunction g(c: (h: H) => { s: S } | T) { }\n"
            "function h(c: (h: H) => { s ) }) { }\nfunction k(c: (h: H<) => { }) { }\nfunction m(c: (h) => { } d) { }\n"
            "function n(c: (h: H) => { s: S } => T) { }\nfunction p(c: (h: H) => { s: S }\n",
            // return types of the typed forms, with type parameters before the list or not
            "function f(a): A<B> { g() { } }\nfunction g(): (x: T) => void { }\nfunction h(): A | B<C>[] & D { }\n"
            "f(a): () => { b: B } { }\nf(a): () => void { } { }\nfunction k(a): 'x' | (A) { }\n",
            "function f<T>(a: T): R<T> { }\nclass A {\n  m<T>(a): B<T> { }\n  n = <T>(a: T) => { }\n"
            "  o = <T>(a: T): P<T> => { }\n  p<T>(a) { q() { } }\n}\nx = <T>(a) => { }\n{ m<T>(a) { } }\n"
            "function g() { h<T>(a) { } }\nn: function k<T>(a): T { }\nf<T>(a): T { }\n",
            // the accessors' words as typed parameters' names
            "function f<T>(set: ReadonlySet<T>, get: (k: K) => V<T>): void { }\nclass A { m(get: G<T>, set?: S[]) { } }\n"
            "x = (set: Set<T>) => { }\no = { n(a, { get }: B<C>, ...set: D<E>[]) { } }\n",
            // access modifiers before typed parameters' names, and where no name follows them
            "class A {\n  constructor(private readonly h: H<T>, public f: F, protected readonly g?: G[], readonly r: R) { }\n"
            "  m(private p: P<Q>, readonly q: (x: X) => Y) { n() { } }\n}\nfunction f(public a: A<B>) { }\n",
            "class A {\n  constructor(private async: A<B>) { }\n  m(private readonly: R<S>) { }\n  n(public private x: X<Y>) { }\n"
            "  p(readonly readonly: T<U>) { }\n  q(private: P<Q>) { }\n}\n",
            // type predicates as return types, before a body and before a separator
            "function f(node: Node): node is A { return x; }\nfunction g(a): a is readonly T[] | undefined;\n"
            "class C { isB(n: N): n is B<C> | D { } isE(n): n is (E) { } isF<T>(n: T): n is F<T>[] & G; }\n"
            "function h(a): a is [A, B] { }\nexport function k<T>(a: T): a is (b: B) => C { }\no = { m(n): n is M { } }\n",
            "function f(a): a b C { }\nfunction g(a): a is { b: B } { }\nfunction h(a): asserts a is A { }\n"
            "x = (n): n is A => { }\nclass D { r(a): a is { } }\n",
            "function k(a): is A { }\nfunction m(a): a is { }\nfunction n(a): a is A<B { }\nfunction p(a): a is A\n"
            "function q(a): a is ;\nclass D { s(a): a is A b }\n",
            "function f(a): value is T { }\nfunction g(a): asserts a { }\nfunction h(a): A[K] { }\n"
            "function k(a): A<B { }\nfunction m(a): (b) => { }\nfunction n(a): A<B> ;\n",
            "export function f(a: A<B>, b?: C): D;\nexport function f(a: (x) => y, c: E): D;\nf(a: B)(c);\n",
            // indexed access, 'readonly', 'keyof' and tuples in types
            "function f(a: T[\"k\"], b: readonly string[], c: keyof T, d: [A, B], e: [x: A, ...y: B[]], f: readonly [A]) {"
            " g() { } }\nfunction g(a: A<B>[K][0], b: typeof x | 'y', c: [() => T, (U)]): readonly [A] { }\n",
            "function f(a: T[K<L>], b: [ ], c: [A,], d: keyof (A), e: readonly T<) { }\nfunction g(a: T[K]\n",
            "o = {\n  a: () => [b, c],\n  d: () => [e] | f,\n  g: [h, i],\n  j: readonly [K],\n  l: T[\"m\"];\n"
            "  n: () => readonly [p],\n  q: (r) => [s]\n}\n",
            "class A {\n  a: T['k'] = () => { };\n  b: keyof T;\n  c: [A, B];\n  d: T[K]\n  (e) { }\n}\n",
            // type arguments holding any token but braces and ';', and where they do not close
            "function f(a: T): Iterator<I extends M<infer K, infer V> ? [K, V] : never> { g() { } }\n"
            "function g(): A<B ? C : D>[] | E { }\nx: A<b && c> = d;\ny: A<b && c>;\nz: P<Q<R>, S[K]>(t) { }\n",
            "function f(): A<{ b }> { }\nfunction g(): A<B; { }\nfunction h(): A<B>> { }\nfunction k(): A<(B> { }\n"
            "function m(): A<B { }\nx: A<B ? C>;\ny: A<B> C;\nfunction n(a: A<B, [C> { }\n",
            // parameters typed as object types with any inside, joined to more types, and
            // function types returning object types or type predicates
            "function f(o: { readonly [k: string]: T }, g: (a: A) => { b: (c) => D } | null, h: H & { t?(s: S): void; }) {"
            " i() { } }\nfunction g(a: { b: (c) }[], d: A | { e } & F, k: () => {} | null | undefined): R { }\n",
            "function f(t: (v: T) => v is U, w: (x) => x is (A | B)[], y?: (z) => z is Z<T>) { }\n"
            "function g(a: { b ) }, c: { [ }) { }\nfunction h(a: A & { b }c) { }\nfunction k(a: (x) => x is) { }\n"
            "function m(a: { b } | ) { }\nfunction n(a: A | { b }\nfunction p(a: (x) => { } | { c ] }) { }\n",
            "a: (v) => v is T;\nb: A & { c: C };\nd: { e } | F = (g) => { };\nh: A | { i } => { }\nj: K & { l }[] (m) { }\n",
            // where a typed list is left to the engine
            "function f(a: A<(>) { }\ng(a: A<B) { }\nh(a: (x) => ) { }\nk(a: (x): T) { }\nm(a = b < c, d: D<E>) { }\n",
            "f(a: A<{ b: C }>) { }\nf(a: A<B>) ;\nf(a: A<B>)\n{ }\nf(a: A<B>,) => x\nf(a: A<B>>) { }\n",
            "f(a: A<B>(c)) { }\nf(a: () => A<B>[] | C) { }\nf(a: A<B> = c > d) { }\nf(a: A<B>\n",
            "(a: (b: (c: (d: (e: (f: (g: (h: (i: (j: (k: (l: (m: (n: (o: (p: (q: (r) => s) => t) => u) => v) => w)"
            " => x) => y) => z) => a) => b) => c) => d) => e) => f) => g) => h) => i) => j\nf(a: A<B>) { ( }\n",
            // test calls whose function's braced body closes before the call's ')', and where
            // the call reads on, has no quoted name or its function does not read as one
            "describe(\"d\", () => {\n  it(\"t\", async () => { });\n  it('u', function () { })\n  test(\"v\", (done: D): void => { })\n"
            "  beforeEach(() => { });\n  afterEach(async function () { })\n  it(\"w\", x => { })\n});\n"
            "function f() { it(\"t\", () => { }); describe('d', async () => { g() { } }) }\nnamespace N { it(\"t\", () => { }) }\n",
            "it(\"t\", () => { }, 10);\nit(`t`, () => { });\ntest(\"x\", function () { });\ndescribe(\"d\", function () { });\n"
            "it(\"t\", (a b) => { });\nit(\"t\", function named() { });\nbeforeEach(x, () => { });\nit(\"t\", () => { } ;\n"
            "it(\"t\", async => { });\ndescribe(\"d\", (): A<B => { });\nit(\"t\" () => { });\nit(\"t\", () => { }).skip;\n"
            "function f() { it(\"t\", () => { }, 5); beforeEach(function (a): T { }); afterEach(() => [a]) }\n",
            // names (a computed member after them or not) given arrows whose bodies close, and
            // values that open no function
            "proxy[key] = (...args: any[]) => (ls[key] as F)(...args);\nx = (a) => (b) + c;\nz[k] = async (a) => { }\n"
            "w[k] = (a) => memo(a);\nv = (a: T): U => ([b, { c }]);\nclass A { m = (a) => (b); n[k] = (c) => (d) }\n"
            "function f() { p[q] = (r) => (s)(t); u = (v) => (w ] ); y = (a) => (b }\n",
            "x = (a + b) * c;\ny = (a) => a.b;\nz = (a) => new A(b);\nw = (a) => async (b) => { }\nv = (a) => x => { }\n"
            "u = (a) => <T>(b) => { }\nt = (a) : T => b;\ns = (a) => [];\nr = (a) => ;\nq = (a) =>\np[k] = (a) => b.c;\n"
            "function f() { x = (a, b) ? c : d; y = (a) => a; z = (a)\n  => { } }\nclass A { m = (a) + b; n = (c) => d }\n",
            // the words of tests and accessors given arrows, arrows of one name, and decorators'
            // calls whose first argument is an arrow with a braced body
            "test = (a: { readonly [k: string]: S }, b: B): void => { c() { } };\nget = x => (y);\nit = (a) => (b)\n"
            "this.a = f => (g as H).k(f);\nx = memo((a: A, b?: B) => { });\ny = d.e((a) => { }, z);\nw = f(g => { }, 1)\n"
            "v = f((a) => { }, (b) => { });\nu = f((a) => { }, { })\nt = f((a) => { }, async () => { })\ns = f((a) => { }, b => { })\n"
            "r = f((a) => { } ) . g;\nq = f((a) => { }, b c);\np = f((a) => { }\nclass A { m = f((a) => { }, b); n = g(c => { }) }\n"
            "function k() { x = memo((a) => { }); y = d.e((a) => { }, z); set = (v) => { } }\n",
            // a name, ':' and a type before a token that ends both the type and a function's head
            "o = {\n  a: b ? c : d,\n  e: f + g,\n  h: i.j && k,\n  l: m === n,\n  p: q.r(s) || t,\n  u: 'v' + w,\n  x: y[0] - 1\n}\n"
            "function f() {\n  a: b ? c : d;\n  e: T ! g\n  h: A<B> . c\n  k: l ] m\n  n: p = q ? r : s\n  t: U { }\n  v: W\n}\n"
            "class A { a: B ? C : D; e?: F - g }\n\"a\": b ? c : d;\na: b ? (c) => { } : d;\na: b | c ? d : e;\n",
            // square brackets at a statement that open no computed name before what a member or
            // a function goes on with
            "[a, b.filter((c) => d < e)].join(f);\n[{ a() { } }].map(g);\n[a < b]: (c) => { }\n[k < l](a) { }\n"
            "function f() { [a, { b }] = c; [d < e] = g; [h](i) { } }\nclass A { [a < b](c) { } [{ d }]; [e < f] = (g) => { } }\n"
            "[ ; x\n[]\n[a < b\n",
            // a decorator wrapping one arrow whose body is an object in parentheses, and where
            // something else follows the body or the arrow
            "function f() {\n  x = a.map(t => ({ k: t, g() { } }))\n  y = b(u => ({ v }));\n  z = c.d(w => ({ }))\n}\n",
            "function f() {\n  x = a.map(t => ({ k }), e)\n  y = b(u => ({ v }) + 1)\n  z = c.d(w => ({ }).q)\n"
            "  p = m(n => ({ } ))\n  r = s(t => ({ ) }))\n  q = a.b(c => (d))\n}\nclass A { x = a.map(t => ({ k })) }\n",
            "function f() {\n  x = a.map(g => ([g, h(g, k => k.n === g)] as const))\n  y = b(u => (v ? w : (z)))\n"
            "  z = c(d => ([e) ]))\n  w = c(d => (e [ ) ]))\n  v = c(d => (e)(f))\n}\n",
            // defaults that create with type arguments, and where their ',' may end a parameter
            "function f(a: T, b = new Map<string, T[]>(), c = new A<B | C, D<E>[]>) { g() { } }\n"
            "class K {\n  constructor(private h: H, m = new Set<K, V>([1]), n = new a.B<C>) { p() { } }\n}\n",
            "function f(a: T, b = new A<B, c: D>()) { }\nfunction g(a: T, b = new A<B, (c)>()) { }\n"
            "function h(a: T, b = x < c, d > (e)) { }\nfunction k(a: T, b = new A<B, C) { }\nm(a: T, b = new <C, D>()) { }\n",
            "x = (a = new Map<K, V>(), b = new A<B<C>, D[] | E>) => { }\nf(a, b = new S<T, U>(c)) { }\n"
            "y = () => (a) && new A<B, C>(d), z = 1;\nclass K { m = () => (a) || new A<B, C>(d), n; p = () => (q) + new R<S>() }\n",
            "x = (a = new A<B, (c)>()) => { }\ny = () => (a) && new A<B, C;\nz = () => (a) + new A<B, { c }>(d);\n"
            "f(a = new A<B, C) { }\ng(a = new A<B, C>>) { }\nh(a = new A < b) { }\n",
            // passing over square brackets
            "[a, b].forEach(f);\n[a](x) { }\n[a]: function () { }\n[a] = (b) => { }\n[a]?: T = (c) => { }\n",
            "class A {\n  [Symbol.iterator]() { }\n  [a]<T>(x) { }\n  [b];\n  get [c]() { }\n}\n",
            "[ { ] } ](x) { }\n[a < b](c) { }\n[ ) ](d) { }\n[[a], b]: (e) => { }\n[a\n",
            "o = { x: [a, b], y: [A, B][] = (c) => { }, z: [A] | B = (d) => { }, w: [A](e) { } }\n",
            "x: [a, b] = (c) => { }\nx: [A]: (d) => { }\nx: [a { } ] = (e) => { }\nx: [A<B>] = (f) => { }\n",
            "x: [A<]>] = (f) => { }\nx: [{ ] }] = (g) => { }\n",
            // taking function heads
            heads,
            "namespace N {\n" + heads + "}\n",
            "function outer() {\n" + heads + "}\n",
            "class A {\n" + heads + "}\n",
            "o = {\n" + heads + "}\n",
            "f(a) { } }\ng(a) { } )\nfunction h(a) { } ]\n",
            "f(a) { ( }\nx: function (a) { [ }\nclass A { m(a) { } ) }\n",
            "function f(a) { g(b) { }\n",
            "f(a) {\n",
            // at objects after names
            "o = {\n" + objects + "\n",
            "namespace N {\n" + objects,
            "function f() {\n" + objects,
            "class A {\n" + objects,
            objects,
            "m: {\n",
            "m: { a }",
            // in class-field braces, and their insides as they are read again
            "class A {\n" + fields + "}\n",
            "namespace N {\nclass A {\n" + fields + "}\n}\n",
            "class A {\n o = { a() {\n}\n",
            "class A {\n o = { [a]: () => { ] }, b() { } }\n}\n",
            " [C.s]: () => { return 1 }, [C.o]: (r: R) => { if (r) g() }, p() { }, n: function (x) { } ",
            " a: { b() { } }, get c() { }, [k]: async function () { } ",
            " init(); if (a) { b() } ",
            " [a]: () => { ] }, b() { } ",
            // at square brackets in bodies
            "function f(a) { g([a, b], c[0]); return [x] }\nx = (a) => { h(a[1]) }\n",
            "x = (a) => [a, b]\ny = (a) => [a[0], [b]]\nit('t', () => [a])\nf(() => [a], b)\n",
            "describe('d', () => [a, b]) ;\nf(g, (a) => [a] ] )\nx = () => [ { a ] } ]\n",
            "function f() { a ]\nfunction g() { a ] }\nfunction h() { ] ] }\nx = () => [ a } ]\n",
            "class A { m() { return this.a[0] } n = () => { b[c] } }\no = { p() { q[r] } }\n",
            "function f() { [a, b] = [b, a]; x = () => { y[0] ]\n",
            // at the ']' of an arrow's array with statements and bodies after it
            "const r = (u: U): R[] => [\n  m({ a: b, c() { } }),\n];\nit('x', () => { s({ t }); });\nfunction g() { }\n"
            "describe('d', () => {\n  const q = () => [a];\n  it('t', () => { if (a) { b() } });\n});\n",
            "f(() => [a], { b() { } }, c)\nx = () => [a] { b }\ny = () => [a] ; { ( }\nz = () => [a] ] { c }\n",
            // names holding arrows whose bodies are arrays, and where they are left to the engine
            "describe('d', () => {\n  const r = (u: U, d: false | undefined): readonly p.R[] => [\n    m({ f: u, g() { } }),\n  ];\n"
            "  it('t', () => { r(a); });\n  x = (a) => [a] ;\n  y = (): A<B> => [c], h\n});\n",
            "class A { m = (a): T => [b]; n = (c) => [ { d } ] }\nnamespace N { f = (a): R => [a, { b }] }\n"
            "o = { p: 1, q = (r) => [s] }\nx = <T>(a: T) => [a]\n",
            "x = (a): T => [ b } c ]\ny = (a) => [ { ( } ]\nz = (a): T => [ b\n",
            "function f() { x = (a): T => [ b }\n w = (a) => [ { } }\n",
            // at computed targets
            targets,
            "function f() {\n" + targets + "}\n",
            // the text ends after the '=' or in the call it is given
            "e[t]=", "e[t]=memo(",
            "{\n" + targets + "}\n",
            "class A {\n" + targets + "}\n",
            "a[b]=(c\nd[e]=function(){\nf[g=function(){};\nh[i<j]=(k)=>{};\n",
            // function expressions assigned to names and computed members: nested, empty, braced
            // and chained computed names, lists that are not plain, return types, bodies that
            // do not pair, and a class body, which has no such member
            "function f() {\n  d[ t[ 0 ] ] = function() { d[ t[ 0 ] + 'W' ]( this ); };\n  s.c[ 'x y' ] = async function( a, { b } ) { };\n"
            "  a[ b[] ] = function() { };\n  a[b][c] = function () { };\n  a[{ b }] = function () { };\n  a[] = function () { };\n}\n",
            "x = function (a, b) { if (a) { } };\nx.y = async function () { };\nx[y] = function (c = f(d)) { };\n"
            "x[y] = function (): T { };\nx[y] = function () ;\nx = function () { ( };\nx[y = function () { };\n",
            "class A {\n  [k] = function () { };\n  x = function (a) { };\n  y[z] = async function () { };\n}\n"
            "o = { a: b[c] = function () { }, d = function () { } }\nx[y] = function\n(a) { } )\n",
            // conditional types: of a function, a method, an arrow, a typed name and a field, nested
            // and inferring, and names that only look like the words of one
            "function f<T>(x: T): T extends string ? 1 : 2 { }\nclass C {\n  m<T>(x: T): T extends A ? B : C { }\n"
            "  f: T extends A ? B : C;\n  g: T extends A ? B : C = () => { };\n}\n",
            "a = <T>(x: T): T extends Promise<infer U> ? U : T => { };\nb: T extends U ? X : Y = function () { };\n"
            "function g(): A extends B ? C : D extends E<infer F> ? F[] : never { }\nfunction h(): T extends { }\n",
            "x: T extends\ny = 1;\nf(a): T extends ? : { }\nz = a ? (b) : c extends d ? e : (f) => { };\n",
            // 'override' parameter properties, and 'override' as a name
            "class A {\n  constructor(protected override readonly log: Log, override x: X, public override y) { }\n"
            "  f(override) { }\n  g(override: string) { }\n  h(override readonly) { }\n}\n",
            // a computed target alone given a function expression, and one given other values
            "[k] = function (a) { };\nstatic [j] = async function (b: B): C { };\nx = [a] = function () { };\n"
            "[a, b] = [b, a];\n[c] = f(function () { });\n",
            // members named by numbers, and a number ending a field before a member
            "class C {\n  123 () { }\n  0x1f () { }\n  n = 0\n  m() { }\n  1_000n() { }\n  p = 1e3\n  (q) { }\n}\n",
            "o = { 1() { }, 0b1: function () { }, 2: () => { } }\n",
            // heritage clauses of anonymous classes
            "K = class extends Base { greet() { } };\nL = class implements I, J { m() { } };\nclass extends { }\n",
            // bodiless signatures whose parameters are typed as functions returning object types
            "declare function init(cb: (err) => {}): void;\nfunction f(a: string, cb: (e) => {}): void;\n"
            "function f(a, cb) { }\ninterface I { on(cb: (e) => {}): void; off(n: N, cb: (e: E) => { a: A }): void; }\n"
            "abstract class A { abstract on(cb: (e) => {}): void; }\nfoo((cb: (e) => {}) => { go(cb); });\n"
            "o = { cb: (e) => {} };\nx = (a ? cb : (e) => { });\n",
         },
         // lines of openers typed into bodies, a class's braces among them
         fp::joined(typed_lines(), kMarkupAndSlashCases)),
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::token_soup,
                        .words = {
                            "f(", "f(", "x = (", "(", ")", ")", "[", "]", "{", "}", "<", ">", ":", "=>", "=", ",", ";", "a.b", "x", "\n",
                                   "get("
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "function f(", "x = (", "m(", "a", "a", ":", "T", "|", "[]", "=", "1", ",", ",", "...", "?", "{", "}", ")",
                                   ")", "=>", "\n", "get", "async", "o: function ("
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "[", "[", "]", "]", "x:", "a", ",", "(", ")", "{", "}", "<", ":", "=", "?", "=>", "[]", "|", "\n", "m(",
                                   "function"
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "a:", "a:", "{", "{", "}", "}", ",", ";", "(", ")", "=", "=>", "|", "[]", ":", "x", "class A {", "\n"
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "x =", "(a)", "()", "=>", "async", "get =", "{", "{", "}", "}", "(", ")", ",", "class A {", ":", "T", ";",
                                   "\n"
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "f(a)", "function g()", "x: function (b)", "async", "function", "k:", "get(c)", "new(d)", "{", "{", "}",
                                   "}", "(", ")", "]", "class A {", "namespace N {", ";", "\n"
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "function f() {", "() => [", "() => {", "[", "]", "]", "]", "{", "}", "}", "(", ")", "a", ",", "it('t',",
                                   "x =", ";", "\n"
                        },
                        .count = 1500,
                        .note = "soups of the heads whose lists and brackets are passed over"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "e[t]", "a.b[c]", "[", "]", "=", "(", ")", "=>", "function", "async",
                                                                      "a", "{", "}", ",", ";", ":", "\n"
                        },
                        .count = 1500,
                        .note = "soups of names and computed members with functions assigned"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "f(a)", "{", "}", "{", "}", "(", ")", "[", "]", ":", "=>", "=",
                                                                      ",",    "x", "<T>", "function", "class A", ";", "\n", "it('t',"
                        },
                        .count = 1500,
                        .note = "soups of brackets, heads and arrows"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "a:", "a:", "b?:", "T", "A<", ">", "|", "&", "[]", "[", "]", "(", ")", "=>", "=", ",", ";", "{",
                            "}", "x", "'s'", "asserts", "is", "async", "function", "class A {", "readonly", "keyof", "\n"
                        },
                        .count = 1500,
                        .note = "soups of typed fields and properties"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "function f(", "o = {", "a:", "b?:", "(", ")", "(", ")", "=>", "{", "}", ",", ";", "=", "T", "A<",
                            ">", "|", "[]", "x", "async", "\n"
                        },
                        .count = 1500,
                        .note = "soups of typed parameters and properties holding arrows"},
                       {.form = fp::Form::token_soup,
                        .words = {
                            "class", "class", "A",  "{",  "{", "}",  "}", "m()", "(",   ")",
                                                                      "</p>",  "extends", "x", ";", "=>", "function", "\n", "=", "<T>"
                        },
                        .count = 400,
                        .note = "soups of class words and braces"}},
         .stop_at_first_difference = true,
         // Each text is read twice by the generated parser: four tests.
         .parts = 4,
         .files = {"ecmascript/ecmascript_scan_parser.hpp", "ecmascript/ecmascript_scan_parser.cpp"}},
        scan_trees<hotspots_lumora::languages::EcmaScriptScanParser>, scan_trees<gen::ECMAScriptParser>),
    // The registered decision count, over the twin of the complexity lexer, against the
    // complexity grammar (which reads the keywords the count reads as members' names as names).
    fp::decision_count(
        {.id = "ecmascript-decision-count",
         .language = "ecmascript",
         .reference = "ECMAScriptComplexity.g4 `method`",
         .serves = {"ecmascript-complexity"},
         .pinned = {
             // conditional types, whose '?' is a plain sign in the grammar's text, beside code's
             "function f<T>(x: T): T extends string ? 1 : 2 { return x ? 1 : 2; }",
             "function f(): T extends Promise<infer U> ? U : T extends { a: A } ? A : never { if (a) {} }",
             "type R<T> = T extends X\n  ? A\n  : B;\nlet v: T extends U ? 1 : 2 = a ? 1 : 2;\ng<T extends U ? 1 : 2>(a ?? b);",
             "function f<T extends U>(x: T) { return x ? 1 : 2; }\nclass A<T extends B> extends C { m() { a ? b : c } }",
             "o.extends ? a : b; q = { extends: a ? b : c }; x: T extends U ? a?.b : c",
             // markup's '?', '&&' and '||' beside its braces' decisions, and slashes after a ')'
             kMarkupAndSlashCases[2], kMarkupAndSlashCases[3], kMarkupAndSlashCases[4], kMarkupAndSlashCases[11],
         },
         .generated = {{.form = fp::Form::stitched,
                        .words = {
                            " ",  "\t", "\n", "\r\n", "if", "for", "while", "catch", "throw", "case", "(", ")", "{", "}", "&&", "||",
                            "?",  "??", "?:", ":",    ";",  "x",   "else",  "return", "'s ('", "\"s (\"", "`\n if (`", "/* c */",
                            "// if (\n", "/ if (/", "/", "'''", "\u00e9", ",", "=", "*", "static", "class ", "[", "]",
                            "ß", "名", "×", "\u00a0", "\ufeff", "extends", "extends ", "<", ">", "=>", ".",
                        },
                        .count = 400,
                        .seed = 20261229,
                        .note = "decision words, strings, templates, regular expressions and comments run into each other"}},
         .files = {"ecmascript/ecmascript_registration.cpp", "ecmascript/plain_in_context.hpp",
                   "ecmascript/plain_in_context.cpp"}},
        "a.ts", decisions_by_grammar),
    // The registered nesting against the nesting grammar wherever the grammar's choice is local.
    {.id = "ecmascript-nesting-scan",
     .language = "ecmascript",
     .role = fp::Role::nesting_scan,
     .reference = "ECMAScriptNestedComplexity.g4 `method`",
     .serves = {"ecmascript-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return fp::nesting_outcome((*hc::nested_complexity_parser_for(".ts"))("a.ts", text)); });
     },
     .by_reference = [](const std::string& text) {
       return fp::outcome_of([&] { return fp::nesting_outcome(nesting_by_grammar(text)); });
     },
     .pinned = fp::joined({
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
         "function f() { g(x, {\n if (a) { b(); }\n }",
         // a keyword's letters inside a name with letters beyond ASCII open no construct
         "function f() { çif (a) { x(); } größefor (b) { y(); } if (été && ü.ö) { z(); } }",
         "function f() { \xC2\xA0if (a) { x(); } ×while (b) { y(); } }",
     },
         // a line of openers typed into a body: where the scan declines, the grammar reads the
         // twin lexer's tokens; markup and slashes after a ')'
         fp::joined(typed_lines(), kMarkupAndSlashCases)),
     .files = {"ecmascript/ecmascript_registration.cpp"}},
    // Outside class bodies the scan names the keywords the complexity count reads as members'
    // names, so that a member the count leaves out of its holder is a function of its own.
    {.id = "ecmascript-measure-scans",
     .language = "ecmascript",
     .role = fp::Role::decision_tokens,
     .reference = "the keywords ECMAScriptComplexity.g4 `method` counts as members' names",
     .serves = {"ecmascript-complexity", "ecmascript-nested-complexity"},
     .fast = [](const std::string& text) -> std::optional<fp::Outcome> {
       return fp::outcome_of([&] { return scan_member_names(text); });
     },
     .by_reference = [](const std::string& text) { return fp::outcome_of([&] { return counted_member_names(text); }); },
     .pinned = {
         // an object's members, with parameters, after ',' and 'async', in a call and after '&&'
         "const o = { if(a) { return 1 }, catch(e) { } }", "f({ for(rows) { } }) && g({ async while(x) { } })",
         "export default {\n  if(x) { return x }\n}", "function f() { return { while(...a) { } } }",
         // statements: in functions, arrows, blocks after a label or a case, after 'return' and
         // a line break, a try's catch, a promise's catch
         "function f(a) { if (a) { for (;;) { } } }", "x = () => { if (a) { b() } }",
         "switch (k) { case 1: { if (a) { b() } } }", "function f() { return\n{ if (a) { } } }",
         "try { f() } catch (e) { while (e) { e = e.cause } }", "p.then(f).catch((e) => e)",
         // a text that is one keyword-named method (a class body's members are the grammar's to
         // read: the scan leaves them to it)
         "if(a) { return a },", "if (a.b) { }",
         // names with letters beyond ASCII: a keyword's letters inside one are none
         "const o = { çif(a) { return 1 }, größefor(b) { } }; ñwhile (c) { } \xC2\xA0if (d) { for (;;) { } }",
         // keyword-named members in markup's text and braces
         "x = <p>{ if(a) { return 1 } } if (b) { }</p>; y = <a b={{ for(c) { } }}>while (d) { }</a>",
         kMarkupAndSlashCases[11],
     },
     .generated = {{.form = fp::Form::random_words,
                    .words = {"if", "for", "while", "catch", "(", ")", "{", "}", "[", "]", ",", ":", ";", "=", "=>", "==",
                              "&&", "||", "?", "??", "*", "return", "default", "static", "async", "get", "else", "x", "a",
                              " ", "\n", ".", "...", "'s'", "/* c */", "// c\n", "function"},
                    .count = 6000,
                    .seed = 20261229,
                    .note = "members, statements and blocks of keyword-named heads"},
                   {.form = fp::Form::random_words,
                    .words = {"if", "for", "while", "catch", "(", ")", "{", "}", ",", ":", ";", "=", "return", "static",
                              "async", "a", " ", "\n", ".", "é", "ç", "名", "×", "\xC2\xA0", "\xEF\xBB\xBF"},
                    .count = 2000,
                    .seed = 20270101,
                    .note = "the same heads beside letters beyond ASCII and characters beyond it that are none"}},
     .files = {"ecmascript/plain_in_context.hpp", "ecmascript/plain_in_context.cpp"}},
    // A factory's top-level context is its body with each nested unit's body taken out: the
    // block-indexed removal gives what removing each part's every occurrence in turn gives,
    // where an earlier part takes text out of a later part's own place, or the removals join
    // text into a new match, too.
    {.id = "ecmascript-nested-body-removal",
     .language = "ecmascript",
     .role = fp::Role::function_scan,
     .reference = "every occurrence of each nested body removed in turn",
     .serves = {"ecmascript-translationunit"},
     .fast = [](const std::string& both) -> std::optional<fp::Outcome> {
       const auto [text, owned] = text_and_parts(both);
       const std::vector<std::string_view> parts(owned.begin(), owned.end());
       return fp::outcome_of([&] { return hl::remove_each_in_turn(text, parts); });
     },
     .by_reference = [](const std::string& both) {
       auto [text, parts] = text_and_parts(both);
       for (const auto& part : parts) hl::remove_every_occurrence(text, part);
       return text;
     },
     .pinned = {
         with_parts("{ a; function f() { x; } b; const g = () => { y; }; }", {"{ x; }", "{ y; }"}),
         with_parts("{ f() {} o = {}; if (a) { b } }", {"{}"}),
         with_parts("{ g() { r; } if (c) { r; } }", {"{ r; }"}),
         with_parts("{ h() { o = {}; } k() {} }", {"{}", "{ o = {}; }"}),
         with_parts("{ p() { q; } { a{ q; }b } }", {"{ q; }", "{ ab }"}),
         with_parts("{{a}{{b}}}", {"{a}", "{b}"}),
         with_parts("{ f = x => x + 1; g = y => x + 1; }", {"x + 1"}),
         with_parts("{ {a}{b} s{a}{b} }", {"{a}{b}", "{ s }"}),
         with_parts("{ f() { s = '{'; } t = '{'; }", {"{ s = '{'; }", "'{'"}),
         with_parts("{ s = '{'; f() { a; } }", {"{ a; }"}),
         with_parts("{ s = '}'; f() { a; } }", {"{ a; }"}),
         with_parts("{ a }", {"", "{ b }"}),
         with_parts("{ f(a) { x; } g(b) { x; } h(a) { x; } }", {"(a) { x; }"}),
         with_parts("{ f(a = {}) { x; } }", {"{}", "(a = ) { x; }"}),
         with_parts("{ f(ab) { x; } }", {"(b) { x; }", "b) { x; }"}),
         with_parts("{ a }", {"{ a }", "{ a }"}),
         // a balanced part that follows itself: its occurrences do not overlap
         with_parts("{ {}{}{} a{}{}{}{} }", {"{}{}"}), with_parts("{ (x)(x)(x) }", {"(x)(x)"}),
     },
     .generated = {{.form = fp::Form::custom,
                    .count = 3000,
                    .make = removal_texts,
                    .note = "braces, quotes and letters with blocks, runs and made-up parts taken out"}},
     .files = {"ecmascript/nested_body_removal.hpp", "ecmascript/nested_body_removal.cpp"}},
    fp::hand_lexer<hl::generated::ECMAScriptComplexityLexer>(
        {.id = "ecmascript-complexity-lexer",
         .language = "ecmascript",
         .reference = "generated ECMAScriptComplexityLexer",
         .serves = {"ecmascript-complexity"},
         .pinned = fp::joined(fp::joined(kMeasureCases, kMarkupAndSlashCases),
                              {// keywords after a member's '.' and inside names; a regular expression against division
                               "a.if(b) x.for(c) y?.while(d) .catch(e) rethrow f returns g $case h 1if(i)",
                               "x = a / b / c; return /a\\/[/]/.test(s) / 2 `a\n${b}` ''' ?: ??"}),
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261229,
                        .note = "quoted texts, templates, regular expressions, comments and keywords inside words"}},
         .files = {"ecmascript/ecmascript_measure_lexers.hpp", "ecmascript/ecmascript_measure_lexers.cpp"}},
        [](const std::string& text) { return hl::lex_ecmascript_complexity(hl::decode_utf8_lenient(text)); }, true),
    fp::lexer_twin<hl::EcmaScriptScanLexer, hl::generated::ECMAScriptLexer>(
        {.id = "ecmascript-scan-lexer",
         .language = "ecmascript",
         .reference = "generated ECMAScriptLexer",
         .serves = {"ecmascript-translationunit", "ecmascript-closed-function-arguments"},
         .pinned = fp::joined(kScanCases, kMarkupAndSlashCases),
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kScanWords, .count = 6000, .seed = 20261230,
                        .note = "quoted texts, templates across lines and substitutions, regular expressions, comments, the rules' literals and words"}},
         .files = {"ecmascript/ecmascript_measure_lexers.hpp", "ecmascript/ecmascript_measure_lexers.cpp",
                   "ecmascript/regex_start.hpp", "ecmascript/template_nesting.hpp", "ecmascript/markup_pieces.hpp"}}),
    fp::lexer_twin<hl::EcmaScriptNestingLexer, hl::generated::ECMAScriptNestedComplexityLexer>(
        {.id = "ecmascript-nesting-lexer",
         .language = "ecmascript",
         .reference = "generated ECMAScriptNestedComplexityLexer",
         .serves = {"ecmascript-nested-complexity"},
         .pinned = fp::joined(fp::joined(kMeasureCases, kMarkupAndSlashCases),
                              {// dotted names, a lone scoper, keywords only as whole names
                               "this.a this this.1 a.b.c a.b. .a .a.b ..a a..b x.if if.x in of ofs inx for(x in y)"}),
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::random_words, .words = kMeasureWords, .count = 6000, .seed = 20261229,
                        .note = "quoted texts, templates, regular expressions, comments, dotted names and keywords"}},
         .files = {"ecmascript/ecmascript_measure_lexers.hpp", "ecmascript/ecmascript_measure_lexers.cpp"}}),
    fp::lexer_twin<hl::EcmaScriptAssertionLexer, hl::generated::EcmaScriptConsecutiveAssertionsLexer>(
        {.id = "ecmascript-assertion-lexer",
         .language = "ecmascript",
         .reference = "generated EcmaScriptConsecutiveAssertionsLexer",
         .serves = {"ecmascript-consecutive-assertions"},
         .pinned = fp::joined(kMeasureCases,
                              {// the words only as whole names; '_' starts a name but does not continue one
                               "assert.equal(a, b); assertx test.x expect(y).to; should shouldx _a a_b $assert a1 1a",
                               // a one-line comment is as long a regular expression, which wins; one across lines is a comment
                               "/* c */ x /* a\nb */ y // d/ e\n// f\n/*/ g */ /**/ /*",
                               // quoted characters against quoted texts, a template with an escaped backtick
                               "'\n' 'a' ''' '' '\\'' \"\\\\\" `a\\`b` `\\\\` c`",
                               "assert.deepEqual(f(g(1), 'x)'), [2]);\nexpect(a).toBe(b)\n;test.ok(c);"}),
         .fixture_extensions = {".js", ".ts", ".vue"},
         .corpus_variable = "VX_ECMASCRIPT_CORPUS",
         .generated = {{.form = fp::Form::random_words,
                        .words = fp::joined(kMeasureWords, {"assert", "expect", "should", "test", "assertx", "a1", ";"}),
                        .count = 6000,
                        .seed = 20261231,
                        .note = "assertion words inside names, quoted texts, templates, regular expressions and comments"}},
         .files = {"ecmascript/ecmascript_measure_lexers.hpp", "ecmascript/ecmascript_measure_lexers.cpp"}}),
    // The words the measure lexers, the decision count and the nesting scan take from the table,
    // as the generated lexers read them, and its sets as the grammars' rules name them.
    fp::word_table(
        {.id = "ecmascript-words",
         .language = "ecmascript",
         .reference = "the keywords of the ECMAScript measure lexers, ECMAScriptComplexity.g4 `complexity`, "
                      "ECMAScriptNestedComplexity.g4 `complexity`",
         .serves = {"ecmascript-complexity", "ecmascript-nested-complexity"},
         .files = {"ecmascript/ecmascript_words.hpp"}},
        [] {
          using CL = hl::generated::ECMAScriptComplexityLexer;
          using NL = hl::generated::ECMAScriptNestedComplexityLexer;
          return std::vector<fp::TableWords>{
              fp::table_words<CL>("complexity keywords", hl::ecmascript::kComplexityKeywords<CL>),
              fp::table_words<CL>("decisions", hl::ecmascript::kDecisions<CL>),
              fp::table_words<NL>("nesting keywords", hl::ecmascript::kNestingKeywords<NL>),
          };
        },
        [] {
          using CP = hl::generated::ECMAScriptComplexityParser;
          using NP = hl::generated::ECMAScriptNestedComplexityParser;
          static const CP complexity(nullptr);
          static const NP nesting(nullptr);
          // The decisions' patterns also name the blank before an if's '(' and the '(' itself.
          std::set<std::size_t> decisions = fp::types_of(hl::ecmascript::kDecisions<CP>);
          decisions.insert({CP::Whitespace, CP::LEFT_PAREN});
          return std::vector<fp::TableSet>{
              {"decision patterns", &complexity.getVocabulary(), decisions,
               fp::rule_tokens(complexity.getATN(), {CP::RuleComplexity}, true)},
              {"nesting words", &nesting.getVocabulary(), fp::types_of(hl::ecmascript::kNestingWords<NP>),
               fp::first_tokens_of(nesting.getATN(), NP::RuleComplexity)},
          };
        }),
});

}  // namespace
