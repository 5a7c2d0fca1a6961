#pragma once

// The readings of pieces of texts a process read, found by each piece's text: a language whose
// scan cuts a text into pieces that parse alone into what they are in the whole text keeps
// what it found in each, so that the next version of a file (or another file holding the same
// piece) parses only the pieces it has not read. Shared by the process's threads: a file's
// next version may be scanned on another.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scans/kept_readings.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// `Reading` tells its own weight in bytes (`weight`). The pieces used last are kept, up to
// `Capacity` bytes; a reading over an eighth of that is not kept.
template <class Reading, std::size_t Capacity>
class KeptPieces {
 public:
  using Kept = std::shared_ptr<const Reading>;

  // The reading of each key (null where none is kept), each found one moved to the front.
  std::vector<Kept> find(const std::vector<TextKey>& keys) {
    std::vector<Kept> out(keys.size());
    const std::lock_guard lock(mutex_);
    if (by_key_.empty()) return out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const auto it = by_key_.find(keys[i]);
      if (it == by_key_.end()) continue;
      order_.splice(order_.begin(), order_, it->second);
      out[i] = it->second->second;
    }
    return out;
  }

  void keep(std::vector<std::pair<TextKey, Kept>> readings) {
    const std::lock_guard lock(mutex_);
    for (auto& [key, reading] : readings) {
      if (reading->weight > Capacity / 8) continue;
      if (const auto it = by_key_.find(key); it != by_key_.end()) {
        order_.splice(order_.begin(), order_, it->second);
        continue;
      }
      weight_ += reading->weight;
      order_.emplace_front(key, std::move(reading));
      by_key_.emplace(key, order_.begin());
      while (weight_ > Capacity) {
        weight_ -= order_.back().second->weight;
        by_key_.erase(order_.back().first);
        order_.pop_back();
      }
    }
  }

  std::size_t weight() {
    const std::lock_guard lock(mutex_);
    return weight_;
  }

  void clear() {
    const std::lock_guard lock(mutex_);
    by_key_.clear();
    order_.clear();
    weight_ = 0;
  }

 private:
  using Order = std::list<std::pair<TextKey, Kept>>;
  std::mutex mutex_;
  Order order_;
  std::unordered_map<TextKey, typename Order::iterator, TextKeyHash> by_key_;
  std::size_t weight_ = 0;
};

// A function read in one piece moved by `by` lines, to where the piece stands in a text.
inline void move_piece_lines(ParsedFunction& fn, int by) {
  fn.start_line += by;
  fn.end_line += by;
  if (fn.embedded_code) {
    for (auto& block : *fn.embedded_code) {
      block.start_line += by;
      block.end_line += by;
    }
  }
}

// The timings of a piece's parse added to those of the text's scan.
inline void add_piece_timings(ParseTimings* into, const ParseTimings& from) {
  if (into == nullptr) return;
  into->lex_ns += from.lex_ns;
  into->parse_ns += from.parse_ns;
  into->walk_ns += from.walk_ns;
  into->full_pass = into->full_pass || from.full_pass;
  into->unbalanced = into->unbalanced || from.unbalanced;
  into->mended = into->mended || from.mended;
}

// One piece of a lexed text: its characters [begin, end) of the decoded text (`end` is the
// line break after its last token's line, or the text's end), the lines it starts and ends on
// (from 1), and its tokens [first_token, end_token) of the lexing.
struct TextPiece {
  std::size_t begin = 0;
  std::size_t end = 0;
  int first_line = 1;
  int last_line = 1;
  std::size_t first_token = 0;
  std::size_t end_token = 0;
  bool operator==(const TextPiece&) const = default;
};

// What the scan of a text found in one of its pieces: its functions and the cohesion reading's,
// lines counted from the piece's first, and the cohesion reading's fields.
struct PieceFindings {
  ParsedFunctions functions;
  ParsedFunctions cohesion_functions;
  std::vector<std::string> fields;
};

// What findings weigh in bytes, roughly.
std::size_t findings_weight(const PieceFindings& findings);

