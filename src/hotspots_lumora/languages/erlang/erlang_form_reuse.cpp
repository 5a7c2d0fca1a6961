#include "hotspots_lumora/languages/erlang/erlang_form_reuse.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"
#include "hotspots_lumora/languages/erlang/erlang_predictions.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"
#include "hotspots_lumora/languages/scans/kept_readings.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

// The cutting follows the lexer's rules for what runs over a line break (strings, quoted
// atoms, characters, a sigil's string) and what is dropped with the character after it; a
// cut it makes where the lexer would be inside a token is caught by the checks on the forms.
class PieceCutter {
 public:
  explicit PieceCutter(std::string_view text) : text_(text), n_(text.size()) {}

  // The next piece of the text, or false at its end.
  bool next(ErlangPiece& piece) {
    while (i_ < n_) {
      const char c = text_[i_];
      switch (c) {
        case '\n':
          ++i_;
          if (after_stop_) {
            piece = {begin_, i_, first_line_, line_, tokens_, true};
            begin_ = i_;
            first_line_ = line_ + 1;
            tokens_ = false;
            after_stop_ = false;
            ++line_;
            return true;
          }
          ++line_;
          break;
        case ' ':
        case '\t':
        case '\r':
          ++i_;
          while (i_ < n_ && (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\r')) ++i_;
          break;
        case '%':
          to_line_end();
          break;
        case '#':
          // An escript's first line, which the lexer skips.
          if (i_ + 1 < n_ && text_[i_ + 1] == '!') {
            to_line_end();
            break;
          }
          token(i_ + 1);
          break;
        case '.': {
          // Runs of full stops are read as '...' and '..' first.
          std::size_t k = i_;
          while (k < n_ && text_[k] == '.') ++k;
          tokens_ = true;
          after_stop_ = (k - i_) % 3 == 1;
          i_ = k;
          break;
        }
        case '"':
          token(string_end(i_));
          break;
        case '\'':
          token(quoted_end(i_ + 1, '\''));
          break;
        case '$':
          token(character_end());
          break;
        case '~':
          token(sigil_end());
          break;
        default:
          token(i_ + 1);
          break;
      }
    }
    if (begin_ == n_) return false;
    piece = {begin_, n_, first_line_, line_, tokens_, after_stop_};
    begin_ = n_;
    return true;
  }

 private:
  // Past a token ending before `end`, and every character after it up to the next that
  // could change what the cutting knows: those only go on with the same stretch of tokens.
  void token(std::size_t end) {
    tokens_ = true;
    after_stop_ = false;
    for (std::size_t k = i_; k < end; ++k) line_ += text_[k] == '\n' ? 1 : 0;
    i_ = end;
    while (i_ < n_ && ordinary(text_[i_])) ++i_;
  }

  // Neither a line break nor a character that starts a comment, a text, a character or a
  // full stop.
  static bool ordinary(char c) {
    static constexpr auto kOrdinary = [] {
      std::array<bool, 256> table{};
      for (std::size_t k = 0; k < table.size(); ++k) table[k] = true;
      for (const char special : {'\n', '%', '#', '.', '"', '\'', '$', '~'})
        table[static_cast<unsigned char>(special)] = false;
      return table;
    }();
    return kOrdinary[static_cast<unsigned char>(c)];
  }

  void to_line_end() {
    while (i_ < n_ && text_[i_] != '\n' && text_[i_] != '\r') ++i_;
  }

  static bool line_break(char c) { return c == '\n' || c == '\r'; }

  // Past the quote that closes a body starting at `i` (a backslash escapes any one character),
  // else the end of the text: the lexer drops an unclosed one with all after it.
  std::size_t quoted_end(std::size_t i, char quote) const {
    while (i < n_) {
      const char c = text_[i];
      if (c == quote) return i + 1;
      if (c == '\\' && i + 1 >= n_) break;
      i += c == '\\' ? 2 : 1;
    }
    return n_;
  }

  // A string from its first quote at `q`: a triple-quoted text to the first triple quote after
  // it; where none closes it, the empty string of its first two quotes.
  std::size_t string_end(std::size_t q) const {
    if (text_.compare(q, 3, "\"\"\"") == 0) {
      const std::size_t close = text_.find("\"\"\"", q + 3);
      return close != std::string_view::npos ? close + 3 : q + 2;
    }
    return quoted_end(q + 1, '"');
  }

  // Past a character literal at `i_` ('$'), or what the lexer drops there.
  std::size_t character_end() const {
    const std::size_t p = i_;
    if (p + 1 >= n_) return n_;
    if (text_[p + 1] != '\\') return p + 2;  // a line break after '$' is dropped with it
    if (p + 2 >= n_) return n_;
    const char e = text_[p + 2];
    if (e == '^' && p + 3 < n_ && !line_break(text_[p + 3])) return p + 4;
    return p + 3;
  }

  // Past a sigil's string at `i_` ('~'), or the '~' and its letter dropped with the character
  // after them.
  std::size_t sigil_end() const {
    std::size_t q = i_ + 1;
    if (q < n_ && (text_[q] == 'B' || text_[q] == 'S' || text_[q] == 'b' || text_[q] == 's')) ++q;
    if (q < n_ && text_[q] == '"') return string_end(q);
    return q < n_ ? q + 1 : n_;
  }

  std::string_view text_;
  std::size_t n_;
  std::size_t i_ = 0;
  std::size_t begin_ = 0;
  int line_ = 1;
  int first_line_ = 1;
  bool tokens_ = false;
  bool after_stop_ = false;
};

}  // namespace

std::vector<ErlangPiece> erlang_pieces(std::string_view text) {
  std::vector<ErlangPiece> pieces;
  PieceCutter cutter(text);
  for (ErlangPiece piece; cutter.next(piece);) pieces.push_back(piece);
  return pieces;
}

namespace {

// What the scan found in one piece: its functions, lines counted from the piece's first, and
// the measures' readings it kept for its clauses.
struct PieceReading {
  ParsedFunctions functions;
  std::vector<ErlangKeptClause> clauses;
  std::size_t weight = 0;
};

std::size_t weight_of(const PieceReading& reading) {
  std::size_t weight = sizeof(PieceReading) + 64;
  for (const auto& fn : reading.functions) weight += sizeof(ParsedFunction) + fn.name.capacity() + fn.body.capacity();
  for (const auto& clause : reading.clauses) {
    const auto& nesting = clause.readings.nesting;
    weight += sizeof(ErlangKeptClause) + nesting.nested_complexity.capacity() +
              nesting.nesting_shape.capacity() * sizeof(nesting.nesting_shape.front()) +
              nesting.complex_conditionals.capacity() * sizeof(nesting.complex_conditionals.front()) +
              clause.readings.arguments.capacity() * (sizeof(clause.readings.arguments.front()) + 32);
  }
  return weight;
}

// Room for the forms of some hundred thousand lines: the files of a repository being reviewed
// round after round, or edited.
using PieceReadings = KeptPieces<PieceReading, std::size_t{24} << 20>;

PieceReadings& piece_readings() {
  static PieceReadings readings;
  return readings;
}

// The listener of a piece read alone: the scan of the text keeps what it read for the measures.
class PieceListener : public ErlangMeasuringFunctionListener {
 public:
  PieceListener() : ErlangMeasuringFunctionListener(PartOfAScan{}) {}
};

std::string_view piece_text(std::string_view text, const ErlangPiece& piece) {
  return text.substr(piece.begin, piece.end - piece.begin);
}

using KeptCohesionReading = KeptCohesion<cohesion::ErlangCohesionPropertiesListener>;

void keep_cohesion(std::string_view text, const ParsedFunctions& functions) {
  recommendations::cohesion::CohesionProperties properties;
  properties.functions = functions;
  KeptCohesionReading::keep(text, std::move(properties));
}

// A byte-order mark, which the lexer reads only at the start of a text: a piece holding one
// would read otherwise at any other place.
bool marked(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

// The reading of one piece parsed alone, where it parsed without repair (parse_piece_alone), its
// tokens as they are (no opener closed before the parse) and its last form ends on its last
// line; else nothing.
std::shared_ptr<const PieceReading> read_alone(std::string_view path, std::string_view text, const ErlangPiece& piece,
                                               ParseTimings& timings) {
  static const auto grammar = erlang_forms_spec<PieceListener>();
  struct Read {
    bool clean = false;
    bool ends_on_last_line = false;
    ParsedFunctions functions;
    std::vector<ErlangKeptClause> clauses;
  };
  const int last_line = piece.last_line - piece.first_line + 1;
  ParseTimings own;
  std::optional<Read> read = parse_piece_alone(
      grammar,
      [last_line](PieceListener& listener) {
        Read r;
        r.clean = listener.clean_parse();
        r.ends_on_last_line = !listener.forms().empty() && listener.forms().back().last == last_line;
        r.clauses = std::move(listener.kept_clauses());
        r.functions = to_parsed_functions(listener);
        return r;
      },
      path, piece_text(text, piece), own);
  if (!read || !read->ends_on_last_line) return nullptr;
  add_piece_timings(&timings, own);
  auto reading = std::make_shared<PieceReading>(PieceReading{std::move(read->functions), std::move(read->clauses), 0});
  reading->weight = weight_of(*reading);
  return reading;
}

std::optional<ParsedFunctions> scan_by_pieces(std::string_view path, std::string_view text, ParseTimings* timings) {
  if (marked(text)) return std::nullopt;
  std::vector<ErlangPiece> pieces;
  std::vector<TextKey> keys;
  std::vector<std::size_t> at;
  std::size_t all_bytes = 0;
  PieceCutter cutter(text);
  const auto cut_to = [&](std::size_t pieces_with_tokens) {
    for (ErlangPiece piece; at.size() < pieces_with_tokens && cutter.next(piece);) {
      pieces.push_back(piece);
      if (!piece.holds_tokens) continue;
      keys.push_back(text_key(piece_text(text, piece)));
      at.push_back(pieces.size() - 1);
      all_bytes += piece.end - piece.begin;
    }
  };
  // Its first pieces tell whether any of the text was read before: a text read for the first
  // time is cut no further (the scan of the whole of it cuts it by its forms).
  constexpr std::size_t kFirstPieces = 4;
  cut_to(kFirstPieces);
  std::vector<PieceReadings::Kept> found = piece_readings().find(keys);
  if (std::none_of(found.begin(), found.end(), [](const auto& r) { return r != nullptr; })) return std::nullopt;
  cut_to(static_cast<std::size_t>(-1));
  // One piece is the whole text; a last one that does not end at a full stop is being typed.
  if (pieces.size() < 2 || (pieces.back().holds_tokens && !pieces.back().ends_at_stop)) return std::nullopt;
  if (keys.size() > found.size()) {
    const std::vector<PieceReadings::Kept> rest =
        piece_readings().find(std::vector<TextKey>(keys.begin() + static_cast<std::ptrdiff_t>(found.size()), keys.end()));
    found.insert(found.end(), rest.begin(), rest.end());
  }
  std::size_t found_bytes = 0;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k] != nullptr) found_bytes += pieces[at[k]].end - pieces[at[k]].begin;
  }
  // A piece read alone costs a parse of its own: a text of which little was read before (a
  // file replaced by another) is read whole.
  if (found_bytes == 0 || 8 * found_bytes < all_bytes) return std::nullopt;

