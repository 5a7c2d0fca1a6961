/*
 * Keeps one process-wide table of assertion parsers that registrations fill and lookups by file
 * extension read, and cuts assertion text into groups of strings. Registrations must precede the
 * first lookup. The group forms share one splitter and differ in whether whitespace goes first.
 */
#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/registered_rows.hpp"

namespace hotspots_lumora::languages {

namespace {

// Built on the first call, so static initialisers of other libraries can register in whatever
// order they run.
recommendations::LazyRows<AssertionParserRow>& registry() {
  // Never destroyed (registered_rows.hpp).
  static auto* r = new recommendations::LazyRows<AssertionParserRow>("Assertion parser");
  return *r;
}

}  // namespace

AssertionParserRegistration::AssertionParserRegistration(std::vector<AssertionParserRow> rows) {
  registry().add(std::move(rows));
}

AssertionParserRegistration::AssertionParserRegistration(std::vector<std::string> extensions,
                                                         std::function<Rows()> build) {
  registry().add(std::move(extensions), std::move(build));
}

const AssertionParser* find_assertion_parser(std::string_view extension) {
  const AssertionParserRow* row = registry().find(extension);
  // The row keeps ownership; callers only borrow the pointer.
  return row == nullptr ? nullptr : row->parser.get();
}

bool supports_assertions(std::string_view file_path) { return find_assertion_parser(extension_of(file_path)) != nullptr; }

std::vector<std::string> assertion_parser_extensions() { return registry().extensions(); }

std::string without_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Only ASCII bytes are compared, so multi-byte UTF-8 characters stay whole.
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') out.push_back(c);
  return out;
}

// With ';', "a;;b;;" gives "a", "", "b"; ";" alone gives no pieces, while "" gives one empty
// piece.
std::vector<std::string> split_dropping_trailing_empty(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, at - start));
    // After a separator at the very end, `start` equals the size, which `substr` still accepts,
    // yielding an empty piece.
    start = at + 1;
  }
  // A text without any separator stays one piece, even when empty.
  if (pieces.size() > 1)
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

// Whitespace goes first, so in "a; \n" nothing follows the last ';' and the group is just "a".
AssertionGroup block_form_group(std::string_view block_text) {
  return split_dropping_trailing_empty(without_whitespace(block_text), ';');
}

AssertionGroup line_form_group(std::string_view block_text) { return split_dropping_trailing_empty(block_text, '\n'); }

// Unsplit, "f(a);" keeps its ';'; split, it becomes "f(a)".
AssertionGroup statement_form_group(const std::vector<std::string>& statement_texts, bool split) {
  AssertionGroup group;
  for (const auto& text : statement_texts) {
    std::string bare = without_whitespace(text);
    if (!split) {
      group.push_back(std::move(bare));
      continue;
    }
    for (auto& piece : split_dropping_trailing_empty(bare, ';')) group.push_back(std::move(piece));
  }
  return group;
}

}  // namespace hotspots_lumora::languages
