#include "hotspots_lumora/languages/lexed_token_source.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/block_allocated.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

namespace {

// The 32-bit form of a token's index, type or bound: the runtime's "none" (-1 as size_t: EOF,
// an index not yet given, the stop of an empty span at 0) is the 32-bit -1. No text the review
// reads comes near 4G characters.
[[noreturn]] void position_past_32_bits() { throw std::length_error("Token position past 32 bits"); }

// Asked four times for every token a source hands out: the common case stays inline.
inline std::uint32_t narrow(std::size_t v) {
  if (v >= UINT32_MAX) [[unlikely]] {
    if (v == static_cast<std::size_t>(-1)) return UINT32_MAX;
    position_past_32_bits();
  }
  return static_cast<std::uint32_t>(v);
}

std::size_t widen(std::uint32_t v) { return v == UINT32_MAX ? static_cast<std::size_t>(-1) : v; }

}  // namespace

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
        line_(narrow(static_cast<std::size_t>(t.line))),
        column_(narrow(t.column)),
        start_(narrow(t.start)),
        stop_(narrow(t.stop)) {}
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
    const std::size_t start = widen(start_);
    const std::size_t stop = widen(stop_);
    if (start < text.size() && stop < text.size())
      return source_->chars_->getText(antlr4::misc::Interval(start, stop));
    return "<EOF>";
  }

  // Appends the text getText() gives, where it is the span of the input (no text set over it,
  // a span within the input); false, appending nothing, otherwise.
  bool append_text(std::string& out) const { return !text_kept_ && append_span(out); }

  std::size_t getType() const override { return type_ == UINT16_MAX ? antlr4::Token::EOF : type_; }
  std::size_t getLine() const override { return line_; }
  std::size_t getCharPositionInLine() const override { return widen(column_); }
  std::size_t getChannel() const override { return channel_; }
  std::size_t getTokenIndex() const override { return widen(index_); }
  std::size_t getStartIndex() const override { return widen(start_); }
  std::size_t getStopIndex() const override { return widen(stop_); }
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
  void setLine(std::size_t line) override { line_ = narrow(line); }
  void setCharPositionInLine(std::size_t column) override { column_ = narrow(column); }
  void setChannel(std::size_t channel) override {
    if (channel > UINT8_MAX) throw std::length_error("Token channel past 8 bits");
    channel_ = static_cast<std::uint8_t>(channel);
  }
  void setTokenIndex(std::size_t index) override { index_ = narrow(index); }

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

bool SpanToken::append_span(std::string& out) const {
  const std::u32string_view text = source_->chars_->text();
  const std::size_t start = widen(start_);
  const std::size_t stop = widen(stop_);
  if (start > stop || stop >= text.size()) return false;
  // Nearly every token of source code is ASCII: its characters go in as they are.
  const std::u32string_view span = text.substr(start, stop - start + 1);
  if (std::all_of(span.begin(), span.end(), [](char32_t c) { return c < 0x80; })) {
    const std::size_t at = out.size();
    out.resize(at + span.size());
    std::transform(span.begin(), span.end(), out.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char32_t c) { return static_cast<char>(c); });
    return true;
  }
  for (const char32_t c : span) veltarion::util::append_utf8(out, c);
  return true;
}

bool append_span_text(const antlr4::Token& token, std::string& out) {
  // The class is final and defined here alone: its type_info has one address.
  if (&typeid(token) != &typeid(SpanToken)) return false;
  return static_cast<const SpanToken&>(token).append_text(out);
}

LexedTokenSource::LexedTokenSource(LenientInputStream* chars, Lex lex, const antlr4::Recognizer* twin)
    : chars_(chars), lex_(lex), twin_(twin) {}

void HandLexPlace::pass(std::size_t from, std::size_t to) {
  constexpr std::size_t kCheckEvery = 1 << 16;
  for (std::size_t i = from; i < to; ++i)
    if (text_[i] == U'\n') {
      ++line_;
      line_start_ = i + 1;
    }
  since_check_ += to - from;
  if (since_check_ >= kCheckEvery) {
    since_check_ = 0;
    if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
  }
}

