#pragma once

// The lexer every Elixir parse runs, with repairs of what the island grammar sees.
//
// A one-line body (", do: ...") and an alias line end at their line break, so a text whose
// last line has none would lose its last definition: the measures parse a function's lines
// joined without a final line break, and files often end without one. When the text does not
// end with "\n", this lexer hands the parser one line break more, on the text's last line,
// before the end of input. The text itself is left as it is, so memo keys, line numbers and
// body texts (which drop line feeds) are those of the text as given.
//
// A double-quoted string that runs over line breaks is one LITERAL, as a one-line string is:
// its words ("end", "def", "->") are text, not structure.
//
// A character literal ("?#", "?(", "?\"", "?\\") is one token, as "?a" is already: read as a
// lone "?", its character would start a comment that takes the rest of the line, a string, or
// a bracket that pairs with nothing. An escaped quote in a heredoc's text (bar \""" on a line of it) is
// text, not the heredoc's closing quotes. A charlist heredoc (three apostrophes) is one token,
// as a string is: the code samples such tests hold ("def one do" and no "end") are text.
//
// A keyword-list key spelled like a construct's keyword ("case: :lower", "end: b") is a name,
// and so is such a keyword after a dot ("x.do") and a construct called with parentheses that
// hold no "do:" and are followed by no "do" (quote(do: case(:foo, :bar))).
//
// A line break after a binary operator that ends its line is dropped, as blanks are: the
// expression goes on over the next line, as the formatter writes a long one-line body
// (do: / "one " <> / "two "), which would otherwise end at the operator.

#include <memory>
#include <string>

#include "ElixirLexer.h"
#include "hotspots_lumora/languages/elixir/elixir_words.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

// A character of a name as the repairs look for one around "do": a letter (ASCII or beyond,
// as the name rules take them), a digit, '_', '?' or '!'. `c` is a code point, or anything
// past them (a lexer's EOF) for none.
constexpr bool elixir_name_part(std::size_t c) {
  if (c < 0x80) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '?' ||
           c == '!';
  }
  return c <= 0x10FFFF && is_wide_letter(static_cast<char32_t>(c));
}

// Whether the token of `type`, spelled `text`, that starts at `start` (`at(i)` the text's
// character at i, 0 for none past ASCII) is a binary operator that leaves its expression open
// when it ends a line: "<>", "|>", "++", "--", "&&", "||", "and", "or", and "=" alone or
// ending a comparison ("==", "<=", "!="). Such signs after a colon spell an atom (:==, :<>).
template <class Text, class At>
bool leaves_line_open(std::size_t type, const Text& text, std::size_t start, At at) {
  using L = generated::ElixirLexer;
  const auto is_sign = [](char32_t c) {
    return c == '=' || c == '!' || c == '<' || c == '>' || c == '|' || c == '&' || c == '+' || c == '-';
  };
  std::size_t run = start;  // where the signs before the token begin
  while (run > 0 && is_sign(at(run - 1))) --run;
  if (run > 0 && at(run - 1) == ':') return false;
  if (type == L::AND || type == L::OR) return true;
  if (type == L::AND_OP || type == L::OR_OP) return start == 0 || at(start - 1) != ':';
  const char32_t before = start > 0 ? at(start - 1) : 0;
  if (text.size() == 1) return text[0] == '=' || (text[0] == '>' && (before == '<' || before == '|'));
  return text.size() == 2 && text[0] == text[1] && (text[0] == '+' || text[0] == '-');
}

class ElixirTextLexer : public generated::ElixirLexer {
 public:
  using generated::ElixirLexer::ElixirLexer;

  std::unique_ptr<antlr4::Token> nextToken() override {
    std::unique_ptr<antlr4::Token> token = next_repaired();
    while (token->getType() == NEWLINE && token->getStartIndex() <= token->getStopIndex() && last_leaves_line_open()) {
      token = next_repaired();
    }
    last_type_ = token->getType();
    last_start_ = token->getStartIndex();
    last_text_ = last_type_ == LITERAL || last_type_ == SIGIL ? std::string() : token->getText();
    return token;
  }

