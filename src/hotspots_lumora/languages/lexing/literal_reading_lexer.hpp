#pragma once

// A generated lexer with a language's quoting constructs read in front of its rules. At every
// position where a token begins, the language's Syntax (quoted_literals.hpp) is asked first:
// what it reads becomes one token of the grammar's LITERAL type (or is dropped, or is one
// catch-all token), so the braces, quotes, comment marks and keywords inside a literal or a
// here-document never reach the parser as code. Where it reads nothing, the generated rules
// lex as they always do.
//
// Here-documents: the opener is the literal token; its body, from the line after the opener's
// line to the terminator, is dropped when lexing reaches that line, after the rest of the
// opener's line (which is code) has been lexed. Several openers on one line take their bodies
// one after the other. A generated token that would run from the opener's line into the body
// (a comment or a line break that takes the following lines along) is cut at the body.
//
// Reads that run to the end of the text without finding their end (an unclosed literal while
// a file is being typed) are bounded: once they have read four times the text, no construct
// that needs such a read is tried any more, so lexing stays linear.

#include <cstddef>
#include <memory>
#include <string_view>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/lexing/quoted_literals.hpp"

namespace hotspots_lumora::languages {

template <class Generated, class Syntax>
class LiteralReadingLexer : public Generated {
 public:
  explicit LiteralReadingLexer(antlr4::CharStream* input) : Generated(input) {}

  std::unique_ptr<antlr4::Token> nextToken() override {
    if (!prepared_) prepare();
    if (chars_ == nullptr) return Generated::nextToken();
    antlr4::CharStream* in = this->_input;
    auto* simulator = this->template getInterpreter<antlr4::atn::LexerATNSimulator>();
    while (true) {
      if (this->hitEOF) {
        this->emitEOF();
        return std::move(this->token);
      }
      const std::size_t p = in->index();
      if (body_pending_ && p >= body_start_) {
        body_pending_ = false;
        if (p == body_start_) {
          advance_to(body_end_);
          if (in->LA(1) == antlr4::Token::EOF) this->hitEOF = true;
          continue;
        }
      }
      this->token.reset();
      this->channel = antlr4::Token::DEFAULT_CHANNEL;
      this->tokenStartCharIndex = p;
      this->tokenStartCharPositionInLine = simulator->getCharPositionInLine();
      this->tokenStartLine = simulator->getLine();
      this->_text.clear();

      if (const std::size_t type = read_at(p); type != antlr4::Token::INVALID_TYPE) {
        if (type == antlr4::Lexer::SKIP) continue;
        this->type = type;
        this->emit();
        previous_ = {true, p, in->index() - 1};
        return std::move(this->token);
      }

      this->type = antlr4::Token::INVALID_TYPE;
      std::size_t matched;
      try {
        matched = simulator->match(in, this->mode);
      } catch (antlr4::LexerNoViableAltException& e) {
        this->notifyListeners(e);
        this->recover(e);
        matched = antlr4::Lexer::SKIP;
      }
      if (body_pending_ && p < body_start_ && in->index() > body_start_) cut_at(p, body_start_);
      if (in->LA(1) == antlr4::Token::EOF) this->hitEOF = true;
      if (this->type == antlr4::Token::INVALID_TYPE) this->type = matched;
      if (this->type == antlr4::Lexer::SKIP) continue;
      if (this->token == nullptr) this->emit();
      previous_ = {true, p, in->index() - 1};
      return std::move(this->token);
    }
  }

 private:
  void prepare() {
    prepared_ = true;
    chars_ = dynamic_cast<LenientInputStream*>(this->_input);
    if (chars_ != nullptr) {
      text_ = chars_->text();
      search_budget_ = 4 * text_.size() + 4096;
    }
  }

  // The token type of what the language reads at `p` (the input then stands after it), SKIP
  // for dropped text, INVALID_TYPE when it reads nothing there.
  std::size_t read_at(std::size_t p) {
    using quoting::Reading;
    const quoting::Position position{text_, p, previous_, search_budget_ > 0};
    Reading r = syntax_.read(position);
    if (r.missed) charge(p);
    if (r.kind == Reading::Kind::None || r.end <= p) return antlr4::Token::INVALID_TYPE;
    // A literal on the opener's line never takes the here-document body along.
    if (body_pending_ && r.end > body_start_) return antlr4::Token::INVALID_TYPE;
    if (r.kind == Reading::Kind::Heredoc && !take_body(r)) {
      charge(p);
      return antlr4::Token::INVALID_TYPE;
    }
    advance_to(r.end);
    if (this->_input->LA(1) == antlr4::Token::EOF) this->hitEOF = true;
    switch (r.kind) {
      case Reading::Kind::Skipped:
        return antlr4::Lexer::SKIP;
      case Reading::Kind::Char:
        return Generated::ANY_CHAR;
      default:
        return Generated::LITERAL;
    }
  }

  // Finds the body of the here-document opened by `r`: it begins on the line after the
  // opener's (or after the previous body of the same line). False when it has no terminator.
  bool take_body(const quoting::Reading& r) {
    const std::size_t from = body_pending_ ? body_end_ : r.end;
    constexpr bool lone_cr = quoting::lone_cr_ends_lines<Syntax>();
    const std::size_t nl = quoting::line_end(text_, from, lone_cr);
    if (nl == text_.size()) return false;
    const std::size_t end = quoting::heredoc_end(text_, nl + 1, r.heredoc, lone_cr);
    if (end == quoting::npos) return false;
    if (!body_pending_) body_start_ = nl + 1;
    body_pending_ = true;
    body_end_ = end;
    return true;
  }

  void charge(std::size_t p) {
    const std::size_t cost = text_.size() - p;
    search_budget_ = cost >= search_budget_ ? 0 : search_budget_ - cost;
  }

  // Moves the input from its place to `end`, keeping the line and column count.
  void advance_to(std::size_t end) {
    auto* simulator = this->template getInterpreter<antlr4::atn::LexerATNSimulator>();
    const std::size_t from = this->_input->index();
    place(from, end, simulator->getLine(), simulator->getCharPositionInLine());
  }

  // Ends the token begun at `start` at `end`, before the rest it took.
  void cut_at(std::size_t start, std::size_t end) {
    place(start, end, this->tokenStartLine, this->tokenStartCharPositionInLine);
  }

  // Puts the input at `end`, given the line and column at `from`.
  void place(std::size_t from, std::size_t end, std::size_t line, std::size_t column) {
    auto* simulator = this->template getInterpreter<antlr4::atn::LexerATNSimulator>();
    std::size_t last_break = quoting::npos;
    for (std::size_t i = from; i < end; ++i) {
      if (text_[i] == '\n') {
        ++line;
        last_break = i;
      }
    }
    column = last_break == quoting::npos ? column + (end - from) : end - last_break - 1;
    this->_input->seek(end);
    simulator->setLine(line);
    simulator->setCharPositionInLine(column);
  }

  bool prepared_ = false;
  LenientInputStream* chars_ = nullptr;
  std::u32string_view text_;
  Syntax syntax_;
  quoting::Previous previous_;
  std::size_t search_budget_ = 0;
  bool body_pending_ = false;
  std::size_t body_start_ = 0;
  std::size_t body_end_ = 0;
};

}  // namespace hotspots_lumora::languages
