#include "hotspots_lumora/languages/prediction/unmatched_openers.hpp"

#include <algorithm>
#include <iterator>
#include <limits>
#include <memory>
#include <typeinfo>
#include <utility>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/prediction/closed_at_end.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/prediction/lexed_openers.hpp"
#include "hotspots_lumora/languages/lexing/lexed_token_source.hpp"
#include "hotspots_lumora/languages/lexing/span_token.hpp"

namespace hotspots_lumora::languages {

namespace {

constexpr int kKeywordKind = 3;

// At most this many unmatched openers are left open.
constexpr std::size_t kMaxKeptUnmatchedOpeners = 8;

// The tokens of a text as the pairing reads them, by index: a token stream's, each field asked
// of its token where it is read, or a hand lexer's, all on the default channel.
class StreamTokens {
 public:
  explicit StreamTokens(const std::vector<antlr4::Token*>& tokens) : tokens_(tokens) {}
  std::size_t size() const { return tokens_.size(); }
  std::size_t type(std::size_t i) const { return tokens_[i]->getType(); }
  std::size_t start(std::size_t i) const { return tokens_[i]->getStartIndex(); }
  std::size_t stop(std::size_t i) const { return tokens_[i]->getStopIndex(); }
  std::size_t line(std::size_t i) const { return tokens_[i]->getLine(); }
  bool on_default(std::size_t i) const { return tokens_[i]->getChannel() == antlr4::Token::DEFAULT_CHANNEL; }

 private:
  const std::vector<antlr4::Token*>& tokens_;
};

// A filled stream's own tokens, read in place: a hand lexer's span tokens without the virtual
// calls.
class FilledTokens {
 public:
  explicit FilledTokens(const std::vector<std::unique_ptr<antlr4::Token>>& tokens) : tokens_(tokens) {}
  std::size_t size() const { return tokens_.size(); }
  std::size_t type(std::size_t i) const { return fields_of(*tokens_[i]).type; }
  std::size_t start(std::size_t i) const { return fields_of(*tokens_[i]).start; }
  std::size_t stop(std::size_t i) const { return fields_of(*tokens_[i]).stop; }
  std::size_t line(std::size_t i) const { return tokens_[i]->getLine(); }
  bool on_default(std::size_t i) const { return fields_of(*tokens_[i]).channel == antlr4::Token::DEFAULT_CHANNEL; }
  const antlr4::Token* token(std::size_t i) const { return tokens_[i].get(); }
  TokenFields fields(std::size_t i) const { return fields_of(*tokens_[i]); }

 private:
  const std::vector<std::unique_ptr<antlr4::Token>>& tokens_;
};

class HandTokens {
 public:
  explicit HandTokens(const std::vector<LexedToken>& tokens) : tokens_(tokens) {}
  std::size_t size() const { return tokens_.size(); }
  std::size_t type(std::size_t i) const { return tokens_[i].type; }
  std::size_t start(std::size_t i) const { return tokens_[i].start; }
  std::size_t stop(std::size_t i) const { return tokens_[i].stop; }
  std::size_t line(std::size_t i) const { return static_cast<std::size_t>(tokens_[i].line); }
  bool on_default(std::size_t) const { return true; }
  TokenFields fields(std::size_t i) const {
    const LexedToken& t = tokens_[i];
    return {t.type, antlr4::Token::DEFAULT_CHANNEL, t.start, t.stop};
  }

