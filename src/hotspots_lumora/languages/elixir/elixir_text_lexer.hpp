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
#include "hotspots_lumora/languages/lexing/lexer_input.hpp"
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

// The repairs below read the characters around a token through `la(k)`, the k-th character
// after a point (from 1), kElixirTextEnd past the text: this lexer reads its input stream so,
// and the hand lexer its text, so both read the same characters in the same order.
inline constexpr char32_t kElixirTextEnd = 0x110000;

// Whether a word "do" starts at la(i): not part of a longer name.
template <class La>
bool elixir_do_at(La la, std::size_t i) {
  if (la(i) != U'd' || la(i + 1) != U'o') return false;
  if (i == 1) return true;
  const char32_t before = la(i - 1);
  return !elixir_name_part(before) && before != U'.' && before != U':';
}

// The characters after a "?" the rules read alone that belong to it, followed by la(1), ...:
// the character, or a backslash and the character it escapes; none before a blank or a line
// break.
template <class La>
std::size_t elixir_character_literal(La la) {
  const auto plain = [](char32_t c) {
    return c != kElixirTextEnd && c != U' ' && c != U'\t' && c != U'\n' && c != U'\r';
  };
  const char32_t c = la(1);
  if (!plain(c)) return 0;
  return c == U'\\' && plain(la(2)) ? 2 : 1;
}

// Whether the token of `type`, followed by la(1), la(2), ..., is a branching construct written
// as a call, "case(e, [])" or "if(x)", with neither a "do:" among its arguments nor a "do"
// after them: such a call takes no block, and read as the construct it would run on to some
// later "do" and take that block's definitions with it. The scan passes over strings and
// charlists on the way and gives up (the keyword stays) past a bound, so an unclosed
// parenthesis costs no more than that.
template <class La>
bool elixir_call_without_block(std::size_t type, La la) {
  if (type == elixir::kFn || type == generated::ElixirLexer::END || !elixir::opens_construct(type)) return false;
  if (la(1) != U'(') return false;
  constexpr std::size_t kBound = 20000;
  std::size_t depth = 0;
  for (std::size_t i = 1; i < kBound; ++i) {
    const char32_t c = la(i);
    if (c == kElixirTextEnd) return false;
    if (c == U'"' || c == U'\'') {
      for (++i; i < kBound; ++i) {
        const char32_t d = la(i);
        if (d == kElixirTextEnd) return false;
        if (d == U'\\') {
          ++i;
        } else if (d == c) {
          break;
        }
      }
      continue;
    }
    if (c == U'(' || c == U'[' || c == U'{') ++depth;
    if (c == U')' || c == U']' || c == U'}') {
      if (--depth != 0) continue;
      // No block: no "do" (as a word, not "do:") after blanks on the same line.
      std::size_t j = i + 1;
      while (la(j) == U' ' || la(j) == U'\t') ++j;
      return !elixir_do_at(la, j) || la(j + 2) == U':' || elixir_name_part(la(j + 2));
    }
    if (depth == 1 && c == U'd' && elixir_do_at(la, i) && la(i + 2) == U':') return false;
  }
  return false;
}

// A double quote the rules found unclosed on its line, followed by la(1), ...: the k of the
// la(k) that is its closing quote, where that stands on a later line. A quote that closes as
// the first of two or three quotes (a triple-quoted string's delimiter, a lone quote inside
// such a string's text) stays as it was, and so does one whose closing one is further than a
// bound: 0.
template <class La>
std::size_t elixir_string_over_lines(La la) {
  constexpr std::size_t kBound = 20000;
  bool over_lines = false;
  std::size_t k = 1;
  for (;; ++k) {
    if (k > kBound) return 0;
    char32_t c = la(k);
    if (c == kElixirTextEnd) return 0;
    if (c == U'"') break;
    if (c == U'\\') c = la(++k);
    if (c == kElixirTextEnd) return 0;
    over_lines = over_lines || c == U'\n';
  }
  return over_lines && la(k + 1) != U'"' ? k : 0;
}

