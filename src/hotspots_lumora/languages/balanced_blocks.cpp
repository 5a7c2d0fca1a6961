#include "hotspots_lumora/languages/balanced_blocks.hpp"

#include <typeinfo>
#include <utility>

#include "hotspots_lumora/languages/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

namespace {

// The channel a stream hands to its parser, reachable through a member pointer named from a
// derived class.
struct ChannelOf : antlr4::CommonTokenStream {
  static std::size_t of(const antlr4::CommonTokenStream& stream) {
    return stream.*(&ChannelOf::channel);
  }
};

antlr4::Token& token_at(antlr4::BufferedTokenStream& tokens, std::size_t index) { return *tokens.get(index); }

}  // namespace

PassedTokens::PassedTokens(antlr4::BufferedTokenStream& tokens, std::size_t channel, std::size_t first,
                           std::size_t last)
    : antlr4::CommonToken({token_at(tokens, first).getTokenSource(), token_at(tokens, first).getInputStream()},
                          antlr4::Token::INVALID_TYPE, channel, token_at(tokens, first).getStartIndex(),
                          token_at(tokens, last).getStopIndex()),
      tokens_(tokens),
      channel_(channel),
      first_(first),
      last_(last) {
  const antlr4::Token& head = token_at(tokens, first);
  setLine(head.getLine());
  setCharPositionInLine(head.getCharPositionInLine());
  setTokenIndex(head.getTokenIndex());
}

std::string PassedTokens::getText() const {
  std::string text;
  for_each([&text](const antlr4::Token& token) { text += token.getText(); });
  return text;
}

bool is_passed_tokens(const antlr4::Token* token) { return token != nullptr && typeid(*token) == typeid(PassedTokens); }

void BalancedBlockParser::pair_blocks(antlr4::CommonTokenStream& tokens, std::size_t opener, std::size_t closer) {
  paired_for_ = &tokens;
  paired_opener_ = opener;
  paired_closer_ = closer;
  channel_ = ChannelOf::of(tokens);
  tokens.fill();
  const std::size_t n = tokens.size();
  closer_of_.assign(n, 0);
  struct Open {
    std::size_t index;
    bool spoilt;
  };
  std::vector<Open> open;
  for (std::size_t i = 0; i < n; ++i) {
    const antlr4::Token& token = token_at(tokens, i);
    if (token.getChannel() != channel_) continue;
    const std::size_t type = token.getType();
    if (type == opener) {
      open.push_back({i, false});
    } else if (type == closer && !open.empty()) {
      // A closer the pre-pass supplied: a listener may ask whether a node holds one, which a
      // passed run would hide.
      if (is_supplied_closer(&token)) {
        for (Open& o : open) o.spoilt = true;
      }
      if (!open.back().spoilt) closer_of_[open.back().index] = i;
      open.pop_back();
    }
  }
}

void BalancedBlockParser::pass_balanced_block(std::size_t opener, std::size_t closer) {
  // Only the fast stage reads as the grammar does to the pairing closer for certain: the
  // full-context stage recovers from errors, which a block cut short by the end of the text
  // meets, and listeners of the parse expect every token.
  if (!_buildParseTrees || !_parseListeners.empty() ||
      getInterpreter<antlr4::atn::ParserATNSimulator>()->getPredictionMode() != antlr4::atn::PredictionMode::SLL ||
      dynamic_cast<antlr4::BailErrorStrategy*>(_errHandler.get()) == nullptr) {
    return;
  }
  auto* tokens = dynamic_cast<antlr4::CommonTokenStream*>(_input);
  if (tokens == nullptr) return;
  if (tokens != paired_for_ || opener != paired_opener_ || closer != paired_closer_ || tokens->size() != closer_of_.size()) {
    pair_blocks(*tokens, opener, closer);
  }
  const antlr4::Token* open = _input->LT(-1);
  if (open == nullptr || open->getType() != opener) return;
  const std::size_t at = open->getTokenIndex();
  if (at >= closer_of_.size() || closer_of_[at] == 0) return;
  const std::size_t end = closer_of_[at];
  const std::size_t first = _input->index();
  if (first >= end) return;  // an empty block
  std::size_t last = end - 1;
  while (token_at(*tokens, last).getChannel() != channel_) --last;
  passed_.push_back(std::make_unique<PassedTokens>(*tokens, channel_, first, last));
  _input->seek(end);
  _ctx->addChild(createTerminalNode(passed_.back().get()));
}

}  // namespace hotspots_lumora::languages
