#pragma once

// The token a LexedTokenSource hands out. Its class is final and defined here alone, so code
// that walks a whole filled stream (the nesting check, the pairing of openers) can tell its
// tokens by the address of their type_info and read their fields without a virtual call each.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <memory>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

namespace hotspots_lumora::languages {

namespace span_token_detail {

// The 32-bit form of a token's index, type or bound: the runtime's "none" (-1 as size_t: EOF,
// an index not yet given, the stop of an empty span at 0) is the 32-bit -1. No text the review
// reads comes near 4G characters.
[[noreturn]] inline void position_past_32_bits() { throw std::length_error("Token position past 32 bits"); }

// Asked four times for every token a source hands out: the common case stays inline.
inline std::uint32_t narrow(std::size_t v) {
  if (v >= UINT32_MAX) [[unlikely]] {
    if (v == static_cast<std::size_t>(-1)) return UINT32_MAX;
    position_past_32_bits();
  }
  return static_cast<std::uint32_t>(v);
}

inline std::size_t widen(std::uint32_t v) { return v == UINT32_MAX ? static_cast<std::size_t>(-1) : v; }

}  // namespace span_token_detail

// A token whose text is its span of the decoded input, encoded here: the runtime's token
// encodes each text through a converter object, a large share of reading a tree's texts. It
// takes 40 bytes where the runtime's takes 112 (every token of a parse lives until the tree is
// walked: at a few characters a token, the largest holder of a large file's review): positions
// in 32 bits, the type in 16 (the grammars' serialised ATN holds types in 16 bits) and the
// channel in 8; a text set over the span, which no reading here does, is kept by the source.
class SpanToken final : public antlr4::WritableToken, public BlockAllocated {
 public:
  SpanToken(LexedTokenSource* source, const LexedToken& t)
      : source_(source),
        type_(narrow_type(t.type)),
        line_(span_token_detail::narrow(static_cast<std::size_t>(t.line))),
        column_(span_token_detail::narrow(t.column)),
        start_(span_token_detail::narrow(t.start)),
        stop_(span_token_detail::narrow(t.stop)) {}
  SpanToken(const SpanToken&) = delete;
  SpanToken& operator=(const SpanToken&) = delete;
  ~SpanToken() override {
    if (text_kept_) source_->kept_texts_.erase(this);
  }

  std::string getText() const override {
    if (text_kept_) return source_->kept_texts_.at(this);
    std::string out;
    if (append_span(out)) return out;
    // As the runtime's token reads a span it cannot encode itself: the input's own text
    // within the input, "<EOF>" past it.
    const std::u32string_view text = source_->chars_->text();
    const std::size_t start = span_token_detail::widen(start_);
    const std::size_t stop = span_token_detail::widen(stop_);
    if (start < text.size() && stop < text.size())
      return source_->chars_->getText(antlr4::misc::Interval(start, stop));
    return "<EOF>";
  }

  // Appends the text getText() gives, where it is the span of the input (no text set over it,
  // a span within the input); false, appending nothing, otherwise.
  bool append_text(std::string& out) const { return !text_kept_ && append_span(out); }

  std::size_t getType() const override { return type_ == UINT16_MAX ? antlr4::Token::EOF : type_; }
  std::size_t getLine() const override { return line_; }
  std::size_t getCharPositionInLine() const override { return span_token_detail::widen(column_); }
  std::size_t getChannel() const override { return channel_; }
  std::size_t getTokenIndex() const override { return span_token_detail::widen(index_); }
  std::size_t getStartIndex() const override { return span_token_detail::widen(start_); }
  std::size_t getStopIndex() const override { return span_token_detail::widen(stop_); }
  antlr4::TokenSource* getTokenSource() const override { return source_; }
  antlr4::CharStream* getInputStream() const override { return source_->chars_; }
  // The runtime token's own form of the same fields.
  std::string toString() const override {
    antlr4::CommonToken copy(const_cast<SpanToken*>(this));
    return copy.toString();
  }

  void setText(const std::string& text) override {
    source_->kept_texts_[this] = text;
    text_kept_ = true;
  }
  void setType(std::size_t type) override { type_ = narrow_type(type); }
  void setLine(std::size_t line) override { line_ = span_token_detail::narrow(line); }
  void setCharPositionInLine(std::size_t column) override { column_ = span_token_detail::narrow(column); }
  void setChannel(std::size_t channel) override {
    if (channel > UINT8_MAX) throw std::length_error("Token channel past 8 bits");
    channel_ = static_cast<std::uint8_t>(channel);
  }
  void setTokenIndex(std::size_t index) override { index_ = span_token_detail::narrow(index); }

 private:
  // The span's characters, encoded in UTF-8, onto `out`; false where the span is empty or
  // reaches past the input.
  bool append_span(std::string& out) const;

  static std::uint16_t narrow_type(std::size_t type) {
    if (type == antlr4::Token::EOF) return UINT16_MAX;
    if (type >= UINT16_MAX) throw std::length_error("Token type past 16 bits");
    return static_cast<std::uint16_t>(type);
  }

  LexedTokenSource* source_;
  std::uint16_t type_;
  std::uint8_t channel_ = antlr4::Token::DEFAULT_CHANNEL;
  bool text_kept_ = false;
  std::uint32_t line_;
  std::uint32_t column_;
  std::uint32_t index_ = UINT32_MAX;
  std::uint32_t start_;
  std::uint32_t stop_;
};

static_assert(sizeof(SpanToken) == 40, "a token of a hand-written lexer takes 40 bytes");

namespace span_token_detail {
// Names the stream's protected token list for filled_tokens.
struct FilledTokens : antlr4::BufferedTokenStream {
  static const std::vector<std::unique_ptr<antlr4::Token>>& of(const antlr4::BufferedTokenStream& stream) {
    return stream.*(&FilledTokens::_tokens);
  }
};
}  // namespace span_token_detail

// The tokens a stream has filled, in place: its getTokens() hands out a copy.
inline const std::vector<std::unique_ptr<antlr4::Token>>& filled_tokens(const antlr4::BufferedTokenStream& stream) {
  return span_token_detail::FilledTokens::of(stream);
}

// What a walk over a whole stream asks of each token.
struct TokenFields {
  std::size_t type;
  std::size_t channel;
  std::size_t start;
  std::size_t stop;
};

// The fields of `token`, read without the virtual calls where it is a SpanToken (nearly every
// token of a hand-lexed stream).
inline TokenFields fields_of(const antlr4::Token& token) {
  if (&typeid(token) == &typeid(SpanToken)) {
    const auto& span = static_cast<const SpanToken&>(token);
    return {span.getType(), span.getChannel(), span.getStartIndex(), span.getStopIndex()};
  }
  return {token.getType(), token.getChannel(), token.getStartIndex(), token.getStopIndex()};
}

}  // namespace hotspots_lumora::languages