 private:
  const std::vector<LexedToken>& tokens_;
};

// The kind of an opening (0 "{", 1 "(", 2 "[") or closing bracket character, or -1.
int opening_kind(char32_t c) { return c == U'{' ? 0 : c == U'(' ? 1 : c == U'[' ? 2 : -1; }
int closing_kind(char32_t c) { return c == U'}' ? 0 : c == U')' ? 1 : c == U']' ? 2 : -1; }

bool is_sign(char32_t c) {
  if (c >= 128) return false;
  if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9')) return false;
  return c > U' ' && c != U'_' && c != U'"' && c != U'\'' && c != U'`' && opening_kind(c) < 0 && closing_kind(c) < 0;
}

struct Effect {
  int kind = -1;    // -1: no bracket
  bool opens = false;
  bool closable = false;
};

Effect effect_of(std::u32string_view chars, std::size_t start, std::size_t stop, const KeywordBlocks* blocks) {
  if (stop < start || stop >= chars.size()) return {};
  if (blocks != nullptr && blocks->is_plain_bracket(chars[stop])) return {};
  if (start == stop) {
    if (const int k = opening_kind(chars[start]); k >= 0) return {k, true, true};
    if (const int k = closing_kind(chars[start]); k >= 0) return {k, false, false};
    return {};
  }
  // "${", "#{", "@(", "\(": interpolations and literals that a lone closer ends; not a
  // character literal of the grammar ("$(").
  if (stop - start <= 2 && opening_kind(chars[stop]) >= 0 &&
      (blocks == nullptr || !blocks->is_literal_sign(chars[start])) &&
      std::all_of(chars.begin() + static_cast<std::ptrdiff_t>(start), chars.begin() + static_cast<std::ptrdiff_t>(stop),
                  is_sign)) {
    return {opening_kind(chars[stop]), true, false};
  }
  if (blocks != nullptr) {
    const int e = blocks->effect(chars, start, stop);
    if (e > 0) return {kKeywordKind, true, true};
    if (e < 0) return {kKeywordKind, false, false};
  }
  return {};
}

// The line of the last token before the end of input.
template <class Tokens>
std::size_t last_line_of(const Tokens& tokens) {
  for (std::size_t i = tokens.size(); i-- > 0;) {
    if (tokens.type(i) != antlr4::Token::EOF) return tokens.line(i);
  }
  return 0;
}

struct Open {
  std::size_t index;
  int kind;
  bool closable;
  // A bracket that no closer of its kind ever ends.
  bool never_closed = false;
};

struct Unmatched {
  std::size_t index;
  std::size_t reach;  // the lines from the opener's to the one where it was given up
  bool closable;
  bool keyword = false;
  // Given up at a closing word that begins a line indented as an outer block's opening line.
  bool misaligned = false;
  // Given up where the parser still holds it open: a brace at a closer of another kind, for a
  // parser that pairs braces alone; a bracket that nothing closes, at a closing word.
  bool held_on = false;
  // A brace still open at the end of the text.
  bool brace_at_end = false;
};

struct Pairing {
  std::vector<Unmatched> unmatched;
  bool stray_closer = false;
  std::size_t first_line = 0;
  std::size_t last_line = 0;
  // Paired by indentation: every closing word that begins its line found a block begun on a
  // line indented as far, and none closed nothing.
  bool consistent = true;
  bool aligned = false;  // the last closing word did
  // A closing word came where a bracket was open innermost.
  bool word_met_bracket = false;
  // Paired by indentation: every brace that begins its line found a brace opened on a line
  // indented as far (or standing at its column), and none closed nothing; likewise every
  // parenthesis, where they are so paired.
  bool braces_consistent = true;
  bool parens_consistent = true;
};

// The lines of a text as its characters say (a lexer may count some line ends inside its
// tokens differently): where each begins and how many blanks begin it.
class Lines {
 public:
  explicit Lines(std::u32string_view chars) : chars_(chars) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < chars.size(); ++i) {
      if (chars[i] == U'\n') starts_.push_back(i + 1);
    }
    indents_.reserve(starts_.size());
    for (const std::size_t start : starts_) {
      std::size_t i = start;
      while (i < chars.size() && (chars[i] == U' ' || chars[i] == U'\t')) ++i;
      indents_.push_back(i - start);
    }
  }
  // The line (from 0) of the token's first character.
  std::size_t line(std::size_t start) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), start) -
                                    starts_.begin()) - 1;
  }
  std::size_t indent(std::size_t start) const { return indents_[line(start)]; }
  // Whether a closer at `column` lines up with the block the token opens: with its line's
  // indentation, or with the token itself ("x = if a" ... "    end", "(if a" ... " end)").
  bool aligned(std::size_t start, std::size_t column) const {
    return indent(start) == column || start - starts_[line(start)] == column;
  }
  // Whether a "}" at `column` lines up with the brace the token is: as `aligned` says, or with
  // the head the brace's line goes on.
  bool brace_aligned(std::size_t start, std::size_t column) const {
    return aligned(start, column) || aligned_with_head(start, column);
  }
  // Whether the token is the first of its line.
  bool begins_line(std::size_t start) const { return start - starts_[line(start)] == indent(start); }
  // Whether a closer at `column` lines up with the first line of a head that the token's line
  // goes on ("class X extends Y" over "    with Z {"): lines further right than that one after
  // it, none of them ending a statement or a block. A head may step right more than once
  // ("auto join(...)" over "    -> view<...," over "                 T> {"): each line further
  // left than those after it is passed on the way to the one at the closer's column.
  bool aligned_with_head(std::size_t start, std::size_t column) const {
    const std::size_t own = line(start);
    const std::size_t indent = indents_[own];
    if (column >= indent) return false;
    // A head of a few lines; looking further would make a line of braces cost its square.
    constexpr std::size_t kHeadLines = 8;
    std::size_t left = indent;
    for (std::size_t l = own, looked = 0; l-- > 0 && looked < kHeadLines;) {
      if (last_char(l) == U'\n') continue;  // a blank line
      ++looked;
      const char32_t last = last_char(l);
      if (last == U'{' || last == U'}' || last == U';') return false;
      if (indents_[l] >= left) continue;
      if (indents_[l] <= column) return indents_[l] == column;
      left = indents_[l];
    }
    return false;
  }

 private:
  std::size_t end_of(std::size_t l) const { return l + 1 < starts_.size() ? starts_[l + 1] - 1 : chars_.size(); }
  // The line's last character before its line end and trailing blanks.
  char32_t last_char(std::size_t l) const {
    std::size_t end = end_of(l);
    if (end > starts_[l] && chars_[end - 1] == U'\r') --end;
    while (end > starts_[l] + indents_[l] && (chars_[end - 1] == U' ' || chars_[end - 1] == U'\t')) --end;
    return end > starts_[l] + indents_[l] ? chars_[end - 1] : U'\n';
  }

  std::u32string_view chars_;
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> indents_;
};

// Whether a line after the opener at `opener` begins a statement outside its block: as far
// left as the opener's line, or further, and not a word or a sign that goes on with the block.
template <class Tokens>
bool ended_by_indentation(const Tokens& tokens, std::u32string_view chars, std::size_t opener,
                          const Lines& lines) {
  static constexpr std::u32string_view kGoesOn[] = {U"else", U"elsif", U"when", U"in", U"rescue", U"ensure", U"then"};
  const std::size_t line = lines.line(tokens.start(opener));
  const std::size_t indent = lines.indent(tokens.start(opener));
  for (std::size_t i = opener + 1; i < tokens.size(); ++i) {
    if (tokens.type(i) == antlr4::Token::EOF) break;
    if (!tokens.on_default(i) || lines.line(tokens.start(i)) == line || !lines.begins_line(tokens.start(i))) continue;
    const std::size_t column = lines.indent(tokens.start(i));
    if (column > indent) continue;
    if (column < indent) return true;
    const std::size_t start = tokens.start(i), stop = tokens.stop(i);
    if (stop < start || stop >= chars.size()) continue;
    const char32_t first = chars[start];
    const bool word = (first >= U'a' && first <= U'z') || (first >= U'A' && first <= U'Z') || first == U'_' ||
                      first == U'@' || first == U'$';
    const std::u32string_view text = chars.substr(start, stop - start + 1);
    if (word && std::find(std::begin(kGoesOn), std::end(kGoesOn), text) == std::end(kGoesOn)) return true;
  }
  return false;
}

// Whether the line of the token at `at` starts further left than the line of the code before it.
template <class Tokens>
bool dedents(const Tokens& tokens, std::size_t at, const Lines& lines) {
  const std::size_t line = lines.line(tokens.start(at));
  for (std::size_t i = at; i-- > 0;) {
    if (!tokens.on_default(i) || lines.line(tokens.start(i)) == line) continue;
    return lines.indent(tokens.start(i)) > lines.indent(tokens.start(at));
  }
  return false;
}

