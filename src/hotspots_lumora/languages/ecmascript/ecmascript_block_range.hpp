#pragma once

// The tokens of one brace block, for the scan grammar's look at whether a local function
// declaration fits inside the block that holds it (see local_declaration_fits_block in
// ECMAScript.g4). Header-only: the generated parser uses it.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <antlr4-runtime.h>

namespace hotspots_lumora::languages::ecmascript {

// For every token, the index of the '}' that closes the innermost block around it, braces
// paired as they stand (a '}' that no '{' opened pairs with nothing), or the index of the
// last token (EOF) where that block is never closed or there is none.
class BlockEnds {
 public:
  BlockEnds(const std::vector<antlr4::Token*>& tokens, std::size_t left_brace, std::size_t right_brace)
      : end_(tokens.size(), tokens.empty() ? 0 : tokens.size() - 1) {
    std::vector<std::size_t> open;  // indexes of the '{' not yet closed
    std::vector<std::size_t> owner(tokens.size(), kNone);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      const std::size_t type = tokens[i]->getType();
      if (type == right_brace && !open.empty()) {
        end_[open.back()] = i;  // on the opener: where its block ends
        open.pop_back();
      }
      owner[i] = open.empty() ? kNone : open.back();
      if (type == left_brace) open.push_back(i);
    }
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      block_end_.push_back(owner[i] == kNone ? last() : end_of_opener(owner[i]));
    }
  }

  std::size_t block_end(std::size_t token) const { return token < block_end_.size() ? block_end_[token] : last(); }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t last() const { return end_.empty() ? 0 : end_.size() - 1; }
  // An opener never closed keeps the initial value: the last token.
  std::size_t end_of_opener(std::size_t opener) const { return end_[opener]; }

  std::vector<std::size_t> end_;  // per '{': the index of its '}'
  std::vector<std::size_t> block_end_;
};

// What one parse has learnt about its blocks: where each ends, and for each token looked at
// whether a local declaration starting there fits in its block: the fast and the full stage
// of one parse ask the same questions.
struct BlockLooks {
  BlockLooks(const std::vector<antlr4::Token*>& tokens, std::size_t left_brace, std::size_t right_brace)
      : ends(tokens, left_brace, right_brace) {}
  BlockEnds ends;
  std::unordered_map<std::size_t, bool> fits;
};

// The tokens of `base` from `begin` up to (not including) `end`, then EOF: indexes are those
// of `base`, so positions carry over between the two.
class BlockRangeTokenStream : public antlr4::TokenStream {
 public:
  BlockRangeTokenStream(antlr4::TokenStream& base, std::size_t begin, std::size_t end)
      : base_(base), begin_(begin), end_(end), p_(begin) {
    eof_.setType(antlr4::Token::EOF);
    eof_.setTokenIndex(end);
    if (end > begin) {
      const antlr4::Token* before = base.get(end - 1);
      eof_.setLine(before->getLine());
      eof_.setCharPositionInLine(before->getCharPositionInLine());
    }
  }

  antlr4::Token* LT(ssize_t k) override {
    if (k == 0) return nullptr;
    const ssize_t at = static_cast<ssize_t>(p_) + (k > 0 ? k - 1 : k);
    if (at < static_cast<ssize_t>(begin_)) return nullptr;
    return static_cast<std::size_t>(at) >= end_ ? &eof_ : base_.get(static_cast<std::size_t>(at));
  }
  std::size_t LA(ssize_t i) override {
    antlr4::Token* t = LT(i);
    return t == nullptr ? antlr4::Token::INVALID_TYPE : t->getType();
  }
  antlr4::Token* get(std::size_t index) const override {
    return index >= end_ ? const_cast<antlr4::CommonToken*>(&eof_) : base_.get(index);
  }
  antlr4::TokenSource* getTokenSource() const override { return base_.getTokenSource(); }
  std::string getText(const antlr4::misc::Interval& interval) override {
    std::string text;
    for (ssize_t i = interval.a; i <= interval.b && i >= 0 && static_cast<std::size_t>(i) < end_; ++i) {
      text += base_.get(static_cast<std::size_t>(i))->getText();
    }
    return text;
  }
  std::string getText() override { return getText(antlr4::misc::Interval(begin_, end_ - 1)); }
  std::string getText(antlr4::RuleContext* ctx) override { return getText(ctx->getSourceInterval()); }
  std::string getText(antlr4::Token* start, antlr4::Token* stop) override {
    if (start == nullptr || stop == nullptr) return "";
    return getText(antlr4::misc::Interval(start->getTokenIndex(), stop->getTokenIndex()));
  }

  void consume() override {
    if (p_ < end_) ++p_;
  }
  ssize_t mark() override { return 0; }
  void release(ssize_t /*marker*/) override {}
  std::size_t index() override { return p_; }
  void seek(std::size_t index) override { p_ = index < begin_ ? begin_ : (index > end_ ? end_ : index); }
  std::size_t size() override { return end_ + 1; }
  std::string getSourceName() const override { return base_.getSourceName(); }

 private:
  antlr4::TokenStream& base_;
  std::size_t begin_;
  std::size_t end_;
  std::size_t p_;
  antlr4::CommonToken eof_{antlr4::Token::EOF};
};

}  // namespace hotspots_lumora::languages::ecmascript
