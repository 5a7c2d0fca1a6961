#include "hotspots_lumora/languages/powershell/powershell_shared_parse.hpp"

#include <optional>
#include <vector>

#include "hotspots_lumora/languages/powershell/powershell_token_measures.hpp"

namespace hotspots_lumora::languages {

using generated::PowerShellParser;

void pair_powershell_braces_in_turn(PowerShellParser& parser) {
  auto* stream = dynamic_cast<ParseTokenStream*>(parser.getTokenStream());
  if (stream == nullptr) return;
  stream->fill();
  static const std::size_t kParens[] = {literal_token_type(parser.getVocabulary(), "'('"),
                                        literal_token_type(parser.getVocabulary(), "')'"),
                                        literal_token_type(parser.getVocabulary(), "'['"),
                                        literal_token_type(parser.getVocabulary(), "']'")};
  const std::vector<antlr4::Token*> all = stream->getTokens();
  std::vector<char32_t> brackets;
  std::vector<std::size_t> at;  // the index in the stream of each token of `brackets`
  bool closed_where_they_stand = false;
  for (std::size_t i = 0; i < all.size() && all[i]->getType() != antlr4::Token::EOF; ++i) {
    if (all[i]->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    closed_where_they_stand = closed_where_they_stand || is_supplied_closer(all[i]);
    const std::size_t type = all[i]->getType();
    brackets.push_back(type == PowerShellParser::LeftBrace ? U'{'
                       : type == PowerShellParser::RightBrace ? U'}'
                       : type == kParens[0] ? U'('
                       : type == kParens[1] ? U')'
                       : type == kParens[2] ? U'['
                       : type == kParens[3] ? U']'
                                            : 0);
    at.push_back(i);
  }
  const auto paired = closed_where_they_stand ? std::nullopt : powershell::braces_paired_in_turn(brackets);
  if (!paired) {
    constexpr std::size_t kClosers[] = {PowerShellParser::RightBrace};
    close_open_at_end(*stream, PowerShellParser::LeftBrace, kClosers);
    return;
  }
  std::vector<std::size_t> dropped;
  dropped.reserve(paired->dropped.size());
  for (const std::size_t d : paired->dropped) dropped.push_back(at[d]);
  drop_and_close_at_end(*stream, dropped, at.back(), paired->closed_at_end, PowerShellParser::RightBrace);
}

}  // namespace hotspots_lumora::languages
