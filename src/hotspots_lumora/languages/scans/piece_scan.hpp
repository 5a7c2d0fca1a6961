#pragma once

// The function scan of a language whose grammar reads a text as a run of top-level elements,
// cut by the language into pieces that parse alone into what they are in the whole text: a
// text most of whose pieces this process read before parses only the others, each alone, and
// takes the rest from the kept readings (kept_pieces.hpp).
//
// A language gives (`Language`; PieceLexing gives all but `cut`, `grammar`, `found_of` and
// `Cohesion`):
// - `Lexing` and `lex(chars)`: the scan's lexing (its tokens, EOF last, read by tokens_of);
//   `twin()`: the generated lexer it is the twin of;
// - `cut(chars, lexing, accept)`: the text's pieces, cut only before tokens `accept` takes (by
//   index); none where nothing can be cut;
// - `closed(tokens, from, to)`: whether tokens [from, to) stand closed: their brackets pair
//   (and, where a language's last token could take the next piece's, it takes none);
// - `stands(tokens, piece, elements)`: whether a piece whose parse found `elements` (characters
//   of the text) stands for its part of any text, and whether it leaves a head open; nothing
//   where it does not stand; `admits(tokens, pieces, found)`: whether the pieces' readings
//   stand beside each other (a head left open before what it could take);
// - `alone_end(tokens)`: where the tokens of a piece lexed alone end (EOF, or what a lexer adds
//   before it at a text's end);
// - `grammar()`: the scan's grammar over tokens handed to it, whose listener `found_of` reads
//   into `Found` (a PieceFoundOf: its top-level elements with it, and whether the reading holds
//   for the text alone: a parse without syntax errors that read nothing of the whole file's
//   style);
// - `readings()`: the process's KeptPieceFindings;
// - `lexed(text, chars, tokens)`: told a text's lexing where its pieces answered its scan (the
//   scan of the whole text hands its lexer the same);
// - `Cohesion`: the kept cohesion reading of the text (KeptCohesion of its listener).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/scans/kept_pieces.hpp"
#include "hotspots_lumora/languages/prediction/lexed_openers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

// One top-level element of a parse: its first character, and whether it reads a word that
// looks past its piece (which could take the tokens of what follows it in another text).
struct TopElement {
  std::size_t start = 0;
  bool open = false;
};

// What a parse of a whole text or of a piece found, its top-level elements `Element`s (each
// with its first character, `start`).
template <class Element>
struct PieceFoundOf {
  ParsedFunctions functions;
  recommendations::cohesion::CohesionProperties cohesion;
  std::vector<int> field_lines;
  std::vector<Element> elements;
  bool clean = false;  // no syntax error, and nothing read of the whole file's style
  bool cohesion_read = true;  // the cohesion reading read the tree (one that reads only clean ones)
};

using PieceFound = PieceFoundOf<TopElement>;

// The element `Of` makes of a top-level node: a TopElement where `Of` tells only whether the
// node looks past its piece, else what `Of` gives.
template <auto Of>
using TopElementOf =
    std::conditional_t<std::is_same_v<decltype(Of(nullptr)), bool>, TopElement, decltype(Of(nullptr))>;

// A scan's listener (`Paired`: the scan's and the cohesion measure's, walked together) that also
// tells where the top-level elements start (`Of` of the element's node: whether it looks past
// its piece, or the element itself), the lines the cohesion reading's fields are named on (where
// the cohesion listener does not tell them), and whether the parse met a syntax error.
template <class Paired, auto Of>
class TopElementListener : public Paired {
 public:
  using Element = TopElementOf<Of>;

  void note_syntax_errors(std::size_t count) {
    clean_ = count == 0;
    Paired::note_syntax_errors(count);
  }