// Two apostrophes the rules read as an empty charlist, followed by la(1), ..., before a third
// one that ends its line: where a later line begins (after blanks) with three apostrophes, the
// token runs over them, `last` the k of la(k) its closing apostrophe. A heredoc never closed and one whose close
// is further than a bound stay as they were (`last` 0), and so do the closing apostrophes of
// one left so (`unpaired_here`). Inside a double-quoted heredoc (a heredoc inside a heredoc, as
// formatter tests hold) so does one that runs over a line beginning with three double quotes,
// the outer heredoc's close: `unpaired` is then the k of its closing apostrophes, which open
// nothing either. Outside one, such lines are text of the charlist heredoc (a ~S''' module doc
// showing code with @doc """ samples): ended there, the doc's code samples were read as code.
struct ElixirCharlistHeredoc {
  std::size_t last = 0;
  std::size_t unpaired = 0;
};

template <class La>
ElixirCharlistHeredoc elixir_charlist_heredoc(La la, bool unpaired_here, bool in_heredoc) {
  if (la(1) != U'\'' || unpaired_here) return {};
  std::size_t k = 2;
  while (la(k) == U' ' || la(k) == U'\t') ++k;
  if (la(k) == U'\r') ++k;
  if (la(k) != U'\n') return {};
  constexpr std::size_t kBound = 200000;
  bool over_quotes = false;
  while (k < kBound) {
    // k is at a line break; the next line starts at k + 1.
    std::size_t i = k + 1;
    while (la(i) == U' ' || la(i) == U'\t') ++i;
    const char32_t first = la(i);
    if (first == U'\'' && la(i + 1) == U'\'' && la(i + 2) == U'\'') {
      if (over_quotes) return {.unpaired = i};
      return {.last = i + 2};
    }
    over_quotes = over_quotes || (in_heredoc && first == U'"' && la(i + 1) == U'"' && la(i + 2) == U'"');
    for (k = i; la(k) != U'\n'; ++k) {
      if (la(k) == kElixirTextEnd || k >= kBound) return {};
    }
  }
  return {};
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

  // The character `k` after the last one read, as the repairs read it.
  char32_t la(std::size_t k) {
    const std::size_t c = getInputStream()->LA(static_cast<ssize_t>(k));
    return c == static_cast<std::size_t>(antlr4::IntStream::EOF) ? kElixirTextEnd : static_cast<char32_t>(c);
  }

  bool call_without_block(std::size_t type) {
    return elixir_call_without_block(type, [this](std::size_t k) { return la(k); });
  }

  // A double quote that the lexer found unclosed on its line becomes the LITERAL up to its
  // closing quote on a later line (elixir_string_over_lines); a character literal's (?") stays.
  void take_string_over_lines(antlr4::Token& token) {
    antlr4::CharStream* input = getInputStream();
    const std::size_t start = token.getStartIndex();
    if (token.getText() != "\"") return;
    if (start > 0) {
      const std::string before = input->getText(antlr4::misc::Interval(start > 1 ? start - 2 : 0, start - 1));
      if (before.back() == '?' || before == "?\\") return;
    }
    if (const std::size_t close = elixir_string_over_lines([this](std::size_t k) { return la(k); })) {
      static_cast<antlr4::CommonToken&>(token).setType(LITERAL);
      take_characters(token, close);
    }
  }

  // Makes `token` take the next `count` characters of the input.
  void take_characters(antlr4::Token& token, std::size_t count) {
    antlr4::CharStream* input = getInputStream();
    consume_to(*this, input->index() + count);
    auto& taken = static_cast<antlr4::CommonToken&>(token);
    taken.setStopIndex(token.getStopIndex() + count);
    taken.setText(input->getText(antlr4::misc::Interval(token.getStartIndex(), token.getStopIndex())));
  }

  // A "?" the lexer read alone takes its character literal (elixir_character_literal).
  void take_character_literal(antlr4::Token& token) {
    if (const std::size_t n = elixir_character_literal([this](std::size_t k) { return la(k); })) {
      take_characters(token, n);
    }
  }

  // Two apostrophes the lexer read as an empty charlist become one SINGLE_LITERAL over the
  // charlist heredoc they open (elixir_charlist_heredoc).
  void take_charlist_heredoc(antlr4::Token& token) {
    const std::size_t start = token.getStartIndex();
    const ElixirCharlistHeredoc heredoc =
        elixir_charlist_heredoc([this](std::size_t k) { return la(k); }, start == unpaired_close_, in_heredoc_);
    if (heredoc.unpaired != 0) unpaired_close_ = start + 1 + heredoc.unpaired;
    if (heredoc.last != 0) take_characters(token, heredoc.last);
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
