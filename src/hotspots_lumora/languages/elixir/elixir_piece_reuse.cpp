#include "hotspots_lumora/languages/elixir/elixir_piece_reuse.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ElixirLexer.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_words.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"
#include "hotspots_lumora/languages/prediction/lexed_openers.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ElixirParser;
using L = generated::ElixirLexer;

bool definition_word(std::size_t type) { return type == P::DEF || type == P::DEFP || type == P::TEST; }

constexpr std::size_t kComma = P::T__2;

// The brackets as the parse pairs them: "do" and "fn" take an "end"; '[' and '{' are literals.
constexpr Brackets<5> kBrackets{
    {{P::DO, P::END}, {elixir::kFn, P::END}, {P::LeftParen, P::RightParen}, {P::T__15, P::T__16}, {P::T__4, P::T__5}}};

// The pieces of a lexing, cut only before the tokens `accept` takes (by index).
template <class Accept>
std::vector<ElixirPiece> cut(const ElixirFileLexing& lexing, Accept&& accept) {
  const std::vector<LexedToken>& tokens = lexing.tokens;
  const std::vector<ElixirLexStep>& steps = lexing.steps;
  const std::u32string_view text = lexing.text;
  if (tokens.empty() || steps.size() != tokens.size() || tokens.back().type != antlr4::Token::EOF) return {};
  // A carriage return ends a line as a line feed does but for the lexing of a piece alone
  // (before its last line break); a byte-order mark reads otherwise but at the text's start.
  if (text.find(U'\r') != std::u32string_view::npos || (!text.empty() && text.front() == U'\uFEFF')) return {};
  // The tokens up to the last that is no line break: the line breaks after it hold nothing.
  std::size_t last = tokens.size() - 1;
  while (last > 0 && tokens[last - 1].type == L::NEWLINE) --last;
  if (last == 0) return {};
  // Where pieces may start: a definition's word whose lexing step starts the line, with the
  // line break before it a token of its own and no state carried in.
  const auto starts_line = [&](std::size_t j) {
    const std::size_t at = steps[j].from;
    return j > 0 && at > 0 && at <= tokens[j].start && text[at - 1] == U'\n' && !steps[j].carried &&
           tokens[j - 1].type == L::NEWLINE && tokens[j - 1].start + 1 == at && accept(j);
  };
  std::vector<std::pair<std::size_t, std::size_t>> cuts{{0, 0}};  // token, character
  for (std::size_t j = 1; j < last; ++j) {
    if (definition_word(tokens[j].type) && starts_line(j)) cuts.emplace_back(j, steps[j].from);
  }

  const auto line_of = [&](std::size_t first, std::size_t begin) {
    return tokens[first].line - static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(begin),
                                                            text.begin() + static_cast<std::ptrdiff_t>(tokens[first].start),
                                                            U'\n'));
  };

  const auto blank_from = [&](std::size_t at) {
    return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                       [](char32_t ch) { return ch == U' ' || ch == U'\t' || ch == U'\n'; });
  };
  // No lexing step of a piece may look before the line break in front of it: a cut where one
  // does is taken back, and the pieces are made again (seldom: a look behind stops at a line
  // break).
  std::vector<ElixirPiece> pieces;
  for (bool again = true; again;) {
    again = false;
    pieces.clear();
    for (std::size_t c = 0; c < cuts.size();) {
      const auto [first, begin] = cuts[c];
      std::size_t next = c + 1;
      std::size_t high = 0;
      std::size_t low = begin;
      std::size_t scanned = first;
      for (;; ++next) {
        const std::size_t until = next < cuts.size() ? cuts[next].first : last;
        std::size_t end_token = until;
        while (end_token > first && tokens[end_token - 1].type == L::NEWLINE) --end_token;
        for (; scanned < end_token; ++scanned) {
          high = std::max(high, steps[scanned].high);
          low = std::min(low, steps[scanned].low);
        }
        // The line break after the piece's last line, a token of its own (the lexer's own at
        // a text's end without one), where no step of the piece looked past it; the last
        // piece's may look on to the text's end over nothing but blanks and line breaks,
        // where a lexing of it alone meets the end at once.
        const LexedToken& after = tokens[end_token];
        const std::size_t looked = until == last && blank_from(after.start) ? text.size() : after.start;
        const bool closed = end_token > first && after.type == L::NEWLINE &&
                            (after.start == text.size() || text[after.start] == U'\n') && high <= looked;
        if (closed || end_token == first) {
          if (end_token > first)
            pieces.push_back({begin, after.start, c == 0 ? 1 : line_of(first, begin), after.line, first, end_token});
          break;
        }
        // A piece that runs into the next is one with it; the last cannot run on.
        if (next >= cuts.size()) return {};
      }
      if (c > 0 && low + 1 < begin) {
        cuts.erase(cuts.begin() + static_cast<std::ptrdiff_t>(c));
        again = true;
        break;
      }
      c = next;
    }
  }
  return pieces;
}

