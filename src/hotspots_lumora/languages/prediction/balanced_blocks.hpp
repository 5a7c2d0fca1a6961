#pragma once

// Blocks that a grammar reads as any tokens whose braces pair (a function's body, a block of
// statements) and whose inside no listener reads but as text. Read token by token, each
// token of such a block costs a loop prediction, an alternative prediction and a tree node:
// bodies are most of a file's tokens. A grammar whose parser derives from BalancedBlockParser
// calls pass_balanced_block right after the block's opener; where the grammar is sure to read
// the block to the closer that pairs with that opener, the parser moves there at once, and
// the tokens in between stand in the tree as one terminal whose token (PassedTokens) holds
// them all. Its text is theirs, in order, with nothing between them, as the terminals of the
// grammar's own reading give it.
//
// That is so in the fast stage (SLL prediction, bailing at the first syntax error) when the
// opener has a closer in the text and no closer the pre-pass supplied lies inside. Anywhere
// else (no closer before the end of the text, the full-context stage with its recovery, a
// parser with parse listeners) the grammar reads on as written: its tree is the fallback.

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/lexing/stream_tokens.hpp"

namespace hotspots_lumora::languages {

class FirstTokenAlternatives;

// The tokens a parse passed over inside a balanced block, as one token: it begins where the
// first of them begins (line, column, character and token index) and ends where the last one
// ends. Its type is no token type of any grammar.
class PassedTokens final : public antlr4::CommonToken {
 public:
  PassedTokens(antlr4::BufferedTokenStream& tokens, std::size_t channel, std::size_t first, std::size_t last);

  // The passed tokens of the parser's channel, in order.
  template <class Visit>
  void for_each(Visit&& visit) const {
    const auto& all = tokens_of(tokens_);
    for (std::size_t i = first_; i <= last_; ++i) {
      antlr4::Token* token = all[i].get();
      if (token->getChannel() == channel_) visit(*token);
    }
  }

  // Their texts with nothing between them.
  std::string getText() const override;

 private:
  antlr4::BufferedTokenStream& tokens_;
  std::size_t channel_;
  std::size_t first_;
  std::size_t last_;
};

bool is_passed_tokens(const antlr4::Token* token);

// Visits `token`, or in its place each token of a passed run: the tokens the grammar's own
// reading would have held there, for readings that look at a tree's tokens one by one.
template <class Visit>
void visit_read_tokens(const antlr4::Token* token, Visit&& visit) {
  if (is_passed_tokens(token)) {
    static_cast<const PassedTokens*>(token)->for_each([&](const antlr4::Token& t) { visit(&t); });
  } else {
    visit(token);
  }
}

// What makes a block be read as written besides a token of a type of its own: a construct of
// several tokens that the body's rules read on their own and no one type marks (a local
// function's head, whose name and parameters a listener reads).
class HeldConstructs {
 public:
  // Whether the token at `at` of `types` (the types of the text's tokens on the parser's
  // channel, in order) stands in such a construct: every block open there is read as written.
  // Asked only inside a block that may still be passed over, never at a brace.
  virtual bool holds(std::span<const std::size_t> types, std::size_t at) const = 0;

 protected:
  ~HeldConstructs() = default;
};

class BalancedBlockParser : public InterruptibleParser {
 public:
  using InterruptibleParser::InterruptibleParser;

  void setErrorHandler(const std::shared_ptr<antlr4::ANTLRErrorStrategy>& handler) override;
  void setTokenStream(antlr4::TokenStream* input) override;

 protected:
  // Called by a rule right after it matched an `opener`, where the grammar reads on as any
  // tokens up to the `closer` that pairs with it: moves to that closer, the tokens in between
  // one terminal of the current rule, wherever the reading is sure to be the grammar's own.
  void pass_balanced_block(std::size_t opener, std::size_t closer);
  // The same where a block holding a token of one of the `held` types (at any depth) is read
  // by the grammar as written: for bodies whose rules read such tokens on their own (a
  // directive whose branch is passed over as a unit, so that its braces do not count). The
  // types live as long as the parser (a table of the grammar's).
  void pass_balanced_block(std::size_t opener, std::size_t closer, std::span<const std::size_t> held);
  // The same where a block holding one of the `constructs` is read as written too. The
  // constructs live as long as the parser.
  void pass_balanced_block(std::size_t opener, std::size_t closer, std::span<const std::size_t> held,
                           const HeldConstructs& constructs);
  // The same for a grammar with two types of each brace (the lexer's, and one a parse entry
  // gives the braces that some readings may not take): either type opens, either closes, and
  // they pair as the braces of the text do.
  void pass_balanced_block(std::size_t opener, std::size_t other_opener, std::size_t closer, std::size_t other_closer);

