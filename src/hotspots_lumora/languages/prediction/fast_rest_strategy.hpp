#pragma once

// A recovering strategy that hands the rest of a text back to the first parse stage as soon
// as that stage can parse it to the end of input.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"

namespace hotspots_lumora::languages {

// The first stage's strategy, keeping the index of the token that made it give up.
class FurthestErrorBail : public antlr4::BailErrorStrategy {
 public:
  void recover(antlr4::Parser* recognizer, std::exception_ptr e) override;
  antlr4::Token* recoverInline(antlr4::Parser* recognizer) override;
  std::size_t furthest = 0;
};

// The recovering strategy of a grammar whose start rule is one loop over top-level items:
// at the first item of that loop after a syntax error, once past the place where the last
// try failed, the rest of the text is parsed afresh by the first stage, and when that reaches the end of input without a
// syntax error its items are taken over as they stand. A first-stage parse that succeeds is
// the one full-context prediction gives, and the rest of the loop parses alone as it does
// after what came before, so the tree is the second stage's own; only the full-context
// predictions over that rest are saved, which can each read on to the end of a large class.
// `Fresh` is the parser the rest is parsed with, `start` its start rule; the strategy keeps
// those parsers, which own the nodes taken over, for as long as it lives.
template <class Fresh, class StartRule>
class FastRestStrategy : public antlr4::DefaultErrorStrategy {
 public:
  explicit FastRestStrategy(StartRule start) : start_(std::move(start)) {}

  void sync(antlr4::Parser* recognizer) override {
    if (recognizer->getContext()->parent == nullptr && !inErrorRecoveryMode(recognizer)) take_rest(recognizer);
    DefaultErrorStrategy::sync(recognizer);
  }

 private:
  void take_rest(antlr4::Parser* recognizer);

  StartRule start_;
  std::size_t next_try_ = 1;  // from index 0 the first stage has just failed
  std::size_t errors_at_last_try_ = 0;
  std::vector<std::unique_ptr<Fresh>> parsers_;
};

template <class Fresh, class StartRule>
void FastRestStrategy<Fresh, StartRule>::take_rest(antlr4::Parser* recognizer) {
  antlr4::TokenStream* tokens = recognizer->getTokenStream();
  const std::size_t from = tokens->index();
  // Where the first stage failed without a syntax error, full context settles a choice
  // the first stage gets wrong, and the rest would mostly fail again; a syntax error
  // the second stage has passed is what a fresh start can get beyond.
  const std::size_t errors = recognizer->getNumberOfSyntaxErrors();
  if (from < next_try_ || errors == errors_at_last_try_ || tokens->LA(1) == antlr4::Token::EOF) return;
  errors_at_last_try_ = errors;
  auto fresh = std::make_unique<Fresh>(tokens);
  fresh->removeErrorListeners();
  auto bail = std::make_shared<FurthestErrorBail>();
  auto* rest = fast_parse_tree(*fresh, start_, bail);
  if (rest == nullptr || tokens->LA(1) != antlr4::Token::EOF) {
    // A try from anywhere before the token this one stumbled on would most likely stumble on
    // it again: the next try waits until the second stage has passed it, which keeps the
    // tries to one first-stage reading of the text in all.
    next_try_ = std::max(tokens->index(), bail->furthest) + 1;
    tokens->seek(from);
    return;
  }
  antlr4::ParserRuleContext* root = recognizer->getContext();
  for (antlr4::tree::ParseTree* child : rest->children) {
    // The end of input is matched by the start rule that goes on.
    if (is_terminal(child) &&
        static_cast<antlr4::tree::TerminalNode*>(child)->getSymbol()->getType() == antlr4::Token::EOF) {
      continue;
    }
    child->parent = root;
    root->children.push_back(child);
  }
  parsers_.push_back(std::move(fresh));
}

}  // namespace hotspots_lumora::languages
