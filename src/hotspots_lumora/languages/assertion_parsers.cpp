/*
 * Keeps the assertion parsers by file extension and cuts assertion text into groups. Static
 * initialisers add rows to a shared registry; the first lookup or listing copies them into a
 * constant map and closes the registry. The group forms below are stateless and build on the two
 * text helpers, which listeners combine as their grammar needs.
 */
#include "hotspots_lumora/languages/assertion_parsers.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "hotspots_lumora/languages/parser.hpp"

namespace hotspots_lumora::languages {

namespace {

struct Registry {
  std::vector<AssertionParserRow> rows;
  bool frozen = false;
};

// A function-local static is built on first use, so registrations from other source files work
// whatever order their initialisers run in.
Registry& registry() {
  static Registry r;
  return r;
}

const std::unordered_map<std::string, AssertionParserPtr>& table() {
  static const auto t = [] {
    auto& reg = registry();
    // Set before the rows are copied: a row added later would never reach the map, so the
    // constructor throws instead.
    reg.frozen = true;
    std::unordered_map<std::string, AssertionParserPtr> out;
    for (const auto& row : reg.rows) out.emplace(row.extension, row.parser);
    return out;
  }();
  return t;
}

}  // namespace

AssertionParserRegistration::AssertionParserRegistration(std::vector<AssertionParserRow> rows) {
  auto& reg = registry();
  if (reg.frozen) throw std::logic_error("Assertion parser rows registered after the table was built");
  // Rows join one at a time, so a duplicate within the same call is caught too; those before it
  // stay registered.
  for (auto& row : rows) {
    for (const auto& existing : reg.rows)
      if (existing.extension == row.extension)
        throw std::logic_error("Assertion parser row registered twice: " + row.extension);
    reg.rows.push_back(std::move(row));
  }
}

const AssertionParser* find_assertion_parser(std::string_view extension) {
  const auto& t = table();
  const auto it = t.find(std::string(extension));
  // The map is never changed once built, so the pointer stays good for as long as the table lives.
  return it == t.end() ? nullptr : it->second.get();
}

bool supports_assertions(std::string_view file_path) { return find_assertion_parser(extension_of(file_path)) != nullptr; }

std::vector<std::string> assertion_parser_extensions() {
  std::vector<std::string> out;
  for (const auto& [ext, parser] : table()) out.push_back(ext);
  // The map's order is unspecified; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

std::string without_whitespace(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') out.push_back(c);
  return out;
}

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
    start = at + 1;
  }
  // A text without any separator stays one piece, even when empty.
  if (pieces.size() > 1)
    while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  // "a;;b;" gives "a", "", "b"; ";;" gives no pieces at all, while "" gives one empty piece.
  return pieces;
}

AssertionGroup block_form_group(std::string_view block_text) {
  // Whitespace goes first, so a line break after the last ";" cannot survive as a piece of its
  // own.
  return split_dropping_trailing_empty(without_whitespace(block_text), ';');
}

AssertionGroup line_form_group(std::string_view block_text) { return split_dropping_trailing_empty(block_text, '\n'); }

AssertionGroup statement_form_group(const std::vector<std::string>& statement_texts, bool split) {
  AssertionGroup group;
  for (const auto& text : statement_texts) {
    std::string bare = without_whitespace(text);
    if (!split) {
      group.push_back(std::move(bare));
      continue;
    }
    // "a; b;" adds "a" and "b" here, but the single string "a;b;" without split.
    for (auto& piece : split_dropping_trailing_empty(bare, ';')) group.push_back(std::move(piece));
  }
  return group;
}

}  // namespace hotspots_lumora::languages