  // The pieces not read before first: one that cannot stand alone (the form being typed) ends
  // the attempt before anything else is done.
  ParseTimings own;
  std::vector<std::pair<TextKey, PieceReadings::Kept>> read;
  for (std::size_t k = 0; k < found.size(); ++k) {
    if (found[k] != nullptr) continue;
    found[k] = read_alone(path, text, pieces[at[k]], own);
    if (found[k] == nullptr) return std::nullopt;
    read.emplace_back(keys[k], found[k]);
  }
  // The measures' readings in the order of the text, as its whole scan keeps them (of two
  // clauses of one text the first kept is taken first).
  clear_kept_clause_readings();
  ParsedFunctions functions;
  for (std::size_t k = 0; k < found.size(); ++k) {
    const ErlangPiece& piece = pieces[at[k]];
    for (const auto& clause : found[k]->clauses) keep_clause_readings(clause.key, clause.readings);
    for (const auto& fn : found[k]->functions) {
      functions.push_back(fn);
      move_piece_lines(functions.back(), piece.first_line - 1);
    }
  }
  // Interruption is answered as the scan of the whole text would answer it.
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  if (!read.empty()) piece_readings().keep(std::move(read));
  add_piece_timings(timings, own);
  keep_cohesion(text, functions);
  return functions;
}