// For each verbatim quote token that a later one closes, the index of that closing one (0
// elsewhere); empty where the grammar has no verbatim quote or the text holds none.
template <class Tokens>
std::vector<std::size_t> verbatim_ends(const Tokens& tokens, std::u32string_view chars,
                                       const KeywordBlocks* blocks) {
  std::vector<std::size_t> ends;
  if (blocks == nullptr) return ends;
  std::size_t opened = tokens.size();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens.type(i) == antlr4::Token::EOF) break;
    if (!tokens.on_default(i) ||
        !blocks->is_verbatim_quote(chars, tokens.start(i), tokens.stop(i))) {
      continue;
    }
    if (opened == tokens.size()) {
      opened = i;
      continue;
    }
    if (ends.empty()) ends.assign(tokens.size(), 0);
    ends[opened] = i;
    opened = tokens.size();
  }
  return ends;
}

// What each token does to the pairing, and where the verbatim stretches end (read once for
// every pairing of a text).
template <class Tokens>
class TokenEffects {
 public:
  TokenEffects(const Tokens& tokens, std::u32string_view chars, const KeywordBlocks* blocks)
      : tokens_(tokens), chars_(chars), blocks_(blocks), verbatim_(verbatim_ends(tokens, chars, blocks)) {}

  bool with_blocks() const { return blocks_ != nullptr; }
  const std::vector<std::size_t>& verbatim() const { return verbatim_; }

  // The effect of the token at `i` (on the default channel, before the end of input).
  Effect at(std::size_t i) const {
    return effect_of(chars_, tokens_.start(i), tokens_.stop(i), blocks_);
  }

 private:
  const Tokens& tokens_;
  std::u32string_view chars_;
  const KeywordBlocks* blocks_;
  std::vector<std::size_t> verbatim_;
};

// For each bracket opener, whether no closer of its kind ends it when every closer ends the
// nearest open opener of its kind: the same pairing of brackets as pair_openers makes, where
// closing words only ever give up such brackets. Empty without keyword blocks.
template <class Tokens>
std::vector<bool> never_closed_brackets(const Tokens& tokens, const TokenEffects<Tokens>& effects) {
  std::vector<bool> never;
  if (!effects.with_blocks()) return never;
  const std::vector<std::size_t>& verbatim = effects.verbatim();
  never.assign(tokens.size(), false);
  std::vector<std::pair<std::size_t, int>> open;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens.type(i) == antlr4::Token::EOF) break;
    if (!tokens.on_default(i)) continue;
    if (!verbatim.empty() && verbatim[i] != 0) {
      i = verbatim[i];
      continue;
    }
    const Effect e = effects.at(i);
    if (e.kind < 0 || e.kind == kKeywordKind) continue;
    if (e.opens) {
      open.emplace_back(i, e.kind);
      never[i] = true;
      continue;
    }
    for (std::size_t j = open.size(); j-- > 0;) {
      if (open[j].second == e.kind) {
        never[open[j].first] = false;
        open.resize(j);
        break;
      }
    }
  }
  return never;
}

// The opener of `kind` that a closer beginning its line at `column` closes when brackets pair
// by indentation: the innermost open one whose line is indented as far (or that stands at
// that column, or ends a head whose first line is indented so), `open.size()` where there is
// none. A line that still holds several open ones was not written to be closed by one line's
// closer (a line of "fn() {" typed into a body): where one opened on an earlier line lines up
// as well, that is the one closed.
template <class Tokens>
std::size_t opener_aligned_with(const Tokens& tokens, const std::vector<Open>& open,
                                const Lines& lines, std::size_t column, int kind) {
  std::size_t at = open.size();
  for (std::size_t j = open.size(); j-- > 0;) {
    if (open[j].kind == kind && lines.brace_aligned(tokens.start(open[j].index), column)) {
      at = j;
      break;
    }
  }
  if (at == open.size()) return at;
  const std::size_t line = lines.line(tokens.start(open[at].index));
  std::size_t first_of_line = at;
  std::size_t of_line = 0;
  for (std::size_t j = at + 1; j-- > 0 && lines.line(tokens.start(open[j].index)) == line;) {
    first_of_line = j;
    if (open[j].kind == kind) ++of_line;
  }
  for (std::size_t j = open.size(); j-- > at + 1;) {
    if (open[j].kind == kind && lines.line(tokens.start(open[j].index)) == line) ++of_line;
  }
  if (of_line < 2) return at;
  for (std::size_t j = first_of_line; j-- > 0;) {
    if (open[j].kind == kind && lines.brace_aligned(tokens.start(open[j].index), column)) return j;
  }
  return at;
}

// The kind of a conditional's directive token ("#if", "# ifdef", "#else", Swift's "#elseif",
// "#endif"): 1 opens a conditional, 2 begins another branch, 3 ends it; 0 for any other token.
int directive_of(std::u32string_view chars, std::size_t start, std::size_t stop) {
  if (stop <= start || stop >= chars.size() || chars[start] != U'#') return 0;
  std::size_t i = start + 1;
  while (i < stop && (chars[i] == U' ' || chars[i] == U'\t')) ++i;
  const std::u32string_view word = chars.substr(i, stop + 1 - i);
  if (word == U"if" || word == U"ifdef" || word == U"ifndef") return 1;
  if (word == U"elif" || word == U"elseif" || word == U"else") return 2;
  return word == U"endif" ? 3 : 0;
}

