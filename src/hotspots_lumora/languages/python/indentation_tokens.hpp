#pragma once

// The layout tokens of Python source: NEWLINE at the end of each logical line, INDENT where a
// line is indented deeper than its block, one DEDENT per block a less indented line closes.
// LayoutSteps decides them once for both readers of the full grammar's tokens: the generated
// lexers (through IndentationTokens, which their line-break and bracket actions and their
// nextToken/emit overrides are routed to) and the hand-written full lexer. A reader is the
// Host: it lexes, reads characters ahead and makes and queues the tokens LayoutSteps asks for.
//
// Header-only: the generated lexers include it and are built before any library of ours.

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/python/python_words.hpp"

namespace hotspots_lumora::languages::python {

// The Host gives peek(k), the character k places after the current position (kEnd at the end);
// push(type, length, line), which makes a token of `length` characters ending at the last one
// read, at the current line (or `line` where not 0) and column, queues it and calls note(type);
// drop_queued_ends(); leading_blanks(), which reads blanks at the very start of the input and
// hands them to newline_action; and the type and line of the last token queued and not yet
// handed on (last_queued_type() is kNone where there is none).
template <class Host>
class LayoutSteps {
 public:
  static constexpr char32_t kEnd = static_cast<char32_t>(-1);
  static constexpr std::size_t kNone = antlr4::Token::INVALID_TYPE;

  // Width of an indentation: a tab advances to the next multiple of 8, any other character but a
  // line break adds 1.
  template <class Text>
  static int indentation_count(const Text& text) {
    int count = 0;
    for (const auto c : text) {
      if (c == '\t') {
        count += 8 - (count % 8);
      } else if (!is_break(static_cast<char32_t>(c))) {
        ++count;
      }
    }
    return count;
  }

  void open_bracket() { ++opened_; }
  // A closer that nothing opened is left alone: it must not make the next opener's line breaks
  // count.
  void close_bracket() {
    if (opened_ > 0) --opened_;
  }

  // Whether some line went back to a width no open block has: the blocks after it depend on the
  // widths of blocks before it, not only on their own lines.
  bool uneven_dedent() const { return uneven_dedent_; }

  // A token made or queued: whether it leaves a logical line open.
  void note(std::size_t type) {
    if (type != antlr4::Token::EOF) line_open_ = type != newline_ && type != indent_ && type != indent_ + 1;
  }

 protected:
  LayoutSteps(std::size_t newline_type, std::size_t indent_type) : newline_(newline_type), indent_(indent_type) {}

  static bool is_break(char32_t c) { return c == '\r' || c == '\n' || c == '\f'; }

  // The first and last index of a token of `length` characters (at least one) that ends before
  // `end`; a stream shorter than the text would put the start before the stream.
  static std::pair<std::size_t, std::size_t> span_before(std::size_t end, std::size_t length) {
    long long stop = static_cast<long long>(end) - 1;
    long long start = length == 0 ? stop : stop - static_cast<long long>(length) + 1;
    if (start < 0) start = 0;
    if (stop < start) stop = start;
    return {static_cast<std::size_t>(start), static_cast<std::size_t>(stop)};
  }

  // The action of a line break with the blanks after it (`text`, just read; or blanks at the
  // very start of the input): NEWLINE and INDENT or DEDENTs, or nothing on a blank or comment
  // line and inside brackets. Returns whether the text is skipped (no token made, or only a
  // NEWLINE the next token follows in the same step).
  //
  // Brackets left open (a line of "f(" being typed) would join every later line into one
  // logical line, the functions after it with it. A line whose first word only ever begins a
  // statement (def, class, return, ...) cannot stand inside brackets, so it gives them up: the
  // open brackets are forgotten and the line is laid out as one of its own.
  template <class Text>
  bool newline_action(const Text& text) {
    std::size_t break_length = 0;
    for (const auto c : text) break_length += is_break(static_cast<char32_t>(c)) ? 1 : 0;
    const char32_t next = host().peek(0);
    if (opened_ > 0 && begins_statement_only()) opened_ = 0;
    if (opened_ > 0 || is_break(next) || next == '#') return true;
    host().push(newline_, break_length, 0);
    const int width = indentation_count(text);
    const int previous = indents_.empty() ? 0 : indents_.back();
    if (width == previous) return true;
    if (width > previous) {
      indents_.push_back(width);
      host().push(indent_, text.size() - break_length, 0);
      return false;
    }
    while (!indents_.empty() && indents_.back() > width) {
      push_dedent();
      indents_.pop_back();
    }
    if ((indents_.empty() ? 0 : indents_.back()) != width) uneven_dedent_ = true;
    return false;
  }