// One top-level element of a parse: its first and last characters, whether its first token is
// a definition's word, and whether the parse read it as a definition or a test.
struct TopElement {
  std::size_t start = 0;
  std::size_t stop = 0;
  bool definition_word = false;
  bool definition = false;
};

// Whether tokens [from, to) pair, every one counted, and those between each two triple quotes
// also on their own, with no text left open: what stands between triple quotes the parse
// reads token by token in a head and passes over elsewhere, so they pair whichever way it
// reads them.
bool pairs_whole(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
  std::vector<std::size_t> open;
  std::vector<std::size_t> text_open;
  bool in_text = false;
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t type = tokens[i].type;
    if (type == P::MULTI_LINE_DOC_TAG) {
      if (in_text && !text_open.empty()) return false;
      in_text = !in_text;
      text_open.clear();
      continue;
    }
    if (!kBrackets.take(open, type) || (in_text && !kBrackets.take(text_open, type))) return false;
  }
  return open.empty() && !in_text;
}

// Whether every construct of tokens [from, to) outside triple quotes that reads its condition on
// to a "do" ("if", "case", "for") has a "do" or a "do:" after it there. Their conditions read on
// over anything, "end" and a definition's word among them, to the first "do" or "do:": one with
// none after it in a piece would take, in the whole text, the block or the one-line body of what
// follows the piece (an "if" being typed takes the next definition's "do", and the definition it
// stands in runs on over that one).
bool constructs_close(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
  bool in_text = false;
  bool open = false;
  for (std::size_t i = from; i < to; ++i) {
    const std::size_t type = tokens[i].type;
    if (type == P::MULTI_LINE_DOC_TAG) in_text = !in_text;
    if (type == P::DO || type == P::DO_COLON) open = false;
    if (!in_text && elixir::is_conditioned(type)) open = true;
  }
  return !open;
}

// Whether a piece whose parse found `elements` (characters of the text) stands for its part of
// any text, and whether it holds a definition's head the parse read as no definition (a head
// without a body, a head being typed); nothing where it does not stand. The tokens up to the
// end of the last definition or test pair (their bodies then end in the piece, wherever it
// stands), and no definition's word stands after it outside triple quotes (a module's "end" or
// the head of a module that follows may). A piece holding a head read as no definition pairs
// whole: a head ends where the next definition's word begins, or at the text's end. No
// construct's condition reads past the piece.
std::optional<bool> stands(const std::vector<LexedToken>& tokens, const ElixirPiece& piece,
                           const std::vector<TopElement>& elements) {
  if (!constructs_close(tokens, piece.first_token, piece.end_token)) return std::nullopt;
  std::size_t last_stop = 0;
  bool any = false;
  bool open_head = false;
  for (const TopElement& e : elements) {
    open_head = open_head || (e.definition_word && !e.definition);
    if (e.definition) {
      last_stop = std::max(last_stop, e.stop);
      any = true;
    }
  }
  if (open_head) {
    if (!pairs_whole(tokens, piece.first_token, piece.end_token)) return std::nullopt;
    return true;
  }
  std::size_t rest = piece.first_token;
  if (any) {
    while (rest < piece.end_token && tokens[rest].start <= last_stop) ++rest;
    if (!pairs_whole(tokens, piece.first_token, rest)) return std::nullopt;
  }
  bool in_text = false;
  for (std::size_t i = rest; i < piece.end_token; ++i) {
    if (tokens[i].type == P::MULTI_LINE_DOC_TAG) in_text = !in_text;
    if (!in_text && definition_word(tokens[i].type)) return std::nullopt;
  }
  return false;
}