// The branches of the preprocessor's conditionals, where a grammar reads the directives as
// tokens: each branch is one configuration of the same code, so each pairs from the openers
// open at its #if, and after the #endif the pairing goes on from the end of the first branch.
// A head written once per configuration ("#ifdef A" "if (a) {" "#else" "if (b) {" "#endif")
// opens one block, not one a branch: counted in a row, the heads left openers over that the
// code's own closers had matched, and where a line of openers being typed sent the text to be
// mended, the braces of a namespace around the whole file were closed with those typed.
class ConditionalBranches {
 public:
  void directive(int kind, std::vector<Open>& open) {
    if (kind == 1) {
      // Only the innermost openers are kept for the branches to begin from: a branch closes a
      // few of the blocks around it at most, and a copy of every open opener at every #if
      // would cost a text of openers and directives its square.
      Conditional c;
      c.kept_from = open.size() > kMostKept ? open.size() - kMostKept : 0;
      c.below = c.kept_from > 0 ? open[c.kept_from - 1].index : 0;
      c.at_if.assign(open.begin() + static_cast<std::ptrdiff_t>(c.kept_from), open.end());
      conditionals_.push_back(std::move(c));
      return;
    }
    if (conditionals_.empty()) return;  // a stray directive, or one of a conditional begun before the text
    Conditional& c = conditionals_.back();
    // A branch that closed more of the blocks around it than were kept (the opener just below them
    // gone: openers are only pushed and popped) pairs on with the rest of its conditional as one run.
    c.followed = c.followed && open.size() >= c.kept_from && (!c.kept_from || open[c.kept_from - 1].index == c.below);
    if (kind == 2 && c.followed) {
      if (c.in_first) c.after_first.assign(open.begin() + static_cast<std::ptrdiff_t>(c.kept_from), open.end());
      c.in_first = false;
      open.resize(c.kept_from);
      open.insert(open.end(), c.at_if.begin(), c.at_if.end());
      branched_ = true;
    } else if (kind == 3) {
      if (c.followed && !c.in_first) {
        open.resize(c.kept_from);
        open.insert(open.end(), c.after_first.begin(), c.after_first.end());
      }
      conditionals_.pop_back();
    }
  }
  // Whether a later branch began again from an #if: the same opener may then have been given
  // up in more than one branch.
  bool branched() const { return branched_; }

 private:
  static constexpr std::size_t kMostKept = 64;
  struct Conditional {
    bool followed = true;
    bool in_first = true;
    std::size_t kept_from = 0;  // the openers below this depth are not kept
    std::size_t below = 0;      // the token of the opener just below them
    std::vector<Open> at_if;
    std::vector<Open> after_first;
  };
  std::vector<Conditional> conditionals_;
  bool branched_ = false;
};

// Pairs every closer with the nearest open opener of its kind. With `lines`, a closing word
// that begins its line closes the innermost of the word blocks open around it whose opening
// line is indented as far, and gives up the ones opened inside it; with `brace_lines`, so does
// a closer of a kind in `kinds_by_lines` (a bit per kind: 1 braces, 2 parentheses) that begins
// its line, of the openers of its kind (opener_aligned_with). A closing word passes over
// the brackets that `never_closed` marks (empty: none).
template <class Tokens>
Pairing pair_openers(const Tokens& tokens, std::u32string_view chars, const TokenEffects<Tokens>& effects,
                     bool braces_pair_alone, const Lines* lines, const std::vector<bool>& never_closed,
                     const Lines* brace_lines = nullptr, unsigned kinds_by_lines = 0) {
  Pairing p;
  std::vector<Open> open;
  ConditionalBranches branches;
  const auto lines_from = [&](std::size_t opener, std::size_t line) { return line + 1 - tokens.line(opener); };
  const std::size_t end_line = last_line_of(tokens);
  const std::vector<std::size_t>& verbatim = effects.verbatim();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens.type(i) == antlr4::Token::EOF) break;
    if (i == 0) p.first_line = tokens.line(i);
    p.last_line = std::max(p.last_line, tokens.line(i));
    if (!tokens.on_default(i)) continue;
    if (!verbatim.empty() && verbatim[i] != 0) {
      i = verbatim[i];
      p.last_line = std::max(p.last_line, tokens.line(i));
      continue;
    }
    const Effect e = effects.at(i);
    if (e.kind < 0) {
      if (!effects.with_blocks()) {
        if (const int d = directive_of(chars, tokens.start(i), tokens.stop(i)); d != 0) branches.directive(d, open);
      }
      continue;
    }
    if (e.opens) {
      open.push_back({i, e.kind, e.closable, !never_closed.empty() && never_closed[i]});
      continue;
    }
    // A closer ends the nearest open opener of its kind, and every opener opened after that
    // one is never matched. A closing word closes only a word block open innermost: the
    // words are known less surely than brackets, and one miscounted must not unpair them.
    std::size_t at = open.size();
    bool misaligned = false;
    if (e.kind == kKeywordKind) {
      // Brackets that nothing ever closes (a line of "{" typed into a method) stand in no
      // word's way: the word closes the block open beneath them, and they are given up.
      p.word_met_bracket = p.word_met_bracket || (!open.empty() && open.back().kind != kKeywordKind);
      std::size_t top = open.size();
      while (top > 0 && open[top - 1].never_closed) --top;
      if (top > 0 && open[top - 1].kind == kKeywordKind) at = top - 1;
      if (lines != nullptr && lines->begins_line(tokens.start(i))) {
        const std::size_t column = lines->indent(tokens.start(i));
        p.aligned = false;
        for (std::size_t j = top; j-- > 0 && open[j].kind == kKeywordKind;) {
          if (lines->aligned(tokens.start(open[j].index), column)) {
            // A block begun at the indentation of the one around it, on a line that starts
            // further left than the statement before it, stands where no statement of that
            // body would: it is the block that lost its end, and the one around it (a method
            // being edited) keeps this end.
            while (j > 0 && open[j - 1].kind == kKeywordKind &&
                   lines->line(tokens.start(open[j - 1].index)) < lines->line(tokens.start(open[j].index)) &&
                   lines->indent(tokens.start(open[j - 1].index)) == column && dedents(tokens, open[j].index, *lines)) {
              --j;
            }
            misaligned = j != at;
            at = j;
            p.aligned = true;
            break;
          }
        }
        if (!p.aligned) p.consistent = false;
      }
    } else {
      for (std::size_t j = open.size(); j-- > 0;) {
        if (open[j].kind == e.kind) {
          at = j;
          break;
        }
      }
      const bool by_lines = brace_lines != nullptr && e.kind < 2 && (kinds_by_lines & (1u << e.kind)) != 0;
      if (by_lines && brace_lines->begins_line(tokens.start(i))) {
        const std::size_t aligned = opener_aligned_with(tokens, open, *brace_lines, brace_lines->indent(tokens.start(i)), e.kind);
        if (aligned == open.size()) {
          (e.kind == 0 ? p.braces_consistent : p.parens_consistent) = false;
        } else {
          misaligned = aligned != at;
          at = aligned;
        }
      }
    }
    if (at == open.size()) {  // closes nothing: the parse passes over it as before
      p.stray_closer = true;
      if (e.kind == kKeywordKind) p.consistent = false;
      if (e.kind == 0) p.braces_consistent = false;
      if (e.kind == 1) p.parens_consistent = false;
      continue;
    }
    // A parser that pairs braces alone (reading parentheses as any other token) keeps such a
    // brace open past this closer, up to the next brace that nothing else takes, or the end,
    // and a parser keeps a bracket that nothing closes open past a closing word: the reach of
    // either is counted to the end of the text.
    for (std::size_t j = at + 1; j < open.size(); ++j) {
      const bool held_on =
          (braces_pair_alone && open[j].kind == 0) || (open[j].never_closed && e.kind == kKeywordKind);
      // Paired by indentation, an opener given up at a closer of another kind (a line of "{"
      // typed into a call's arguments) is no block being typed either: the parse fails at
      // that closer whatever it keeps open, so it is closed where it stands.
      // So is a word block opened inside a bracket that closes before the block does (a line
      // of "x.each do |y|" typed into a hash): paired by indentation, every block being typed
      // lines up with its end, and the bracket around this one is closed already. Left open,
      // it would take the end of a block around the bracket (a grammar that reads brackets
      // as plain tokens keeps it open past the closer), and the text would fail at its end.
      const bool word_in_bracket = lines != nullptr && e.kind != kKeywordKind && open[j].kind == kKeywordKind;
      const bool given_up = misaligned || word_in_bracket ||
                            (brace_lines != nullptr && !held_on && e.kind != kKeywordKind && open[j].kind != e.kind &&
                             open[j].kind != kKeywordKind);
      p.unmatched.push_back({open[j].index, lines_from(open[j].index, held_on ? end_line : tokens.line(i)),
                             open[j].closable, open[j].kind == kKeywordKind, given_up, held_on});
    }
    open.resize(at);
  }
  // A word block still open at the end whose indentation a later line gives up (a statement
  // that begins as far left or further) has lost its end too; one whose lines all stay inside
  // it is being typed at the end of the text and is left to the parser's recovery.
  std::size_t tried_line = 0;
  bool tried_ended = false;
  for (const Open& o : open) {
    bool ended = false;
    if (lines != nullptr && o.kind == kKeywordKind) {
      const std::size_t line = lines->line(tokens.start(o.index)) + 1;
      if (line != tried_line) {
        tried_line = line;
        tried_ended = ended_by_indentation(tokens, chars, o.index, *lines);
      }
      ended = tried_ended;
    }
    p.unmatched.push_back(
        {o.index, lines_from(o.index, p.last_line), o.closable, o.kind == kKeywordKind, ended, false,
         o.kind == 0 && o.closable});
  }
  // An opener given up in one branch and again in another, or at the end, is one opener: the
  // first finding of it stands.
  if (branches.branched()) {
    std::vector<bool> found(tokens.size(), false);
    std::erase_if(p.unmatched, [&](const Unmatched& u) {
      const bool again = found[u.index];
      found[u.index] = true;
      return again;
    });
  }
  return p;
}

