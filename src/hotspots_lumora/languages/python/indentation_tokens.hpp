#pragma once

// The layout tokens of Python source: NEWLINE at the end of each logical line, INDENT where a
// line is indented deeper than its block, one DEDENT per block a less indented line closes.
// Both Python lexers hold one of these and route their line-break and bracket actions and
// their nextToken/emit overrides to it. INDENT and DEDENT take the two types after the
// lexer's own vocabulary, which is where the parsers declare them.
//
// Ownership: every token the lexer makes, the runtime's and ours, is appended to `pending_`,
// which owns it until nextToken hands it on; the runtime's current-token slot only ever holds
// a placeholder (it needs a non-empty slot to know an action has made the token, and it
// discards the slot on skip). DEDENT lines come from the last returned token's line, kept as
// a number, never as a pointer to a token already handed on.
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

class IndentationTokens {
 public:
  IndentationTokens(antlr4::Lexer& lexer, std::size_t newline_type) : lexer_(lexer), newline_(newline_type) {}
  IndentationTokens(const IndentationTokens&) = delete;
  IndentationTokens& operator=(const IndentationTokens&) = delete;

  // Width of an indentation: a tab advances to the next multiple of 8, anything else adds 1.
  static int indentation_count(const std::string& spaces) {
    int count = 0;
    for (char c : spaces) count += c == '\t' ? 8 - (count % 8) : 1;
    return count;
  }

  void open_bracket() { ++opened_; }
  // A closer that nothing opened is left alone: it must not make the next opener's line
  // breaks count.
  void close_bracket() {
    if (opened_ > 0) --opened_;
  }

  // The action of NEWLINE: a line break with the blanks after it (or blanks at the very start
  // of the input) becomes NEWLINE and INDENT or DEDENTs, or nothing on a blank or comment
  // line and inside brackets.
  //
  // Brackets left open (a line of "f(" being typed) would join every later line into one
  // logical line, the functions after it with it. A line whose first word only ever begins a
  // statement (def, class, return, ...) cannot stand inside brackets, so it gives them up:
  // the open brackets are forgotten and the line is laid out as one of its own.
  void newline_action() {
    const std::string text = lexer_.getText();
    std::size_t break_length = 0;
    std::string indentation;
    for (char c : text) {
      if (c == '\r' || c == '\n' || c == '\f') {
        ++break_length;
      } else {
        indentation.push_back(c);
      }
    }
    const std::size_t next = lexer_.getInputStream()->LA(1);
    if (opened_ > 0 && begins_statement_only(*lexer_.getInputStream())) opened_ = 0;
    if (opened_ > 0 || next == '\r' || next == '\n' || next == '\f' || next == '#') {
      lexer_.skip();
      return;
    }
    emit(common_token(newline_, break_length));
    const int width = indentation_count(indentation);
    const int previous = indents_.empty() ? 0 : indents_.back();
    if (width == previous) {
      lexer_.skip();
    } else if (width > previous) {
      indents_.push_back(width);
      emit(common_token(indent_type(), indentation.size()));
    } else {
      while (!indents_.empty() && indents_.back() > width) {
        emit(create_dedent());
        indents_.pop_back();
      }
      if ((indents_.empty() ? 0 : indents_.back()) != width) uneven_dedent_ = true;
    }
  }

  // Whether some line went back to a width no open block has: the blocks after it depend on
  // the widths of blocks before it, not only on their own lines.
  bool uneven_dedent() const { return uneven_dedent_; }

  void emit(std::unique_ptr<antlr4::Token> token) {
    if (token->getChannel() == antlr4::Token::DEFAULT_CHANNEL && token->getType() != antlr4::Token::EOF) {
      const std::size_t type = token->getType();
      line_open_ = type != newline_ && type != indent_type() && type != dedent_type();
    }
    pending_.push_back(std::move(token));
    lexer_.setToken(spare_ != nullptr ? std::move(spare_) : std::make_unique<antlr4::CommonToken>(kPlaceholder));
  }

  // `base_next` is the runtime lexer's own nextToken.
  template <class BaseNext>
  std::unique_ptr<antlr4::Token> next_token(BaseNext&& base_next) {
    if (at_start_) {
      at_start_ = false;
      leading_blanks();
    }
    if (lexer_.getInputStream()->LA(1) == antlr4::Token::EOF && (!indents_.empty() || line_open_)) close_blocks();
    spare_ = base_next();
    // The runtime returns the last token it emitted, which is the last one appended. The end
    // of input is no line of a block: after line breaks skipped inside brackets left open it
    // would stand on a line past the text.
    if (!pending_.empty() && pending_.back()->getChannel() == antlr4::Token::DEFAULT_CHANNEL &&
        pending_.back()->getType() != antlr4::Token::EOF) {
      last_line_ = pending_.back()->getLine();
    }
    // The runtime may skip a comment or blanks and reach the end of input in one call: the
    // closing tokens still come before the end. (The queue holds a token for every line
    // break that made a NEWLINE and no INDENT or DEDENT, so only its last one is looked at.)
    if ((!indents_.empty() || line_open_) && !pending_.empty() &&
        pending_.back()->getType() == antlr4::Token::EOF) {
      close_blocks();
    }
    if (pending_.empty()) return end_of_input();
    std::unique_ptr<antlr4::Token> token = std::move(pending_.front());
    pending_.pop_front();
    return token;
  }

