#include "hotspots_lumora/languages/lexed_token_source.hpp"

#include <algorithm>
#include <cstdint>

#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

// A token whose text is its span of the decoded input, encoded here: the runtime's token
// encodes each text through a converter object, a large share of reading a tree's texts.
class SpanToken : public antlr4::CommonToken {
 public:
  using CommonToken::CommonToken;

  std::string getText() const override {
    const auto* chars = static_cast<const LenientInputStream*>(_source.second);
    const std::u32string_view text = chars->text();
    if (!_text.empty() || _start > _stop || _stop >= text.size()) return CommonToken::getText();
    std::string out;
    out.reserve(_stop - _start + 1);
    for (std::size_t i = _start; i <= _stop; ++i) {
      const char32_t c = text[i];
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return out;
  }
};

}  // namespace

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
  auto token = std::make_unique<SpanToken>(std::pair<antlr4::TokenSource*, antlr4::CharStream*>(this, chars_), t.type,
                                          antlr4::Token::DEFAULT_CHANNEL, t.start, t.stop);
  token->setLine(static_cast<std::size_t>(t.line));
  token->setCharPositionInLine(t.column);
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

}  // namespace hotspots_lumora::languages