 private:
  bool last_leaves_line_open() {
    if (last_type_ == 0) return false;
    antlr4::CharStream* input = getInputStream();
    const auto at = [input](std::size_t i) {
      const std::string c = input->getText(antlr4::misc::Interval(i, i));
      return c.size() == 1 ? static_cast<char32_t>(c[0]) : char32_t{0};
    };
    return leaves_line_open(last_type_, last_text_, last_start_, at);
  }

  std::unique_ptr<antlr4::Token> next_repaired() {
    auto token = generated::ElixirLexer::nextToken();
    // A word that opens a branching construct or an anonymous function, written as the key of a
    // keyword list ("case: :lower", "if: x"), is a plain name: read as the construct, it would
    // run on over the following definitions to some later "do" and "end". "end: b" likewise
    // would close the body it stands in.
    if ((elixir::opens_construct(token->getType()) && getInputStream()->LA(1) == ':') || after_dot(*token) ||
        call_without_block(token->getType())) {
      static_cast<antlr4::CommonToken*>(token.get())->setType(SYMBOL);
      return token;
    }
    if (token->getType() == SYMBOL && token->getText() == "?") {
      take_character_literal(*token);
      return token;
    }
    if (token->getType() == MULTI_LINE_DOC_TAG) {
      in_heredoc_ = !in_heredoc_;
      return token;
    }
    if (token->getType() == SINGLE_LITERAL && token->getText() == "''") {
      take_charlist_heredoc(*token);
      return token;
    }
    if (token->getType() == ANY_CHAR) {
      if (token->getText() == "\\" && getInputStream()->LA(1) == '"') {
        take_characters(*token, 1);
        return token;
      }
      take_string_over_lines(*token);
      return token;
    }
    if (token->getType() != antlr4::Token::EOF || closed_) return token;
    closed_ = true;
    antlr4::CharStream* input = getInputStream();
    const std::size_t size = input->size();
    if (size == 0 || input->getText(antlr4::misc::Interval(size - 1, size - 1)) == "\n") return token;
    // An empty span at the end of the text: the token reads "\n" but covers no character.
    return getTokenFactory()->create({this, input}, NEWLINE, "\n", antlr4::Token::DEFAULT_CHANNEL, size, size - 1,
                                     token->getLine(), token->getCharPositionInLine());
  }

  // A keyword after a dot is a field or a function of a module ("x.do", "range.end",
  // "Kernel.if"): read as the keyword it would open or close a block.
  bool after_dot(const antlr4::Token& token) {
    if (!elixir::opens_construct(token.getType()) && token.getType() != DO) return false;
    const std::size_t start = token.getStartIndex();
    if (start == 0) return false;
    return getInputStream()->getText(antlr4::misc::Interval(start - 1, start - 1)) == ".";
  }

  // A branching construct written as a call, "case(e, [])" or "if(x)", with neither a "do:"
  // among its arguments nor a "do" after them, takes no block: read as the construct, it would
  // run on to some later "do" and take that block's definitions with it. The scan passes over
  // strings and charlists on the way and gives up (the keyword stays) past a bound, so an
  // unclosed parenthesis costs no more than that.
  bool call_without_block(std::size_t type) {
    if (type == elixir::kFn || type == END || !elixir::opens_construct(type)) return false;
    antlr4::CharStream* input = getInputStream();
    if (input->LA(1) != '(') return false;
    constexpr std::size_t kBound = 20000;
    std::size_t depth = 0;
    for (std::size_t i = 1; i < kBound; ++i) {
      const std::size_t c = input->LA(static_cast<ssize_t>(i));
      if (c == static_cast<std::size_t>(antlr4::IntStream::EOF)) return false;
      if (c == '"' || c == '\'') {
        for (++i; i < kBound; ++i) {
          const std::size_t d = input->LA(static_cast<ssize_t>(i));
          if (d == static_cast<std::size_t>(antlr4::IntStream::EOF)) return false;
          if (d == '\\') ++i;
          else if (d == c) break;
        }
        continue;
      }
      if (c == '(' || c == '[' || c == '{') ++depth;
      if (c == ')' || c == ']' || c == '}') {
        if (--depth == 0) return !do_follows(i + 1);
        continue;
      }
      if (depth == 1 && c == 'd' && is_do(i) && input->LA(static_cast<ssize_t>(i + 2)) == ':') return false;
    }
    return false;
  }