  // Called by a rule right after it matched a block's opener, where the parser's own
  // predictions have paired the text's openers and closers already (a language whose blocks
  // open and close with words, the pairing read from the whole text's token types) and tell
  // that the grammar reads on to the closer at token index `closer`: moves there at once, the
  // tokens in between one terminal of the current rule, as pass_balanced_block does, in the
  // fast stage alone and where no closer the pre-pass supplied lies inside.
  void pass_block_to(std::size_t closer);

  // Called by a rule that reads one filler token, right after it, where the rule is an
  // alternative of the rule that called it (the choice) and the choice's caller loops back to
  // the choice after it: each of the tokens that follow, the loop's and the choice's decisions
  // answered from their next-token tables (first_token_alternatives.hpp) would read as another
  // round of the loop with the choice taking this rule for that token alone. Where the reading
  // is sure to be that (as for a passed block), the parser moves past all such tokens at once,
  // one terminal of this rule: a declaration level's filler costs no rule contexts, decisions
  // and nodes of its own for each token.
  void pass_filler_tokens();

 private:
  // For every opener of the text, the index of its pairing closer (0 for none, or where a
  // supplied closer lies inside).
  struct Braces {
    std::size_t opener = 0;
    std::size_t closer = 0;
    std::size_t other_opener = 0;
    std::size_t other_closer = 0;
    bool opens(std::size_t type) const { return type == opener || type == other_opener; }
    bool closes(std::size_t type) const { return type == closer || type == other_closer; }
    friend bool operator==(const Braces&, const Braces&) = default;
  };
  void pass_block(const Braces& braces, std::span<const std::size_t> held, const HeldConstructs* constructs);
  void pair_blocks(antlr4::CommonTokenStream& tokens, const Braces& braces, std::span<const std::size_t> held,
                   const HeldConstructs* constructs);
  // Whether the error strategy set last bails at the first syntax error (the fast stage's),
  // and the input last looked at and its stream: asked once, not at every block.
  bool handler_bails_ = false;
  antlr4::TokenStream* seen_input_ = nullptr;
  antlr4::CommonTokenStream* seen_tokens_ = nullptr;
  antlr4::TokenStream* paired_for_ = nullptr;
  Braces paired_braces_;
  const std::size_t* paired_held_ = nullptr;
  const HeldConstructs* paired_constructs_ = nullptr;
  std::size_t channel_ = antlr4::Token::DEFAULT_CHANNEL;
  std::vector<std::size_t> closer_of_;
  // Whether the reading of the tokens after a filler is sure to be the grammar's own (as for
  // a block) and the parse's predictions answer from the next-token tables; 0 if not.
  antlr4::CommonTokenStream* passable_stream();
  // A decision and the alternative of it that a filler's reading takes: for a filler's
  // invoking state, the choice's decision and the alternative into the filler; for the
  // choice's, the loop's decision after the choice and the alternative going round again.
  // Alternative 0 where the grammar stands otherwise there; found once per state.
  struct Choice {
    std::size_t decision;
    std::size_t alt;
  };
  const Choice& choice_at(std::size_t invoking_state, std::size_t rule, bool loop);
  std::vector<Choice> fillers_;
  std::vector<Choice> loops_;
  // The next-token tables, where the parse's predictions answer from them, for the simulator
  // last looked at (nullptr where they do not).
  antlr4::atn::ATNSimulator* seen_interpreter_ = nullptr;
  FirstTokenAlternatives* tables_ = nullptr;

  // The tokens standing for passed runs live as long as the trees that hold them.
  std::vector<std::unique_ptr<PassedTokens>> passed_;
};

}  // namespace hotspots_lumora::languages