  // Inlined into the walk, as the paired listener's own is: it runs for every node of the tree.
  __attribute__((always_inline)) bool enter_rule(antlr4::ParserRuleContext* ctx) {
    // The walk enters the start rule first; the top-level elements are its children.
    if (root_ == nullptr) {
      root_ = ctx;
    } else if (ctx->parent == root_ && ctx->start != nullptr) {
      if constexpr (std::is_same_v<decltype(Of(ctx)), bool>) {
        elements_.push_back({ctx->start->getStartIndex(), Of(ctx)});
      } else {
        elements_.push_back(Of(ctx));
      }
    }
    if constexpr (kNotesFieldLines) {
      const std::size_t fields = this->second().getFields().size();
      const bool descend = Paired::enter_rule(ctx);
      for (std::size_t k = fields; k < this->second().getFields().size(); ++k)
        field_lines_.push_back(ctx->start != nullptr ? static_cast<int>(ctx->start->getLine()) : 0);
      return descend;
    }
    return Paired::enter_rule(ctx);
  }

  // What the walk found; `clean` where the reading also holds for the text alone.
  PieceFoundOf<Element> found(bool clean = true) {
    PieceFoundOf<Element> out;
    out.clean = clean_ && clean;
    out.elements = std::move(elements_);
    if constexpr (requires { this->second().read(); }) out.cohesion_read = this->second().read();
    if constexpr (kNotesFieldLines) {
      out.field_lines = std::move(field_lines_);
    } else {
      out.field_lines = this->second().getFieldLines();
    }
    out.cohesion = recommendations::cohesion::parse_results_to_cohesion_properties(this->second());
    out.functions = to_parsed_functions(this->first());
    return out;
  }

 private:
  static constexpr bool kNotesFieldLines = !requires(Paired& paired) { paired.second().getFieldLines(); };

  bool clean_ = true;
  const antlr4::ParserRuleContext* root_ = nullptr;
  std::vector<Element> elements_;
  std::vector<int> field_lines_;
};

// The tokens of a lexing: itself, or its `tokens`.
inline const std::vector<LexedToken>& tokens_of(const std::vector<LexedToken>& tokens) { return tokens; }
template <class Lexing>
  requires requires(const Lexing& lexing) { lexing.tokens; }
const std::vector<LexedToken>& tokens_of(const Lexing& lexing) {
  return lexing.tokens;
}

// What a language's piece scan reads of its lexing: the scan's hand lexer `LexFn`, twin of
// `Twin()`, and its brackets (`Pairs`); the store of the language's piece readings.
template <std::vector<LexedToken> (*LexFn)(std::u32string_view), const antlr4::Recognizer* (*Twin)(),
          const auto& Pairs>
struct PieceLexing {
  using Lexing = std::vector<LexedToken>;
  using Lexer = HandedLexer<LexFn, Twin>;
  static void lexed(std::string_view /*text*/, std::u32string_view /*chars*/, const std::vector<LexedToken>& /*tokens*/) {}
  static std::vector<LexedToken> lex(std::u32string_view chars) { return LexFn(chars); }
  static const antlr4::Recognizer* twin() { return Twin(); }
  static bool closed(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
    return tokens_pair<Pairs>(tokens, from, to);
  }
  // A piece stands where none of its elements looks past it; it leaves no head open.
  template <class Element>
  static std::optional<bool> stands(const std::vector<LexedToken>& /*tokens*/, const TextPiece& /*piece*/,
                                    const std::vector<Element>& elements) {
    if (std::any_of(elements.begin(), elements.end(), [](const Element& e) { return e.open; })) return std::nullopt;
    return false;
  }
  template <class Kept>
  static bool admits(const std::vector<LexedToken>& /*tokens*/, const std::vector<TextPiece>& /*pieces*/,
                     const std::vector<Kept>& /*found*/) {
    return true;
  }
  static std::size_t alone_end(const std::vector<LexedToken>& tokens) { return tokens.size() - 1; }
  static KeptPieceFindings& readings() {
    static KeptPieceFindings readings;
    return readings;
  }
};

