#pragma once

// The parse entry: a file's path and text in, its parsed functions out.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "tidemark/mining/file_patterns.hpp"
#include "veltarion/util/call_stack.hpp"

namespace hotspots_lumora::languages {

// A parse function of the function scan: path (for diagnostics) and text to parsed functions.
struct ParseFunction {
  // Names the grammar and listener; keeps memo entries of different parsers apart.
  std::string id;
  std::function<ParsedFunctions(std::string_view file_path, std::string_view text, ParseTimings* timings)> parse;
  // Where the scan can read one function alone: a text edited inside one function of the
  // path's last scan is then answered by reading that function again (member_rescan.hpp).
  std::optional<MemberRescan> member_rescan;
};

using ParseFunctionPtr = std::shared_ptr<const ParseFunction>;

// The function-scan parse function of one grammar.
template <class Spec>
ParseFunctionPtr make_function_scan(std::string id, Spec grammar, std::optional<MemberRescan> member_rescan = {}) {
  return std::make_shared<const ParseFunction>(ParseFunction{
      std::move(id),
      [grammar = std::move(grammar)](std::string_view path, std::string_view text, ParseTimings* timings) {
        return run_parse(
            grammar, [](auto& listener) { return to_parsed_functions(listener); }, path, text, timings);
      },
      std::move(member_rescan)});
}

// How `Lexer`'s scan reads one function alone (member_rescan.hpp).
template <class Lexer>
MemberRescan member_rescan_with(std::string opener, std::string closer) {
  struct Lexing {
    static std::vector<RescanToken> all(std::string_view text) {
      LenientInputStream chars(text);
      Lexer lexer(&chars);
      lexer.removeErrorListeners();
      std::vector<RescanToken> tokens;
      for (auto t = lexer.nextToken(); t->getType() != antlr4::Token::EOF; t = lexer.nextToken()) {
        tokens.push_back({t->getType(), t->getChannel(), static_cast<std::size_t>(t->getStartIndex()),
                          static_cast<std::size_t>(t->getStopIndex())});
      }
      return tokens;
    }
  };
  return {std::move(opener), std::move(closer),
          [](std::string_view text) { return remembered_tokens(&Lexing::all, text); }};
}

// One row of the language parser table. `order` is the row's place in the table's listing.
struct ParserRow {
  std::string extension;  // lower case, with its leading "."
  std::string language;
  int order = 0;
  ParseFunctionPtr parse_function;
};

// A language's registration of its rows, from a static initialiser of its own library: whole, or
// by their extensions and a function that builds them at the first lookup of one of those. The
// table is frozen at its first use; registering after that is a programming error.
class ParserRegistration {
 public:
  using Rows = std::vector<ParserRow>;
  explicit ParserRegistration(Rows rows);
  ParserRegistration(std::vector<std::string> extensions, std::function<Rows()> build);
};

// The table, in row order.
const std::vector<ParserRow>& parser_rows();
const ParserRow* find_parser_row(std::string_view extension);

// The lower-cased text from the last "." of the path to its end, or "" without a ".".
using tidemark::mining::extension_of;

// The model version whose change invalidates stored parse results of a language.
using ModelVersion = recommendations::brivance::BrivanceVersion;

// The memo key of one parse: the parse function, the model version, and a 64-bit hash of the
// text with its length.
struct ParseMemoKey {
  std::string parse_function_id;
  ModelVersion version;
  std::uint64_t content_hash = 0;
  std::size_t length = 0;
  bool operator==(const ParseMemoKey&) const = default;
};
ParseMemoKey parse_memo_key(const ParseFunction& parse_function, std::string_view file_path, std::string_view text);
// The key as the memo layer stores it: [parser id, model version, hash, length].
veltarion::util::Value memo_key_value(const ParseMemoKey& key);

// The unsupported-extension error; its message lists every supported extension.
class UnsupportedFileExtension : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

// A parse function whose result breaks the parsed-function rules.
class UnexpectedParserResult : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  explicit UnexpectedParserResult(nlohmann::ordered_json explanation)
      : std::runtime_error("Unexpected parser result"), explanation_(std::move(explanation)) {}
  const nlohmann::ordered_json& explanation() const { return explanation_; }

 private:
  nlohmann::ordered_json explanation_;
};

// Throws UnsupportedFileExtension, ParseException ("Lumora function statistics failed to
// parse <path>") or Interrupted.
ParsedFunctions parse_function_statistics(std::string_view file_path, std::string_view input);

// The same through a given parse function (the memoised step of the entry).
ParsedFunctions parse_with(const ParseFunction& parse_function, std::string_view file_path, std::string_view input);

std::vector<std::string> supported_parsers();
bool supports_file_type(std::string_view file_path);

}  // namespace hotspots_lumora::languages
