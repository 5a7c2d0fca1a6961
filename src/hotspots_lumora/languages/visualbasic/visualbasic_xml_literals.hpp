#pragma once

// Visual Basic XML literals (`Dim note = <note>End Sub</note>`, `Return <a href=<%= url %>/>`):
// their text is no code, so the words and quotes in it (End Function, ", ') open, close and
// count nothing; the code of their embedded expressions (`<%= If(a, b, c) %>`) is read as code,
// so its decisions count as they would outside. Every Visual Basic lexer, generated or written
// by hand, reads them through this one reader: the text between the code is one literal token
// a piece, the code between the pieces is lexed as usual.
//
// A '<' opens a literal only where an operand may begin (after '=', '(', ',', '&', '{' or '+',
// or after Return, Select, In, Yield or Await, blanks, line breaks and a line continuation
// between), and only where a whole element follows: a start tag of plain attributes, content
// whose every '<' opens a child, a comment, a CDATA section, an instruction or an embedded
// expression, and the end tag of the same name (or `/>`); an XML declaration may stand before
// the element. So an attribute (`<Serializable>` above a Sub, `Sub F(<Out> ByRef x)`), a
// comparison (`a < b`, `x <b`) and the axis properties (`x.<child>`, `x...<desc>`, `x.@attr`)
// are never literals, though a later string holds a `</div>`. An embedded expression ends at
// its first `%>` outside its strings and the literals in it; one that holds a comment, an
// interpolated string or a CDATA section (whose token could take the `%>`) makes its literal
// none. Reading stops at the text's end, beyond a nesting of 200 elements and expressions, and
// once it has read eight times the text (a text of literals never closed is read once, not
// once a '<'): where it stops the '<' is an operator.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/literal_pieces.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

class VisualBasicXmlLiterals : public LiteralPieces {
 public:
  explicit VisualBasicXmlLiterals(std::u32string_view text) : LiteralPieces(text), last_quote_(text.rfind(U'"')) {}

  // The length of the literal piece that the token starting at `p` is, or 0 where that token is
  // code. Asked at the start of every token that begins with '<' or '%', in the text's order.
  std::size_t piece_at(std::size_t p) {
    if (const auto piece = lexed_piece(p)) return *piece;  // 0: code of an embedded expression
    if (at(p) != U'<' || !(at(p + 1) == U'?' || is_name_start(at(p + 1))) || !operand_may_start(p)) return 0;
    if (!read_literal(p, [&](std::size_t& end) { return literal(p, 0, end); })) return 0;
    return piece_at(p);
  }

 private:
  static constexpr std::size_t kMaxDepth = 200;

  bool starts(std::size_t i, std::u32string_view s) const { return text_.compare(i, s.size(), s) == 0; }
  static bool is_name_start(char32_t c) { return is_wide_name_start(c); }
  static bool is_name_part(char32_t c) { return is_wide_name_part(c) || c == U'-' || c == U'.' || c == U':'; }
  static char32_t lower(char32_t c) { return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c; }

  // Whether an operand may begin at `p`: what stands before it, blanks, line breaks and line
  // continuations skipped, is an operator or bracket that takes one, or a keyword that does.
  bool operand_may_start(std::size_t p) const {
    std::size_t i = p;
    while (i > 0) {
      const char32_t c = text_[i - 1];
      if (is_blank(c) || (c == U'_' && (i == 1 || is_blank(text_[i - 2])))) {
        --i;
      } else {
        break;
      }
    }
    if (i == 0) return false;
    const char32_t c = text_[i - 1];
    if (c == U'=' || c == U'(' || c == U',' || c == U'&' || c == U'{' || c == U'+') return true;
    std::size_t w = i;
    while (w > 0 && is_wide_name_part(text_[w - 1])) --w;
    if (w == i || (w > 0 && (text_[w - 1] == U'.' || text_[w - 1] == U'['))) return false;
    static constexpr std::u32string_view kWords[] = {U"return", U"select", U"in", U"yield", U"await"};
    for (const std::u32string_view word : kWords) {
      if (word.size() != i - w) continue;
      std::size_t k = 0;
      while (k < word.size() && lower(text_[w + k]) == word[k]) ++k;
      if (k == word.size()) return true;
    }
    return false;
  }

  std::size_t name_end(std::size_t i) {
    if (!is_name_start(at(i))) return i;
    ++i;
    while (i < text_.size() && is_name_part(text_[i]) && step()) ++i;
    return i;
  }

  // Just past the first `close` at or after `i`, or kNone.
  std::size_t past(std::size_t i, std::u32string_view close) {
    const std::size_t found = text_.find(close, i);
    if (found == kNone || !step(found + close.size() - i)) return kNone;
    return found + close.size();
  }

  // A literal at `p`: an element, or an XML declaration and the element after it (comments,
  // instructions and blanks between). Sets `end` just past it.
  bool literal(std::size_t p, std::size_t depth, std::size_t& end) {
    if (!starts(p, U"<?xml")) return element(p, depth, end);
    std::size_t i = past(p, U"?>");
    while (i != kNone) {
      i = skip_blanks(i);
      if (starts(i, U"<!--")) {
        i = past(i + 4, U"-->");
      } else if (starts(i, U"<?")) {
        i = past(i + 2, U"?>");
      } else {
        return at(i) == U'<' && is_name_start(at(i + 1)) && element(i, depth, end);
      }
    }
    return false;
  }