template <class Language>
class PieceScan {
 public:
  using Readings = KeptPieceFindings;
  using Kept = typename Readings::Kept;
  using Lexing = typename Language::Lexing;

  // The functions of a text from its pieces, or nothing (then scanned whole); `lexing` and
  // `pieces` are the text's lexing and cut, for the scan of the whole text.
  static std::optional<ParsedFunctions> by_pieces(std::string_view path, std::string_view text,
                                                  std::u32string_view chars, Lexing& lexing,
                                                  std::vector<TextPiece>& pieces, ParseTimings* timings) {
    lexing = Language::lex(chars);
    const std::vector<LexedToken>& tokens = tokens_of(lexing);
    pieces = Language::cut(chars, lexing, [](std::size_t) { return true; });
    if (pieces.size() < 2) return std::nullopt;
    std::vector<TextKey> keys;
    std::optional<std::vector<Kept>> kept = find_read_pieces(
        Language::readings(), pieces, keys, [&](const TextPiece& piece) { return key_of(text, chars, piece); });
    if (!kept) return std::nullopt;
    std::vector<Kept>& found = *kept;
    // The same characters lexed otherwise here (a word beside the piece read another way) are
    // another piece.
    std::vector<std::uint64_t> digests(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      digests[p] = tokens_digest(tokens, pieces[p].first_token, pieces[p].end_token, pieces[p].begin);
      if (found[p] != nullptr && found[p]->note.digest != digests[p]) found[p] = nullptr;
    }
    if (!mostly_read_before(pieces, found)) return std::nullopt;
    // The pieces stand for the text only where its parse would read its tokens as they are.
    if (!lexed_openers_stay(tokens, chars, Language::twin())) return std::nullopt;

    // The pieces not read before first: one that cannot stand alone (what is being typed) ends
    // the attempt before anything else is done.
    ParseTimings own;
    std::vector<std::pair<TextKey, Kept>> read;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      if (found[p] != nullptr) continue;
      if (!Language::closed(tokens, pieces[p].first_token, pieces[p].end_token)) return std::nullopt;
      found[p] = read_alone(path, piece_text(text, chars, pieces[p].begin, pieces[p].end), tokens, pieces[p],
                            digests[p], own);
      if (found[p] == nullptr) return std::nullopt;
      read.emplace_back(keys[p], found[p]);
    }
    if (!Language::admits(tokens, pieces, found)) return std::nullopt;
    ParsedFunctions functions;
    recommendations::cohesion::CohesionProperties cohesion;
    for (std::size_t p = 0; p < pieces.size(); ++p)
      add_piece_findings(found[p]->findings, pieces[p].first_line, functions, cohesion);
    // Interruption is answered as the scan of the whole text would answer it.
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
    if (!read.empty()) Language::readings().keep(std::move(read));
    add_piece_timings(timings, own);
    Language::Cohesion::keep(text, std::move(cohesion));
    return functions;
  }

  // The scan of a whole text, which lexed it as `lexing` (its tokens handed to the parse's
  // lexer) and cut it into `pieces`; keeps the pieces' readings where they stand.
  static ParsedFunctions whole(std::string_view path, std::string_view text, std::u32string_view chars,
                               const Lexing* lexing, const std::vector<TextPiece>& pieces, ParseTimings* timings) {
    ParseTimings own;
    auto found = [&] {
      const HandedLexingScope handed(chars, lexing != nullptr ? &tokens_of(*lexing) : nullptr);
      return run_parse(Language::grammar(), [](auto& listener) { return Language::found_of(listener); }, path, text,
                       &own, std::u32string(chars));
    }();
    add_piece_timings(timings, own);
    if (lexing != nullptr && pieces.size() >= 2 && found.clean && found.cohesion_read && !own.full_pass && !own.mended)
      keep_pieces(text, chars, *lexing, pieces, found);
    if (found.cohesion_read) Language::Cohesion::keep(text, std::move(found.cohesion));
    return std::move(found.functions);
  }

  // The scan: by pieces where they answer, else of the whole text, which takes the characters decoded here.
  static ParsedFunctions scan(std::string_view path, std::string_view text, ParseTimings* timings) {
    const std::u32string chars = decode_utf8_lenient(text);
    Lexing lexing;
    std::vector<TextPiece> pieces;
    if (std::optional<ParsedFunctions> functions = by_pieces(path, text, chars, lexing, pieces, timings)) {
      Language::lexed(text, chars, tokens_of(lexing));
      return std::move(*functions);
    }
    return whole(path, text, chars, &lexing, pieces, timings);
  }

  static std::optional<ParsedFunctions> by_pieces(std::string_view path, std::string_view text,
                                                  ParseTimings* timings) {
    const std::u32string chars = decode_utf8_lenient(text);
    Lexing lexing;
    std::vector<TextPiece> pieces;
    std::optional<ParsedFunctions> functions = by_pieces(path, text, chars, lexing, pieces, timings);
    if (functions) Language::lexed(text, chars, tokens_of(lexing));
    return functions;
  }

  // The pieces of `text`, lexed here.
  static std::vector<TextPiece> pieces(std::string_view text) {
    const std::u32string chars = decode_utf8_lenient(text);
    return Language::cut(chars, Language::lex(chars), [](std::size_t) { return true; });
  }

  // The scan as the row `id` of the language's table, with the kept readings' other uses.
  static const PieceScanRow& row(const char* id) {
    return piece_scan_row<by_pieces, scan, Language::readings>(id);
  }

 private:
  static TextKey key_of(std::string_view text, std::u32string_view chars, const TextPiece& piece) {
    return piece_key(text, chars, piece.begin, piece.end);
  }

  // The reading of one piece (`piece` of the text lexed as `tokens`) parsed alone, where it
  // lexes alone into the tokens `digest` tells (that lexing handed to the parse), parsed
  // without repair and stands; else nothing.
  static Kept read_alone(std::string_view path, const std::string& text, const std::vector<LexedToken>& tokens,
                         const TextPiece& piece, std::uint64_t digest, ParseTimings& timings) {
    const std::u32string chars = decode_utf8_lenient(text);
    const Lexing own_lexing = Language::lex(chars);
    const std::vector<LexedToken>& own_tokens = tokens_of(own_lexing);
    if (own_tokens.empty() || tokens_digest(own_tokens, 0, Language::alone_end(own_tokens), 0) != digest)
      return nullptr;
    ParseTimings own;
    auto alone = [&] {
      const HandedLexingScope handed(chars, &own_tokens);
      return parse_piece_alone(
          Language::grammar(), [](auto& listener) { return Language::found_of(listener); }, path, text, own, chars);
    }();
    if (!alone || !alone->clean || !alone->cohesion_read) return nullptr;
    // The elements where they stand in the text.
    for (auto& e : alone->elements) {
      e.start += piece.begin;
      if constexpr (requires { e.stop; }) e.stop += piece.begin;
    }
    const std::optional<bool> open = Language::stands(tokens, piece, alone->elements);
    if (!open) return nullptr;
    add_piece_timings(&timings, own);
    auto& found = *alone;
    return noted_findings(
        PieceFindings{std::move(found.functions), std::move(found.cohesion.functions), std::move(found.cohesion.fields)},
        PieceNote{digest, *open});
  }

  // Keeps the reading of each piece of the text the scan of the whole of it found, where every
  // cut starts a top-level element, each piece stands and everything found lies within one.
  template <class Found>
  static void keep_pieces(std::string_view text, std::u32string_view chars, const Lexing& lexing,
                          std::vector<TextPiece> pieces, const Found& found) {
    const std::vector<LexedToken>& tokens = tokens_of(lexing);
    const auto starts_element = [&](std::size_t token) {
      const auto at = std::lower_bound(found.elements.begin(), found.elements.end(), tokens[token].start,
                                       [](const auto& e, std::size_t start) { return e.start < start; });
      return at != found.elements.end() && at->start == tokens[token].start;
    };
    if (!std::all_of(pieces.begin() + 1, pieces.end(),
                     [&](const TextPiece& piece) { return starts_element(piece.first_token); }))
      pieces = Language::cut(chars, lexing, starts_element);
    if (pieces.size() < 2) return;
    // Each piece's elements: they stand in the order of the pieces.
    std::vector<bool> opens;
    opens.reserve(pieces.size());
    std::size_t element = 0;
    for (const TextPiece& piece : pieces) {
      std::remove_cvref_t<decltype(found.elements)> own;
      while (element < found.elements.size() && found.elements[element].start < piece.end) {
        if (found.elements[element].start >= piece.begin) own.push_back(found.elements[element]);
        ++element;
      }
      if (!Language::closed(tokens, piece.first_token, piece.end_token)) return;
      const std::optional<bool> open = Language::stands(tokens, piece, own);
      if (!open) return;
      opens.push_back(*open);
    }
    std::optional<std::vector<PieceFindings>> shared =
        share_among_pieces(pieces, found.functions, found.cohesion, found.field_lines);
    if (!shared) return;
    std::vector<std::pair<TextKey, Kept>> kept;
    kept.reserve(pieces.size());
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const TextPiece& piece = pieces[p];
      const PieceNote note{tokens_digest(tokens, piece.first_token, piece.end_token, piece.begin), opens[p]};
      kept.emplace_back(key_of(text, chars, piece), noted_findings(std::move((*shared)[p]), note));
    }
    Language::readings().keep(std::move(kept));
  }
};