  // Whether a word "do" starts at LA(i): not part of a longer name.
  bool is_do(std::size_t i) {
    antlr4::CharStream* input = getInputStream();
    if (input->LA(static_cast<ssize_t>(i)) != 'd' || input->LA(static_cast<ssize_t>(i + 1)) != 'o') return false;
    if (i == 1) return true;
    const std::size_t before = input->LA(static_cast<ssize_t>(i - 1));
    return !elixir_name_part(before) && before != '.' && before != ':';
  }

  // Whether "do" (as a word, not "do:") follows LA(i) after blanks on the same line.
  bool do_follows(std::size_t i) {
    antlr4::CharStream* input = getInputStream();
    while (input->LA(static_cast<ssize_t>(i)) == ' ' || input->LA(static_cast<ssize_t>(i)) == '\t') ++i;
    if (!is_do(i)) return false;
    const std::size_t after = input->LA(static_cast<ssize_t>(i + 2));
    return !(after == ':' || elixir_name_part(after));
  }

  // A double quote that the lexer found unclosed on its line: when its closing quote stands on
  // a later line, the token becomes the LITERAL up to it. A quote that closes as the first of
  // two or three quotes (a triple-quoted string's delimiter, a lone quote inside such a
  // string's text) and a character literal (?") stay as they were, and so does a quote whose
  // closing one is further than a bound.
  void take_string_over_lines(antlr4::Token& token) {
    antlr4::CharStream* input = getInputStream();
    const std::size_t start = token.getStartIndex();
    if (token.getText() != "\"") return;
    if (start > 0) {
      const std::string before = input->getText(antlr4::misc::Interval(start > 1 ? start - 2 : 0, start - 1));
      if (before.back() == '?' || before == "?\\") return;
    }
    constexpr std::size_t kBound = 20000;
    const auto eof = static_cast<std::size_t>(antlr4::IntStream::EOF);
    std::size_t k = 1;      // LA(1) is the character after the quote
    std::size_t lines = 0;  // line breaks inside the string
    std::size_t last_break = 0;
    for (;; ++k) {
      if (k > kBound) return;
      std::size_t c = input->LA(static_cast<ssize_t>(k));
      if (c == eof) return;
      if (c == '"') break;
      if (c == '\\') c = input->LA(static_cast<ssize_t>(++k));
      if (c == eof) return;
      if (c == '\n') ++lines, last_break = k;
    }
    if (lines == 0 || input->LA(static_cast<ssize_t>(k + 1)) == '"') return;
    for (std::size_t i = 0; i < k; ++i) input->consume();
    setLine(getLine() + lines);
    setCharPositionInLine(k - last_break);
    auto& literal = static_cast<antlr4::CommonToken&>(token);
    literal.setType(LITERAL);
    literal.setStopIndex(start + k);
    literal.setText(input->getText(antlr4::misc::Interval(start, start + k)));
  }

  // Makes `token` take the next `count` characters of the input, none of them a line break.
  void take_characters(antlr4::Token& token, std::size_t count) {
    antlr4::CharStream* input = getInputStream();
    for (std::size_t i = 0; i < count; ++i) input->consume();
    setCharPositionInLine(getCharPositionInLine() + count);
    auto& taken = static_cast<antlr4::CommonToken&>(token);
    taken.setStopIndex(token.getStopIndex() + count);
    taken.setText(input->getText(antlr4::misc::Interval(token.getStartIndex(), token.getStopIndex())));
  }

