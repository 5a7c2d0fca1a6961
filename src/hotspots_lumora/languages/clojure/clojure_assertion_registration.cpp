// The assertion parser rows of Clojure: the Clojure grammar from `test_specific_scope`, counted
// in one pass over the hand-written lexer's tokens.
//
// An assertion is an (is ...) form holding at least one token; a run of them with nothing
// between is one group, one string per form (its tokens' texts joined, whitespace dropped).
// The lexer leaves only parentheses that pair, and the grammar reads any such sequence: a
// form starting "(" and "is" with a token before its closing parenthesis is a statement, the
// statements right after it continue its run, and every other token stands alone (so runs are
// found at any depth, but not inside a statement). The pass gives the groups the parse gives,
// without a tree; a body the lexing of which might nest too deep, or whose parentheses do not
// pair, is left to the grammar. Interruption is answered as the parse's first rule answers it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "ClojureNamedElementsParser.h"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/clojure/clojure_repeated_assertions.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ClojureNamedElementsParser;

// The runs of (is ...) forms of `body`; nothing where its parentheses do not pair.
std::optional<AssertionGroups> is_form_runs(std::string_view body) {
  if (body.find("is") == std::string_view::npos) return AssertionGroups{};
  const std::u32string chars = decode_utf8_lenient(body);
  const std::vector<LexedToken> tokens = lex_clojure(chars);
  const std::size_t n = tokens.size() - 1;  // EOF last
  // The closing parenthesis of each opening one.
  std::vector<std::size_t> close(n, 0);
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < n; ++i) {
    if (tokens[i].type == P::LeftParen) {
      open.push_back(i);
    } else if (tokens[i].type == P::RightParen) {
      if (open.empty()) return std::nullopt;
      close[open.back()] = i;
      open.pop_back();
    }
  }
  if (!open.empty()) return std::nullopt;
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
        for (std::size_t c = tokens[k].start; c <= tokens[k].stop; ++c) veltarion::util::append_utf8(text, chars[c]);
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
          if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
          if (std::optional<AssertionGroups> groups = is_form_runs(body)) return std::move(*groups);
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