template <class Tokens>
std::vector<std::size_t> openers_to_close(const Tokens& tokens, std::u32string_view chars,
                                          const KeywordBlocks* blocks, bool braces_pair_alone, bool* balanced) {
  const TokenEffects<Tokens> effects(tokens, chars, blocks);
  Pairing p = pair_openers(tokens, chars, effects, braces_pair_alone, nullptr, {});
  if (balanced != nullptr) *balanced = p.unmatched.empty() && !p.stray_closer;
  // Only where a closing word met a bracket does it matter which brackets nothing closes:
  // other text (every valid file) is paired once.
  std::vector<bool> never_closed;
  // Brackets go only to closers of their kind in that pairing, as in never_closed_brackets:
  // where it left none unmatched, every bracket is closed and no word passes over one, so the
  // pairing is the one made already.
  if (p.word_met_bracket &&
      std::any_of(p.unmatched.begin(), p.unmatched.end(), [](const Unmatched& u) { return !u.keyword; })) {
    never_closed = never_closed_brackets(tokens, effects);
    p = pair_openers(tokens, chars, effects, braces_pair_alone, nullptr, never_closed);
  }
  // Where the words do not pair and the grammar's ends align with their blocks, they are
  // paired again by indentation, so that the block that lost its end is found where it was
  // typed rather than as the outermost one.
  std::unique_ptr<const Lines> lines_of_text;
  const auto text_lines = [&]() -> const Lines* {
    if (lines_of_text == nullptr) lines_of_text = std::make_unique<const Lines>(chars);
    return lines_of_text.get();
  };
  const Lines* word_lines = nullptr;
  if (blocks != nullptr && blocks->ends_align() &&
      std::any_of(p.unmatched.begin(), p.unmatched.end(), [](const Unmatched& u) { return u.keyword; })) {
    // Only where the indentation tells one story throughout: words the check misreads in
    // valid code (a method named module, an end inside a pattern) are left as they were.
    Pairing aligned = pair_openers(tokens, chars, effects, braces_pair_alone, text_lines(), never_closed);
    if (aligned.consistent) {
      p = std::move(aligned);
      word_lines = text_lines();
    }
  }
  const auto closable_left = [](const Pairing& pairing) {
    return static_cast<std::size_t>(std::count_if(pairing.unmatched.begin(), pairing.unmatched.end(),
                                                  [](const Unmatched& u) { return u.closable && !u.misaligned; }));
  };
  // Braces typed inside a body pair with the body's own closers, and the braces around it (the
  // class, the function) are left over: closed where they stand, they would unwrap the code
  // they hold. Where the parse has to be mended anyway, braces are paired again by the text's
  // indentation, so that the braces given up are the ones typed; parentheses too (a line of
  // "f(" typed into a call's arguments, whose ")" begins a line under the call). The kinds left
  // open are so paired, together or, where the closers of one kind line up with nothing, each
  // alone. Only where it tells one story throughout: text with a few unmatched braces is read
  // as it always was.
  if (closable_left(p) > kMaxKeptUnmatchedOpeners) {
    const auto left_open = [&](char32_t opener) {
      return std::any_of(p.unmatched.begin(), p.unmatched.end(), [&](const Unmatched& u) {
        return !u.keyword && u.closable && tokens.stop(u.index) < chars.size() &&
               chars[tokens.stop(u.index)] == opener;
      });
    };
    const unsigned kinds = (left_open(U'{') ? 1u : 0u) | (left_open(U'(') ? 2u : 0u);
    for (const unsigned by_lines : {kinds, kinds == 3u ? 1u : 0u, kinds == 3u ? 2u : 0u}) {
      if (by_lines == 0) continue;
      Pairing aligned =
          pair_openers(tokens, chars, effects, braces_pair_alone, word_lines, never_closed, text_lines(), by_lines);
      if (((by_lines & 1u) == 0 || aligned.braces_consistent) && ((by_lines & 2u) == 0 || aligned.parens_consistent) &&
          (word_lines == nullptr || aligned.consistent)) {
        p = std::move(aligned);
        break;
      }
    }
  }
  std::vector<Unmatched>& unmatched = p.unmatched;
  // A block that its indentation says has lost its end is closed whatever the others: left
  // open, it would wrap the rest of the text and cost a reading of all of it with full context.
  std::vector<std::size_t> closed;
  for (const Unmatched& u : unmatched) {
    if (u.misaligned && u.closable) closed.push_back(u.index);
  }
  std::erase_if(unmatched, [](const Unmatched& u) { return u.misaligned; });
  // A few are what a text being typed has (a block begun, a brace deleted), and they cost
  // the parse a few readings at most: such text is read as it always was, the parser's
  // recovery closing its blocks. Past that the cost grows with every level.
  const auto closable = std::count_if(unmatched.begin(), unmatched.end(), [](const Unmatched& u) { return u.closable; });
  if (static_cast<std::size_t>(closable) <= kMaxKeptUnmatchedOpeners) {
    std::sort(closed.begin(), closed.end());
    return closed;
  }
  const std::size_t lines = p.last_line + 1 - p.first_line;

  // The parse can afford a few unmatched openers of short reach (a block being typed, closed
  // by the parser's recovery where the text ends); the shortest are left open while they wrap
  // no more than half the text's lines together, none more than a quarter, and the others are
  // closed where they stand. One opener left open around the whole text already costs a
  // reading of all of it with full context. Reaches are counted in lines, so that a long line
  // of openers weighs no more than the code it would wrap.
  std::stable_sort(unmatched.begin(), unmatched.end(),
                   [](const Unmatched& a, const Unmatched& b) { return a.reach < b.reach; });
  // An opener held on is never among them, however short its reach (a function's own text, a
  // line of them typed inside a call near its end): the parser pairs such a brace with the
  // next brace that closes, one the pairing gave to an opener outside it, and so on for every
  // brace after it, and meets a closing word inside such a bracket, so that it does not wrap
  // the rest of the text as a block being typed does but leaves the parse failing at the end.
  std::size_t kept = 0;
  std::size_t reach = 0;
  for (const Unmatched& u : unmatched) {
    if (!u.closable) continue;
    if (!u.held_on && kept < kMaxKeptUnmatchedOpeners && 4 * u.reach <= lines && 2 * (reach + u.reach) <= lines) {
      ++kept;
      reach += u.reach;
      continue;
    }
    closed.push_back(u.index);
  }
  std::sort(closed.begin(), closed.end());
  return closed;
}

}  // namespace