TextKey key_of(std::string_view text, std::u32string_view chars, const ElixirPiece& piece) {
  return piece_key(text, chars, piece.begin, piece.end);
}

// The last cut of a lexing on this thread, taking every cut: the scan of a text read for the
// first time cuts it to look its pieces up, then keeps its pieces by the same cut.
const std::vector<ElixirPiece>& pieces_of_lexing(const ElixirFileLexing& lexing) {
  struct Last {
    std::uint64_t generation = 0;
    std::vector<ElixirPiece> pieces;
  };
  thread_local Last last;
  if (last.generation != lexing.generation || lexing.generation == 0) {
    last.pieces = cut(lexing, [](std::size_t) { return true; });
    last.generation = lexing.generation;
  }
  return last.pieces;
}

// The scan's listener, also telling where the top-level elements start (characters), on which
// lines the cohesion reading's fields stand, and whether the parse met a syntax error.
class PieceScanListener : public ElixirScanListener {
 public:
  void note_syntax_errors(std::size_t count) {
    clean_ = count == 0;
    ElixirScanListener::note_syntax_errors(count);
  }

  bool enter_rule(antlr4::ParserRuleContext* ctx) {
    const std::size_t rule = ctx->getRuleIndex();
    if (rule == P::RuleTranslationunit && ctx->start != nullptr) {
      chars_ = dynamic_cast<const LenientInputStream*>(ctx->start->getInputStream());
    } else if (rule == P::RuleExpression && ctx->start != nullptr && ctx->stop != nullptr && ctx->parent != nullptr &&
               static_cast<antlr4::ParserRuleContext*>(ctx->parent)->getRuleIndex() == P::RuleTranslationunit) {
      TopElement e{ctx->start->getStartIndex(), ctx->stop->getStopIndex(), definition_word(ctx->start->getType()), false};
      if (!ctx->children.empty() && !is_terminal(ctx->children.front())) {
        const std::size_t kind = static_cast<antlr4::ParserRuleContext*>(ctx->children.front())->getRuleIndex();
        e.definition = kind == P::RuleFunction || kind == P::RuleUnit_test;
      }
      elements_.push_back(e);
    }
    const std::size_t fields = second().getFields().size();
    const bool descend = ElixirScanListener::enter_rule(ctx);
    for (std::size_t k = fields; k < second().getFields().size(); ++k)
      field_lines_.push_back(ctx->start != nullptr ? static_cast<int>(ctx->start->getLine()) : 0);
    return descend;
  }

  bool clean() const { return clean_; }
  // The characters the parse read, while it lives.
  const LenientInputStream* chars() const { return chars_; }
  std::vector<TopElement>& elements() { return elements_; }
  std::vector<int>& field_lines() { return field_lines_; }

 private:
  bool clean_ = true;
  const LenientInputStream* chars_ = nullptr;
  std::vector<TopElement> elements_;
  std::vector<int> field_lines_;
};

// What a parse of a whole text or of a piece found.
struct Found {
  ParsedFunctions functions;
  recommendations::cohesion::CohesionProperties cohesion;
  std::vector<int> field_lines;
  std::vector<TopElement> elements;
  bool clean = false;
  bool lexed = false;  // the lexing kept on the thread is the parse's
};

Found found_of(PieceScanListener& listener) {
  Found found;
  found.clean = listener.clean();
  found.elements = std::move(listener.elements());
  found.field_lines = std::move(listener.field_lines());
  found.cohesion = recommendations::cohesion::parse_results_to_cohesion_properties(listener.second());
  found.functions = to_parsed_functions(listener.first());
  return found;
}