// The pieces of a text whose parse found `forms` (in order, none sharing a line with another
// but the one before or after it on the same line): each run of forms up to the end of a line
// that a form ends and no next one starts on, the first from the text's start (and the text
// after the last form in none). These are the cuts the text's pieces make wherever its full
// stops end lines.
std::vector<ErlangPiece> pieces_of_forms(std::string_view text, const std::vector<ErlangFormLines>& forms) {
  if (forms.empty()) return {};
  std::vector<std::size_t> line_starts{0};
  line_starts.reserve(static_cast<std::size_t>(forms.back().last) + 1);
  for (const char* at = text.data(); line_starts.size() <= static_cast<std::size_t>(forms.back().last);) {
    const auto* line_feed = static_cast<const char*>(std::memchr(at, '\n', text.data() + text.size() - at));
    if (line_feed == nullptr) break;
    at = line_feed + 1;
    line_starts.push_back(static_cast<std::size_t>(at - text.data()));
  }
  std::vector<ErlangPiece> pieces;
  std::size_t begin = 0;
  int first_line = 1;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    const int last = forms[i].last;
    if (i + 1 < forms.size() && forms[i + 1].first <= last) continue;
    const auto next_line = static_cast<std::size_t>(last);
    const std::size_t end = next_line < line_starts.size() ? line_starts[next_line] : text.size();
    if (end <= begin) return {};
    pieces.push_back({begin, end, first_line, last, true, true});
    begin = end;
    first_line = last + 1;
  }
  return pieces;
}

