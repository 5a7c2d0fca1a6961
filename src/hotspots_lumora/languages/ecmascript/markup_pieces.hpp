#pragma once

// Markup in code (`return <p>Don't (stop)</p>;`, `<span>:)</span>`): the text between an
// element's tags, the tags and their quoted values are no code, so the quotes, brackets,
// slashes and words in them open, close and count nothing; the code in its braces (`{a ? (<b/>)
// : c}`, `onClick={() => go(a)}`) is code again. Every JavaScript/TypeScript lexer, generated or
// written by hand, reads markup through this one reader: from an element's '<' up to and with
// the first '{' that opens code, from the '}' that closes it up to and with the next, and from
// the last to the element's end, the markup is one token a piece; the code between the pieces
// is lexed as usual. Braces of blanks and comments alone ('{/* ) */}') hold no code.
//
// A '<' opens an element only where an operand may begin (CodeBefore::markup_may_start), right
// before a name or the '>' of a fragment ('<>'), and only where a whole element follows: a start
// tag of attributes (a name, optionally '=' and a quoted value, braced code or an element; or
// braced code alone), children whose every '<' opens a child or the end tag and that hold no
// '}', and the end tag of the same name (or '/>'). So a comparison ('a < b'), type arguments
// ('f<T>(x)'), type parameters ('<T,>(x: T) =>', '<T extends U>(x: T) =>') and a cast ('<T>x',
// which no '</T>' closes) are never markup: a TypeScript file's code reads as it did. Reading
// stops beyond a nesting of 64 elements and braces of code, and once it has read eight times
// the text (a text of elements never closed is read once, not once a '<'): where it stops the
// '<' is an operator.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/ecmascript/regex_start.hpp"
#include "hotspots_lumora/languages/ecmascript/template_nesting.hpp"
#include "hotspots_lumora/languages/lexing/literal_pieces.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages::ecmascript_markup {

class MarkupPieces : public LiteralPieces {
 public:
  explicit MarkupPieces(std::u32string_view text) : LiteralPieces(text) {}

  // The length of the markup piece that the token starting at `p` is, or 0 where that token is
  // code; `before` is the code the lexing has read before `p`. Asked at the start of every
  // token that begins with '<' or '}', in the text's order.
  std::size_t piece_at(std::size_t p, const ecmascript_regex::CodeBefore& before) {
    if (const auto piece = lexed_piece(p)) return *piece;  // 0: code in the braces of an element
    if (at(p) != U'<' || !opens_element(p) || !before.markup_may_start(text_)) return 0;
    ended_ = false;
    if (!read_literal(p, [&](std::size_t& end) { return element(p, 0, end); })) return 0;
    return piece_at(p, before);
  }

 private:
  static constexpr std::size_t kMaxDepth = 64;

  static bool is_line_break(char32_t c) { return c == U'\r' || c == U'\n'; }
  static bool is_name_start(char32_t c) { return is_wide_name_start(c) || c == U'$'; }
  static bool is_name_part(char32_t c) { return is_wide_name_part(c) || c == U'$' || c == U'-'; }
  bool opens_element(std::size_t p) const { return at(p + 1) == U'>' || is_name_start(at(p + 1)); }

  // Notes a reading that met the end of the text at `i`, if it did: no element around it closes
  // either (their code and text go on to the same end, holding no '}' that could close theirs),
  // so the whole element read fails without reading on. False, as the reading fails.
  bool end_of_text(std::size_t i) {
    if (i >= text_.size()) ended_ = true;
    return false;
  }

  // Past the name of a tag or an attribute at `i` ('div', 'my-list', 'Menu.Item', 'svg:rect'),
  // or `i` where none starts there.
  std::size_t name_end(std::size_t i) {
    if (!is_name_start(at(i))) return i;
    ++i;
    for (;;) {
      while (i < text_.size() && is_name_part(text_[i]) && step()) ++i;
      if ((at(i) != U'.' && at(i) != U':') || !is_name_start(at(i + 1))) return i;
      i += 2;
    }
  }

