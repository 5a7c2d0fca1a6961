#pragma once

// The bodies of Scala 3's control syntax written by indentation, as the nesting measure reads
// them: a `then`, `do`, `match` or `for` that ends its line, and an `else` that does in a text
// holding a `then`, opens a body on the lines below it where the next line begins further right
// than the line of its construct (the line of its `if`, `while` or `for` for a `then` or `do`).
// The nesting lexers put a brace of no characters after the token that opens such a body and
// one after its last token, so the grammar and its scan read `if a then` over indented lines as
// they read `if (a) { ... }`: the constructs inside nest, and the construct ends on the body's
// last line. Read as one plain line, the body held its first token only and every construct
// after it sat one level too high.
//
// A body's lines begin at least as far right as its first line; it ends before the first line
// that begins further left, at a closer of a bracket opened before it, or at the end of the
// text. A text with none of those openers at a line's end (Scala 2, where `else` ends a line
// before its one expression) is left as it is, after a read of its token types.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <antlr4-runtime.h>

#include "hotspots_lumora/languages/lexing/whole_text_tokens.hpp"

namespace hotspots_lumora::languages {

// The token kinds the pass turns on; every other token is `other`.
enum class RegionWord : unsigned char {
  other,
  then_word,
  do_word,
  else_word,
  match_word,
  for_word,
  if_or_while,  // the construct words a `then` or `do` belongs to
  open_paren,
  close_paren,
  open_brace,
  close_brace,
  end,
};

// One brace of no characters to put after the token at `after`: an opening one, or a closing
// one. Ascending by `after`; an index never gets both.
struct NestingRegionBrace {
  std::size_t after;
  bool open;
};

namespace scala_nesting_regions_detail {

enum class Level : unsigned char { top, paren, brace, region };

struct Open {
  Level level;
  long width;            // a region's: the column its lines begin at, at least
  long line_column;      // where the level's current line began
  long keyword_column;   // where the line of the level's last `if`, `while` or `for` began
};

}  // namespace scala_nesting_regions_detail

// The braces for the tokens `word(i)`, `line(i)`, `last_line(i)` (a string's over several
// lines ends on a later one) and `column(i)` give, `n` tokens the last of which is the end.
template <class Word, class Line, class LastLine, class Column>
std::vector<NestingRegionBrace> scala_nesting_regions(std::size_t n, Word word, Line line, LastLine last_line,
                                                      Column column) {
  namespace d = scala_nesting_regions_detail;
  std::vector<NestingRegionBrace> braces;
  bool has_then = false;
  for (std::size_t i = 0; i + 1 < n && !has_then; ++i) has_then = word(i) == RegionWord::then_word;
  std::vector<d::Open> stack{{d::Level::top, 0, 0, 0}};
  const auto close_region = [&](std::size_t after) {
    braces.push_back({after, false});
    stack.pop_back();
  };
  std::size_t k = 0;
  for (; k < n && word(k) != RegionWord::end; ++k) {
    const RegionWord w = word(k);
    if (k == 0 || line(k) > last_line(k - 1)) {
      const long at = static_cast<long>(column(k));
      while (stack.back().level == d::Level::region && at < stack.back().width) close_region(k - 1);
      stack.back().line_column = at;
    }
    d::Open& top = stack.back();
    switch (w) {
      case RegionWord::open_paren:
      case RegionWord::open_brace:
        stack.push_back({w == RegionWord::open_paren ? d::Level::paren : d::Level::brace, 0, top.line_column,
                         top.line_column});
        break;
      case RegionWord::close_paren:
      case RegionWord::close_brace: {
        // A closer ends the regions inside its bracket; one that closes no open bracket of its
        // kind is passed over.
        const d::Level kind = w == RegionWord::close_paren ? d::Level::paren : d::Level::brace;
        std::size_t j = stack.size();
        while (j-- > 1) {
          if (stack[j].level == kind || stack[j].level == d::Level::brace) break;
        }
        if (j == 0 || stack[j].level != kind) break;
        while (stack.size() - 1 > j) {
          if (stack.back().level == d::Level::region) {
            close_region(k - 1);
          } else {
            stack.pop_back();
          }
        }
        stack.pop_back();
        break;
      }
      case RegionWord::if_or_while:
      case RegionWord::for_word:
        top.keyword_column = top.line_column;
        break;
      default:
        break;
    }
    if (word(k + 1) == RegionWord::end || line(k + 1) <= last_line(k)) continue;
    const d::Open& level = stack.back();
    long base = 0;
    if (w == RegionWord::then_word || w == RegionWord::do_word || w == RegionWord::for_word) {
      base = level.keyword_column;
    } else if (w == RegionWord::match_word || (w == RegionWord::else_word && has_then)) {
      base = level.line_column;
    } else {
      continue;
    }
    const long next = static_cast<long>(column(k + 1));
    if (next <= base || word(k + 1) == RegionWord::open_brace) continue;
    braces.push_back({k, true});
    stack.push_back({d::Level::region, next, next, next});
  }
  // Regions still open end after the last token.
  for (std::size_t i = stack.size(); i-- > 0;) {
    if (stack[i].level == d::Level::region && k > 0) braces.push_back({k - 1, false});
  }
  return braces;
}

// Where a brace of no characters after a token stands: its line (the last of a string over
// several lines) and the column after its last character.
template <class Text>
std::pair<int, std::size_t> scala_place_after(int line, std::size_t column, std::size_t length, const Text& text) {
  std::size_t feeds = 0;
  std::size_t after_feed = 0;
  bool fed = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++feeds;
      fed = true;
      after_feed = 0;
    } else if (fed && (sizeof(text[i]) > 1 || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)) {
      ++after_feed;
    }
  }
  if (!fed) return {line, column + length};
  return {line + static_cast<int>(feeds), after_feed};
}