// Keeps the reading of each piece of `text` that the scan of the whole of it found, its forms
// found at `forms`.
void keep_pieces(std::string_view text, const std::vector<ErlangFormLines>& forms, const ParsedFunctions& functions,
                 std::vector<ErlangKeptClause>& clauses) {
  const std::vector<ErlangPiece> pieces = pieces_of_forms(text, forms);
  if (pieces.size() < 2) return;
  // The piece holding `line`: pieces are ordered, and a line past the last is no piece's.
  std::size_t cursor = 0;
  const auto piece_of = [&](int line) -> std::optional<std::size_t> {
    if (line < pieces.front().first_line || line > pieces.back().last_line) return std::nullopt;
    while (pieces[cursor].last_line < line) ++cursor;
    while (pieces[cursor].first_line > line) --cursor;
    return cursor;
  };
  std::vector<std::shared_ptr<PieceReading>> readings(pieces.size());
  for (auto& reading : readings) reading = std::make_shared<PieceReading>();
  for (const auto& fn : functions) {
    const std::optional<std::size_t> p = piece_of(fn.start_line);
    if (!p || fn.end_line > pieces[*p].last_line) return;
    readings[*p]->functions.push_back(fn);
    move_piece_lines(readings[*p]->functions.back(), 1 - pieces[*p].first_line);
  }
  cursor = 0;
  for (auto& clause : clauses) {
    const std::optional<std::size_t> p = piece_of(clause.first_line);
    if (!p) return;
    clause.first_line -= pieces[*p].first_line - 1;
    readings[*p]->clauses.push_back(std::move(clause));
  }
  std::vector<std::pair<TextKey, PieceReadings::Kept>> kept;
  kept.reserve(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    readings[p]->weight = weight_of(*readings[p]);
    kept.emplace_back(text_key(piece_text(text, pieces[p])), std::move(readings[p]));
  }
  piece_readings().keep(std::move(kept));
}

ParsedFunctions scan_whole(std::string_view path, std::string_view text, ParseTimings* timings) {
  static const auto grammar = erlang_forms_spec<ErlangMeasuringFunctionListener>();
  struct Read {
    ParsedFunctions functions;
    bool clean = false;
    std::vector<ErlangKeptClause> clauses;
    std::vector<ErlangFormLines> forms;
  };
  ParseTimings own;
  Read read = run_parse(
      grammar,
      [](ErlangMeasuringFunctionListener& listener) {
        Read r;
        r.clean = listener.clean_parse();
        r.clauses = std::move(listener.kept_clauses());
        r.forms = listener.forms();
        r.functions = to_parsed_functions(listener);
        return r;
      },
      path, text, &own);
  add_piece_timings(timings, own);
  keep_cohesion(text, read.functions);
  if (read.clean && !own.mended && !marked(text)) keep_pieces(text, read.forms, read.functions, read.clauses);
  return std::move(read.functions);
}

ParsedFunctions scan(std::string_view path, std::string_view text, ParseTimings* timings) {
  std::optional<ParsedFunctions> functions = scan_by_pieces(path, text, timings);
  return functions ? std::move(*functions) : scan_whole(path, text, timings);
}

}  // namespace

const PieceScanRow& erlang_piece_scan() {
  return piece_scan_row<scan_by_pieces, scan, piece_readings>("erlang-functions");
}

}  // namespace hotspots_lumora::languages
