#include "hotspots_lumora/languages/elixir/elixir_piece_reuse.hpp"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ElixirLexer.h"
#include "ElixirParser.h"
#include "hotspots_lumora/languages/elixir/elixir_function_listener.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"
#include "hotspots_lumora/languages/elixir/elixir_words.hpp"
#include "hotspots_lumora/languages/lexing/kept_lexing.hpp"
#include "hotspots_lumora/languages/scans/piece_scan.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ElixirParser;
using L = generated::ElixirLexer;

bool definition_word(std::size_t type) { return type == P::DEF || type == P::DEFP || type == P::TEST; }

constexpr std::size_t kComma = P::T__2;

// The brackets as the parse pairs them: "do" and "fn" take an "end"; '[' and '{' are literals.
constexpr Brackets<5> kBrackets{
    {{P::DO, P::END}, {elixir::kFn, P::END}, {P::LeftParen, P::RightParen}, {P::T__15, P::T__16}, {P::T__4, P::T__5}}};

// The scan's lexing: its tokens and the step of each.
struct ElixirLexing {
  std::vector<LexedToken> tokens;
  std::vector<ElixirLexStep> steps;
};

// One top-level element of a parse: its first and last characters, whether its first token is
// a definition's word, and whether the parse read it as a definition or a test.
struct ElixirElement {
  std::size_t start = 0;
  std::size_t stop = 0;
  bool definition_word = false;
  bool definition = false;
};

ElixirElement element_of(antlr4::ParserRuleContext* ctx) {
  ElixirElement e{ctx->start->getStartIndex(), ctx->stop != nullptr ? ctx->stop->getStopIndex() : 0,
                  definition_word(ctx->start->getType()), false};
  if (!ctx->children.empty() && !is_terminal(ctx->children.front())) {
    const std::size_t kind = static_cast<antlr4::ParserRuleContext*>(ctx->children.front())->getRuleIndex();
    e.definition = kind == P::RuleFunction || kind == P::RuleUnit_test;
  }
  return e;
}

// Whether tokens [from, to) pair, every one counted, and those between each two triple quotes
// also on their own, with no text left open: what stands between triple quotes the parse reads
// token by token in a head and passes over elsewhere, so they pair whichever way it reads them.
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
// to a "do" (elixir::kConditioned) has a "do" or a "do:" after it there: one with none after it
// in a piece would take, in the whole text, the block or the one-line body of what follows the
// piece (an "if" being typed takes the next definition's "do", and the definition it stands in
// runs on over that one).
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

using PieceScanListener = TopElementListener<ElixirScanListener, element_of>;

// What the piece scan reads of Elixir. A piece's findings are noted with whether they hold a
// definition's head the parse read as no definition.
struct ElixirPieces : PieceLexing<lex_elixir, lexer_twin<L>, kBrackets> {
  using Lexing = ElixirLexing;
  using Cohesion = KeptCohesion<cohesion::ElixirCohesionPropertiesListener>;

  static ElixirLexing lex(std::u32string_view chars) {
    ElixirLexing lexing;
    lexing.tokens = lex_elixir_noting(chars, lexing.steps);
    return lexing;
  }
  // The pieces of a lexing, cut only before the tokens `accept` takes (by index).
  template <class Accept>
  static std::vector<TextPiece> cut(std::u32string_view text, const ElixirLexing& lexing, Accept&& accept) {
    const std::vector<LexedToken>& tokens = lexing.tokens;
    const std::vector<ElixirLexStep>& steps = lexing.steps;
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
      const auto from = text.begin() + static_cast<std::ptrdiff_t>(begin);
      return tokens[first].line -
             static_cast<int>(std::count(from, from + static_cast<std::ptrdiff_t>(tokens[first].start - begin), U'\n'));
    };

    const auto blank_from = [&](std::size_t at) {
      return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(),
                         [](char32_t ch) { return ch == U' ' || ch == U'\t' || ch == U'\n'; });
    };
    // No lexing step of a piece may look before the line break in front of it: a cut where one
    // does is taken back, and the pieces are made again (seldom: a look behind stops at a line
    // break).
    std::vector<TextPiece> pieces;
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
  // Whether a piece stands is told by its parse (stands): a module's head and "end" pair in no
  // piece.
  static bool closed(const std::vector<LexedToken>& /*tokens*/, std::size_t /*from*/, std::size_t /*to*/) {
    return true;
  }
  // Whether a piece whose parse found `elements` (characters of the text) stands for its part of
  // any text, and whether it holds a definition's head the parse read as no definition (a head
  // without a body, a head being typed); nothing where it does not stand. The tokens up to the
  // end of the last definition or test pair (their bodies then end in the piece, wherever it
  // stands), and no definition's word stands after it outside triple quotes (a module's "end" or
  // the head of a module that follows may). A piece holding a head read as no definition pairs
  // whole: a head ends where the next definition's word begins, or at the text's end. No
  // construct's condition reads past the piece.
  static std::optional<bool> stands(const std::vector<LexedToken>& tokens, const TextPiece& piece,
                                    const std::vector<ElixirElement>& elements) {
    if (!constructs_close(tokens, piece.first_token, piece.end_token)) return std::nullopt;
    std::size_t last_stop = 0;
    bool any = false;
    bool open_head = false;
    for (const ElixirElement& e : elements) {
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
  // A test's word after a head read as no definition would let the head take the test's body,
  // and a test's head that ends its line with a comma reads on over the next line (a long test's
  // context pattern): a piece holding such a head must be the last, or be followed otherwise.
  template <class Kept>
  static bool admits(const std::vector<LexedToken>& tokens, const std::vector<TextPiece>& pieces,
                     const std::vector<Kept>& found) {
    for (std::size_t p = 0; p + 1 < pieces.size(); ++p) {
      if (found[p]->note.open && (tokens[pieces[p + 1].first_token].type == P::TEST ||
                                  tokens[pieces[p].end_token - 1].type == kComma))
        return false;
    }
    return true;
  }
  // A piece ends before its last line's break: lexed alone, its tokens end with the line break
  // the lexer adds at a text's end, which covers no character.
  static std::size_t alone_end(const std::vector<LexedToken>& tokens) {
    const std::size_t eof = tokens.size() - 1;
    if (eof == 0) return eof;
    const LexedToken& last = tokens[eof - 1];
    return last.type == L::NEWLINE && last.stop + 1 == last.start ? eof - 1 : eof;
  }
  static const auto& grammar() {
    static const auto grammar = elixir_grammar<PieceScanListener, ElixirScanLexer, ElixirScanParser>();
    return grammar;
  }
  static auto found_of(PieceScanListener& listener) { return listener.found(); }
};

using Scan = PieceScan<ElixirPieces>;

}  // namespace

std::vector<TextPiece> elixir_pieces(std::string_view text) { return Scan::pieces(text); }

const PieceScanRow& elixir_piece_scan() { return Scan::row("elixir-functions"); }

}  // namespace hotspots_lumora::languages
