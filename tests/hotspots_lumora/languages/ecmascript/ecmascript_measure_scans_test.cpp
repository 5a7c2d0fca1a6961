// The JavaScript/TypeScript function scan read through a hand-written twin of its grammar's
// lexer, and the complexity and nesting measures counted over twins of theirs (whose decision
// counts and nesting the fast-path register holds to the grammars' own parses): the names the
// twins answer with, the keywords the scan and the count read as members' names, and the same
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptComplexityParser.h"
#include "ECMAScriptLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/plain_in_context.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/decision_count_cases.hpp"
#include "support/lexed_tokens.hpp"
#include "support/nesting_results.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
using NL = hl::generated::ECMAScriptNestedComplexityLexer;

namespace {

using vx_test::show;

template <class Lexer>
std::vector<hl::LexedToken> generated_tokens(const std::string& text) {
  return hl::lex_tokens<Lexer>(text, vx_test::lexed);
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
    EXPECT_THROW(hl::lex_ecmascript_complexity(hl::decode_utf8_lenient(deep)), hl::NestingTooDeep) << opener;
    EXPECT_THROW(hl::lex_ecmascript_nesting(hl::decode_utf8_lenient(deep)), hl::NestingTooDeep) << opener;
    EXPECT_THROW(vx_test::source_tokens<hl::EcmaScriptScanLexer>(deep), hl::NestingTooDeep) << opener;
    EXPECT_THROW(generated_tokens<NL>(deep), hl::NestingTooDeep) << opener;
  }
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

// The markup pieces a lexing gives (its tokens of `markup` type), as UTF-8.
std::vector<std::string> markup_pieces(const std::vector<hl::LexedToken>& tokens, const std::u32string& chars,
                                       std::size_t markup) {
  std::vector<std::string> pieces;
  for (const hl::LexedToken& token : tokens) {
    if (token.type != markup) continue;
    std::string piece;
    for (std::size_t i = token.start; i <= token.stop; ++i) piece += static_cast<char>(chars[i]);
    pieces.push_back(piece);
  }
  return pieces;
}

// An element's tags and text are one token a piece, from its '<' or a '}' that closes the code
// of its braces up to and with the next '{' that opens code, or its end; the code between is
// code. The function scan's, complexity and nesting lexers read the same pieces.
TEST(EcmaScriptMeasureLexers, MarkupIsOneTokenAPieceAroundTheCodeOfItsBraces) {
  using Pieces = std::vector<std::string>;
  const std::vector<std::pair<std::string, Pieces>> cases = {
      {"x = <p>x > (y</p>;", {"<p>x > (y</p>"}},
      {"return <span>:)</span>", {"<span>:)</span>"}},
      {"f(<a title=\"it's (\" onClick={() => go(a)}>Don't {b}</a>)",
       {"<a title=\"it's (\" onClick={", "}>Don't {", "}</a>"}},
      // braces of a comment alone or an element alone hold no code; one element inside another's code
      {"y = <a>{/* ( */}{<b/>}</a>", {"<a>{/* ( */}{<b/>}</a>"}},
      {"y = <a>{ c ? <b>'</b> : d }</a>", {"<a>{", "<b>'</b>", "}</a>"}},
      {"z = cond && <>\n  <Menu.Item {...p} data-a=\"1\"/>\n</>", {"<>\n  <Menu.Item {", "} data-a=\"1\"/>\n</>"}},
      // no element: first in a text or after an operand, a comparison, type arguments and
      // parameters, a cast, an end tag of another name, a '}' in the text, a '<' that opens nothing
      {"<p>it's</p>", {}},
      {"a <p>it's</p>", {}},
      {"a < b; f<T>(x); g = <T,>(v: T) => v; h = <T extends U>(v: T) => v; y = <Foo>x;", {}},
      {"x = <a>b</c>; w = <a>}</a>; v = (<a> < b</a>)", {}},
  };
  for (const auto& [text, pieces] : cases) {
    SCOPED_TRACE(text);
    const std::u32string chars = hl::decode_utf8_lenient(text);
    using SL = hl::generated::ECMAScriptLexer;
    using CL = hl::generated::ECMAScriptComplexityLexer;
    EXPECT_EQ(markup_pieces(hl::lex_ecmascript_scan(chars), chars, SL::MARKUP), pieces);
    EXPECT_EQ(markup_pieces(hl::lex_ecmascript_complexity(chars), chars, CL::MARKUP), pieces);
    EXPECT_EQ(markup_pieces(hl::lex_ecmascript_nesting(chars), chars, NL::MARKUP), pieces);
  }
}

// Elements that never close (text being typed, or no markup at all, as TypeScript's casts and
// type parameters): the text is read a bounded number of times, not once for every '<' that
// might open one.
TEST(EcmaScriptMeasureLexers, MarkupLeftOpenIsReadOnce) {
  for (const std::string unit : {"= <a>", "(<a>{", "(<a b='", "= <a><b>", "= <a>{<b>", "= <T>(x: T) => { x }; ",
                                 "= <a>{(", "? <a>{`${"}) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += unit + "x\n";  // below the nesting the lexing refuses
    const std::u32string chars = hl::decode_utf8_lenient(text);
    EXPECT_LE(hl::ecmascript_markup_steps(chars), 2 * chars.size()) << unit;
  }
}

TEST(EcmaScriptComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.ts", "return name;", {std::string(5000, '[')}, "return name;");
}

}  // namespace
