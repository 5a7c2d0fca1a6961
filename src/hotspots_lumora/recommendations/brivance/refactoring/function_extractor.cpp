/*
 * Parses a file into functions and picks those that hold given lines, adding highlight columns
 * and, for line lookups, the active code size. The entry points go through parse, then either
 * find_fn_enclosing or with_column_metadata. No state is kept, so each call parses the text again.
 */
#include "hotspots_lumora/recommendations/brivance/refactoring/function_extractor.hpp"

#include <set>
#include <utility>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "hotspots_lumora/recommendations/module_code_properties.hpp"
#include "tidemark/complexity/loco.hpp"

namespace hotspots_lumora::recommendations::brivance::refactoring {

namespace {

using languages::ParsedFunctions;

// A fixed ASCII set; std::isspace would depend on the locale and is undefined for negative char
// values.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

ParsedFunctions parse(std::string_view file_path, std::string_view text) {
  const ParsedFunctions fns = languages::parse_function_statistics(file_path, text);
  // Columns and size are worked out from these re-cut bodies, so callers should not pass on the
  // raw parse result.
  return parsed_fn_to_newline_preserving(text, fns);
}

EnclosingFunction with_column_metadata(const languages::ParsedFunction& fn) {
  return {fn, start_column_for(fn.body), end_column_for(fn.body), std::nullopt};
}

}  // namespace

std::optional<EnclosingFunction> find_fn_enclosing(std::int64_t line, const tidemark::complexity::LanguageRule& rule,
                                                   const ParsedFunctions& fns) {
  const languages::ParsedFunction* winner = nullptr;
  for (const auto& f : fns) {
    if (f.start_line <= line && f.end_line >= line) winner = &f;
  }
  if (winner == nullptr) return std::nullopt;
  EnclosingFunction out = with_column_metadata(*winner);
  out.active_code_size = module_code_properties::code_by_loco(rule, lf_lines(winner->body));
  return out;
}

std::int64_t start_column_for(std::string_view body) {
  std::size_t n = 0;
  while (n < body.size() && is_space(body[n])) ++n;
  // Two leading blanks give column 3. Columns count bytes, not characters.
  return static_cast<std::int64_t>(n) + 1;
}

std::int64_t end_column_for(std::string_view body) {
  const auto lines = lf_lines(body);
  if (lines.empty()) return 1;
  std::string_view last = lines.back();
  while (!last.empty() && is_space(last.back())) last.remove_suffix(1);
  // A last line of two blanks and "}" gives 4.
  return static_cast<std::int64_t>(last.size()) + 1;
}

std::vector<EnclosingFunction> line_numbers_to_enclosing_functions(std::string_view file_path, std::string_view text,
                                                                   const std::vector<std::int64_t>& line_numbers) {
  const ParsedFunctions fns = parse(file_path, text);
  const auto rule = tidemark::complexity::language_rules_for(file_path);
  std::set<std::int64_t> seen_lines;
  std::vector<EnclosingFunction> out;
  for (const auto line : line_numbers) {
    // A repeated line number skips the search.
    if (!seen_lines.insert(line).second) continue;
    auto found = find_fn_enclosing(line, *rule, fns);
    if (!found) continue;
    bool repeated = false;
    for (const auto& f : out) repeated = repeated || f == *found;
    if (!repeated) out.push_back(std::move(*found));
  }
  return out;
}

std::optional<EnclosingFunction> line_number_to_enclosing_function(std::string_view file_path, std::string_view text,
                                                                   std::int64_t line_number) {
  const auto rule = tidemark::complexity::language_rules_for(file_path);
  return find_fn_enclosing(line_number, *rule, parse(file_path, text));
}

std::vector<EnclosingFunction> all(std::string_view file_path, std::string_view text) {
  std::vector<EnclosingFunction> out;
  for (const auto& f : parse(file_path, text)) out.push_back(with_column_metadata(f));
  return out;
}

}  // namespace hotspots_lumora::recommendations::brivance::refactoring