std::vector<std::size_t> unaffordable_openers(const std::vector<antlr4::Token*>& tokens, std::u32string_view chars,
                                              const KeywordBlocks* blocks, bool braces_pair_alone, bool* balanced) {
  return openers_to_close(StreamTokens(tokens), chars, blocks, braces_pair_alone, balanced);
}

std::size_t braces_left_open(const std::vector<antlr4::Token*>& all, std::u32string_view chars) {
  const StreamTokens tokens(all);
  const TokenEffects<StreamTokens> effects(tokens, chars, nullptr);
  const Pairing p = pair_openers(tokens, chars, effects, true, nullptr, {});
  std::size_t at_end = 0, held_on = 0, others = 0;
  for (const Unmatched& u : p.unmatched) {
    if (u.brace_at_end) {
      ++at_end;
    } else if (u.held_on) {
      ++held_on;
    } else if (u.closable) {
      ++others;
    }
  }
  // Past the few the parse keeps, braces held on are closed where they stand: a closer added
  // for one of them would close nothing there.
  return held_on + others > kMaxKeptUnmatchedOpeners ? at_end : at_end + held_on;
}

void ParseTokenStream::close_or_remove(const std::vector<std::size_t>& after,
                                       std::vector<std::unique_ptr<antlr4::Token>> closers) {
  if (after.empty()) return;
  std::vector<std::unique_ptr<antlr4::Token>> mended;
  mended.reserve(_tokens.size() + after.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < _tokens.size(); ++i) {
    const bool here = k < after.size() && after[k] == i;
    if (!here || closers[k] != nullptr) mended.push_back(std::move(_tokens[i]));
    for (; k < after.size() && after[k] == i; ++k) {
      if (closers[k] != nullptr) mended.push_back(std::move(closers[k]));
    }
  }
  // Renumbered as fetch numbers them.
  TokenNumbering numbering;
  for (std::size_t i = 0; i < mended.size(); ++i) numbering.number(*mended[i], i);
  _tokens = std::move(mended);
  forget_lookahead();
  seek(0);
}

namespace {

// The token type the lexer gives `text`: that of a token of the text with that text, else
// the one its vocabulary spells so; 0 when it makes no such token.
template <class Tokens>
std::size_t type_of(const Tokens& tokens, std::u32string_view chars, std::string_view text,
                    const antlr4::Recognizer* lexer) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens.type(i) == antlr4::Token::EOF || tokens.stop(i) < tokens.start(i) || tokens.stop(i) >= chars.size() ||
        tokens.stop(i) - tokens.start(i) + 1 != text.size()) {
      continue;
    }
    if (std::equal(text.begin(), text.end(), chars.begin() + static_cast<std::ptrdiff_t>(tokens.start(i)),
                   [](char a, char32_t b) { return static_cast<char32_t>(static_cast<unsigned char>(a)) == b; })) {
      return tokens.type(i);
    }
  }
  if (lexer == nullptr) return 0;
  return literal_token_type(lexer->getVocabulary(), "'" + std::string(text) + "'");
}

