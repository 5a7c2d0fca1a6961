#include "hotspots_lumora/languages/scala/scala_piece_reuse.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ScalaParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/scans/piece_scan.hpp"
#include "hotspots_lumora/languages/scala/scala_listeners.hpp"
#include "hotspots_lumora/languages/scala/scala_measure_lexers.hpp"
#include "hotspots_lumora/languages/scala/scala_scan_parser.hpp"
#include "hotspots_lumora/languages/scala/scala_translationunit.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/languages/scans/shared_tree.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::ScalaParser;

constexpr Brackets<3> kBrackets{
    {{P::LeftBrace, P::RightBrace}, {P::LeftParen, P::RightParen}, {P::LeftSquare, P::RightSquare}}};

// The token types of the words the grammar reads as literals of its own.
struct Words {
  std::size_t case_word, at, private_word, protected_word, in_word, new_word;
  std::vector<std::size_t> modifiers;  // those that may stand before a definition's word
};

const Words& words() {
  static const Words w = [] {
    const antlr4::dfa::Vocabulary& v = scala_scan_lexer_twin()->getVocabulary();
    Words out{literal_token_type(v, "'case'"),      literal_token_type(v, "'@'"),
              literal_token_type(v, "'private'"),   literal_token_type(v, "'protected'"),
              literal_token_type(v, "'in'"),        literal_token_type(v, "'new'"), {}};
    for (const char* word : {"'sealed'", "'abstract'", "'implicit'", "'private'", "'protected'", "'override'", "'lazy'"})
      out.modifiers.push_back(literal_token_type(v, word));
    out.modifiers.push_back(P::FINAL);
    return out;
  }();
  return w;
}

// A qualifier's or an annotation's argument and type lists, passed over where they hold no brace.
constexpr Brackets<2> kGroups{{{P::LeftParen, P::RightParen}, {P::LeftSquare, P::RightSquare}}};

// Whether the tokens from `j` are a definition's: its word, after modifiers and annotations
// only (`case` right before `class` or `object`), and no brace before the word.
bool begins_definition(std::u32string_view chars, const std::vector<LexedToken>& tokens, std::size_t j) {
  const Words& w = words();
  const std::size_t last = tokens.size() - 1;
  for (std::size_t k = j, steps = 0; k < last && steps < 64; ++steps) {
    const std::size_t type = tokens[k].type;
    if (type == P::CLASS || type == P::OBJECT || type == P::TRAIT || type == P::DEF || type == P::VAL || type == P::VAR)
      return true;
    if (type == w.case_word) return k + 1 < last && (tokens[k + 1].type == P::CLASS || tokens[k + 1].type == P::OBJECT);
    if (std::find(w.modifiers.begin(), w.modifiers.end(), type) != w.modifiers.end()) {
      ++k;
      if ((type == w.private_word || type == w.protected_word) && tokens[k].type == P::LeftSquare) {
        const std::size_t past = past_group<kGroups>(tokens, k, P::LeftBrace, P::RightBrace);
        if (past == k) return false;
        k = past;
      }
      continue;
    }
    if (type != w.at) return false;
    // An annotation: a name of words and dots, then argument and type lists.
    const std::size_t name = ++k;
    const auto name_part = [&](const LexedToken& token) {
      if (token.type == P::ID_WORD) return true;
      if (token.type != P::ID_SPECIAL) return false;
      const char32_t c = chars[token.start];
      return c == U'.' || c == U'_' || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
    };
    while (k < last && name_part(tokens[k])) ++k;
    if (k == name) return false;
    while (tokens[k].type == P::LeftParen || tokens[k].type == P::LeftSquare) {
      const std::size_t past = past_group<kGroups>(tokens, k, P::LeftBrace, P::RightBrace);
      if (past == k) return false;
      k = past;
    }
  }
  return false;
}

// Whether a name token spells `word`.
bool spells(std::u32string_view chars, const LexedToken& token, std::u32string_view word) {
  return token.type == P::ID_WORD && token.stop + 1 - token.start == word.size() && chars.substr(token.start, word.size()) == word;
}

