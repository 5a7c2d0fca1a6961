#include "hotspots_lumora/languages/powershell/powershell_piece_reuse.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "PowerShellLexer.h"
#include "PowerShellParser.h"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/scans/piece_scan.hpp"
#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"
#include "hotspots_lumora/languages/powershell/powershell_words.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

using P = generated::PowerShellParser;

constexpr Brackets<3> kBrackets{{{P::LeftBrace, P::RightBrace},
                                 {powershell::kLeftParen, powershell::kRightParen},
                                 {powershell::kLeftSquare, powershell::kRightSquare}}};

// Whether a top-level element is a word that opens a test or a class's declaration read as a
// lone token, which could take the tokens of what follows it in another text.
bool looks_past(antlr4::ParserRuleContext* element) {
  if (element->children.empty() || is_terminal(element->children.front()) ||
      static_cast<antlr4::ParserRuleContext*>(element->children.front())->getRuleIndex() != P::RuleAnything)
    return false;
  return element->start->getType() == P::IT || element->start->getType() == P::CLASS;
}

using PieceScanListener = TopElementListener<PowerShellScanAndCohesionListener, looks_past>;

// What the piece scan reads of PowerShell.
struct PowerShellPieces : PieceLexing<lex_powershell, lexer_twin<generated::PowerShellLexer>, kBrackets> {
  using Cohesion = KeptCohesion<cohesion::PowerShellCohesionPropertiesListener>;

  // The pieces of a lexing, cut only before the tokens `accept` takes (by index): before a
  // `function` outside every bracket, first on its line (blanks before it).
  template <class Accept>
  static std::vector<TextPiece> cut(std::u32string_view chars, const std::vector<LexedToken>& tokens, Accept&& accept) {
    return pieces_at(chars, tokens,
                     line_cuts<kBrackets>(
                         chars, tokens, true, [&](std::size_t j) { return tokens[j].type == P::FUNCTION; }, accept),
                     U"#");
  }
  // The scan's grammar, over the tokens handed to it where they are (a whole text's, a piece's).
  static const auto& grammar() {
    static const auto grammar = powershell_translation_unit_spec<PieceScanListener, Lexer>();
    return grammar;
  }
  static PieceFound found_of(PieceScanListener& listener) { return listener.found(); }
};

using Scan = PieceScan<PowerShellPieces>;

}  // namespace

std::vector<TextPiece> powershell_pieces(std::string_view text) { return Scan::pieces(text); }

const PieceScanRow& powershell_piece_scan() { return Scan::row("power-shell-functions"); }

}  // namespace hotspots_lumora::languages