// The tokens of a generated nesting lexer with the braces of the bodies written by indentation
// among them: the lexer's own tokens are all read at the first request, then handed on one by
// one. `word` names a token type's kind.
class ScalaIndentedBodies {
 public:
  template <class LexOne, class WordOf>
  std::unique_ptr<antlr4::Token> next(antlr4::Lexer& lexer, LexOne lex_one, WordOf word_of, std::size_t open_type,
                                      std::size_t close_type) {
    return tokens_.next(lex_one, [&](WholeTextTokens::Tokens read) {
      const auto last_line = [&](std::size_t i) {
        return read[i]->getText().find('\n') == std::string::npos
                   ? static_cast<int>(read[i]->getLine())
                   : scala_place_after(static_cast<int>(read[i]->getLine()), 0, 0, read[i]->getText()).first;
      };
      const std::vector<NestingRegionBrace> braces = scala_nesting_regions(
          read.size(), [&](std::size_t i) { return word_of(read[i]->getType()); },
          [&](std::size_t i) { return static_cast<int>(read[i]->getLine()); }, last_line,
          [&](std::size_t i) { return read[i]->getCharPositionInLine(); });
      WholeTextTokens::Tokens out;
      std::size_t b = 0;
      for (std::size_t i = 0; i < read.size(); ++i) {
        const antlr4::Token& at = *read[i];
        out.push_back(std::move(read[i]));
        for (; b < braces.size() && braces[b].after == i; ++b) {
          const std::string text = at.getText();
          const std::size_t length = at.getStopIndex() + 1 - at.getStartIndex();
          const auto [line, column] =
              scala_place_after(static_cast<int>(at.getLine()), at.getCharPositionInLine(), length, text);
          auto brace = std::make_unique<antlr4::CommonToken>(
              std::make_pair(static_cast<antlr4::TokenSource*>(&lexer), lexer.getInputStream()),
              braces[b].open ? open_type : close_type, antlr4::Token::DEFAULT_CHANNEL, at.getStopIndex() + 1,
              at.getStopIndex());
          brace->setLine(static_cast<std::size_t>(line));
          brace->setCharPositionInLine(column);
          out.push_back(std::move(brace));
        }
      }
      return out;
    });
  }

  void clear() { tokens_.clear(); }

 private:
  WholeTextTokens tokens_;
};

}  // namespace hotspots_lumora::languages