// Whether a text's reading turns on the whole of it: a specs2 import reads on up to its name,
// and the methods of an enum's, a given's or an extension's body are named by the file's other
// functions.
bool read_as_a_whole(std::u32string_view chars, const std::vector<LexedToken>& tokens) {
  for (const LexedToken& token : tokens) {
    if (token.type == P::SPEC2_TEST) return true;
    if (token.type == P::ID_WORD && (spells(chars, token, U"enum") || spells(chars, token, U"given") ||
                                     spells(chars, token, U"extension")))
      return true;
  }
  return false;
}

// Whether every test object of tokens [from, to) (a `new` right after a test's `in`) has a '{'
// after it there: the object's type reads on over anything, definitions too, up to the first
// '{', which in another text would be the next piece's, whose body the test then takes.
bool test_objects_close(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
  const Words& w = words();
  bool open = false;
  for (std::size_t i = from; i < to; ++i) {
    if (tokens[i].type == P::LeftBrace) open = false;
    if (i > from && tokens[i].type == w.new_word && tokens[i - 1].type == w.in_word) open = true;
  }
  return !open;
}

using ScanAndCohesionListener = PairedListener<ScalaMethodListener, cohesion::ScalaCohesionPropertiesListener>;

// Whether a top-level element reads a word that looks past its piece: a def without a body
// (its return type reads on over the modifiers and annotations of the next definition), a
// def or a test's word read as a lone token.
bool looks_past(antlr4::ParserRuleContext* element) {
  if (element->children.empty() || is_terminal(element->children.front())) return false;
  auto* inner = static_cast<antlr4::ParserRuleContext*>(element->children.front());
  switch (inner->getRuleIndex()) {
    case P::RuleFunction_declaration:
      return !scala_declares_body(static_cast<P::Function_declarationContext*>(inner));
    case P::RuleAnything:
      switch (element->start->getType()) {
        case P::DEF:
        case P::IT:
        case P::SHOULD:
        case P::DESCRIBE:
        case P::SCENARIO:
        case P::FEATURE:
        case P::TEST:
        case P::IGNORE:
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

using PieceScanListener = TopElementListener<ScanAndCohesionListener, looks_past>;

// What the piece scan reads of Scala.
struct ScalaPieces : PieceLexing<lex_scala_scan, scala_scan_lexer_twin, kBrackets> {
  using Cohesion = KeptCohesion<cohesion::ScalaCohesionPropertiesListener>;

  // The pieces of a lexing, cut only before the tokens `accept` takes (by index): before a
  // definition outside every bracket, at the first column of its line.
  template <class Accept>
  static std::vector<TextPiece> cut(std::u32string_view chars, const std::vector<LexedToken>& tokens, Accept&& accept) {
    const auto cuts = line_cuts<kBrackets>(
        chars, tokens, false, [&](std::size_t j) { return begins_definition(chars, tokens, j); }, accept);
    if (cuts.size() < 2 || read_as_a_whole(chars, tokens)) return {};
    return pieces_at(chars, tokens, cuts, U"//");
  }
  static bool closed(const std::vector<LexedToken>& tokens, std::size_t from, std::size_t to) {
    return tokens_pair<kBrackets>(tokens, from, to) && test_objects_close(tokens, from, to);
  }
  // The scan's grammar, over the tokens handed to it where they are (a whole text's, a piece's).
  static const auto& grammar() {
    static const auto grammar = parser_spec<Lexer, ScalaScanParser, PieceScanListener>(scala_translationunit);
    return grammar;
  }
  // A reading of bodies written by indentation turns on the whole file's style: it holds for
  // no piece.
  static PieceFound found_of(PieceScanListener& listener) { return listener.found(!scala_parse_braced_indentation()); }
};

using Scan = PieceScan<ScalaPieces>;

}  // namespace

std::vector<TextPiece> scala_pieces(std::string_view text) { return Scan::pieces(text); }

const PieceScanRow& scala_piece_scan() { return Scan::row("scala-functions"); }

}  // namespace hotspots_lumora::languages
