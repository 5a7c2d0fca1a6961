// The table rows of Clojure, one registration object per table.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_listeners.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/interruption_check.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

// The table rows of Clojure: the three extensions share one parse function. A scan starts a
// file: the function measures' readings another file kept and never took are dropped. The
// scan reads the functions off the tokens where it can (clojure_token_scan.hpp), and has the
// grammar read the top-level forms it cannot settle, or the whole text.
namespace {

const ParseFunctionPtr& grammar_scan() {
  static const ParseFunctionPtr scan = make_function_scan(
      "clojure-functions",
      parser_spec<ClojureScanLexer, ClojureParser, ClojureTopLevelElementsListener>(
          [](ClojureParser& p) { return p.translationunit(); }));
  return scan;
}

ParseFunctionPtr clojure_parser() {
  static const ParseFunctionPtr parser = std::make_shared<const ParseFunction>(ParseFunction{
      grammar_scan()->id,
      [](std::string_view path, std::string_view text, ParseTimings* timings) {
        KeptClojureReadings::clear();
        const std::int64_t t0 = timings != nullptr ? diagnostics::monotonic_ns() : 0;
        bool balanced = true;
        ParseTimings forms;
        std::optional<ParsedFunctions> functions = clojure_token_scan(text, &balanced, nullptr, path, &forms);
        if (!functions) return grammar_scan()->parse(path, text, timings);
        if (timings != nullptr) {
          // The forms' parses are counted as parses, the rest of the scan as lexing.
          forms.lex_ns = diagnostics::monotonic_ns() - t0 - forms.parse_ns - forms.walk_ns;
          forms.unbalanced = forms.unbalanced || !balanced;
          add_piece_timings(timings, forms);
        }
        return std::move(*functions);
      },
      grammar_scan()->member_rescan});
  return parser;
}

const ParserRegistration clojure_rows({".clj", ".cljs", ".cljc"}, [] {
  return ParserRegistration::Rows{
    {".clj", "Clojure", 22, clojure_parser()},
    {".cljs", "Clojure", 23, clojure_parser()},
    {".cljc", "Clojure", 24, clojure_parser()},
}; });

}  // namespace

std::optional<ParsedFunctions> clojure_token_scan(std::string_view text, bool* balanced, std::size_t* grammar_forms,
                                                  std::string_view path, ParseTimings* timings) {
  // Answers a cancelled review as the parse's lock would.
  throw_if_interrupted();
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> tokens = lex_clojure(chars);
  check_token_nesting(chars, tokens, nullptr, kMaxBracketNesting);
  const ClojureFormReader read_form = [path, timings](std::string_view form) {
    ParseTimings own;
    ParsedFunctions functions = grammar_scan()->parse(path, form, &own);
    add_piece_timings(timings, own);
    return functions;
  };
  return clojure_token_scan(chars, tokens, &read_form, balanced, grammar_forms);
}

ParsedFunctions clojure_grammar_scan(std::string_view path, std::string_view text, ParseTimings* timings) {
  return grammar_scan()->parse(path, text, timings);
}

namespace {

// The Clojure rows of the complexity, nesting and argument tables: complexity forms, nesting
// and arguments read from the Clojure grammar's tree of the function's text, parsed from
// `translationunit` in the one parse the three share (clojure_function_measures.hpp).
const FunctionMeasureRows clojure_measure_rows({".clj", ".cljc", ".cljs"}, &clojure_measure_parsers);

// The assertion parser rows of Clojure: the Clojure grammar from `test_specific_scope`, counted
// in one pass over the hand-written lexer's tokens.
//
// The groups are ClojureRepeatedAssertions' (clojure_listeners.hpp), an assertion an (is ...) form
// holding at least one token. The lexer leaves only parentheses that pair, and the grammar reads
// any such sequence: a form starting "(" and "is" with a token before its closing parenthesis is a
// statement, the statements right after it continue its run, and every other token stands alone (so
// runs are found at any depth, but not inside a statement). The pass gives the groups the parse
// gives, without a tree; a body the lexing of which might nest too deep is left to the grammar.
// Interruption is answered as the parse's first rule answers it.
using P = generated::ClojureNamedElementsParser;

// The runs of (is ...) forms of `body`.
AssertionGroups is_form_runs(std::string_view body) {
  if (body.find("is") == std::string_view::npos) return AssertionGroups{};
  const std::u32string chars = decode_utf8_lenient(body);
  const std::vector<LexedToken> tokens = lex_clojure(chars);
  const std::size_t n = tokens.size() - 1;  // EOF last
  // The closing parenthesis of each opening one: the lexer leaves only parentheses that pair.
  std::vector<std::size_t> close(n, 0);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    if (tokens[i].type == P::LeftParen) {
      open.push_back(i);
    } else if (tokens[i].type == P::RightParen) {
      close[open.back()] = i;
      open.pop_back();
    }
  }
  const auto statement_at = [&](std::size_t i) {
    return i + 1 < n && tokens[i].type == P::LeftParen && tokens[i + 1].type == P::IS && close[i] > i + 2;
  };
  AssertionGroups groups;
  for (std::size_t i = 0; i < n;) {
    if (!statement_at(i)) {
      ++i;
      continue;
    }
    std::vector<std::string> statements;
    while (statement_at(i)) {
      std::string text;
      for (std::size_t k = i; k <= close[i]; ++k)
        append_utf8_span(chars.substr(tokens[k].start, tokens[k].stop + 1 - tokens[k].start), text);
      statements.push_back(std::move(text));
      i = close[i] + 1;
    }
    groups.push_back(statement_form_group(statements));
  }
  return groups;
}

AssertionParserPtr clojure_assertion_parser() {
  static const auto parsed = make_assertion_parser(
      "clojure-test-code",
      parser_spec<ClojureScanLexer, ClojureParser, ClojureRepeatedAssertions>(
          [](ClojureParser& p) { return p.test_specific_scope(); }));
  static const auto parser = std::make_shared<const AssertionParser>(AssertionParser{
      parsed->id, [](std::string_view path, std::string_view body) {
        if (bracket_nesting_within(body)) {
          throw_if_interrupted();
          return is_form_runs(body);
        }
        return parsed->parse(path, body);
      }});
  return parser;
}

const AssertionParserRegistration clojure_assertion_rows({".clj", ".cljc", ".cljs"}, [] {
  return AssertionParserRegistration::Rows{
    {".clj", "Clojure", clojure_assertion_parser()},
    {".cljc", "Clojure", clojure_assertion_parser()},
    {".cljs", "Clojure", clojure_assertion_parser()},
}; });

}  // namespace

}  // namespace hotspots_lumora::languages
