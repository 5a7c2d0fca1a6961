#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"

#include "hotspots_lumora/languages/lexing/span_token.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <typeinfo>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/block_allocated.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

// Flattened: a body's text is one call a token, and with the encoder out of line they cost 8 % more.
__attribute__((flatten)) bool SpanToken::append_span(std::string& out) const {
  const std::u32string_view text = source_->chars_->text();
  const std::size_t start = span_token_detail::widen(start_);
  const std::size_t stop = span_token_detail::widen(stop_);
  if (start > stop || stop >= text.size()) return false;
  append_utf8_span(text.substr(start, stop - start + 1), out);
  return true;
}

void append_utf8_span(std::u32string_view span, std::string& out) {
  // Nearly every token of source code is ASCII: its characters go in as they are, in one pass
  // that stops at the first that is not; from there on each is encoded. A body's text is made
  // of every token of it, most of a few characters: a pass to look and another to copy, and
  // the room's zeroing, cost more than the copy.
  const std::size_t n = span.size();
  constexpr std::size_t kShort = 32;
  std::size_t i = 0;
  if (n <= kShort) {
    char ascii[kShort];
    for (; i < n && span[i] < 0x80; ++i) ascii[i] = static_cast<char>(span[i]);
    out.append(ascii, i);
  } else {
    const std::size_t at = out.size();
    out.resize(at + n);
    char* o = out.data() + at;
    for (; i < n && span[i] < 0x80; ++i) o[i] = static_cast<char>(span[i]);
    out.resize(at + i);
  }
  for (; i < n; ++i) veltarion::util::append_utf8(out, span[i]);
}

bool append_span_text(const antlr4::Token& token, std::string& out) {
  // The class is final and defined here alone: its type_info has one address.
  if (&typeid(token) != &typeid(SpanToken)) return false;
  return static_cast<const SpanToken&>(token).append_text(out);
}

LexedTokenSource::LexedTokenSource(LenientInputStream* chars, Lex lex, const antlr4::Recognizer* twin, bool in_bulk)
    : chars_(chars), lex_(lex), twin_(twin), in_bulk_(in_bulk) {}

LexedTokenSource::LexedTokenSource(LenientInputStream* chars, LexInput lex, const antlr4::Recognizer* twin,
                                   bool in_bulk)
    : chars_(chars), lex_input_(lex), twin_(twin), in_bulk_(in_bulk) {}

void HandLexPlace::check_cancelled() {
  since_check_ = 0;
  if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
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
    tokens_ = lex_input_ != nullptr ? lex_input_(*chars_) : lex_(chars_->text());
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

std::size_t LexedTokenSource::take(std::vector<std::unique_ptr<antlr4::Token>>& out, std::size_t n) {
  for (std::size_t taken = 1; taken <= n; ++taken) {
    out.push_back(LexedTokenSource::nextToken());
    // A stream filled in blocks holds every token in the end: its list is made to that size at once.
    if (taken == 1 && n > 1) out.reserve(out.size() + (tokens_.size() - next_));
    auto& token = static_cast<SpanToken&>(*out.back());
    token.setTokenIndex(out.size() - 1);
    if (token.getType() == antlr4::Token::EOF) return taken;
    // The tokens before the last are made here in one run: nextToken's checks of the list's end
    // cost more than the token itself. The last goes through nextToken, which drops the list.
    if (next_ + 1 >= tokens_.size()) continue;
    for (const std::size_t end = next_ + std::min(n - taken, tokens_.size() - 1 - next_); next_ < end;) {
      auto& made = static_cast<SpanToken&>(*out.emplace_back(std::make_unique<SpanToken>(this, tokens_[next_++])));
      made.setTokenIndex(out.size() - 1);
      ++taken;
      if (made.getType() == antlr4::Token::EOF) return taken;
    }
  }
  return n;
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
    const char32_t c = chars[t.start];
    if (c == U'{' || c == U'(' || c == U'[') {
      open.push_back(c == U'{' ? U'}' : c == U'(' ? U')' : U']');
    } else if (c == U'}' || c == U')' || c == U']') {
      if (open.empty() || open.back() != c) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

}  // namespace hotspots_lumora::languages
