#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "hotspots_lumora/languages/kept_pieces.hpp"
#include "hotspots_lumora/languages/lexed_openers.hpp"
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"
#include "hotspots_lumora/languages/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::PowerShellParser;

// The closer of an opener as the grammar pairs them, else 0.
std::size_t closer_of(std::size_t type) {
  switch (type) {
    case P::LeftBrace:
      return P::RightBrace;
    case P::T__0:  // (
      return P::T__1;
    case P::T__4:  // [
      return P::T__5;
    default:
      return 0;
  }
}

bool is_closer(std::size_t type) { return type == P::RightBrace || type == P::T__1 || type == P::T__5; }

// Whether tokens [from, to) pair.
bool pairs(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
  std::vector<std::size_t> open;
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t type = tokens[i].type;
    if (const std::size_t closer = closer_of(type)) {
      open.push_back(closer);
    } else if (is_closer(type)) {
      if (open.empty() || open.back() != type) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

// Where the line of the last token ending before `from` ends, where nothing but blanks and a
// line comment stand after that token on it: its line break (the carriage return of a
// carriage return and line feed), or the text's end; nothing where a block comment or any
// other character stands there.
std::optional<std::size_t> clean_line_end(std::u32string_view chars, std::size_t from) {
  std::size_t p = from;
  while (p < chars.size() && (chars[p] == U' ' || chars[p] == U'\t')) ++p;
  if (p < chars.size() && chars[p] == U'#') {
    while (p < chars.size() && chars[p] != U'\n' && chars[p] != U'\r') ++p;
  }
  if (p == chars.size() || chars[p] == U'\n') return p;
  if (chars[p] == U'\r' && p + 1 < chars.size() && chars[p + 1] == U'\n') return p;
  return std::nullopt;
}

// The pieces of a lexing, cut only before the tokens `accept` takes (by index).
template <class Accept>
std::vector<PowerShellPiece> cut(std::u32string_view chars, const std::vector<LexedToken>& tokens, Accept&& accept) {
  if (tokens.size() < 2 || tokens.back().type != antlr4::Token::EOF) return {};
  const std::size_t last = tokens.size() - 1;
  // Where pieces may start: a `function` outside every bracket, first on its line (blanks
  // before it), the line break before it after the token before.
  std::vector<std::pair<std::size_t, std::size_t>> cuts{{0, 0}};  // token, character
  int depth = 0;
  for (std::size_t j = 0; j < last; ++j) {
    const std::size_t type = tokens[j].type;
    if (j > 0 && depth == 0 && type == P::FUNCTION) {
      std::size_t k = tokens[j].start;
      while (k > 0 && (chars[k - 1] == U' ' || chars[k - 1] == U'\t')) --k;
      if (k > 0 && chars[k - 1] == U'\n' && k - 1 > tokens[j - 1].stop && accept(j)) cuts.emplace_back(j, k);
    }
    if (closer_of(type) != 0) {
      ++depth;
    } else if (is_closer(type)) {
      --depth;
    }
  }
  if (cuts.size() < 2) return {};
  std::vector<PowerShellPiece> pieces;
  for (std::size_t c = 0; c < cuts.size();) {
    const auto [first, begin] = cuts[c];
    std::size_t next = c + 1;
    std::size_t end = chars.size();
    // A piece whose last line holds more than blanks and a comment after its last token runs
    // on into the next; the last runs to the text's end where its own line does not end so.
    for (;; ++next) {
      const std::size_t until = next < cuts.size() ? cuts[next].first : last;
      if (const auto line_end = clean_line_end(chars, tokens[until - 1].stop + 1)) {
        end = *line_end;
        break;
      }
      if (next >= cuts.size()) break;
    }
    const std::size_t until = next < cuts.size() ? cuts[next].first : last;
    // The last line: the last token's, and those its text and what follows it in the piece
    // run over (a here-string's lines, the blank lines before a text's end).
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

// The digest of a piece's tokens: their kinds and spans from the piece's start.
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

// One top-level element of a parse: its first character, and whether it is a word that opens
// a test or a class's declaration read as a lone token, which could take the tokens of what
// follows it in another text.
struct TopElement {
  std::size_t start = 0;
  bool open = false;
};

// Whether a piece whose parse found `elements` stands for its part of any text.
bool stands(const std::vector<LexedToken>& tokens, const PowerShellPiece& piece, const std::vector<TopElement>& elements) {
  if (std::any_of(elements.begin(), elements.end(), [](const TopElement& e) { return e.open; })) return false;
  return pairs(tokens, piece.first_token, piece.end_token);
}

TextKey key_of(std::string_view text, std::u32string_view chars, const PowerShellPiece& piece) {
  return piece_key(text, chars, piece.begin, piece.end);
}

// The scan's listener, also telling where the top-level elements start and whether the parse
// met a syntax error.
class PieceScanListener : public PowerShellScanAndCohesionListener {
 public:
  void note_syntax_errors(std::size_t count) {
    clean_ = count == 0;
    PowerShellScanAndCohesionListener::note_syntax_errors(count);
  }

  // Inlined into the walk, as the paired listener's own is: it runs for every node of the tree.
  __attribute__((always_inline)) bool enter_rule(antlr4::ParserRuleContext* ctx) {
    // The walk enters the start rule first; the top-level elements are its children.
    if (root_ == nullptr) {
      root_ = ctx;
    } else if (ctx->parent == root_ && ctx->start != nullptr) {
      TopElement e{ctx->start->getStartIndex(), false};
      if (!ctx->children.empty() && !is_terminal(ctx->children.front()) &&
          static_cast<antlr4::ParserRuleContext*>(ctx->children.front())->getRuleIndex() == P::RuleAnything) {
        e.open = ctx->start->getType() == P::IT || ctx->start->getType() == P::CLASS;
      }
      elements_.push_back(e);
    }
    return PowerShellScanAndCohesionListener::enter_rule(ctx);
  }

  bool clean() const { return clean_; }
  std::vector<TopElement>& elements() { return elements_; }

 private:
  bool clean_ = true;
  const antlr4::ParserRuleContext* root_ = nullptr;
  std::vector<TopElement> elements_;
};

// What a parse of a whole text or of a piece found.
struct Found {
  ParsedFunctions functions;
  recommendations::cohesion::CohesionProperties cohesion;
  std::vector<int> field_lines;
  std::vector<TopElement> elements;
  bool clean = false;
};

Found found_of(PieceScanListener& listener) {
  Found found;
  found.clean = listener.clean();
  found.elements = std::move(listener.elements());
  found.field_lines = listener.second().getFieldLines();
  found.cohesion = recommendations::cohesion::parse_results_to_cohesion_properties(listener.second());
  found.functions = to_parsed_functions(listener.first());
  return found;
}

// A piece's findings, noted with the digest of the tokens they were read from.
using PieceReadings = KeptPieceFindings<std::uint64_t>;

PieceReadings& piece_readings() {
  static PieceReadings readings;
  return readings;
}

using KeptCohesionReading = KeptCohesion<cohesion::PowerShellCohesionPropertiesListener>;

// The lexing of a text the scan cut, handed to the scan of the whole of it when it reads the
// text whole, which then lexes it no more: set only around that parse, and taken by its
// lexer where its characters are the same.
struct HandedLexing {
  std::u32string_view chars;
  const std::vector<LexedToken>* tokens = nullptr;
};
thread_local HandedLexing t_handed;

std::vector<LexedToken> handed_or_lexed(std::u32string_view chars) {
  const HandedLexing handed = std::exchange(t_handed, HandedLexing{});
  if (handed.tokens != nullptr && handed.chars.size() == chars.size() &&
      std::equal(handed.chars.begin(), handed.chars.end(), chars.begin()))
    return *handed.tokens;
  return lex_powershell(chars);
}

class HandedLexer : public LexedTokenSource {
 public:
  explicit HandedLexer(LenientInputStream* chars) : LexedTokenSource(chars, handed_or_lexed, powershell_lexer_twin()) {}
};

// Hands `tokens` of `chars` to the next parse on this thread while it lives.
class HandedLexingScope {
 public:
  HandedLexingScope(std::u32string_view chars, const std::vector<LexedToken>* tokens) {
    t_handed = {chars, tokens};
  }
  ~HandedLexingScope() { t_handed = {}; }
  HandedLexingScope(const HandedLexingScope&) = delete;
  HandedLexingScope& operator=(const HandedLexingScope&) = delete;
};

// The scan's grammar, over the tokens handed to it where they are (a whole text's, a piece's).
const auto& scan_grammar() {
  static const auto grammar =
      parser_spec<HandedLexer, PowerShellScanParser, PieceScanListener>([](generated::PowerShellParser& p) {
        pair_powershell_braces_in_turn(p);
        return p.translationunit();
      });
  return grammar;
}

// The reading of one piece parsed alone, where it lexes alone into the tokens `digest` tells
// (that lexing handed to the parse), parsed without repair and stands; else nothing.
std::shared_ptr<const NotedFindings<std::uint64_t>> read_alone(std::string_view path, const std::string& text,
                                                               std::uint64_t digest, ParseTimings& timings) {
  const auto& grammar = scan_grammar();
  const LenientInputStream chars(text);
  const std::vector<LexedToken> own_tokens = lex_powershell(chars.text());
  if (own_tokens.empty() || tokens_digest(own_tokens, 0, own_tokens.size() - 1, 0) != digest) return nullptr;
  ParseTimings own;
  std::optional<Found> alone = [&] {
    const HandedLexingScope handed(chars.text(), &own_tokens);
    return parse_piece_alone(
        grammar, [](PieceScanListener& listener) { return found_of(listener); }, path, text, own);
  }();
  if (!alone) return nullptr;
  Found& found = *alone;
  if (std::any_of(found.elements.begin(), found.elements.end(), [](const TopElement& e) { return e.open; }))
    return nullptr;
  add_piece_timings(&timings, own);
  return noted_findings(
      PieceFindings{std::move(found.functions), std::move(found.cohesion.functions), std::move(found.cohesion.fields)},
      digest);
}

// Keeps the reading of each piece of the text the scan of the whole of it found, where every
// cut starts a top-level element, each piece stands and everything found lies within one.
void keep_pieces(std::string_view text, std::u32string_view chars, const std::vector<LexedToken>& tokens,
                 std::vector<PowerShellPiece> pieces, const Found& found) {
  const auto starts_element = [&](std::size_t token) {
    const auto at = std::lower_bound(found.elements.begin(), found.elements.end(), tokens[token].start,
                                     [](const TopElement& e, std::size_t start) { return e.start < start; });
    return at != found.elements.end() && at->start == tokens[token].start;
  };
  if (!std::all_of(pieces.begin() + 1, pieces.end(),
                   [&](const PowerShellPiece& piece) { return starts_element(piece.first_token); }))
    pieces = cut(chars, tokens, starts_element);
  if (pieces.size() < 2) return;
  // Each piece's elements: they stand in the order of the pieces.
  std::size_t element = 0;
  for (const PowerShellPiece& piece : pieces) {
    std::vector<TopElement> own;
    while (element < found.elements.size() && found.elements[element].start < piece.end) {
      if (found.elements[element].start >= piece.begin) own.push_back(found.elements[element]);
      ++element;
    }
    if (!stands(tokens, piece, own)) return;
  }
  std::vector<PieceLines> lines;
  lines.reserve(pieces.size());
  for (const PowerShellPiece& piece : pieces) lines.push_back({piece.first_line, piece.last_line});
  std::optional<std::vector<PieceFindings>> shared =
      share_among_pieces(lines, found.functions, found.cohesion, found.field_lines);
  if (!shared) return;
  std::vector<std::pair<TextKey, PieceReadings::Kept>> kept;
  kept.reserve(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const PowerShellPiece& piece = pieces[p];
    kept.emplace_back(key_of(text, chars, piece),
                      noted_findings(std::move((*shared)[p]), tokens_digest(tokens, piece.first_token, piece.end_token, piece.begin)));
  }
  piece_readings().keep(std::move(kept));
}

// The scan of a whole text, which lexed it as `tokens` (kept for the parse's lexer) and cut it
// into `pieces`.
ParsedFunctions scan_whole(std::string_view path, std::string_view text, std::u32string_view chars,
                           const std::vector<LexedToken>* tokens, const std::vector<PowerShellPiece>& pieces,
                           ParseTimings* timings) {
  const auto& grammar = scan_grammar();
  ParseTimings own;
  Found found = [&] {
    const HandedLexingScope handed(chars, tokens);
    return run_parse(grammar, [](PieceScanListener& listener) { return found_of(listener); }, path, text, &own);
  }();
  add_piece_timings(timings, own);
  if (tokens != nullptr && pieces.size() >= 2 && found.clean && !own.full_pass && !own.mended)
    keep_pieces(text, chars, *tokens, pieces, found);
  KeptCohesionReading::keep(text, std::move(found.cohesion));
  return std::move(found.functions);
}

// A text cut into pieces, the functions of those read before, and where too little was read
// before for the pieces to answer.
struct Attempt {
  std::vector<LexedToken> tokens;
  std::vector<PowerShellPiece> pieces;
  std::optional<ParsedFunctions> functions;
};

Attempt scan_by_pieces(std::string_view path, std::string_view text, std::u32string_view chars, ParseTimings* timings) {
  Attempt attempt;
  attempt.tokens = lex_powershell(chars);
  attempt.pieces = cut(chars, attempt.tokens, [](std::size_t) { return true; });
  const std::vector<PowerShellPiece>& pieces = attempt.pieces;
  const std::vector<LexedToken>& tokens = attempt.tokens;
  if (pieces.size() < 2) return attempt;
  std::vector<TextKey> keys;
  std::optional<std::vector<PieceReadings::Kept>> kept = find_read_pieces(
      piece_readings(), pieces, keys, [&](const PowerShellPiece& piece) { return key_of(text, chars, piece); });
  if (!kept) return attempt;
  std::vector<PieceReadings::Kept>& found = *kept;
  // The same characters lexed otherwise here (a word beside the piece read another way) are
  // another piece.
  std::vector<std::uint64_t> digests(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    digests[p] = tokens_digest(tokens, pieces[p].first_token, pieces[p].end_token, pieces[p].begin);
    if (found[p] != nullptr && found[p]->note != digests[p]) found[p] = nullptr;
  }
  if (!mostly_read_before(pieces, found)) return attempt;
  // The pieces stand for the text only where its parse would read its tokens as they are.
  if (!lexed_openers_stay(tokens, chars, powershell_lexer_twin())) return attempt;

  ParseTimings own;
  std::vector<std::pair<TextKey, PieceReadings::Kept>> read;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (found[p] != nullptr) continue;
    if (!pairs(tokens, pieces[p].first_token, pieces[p].end_token)) return attempt;
    found[p] = read_alone(path, piece_text(text, chars, pieces[p].begin, pieces[p].end), digests[p], own);
    if (found[p] == nullptr) return attempt;
    read.emplace_back(keys[p], found[p]);
  }
  ParsedFunctions functions;
  recommendations::cohesion::CohesionProperties cohesion;
  for (std::size_t p = 0; p < pieces.size(); ++p) add_piece_findings(found[p]->findings, pieces[p].first_line, functions, cohesion);
  // Interruption is answered as the scan of the whole text would answer it.
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  if (!read.empty()) piece_readings().keep(std::move(read));
  add_piece_timings(timings, own);
  KeptCohesionReading::keep(text, std::move(cohesion));
  attempt.functions = std::move(functions);
  return attempt;
}

}  // namespace

std::vector<PowerShellPiece> powershell_pieces(std::u32string_view chars, const std::vector<LexedToken>& tokens) {
  return cut(chars, tokens, [](std::size_t) { return true; });
}

std::vector<PowerShellPiece> powershell_pieces(std::string_view text) {
  const LenientInputStream chars(text);
  return powershell_pieces(chars.text(), lex_powershell(chars.text()));
}

std::optional<ParsedFunctions> powershell_scan_by_pieces(std::string_view path, std::string_view text,
                                                        ParseTimings* timings) {
  const LenientInputStream decoded(text);
  Attempt attempt = scan_by_pieces(path, text, decoded.text(), timings);
  return std::move(attempt.functions);
}

ParseFunctionPtr powershell_pieces_function_scan() {
  static const auto parser = std::make_shared<const ParseFunction>(ParseFunction{
      "power-shell-functions",
      [](std::string_view path, std::string_view text, ParseTimings* timings) {
        const LenientInputStream decoded(text);
        const std::u32string_view chars = decoded.text();
        Attempt attempt = scan_by_pieces(path, text, chars, timings);
        if (attempt.functions) return std::move(*attempt.functions);
        return scan_whole(path, text, chars, &attempt.tokens, attempt.pieces, timings);
      },
      std::nullopt});
  return parser;
}

std::size_t powershell_piece_readings_weight() { return piece_readings().weight(); }

void forget_powershell_piece_readings() { piece_readings().clear(); }

}  // namespace hotspots_lumora::languages