// What `make` makes of the listener of a parse of a piece's text alone by `grammar`, and that
// parse's timings in `own` (`decoded`: the text decoded already, where it is); nothing where the parse failed (runaway nesting, say: the scan of
// the whole text answers then), met a syntax error (`clean` of what `make` made), or needed the
// full-context pass or a repair. An interruption goes on up.
template <class Spec, class Make>
auto parse_piece_alone(const Spec& grammar, Make&& make, std::string_view path, std::string_view text,
                       ParseTimings& own, std::optional<std::u32string> decoded = std::nullopt)
    -> std::optional<decltype(run_parse(grammar, make, path, text, &own))> {
  try {
    auto found = run_parse(grammar, std::forward<Make>(make), path, text, &own, std::move(decoded));
    if (!found.clean || own.full_pass || own.mended) return std::nullopt;
    return found;
  } catch (const veltarion::util::Interrupted&) {
    throw;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// What a piece's reading is kept with: the digest of its tokens (tokens_digest), and whether it
// leaves a head open (which what follows it in another text could take).
struct PieceNote {
  std::uint64_t digest = 0;
  bool open = false;
};

// A piece's findings kept with its note, and their weight.
struct NotedFindings {
  PieceFindings findings;
  PieceNote note;
  std::size_t weight = 0;
};

inline std::shared_ptr<NotedFindings> noted_findings(PieceFindings findings, PieceNote note) {
  auto noted = std::make_shared<NotedFindings>(NotedFindings{std::move(findings), note, 0});
  noted->weight = findings_weight(noted->findings) + sizeof(NotedFindings);
  return noted;
}

// Room for the functions of some hundred thousand lines: the files of a repository being
// reviewed round after round, or edited.
using KeptPieceFindings = KeptPieces<NotedFindings, std::size_t{24} << 20>;

// What a scan of a whole text found (its functions, its cohesion reading and the line each of
// the reading's fields is named on), shared among its pieces (ordered, apart, by the lines they
// stand on); nothing where a function or a field lies outside every piece or a function runs
// past the end of its own.
std::optional<std::vector<PieceFindings>> share_among_pieces(const std::vector<TextPiece>& pieces,
                                                             const ParsedFunctions& functions,
                                                             const recommendations::cohesion::CohesionProperties& cohesion,
                                                             const std::vector<int>& field_lines);

// The findings of the piece that starts on `first_line` added to those of the text.
void add_piece_findings(const PieceFindings& findings, int first_line, ParsedFunctions& functions,
                        recommendations::cohesion::CohesionProperties& cohesion);

// A piece's key, of characters [begin, end) of the decoded text `chars` of `text`: of its
// bytes where each character of the text is one, else of its characters (a key of those told
// from any key of bytes).
TextKey piece_key(std::string_view text, std::u32string_view chars, std::size_t begin, std::size_t end);

// The text of a piece as a parse reads it: its bytes where every character is one, else its
// characters encoded again (the same characters decoded, so the same tokens).
std::string piece_text(std::string_view text, std::u32string_view chars, std::size_t begin, std::size_t end);

// Whether at least half of the characters of a text's pieces ([begin, end) each) were read
// before (`found`): a piece read alone costs a parse of its own, so a text of which less was
// read (a file replaced by another, a first review that meets a few functions some other file
// holds too) is read whole.
template <class Piece, class Kept>
bool mostly_read_before(const std::vector<Piece>& pieces, const std::vector<Kept>& found) {
  std::size_t all_chars = 0;
  std::size_t found_chars = 0;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    all_chars += pieces[p].end - pieces[p].begin;
    if (found[p] != nullptr) found_chars += pieces[p].end - pieces[p].begin;
  }
  return 2 * found_chars >= all_chars;
}

// The kept readings of the pieces of a text whose first pieces this process read before, null
// where a piece's is not kept; nothing where none of its first pieces is (a text read for the
// first time), which then goes on to the scan of the whole of it at once. `key(piece)` is its key.
template <class Pieces, class Piece, class KeyOf>
std::optional<std::vector<typename Pieces::Kept>> find_read_pieces(Pieces& kept, const std::vector<Piece>& pieces,
                                                                   std::vector<TextKey>& keys, KeyOf&& key) {
  constexpr std::size_t kFirstPieces = 4;
  keys.clear();
  keys.reserve(pieces.size());
  for (std::size_t p = 0; p < std::min(kFirstPieces, pieces.size()); ++p) keys.push_back(key(pieces[p]));
  std::vector<typename Pieces::Kept> found = kept.find(keys);
  if (std::none_of(found.begin(), found.end(), [](const auto& r) { return r != nullptr; })) return std::nullopt;
  if (pieces.size() > keys.size()) {
    std::vector<TextKey> rest;
    for (std::size_t p = keys.size(); p < pieces.size(); ++p) rest.push_back(key(pieces[p]));
    const std::vector<typename Pieces::Kept> more = kept.find(rest);
    keys.insert(keys.end(), rest.begin(), rest.end());
    found.insert(found.end(), more.begin(), more.end());
  }
  return found;
}

// The digest of tokens [first, end) of a lexing: their kinds and spans from character `begin`.
// A lexer's token at a place may turn on the characters beside a piece, so a piece's reading
// is taken only for the same tokens.
std::uint64_t tokens_digest(const std::vector<LexedToken>& tokens, std::size_t first, std::size_t end,
                            std::size_t begin);

// A grammar's brackets as its parse pairs them: each opener's token type with its closer's (two
// openers may share a closer, as Elixir's "do" and "fn" share "end").
template <std::size_t N>
struct Brackets {
  std::size_t pairs[N][2];

  // The closer an opener takes, else 0. Each pair is tested in turn, as a switch would: a
  // constant Brackets gives compares against its types.
  constexpr std::size_t closer_of(std::size_t type) const {
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
      std::size_t closer = 0;
      (void)((pairs[I][0] == type && (closer = pairs[I][1], true)) || ...);
      return closer;
    }(std::make_index_sequence<N>{});
  }
  constexpr bool is_closer(std::size_t type) const {
    return [&]<std::size_t... I>(std::index_sequence<I...>) { return ((pairs[I][1] == type) || ...); }(
        std::make_index_sequence<N>{});
  }
  // Takes a token into `open`, the closers awaited, innermost last; false where it is a closer
  // that is not the one awaited.
  bool take(std::vector<std::size_t>& open, std::size_t type) const {
    if (const std::size_t closer = closer_of(type)) {
      open.push_back(closer);
    } else if (is_closer(type)) {
      if (open.empty() || open.back() != type) return false;
      open.pop_back();
    }
    return true;
  }
};