// The index of the first verbatim quote from `from` on, as verbatim_ends finds them (on the
// default channel, before the end of input), or the number of tokens where none is.
template <class Tokens>
std::size_t next_verbatim_quote(const Tokens& tokens, std::u32string_view chars, const KeywordBlocks& blocks,
                                std::size_t from) {
  for (std::size_t i = from; i < tokens.size(); ++i) {
    const auto [type, channel, start, stop] = tokens.fields(i);
    if (type == antlr4::Token::EOF) break;
    if (channel == antlr4::Token::DEFAULT_CHANNEL && blocks.is_verbatim_quote(chars, start, stop)) return i;
  }
  return tokens.size();
}

// True when every closer of `tokens` closes the innermost opener left open, of its own kind,
// or is a closing word where no word block is open innermost, and none is left open at the
// end: the text of every valid file. Pairing each closer with the nearest open opener of its
// kind then leaves nothing unmatched, so no opener is to be closed; `stray` says whether a
// closing word closed nothing there (a word the keyword blocks do not list opened its block,
// as Erlang's "fun" does). False says only that the full pairing is needed. A verbatim
// stretch is passed over as the full pairing passes over it: from a quote to the next one,
// the quote that none follows read as any other token.
template <class Tokens>
bool pairs_innermost(const Tokens& tokens, std::u32string_view chars, const KeywordBlocks* blocks, bool& stray) {
  stray = false;
  std::vector<int> open;
  bool quotes_ahead = blocks != nullptr && blocks->has_verbatim_quote();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // All four fields at once: the walk reads every token of the text.
    const auto [type, channel, start, stop] = tokens.fields(i);
    if (type == antlr4::Token::EOF) break;
    if (channel != antlr4::Token::DEFAULT_CHANNEL) continue;
    if (stop < start || stop >= chars.size()) continue;
    if (quotes_ahead && blocks->is_verbatim_quote(chars, start, stop)) {
      // Nearly every Elixir file has a heredoc: sent to the full pairing, each paid for it.
      const std::size_t close = next_verbatim_quote(tokens, chars, *blocks, i + 1);
      if (close < tokens.size()) {
        i = close;
        continue;
      }
      quotes_ahead = false;
    }
    // A token of one character is a bracket or nothing (as effect_of reads it); so is any other
    // but a short run of signs ending in an opener or one the keyword blocks may read as a
    // word: most tokens are told apart here.
    Effect e;
    if (stop == start) {
      const char32_t c = chars[start];
      if (blocks != nullptr && blocks->is_plain_bracket(c)) continue;
      const int opening = opening_kind(c);
      e = opening >= 0 ? Effect{opening, true, true} : Effect{closing_kind(c), false, false};
    } else if ((stop - start > 2 || opening_kind(chars[stop]) < 0) &&
               (blocks == nullptr || !blocks->may_have_effect(chars, start, stop))) {
      continue;
    } else {
      e = effect_of(chars, start, stop, blocks);
    }
    if (e.kind < 0) continue;
    if (e.opens) {
      open.push_back(e.kind);
    } else if (!open.empty() && open.back() == e.kind) {
      open.pop_back();
    } else if (e.kind == kKeywordKind) {
      // The full pairing gives a closing word only a word block open innermost: with a bracket
      // or nothing open innermost, it closes nothing and gives up no opener.
      stray = true;
    } else {
      return false;
    }
  }
  return open.empty();
}

// The keyword blocks the pairing reads for the lexer's grammar (none for a grammar whose blocks
// only count for nesting).
const KeywordBlocks* pairing_blocks_of(const antlr4::Recognizer* lexer) {
  const KeywordBlocks* blocks = lexer != nullptr ? keyword_blocks_for(lexer->getGrammarFileName()) : nullptr;
  return blocks != nullptr && blocks->nesting_only() ? nullptr : blocks;
}

// The unaffordable openers of a text, by index ascending, each with the type of the closer
// put right after it (0: the opener is left out instead).
struct Mending {
  std::vector<std::size_t> openers;
  std::vector<std::size_t> closer_types;
  bool balanced = false;
};

template <class Tokens>
Mending mending_of(const Tokens& tokens, std::u32string_view chars, const antlr4::Recognizer* lexer) {
  const KeywordBlocks* blocks = pairing_blocks_of(lexer);
  // Grammars that pair braces alone, every other bracket a plain token: JavaScript and TypeScript's
  // scan and nesting (which pairs parentheses only in conditions, where none is typed in a call).
  const std::string grammar = lexer != nullptr ? lexer->getGrammarFileName() : "";
  Mending m;
  m.openers = openers_to_close(tokens, chars, blocks,
                               grammar == "ECMAScript.g4" || grammar == "ECMAScriptNestedComplexity.g4", &m.balanced);
  // The closer of each kind, and its type (0: none), looked up once.
  constexpr std::string_view kBracketClosers[] = {"}", ")", "]"};
  std::size_t types[4] = {};
  bool looked_up[4] = {};
  m.closer_types.reserve(m.openers.size());
  for (const std::size_t i : m.openers) {
    const Effect e = effect_of(chars, tokens.start(i), tokens.stop(i), blocks);
    if (e.kind == kKeywordKind && blocks->drops_unmatched()) {
      m.closer_types.push_back(0);
      continue;
    }
    const std::string_view text = e.kind == kKeywordKind ? blocks->closing_word() : kBracketClosers[e.kind];
    if (!looked_up[e.kind]) {
      looked_up[e.kind] = true;
      types[e.kind] = text.empty() ? 0 : type_of(tokens, chars, text, lexer);
    }
    m.closer_types.push_back(types[e.kind]);
  }
  return m;
}

}  // namespace

// By the address of the class's one type object: the type objects' comparison compares the
// classes' names wherever they differ, as they do for nearly every token asked.
bool is_supplied_closer(const antlr4::Token* token) {
  return token != nullptr && &typeid(*token) == &typeid(SuppliedCloser);
}

std::unique_ptr<antlr4::Token> copy_of_token(antlr4::Token* token) {
  if (is_supplied_closer(token)) return std::make_unique<SuppliedCloser>(token);
  return std::make_unique<antlr4::CommonToken>(token);
}

