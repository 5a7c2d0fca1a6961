#include "hotspots_lumora/languages/kotlin/kotlin_piece_reuse.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "KotlinParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_listeners.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_lexers.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_scan_parser.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_translationunit.hpp"
#include "hotspots_lumora/languages/kotlin/kotlin_words.hpp"
#include "hotspots_lumora/languages/scans/piece_scan.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::KotlinParser;

// The modifiers the grammar reads as words of its own, which may stand before a declaration's.
const std::vector<std::size_t>& modifiers() {
  static const std::vector<std::size_t> types = [] {
    const antlr4::dfa::Vocabulary& v = kotlin_scan_lexer_twin()->getVocabulary();
    std::vector<std::size_t> out{P::DATA};
    for (const std::string_view word : kotlin::kLiteralModifiers) out.push_back(literal_token_type(v, word));
    return out;
  }();
  return types;
}

constexpr Brackets<3> kBrackets{
    {{P::LeftBrace, P::RightBrace}, {P::LeftParen, P::RightParen}, {kKotlinLeftSquare, kKotlinRightSquare}}};

// The modifiers the grammar reads as names.
bool is_named_modifier(std::u32string_view chars, const LexedToken& token) {
  char word[16];
  const std::size_t n = token.stop + 1 - token.start;
  if (token.type != P::ID || n > sizeof word) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (chars[token.start + i] > 0x7F) return false;
    word[i] = static_cast<char>(chars[token.start + i]);
  }
  return kotlin_modifier_name(std::string_view(word, n));
}

// An annotation's arguments, passed over where they hold no brace.
constexpr Brackets<1> kGroups{{{P::LeftParen, P::RightParen}}};

// Whether the tokens from `j` are a declaration's: its word, after modifiers and annotations
// only, and no brace before the word.
bool begins_declaration(std::u32string_view chars, const std::vector<LexedToken>& tokens, std::size_t j) {
  const std::vector<std::size_t>& words = modifiers();
  const std::size_t last = tokens.size() - 1;
  for (std::size_t k = j, steps = 0; k < last && steps < 64; ++steps) {
    const std::size_t type = tokens[k].type;
    if (type == P::FUNCTION || type == P::CLASS || type == P::OBJECT) return true;
    if (std::find(words.begin(), words.end(), type) != words.end() ||
        is_named_modifier(chars, tokens[k])) {
      ++k;
      continue;
    }
    if (type != P::AT) return false;
    // An annotation: a name of words and dots (after a use-site target), then its arguments.
    ++k;
    if (tokens[k].type != P::ID) return false;
    ++k;
    while (k + 1 < last && (tokens[k].type == kKotlinDot || tokens[k].type == P::COLON) && tokens[k + 1].type == P::ID)
      k += 2;
    if (tokens[k].type == P::LeftParen) {
      const std::size_t past = past_group<kGroups>(tokens, k, P::LeftBrace, P::RightBrace);
      if (past == k) return false;
      k = past;
    }
  }
  return false;
}

// Whether a piece's last token ends what it belongs to whatever follows: a closer, a name, a
// literal, a '!!'. An operator (a type's closing '>' and '?' among them: an expression body
// reads them as operators), a modifier or `data class` without its name could take the next
// piece's first token, a modifier the grammar reads as a name.
bool ends_closed(std::size_t type) {
  switch (type) {
    case P::RightBrace:
    case P::RightParen:
    case P::ID:
    case P::LITERAL:
    case P::MULTI_LINE_STRING:
    case P::BACKTICKED:
    case P::LITERAL_CHAR:
    case P::INT:
    case P::FLOATS:
      return true;
    default:
      return type == kKotlinRightSquare || type == kKotlinBangs;
  }
}

using ScanAndCohesionListener =
    PairedListener<KotlinFunctionListener, CleanTreeCohesion<cohesion::KotlinCohesionPropertiesListener>>;

// Whether a top-level element reads a word that looks past its piece: a `fun` read as a lone
// token (a function without a body, whose return type reads on over the next declaration's
// modifiers and annotations).
bool looks_past(antlr4::ParserRuleContext* element) {
  if (element->children.empty() || is_terminal(element->children.front())) return false;
  auto* inner = static_cast<antlr4::ParserRuleContext*>(element->children.front());
  return inner->getRuleIndex() == P::RuleAnything && element->start->getType() == P::FUNCTION;
}

using PieceScanListener = TopElementListener<ScanAndCohesionListener, looks_past>;

// What the piece scan reads of Kotlin.
struct KotlinPieces : PieceLexing<lex_kotlin_scan, kotlin_scan_lexer_twin, kBrackets> {
  using Cohesion = KeptCohesion<cohesion::KotlinCohesionPropertiesListener>;

  // The pieces of a lexing, cut only before the tokens `accept` takes (by index): before a
  // declaration outside every bracket, at the first column of its line.
  template <class Accept>
  static std::vector<TextPiece> cut(std::u32string_view chars, const std::vector<LexedToken>& tokens, Accept&& accept) {
    return pieces_at(chars, tokens,
                     line_cuts<kBrackets>(
                         chars, tokens, false, [&](std::size_t j) { return begins_declaration(chars, tokens, j); },
                         accept),
                     U"//");
  }
  static bool closed(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
    return to > from && ends_closed(tokens[to - 1].type) && tokens_pair<kBrackets>(tokens, from, to);
  }
  // The scan's grammar, over the tokens handed to it where they are (a whole text's, a piece's).
  static const auto& grammar() {
    static const auto grammar = parser_spec<Lexer, KotlinScanParser, PieceScanListener>(kotlin_translationunit);
    return grammar;
  }
  static PieceFound found_of(PieceScanListener& listener) { return listener.found(); }
};

using Scan = PieceScan<KotlinPieces>;

}  // namespace

std::vector<TextPiece> kotlin_pieces(std::string_view text) { return Scan::pieces(text); }

const PieceScanRow& kotlin_piece_scan() { return Scan::row("kotlin-translationunit"); }

}  // namespace hotspots_lumora::languages
