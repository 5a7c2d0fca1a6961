#include "hotspots_lumora/languages/elixir/elixir_hand_lexer.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ElixirLexer.h"
#include "hotspots_lumora/languages/elixir/elixir_text_lexer.hpp"
#include "hotspots_lumora/languages/elixir/elixir_words.hpp"
#include "hotspots_lumora/languages/lexing/brace_measure_lexer.hpp"
#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"
#include "hotspots_lumora/languages/lexing/wide_letters.hpp"

namespace hotspots_lumora::languages {

namespace {

using L = generated::ElixirLexer;

// What a read past the text gives: no character of it (a text may hold U+0000).
constexpr char32_t kEnd = kElixirTextEnd;

constexpr bool is_lower(char32_t c) { return c >= U'a' && c <= U'z'; }
constexpr bool is_upper(char32_t c) { return c >= U'A' && c <= U'Z'; }
constexpr bool is_letter(char32_t c) { return is_lower(c) || is_upper(c); }
constexpr bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// A letter of a name: ASCII or WIDE_LETTER.
bool is_name_letter(char32_t c) { return is_letter(c) || (c >= 0x80 && is_wide_letter(c)); }

// [!*+\->?_A-Za-z] | WIDE_LETTER: a symbol's and an atom's first character.
bool symbol_start(char32_t c) {
  return is_name_letter(c) || c == U'!' || c == U'*' || c == U'+' || c == U'-' || c == U'>' || c == U'?' || c == U'_';
}
// [!*+\-?_0-9A-Za-z] | WIDE_LETTER: their further characters ('>' only first). Asked of every
// character of every name: ASCII by a table.
constexpr std::array<bool, 128> kSymbolPart = [] {
  std::array<bool, 128> part{};
  for (char32_t c = 0; c < 128; ++c) {
    part[c] = is_letter(c) || is_digit(c) || c == U'!' || c == U'*' || c == U'+' || c == U'-' || c == U'?' ||
              c == U'_';
  }
  return part;
}();
bool symbol_part(char32_t c) { return c < 128 ? kSymbolPart[c] : is_wide_letter(c); }
// The same for a run of them, read inline.
constexpr auto kSymbolParts = [](char32_t c) { return symbol_part(c); };

// The tokens of one character whatever follows them.
constexpr std::pair<char32_t, std::size_t> kOneCharacterTokens[] = {
    {U',', L::T__2},  {U'{', L::T__4},      {U'}', L::T__5},       {U'%', L::T__13}, {U'[', L::T__15},
    {U']', L::T__16}, {U'(', L::LeftParen}, {U')', L::RightParen}, {U'.', L::DOT}};
constexpr BracePunctuation kPunctuation = brace_punctuation(kOneCharacterTokens);

// The keywords a whole word spells but "assert", as spelt.
constexpr KeywordsByFirstLetter<17, false> kKeywords({
    {U"alias", L::T__1},   {U"and", L::AND},       {U"case", elixir::kCase}, {U"cond", elixir::kCond},
    {U"def", L::DEF},      {U"defp", L::DEFP},     {U"do", L::DO},           {U"end", L::END},
    {U"fn", elixir::kFn},  {U"for", L::FOR},       {U"if", elixir::kIf},     {U"or", L::OR},
    {U"test", L::TEST},    {U"try", elixir::kTry}, {U"use", L::T__6},        {U"receive", elixir::kReceive},
    {U"when", L::WHEN},
});

// The keyword the whole word spells, or 0. Asked of every name: only the keywords of its first
// letter are compared.
std::size_t keyword(std::u32string_view w) {
  if (const std::size_t type = kKeywords.find(w); type != 0) return type;
  // 'assert' ('_' [_a-z]+)?
  if (w[0] != U'a' || w.size() < 6 || w.substr(0, 6) != U"assert") return 0;
  if (w.size() == 6) return L::ASSERT;
  if (w.size() == 7 || w[6] != U'_') return 0;
  for (std::size_t i = 7; i < w.size(); ++i)
    if (!is_lower(w[i]) && w[i] != U'_') return 0;
  return L::ASSERT;
}

// A sigil's opening delimiters, and beside each its closing one.
constexpr std::u32string_view kSigilOpens = U"([{<|/";
constexpr std::u32string_view kSigilCloses = U")]}>|/";

// The closing delimiter of a sigil opened by `c`, or 0.
char32_t sigil_close(char32_t c) {
  const std::size_t at = kSigilOpens.find(c);
  return at == std::u32string_view::npos ? 0 : kSigilCloses[at];
}

// A list filled in order into room made ahead: each of the two records a token is a store where
// a push was a call, and the rare growth is the call.
template <class T>
class Filling {
 public:
  Filling(std::vector<T>& list, std::size_t room) : list_(list) { list_.resize(room); }
  void add(const T& item) {
    if (count_ == list_.size()) [[unlikely]] list_.resize(2 * count_ + 16);
    list_[count_++] = item;
  }
  // Cuts the list to what was added.
  void done() { list_.resize(count_); }