bool close_unaffordable_openers(ParseTokenStream& tokens, std::u32string_view chars, bool* mended) {
  if (mended != nullptr) *mended = false;
  const auto* lexer = lexer_of(tokens.getTokenSource());
  const FilledTokens all(filled_tokens(tokens));
  bool stray = false;
  if (pairs_innermost(all, chars, pairing_blocks_of(lexer), stray)) return !stray;
  const Mending m = mending_of(all, chars, lexer);
  if (m.openers.empty()) return m.balanced;
  if (mended != nullptr) *mended = true;
  std::vector<std::unique_ptr<antlr4::Token>> closers;
  closers.reserve(m.openers.size());
  for (std::size_t k = 0; k < m.openers.size(); ++k) {
    if (m.closer_types[k] == 0) {
      closers.push_back(nullptr);
      continue;
    }
    const antlr4::Token* opener = all.token(m.openers[k]);
    // Of no characters, just past the opener: the texts read from the tree and any span of the
    // text cut between tokens stay as they were.
    auto closer = std::make_unique<SuppliedCloser>(const_cast<antlr4::Token*>(opener));
    closer->setType(m.closer_types[k]);
    closer->setText("");
    closer->setStartIndex(opener->getStopIndex() + 1);
    closer->setStopIndex(opener->getStopIndex());
    closer->setCharPositionInLine(opener->getCharPositionInLine() + (opener->getStopIndex() - opener->getStartIndex() + 1));
    closers.push_back(std::move(closer));
  }
  tokens.close_or_remove(m.openers, std::move(closers));
  return false;
}

bool close_unaffordable_openers(std::vector<LexedToken>& tokens, std::u32string_view chars,
                                const antlr4::Recognizer* lexer) {
  const HandTokens hand(tokens);
  bool stray = false;
  if (pairs_innermost(hand, chars, pairing_blocks_of(lexer), stray)) return !stray;
  const Mending m = mending_of(hand, chars, lexer);
  if (m.openers.empty()) return m.balanced;
  std::vector<LexedToken> mended;
  mended.reserve(tokens.size() + m.openers.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const LexedToken& token = tokens[i];
    if (k == m.openers.size() || m.openers[k] != i) {
      mended.push_back(token);
      continue;
    }
    if (m.closer_types[k] == 0) {
      ++k;
      continue;
    }
    mended.push_back(token);
    // As the stream's closer: of no characters, just past the opener, on its line.
    mended.push_back({m.closer_types[k], token.stop + 1, token.stop, token.line,
                      token.column + (token.stop - token.start + 1)});
    ++k;
  }
  tokens = std::move(mended);
  return false;
}

bool lexed_openers_stay(const std::vector<LexedToken>& tokens, std::u32string_view chars,
                        const antlr4::Recognizer* lexer) {
  const HandTokens hand(tokens);
  bool stray = false;
  if (pairs_innermost(hand, chars, pairing_blocks_of(lexer), stray)) return true;
  return mending_of(hand, chars, lexer).openers.empty();
}

void drop_and_close_at_end(ParseTokenStream& tokens, const std::vector<std::size_t>& dropped, std::size_t last,
                           std::size_t count, std::size_t closer) {
  const antlr4::Token* end = tokens.getTokens()[last];
  const std::size_t length = end->getStopIndex() >= end->getStartIndex()
                                 ? end->getStopIndex() - end->getStartIndex() + 1
                                 : 0;
  std::vector<std::size_t> after = dropped;
  std::vector<std::unique_ptr<antlr4::Token>> supplied_closers(dropped.size());
  for (std::size_t k = 0; k < count; ++k) {
    // With no character stream: where the last token ends the text, a token that reads its
    // text from the stream past its end would give "<EOF>".
    auto supplied = std::make_unique<SuppliedCloser>(std::pair<antlr4::TokenSource*, antlr4::CharStream*>(
                                                         end->getTokenSource(), nullptr),
                                                     closer, antlr4::Token::DEFAULT_CHANNEL,
                                                     end->getStopIndex() + 1, end->getStopIndex());
    supplied->setLine(end->getLine());
    supplied->setCharPositionInLine(end->getCharPositionInLine() + length);
    supplied_closers.push_back(std::move(supplied));
    after.push_back(last);
  }
  tokens.close_or_remove(after, std::move(supplied_closers));
}

std::size_t close_open_at_end(ParseTokenStream& tokens, std::size_t opener, std::span<const std::size_t> closers) {
  if (closers.empty()) return 0;
  const std::vector<antlr4::Token*> all = tokens.getTokens();
  std::vector<std::size_t> open;      // the openers still open, innermost last
  for (std::size_t i = 0; i < all.size(); ++i) {
    const std::size_t type = all[i]->getType();
    if (type == antlr4::Token::EOF) break;
    if (all[i]->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    if (type == opener) {
      open.push_back(i);
    } else if (std::find(closers.begin(), closers.end(), type) != closers.end()) {
      if (open.empty()) return 0;
      open.pop_back();
    }
  }
  // Nearly every text closes all it opens: its lines are read only where one is left open.
  if (open.empty()) return 0;
  std::vector<std::size_t> firsts;    // the first token of each line, in order
  std::size_t last = all.size();      // the last token before the end of input
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i]->getType() == antlr4::Token::EOF) break;
    if (all[i]->getChannel() != antlr4::Token::DEFAULT_CHANNEL) continue;
    if (last == all.size() || all[last]->getLine() != all[i]->getLine()) firsts.push_back(i);
    last = i;
  }
  // Each opener left open must be one being typed: every line after its own begins further
  // right than its own. A line as far left or further means its closer went missing before
  // (or the lexer read a brace of a literal): closed at the end, it would wrap that code.
  std::vector<std::size_t> indent_from(firsts.size() + 1, std::numeric_limits<std::size_t>::max());
  for (std::size_t k = firsts.size(); k-- > 0;) {
    indent_from[k] = std::min(indent_from[k + 1], all[firsts[k]]->getCharPositionInLine());
  }
  for (const std::size_t o : open) {
    const std::size_t line = all[o]->getLine();
    const auto after = std::upper_bound(firsts.begin(), firsts.end(), line,
                                        [&](std::size_t l, std::size_t f) { return l < all[f]->getLine(); });
    const auto own = std::prev(after);  // the first token of the opener's line
    if (indent_from[static_cast<std::size_t>(after - firsts.begin())] <= all[*own]->getCharPositionInLine()) return 0;
  }
  // After the last token the parser reads, where the recovery would put them.
  drop_and_close_at_end(tokens, {}, last, open.size(), closers.front());
  return open.size();
}

}  // namespace hotspots_lumora::languages