std::size_t quoted_string_length(std::u32string_view s, std::size_t p, QuotedBody body) {
  // The plain form is the one every quoting twin shares; only the braced form is read here.
  if (body == QuotedBody::any_but_line_breaks) return nongreedy_quoted_length(s, p, U'"', U"\\\"");
  enum State : std::uint8_t { kBody, kEscape, kBraceEscape, kGroup, kGroupEscape };
  State cur[5] = {kBody};
  int live = 1;
  std::size_t best = 0;
  for (std::size_t i = p + 1; i < s.size() && live > 0; ++i) {
    const char32_t c = s[i];
    const bool before_brace = i + 1 < s.size() && (s[i + 1] == U'{' || s[i + 1] == U'}');
    State next[5];
    int n = 0;
    const auto add = [&](State st) {
      for (int k = 0; k < n; ++k)
        if (next[k] == st) return;
      next[n++] = st;
    };
    for (int k = 0; k < live; ++k) {
      const State st = cur[k];
      if (st == kBody && c == U'"') {
        best = i + 1 - p;
        break;
      }
      const bool line_break = c == U'\n' || c == U'\r';
      switch (st) {
        case kBody:
          if (line_break) break;
          if (c == U'\\') {
            add(kEscape);
            add(kBraceEscape);
            if (!before_brace) add(kBody);
          } else if (c == U'{') {
            add(kGroup);
          } else if (c != U'}') {
            add(kBody);
          }
          break;
        case kEscape:
          if (c == U'\\' || c == U'"') add(kBody);
          break;
        case kBraceEscape:
          if (c == U'{' || c == U'}') add(kBody);
          break;
        case kGroup:
          if (c == U'\\') {
            add(kGroupEscape);
            if (!before_brace) add(kGroup);
          } else if (c == U'}') {
            add(kBody);
          } else if (c != U'{' && !line_break) {
            add(kGroup);
          }
          break;
        case kGroupEscape:
          if (c == U'{' || c == U'}') add(kGroup);
          break;
      }
    }
    for (int k = 0; k < n; ++k) cur[k] = next[k];
    live = n;
  }
  return best;
}

const antlr4::Recognizer* lexer_of(const antlr4::TokenSource* source) {
  if (const auto* lexer = dynamic_cast<const antlr4::Recognizer*>(source)) return lexer;
  if (const auto* lexed = dynamic_cast<const LexedTokenSource*>(source)) return lexed->twin();
  return nullptr;
}

std::unique_ptr<antlr4::Token> LexedTokenSource::nextToken() {
  if (!lexed_) {
    tokens_ = lex_(chars_->text());
    lexed_ = true;
  }
  // Past the end the stream asks again only for EOF, as a generated lexer gives it.
  const LexedToken& t = tokens_[std::min(next_, tokens_.size() - 1)];
  next_ = std::min(next_ + 1, tokens_.size());
  auto token = std::make_unique<SpanToken>(this, t);
  // Once EOF is out every token lives in the stream: the lexed list (some 40 bytes a token,
  // reserved for a token every three characters) is dropped before the parse builds its
  // tree, keeping EOF alone for the requests that may follow it.
  if (next_ == tokens_.size() && next_ > 1) {
    std::vector<LexedToken> last{tokens_.back()};
    tokens_.swap(last);
    next_ = 1;
  }
  return token;
}

std::size_t LexedTokenSource::getLine() const {
  return next_ == 0 || tokens_.empty() ? 1 : static_cast<std::size_t>(tokens_[next_ - 1].line);
}

std::size_t LexedTokenSource::getCharPositionInLine() {
  return next_ == 0 || tokens_.empty() ? 0 : tokens_[next_ - 1].column;
}

antlr4::CharStream* LexedTokenSource::getInputStream() { return chars_; }

std::string LexedTokenSource::getSourceName() { return chars_->getSourceName(); }

antlr4::TokenFactory<antlr4::CommonToken>* LexedTokenSource::getTokenFactory() {
  return antlr4::CommonTokenFactory::DEFAULT.get();
}

bool brackets_pair(const std::vector<LexedToken>& tokens, std::u32string_view chars) {
  std::vector<char32_t> open;
  for (const LexedToken& t : tokens) {
    if (t.stop != t.start || t.start >= chars.size()) continue;
    switch (const char32_t c = chars[t.start]) {
      case U'{':
      case U'(':
      case U'[':
        open.push_back(c);
        break;
      case U'}':
      case U')':
      case U']':
        if (open.empty() || open.back() != (c == U'}' ? U'{' : c == U')' ? U'(' : U'[')) return false;
        open.pop_back();
        break;
      default:
        break;
    }
  }
  return open.empty();
}

}  // namespace hotspots_lumora::languages