 private:
  std::vector<T>& list_;
  std::size_t count_ = 0;
};

template <bool kNoting>
class Lexer {
 public:
  explicit Lexer(std::u32string_view s) : s_(s), n_(s.size()), place_(s) {}

  // The steps the readings of sigils' texts and strings' interpolations took so far.
  std::size_t text_steps() const { return steps_; }

  std::vector<LexedToken> run(std::vector<ElixirLexStep>* steps) {
    std::vector<LexedToken> tokens;
    Filling<LexedToken> token_list(tokens, n_ / 4 + 2);
    std::vector<ElixirLexStep> no_steps;
    Filling<ElixirLexStep> step_list(kNoting ? *steps : no_steps, kNoting ? n_ / 4 + 2 : 0);
    std::size_t p = 0;
    while (true) {
      const std::size_t from = p;
      const bool carried = in_heredoc_ || (unpaired_close_ != kNone && unpaired_close_ >= from);
      low_ = high_ = from;
      HandMatch m;
      while (p < n_) {
        m = rule(p);
        if (!m.skip) break;
        pass(m.type, p, p + m.length);
        p += m.length;
      }
      if (p >= n_) {
        // A text that does not end with a line break gets one of empty span before its end.
        std::size_t end_from = from;
        if (n_ > 0 && at(n_ - 1) != U'\n') {
          LexedToken line_break = place_.end_of_text();
          line_break.type = L::NEWLINE;
          token_list.add(line_break);
          if constexpr (kNoting) step_list.add({from, low_, high_, carried});
          end_from = low_ = high_ = n_;
        }
        token_list.add(place_.end_of_text());
        if constexpr (kNoting) step_list.add({end_from, low_, high_, carried});
        token_list.done();
        step_list.done();
        return tokens;
      }
      std::size_t type = m.type;
      std::size_t end = p + m.length;
      repair(p, type, end);
      token_list.add(place_.token(type, p, end));
      last_type_ = type;
      last_start_ = p;
      last_end_ = end;
      if constexpr (kNoting) step_list.add({from, low_, high_, carried});
      pass(type, p, end);
      p = end;
    }
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Moves on over a token of `type` (or blanks or a comment) over [from, to): only a line break,
  // a string, a charlist or a sigil may hold a line feed, and the others need no counting.
  void pass(std::size_t type, std::size_t from, std::size_t to) {
    static_assert(L::NEWLINE < 64 && L::LITERAL < 64 && L::SINGLE_LITERAL < 64 && L::SIGIL < 64);
    constexpr std::uint64_t kMayHoldLineFeed = std::uint64_t{1} << L::NEWLINE | std::uint64_t{1} << L::LITERAL |
                                               std::uint64_t{1} << L::SINGLE_LITERAL | std::uint64_t{1} << L::SIGIL;
    if (type < 64 && (kMayHoldLineFeed >> type & 1) != 0) {
      place_.pass(from, to);
    } else {
      place_.pass_on_line(from, to);
    }
  }

  char32_t at(std::size_t i) {
    note(i, i);
    return i < n_ ? s_[i] : kEnd;
  }

  // Notes [from, to] as looked at, as reading each of those characters with at() would: a
  // reading that walks a run of characters notes its ends once.
  void note(std::size_t from, std::size_t to) {
    if constexpr (kNoting) {
      low_ = std::min(low_, from);
      high_ = std::max(high_, to);
    }
  }

  // Where [i, ...) first holds a line break ('\n' or '\r'), or the text's end: past what a
  // reading that never crosses a line looks at. Kept for the next point asked on the same
  // line, so a line of many strings is searched once.
  std::size_t line_break_from(std::size_t i) {
    if (next_break_ == kNone || i < break_from_ || i > next_break_) {
      break_from_ = next_break_ = i;
      while (next_break_ < n_ && s_[next_break_] != U'\n' && s_[next_break_] != U'\r') ++next_break_;
    }
    return next_break_;
  }

  // The length of a reading that ends on its line (a quoted string, a regex sigil), noting
  // what it may have looked at.
  std::size_t on_one_line(std::size_t p, std::size_t length) {
    if constexpr (kNoting) at(line_break_from(p));
    return length;
  }

  // The length of the run of characters `in` takes from `p`; the character that ends it (the
  // text's end: `in` takes no kEnd) is looked at too.
  template <class In>
  std::size_t run(std::size_t p, In in) {
    std::size_t i = p;
    while (i < n_ && in(s_[i])) ++i;
    note(p, i);
    return i - p;
  }

  // The generated rules' token at `p`: the longest match, the earlier rule on a tie.
  HandMatch rule(std::size_t p) {
    const char32_t c = at(p);
    switch (c) {
      case U' ':
      case U'\t':
        return {L::Whitespace, 1 + run(p + 1, [](char32_t k) { return k == U' ' || k == U'\t'; }), true};
      case U'\n':
        return {L::NEWLINE, 1, last_leaves_line_open()};
      case U'\r':
        return at(p + 1) == U'\n' ? HandMatch{L::NEWLINE, 2, last_leaves_line_open()} : HandMatch{L::ANY_CHAR, 1};
      case U'-':
        if (at(p + 1) == U'>') return {L::T__0, 2};
        return word(p);
      case U'>':
        if (at(p + 1) == U'>') return {L::T__20, 2};
        return word(p);
      case U'=':
        return at(p + 1) == U'>' ? HandMatch{L::T__17, 2} : HandMatch{L::T__14, 1};
      case U':':
        if (symbol_start(at(p + 1))) return {L::ATOM, 2 + run(p + 2, kSymbolParts)};
        return {L::T__18, 1};
      case U'<':
        return at(p + 1) == U'<' ? HandMatch{L::T__19, 2} : HandMatch{L::ANY_CHAR, 1};
      case U'&':
        return at(p + 1) == U'&' ? HandMatch{L::AND_OP, 2} : HandMatch{L::ANY_CHAR, 1};
      case U'|':
        return at(p + 1) == U'|' ? HandMatch{L::OR_OP, 2} : HandMatch{L::VERTICAL_BAR, 1};
      case U'\\':
        return at(p + 1) == U'\\' ? HandMatch{L::DEFAULT_VALUE_MARKER, 2} : HandMatch{L::ANY_CHAR, 1};
      case U'@':
        return starts(p, U"@moduledoc") ? HandMatch{L::MODULE_DOC, 10} : HandMatch{L::ANY_CHAR, 1};
      case U'#': {
        const char32_t d = at(p + 1);
        if (d == kEnd || d == U'{' || d == U'\n' || d == U'\r') return {L::ANY_CHAR, 1};
        return {L::LineComment, 2 + run(p + 2, [](char32_t k) { return k != U'\n' && k != U'\r'; }), true};
      }
      case U'"':
        return double_quote(p);
      case U'\'':
        return single_quote(p);
      case U'~':
        return tilde(p);
      default:
        if (c < 128 && kPunctuation[c] != 0) return {kPunctuation[c], 1};
        if (is_digit(c)) return {L::INT, 1 + run(p + 1, [](char32_t k) { return is_digit(k); })};
        if (symbol_start(c)) return word(p);
        return {L::ANY_CHAR, 1};
    }
  }

  bool starts(std::size_t p, std::u32string_view w) {
    for (std::size_t i = 0; i < w.size(); ++i)
      if (at(p + i) != w[i]) return false;
    return true;
  }

  // A symbol, or the keyword it spells; "as" and "do" take a colon after them.
  HandMatch word(std::size_t p) {
    const std::size_t length = 1 + run(p + 1, kSymbolParts);
    const std::u32string_view w = s_.substr(p, length);
    if ((w == U"as" || w == U"do") && at(p + 2) == U':') return {w == U"as" ? L::T__3 : L::DO_COLON, 3};
    const std::size_t type = keyword(w);
    return {type != 0 ? type : std::size_t{L::SYMBOL}, length};
  }

  HandMatch double_quote(std::size_t p) {
    if (at(p + 1) == U'"' && at(p + 2) == U'"') return {L::MULTI_LINE_DOC_TAG, 3};
    if (const std::size_t n = on_one_line(p + 1, literal_length(p))) return {L::LITERAL, n};
    return {L::ANY_CHAR, 1};
  }

  // The length of the LITERAL at `p`, or 0. Its body loop is not greedy: a reading in the body
  // ends at the first quote, and with it every reading of lower priority. An escape's reading
  // (a backslash before a backslash or a quote) and an interpolation's ranks above the reading
  // that takes the same characters as plain ones; an interpolation's code is read to its
  // closing brace as one step (its extent does not depend on how the string reached it), and
  // then the body goes on from there. The farthest end a reading reached wins.
  std::size_t literal_length(std::size_t p) {
    using R = LiteralReading;
    std::vector<R>& live = readings_;
    std::vector<R>& next = next_readings_;
    live.assign(1, {R::kBody, 0});
    std::size_t best = 0;
    const auto plain = [](char32_t c) { return c != U'"' && c != U'\\' && c != U'#' && c != U'\n' && c != U'\r'; };
    for (std::size_t i = p + 1; i < n_ && !live.empty(); ++i) {
      // A lone reading in the body takes every plain character and stays as it is.
      if (live.size() == 1 && live[0].kind == R::kBody) {
        const std::size_t from = i;
        while (i < n_ && plain(s_[i])) ++i;
        steps_ += i - from;
        if (i == n_) break;
      }
      // An interpolation's code above the body: the body takes the plain characters of the
      // code, and either meets a quote there, which ends it and leaves the code alone, or comes
      // to the code's end with it, where the two are one reading. The code alone goes on to its
      // end untouched.
      if (live.size() == 2 && live[0].kind == R::kCode && live[1].kind == R::kBody) {
        const std::size_t to = live[0].to;
        const std::size_t from = i;
        while (i < to && plain(s_[i])) ++i;
        steps_ += i - from;
        if (i == to || s_[i] == U'"') {
          if (i < to) best = i + 1 - p;
          live.assign(1, {R::kBody, 0});
          i = to - 1;
          continue;
        }
      }
      ++steps_;
      const char32_t c = s_[i];
      next.clear();
      const auto add = [&next](R r) {
        if (std::find(next.begin(), next.end(), r) == next.end()) next.push_back(r);
      };
      for (const R& r : live) {
        if (r.kind == R::kCode) {
          add(i + 1 == r.to ? R{R::kBody, 0} : r);
        } else if (r.kind == R::kEscape) {
          if (c == U'\\' || c == U'"') add({R::kBody, 0});
        } else if (c == U'"') {
          best = i + 1 - p;
          break;
        } else if (c == U'\\') {
          add({R::kEscape, 0});
          add({R::kBody, 0});
        } else if (c == U'#' && i + 1 < n_ && s_[i + 1] == U'{') {
          if (const std::size_t to = group_end(i + 1, true); to != 0) add({R::kCode, to});
          add({R::kBody, 0});
        } else if (c != U'\n' && c != U'\r') {
          add({R::kBody, 0});
        }
      }
      live.swap(next);
    }
    return best;
  }

  // Just past the '}' that closes the group opened by the '{' at `open` in an interpolation's
  // code: its braces pair and its strings hide theirs; `on_line`, no line break stands inside
  // (a string's interpolation), else any may (a sigil's). 0 where it does not close. Every
  // group met on the way is kept with its answer, so a text of groups that never close is read
  // once, not once a group; what the reading looked at is noted as reading each character would.
  std::size_t group_end(std::size_t open, bool on_line) {
    std::unordered_map<std::size_t, std::size_t>& ends = on_line ? line_group_ends_ : group_ends_;
    if (const auto known = ends.find(open); known != ends.end()) {
      note(open, known->second != 0 ? known->second - 1 : on_line ? line_break_from(open) : n_);
      return known->second;
    }
    std::vector<std::size_t>& opens = group_opens_;
    opens.assign(1, open);
    const auto ends_here = [&](std::size_t k) { return k >= n_ || (on_line && (s_[k] == U'\n' || s_[k] == U'\r')); };
    const auto fail = [&](std::size_t k) {
      note(open, std::min(k, n_));
      for (const std::size_t o : opens) ends[o] = 0;
      return std::size_t{0};
    };
    for (std::size_t k = open + 1;; ++k) {
      if (ends_here(k)) return fail(k);
      ++steps_;
      const char32_t c = s_[k];
      if (c == U'"') {
        for (++k;; ++k) {
          if (ends_here(k)) return fail(k);
          if (s_[k] == U'"') break;
          if (s_[k] == U'\\' && ends_here(++k)) return fail(k);
        }
      } else if (c == U'{') {
        if (const auto known = ends.find(k); known != ends.end()) {
          if (known->second == 0) return fail(on_line ? line_break_from(k) : n_);
          k = known->second - 1;
        } else {
          opens.push_back(k);
        }
      } else if (c == U'}') {
        ends[opens.back()] = k + 1;
        opens.pop_back();
        if (opens.empty()) {
          note(open, k);
          return k + 1;
        }
      }
    }
  }

  HandMatch single_quote(std::size_t p) {
    std::size_t i = p + 1;
    for (char32_t k = at(i); k != U'\''; k = at(++i))
      if (k == kEnd || k == U'\n' || k == U'\r') return {L::ANY_CHAR, 1};
    return {L::SINGLE_LITERAL, i + 1 - p};
  }

  // A sigil closed by its delimiter, a regex sigil on one line (the longer of the two, the
  // sigil on a tie), '~H', '~S', '~c', '~s', '~w', or a lone '~'.
  HandMatch tilde(std::size_t p) {
    const char32_t letter = at(p + 1);
    std::size_t sigil = 0;
    if (is_letter(letter)) {
      std::size_t d = p + 2;
      if (is_upper(letter))
        while (is_upper(at(d))) ++d;
      if (const char32_t close = sigil_close(at(d))) {
        const std::size_t end = sigil_text_end(d + 1, close, is_lower(letter));
        if (end != 0) sigil = end - p;
      }
    }
    std::size_t regex = 0;
    if (letter == U'r' && at(p + 2) == U'/') {
      if (const std::size_t n = on_one_line(p + 3, nongreedy_quoted_length(s_, p + 2, U'/', U"/"))) regex = 2 + n;
    }
    if (sigil != 0 || regex != 0) return sigil >= regex ? HandMatch{L::SIGIL, sigil} : HandMatch{L::REGEX, regex};
    if (letter == U'H') return {L::HEEx_TEAMPLATE_SIGIL, 2};
    if (letter == U'S' || letter == U'c' || letter == U's' || letter == U'w') return {L::STRING_SIGIL, 2};
    return {L::ANY_CHAR, 1};
  }

  // Just past a sigil's text from `from` to its `close` and the modifiers after it, or 0 where
  // it never closes. A "#{" in the text of a sigil that `interpolates` is read both ways the
  // rules may take it, as code whose braces pair and as two characters of the text, and the
  // farther close wins, as the rules' longest match. A walk stops where an earlier one
  // already read on from the same character, so the text is read once however many
  // interpolations it holds; and where a walk of an earlier sigil of the same kind that never
  // closed read on, for nothing closes from there: a text of many sigils left open is read to
  // its end once, not once a sigil.
  std::size_t sigil_text_end(std::size_t from, char32_t close, bool interpolates) {
    const std::uint16_t kind = sigil_kind(close, interpolates);
    std::size_t best = 0;
    std::vector<std::size_t> starts{from};
    std::vector<bool>& walked = sigil_walked_;  // by the index less `from`: a walk read on from here
    walked.clear();
    while (!starts.empty()) {
      std::size_t i = starts.back();
      starts.pop_back();
      for (;; ++i) {
        const char32_t k = at(i);
        if (k == kEnd) break;
        ++steps_;
        if (i - from >= walked.size()) walked.resize(i - from + 64, false);
        if (walked[i - from]) break;
        walked[i - from] = true;
        if (!open_sigils_.empty() && (open_sigils_[i] & kind) != 0) {
          note(i, n_);  // as the walk to the end it stands for
          break;
        }
        if (k == U'\\') {
          if (at(++i) == kEnd) break;
          continue;
        }
        if (k == close) {
          best = std::max(best, i + 1 + run(i + 1, [](char32_t ch) { return is_letter(ch); }));
          break;
        }
        if (interpolates && k == U'#' && at(i + 1) == U'{') {
          if (const std::size_t code_end = group_end(i + 1, false); code_end != 0) starts.push_back(code_end);
        }
      }
    }
    if (best == 0) {
      if (open_sigils_.empty()) open_sigils_.assign(n_, 0);
      for (std::size_t i = 0; i < walked.size() && from + i < n_; ++i)
        if (walked[i]) open_sigils_[from + i] |= kind;
    }
    return best;
  }

  // One bit for each kind of sigil text: its closing delimiter, and whether it interpolates.
  static std::uint16_t sigil_kind(char32_t close, bool interpolates) {
    return static_cast<std::uint16_t>(1u << (2 * kSigilCloses.find(close) + (interpolates ? 1 : 0)));
  }

  // Whether the last token is a binary operator that leaves its line open, as
  // ElixirTextLexer tells it: the line break after it is dropped.
  bool last_leaves_line_open() {
    if (last_type_ == 0) return false;
    const std::size_t size = last_end_ - last_start_;
    if (last_type_ != L::AND && last_type_ != L::OR && last_type_ != L::AND_OP && last_type_ != L::OR_OP && size > 2) {
      return false;
    }
    const std::u32string_view text = s_.substr(last_start_, size);
    for (std::size_t i = last_start_; i < last_end_; ++i) at(i);  // noted as looked at
    return leaves_line_open(last_type_, text, last_start_, [this](std::size_t i) {
      const char32_t c = at(i);
      return c < 128 ? c : char32_t{0};
    });
  }

  // ElixirTextLexer's repairs of the token of `type` over [p, end).
  void repair(std::size_t p, std::size_t& type, std::size_t& end) {
    if ((elixir::opens_construct(type) && at(end) == U':') || after_dot(p, type) || call_without_block(type, end)) {
      type = L::SYMBOL;
      return;
    }
    switch (type) {
      case L::SYMBOL:
        if (end == p + 1 && s_[p] == U'?') {
          const std::size_t after = end;
          end += elixir_character_literal([this, after](std::size_t k) { return at(after + k - 1); });
        }
        return;
      case L::MULTI_LINE_DOC_TAG:
        in_heredoc_ = !in_heredoc_;
        return;
      case L::SINGLE_LITERAL:
        if (end == p + 2) charlist_heredoc(p, end);
        return;
      case L::ANY_CHAR:
        if (s_[p] == U'\\' && at(end) == U'"') {
          ++end;
        } else if (s_[p] == U'"') {
          string_over_lines(p, type, end);
        }
        return;
      default:
        return;
    }
  }

  // A keyword after a dot is a field or a function of a module ("x.do", "range.end").
  bool after_dot(std::size_t p, std::size_t type) {
    if (!elixir::opens_construct(type) && type != L::DO) return false;
    return p > 0 && at(p - 1) == U'.';
  }

  // A branching construct written as a call with no block. `end` is where the keyword ends.
  bool call_without_block(std::size_t type, std::size_t end) {
    return elixir_call_without_block(type, [this, end](std::size_t i) { return at(end + i - 1); });
  }

  // A double quote the rules found unclosed on its line becomes the LITERAL up to its closing
  // quote on a later line; a character literal's quote (?", ?\") stays.
  void string_over_lines(std::size_t p, std::size_t& type, std::size_t& end) {
    if (p > 0) {
      if (at(p - 1) == U'?') return;
      if (p > 1 && at(p - 2) == U'?' && at(p - 1) == U'\\') return;
    }
    const std::size_t close = elixir_string_over_lines([this, p](std::size_t k) { return at(p + k); });
    if (close == 0) return;
    type = L::LITERAL;
    end = p + close + 1;
  }

  // Two apostrophes before a third that ends its line: one SINGLE_LITERAL over the charlist
  // heredoc they open.
  void charlist_heredoc(std::size_t p, std::size_t& end) {
    const ElixirCharlistHeredoc heredoc = elixir_charlist_heredoc(
        [this, p](std::size_t k) { return at(p + 1 + k); }, p == unpaired_close_, in_heredoc_);
    if (heredoc.unpaired != 0) unpaired_close_ = p + 1 + heredoc.unpaired;
    if (heredoc.last != 0) end = p + 1 + heredoc.last + 1;
  }

  std::u32string_view s_;
  std::size_t n_;
  HandLexPlace place_;
  // A reading of a string's body: in the body, just past a backslash, or in an interpolation's
  // code until `to`. Those of one string, and the next step's, are kept for the next string's.
  struct LiteralReading {
    enum Kind : unsigned char { kBody, kEscape, kCode } kind;
    std::size_t to;
    bool operator==(const LiteralReading&) const = default;
  };
  std::vector<LiteralReading> readings_;
  std::vector<LiteralReading> next_readings_;
  std::size_t steps_ = 0;
  // By character, the kinds of sigil text (sigil_kind) a walk read on from there and found no
  // close: empty until a sigil's text first runs to the end.
  std::vector<std::uint16_t> open_sigils_;
  // Where the interpolation groups looked at so far end (0: never), by their '{': of strings,
  // on their line, and of sigils.
  std::unordered_map<std::size_t, std::size_t> line_group_ends_;
  std::vector<bool> sigil_walked_;  // what a sigil's walks read, kept for the next sigil's
  std::vector<std::size_t> group_opens_;  // the groups a reading of one is inside, kept for the next
  std::unordered_map<std::size_t, std::size_t> group_ends_;
  std::size_t low_ = 0;
  std::size_t high_ = 0;
  std::size_t break_from_ = 0;
  std::size_t next_break_ = kNone;
  // Where the closing apostrophes of a charlist heredoc left as it was stand: they open none.
  std::size_t unpaired_close_ = kNone;
  // Whether an odd number of triple double quotes has been read: inside a heredoc's text.
  bool in_heredoc_ = false;
  // The last token given, for a line break after it (0: none yet).
  std::size_t last_type_ = 0;
  std::size_t last_start_ = 0;
  std::size_t last_end_ = 0;
};

}  // namespace

std::vector<LexedToken> lex_elixir(std::u32string_view chars) { return Lexer<false>(chars).run(nullptr); }

std::size_t elixir_text_steps(std::u32string_view chars) {
  Lexer<false> lexer(chars);
  lexer.run(nullptr);
  return lexer.text_steps();
}

std::vector<LexedToken> lex_elixir_noting(std::u32string_view chars, std::vector<ElixirLexStep>& steps) {
  steps.clear();
  return Lexer<true>(chars).run(&steps);
}

}  // namespace hotspots_lumora::languages