  // A "?" the lexer read alone, before a character that no name continues with: the
  // character, or a backslash and the character it escapes, belongs to it. A "?" before a
  // blank or a line break stays alone.
  void take_character_literal(antlr4::Token& token) {
    const auto plain = [](std::size_t c) {
      return c != static_cast<std::size_t>(antlr4::IntStream::EOF) && c != ' ' && c != '\t' && c != '\n' &&
             c != '\r';
    };
    antlr4::CharStream* input = getInputStream();
    const std::size_t c = input->LA(1);
    if (!plain(c)) return;
    take_characters(token, c == '\\' && plain(input->LA(2)) ? 2 : 1);
  }

  // Two apostrophes the lexer read as an empty charlist, before a third one that ends its
  // line: when a later line begins (after blanks) with three apostrophes, the token becomes
  // one SINGLE_LITERAL up to them. A heredoc never closed and one whose close is further than
  // a bound stay as they were. Inside a double-quoted heredoc (a heredoc inside a heredoc, as
  // formatter tests hold) so does one that runs over a line beginning with three double
  // quotes, the outer heredoc's close; its closing apostrophes then open nothing either.
  // Outside one, such lines are text of the charlist heredoc (a ~S''' module doc showing
  // code with @doc """ samples): ended there, the doc's code samples were read as code.
  void take_charlist_heredoc(antlr4::Token& token) {
    antlr4::CharStream* input = getInputStream();
    const auto at = [input](std::size_t k) { return input->LA(static_cast<ssize_t>(k)); };
    if (at(1) != '\'' || token.getStartIndex() == unpaired_close_) return;
    std::size_t k = 2;
    while (at(k) == ' ' || at(k) == '\t') ++k;
    if (at(k) == '\r') ++k;
    if (at(k) != '\n') return;
    constexpr std::size_t kBound = 200000;
    const auto eof = static_cast<std::size_t>(antlr4::IntStream::EOF);
    std::size_t lines = 0;
    bool over_quotes = false;
    while (k < kBound) {
      // k is at a line break; the next line starts at k + 1.
      ++lines;
      std::size_t i = k + 1;
      while (at(i) == ' ' || at(i) == '\t') ++i;
      const std::size_t first = at(i);
      if (first == '\'' && at(i + 1) == '\'' && at(i + 2) == '\'') {
        if (over_quotes) {
          unpaired_close_ = token.getStartIndex() + 1 + i;
          return;
        }
        const std::size_t last = i + 2;  // LA(last) is the closing apostrophe
        for (std::size_t n = 0; n < last; ++n) input->consume();
        setLine(getLine() + lines);
        setCharPositionInLine(last - k);
        auto& literal = static_cast<antlr4::CommonToken&>(token);
        literal.setStopIndex(token.getStartIndex() + 1 + last);
        literal.setText(input->getText(antlr4::misc::Interval(token.getStartIndex(), token.getStopIndex())));
        return;
      }
      over_quotes = over_quotes || (in_heredoc_ && first == '"' && at(i + 1) == '"' && at(i + 2) == '"');
      for (k = i; at(k) != '\n'; ++k) {
        if (at(k) == eof || k >= kBound) return;
      }
    }
  }

  // The last token handed on, for a line break after it (0: none yet).
  std::size_t last_type_ = 0;
  std::size_t last_start_ = 0;
  std::string last_text_;
  // Where the closing apostrophes of a charlist heredoc left as it was stand: they open none.
  std::size_t unpaired_close_ = static_cast<std::size_t>(-1);
  // Whether an odd number of triple double quotes has been read: inside a heredoc's text.
  bool in_heredoc_ = false;
  bool closed_ = false;
};

}  // namespace hotspots_lumora::languages
