// The table rows of JavaScript, TypeScript and Vue: one grammar and listener for all seven
// extensions, listed together after Objective-C; the argument rows over the same scan grammar
// (the language has no cohesion measure); the complexity and nesting rows, each counted in one
// pass over the tokens of its grammar's lexer, read by a hand-written twin of that lexer (the
// nesting grammar's parse answers where its scan declines); and the assertion rows.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ECMAScriptComplexityLexer.h"
#include "ECMAScriptNestedComplexityLexer.h"
#include "ECMAScriptNestedComplexityParser.h"
#include "ECMAScriptParser.h"
#include "EcmaScriptConsecutiveAssertionsBaseListener.h"
#include "EcmaScriptConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/ecmascript/ecmascript_listeners.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_measure_lexers.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_scan_parser.hpp"
#include "hotspots_lumora/languages/ecmascript/ecmascript_words.hpp"
#include "hotspots_lumora/languages/ecmascript/plain_in_context.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/lexing/word_spellings.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/measures/decision_scan.hpp"
#include "hotspots_lumora/languages/nestedcomplexity/nesting_scan.hpp"
#include "hotspots_lumora/languages/prediction/predicting_parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hotspots_lumora::languages {

namespace {

using recommendations::ComplexityParserRegistration;
using recommendations::complexity::NestedComplexityParserRegistration;
namespace rc = recommendations::complexity;
namespace fa = recommendations::function_arguments;

using CL = generated::ECMAScriptComplexityLexer;
using NL = generated::ECMAScriptNestedComplexityLexer;

// The seven extensions read with the ECMAScript grammars, with the language each names.
struct EcmaScriptExtension {
  std::string_view extension;
  std::string_view language;
};

constexpr std::array<EcmaScriptExtension, 7> kEcmaScriptExtensions{{
    {".js", "JavaScript"},
    {".sj", "JScript"},
    {".ts", "TypeScript"},
    {".jsx", "React"},
    {".mjs", "JavaScript"},
    {".tsx", "React"},
    {".vue", "Vue.js"},
}};

std::vector<std::string> ecmascript_extension_names() {
  std::vector<std::string> out;
  for (const auto& e : kEcmaScriptExtensions) out.emplace_back(e.extension);
  return out;
}

// One row {extension, parser} per extension, all sharing the one parse function.
template <class Row, class ParserPtr>
std::vector<Row> ecmascript_rows_of(const ParserPtr& parser) {
  std::vector<Row> rows;
  for (const auto& e : kEcmaScriptExtensions) rows.push_back(Row{std::string(e.extension), parser});
  return rows;
}

constexpr int kFirstRowOrder = 12;

// A declaration file ('index.d.ts') declares without implementing: the language allows no body
// there, so it holds no function. Read as code, its function-typed parameters and properties
// ('init: (s: S) => (() => void) | void', 'f: () => (x: X) => Y') look like arrow functions.
// A text that is a valid declaration file has no function under either reading, so the parse
// memo, which keys a text by its parser alone, can serve either file the other's answer.
bool declaration_file(std::string_view path) {
  constexpr std::string_view suffix = ".d.ts";
  if (path.size() < suffix.size()) return false;
  const std::string_view tail = path.substr(path.size() - suffix.size());
  return std::equal(tail.begin(), tail.end(), suffix.begin(), suffix.end(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::vector<ParserRow> ecmascript_parser_rows() {
  const auto code_scan = make_function_scan(
      "ecmascript-translationunit",
      parser_spec<EcmaScriptFileScanLexer, EcmaScriptScanParser, EcmaScriptFunctionListener>(
          [](generated::ECMAScriptParser& p) { return p.translationunit(); }));
  const auto scan = std::make_shared<const ParseFunction>(ParseFunction{
      code_scan->id,
      [code_scan](std::string_view path, std::string_view text, ParseTimings* timings) {
        if (declaration_file(path)) return ParsedFunctions{};
        return code_scan->parse(path, text, timings);
      },
      code_scan->member_rescan});
  std::vector<ParserRow> rows;
  int order = kFirstRowOrder;
  for (const auto& e : kEcmaScriptExtensions) {
    rows.push_back({std::string(e.extension), std::string(e.language), order++, scan});
  }
  return rows;
}

const ParserRegistration ecmascript_rows(ecmascript_extension_names(), ecmascript_parser_rows);

// The parser over the scan grammar, started where a function's own lines are read; the row
// below hands it each text with its braces closed.
const fa::ArgumentParserPtr& scan_grammar_arguments_parser() {
  static const fa::ArgumentParserPtr parser =
      fa::make_antlr_parser("ecmascript-function-level-arguments",
                            parser_spec<EcmaScriptOwnLinesScanLexer, EcmaScriptScanParser,
                                        arguments::ECMAScriptMethodArgumentsExtractor>(
                                [](generated::ECMAScriptParser& p) { return p.function_level_expressions(); }),
                            *fa::primitive_types("TypeScript-primitive-types"));
  return parser;
}

// Its own id: its results differ from the plain parser's for texts left open, so entries
// that a cache file holds from the plain parser must not answer for it. A function's lines can
// stop inside its body (a factory's head, up to its first inner function): its parameter list
// is whole, but with the body left open the text is no declaration and its parameters would go
// uncounted, so the braces are closed as the scan's lexer reads them.
const fa::ArgumentParserRegistration ecmascript_argument_rows(ecmascript_extension_names(), [] {
  return ecmascript_rows_of<fa::ArgumentParserRow>(std::make_shared<const fa::ArgumentParser>(fa::ArgumentParser{
      "ecmascript-closed-function-arguments",
      [](std::string_view path, std::string_view text) {
        return scan_grammar_arguments_parser()->parse(path, with_open_braces_closed_as<EcmaScriptScanLexer>(text));
      },
      scan_grammar_arguments_parser()->types}));
});

struct EcmaScriptDecisionTokens {
  static constexpr std::size_t Whitespace = CL::Whitespace, NEWLINE = CL::NEWLINE, FOR = CL::FOR,
                               WHILE = CL::WHILE, IF = CL::IF, CATCH = CL::CATCH, LEFT_PAREN = CL::LEFT_PAREN,
                               OPERATORS = CL::OPERATORS;
  static bool spaced_keyword(std::size_t type) { return type == CL::THROW || type == CL::CASE; }
  // '??' is a decision of one token, as the other operators are. The lexer gives 'if', 'for'
  // and 'while' only outside names and members, so they need no blank before them: minified
  // heads ('{if(', ';for(') count.
  static std::size_t decision_at(std::span<const std::size_t> types, std::size_t i) {
    const std::size_t type = types[i];
    if (type == CL::NULL_COALESCING) return 1;
    if (type == CL::Whitespace || type == CL::NEWLINE) return 0;
    if (type == CL::IF || type == CL::FOR || type == CL::WHILE) {
      if (types[i + 1] == CL::LEFT_PAREN) return 2;
      return types[i + 1] == CL::Whitespace && types[i + 2] == CL::LEFT_PAREN ? 3 : 0;
    }
    return decision_scan_detail::decision_at<EcmaScriptDecisionTokens>(types, i);
  }
};

// The lexer's tokens, the keywords that name members and the '?' of conditional types made
// plain.
std::vector<std::size_t> complexity_types(std::string_view text) {
  const std::u32string chars = decode_utf8_lenient(text);
  std::vector<LexedToken> tokens = lex_ecmascript_complexity(std::u32string_view(chars));
  name_member_keywords(tokens, chars);
  make_type_conditionals_plain(tokens, chars);
  return token_types_of(tokens);
}

// The spellings of the decisions; a function, as table rows of other files may be built before
// this file's globals are.
std::vector<std::string_view> decision_words() { return word_spellings<ecmascript::kDecisions<CL>>(); }

const ComplexityParserRegistration ecmascript_complexity_rows(ecmascript_extension_names(), [] {
  return ecmascript_rows_of<rc::MeasureRow<int>>(
      decision_scan_parser<EcmaScriptDecisionTokens>("ecmascript-complexity", decision_words(), complexity_types));
});

// The nesting grammar: for-in and for-of loops, tried before the counting loop, whose head
// parts take any token but ';'; conditions that take any token but ';' (a closure's braces
// and keywords too); an else right before an if a plain token.
struct EcmaScriptNestingTokens {
  static constexpr const auto& kWords = ecmascript::kNestingWords<NL>;
  static constexpr std::size_t IF = type_of(kWords, U"if"), ELSE = type_of(kWords, U"else"),
                               FOR = type_of(kWords, U"for"), WHILE = type_of(kWords, U"while"),
                               DO = type_of(kWords, U"do"), SWITCH = type_of(kWords, U"switch"),
                               LEFT_PAREN = NL::LEFT_PAREN, RIGHT_PAREN = NL::RIGHT_PAREN,
                               OPENING_BRACE = NL::OPENING_BRACE, CLOSING_BRACE = NL::CLOSING_BRACE,
                               SEMICOLON = NL::SEMICOLON, FOR_EACH_SEPARATOR = NL::IN;
  static constexpr bool kCountingLoopFirst = false;
  static constexpr bool kCountingPartsTakeAnyToken = true;
  static constexpr bool kConditionsTakeAnyToken = true;
  static constexpr bool kElseBeforeIfIsPlain = true;
  static constexpr bool kForEachPartsHoldNoOpeningBrace = true;
  static bool is_for_each_separator(std::size_t type) { return type == NL::IN || type == NL::OF; }
  static bool is_operator(std::size_t type) { return type == NL::CONDITIONAL_OPERATORS; }
};

// `text` with each keyword that `named` made plain (a plain token of several characters)
// spelled with its last letter in upper case: a name to the grammar, which lexes the text again.
std::string with_keywords_respelled(std::string_view text, const std::vector<LexedToken>& named) {
  std::vector<std::size_t> byte_of_char;
  byte_of_char.reserve(text.size());
  for (std::size_t b = 0; b < text.size(); ++b) {
    if ((static_cast<unsigned char>(text[b]) & 0xC0) != 0x80) byte_of_char.push_back(b);
  }
  std::string respelled(text);
  for (const LexedToken& token : named) {
    if (token.type != NL::ANY_CHAR || token.start == token.stop || token.stop >= byte_of_char.size()) continue;
    char& last = respelled[byte_of_char[token.stop]];
    if (last >= 'a' && last <= 'z') last = static_cast<char>(last - 'a' + 'A');
  }
  return respelled;
}

// Each text is measured with the blocks it leaves open closed at its end (a factory's head).
// Where the scan declines, the grammar reads the hand-written twin's tokens.
rc::NestedComplexityParser closed_nesting_parser() {
  auto grammar =
      rc::nested_parser_for<EcmaScriptNestingLexer, EcmaScriptNestingParser, ECMAScriptNestedComplexityCounter>(
          "ecmascript-nested-complexity");
  return std::make_shared<const rc::MeasureParser<rc::NestingResult>>(rc::MeasureParser<rc::NestingResult>{
      grammar->id, [grammar](std::string_view path, std::string_view text) {
        std::u32string chars = decode_utf8_lenient(text);
        std::vector<LexedToken> tokens = lex_ecmascript_nesting(chars);
        std::string closed;
        if (!brackets_pair(tokens, chars)) {
          closed = with_open_braces_closed_as<EcmaScriptNestingLexer>(text);
          if (closed.size() != text.size()) {
            chars = decode_utf8_lenient(closed);
            tokens = lex_ecmascript_nesting(chars);
          }
        }
        const std::string_view measured = closed.empty() ? text : std::string_view(closed);
        const bool renamed = name_member_keywords_for_nesting(tokens, chars);
        if (auto scanned = scan_nesting_tokens<EcmaScriptNestingTokens>(nesting_tokens_from(tokens))) {
          return std::move(*scanned);
        }
        if (!renamed) return (*grammar)(path, measured);
        return (*grammar)(path, with_keywords_respelled(measured, tokens));
      }});
}

const NestedComplexityParserRegistration ecmascript_nesting_rows(ecmascript_extension_names(), [] {
  return ecmascript_rows_of<rc::MeasureRow<rc::NestingResult>>(closed_nesting_parser());
});

// The assertion groups of one test function: each run of consecutive assertion statements
// becomes one group, each statement's text without whitespace, further cut at every ";".
using EcmaScriptRepeatedAssertions =
    AssertionRuns<generated::EcmaScriptConsecutiveAssertionsBaseListener,
                  generated::EcmaScriptConsecutiveAssertionsParser, RunForm::split_statements>;
using AssertionScopeParser = PredictingParser<generated::EcmaScriptConsecutiveAssertionsParser, TypedClosureSimulator>;

std::vector<AssertionParserRow> ecmascript_assertion_rows_for_all() {
  const auto parser = make_assertion_parser(
      "ecmascript-consecutive-assertions",
      parser_spec<EcmaScriptAssertionLexer, AssertionScopeParser, EcmaScriptRepeatedAssertions>(
          [](AssertionScopeParser& p) { return p.singlefunctionscope(); }));
  std::vector<AssertionParserRow> rows;
  for (const auto& e : kEcmaScriptExtensions) {
    rows.push_back({std::string(e.extension), std::string(e.language), parser});
  }
  return rows;
}

const AssertionParserRegistration ecmascript_assertion_rows(ecmascript_extension_names(),
                                                            ecmascript_assertion_rows_for_all);

}  // namespace

}  // namespace hotspots_lumora::languages