// A piece's findings, noted with whether they hold a definition's head the parse read as no
// definition: a test's word after it would let it take the test's body, so the next piece must
// begin otherwise; and a test's head that ends its line with a comma reads on over the next line
// (a long test's context pattern), so such a piece must be the last.
using PieceReadings = KeptPieceFindings<bool>;

PieceReadings& piece_readings() {
  static PieceReadings readings;
  return readings;
}

using KeptCohesionReading = KeptCohesion<cohesion::ElixirCohesionPropertiesListener>;

// The reading of one piece parsed alone, where it
// parsed without repair and with its tokens as they are; else nothing.
std::shared_ptr<const NotedFindings<bool>> read_alone(std::string_view path, const std::string& text,
                                               const ElixirFileLexing& lexing, const ElixirPiece& piece,
                                               ParseTimings& timings) {
  static const auto grammar = elixir_grammar<PieceScanListener, ElixirMeasureLexer, ElixirScanParser>();
  ParseTimings own;
  std::optional<Found> alone = parse_piece_alone(
      grammar, [](PieceScanListener& listener) { return found_of(listener); }, path, text, own);
  if (!alone) return nullptr;
  Found& found = *alone;
  for (TopElement& e : found.elements) {
    e.start += piece.begin;
    e.stop += piece.begin;
  }
  const std::optional<bool> open_head = stands(lexing.tokens, piece, found.elements);
  if (!open_head) return nullptr;
  add_piece_timings(&timings, own);
  return noted_findings(
      PieceFindings{std::move(found.functions), std::move(found.cohesion.functions), std::move(found.cohesion.fields)},
      *open_head);
}

// Keeps the reading of each piece of the text the scan of the whole of it found, where every
// cut starts a top-level element and everything found lies within one piece.
void keep_pieces(std::string_view text, const ElixirFileLexing& lexing, const Found& found) {
  const std::vector<LexedToken>& tokens = lexing.tokens;
  const auto starts_element = [&](std::size_t token) {
    const auto at = std::lower_bound(found.elements.begin(), found.elements.end(), tokens[token].start,
                                     [](const TopElement& e, std::size_t start) { return e.start < start; });
    return at != found.elements.end() && at->start == tokens[token].start;
  };
  // The cut that takes every cut, where each of them starts an element, as it mostly does.
  std::vector<ElixirPiece> pieces = pieces_of_lexing(lexing);
  if (!std::all_of(pieces.begin() + (pieces.empty() ? 0 : 1), pieces.end(),
                   [&](const ElixirPiece& piece) { return starts_element(piece.first_token); }))
    pieces = cut(lexing, starts_element);
  if (pieces.size() < 2) return;
  // Each piece's elements: they stand in the order of the pieces.
  std::vector<bool> open_heads;
  std::size_t element = 0;
  for (const ElixirPiece& piece : pieces) {
    std::vector<TopElement> own;
    while (element < found.elements.size() && found.elements[element].start < piece.end) {
      if (found.elements[element].start >= piece.begin) own.push_back(found.elements[element]);
      ++element;
    }
    const std::optional<bool> open_head = stands(tokens, piece, own);
    if (!open_head) return;
    open_heads.push_back(*open_head);
  }
  std::vector<PieceLines> lines;
  lines.reserve(pieces.size());
  for (const ElixirPiece& piece : pieces) lines.push_back({piece.first_line, piece.last_line});
  std::optional<std::vector<PieceFindings>> shared =
      share_among_pieces(lines, found.functions, found.cohesion, found.field_lines);
  if (!shared) return;
  std::vector<std::pair<TextKey, PieceReadings::Kept>> kept;
  kept.reserve(pieces.size());
  for (std::size_t p = 0; p < pieces.size(); ++p)
    kept.emplace_back(key_of(text, lexing.text, pieces[p]), noted_findings<bool>(std::move((*shared)[p]), open_heads[p]));
  piece_readings().keep(std::move(kept));
}

