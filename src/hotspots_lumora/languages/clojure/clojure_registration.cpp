// The table rows of Clojure: the three extensions share one parse function. A scan starts a
// file: the function measures' readings another file kept and never took are dropped. The
// scan reads the functions off the tokens where it can (clojure_token_scan.hpp), and has the
// grammar read the top-level forms it cannot settle, or the whole text.

#include <memory>

#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/clojure/clojure_token_scan.hpp"
#include "hotspots_lumora/languages/clojure/clojure_top_level_elements_listener.hpp"
#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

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
          timings->lex_ns += diagnostics::monotonic_ns() - t0 - forms.parse_ns - forms.walk_ns;
          timings->parse_ns += forms.parse_ns;
          timings->walk_ns += forms.walk_ns;
          timings->full_pass = timings->full_pass || forms.full_pass;
          timings->unbalanced = timings->unbalanced || !balanced || forms.unbalanced;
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
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  const std::u32string chars = decode_utf8_lenient(text);
  const std::vector<LexedToken> tokens = lex_clojure(chars);
  check_token_nesting(chars, tokens, nullptr, kMaxBracketNesting);
  const ClojureFormReader read_form = [path, timings](std::string_view form) {
    ParseTimings own;
    ParsedFunctions functions = grammar_scan()->parse(path, form, &own);
    if (timings != nullptr) {
      timings->lex_ns += own.lex_ns;
      timings->parse_ns += own.parse_ns;
      timings->walk_ns += own.walk_ns;
      timings->full_pass = timings->full_pass || own.full_pass;
      timings->unbalanced = timings->unbalanced || own.unbalanced;
    }
    return functions;
  };
  return clojure_token_scan(chars, tokens, &read_form, balanced, grammar_forms);
}

ParsedFunctions clojure_grammar_scan(std::string_view path, std::string_view text, ParseTimings* timings) {
  return grammar_scan()->parse(path, text, timings);
}

}  // namespace hotspots_lumora::languages