  // An element at `p` ('<' and a name).
  bool element(std::size_t p, std::size_t depth, std::size_t& end) {
    return remembered_element(p, depth >= kMaxDepth, [&] { return element_read(p, depth, end); });
  }

  bool element_read(std::size_t p, std::size_t depth, std::size_t& end) {
    const std::size_t name_from = p + 1;
    std::size_t i = name_end(name_from);
    const std::u32string_view name = text_.substr(name_from, i - name_from);
    // The attributes: a name, '=' and a quoted value or an embedded expression; or an embedded
    // expression alone.
    for (;;) {
      const std::size_t j = skip_blanks(i);
      if (at(j) == U'/' && at(j + 1) == U'>') {
        end = j + 2;
        return true;
      }
      if (at(j) == U'>') {
        i = j + 1;
        break;
      }
      if (j == i) return false;
      if (starts(j, U"<%=")) {
        if ((i = expression(j + 3, depth + 1)) == kNone) return false;
        continue;
      }
      std::size_t k = name_end(j);
      if (k == j) return false;
      k = skip_blanks(k);
      if (at(k) != U'=') return false;
      k = skip_blanks(k + 1);
      const char32_t quote = at(k);
      if (quote == U'"' || quote == U'\'') {
        for (i = k + 1; at(i) != quote; ++i)
          if (i >= text_.size() || at(i) == U'<' || !step()) return false;
        ++i;
      } else if (starts(k, U"<%=")) {
        if ((i = expression(k + 3, depth + 1)) == kNone) return false;
      } else {
        return false;
      }
    }
    // The content, to the end tag of the same name.
    for (;;) {
      const std::size_t open = text_.find(U'<', i);
      if (open == kNone || !step(open - i + 1)) return false;
      if (starts(open, U"</")) {
        if (!starts(open + 2, name) || name_end(open + 2) != open + 2 + name.size()) return false;
        const std::size_t close = skip_blanks(open + 2 + name.size());
        if (at(close) != U'>') return false;
        end = close + 1;
        return true;
      }
      if (starts(open, U"<!--")) {
        i = past(open + 4, U"-->");
      } else if (starts(open, U"<![CDATA[")) {
        i = past(open + 9, U"]]>");
      } else if (starts(open, U"<?")) {
        i = past(open + 2, U"?>");
      } else if (starts(open, U"<%=")) {
        i = expression(open + 3, depth + 1);
      } else if (is_name_start(at(open + 1))) {
        std::size_t child_end = 0;
        i = element(open, depth + 1, child_end) ? child_end : kNone;
      } else {
        return false;
      }
      if (i == kNone) return false;
    }
  }

  // The code of an embedded expression from `i` (just past its `<%=`) to its `%>`: the piece
  // before it ends at `i`, the next begins at the `%>`. Just past the `%>`, or kNone.
  std::size_t expression(std::size_t i, std::size_t depth) {
    if (depth >= kMaxDepth || dead_code_.contains(i)) return kNone;
    add_piece(piece_start_, i);
    // Where this reading of code began and went on after a '<' that opened no literal: from
    // each, code that never ends is read once, whichever expression reaches it.
    std::vector<std::size_t> resumed{i};
    const auto never_ends = [&] {
      dead_code_.insert(resumed.begin(), resumed.end());
      return kNone;
    };
    for (;;) {
      if (i >= text_.size()) return never_ends();
      if (!step()) return kNone;
      const char32_t c = text_[i];
      if (c == U'%' && at(i + 1) == U'>') {
        piece_start_ = i;
        return i + 2;
      }
      if (c == U'"') {
        // A string's token ends at the next quote; with none after it, the quote is a token alone.
        const std::size_t close = i == last_quote_ ? kNone : text_.find(U'"', i + 1);
        if (close != kNone && !step(close - i)) return kNone;
        i = close == kNone ? i + 1 : close + 1;
      } else if (c == U'\'' || (c == U'$' && at(i + 1) == U'"') || starts(i, U"<![")) {
        return never_ends();
      } else if (c == U'<' && (at(i + 1) == U'?' || is_name_start(at(i + 1))) && operand_may_start(i)) {
        // A literal inside the expression, its pieces among the outer one's; where it is none,
        // its '<' is an operator.
        if (const auto past = inner_literal(i, [&](std::size_t& end) { return literal(i, depth + 1, end); })) {
          i = *past;
        } else {
          if (dead_code_.contains(++i)) return never_ends();
          resumed.push_back(i);
        }
      } else {
        ++i;
      }
    }
  }

  std::size_t last_quote_;
  std::unordered_set<std::size_t> dead_code_;  // where code read on never meets its `%>`
};

// The XML literals as a generated lexer reads them, over the characters of its input: at each
// token it emits, its type and span become a literal piece's where one begins there.
class VisualBasicXmlLexing {
 public:
  // Before `lexer` emits the token it matched: a token at the start of a piece becomes that
  // piece, of type `literal`, the input read on to the piece's end.
  void emit_piece(antlr4::Lexer& lexer, std::size_t literal) {
    const std::size_t start = lexer.tokenStartCharIndex;
    const std::size_t first = LexerInputText::char_at(*lexer._input, start);
    if (first != U'<' && first != U'%') return;
    if (input_.read(lexer._input, start)) literals_.emplace(input_.text());
    if (const std::size_t length = literals_->piece_at(start)) LexerInputText::take_to(lexer, start + length, literal);
  }

 private:
  LexerInputText input_;
  std::optional<VisualBasicXmlLiterals> literals_;
};

}  // namespace hotspots_lumora::languages