ParsedFunctions scan_whole(std::string_view path, std::string_view text, ParseTimings* timings) {
  static const auto grammar = elixir_grammar<PieceScanListener, ElixirScanLexer, ElixirScanParser>();
  ParseTimings own;
  Found found = run_parse(
      grammar,
      [](PieceScanListener& listener) {
        Found f = found_of(listener);
        // The lexing kept on the thread is the one the parse read (its characters live here).
        if (const LenientInputStream* chars = listener.chars()) {
          elixir_lex_file(chars->text());
          f.lexed = true;
        }
        return f;
      },
      path, text, &own);
  add_piece_timings(timings, own);
  if (found.lexed && found.clean && !own.full_pass && !own.mended) {
    if (const std::optional<ElixirFileLexing> lexing = elixir_kept_file_lexing()) keep_pieces(text, *lexing, found);
  }
  KeptCohesionReading::keep(text, std::move(found.cohesion));
  return std::move(found.functions);
}

std::optional<ParsedFunctions> scan_by_pieces(std::string_view path, std::string_view text, ParseTimings* timings) {
  const LenientInputStream decoded(text);
  const std::u32string_view chars = decoded.text();
  const ElixirFileLexing lexing = elixir_lex_file(chars);
  const std::vector<ElixirPiece>& pieces = pieces_of_lexing(lexing);
  // One piece is the whole text.
  if (pieces.size() < 2) return std::nullopt;
  // Its first pieces tell whether any of the text was read before: a text read for the first
  // time goes to the scan of the whole of it, which reads the same lexing.
  std::vector<TextKey> keys;
  std::optional<std::vector<PieceReadings::Kept>> kept = find_read_pieces(
      piece_readings(), pieces, keys, [&](const ElixirPiece& piece) { return key_of(text, chars, piece); });
  if (!kept) return std::nullopt;
  std::vector<PieceReadings::Kept>& found = *kept;
  // Less than half read before, the text is read whole: each piece read alone is a parse, and
  // one whose blocks do not pair in it (a module's head, its "end") is read by the prediction
  // engine rather than passed over.
  if (!mostly_read_before(pieces, found)) return std::nullopt;
  // The pieces stand for the text only where its parse would read its tokens as they are.
  if (!lexed_openers_stay(lexing.tokens, chars, lexer_twin<L>())) return std::nullopt;

  // The pieces not read before first: one that cannot stand alone (the definition being
  // typed) ends the attempt before anything else is done.
  ParseTimings own;
  std::vector<std::pair<TextKey, PieceReadings::Kept>> read;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    if (found[p] != nullptr) continue;
    found[p] = read_alone(path, piece_text(text, chars, pieces[p].begin, pieces[p].end), lexing, pieces[p], own);
    if (found[p] == nullptr) return std::nullopt;
    read.emplace_back(keys[p], found[p]);
  }
  for (std::size_t p = 0; p + 1 < pieces.size(); ++p) {
    if (found[p]->note && (lexing.tokens[pieces[p + 1].first_token].type == P::TEST ||
                           lexing.tokens[pieces[p].end_token - 1].type == kComma))
      return std::nullopt;
  }
  ParsedFunctions functions;
  recommendations::cohesion::CohesionProperties cohesion;
  for (std::size_t p = 0; p < pieces.size(); ++p) add_piece_findings(found[p]->findings, pieces[p].first_line, functions, cohesion);
  // Interruption is answered as the scan of the whole text would answer it.
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  if (!read.empty()) piece_readings().keep(std::move(read));
  add_piece_timings(timings, own);
  KeptCohesionReading::keep(text, std::move(cohesion));
  return functions;
}

}  // namespace

std::vector<ElixirPiece> elixir_pieces(std::string_view text) {
  const LenientInputStream chars(text);
  return pieces_of_lexing(elixir_lex_file(chars.text()));
}

const PieceScanRow& elixir_piece_scan() {
  return piece_scan_row<scan_by_pieces, scan_whole, piece_readings>("elixir-functions");
}

}  // namespace hotspots_lumora::languages