// The cuts of a lexing (`tokens`, EOF last) before each token outside every bracket of `Pairs`
// (a Brackets) that is first on its line after the token before, at its first column or, with
// `indented`, after blanks, and that `starts(index)` and `accept(index)` take: each a token and
// the character its line starts at, the text's start first.
template <const auto& Pairs, class Starts, class Accept>
std::vector<std::pair<std::size_t, std::size_t>> line_cuts(std::u32string_view chars,
                                                            const std::vector<LexedToken>& tokens, bool indented,
                                                            const Starts& starts, const Accept& accept) {
  std::vector<std::pair<std::size_t, std::size_t>> cuts{{0, 0}};
  if (tokens.size() < 2 || tokens.back().type != antlr4::Token::EOF) return cuts;
  const std::size_t last = tokens.size() - 1;
  int depth = 0;
  for (std::size_t j = 0; j < last; ++j) {
    const std::size_t type = tokens[j].type;
    if (j > 0 && depth == 0 && (indented || tokens[j].column == 0)) {
      std::size_t k = tokens[j].start;
      while (indented && k > 0 && (chars[k - 1] == U' ' || chars[k - 1] == U'\t')) --k;
      if (k > 0 && chars[k - 1] == U'\n' && k - 1 > tokens[j - 1].stop && starts(j) && accept(j)) cuts.emplace_back(j, k);
    }
    if (Pairs.closer_of(type) != 0) {
      ++depth;
    } else if (Pairs.is_closer(type)) {
      --depth;
    }
  }
  return cuts;
}

// The pieces of a lexing (`tokens`, EOF last) cut before the tokens at `cuts` (ascending, each
// first on its line, at character `begin` of its line's start): the first piece from the text's
// start, each running to the end of its last token's line where nothing but blanks and a line
// comment (from `comment`, a character or two) follow that token, else on into the next; none
// where fewer than two remain.
std::vector<TextPiece> pieces_at(std::u32string_view chars, const std::vector<LexedToken>& tokens,
                                 const std::vector<std::pair<std::size_t, std::size_t>>& cuts,
                                 std::u32string_view comment);

}  // namespace hotspots_lumora::languages
