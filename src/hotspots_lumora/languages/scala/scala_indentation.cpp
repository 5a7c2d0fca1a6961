#include "hotspots_lumora/languages/scala/scala_indentation.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"
#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

namespace hotspots_lumora::languages {

namespace {

// One change to the tokens: a token of no characters put after the token at `index` (an
// opening brace, or a closing one), or the token at `index` left out. Ascending by index; at
// one index a leaving out comes before the tokens put after it.
struct IndentationEdit {
  enum Kind { kOpen, kClose, kDrop };
  std::size_t index;
  Kind kind;
};

using P = generated::ScalaParser;

// The grammar's own words the regions turn on, by token type.
struct Words {
  std::size_t with = 0;
  std::size_t equal = 0;
  std::size_t at = 0;  // an annotation's
  std::vector<bool> modifier;  // per token type: a word that may stand before `given` or `extension`
  std::vector<bool> member_only;  // per token type: a modifier no local definition takes

  explicit Words(const antlr4::dfa::Vocabulary& vocabulary)
      : with(literal_token_type(vocabulary, "'with'")),
        equal(literal_token_type(vocabulary, "'='")),
        at(literal_token_type(vocabulary, "'@'")),
        modifier(vocabulary.getMaxTokenType() + 1, false),
        member_only(vocabulary.getMaxTokenType() + 1, false) {
    for (const char* word : {"'private'", "'protected'", "'override'", "'implicit'", "'lazy'", "'sealed'",
                             "'abstract'", "'final'"}) {
      if (const std::size_t t = literal_token_type(vocabulary, word); t != 0) modifier[t] = true;
    }
    for (const char* word : {"'private'", "'protected'", "'override'", "'public'"}) {
      if (const std::size_t t = literal_token_type(vocabulary, word); t != 0) member_only[t] = true;
    }
  }
  bool is_modifier(std::size_t type) const { return type < modifier.size() && modifier[type]; }
  // A word that ends a def's expression body where it stands at the body's own level: the
  // next member begins with it.
  bool is_member(std::size_t type) const {
    return type == P::DEF || type == P::VAL || type == P::VAR || type == P::CLASS || type == P::OBJECT ||
           type == P::TRAIT || type == P::IMPORT || type == P::FINAL || is_modifier(type) || (type == at && at != 0);
  }
};

enum class Level : unsigned char { top, paren, square, brace, region };

// What the current line of one bracket level (or region) holds so far: the words that make
// its last token open a region.
struct Line {
  long column = 0;  // where the level's last line began
  bool header = false;     // `class`, `object`, `trait` or `enum`
  bool given = false;      // begins with `given`
  bool extension = false;  // begins with `extension`
  bool def = false;
  bool def_equal = false;  // a '=' after the `def`
  bool word_before = false;

  void begin(long at) { *this = Line{.column = at}; }
};

struct Open {
  Level level;
  long base;  // a region's: the column of the line that opened it
  Line line;
};

class RegionScan {
 public:
  RegionScan(const std::vector<antlr4::Token*>& tokens, const Words& words, bool with_defs)
      : t_(tokens), words_(words), with_defs_(with_defs),
        chars_(tokens.empty() ? nullptr : dynamic_cast<LenientInputStream*>(tokens.front()->getInputStream())) {}

  std::vector<IndentationEdit> run() {
    stack_.push_back({Level::top, 0, {}});
    const std::size_t n = t_.size();
    std::size_t k = 0;
    while (k < n && type(k) != antlr4::Token::EOF) k = step(k);
    // Regions still open end after the last token.
    for (std::size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i].level == Level::region && k > 0) edits_.push_back({k - 1, IndentationEdit::kClose});
    }
    return std::move(edits_);
  }

  bool opened_body() const { return opened_body_; }

 private:
  std::size_t type(std::size_t i) const { return t_[i]->getType(); }
  long column(std::size_t i) const { return static_cast<long>(t_[i]->getCharPositionInLine()); }
  // A string over several lines ends on the line of its closing quote.
  long last_line(std::size_t i) const {
    return type(i) == P::LITERAL ? token_last_line(t_[i]) : static_cast<long>(t_[i]->getLine());
  }
  bool line_first(std::size_t i) const {
    return i == 0 || static_cast<long>(t_[i]->getLine()) > last_line(i - 1);
  }

