/*
 * Divides what a scan found in a whole text among the pieces the text is cut into, and adds a
 * piece's findings back to a text's lists. Between the two, lines count from the piece's own first
 * line as 1, so findings fit wherever the same piece stands. A piece's key and text are cut by the
 * same character offsets, and the weight is a size in bytes for a bounded store. No function here
 * keeps state between calls.
 */
#include "hotspots_lumora/languages/kept_pieces.hpp"

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

std::size_t findings_weight(const PieceFindings& findings) {
  // Strings count by capacity, the memory they hold, not by length.
  std::size_t weight = sizeof(PieceFindings) + 64;
  for (const ParsedFunctions* functions : {&findings.functions, &findings.cohesion_functions}) {
    for (const auto& fn : *functions) weight += sizeof(ParsedFunction) + fn.name.capacity() + fn.body.capacity();
  }
  for (const auto& field : findings.fields) weight += sizeof(field) + field.capacity();
  return weight;
}

std::optional<std::vector<PieceFindings>> share_among_pieces(const std::vector<PieceLines>& pieces,
                                                             const ParsedFunctions& functions,
                                                             const recommendations::cohesion::CohesionProperties& cohesion,
                                                             const std::vector<int>& field_lines) {
  // The two field lists run in parallel: field_lines[f] is the line of cohesion.fields[f].
  if (pieces.empty() || field_lines.size() != cohesion.fields.size()) return std::nullopt;
  // The piece holding `line`: pieces are ordered, and a line between or around them is none's.
  std::size_t cursor = 0;
  const auto piece_of = [&](int line) -> std::optional<std::size_t> {
    if (line < pieces.front().first_line || line > pieces.back().last_line) return std::nullopt;
    while (pieces[cursor].last_line < line) ++cursor;
    while (pieces[cursor].first_line > line) --cursor;
    if (line < pieces[cursor].first_line || line > pieces[cursor].last_line) return std::nullopt;
    return cursor;
  };
  std::vector<PieceFindings> shared(pieces.size());
  const auto share = [&](const ParsedFunctions& found, ParsedFunctions PieceFindings::*into) {
    cursor = 0;
    for (const auto& fn : found) {
      const std::optional<std::size_t> p = piece_of(fn.start_line);
      // One function outside the pieces, or running past its piece's end, refuses the whole
      // sharing.
      if (!p || fn.end_line > pieces[*p].last_line) return false;
      ParsedFunctions& list = shared[*p].*into;
      list.push_back(fn);
      move_piece_lines(list.back(), 1 - pieces[*p].first_line);
    }
    return true;
  };
  if (!share(functions, &PieceFindings::functions) || !share(cohesion.functions, &PieceFindings::cohesion_functions))
    return std::nullopt;
  cursor = 0;
  for (std::size_t f = 0; f < field_lines.size(); ++f) {
    const std::optional<std::size_t> p = piece_of(field_lines[f]);
    if (!p) return std::nullopt;
    shared[*p].fields.push_back(cohesion.fields[f]);
  }
  return shared;
}

void add_piece_findings(const PieceFindings& findings, int first_line, ParsedFunctions& functions,
                        recommendations::cohesion::CohesionProperties& cohesion) {
  const int by = first_line - 1;
  for (const auto& fn : findings.functions) {
    functions.push_back(fn);
    move_piece_lines(functions.back(), by);
  }
  for (const auto& fn : findings.cohesion_functions) {
    cohesion.functions.push_back(fn);
    move_piece_lines(cohesion.functions.back(), by);
  }
  cohesion.fields.insert(cohesion.fields.end(), findings.fields.begin(), findings.fields.end());
}

TextKey piece_key(std::string_view text, std::u32string_view chars, std::size_t begin, std::size_t end) {
  // Equal sizes are taken as one byte to a character, so character offsets cut the bytes too.
  if (text.size() == chars.size()) return text_key(text.substr(begin, end - begin));
  const std::u32string_view own = chars.substr(begin, end - begin);
  TextKey key = text_key(std::string_view(reinterpret_cast<const char*>(own.data()), own.size() * sizeof(char32_t)));
  // Sets this hash apart from the one the same bytes would get as plain text.
  key.hash ^= 0x9E3779B97F4A7C15ULL;
  return key;
}

std::string piece_text(std::string_view text, std::u32string_view chars, std::size_t begin, std::size_t end) {
  if (chars.size() == text.size()) return std::string(text.substr(begin, end - begin));
  return antlrcpp::utf32_to_utf8(std::u32string(chars.substr(begin, end - begin)));
}

}  // namespace hotspots_lumora::languages