  // One step of the lexer's nextToken: lexes on until a token is queued, the closing tokens of
  // the input's end included. `base_next` lexes on to the next token the runtime would return.
  template <class BaseNext>
  void next_step(BaseNext&& base_next) {
    if (at_start_) {
      at_start_ = false;
      host().leading_blanks();
    }
    if (host().peek(0) == kEnd && closes_at_end()) close_blocks();
    base_next();
    // The runtime returns the last token it queued. The end of input is no line of a block:
    // after line breaks skipped inside brackets left open it would stand on a line past the
    // text.
    const std::size_t last = host().last_queued_type();
    if (last != kNone && last != antlr4::Token::EOF) last_line_ = host().last_queued_line();
    // The runtime may skip a comment or blanks and reach the end of input in one step: the
    // closing tokens still come before the end.
    if (last == antlr4::Token::EOF && closes_at_end()) close_blocks();
  }

  void set_indent_type(std::size_t type) { indent_ = type; }
  std::size_t indent_type() const { return indent_; }
  std::size_t newline_type() const { return newline_; }

 private:
  Host& host() { return static_cast<Host&>(*this); }

  bool closes_at_end() const { return !indents_.empty() || line_open_; }

  // A DEDENT carries the line of the last token returned before it: the last line of the block
  // it closes.
  void push_dedent() { host().push(indent_ + 1, 0, last_line_); }

  static bool continues_word(char32_t c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c >= 0x80 && c != kEnd);
  }

  // The word of at most 8 ASCII letters that starts `from` characters ahead, or "" where none
  // does (or a longer one, or one of other characters).
  std::string word_at(std::size_t from, std::size_t& after) {
    static constexpr std::size_t kLongestWord = 8;
    std::string word;
    std::size_t i = from;
    for (char32_t c = host().peek(i); continues_word(c); c = host().peek(++i)) {
      if (c >= 0x80 || i - from >= kLongestWord) return {};
      word.push_back(static_cast<char>(c));
    }
    after = i;
    return word;
  }

  // Whether the text ahead begins with a keyword that begins a statement and never stands inside
  // an expression (async only before def or with: async for is a comprehension's too).
  bool begins_statement_only() {
    std::size_t after = 0;
    const std::string word = word_at(0, after);
    if (word.empty()) return false;
    if (word == "async") {
      while (host().peek(after) == ' ' || host().peek(after) == '\t') ++after;
      const std::string next = word_at(after, after);
      return next == "def" || next == "with";
    }
    return is_statement_only_word(word);
  }

  // At the end of the input with blocks or a line open: NEWLINE, one DEDENT per block, end of
  // input, before any end-of-input token the runtime already made. The last line ends as if a
  // line break followed it, so that a text cut from a file (a one-line function) reads as it
  // does in the file.
  void close_blocks() {
    line_open_ = false;
    host().drop_queued_ends();
    host().push(newline_, 1, 0);
    while (!indents_.empty()) {
      push_dedent();
      indents_.pop_back();
    }
    host().push(antlr4::Token::EOF, 5, 0);
  }

  std::size_t newline_;
  std::size_t indent_;  // DEDENT is the type after it
  std::vector<int> indents_;
  int opened_ = 0;
  bool at_start_ = true;
  // Whether the last token made so far leaves a logical line open (no NEWLINE after it yet).
  bool line_open_ = false;
  bool uneven_dedent_ = false;
  int last_line_ = 1;
};

