#include "hotspots_lumora/languages/scans/kept_pieces.hpp"

#include "hotspots_lumora/languages/scans/piece_scan.hpp"

#include <algorithm>
#include <utility>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages {

std::size_t findings_weight(const PieceFindings& findings) {
  std::size_t weight = sizeof(PieceFindings) + 64;
  for (const ParsedFunctions* functions : {&findings.functions, &findings.cohesion_functions}) {
    for (const auto& fn : *functions) weight += sizeof(ParsedFunction) + fn.name.capacity() + fn.body.capacity();
  }
  for (const auto& field : findings.fields) weight += sizeof(field) + field.capacity();
  return weight;
}

std::optional<std::vector<PieceFindings>> share_among_pieces(const std::vector<TextPiece>& pieces,
                                                             const ParsedFunctions& functions,
                                                             const recommendations::cohesion::CohesionProperties& cohesion,
                                                             const std::vector<int>& field_lines) {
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
  if (text.size() == chars.size()) return text_key(text.substr(begin, end - begin));
  const std::u32string_view own = chars.substr(begin, end - begin);
  TextKey key = text_key(std::string_view(reinterpret_cast<const char*>(own.data()), own.size() * sizeof(char32_t)));
  key.hash ^= 0x9E3779B97F4A7C15ULL;
  return key;
}

std::string piece_text(std::string_view text, std::u32string_view chars, std::size_t begin, std::size_t end) {
  if (chars.size() == text.size()) return std::string(text.substr(begin, end - begin));
  return antlrcpp::utf32_to_utf8(std::u32string(chars.substr(begin, end - begin)));
}

std::uint64_t tokens_digest(const std::vector<LexedToken>& tokens, std::size_t first, std::size_t end,
                            std::size_t begin) {
  std::uint64_t h = 0xCBF29CE484222325ULL ^ (end - first);
  for (std::size_t i = first; i < end; ++i) {
    // A token's start, length and kind: a piece of fewer than 2^32 characters, tokens shorter
    // than 2^24 and of fewer than 256 kinds tell them apart; the digest mixes in the rest.
    const std::uint64_t start = tokens[i].start - begin;
    const std::uint64_t length = tokens[i].stop - tokens[i].start;
    h ^= (start << 32) ^ (length << 8) ^ tokens[i].type;
    h *= 0x9E3779B97F4A7C15ULL;
    h ^= h >> 31;
  }
  return h;
}

namespace {

struct HandedLexing {
  std::u32string_view chars;
  const std::vector<LexedToken>* tokens = nullptr;
};
thread_local HandedLexing t_handed;

// Where the line of the last token ending before `from` ends, where nothing but blanks and a
// line comment stand after that token on it: its line break (the carriage return of a carriage
// return and line feed), or the text's end; nothing where a block comment or any other
// character stands there.
std::optional<std::size_t> clean_line_end(std::u32string_view chars, std::size_t from, std::u32string_view comment) {
  std::size_t p = from;
  while (p < chars.size() && (chars[p] == U' ' || chars[p] == U'\t')) ++p;
  if (chars.substr(p, comment.size()) == comment) {
    while (p < chars.size() && chars[p] != U'\n' && chars[p] != U'\r') ++p;
  }
  if (p == chars.size() || chars[p] == U'\n') return p;
  if (chars[p] == U'\r' && p + 1 < chars.size() && chars[p + 1] == U'\n') return p;
  return std::nullopt;
}

}  // namespace

void hand_lexing(std::u32string_view chars, const std::vector<LexedToken>* tokens) { t_handed = {chars, tokens}; }

std::optional<std::vector<LexedToken>> take_handed_lexing(std::u32string_view chars) {
  const HandedLexing handed = std::exchange(t_handed, HandedLexing{});
  if (handed.tokens != nullptr && handed.chars.size() == chars.size() &&
      std::equal(handed.chars.begin(), handed.chars.end(), chars.begin()))
    return *handed.tokens;
  return std::nullopt;
}

std::vector<TextPiece> pieces_at(std::u32string_view chars, const std::vector<LexedToken>& tokens,
                                 const std::vector<std::pair<std::size_t, std::size_t>>& cuts,
                                 std::u32string_view comment) {
  if (cuts.size() < 2 || tokens.empty()) return {};
  const std::size_t last = tokens.size() - 1;
  std::vector<TextPiece> pieces;
  for (std::size_t c = 0; c < cuts.size();) {
    const auto [first, begin] = cuts[c];
    std::size_t next = c + 1;
    std::size_t end = chars.size();
    // A piece whose last line holds more than blanks and a comment after its last token runs
    // on into the next; the last runs to the text's end where its own line does not end so.
    for (;; ++next) {
      const std::size_t until = next < cuts.size() ? cuts[next].first : last;
      if (const auto line_end = clean_line_end(chars, tokens[until - 1].stop + 1, comment)) {
        end = *line_end;
        break;
      }
      if (next >= cuts.size()) break;
    }
    const std::size_t until = next < cuts.size() ? cuts[next].first : last;
    // The last line: the last token's, and those its text and what follows it in the piece
    // run over (a string's lines, the blank lines before a text's end).
    const LexedToken& last_token = tokens[until - 1];
    const int last_line = last_token.line + static_cast<int>(std::count(
                                                chars.begin() + static_cast<std::ptrdiff_t>(last_token.start),
                                                chars.begin() + static_cast<std::ptrdiff_t>(end), U'\n'));
    pieces.push_back({begin, end, c == 0 ? 1 : tokens[first].line, last_line, first, until});
    c = next;
  }
  if (pieces.size() < 2) return {};
  return pieces;
}

}  // namespace hotspots_lumora::languages