  bool spelled(std::size_t i, std::u32string_view word) const {
    const antlr4::Token* token = t_[i];
    if (chars_ == nullptr) {
      const std::string text = token->getText();
      return std::equal(text.begin(), text.end(), word.begin(), word.end(),
                        [](char a, char32_t b) { return static_cast<char32_t>(static_cast<unsigned char>(a)) == b; });
    }
    const std::size_t start = token->getStartIndex();
    const std::size_t stop = token->getStopIndex();
    if (stop < start || stop - start + 1 != word.size()) return false;
    return chars_->text().substr(start, word.size()) == word;
  }

  // `end` and one word, alone on their line.
  bool end_marker(std::size_t k) const {
    if (type(k) != P::ID_WORD || !spelled(k, U"end") || k + 2 >= t_.size()) return false;
    const std::size_t word = type(k + 1);
    if (line_first(k + 1) || !line_first(k + 2)) return false;
    if (word == antlr4::Token::EOF || word == P::LeftParen || word == P::RightParen || word == P::LeftSquare ||
        word == P::RightSquare || word == P::LeftBrace || word == P::RightBrace || word == P::LITERAL ||
        word == P::INT || word == P::COLON || word == words_.equal) {
      return false;
    }
    const std::size_t start = t_[k + 1]->getStartIndex();
    if (chars_ == nullptr || start >= chars_->text().size()) return true;
    const char32_t first = chars_->at(start);
    return first >= 0x80 || (first >= U'a' && first <= U'z') || (first >= U'A' && first <= U'Z');
  }

  // A member of an extension: a def, or modifiers and annotations before one.
  bool begins_member(std::size_t i) const {
    const std::size_t t = type(i);
    return t == P::DEF || words_.is_modifier(t) || (t == words_.at && t != 0) ||
           (t == P::ID_WORD && spelled(i, U"inline"));
  }

  void close_region(std::size_t after) {
    edits_.push_back({after, IndentationEdit::kClose});
    stack_.pop_back();
  }

  // Takes the token at `k` (and an end marker's word after it); the index of the next one.
  std::size_t step(std::size_t k) {
    const std::size_t t = type(k);
    if (line_first(k)) {
      const long at = column(k);
      while (stack_.back().level == Level::region && at <= stack_.back().base) {
        if (at == stack_.back().base && end_marker(k)) {
          edits_.push_back({k, IndentationEdit::kDrop});
          edits_.push_back({k + 1, IndentationEdit::kDrop});
          close_region(k + 1);
          return k + 2;
        }
        close_region(k - 1);
      }
      stack_.back().line.begin(at);
    }
    if (t == P::RightParen || t == P::RightSquare || t == P::RightBrace) {
      close_bracket(k, t == P::RightParen ? Level::paren : t == P::RightSquare ? Level::square : Level::brace);
    } else if (t == P::LeftParen || t == P::LeftSquare || t == P::LeftBrace) {
      stack_.back().line.word_before = true;
      const long line_column = stack_.back().line.column;
      stack_.push_back({t == P::LeftParen ? Level::paren : t == P::LeftSquare ? Level::square : Level::brace, 0,
                        Line{.column = line_column}});
    } else {
      note_word(k, t);
    }
    if (k + 1 < t_.size() && type(k + 1) != antlr4::Token::EOF && line_first(k + 1)) open_after(k, t);
    return k + 1;
  }

  // A closer ends the regions inside its bracket; one that closes no open bracket of its kind
  // (a stray one, of a string's substitution that spilled into the code) is passed over.
  void close_bracket(std::size_t k, Level kind) {
    std::size_t j = stack_.size();
    while (j-- > 1) {
      if (stack_[j].level == kind) break;
      if (stack_[j].level == Level::brace) return;
    }
    if (j == 0) return;
    while (stack_.size() - 1 > j) {
      if (stack_.back().level == Level::region) {
        close_region(k - 1);
      } else {
        stack_.pop_back();
      }
    }
    stack_.pop_back();
  }