// The layout step of a generated lexer. INDENT and DEDENT take the two types after the lexer's
// own vocabulary, which is where the parsers declare them.
//
// Ownership: every token the lexer makes, the runtime's and ours, is appended to `pending_`,
// which owns it until nextToken hands it on; the runtime's current-token slot only ever holds a
// placeholder (it needs a non-empty slot to know an action has made the token, and it discards
// the slot on skip). DEDENT lines come from the last returned token's line, kept as a number,
// never as a pointer to a token already handed on.
class IndentationTokens : public LayoutSteps<IndentationTokens> {
 public:
  IndentationTokens(antlr4::Lexer& lexer, std::size_t newline_type)
      : LayoutSteps(newline_type, 0), lexer_(lexer) {}
  IndentationTokens(const IndentationTokens&) = delete;
  IndentationTokens& operator=(const IndentationTokens&) = delete;

  // The action of NEWLINE.
  void newline_action() {
    if (LayoutSteps::newline_action(lexer_.getText())) lexer_.skip();
  }

  void emit(std::unique_ptr<antlr4::Token> token) {
    note(token->getType());
    pending_.push_back(std::move(token));
    lexer_.setToken(spare_ != nullptr ? std::move(spare_) : std::make_unique<antlr4::CommonToken>(kPlaceholder));
  }

  // `base_next` is the runtime lexer's own nextToken.
  template <class BaseNext>
  std::unique_ptr<antlr4::Token> next_token(BaseNext&& base_next) {
    if (indent_type() == 0) set_indent_type(lexer_.getVocabulary().getMaxTokenType() + 1);
    // Every step queues a token: the runtime's, or those of an action that made tokens.
    next_step([&] { spare_ = base_next(); });
    std::unique_ptr<antlr4::Token> token = std::move(pending_.front());
    pending_.pop_front();
    return token;
  }

 private:
  friend class LayoutSteps<IndentationTokens>;
  static constexpr std::size_t kPlaceholder = antlr4::Token::INVALID_TYPE;

  char32_t peek(std::size_t k) {
    return static_cast<char32_t>(lexer_.getInputStream()->LA(static_cast<ssize_t>(k) + 1));
  }

  // A token of `length` characters that ends at the last character matched so far, at the
  // lexer's current line (or `line`) and column.
  void push(std::size_t type, std::size_t length, int line) {
    antlr4::CharStream* const input = lexer_.getInputStream();
    const auto [start, stop] = span_before(input->index(), length);
    auto* const source = static_cast<antlr4::TokenSource*>(&lexer_);
    auto token = std::make_unique<antlr4::CommonToken>(std::make_pair(source, input), type,
                                                       antlr4::Token::DEFAULT_CHANNEL, start, stop);
    if (line != 0) token->setLine(static_cast<std::size_t>(line));
    // The end of input covers the last character; with its own text so that error messages
    // never quote input characters as "<EOF>".
    if (type == antlr4::Token::EOF) token->setText("<EOF>");
    emit(std::move(token));
  }

  void drop_queued_ends() {
    for (auto it = pending_.begin(); it != pending_.end();) {
      it = (*it)->getType() == antlr4::Token::EOF ? pending_.erase(it) : it + 1;
    }
  }

  // Blanks at line 1, column 0 end a logical line like a line break: matched here, as the
  // NEWLINE rule would match them, and handed to its action. The runtime drops its current
  // token when it starts the next one; ours are queued.
  void leading_blanks() {
    antlr4::CharStream* input = lexer_.getInputStream();
    if (input->index() != 0 || (input->LA(1) != ' ' && input->LA(1) != '\t')) return;
    auto* interpreter = lexer_.getInterpreter<antlr4::atn::LexerATNSimulator>();
    lexer_.tokenStartCharIndex = 0;
    lexer_.tokenStartLine = interpreter->getLine();
    lexer_.tokenStartCharPositionInLine = interpreter->getCharPositionInLine();
    lexer_.setType(newline_type());
    while (input->LA(1) == ' ' || input->LA(1) == '\t') interpreter->consume(input);
    newline_action();
  }

  std::size_t last_queued_type() const { return pending_.empty() ? kNone : pending_.back()->getType(); }
  int last_queued_line() const { return static_cast<int>(pending_.back()->getLine()); }

  antlr4::Lexer& lexer_;
  std::deque<std::unique_ptr<antlr4::Token>> pending_;
  std::unique_ptr<antlr4::Token> spare_;
};

}  // namespace hotspots_lumora::languages::python