// Whether tokens [from, to) pair by `Pairs` (a Brackets: a parameter of the template, so that
// its token types are constants of the loop).
template <const auto& Pairs>
bool tokens_pair(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
  std::vector<std::size_t> open;
  for (std::size_t i = from; i < to; ++i)
    if (!Pairs.take(open, tokens[i].type)) return false;
  return open.empty();
}

// Past the group that opens at `k` (an opener of `Groups`, a Brackets), where as many of its
// closers as of its openers have come, whatever their kinds; `k` where a brace (`open_brace`,
// `close_brace`) comes first or the group does not close.
template <const auto& Groups>
std::size_t past_group(const std::vector<LexedToken>& tokens, std::size_t k, std::size_t open_brace,
                       std::size_t close_brace) {
  int depth = 0;
  for (std::size_t i = k; i + 1 < tokens.size(); ++i) {
    const std::size_t type = tokens[i].type;
    if (type == open_brace || type == close_brace) return k;
    if (Groups.closer_of(type) != 0) ++depth;
    if (Groups.is_closer(type) && --depth == 0) return i + 1;
  }
  return k;
}

// The lexing of a text a piece scan cut, handed to the parse of the whole of it (or of a piece
// read alone) on this thread, which then lexes it no more: set only around that parse, taken by
// its lexer where the characters are the same (compared whole), and gone once taken.
void hand_lexing(std::u32string_view chars, const std::vector<LexedToken>* tokens);
std::optional<std::vector<LexedToken>> take_handed_lexing(std::u32string_view chars);

template <std::vector<LexedToken> (*LexFn)(std::u32string_view)>
std::vector<LexedToken> handed_or_lexed(std::u32string_view chars) {
  if (std::optional<std::vector<LexedToken>> handed = take_handed_lexing(chars)) return std::move(*handed);
  return LexFn(chars);
}

// A lexer that takes the handed lexing, else lexes with `LexFn`, the twin of `Twin()`.
template <std::vector<LexedToken> (*LexFn)(std::u32string_view), const antlr4::Recognizer* (*Twin)()>
class HandedLexer final : public LexedTokenSource {
 public:
  explicit HandedLexer(LenientInputStream* chars)
      : LexedTokenSource(chars, static_cast<LexedTokenSource::Lex>(&handed_or_lexed<LexFn>), Twin(), true) {}
};

// Hands `tokens` of `chars` to the next parse on this thread while it lives.
class HandedLexingScope {
 public:
  HandedLexingScope(std::u32string_view chars, const std::vector<LexedToken>* tokens) { hand_lexing(chars, tokens); }
  ~HandedLexingScope() { hand_lexing({}, nullptr); }
  HandedLexingScope(const HandedLexingScope&) = delete;
  HandedLexingScope& operator=(const HandedLexingScope&) = delete;
};

// What a language's scan by pieces gives its row, its register entry and its tests: the
// functions of a text from the kept readings of its pieces, those not kept read alone (nothing
// where too few are kept or a piece read alone cannot stand for its part of the text, which the
// scan of the whole text then answers); the row's scan (by pieces where they answer, else of
// the whole text, which also keeps the file's other readings as the scan does); what the kept
// readings of pieces weigh, and forgetting them all.
struct PieceScanRow {
  std::optional<ParsedFunctions> (*by_pieces)(std::string_view path, std::string_view text, ParseTimings* timings);
  ParseFunctionPtr (*scan)();
  std::size_t (*weight)();
  void (*forget)();
};

// The PieceScanRow of the row `id`, of its `ByPieces`, `Scan` and kept readings in `Store` (a KeptPieces).
template <std::optional<ParsedFunctions> (*ByPieces)(std::string_view, std::string_view, ParseTimings*),
          ParsedFunctions (*Scan)(std::string_view, std::string_view, ParseTimings*), auto& (*Store)()>
const PieceScanRow& piece_scan_row(const char* id) {
  static const char* const row_id = id;
  static const PieceScanRow row{ByPieces,
                                [] {
                                  static const auto parser = std::make_shared<const ParseFunction>(
                                      ParseFunction{row_id, Scan, std::nullopt});
                                  return ParseFunctionPtr(parser);
                                },
                                [] { return Store().weight(); }, [] { Store().clear(); }};
  return row;
}

}  // namespace hotspots_lumora::languages