  // An element at `p` ('<' and a name, or '<>'). Sets `end` just past it.
  bool element(std::size_t p, std::size_t depth, std::size_t& end) {
    return !ended_ && remembered_element(p, depth >= kMaxDepth, [&] { return element_read(p, depth, end); });
  }

  bool element_read(std::size_t p, std::size_t depth, std::size_t& end) {
    const std::size_t name_from = p + 1;
    std::size_t i = name_end(name_from);
    const std::u32string_view name = text_.substr(name_from, i - name_from);
    // The attributes, each after a blank: a name, optionally '=' and a quoted value, braced
    // code or an element; or braced code alone ('{...props}'). A fragment has none.
    for (;;) {
      const std::size_t j = skip_blanks(i);
      if (at(j) == U'/' && at(j + 1) == U'>' && !name.empty()) {
        end = j + 2;
        return true;
      }
      if (at(j) == U'>') {
        i = j + 1;
        break;
      }
      if (j == i || name.empty()) return false;
      if (at(j) == U'{') {
        if ((i = code(j, depth + 1)) == kNone) return false;
        continue;
      }
      std::size_t k = name_end(j);
      if (k == j) return false;
      i = k;
      k = skip_blanks(k);
      if (at(k) != U'=') continue;
      k = skip_blanks(k + 1);
      const char32_t c = at(k);
      if (c == U'"' || c == U'\'') {
        // No escapes: the value ends at its next quote, on this line or a later one.
        for (i = k + 1; at(i) != c; ++i)
          if (i >= text_.size() || !step()) return end_of_text(i);
        ++i;
      } else if (c == U'{') {
        if ((i = code(k, depth + 1)) == kNone) return false;
      } else if (c == U'<' && opens_element(k)) {
        if (!element(k, depth + 1, i)) return false;
      } else {
        return false;
      }
    }
    // The children, to the end tag of the same name.
    for (;;) {
      while (i < text_.size() && text_[i] != U'<' && text_[i] != U'{' && text_[i] != U'}' && step()) ++i;
      const char32_t c = at(i);
      if (c == U'{') {
        if ((i = code(i, depth + 1)) == kNone) return false;
      } else if (c == U'<' && at(i + 1) == U'/') {
        std::size_t k = skip_blanks(i + 2);
        if (text_.compare(k, name.size(), name) != 0 || name_end(k) != k + name.size()) return false;
        k = skip_blanks(k + name.size());
        if (at(k) != U'>') return false;
        end = k + 1;
        return true;
      } else if (c == U'<' && opens_element(i)) {
        std::size_t child_end = 0;
        if (!element(i, depth + 1, child_end)) return false;
        i = child_end;
      } else {
        return end_of_text(i);  // the end of the text, a '}', or a '<' that opens nothing
      }
    }
  }

  // The code of braces whose '{' is at `open`: the piece before it ends just past the '{', the
  // next begins at the '}' that closes it (braces of blanks and comments alone hold no code:
  // the piece goes on through them). Just past that '}', or kNone.
  std::size_t code(std::size_t open, std::size_t depth) {
    if (depth >= kMaxDepth) return kNone;
    ecmascript_regex::CodeBefore before;
    before.code(text_, open, open + 1);
    bool read_code = false;
    std::size_t braces = 0;
    for (std::size_t i = open + 1;;) {
      if (i >= text_.size() || !step()) {
        end_of_text(i);
        return kNone;
      }
      const char32_t c = text_[i];
      std::size_t n = 1;
      if (is_blank(c)) {
        ++i;
        continue;
      }
      if (c == U'/' && at(i + 1) == U'/') {
        while (i < text_.size() && !is_line_break(text_[i]) && step()) ++i;
        continue;
      }
      if (c == U'/' && at(i + 1) == U'*') {
        const std::size_t close = text_.find(U"*/", i + 2);
        if (close == kNone) end_of_text(text_.size());
        if (close == kNone || !step(close + 2 - i)) return kNone;
        i = close + 2;
        continue;
      }
      if (c == U'}' && braces == 0) {
        if (read_code) piece_start_ = i;
        return i + 1;
      }
      if (!read_code) {
        add_piece(piece_start_, open + 1);
        read_code = true;
      }
      if (c == U'{') {
        ++braces;
      } else if (c == U'}') {
        --braces;
      } else if (c == U'"' || c == U'\'') {
        n = quoted_length(i);
      } else if (c == U'`') {
        const auto chars = [this](std::size_t k) { return at(k); };
        const std::size_t close = ecmascript_templates::template_end(chars, i, text_.size(), 0);
        if (close != 0) n = close - i;
      } else if (c == U'/') {
        if (before.regex_may_start(text_)) n = regex_length(i);
      } else if (c == U'<' && opens_element(i) && before.markup_may_start(text_)) {
        n = inner_element(i, depth);
        if (ended_) return kNone;
      } else if (ecmascript_regex::name_char(c)) {
        while (ecmascript_regex::name_char(at(i + n))) ++n;
      }
      if (!step(n)) return kNone;
      before.code(text_, i, i + n);
      i += n;
    }
  }