  void note_word(std::size_t k, std::size_t t) {
    Line& line = stack_.back().line;
    if (t == P::CLASS || t == P::OBJECT || t == P::TRAIT) line.header = true;
    if (t == P::DEF) line.def = true;
    if (t == words_.equal && line.def) line.def_equal = true;
    if (t == P::ID_WORD) {
      if (spelled(k, U"enum")) line.header = true;
      if (!line.word_before && spelled(k, U"given")) line.given = true;
      if (!line.word_before && spelled(k, U"extension")) line.extension = true;
    }
    if (!words_.is_modifier(t)) line.word_before = true;
  }

  // The token at `k` ends its line: a region opens after it where its line opens one and the
  // next line begins further right (a '{' there is a braced body).
  void open_after(std::size_t k, std::size_t t) {
    const Line& line = stack_.back().line;
    if (column(k + 1) <= line.column || type(k + 1) == P::LeftBrace) return;
    const bool body = !line.def && ((t == P::COLON && line.header) || (t == words_.with && line.given) ||
                                    (line.extension && (t == P::RightParen || t == P::RightSquare) &&
                                     begins_member(k + 1)));
    if (!body && !(with_defs_ && line.def_equal)) return;
    opened_body_ = opened_body_ || body;
    edits_.push_back({k, IndentationEdit::kOpen});
    stack_.push_back({Level::region, line.column, Line{.column = line.column}});
  }

  const std::vector<antlr4::Token*>& t_;
  const Words& words_;
  const bool with_defs_;
  const LenientInputStream* chars_;
  std::vector<Open> stack_;
  std::vector<IndentationEdit> edits_;
  bool opened_body_ = false;
};

// The line and column right after the token's last character.
std::pair<std::size_t, std::size_t> end_of(const antlr4::Token* token) {
  const std::size_t line = token->getLine();
  const std::size_t column = token->getCharPositionInLine();
  const std::size_t start = token->getStartIndex();
  const std::size_t stop = token->getStopIndex();
  if (stop < start || stop == static_cast<std::size_t>(-1)) return {line, column};
  if (token->getType() != P::LITERAL) return {line, column + (stop - start + 1)};
  const std::string text = token->getText();
  const std::size_t feed = text.rfind('\n');
  if (feed == std::string::npos) return {line, column + (stop - start + 1)};
  // Characters after the last line feed; the text is UTF-8, the columns count characters.
  std::size_t after = 0;
  for (std::size_t i = feed + 1; i < text.size(); ++i) after += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  return {static_cast<std::size_t>(token_last_line(token)), after};
}

// What the first read of the tokens found: whether a class, object, trait, enum, given or
// extension body written by indentation may open (a ':' or `with` that ends its line, or the
// word `extension`), and whether a def's body written by indentation holds a member word (a
// `val`, a `def`, a modifier ...) at its own level. The old reading of a def's body after its
// '=' ends at the first such word, so that def lost its end, its decisions and its local
// definitions, which read as members of their own; Scala 2 bodies hold none there (a local
// definition stands inside braces), so their files stay out of the pass. Most texts hold
// neither, and this reads little more than their types where the scan reads every token's
// line and column.
struct MayOpen {
  bool body = false;
  bool def_body = false;
};

// Whether a local definition begins a line of the body written by indentation after the '=' at
// `equal` (the last token of its line): the line after it begins further right than the def's
// line, and the first member word of the body's own level (what ends its old reading) begins a
// line no further left than the body's first. A member's own modifier (`private`, `override`) is
// no local definition's: a Scala 2 member indented deeper than the def before it stays a member.
bool def_body_holds_member(const std::vector<antlr4::Token*>& tokens, std::size_t def, std::size_t equal,
                           const Words& words) {
  std::size_t first = def;
  while (first > 0 && tokens[first - 1]->getLine() == tokens[def]->getLine()) --first;
  const std::size_t width = tokens[equal + 1]->getCharPositionInLine();
  if (width <= tokens[first]->getCharPositionInLine()) return false;
  std::size_t depth = 0;
  for (std::size_t j = equal + 1; j < tokens.size(); ++j) {
    const antlr4::Token* token = tokens[j];
    const std::size_t t = token->getType();
    if (t == antlr4::Token::EOF) return false;
    if (t == P::LeftParen || t == P::LeftSquare || t == P::LeftBrace) {
      ++depth;
      continue;
    }
    if (t == P::RightParen || t == P::RightSquare || t == P::RightBrace) {
      if (depth-- == 0) return false;
      continue;
    }
    if (depth != 0 || !words.is_member(t)) continue;
    return token->getLine() > tokens[j - 1]->getLine() && token->getCharPositionInLine() >= width &&
           !(t < words.member_only.size() && words.member_only[t]);
  }
  return false;
}

