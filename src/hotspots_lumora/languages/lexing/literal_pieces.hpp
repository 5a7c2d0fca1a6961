#pragma once

// Literals that hold code (JavaScript's markup, Visual Basic's XML literals): their text is no
// code, the code they hold is. A reader of one kind derives from LiteralPieces, finds a literal
// at a '<' and notes its pieces, the stretches of text between the code it holds; the lexers take
// each piece as one token and lex the code between the pieces as usual. Reading is bounded: a
// '<' found to open none is remembered, and all readings of one text share a budget of eight
// times its size, so a text of literals never closed is read once, not once a '<'.

#include <antlr4-runtime.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/lexing/lexer_input.hpp"

namespace hotspots_lumora::languages {

class LiteralPieces {
 public:
  // The characters read so far in looking for literals.
  std::size_t steps() const { return steps_; }

 protected:
  static constexpr std::size_t kNone = std::u32string_view::npos;

  explicit LiteralPieces(std::u32string_view text) : text_(text), budget_(8 * text.size() + 4096) {}

  // For the token starting at `p`, where a literal is being lexed: the length of its piece that
  // starts there, or 0 where `p` is in the code it holds; nothing where no piece is left.
  std::optional<std::size_t> lexed_piece(std::size_t p) {
    while (next_ < pieces_.size() && pieces_[next_].first < p) ++next_;
    if (next_ == pieces_.size()) return std::nullopt;
    if (pieces_[next_].first != p) return 0;
    const auto [from, to] = pieces_[next_++];
    return to - from;
  }

  // Reads the literal at `p` with `read(end)`, which sets `end` just past it: its pieces, the last
  // up to `end`, are the ones lexed next. False, keeping none, where it is none or the reading
  // ran out of its budget.
  template <class Read>
  bool read_literal(std::size_t p, Read read) {
    pieces_.clear();
    next_ = 0;
    piece_start_ = p;
    std::size_t end = 0;
    if (!read(end) || steps_ > budget_) {
      pieces_.clear();
      return false;
    }
    add_piece(piece_start_, end);
    return true;
  }

  // A literal at `p` in the code of another, its pieces among the outer one's, read by
  // `read(end)`: just past it, or nothing, the outer pieces as they were, where it is none.
  template <class Read>
  std::optional<std::size_t> inner_literal(std::size_t p, Read read) {
    const std::size_t kept = pieces_.size();
    const std::size_t kept_end = pieces_.back().second;  // the piece before this code
    const std::size_t start = piece_start_;
    piece_start_ = p;
    std::size_t end = 0;
    std::optional<std::size_t> past;
    if (read(end)) {
      add_piece(piece_start_, end);
      past = end;
    } else {
      pieces_.resize(kept);
      pieces_.back().second = kept_end;
    }
    piece_start_ = start;
    return past;
  }

  // Whether the element at `p` is one, by `read()`, unless it was found to be none before or
  // stands `too_deep`: an element found to be none is not read again.
  template <class Read>
  bool remembered_element(std::size_t p, bool too_deep, Read read) {
    if (failed_.contains(p)) return false;
    if (too_deep || !read()) {
      failed_.insert(p);
      return false;
    }
    return true;
  }

  char32_t at(std::size_t i) const { return i < text_.size() ? text_[i] : 0; }
  static bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n'; }

  // One more character read (or `n`); false once the readings have read all they may.
  bool step(std::size_t n = 1) {
    steps_ += n;
    return steps_ <= budget_;
  }

  // The piece [from, to), joined to the one before where that ends at `from`.
  void add_piece(std::size_t from, std::size_t to) {
    if (from >= to) return;
    if (!pieces_.empty() && pieces_.back().second == from) {
      pieces_.back().second = to;
    } else {
      pieces_.emplace_back(from, to);
    }
  }

  std::size_t skip_blanks(std::size_t i) {
    while (i < text_.size() && is_blank(text_[i]) && step()) ++i;
    return i;
  }

  std::u32string_view text_;
  std::size_t piece_start_ = 0;  // where the piece being read began

 private:
  std::size_t budget_;
  std::size_t steps_ = 0;
  std::unordered_set<std::size_t> failed_;                   // the '<' of elements that are none
  std::vector<std::pair<std::size_t, std::size_t>> pieces_;  // of the literal being lexed, [from, to)
  std::size_t next_ = 0;                                     // the first piece not yet lexed
};

// The characters of a generated lexer's input, for a reader of literals over them: read again
// for a new input or one lexed again from an earlier place.
class LexerInputText {
 public:
  // Notes the token starting at `start` of `input`; true where the text was read anew (a reader
  // over the old text must start again).
  bool read(antlr4::CharStream* input, std::size_t start) {
    const bool same = read_ && input == input_ && start >= last_start_;
    last_start_ = start;
    if (same) return false;
    input_ = input;
    read_ = true;
    text_.clear();
    const std::size_t size = input->size();
    text_.reserve(size);
    for (std::size_t i = 0; i < size; ++i) text_.push_back(char_at(*input, i));
    return true;
  }

  const std::u32string& text() const { return text_; }

  // The character at `i` of the input, wherever the input stands.
  static char32_t char_at(antlr4::CharStream& input, std::size_t i) {
    const auto offset = static_cast<std::ptrdiff_t>(i) - static_cast<std::ptrdiff_t>(input.index());
    return static_cast<char32_t>(input.LA(offset >= 0 ? offset + 1 : offset));
  }

  // The token `lexer` is emitting becomes one of `type` that ends at `end`, the input read on.
  static void take_to(antlr4::Lexer& lexer, std::size_t end, std::size_t type) {
    consume_to(lexer, end);
    lexer.type = type;
  }

 private:
  antlr4::CharStream* input_ = nullptr;
  bool read_ = false;
  std::size_t last_start_ = 0;
  std::u32string text_;
};

}  // namespace hotspots_lumora::languages