  // The length of an element in code at `p`, its pieces among the outer element's; 1 where it
  // is none and its '<' is an operator.
  std::size_t inner_element(std::size_t p, std::size_t depth) {
    const auto past = inner_literal(p, [&](std::size_t& end) { return element(p, depth + 1, end); });
    return past ? *past - p : 1;
  }

  // The length of the quoted text at `p` (escapes taken, ending on its line), or 1.
  std::size_t quoted_length(std::size_t p) const {
    const char32_t quote = text_[p];
    for (std::size_t i = p + 1; i < text_.size() && !is_line_break(text_[i]); ++i) {
      if (text_[i] == quote) return i + 1 - p;
      if (text_[i] == U'\\') ++i;
    }
    return 1;
  }

  // The length of the regular expression at `p` (its classes and escapes taken, ending on its
  // line), or 1.
  std::size_t regex_length(std::size_t p) const {
    if (at(p + 1) == U'>') return 1;
    for (std::size_t i = p + 1; i < text_.size() && !is_line_break(text_[i]); ++i) {
      const char32_t c = text_[i];
      if (c == U'/') return i + 1 - p;
      if (c == U'\\') {
        ++i;
      } else if (c == U'[') {
        while (i + 1 < text_.size() && text_[i + 1] != U']' && !is_line_break(text_[i + 1]))
          i += text_[i + 1] == U'\\' ? 2 : 1;
        ++i;
      }
    }
    return 1;
  }

  bool ended_ = false;  // a reading of the element being read met the end of the text
};

// The code before each token and the markup, as a generated lexer reads them over the
// characters of its input.
class GeneratedLexing {
 public:
  // Before `lexer` emits the token it matched: a token at the start of a piece becomes that
  // piece, of type `markup`, the input read on to the piece's end; then a token of code (of a
  // type other than `blank` and `line_break`) is noted as the code before the next.
  void emit(antlr4::Lexer& lexer, std::size_t markup, std::size_t blank, std::size_t line_break) {
    const std::size_t start = lexer.tokenStartCharIndex;
    if (lexer.type == antlr4::Token::EOF) return;
    read(lexer._input, start);
    const std::u32string& text = input_.text();
    const char32_t first = start < text.size() ? text[start] : 0;
    if (first == U'<' || first == U'}') {
      if (const std::size_t length = pieces_->piece_at(start, before_)) {
        LexerInputText::take_to(lexer, start + length, markup);
      }
    }
    if (lexer.type != blank && lexer.type != line_break) before_.code(text, start, lexer._input->index());
  }

  // Whether a '/' that starts the token `lexer` is matching may open a regular expression.
  bool regex_may_start(antlr4::Lexer& lexer) {
    read(lexer._input, lexer.tokenStartCharIndex);
    return before_.regex_may_start(input_.text());
  }

 private:
  // The input's characters, read again for a new input or one read from an earlier place.
  void read(antlr4::CharStream* input, std::size_t start) {
    if (!input_.read(input, start)) return;
    pieces_.emplace(input_.text());
    before_ = {};
  }

  LexerInputText input_;
  std::optional<MarkupPieces> pieces_;
  ecmascript_regex::CodeBefore before_;
};

}  // namespace hotspots_lumora::languages::ecmascript_markup