MayOpen may_open_body(const std::vector<antlr4::Token*>& tokens, const Words& words) {
  MayOpen found;
  const std::size_t n = tokens.size();
  std::size_t depth = 0;
  std::size_t def = n;  // the last def of the current level whose '=' is still to come
  std::size_t def_depth = 0;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const antlr4::Token* token = tokens[i];
    const std::size_t t = token->getType();
    if (t == P::LeftParen || t == P::LeftSquare || t == P::LeftBrace) {
      if (t == P::LeftBrace && depth == def_depth) def = n;
      ++depth;
      continue;
    }
    if (t == P::RightParen || t == P::RightSquare || t == P::RightBrace) {
      if (depth > 0) --depth;
      if (depth < def_depth) def = n;
      continue;
    }
    if (t == P::ID_WORD) {
      if (token->getStopIndex() == token->getStartIndex() + 8 && token->getText() == "extension") {
        found.body = true;
        if (found.def_body) return found;
      }
      continue;
    }
    if (t == P::DEF) {
      def = i;
      def_depth = depth;
      continue;
    }
    if (def != n && depth == def_depth) {
      if (t == words.equal && t != 0) {
        const antlr4::Token* next = tokens[i + 1];
        if (!found.def_body && next->getLine() > token->getLine() && next->getType() != antlr4::Token::EOF &&
            next->getType() != P::LeftBrace) {
          found.def_body = def_body_holds_member(tokens, def, i, words);
          if (found.def_body && found.body) return found;
        }
        def = n;
        continue;
      }
      if (words.is_member(t)) def = n;
    }
    if (t != P::COLON && t != words.with) continue;
    const antlr4::Token* next = tokens[i + 1];
    if (next->getLine() > token->getLine() && next->getType() != antlr4::Token::EOF) {
      found.body = true;
      if (found.def_body) return found;
    }
  }
  return found;
}

}  // namespace

bool brace_indentation_regions(ParseTokenStream& stream, const std::vector<antlr4::Token*>& all,
                               const antlr4::dfa::Vocabulary& vocabulary) {
  static const Words words(vocabulary);
  const MayOpen may = may_open_body(all, words);
  if (!may.body && !may.def_body) return false;
  if (!may.def_body) {
    RegionScan bodies(all, words, false);
    bodies.run();
    if (!bodies.opened_body()) return false;
  }
  const std::vector<IndentationEdit> edits = RegionScan(all, words, true).run();
  if (edits.empty()) return false;
  std::vector<std::size_t> after;
  std::vector<std::unique_ptr<antlr4::Token>> made;
  after.reserve(edits.size());
  made.reserve(edits.size());
  for (const IndentationEdit& edit : edits) {
    after.push_back(edit.index);
    if (edit.kind == IndentationEdit::kDrop) {
      made.push_back(nullptr);
      continue;
    }
    const antlr4::Token* at = all[edit.index];
    // No character stream: a token of no characters reads its text as empty.
    const std::pair<antlr4::TokenSource*, antlr4::CharStream*> source(at->getTokenSource(), nullptr);
    std::unique_ptr<antlr4::CommonToken> brace;
    if (edit.kind == IndentationEdit::kOpen) {
      brace = std::make_unique<antlr4::CommonToken>(source, P::LeftBrace, antlr4::Token::DEFAULT_CHANNEL,
                                                    at->getStopIndex() + 1, at->getStopIndex());
    } else {
      brace = std::make_unique<SuppliedCloser>(source, P::RightBrace, antlr4::Token::DEFAULT_CHANNEL,
                                               at->getStopIndex() + 1, at->getStopIndex());
    }
    const auto [line, column] = end_of(at);
    brace->setLine(line);
    brace->setCharPositionInLine(column);
    made.push_back(std::move(brace));
  }
  stream.close_or_remove(after, std::move(made));
  return true;
}

}  // namespace hotspots_lumora::languages