 private:
  static constexpr std::size_t kPlaceholder = antlr4::Token::INVALID_TYPE;

  // Blanks at line 1, column 0 end a logical line like a line break: matched here, as the
  // NEWLINE rule would match them, and handed to its action.
  void leading_blanks() {
    antlr4::CharStream* input = lexer_.getInputStream();
    if (input->index() != 0 || (input->LA(1) != ' ' && input->LA(1) != '\t')) return;
    auto* interpreter = lexer_.getInterpreter<antlr4::atn::LexerATNSimulator>();
    lexer_.tokenStartCharIndex = 0;
    lexer_.tokenStartLine = interpreter->getLine();
    lexer_.tokenStartCharPositionInLine = interpreter->getCharPositionInLine();
    lexer_.setType(newline_);
    while (input->LA(1) == ' ' || input->LA(1) == '\t') interpreter->consume(input);
    newline_action();
    // The runtime drops its current token when it starts the next one; ours are queued.
  }

  static bool continues_word(std::size_t c) {
    return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c >= 0x80 && c != antlr4::Token::EOF);
  }

  // The word of at most `kLongestWord` letters that starts at LA(from), or "" where none does.
  static std::string word_at(antlr4::CharStream& input, ssize_t from, ssize_t& after) {
    static constexpr ssize_t kLongestWord = 8;
    std::string word;
    ssize_t i = from;
    for (std::size_t c = input.LA(i); continues_word(c); c = input.LA(++i)) {
      if (c >= 0x80 || i - from >= kLongestWord) return {};
      word.push_back(static_cast<char>(c));
    }
    after = i;
    return word;
  }

  // Whether the text from LA(1) on begins with a keyword that begins a statement and never
  // stands inside an expression (async only before def or with: async for is a
  // comprehension's too).
  static bool begins_statement_only(antlr4::CharStream& input) {
    ssize_t after = 1;
    const std::string word = word_at(input, 1, after);
    if (word.empty()) return false;
    if (word == "async") {
      while (input.LA(after) == ' ' || input.LA(after) == '\t') ++after;
      const std::string next = word_at(input, after, after);
      return next == "def" || next == "with";
    }
    return is_statement_only_word(word);
  }

  std::size_t indent_type() const { return lexer_.getVocabulary().getMaxTokenType() + 1; }
  std::size_t dedent_type() const { return indent_type() + 1; }

  // A token of `length` characters that ends at the last character matched so far (at least
  // one character long), at the lexer's current line and column.
  std::unique_ptr<antlr4::CommonToken> common_token(std::size_t type, std::size_t length) {
    antlr4::CharStream* input = lexer_.getInputStream();
    const auto index = static_cast<long long>(input->index());
    long long stop = index - 1;
    long long start = length == 0 ? stop : stop - static_cast<long long>(length) + 1;
    // A stream shorter than the text would put the start before the stream.
    if (start < 0) start = 0;
    if (stop < start) stop = start;
    return std::make_unique<antlr4::CommonToken>(std::make_pair(static_cast<antlr4::TokenSource*>(&lexer_), input),
                                                 type, antlr4::Token::DEFAULT_CHANNEL, static_cast<std::size_t>(start),
                                                 static_cast<std::size_t>(stop));
  }

  // A DEDENT carries the line of the last token returned before it: the last line of the
  // block it closes.
  std::unique_ptr<antlr4::CommonToken> create_dedent() {
    auto token = common_token(dedent_type(), 0);
    token->setLine(last_line_);
    return token;
  }

  // At the end of the input with blocks or a line open: NEWLINE, one DEDENT per block, end
  // of input, before any end-of-input token the runtime already made. The last line ends
  // as if a line break followed it, so that a text cut from a file (a one-line function)
  // reads as it does in the file.
  void close_blocks() {
    line_open_ = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
      it = (*it)->getType() == antlr4::Token::EOF ? pending_.erase(it) : it + 1;
    }
    emit(common_token(newline_, 1));
    while (!indents_.empty()) {
      emit(create_dedent());
      indents_.pop_back();
    }
    emit(end_of_input());
  }

  // The end-of-input token covers the last character of the input; with its own text so
  // that error messages never quote input characters as "<EOF>".
  std::unique_ptr<antlr4::Token> end_of_input() {
    auto token = common_token(antlr4::Token::EOF, 5);
    token->setText("<EOF>");
    return token;
  }

  antlr4::Lexer& lexer_;
  std::size_t newline_;
  std::deque<std::unique_ptr<antlr4::Token>> pending_;
  std::unique_ptr<antlr4::Token> spare_;
  std::vector<int> indents_;
  int opened_ = 0;
  bool at_start_ = true;
  // Whether the last token made so far leaves a logical line open (no NEWLINE after it yet).
  bool line_open_ = false;
  bool uneven_dedent_ = false;
  std::size_t last_line_ = 1;
};

}  // namespace hotspots_lumora::languages::python
