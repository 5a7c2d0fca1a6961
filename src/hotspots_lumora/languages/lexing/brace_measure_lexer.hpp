#pragma once

// One hand-written lexer for the measure grammars of the brace languages, driven by a table per
// generated lexer. The generated lexers of these languages differ only in their literal,
// comment, string and keyword forms; the rest (blanks, line breaks, the punctuation the
// measures read, dotted names) they read alike. Each language gives its quoting and naming
// forms once (`Forms`), and each of its lexers a table of token types and keywords; the token
// functions below read the text as that generated lexer would: at each position the longest
// match of any rule, the earlier rule on a tie. The token functions are inlined into each
// language's lexing loop, as a lexer written out by hand for that language would be.
//
// `Forms` (a `BraceForms` with what the language reads otherwise) gives:
//   static constexpr char32_t string_quote;   the quote of its string literal ('"' or '\'')
//   static constexpr bool text_blocks;        `"""` ... `"""` is a literal of its own
//   static constexpr bool folded;             keywords are read in any letter case
//   static std::size_t string_literal(const HandText&, std::size_t p);  its length at p, or 0
//   static std::size_t char_literal(const HandText&, std::size_t p);    '\'' literal, or 0
//   static bool name_start(char32_t), name_part(char32_t);              the scan lexer's names
// and, where the language has them:
//   static std::size_t template_literal(const HandText&, std::size_t p);  '`' template, or 0
//   static std::size_t regex_literal(const HandText&, std::size_t p);     '/' expression where
//                                                                          one may start, or 0
//   static bool nesting_name_start(char32_t), nesting_name_part(char32_t); the nesting lexer's
//                                                    names, where not [A-Za-z_][A-Za-z_0-9]*
//   static bool complexity_name_start(char32_t), complexity_name_part(char32_t); the names of a
//                                                    complexity lexer with a name rule, where
//                                                    not [A-Za-z_][A-Za-z_0-9]*
//   static constexpr bool single_text_blocks;  `'''` ... `'''` may be a literal of its own, a
//                                              quoted character's rule may come first
//   static constexpr bool escapes;             a backslash outside a literal may escape
//   static constexpr bool text_block_escapes;  a backslash inside a text block takes the
//                                              character after it, which then closes nothing

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <utility>

#include "hotspots_lumora/languages/lexing/hand_literal_lexing.hpp"

namespace hotspots_lumora::languages {

// A keyword of a generated lexer: its word (in lower case where the lexer folds case) and type.
using BraceKeyword = std::pair<std::u32string_view, std::size_t>;

// The keywords of a lexer, with the lengths between which a name may spell one and the ASCII
// characters one may start with (in either letter case): most names start with none, or are
// of another length, and are told apart without a look at the words.
struct BraceKeywords {
  std::span<const BraceKeyword> words;
  std::size_t shortest = 0;
  std::size_t longest = 0;
  std::array<bool, 128> starts{};
};

// `words` is an array of static storage (a C array or std::array) of ASCII words.
template <class Words>
constexpr BraceKeywords brace_keywords(const Words& words) {
  BraceKeywords k{words, words[0].first.size(), words[0].first.size()};
  for (const auto& [w, type] : words) {
    k.shortest = w.size() < k.shortest ? w.size() : k.shortest;
    k.longest = w.size() > k.longest ? w.size() : k.longest;
    const char32_t c = w.front();
    k.starts[c] = true;
    if (c >= U'a' && c <= U'z') k.starts[c - U'a' + U'A'] = true;
    if (c >= U'A' && c <= U'Z') k.starts[c - U'A' + U'a'] = true;
  }
  return k;
}

// The type of the keyword the `n` characters at `p` spell (in any letter case where `Folded`),
// else `otherwise`.
template <bool Folded>
__attribute__((always_inline)) inline std::size_t brace_keyword(const HandText& s, std::size_t p, std::size_t n, const BraceKeywords& k, std::size_t otherwise) {
  if (n < k.shortest || n > k.longest) return otherwise;
  if (const char32_t c = s.at(p); c >= 128 || !k.starts[c]) return otherwise;
  const std::u32string_view word = s.text().substr(p, n);
  for (const auto& [w, type] : k.words) {
    if (w.size() != n) continue;
    if constexpr (Folded) {
      std::size_t i = 0;
      while (i < n && ascii_lower(word[i]) == w[i]) ++i;
      if (i == n) return type;
    } else if (w.front() == word.front() && w == word) {
      return type;
    }
  }
  return otherwise;
}

// The types of a lexer's literal and comment rules; 0 where it has no such rule.
// `quoted_character` is the skipped quote, any one character and a quote, where no longer
// literal starts there; `verbatim` the C#-style `@"` ( `""` | ~["] )* `"`. `char_literal` is
// whatever the language's '\'' literal reads (a character, or a string in single quotes).
// A regular expression's rule comes before the comments', so it wins a tie with one, unless
// `block_comment_first` (a lexer whose own block comment comes before the shared rules).
// `single_text_block` is `'''` ... `'''` over lines; `quoted_character_first` puts the
// quoted character's rule before the '\'' literal's, so it wins their tie; `escaped` is a
// backslash outside a literal with the character after it (not a line break), else `any`.
struct BraceQuoting {
  std::size_t literal = 0, text_block = 0, char_literal = 0, quoted_character = 0, verbatim = 0;
  std::size_t block_comment = 0, line_comment = 0, any = 0;
  std::size_t template_text = 0, regex = 0;
  bool block_comment_first = false;
  std::size_t single_text_block = 0;
  bool quoted_character_first = false;
  std::size_t escaped = 0;
};

template <class Forms>
constexpr bool brace_single_text_blocks() {
  if constexpr (requires { Forms::single_text_blocks; }) return Forms::single_text_blocks;
  return false;
}

template <class Forms>
constexpr bool brace_text_block_escapes() {
  if constexpr (requires { Forms::text_block_escapes; }) return Forms::text_block_escapes;
  return false;
}

template <class Forms>
constexpr bool brace_escapes() {
  if constexpr (requires { Forms::escapes; }) return Forms::escapes;
  return false;
}

// The longest of the '\'' rules at `p` (a quote), the earlier on a tie: the quoted character
// where it comes first, the literal `a` long, the quoted character where it comes after, the
// text block in single quotes; `any` where none matches.
template <class Forms>
inline HandMatch brace_single_quoted_longest(const HandText& s, std::size_t p, const BraceQuoting& t, std::size_t a,
                                             std::size_t a_type) {
  const std::size_t q = t.quoted_character != 0 && p + 2 < s.size() && s.at(p + 2) == U'\'' ? 3 : 0;
  const std::size_t b = t.single_text_block != 0 ? s.delimited(p, U"'''", U"'''") : 0;
  HandMatch best{t.any, 1};
  std::size_t length = 0;
  const auto take = [&](HandMatch m) {
    if (m.length > length) {
      best = m;
      length = m.length;
    }
  };
  if (t.quoted_character_first) take({t.quoted_character, q, true});
  take({a_type, a});
  if (!t.quoted_character_first) take({t.quoted_character, q, true});
  take({t.single_text_block, b});
  return best;
}

// The literal or comment at `p`, in the order the rules are written: the literals first, then
// the comments (skipped). Length 0 where `p` holds no quote, '@' or '/' the lexer reads so.
template <class Forms>
__attribute__((always_inline)) inline HandMatch brace_quote_or_comment(const HandText& s, std::size_t p, const BraceQuoting& t) {
  switch (s.at(p)) {
    case U'"': {
      if constexpr (Forms::string_quote != U'"') return {};
      const std::size_t a = Forms::string_literal(s, p);
      std::size_t b = 0;
      if constexpr (brace_text_block_escapes<Forms>()) {
        b = s.delimited_escaped(p, U"\"\"\"", U"\"\"\"", U'\\');
      } else if constexpr (Forms::text_blocks) {
        b = s.delimited(p, U"\"\"\"", U"\"\"\"");
      }
      if (a == 0 && b == 0) return {t.any, 1};
      return a >= b ? HandMatch{t.literal, a} : HandMatch{t.text_block, b};
    }
    case U'\'': {
      constexpr bool quoted_strings = Forms::string_quote == U'\'';
      const std::size_t a = quoted_strings  ? Forms::string_literal(s, p)
                            : t.char_literal ? Forms::char_literal(s, p)
                                             : 0;
      if constexpr (brace_single_text_blocks<Forms>()) {
        if (t.quoted_character_first || t.single_text_block != 0)
          return brace_single_quoted_longest<Forms>(s, p, t, a, quoted_strings ? t.literal : t.char_literal);
      }
      if (t.quoted_character != 0 && a < 3 && p + 2 < s.size() && s.at(p + 2) == U'\'')
        return {t.quoted_character, 3, true};
      if (a == 0) return {t.any, 1};
      return {quoted_strings ? t.literal : t.char_literal, a};
    }
    case U'@':
      if (t.verbatim == 0) return {};
      if (const std::size_t n = s.verbatim(p)) return {t.verbatim, n};
      return {t.any, 1};
    case U'`':
      if constexpr (requires { Forms::template_literal(s, p); }) {
        if (const std::size_t n = Forms::template_literal(s, p)) return {t.template_text, n};
        return {t.any, 1};
      }
      return {};
    case U'/': {
      HandMatch comment{t.any, 1};
      if (const std::size_t a = s.delimited(p, U"/*", U"*/")) {
        comment = {t.block_comment, a, true};
      } else if (s.at(p + 1) == U'/') {
        comment = {t.line_comment, s.to_line_end(p), true};
      }
      if constexpr (requires { Forms::regex_literal(s, p); }) {
        if (t.regex == 0) return comment;
        const bool comment_wins_tie = t.block_comment_first && comment.type == t.block_comment && comment.skip;
        if (const std::size_t n = Forms::regex_literal(s, p);
            n != 0 && (n > comment.length || (n == comment.length && !comment_wins_tie)))
          return {t.regex, n};
      }
      return comment;
    }
    default:
      if constexpr (brace_escapes<Forms>()) {
        if (s.at(p) == U'\\' && t.escaped != 0) {
          if (p + 1 < s.size() && s.at(p + 1) != U'\n' && s.at(p + 1) != U'\r') return {t.escaped, 2};
          return {t.any, 1};
        }
      }
      return {};
  }
}

inline bool is_brace_word_start(char32_t c) { return is_ascii_letter(c) || c == U'_'; }
inline bool is_brace_word_part(char32_t c) { return is_brace_word_start(c) || is_ascii_digit(c); }

// What most languages' forms share, for a language's `Forms` to start from and set apart:
// strings in '"', no text blocks, keywords in their own letter case, no '\'' literal, and
// [A-Za-z_][A-Za-z_0-9]* names.
struct BraceForms {
  static constexpr char32_t string_quote = U'"';
  static constexpr bool text_blocks = false;
  static constexpr bool folded = false;
  static std::size_t char_literal(const HandText&, std::size_t) { return 0; }
  static bool name_start(char32_t c) { return is_brace_word_start(c); }
  static bool name_part(char32_t c) { return is_brace_word_part(c); }
};

// The length of the run of blanks (`[ \t]+`) at `p`, a blank.
inline std::size_t brace_blank_run(std::u32string_view chars, std::size_t p) {
  std::size_t end = p + 1;
  while (end < chars.size() && (chars[end] == U' ' || chars[end] == U'\t')) ++end;
  return end - p;
}

// The length of the ( "." name )+ run at `p` (every step of it, greedily), or 0.
template <bool (*Start)(char32_t), bool (*Part)(char32_t)>
__attribute__((always_inline)) inline std::size_t brace_dotted_run(const HandText& s, std::size_t p) {
  std::size_t i = p;
  while (s.at(i) == U'.' && Start(s.at(i + 1))) i += 1 + s.run(i + 1, Part);
  return i - p;
}

// A nesting grammar's lexer: names ([A-Za-z_][A-Za-z_0-9]*) unless they spell a keyword, the
// literals and comments, and the punctuation the nesting scan reads. Where `directive` is a
// type, a '#' and the rest of its line is a directive, skipped (a lone '#' ties with the
// one-character rule, which comes first). Where `scoped_name` is a type, a name followed by
// ( "." name )+ is one token of it, and a lone '.' is a `scoper`. Where `or_operator` is a
// type, "||" is a token of it apart from "&&".
struct BraceNesting {
  BraceQuoting quoting;
  NestingPunctuation punctuation;
  std::size_t id;
  BraceKeywords keywords;
  std::size_t directive = 0;
  std::size_t scoped_name = 0, scoper = 0;
  std::size_t or_operator = 0;
};

// The length of the nesting (or complexity) lexer's name at `p`, or 0: the language's own names
// where it gives them, else [A-Za-z_][A-Za-z_0-9]*.
template <class Forms>
__attribute__((always_inline)) inline std::size_t brace_nesting_name(const HandText& s, std::size_t p) {
  if constexpr (requires { Forms::nesting_name_start(U'a'); }) {
    return Forms::nesting_name_start(s.at(p)) ? 1 + s.run(p + 1, Forms::nesting_name_part) : 0;
  } else {
    return is_brace_word_start(s.at(p)) ? 1 + s.run(p + 1, is_brace_word_part) : 0;
  }
}

// The length of the ( "." name )+ run at `p` of the nesting lexer's names, or 0.
template <class Forms>
__attribute__((always_inline)) inline std::size_t brace_nesting_dotted_tail(const HandText& s, std::size_t p) {
  if constexpr (requires { Forms::nesting_name_start(U'a'); }) {
    return brace_dotted_run<Forms::nesting_name_start, Forms::nesting_name_part>(s, p);
  } else {
    return brace_dotted_run<is_brace_word_start, is_brace_word_part>(s, p);
  }
}

template <class Forms, const BraceNesting& T>
__attribute__((always_inline)) inline HandMatch brace_nesting_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  // Mostly names, which no other rule starts with.
  if (const std::size_t n = brace_nesting_name<Forms>(s, p)) {
    if constexpr (T.scoped_name != 0) {
      if (const std::size_t tail = brace_nesting_dotted_tail<Forms>(s, p + n)) return {T.scoped_name, n + tail};
    }
    return {brace_keyword<Forms::folded>(s, p, n, T.keywords, T.id), n};
  }
  if (const HandMatch q = brace_quote_or_comment<Forms>(s, p, T.quoting); q.length != 0) return q;
  // Blanks (mostly indentation) are read here, where the run costs less than the shared one.
  if (c == U' ' || c == U'\t') return {T.punctuation.blank, brace_blank_run(s.text(), p), true};
  if (HandMatch m = nesting_punctuation(s, p, T.punctuation); m.length != 0) {
    if constexpr (T.or_operator != 0) {
      if (c == U'|' && m.type == T.punctuation.conditional_operators) m.type = T.or_operator;
    }
    return m;
  }
  if (T.scoper != 0 && c == U'.') return {T.scoper, 1};
  if (T.directive != 0 && c == U'#') {
    const std::size_t n = s.to_line_end(p);
    return n == 1 ? HandMatch{T.punctuation.any, 1} : HandMatch{T.directive, n, true};
  }
  return {T.punctuation.any, 1};
}

// A complexity grammar's lexer: the literals and comments, the punctuation its decision
// patterns read, and its keywords. Where `name` is 0 the lexer has no name rule, and a keyword
// is taken wherever its letters stand, even inside a longer word (no keyword may then be the
// start of another); else a name is a keyword only when it spells exactly one.
// `operators` are read before the shared punctuation, the first that stands at a character
// (so a longer one is listed before its start): the parser's own literals and the operators
// the lexer reads as one ("??", "?."). `directive`, where given, reads a directive line at '#'
// (length 0 where none is there). `keywords_at`, where given (a lexer without a name rule
// whose keyword rules look at the character before), gives the keywords that may stand at a
// position, a part of `keywords`.
struct BraceComplexity {
  BraceQuoting quoting;
  ComplexityPunctuation punctuation;
  std::size_t name;
  BraceKeywords keywords;
  std::span<const BraceKeyword> operators{};
  HandMatch (*directive)(const HandText&, std::size_t) = nullptr;
  std::span<const BraceKeyword> (*keywords_at)(const HandText&, std::size_t) = nullptr;
};

// The characters one of `words` starts with, by ASCII character.
constexpr std::array<bool, 128> brace_word_starts(std::span<const BraceKeyword> words) {
  std::array<bool, 128> starts{};
  for (const auto& [w, type] : words) starts[w.front()] = true;
  return starts;
}

// The characters an operator of `t` starts with, by ASCII character.
constexpr std::array<bool, 128> brace_operator_starts(const BraceComplexity& t) { return brace_word_starts(t.operators); }

// Whether a rule other than the lone character can start at each ASCII character, for a lexer
// without a name rule: most characters of a body (the rest of its names, digits, dots) start
// none, and are read at once.
template <class Forms>
constexpr std::array<bool, 128> brace_complexity_starts(const BraceComplexity& t) {
  std::array<bool, 128> starts = brace_operator_starts(t);
  for (const char32_t c : std::u32string_view(U"/ \t\n\r&|?(:;")) starts[c] = true;
  starts[Forms::string_quote] = true;
  starts[U'\''] = true;
  if (Forms::text_blocks) starts[U'"'] = true;
  if (t.directive != nullptr) starts[U'#'] = true;
  if (t.quoting.template_text != 0) starts[U'`'] = true;
  if (t.quoting.verbatim != 0) starts[U'@'] = true;
  for (const auto& [w, type] : t.keywords.words) starts[w.front()] = true;
  return starts;
}

template <class Forms, const BraceComplexity& T>
__attribute__((always_inline)) inline HandMatch brace_complexity_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  if constexpr (T.name == 0) {
    static constexpr std::array<bool, 128> kStarts = brace_complexity_starts<Forms>(T);
    if (c >= 128 || !kStarts[c]) return {T.punctuation.any, 1};
  }
  if (const HandMatch q = brace_quote_or_comment<Forms>(s, p, T.quoting); q.length != 0) return q;
  if constexpr (!T.operators.empty()) {
    static constexpr std::array<bool, 128> kOperatorStarts = brace_operator_starts(T);
    if (c < 128 && kOperatorStarts[c])
      for (const auto& [w, type] : T.operators)
        if (w.front() == c && s.starts(p, w)) return {type, w.size()};
  }
  if constexpr (T.directive != nullptr) {
    if (c == U'#') {
      if (const HandMatch d = T.directive(s, p); d.length != 0) return d;
      return {T.punctuation.any, 1};
    }
  }
  if (const HandMatch m = complexity_punctuation(s, p, T.punctuation); m.length != 0) return m;
  if constexpr (T.name == 0) {
    if constexpr (T.keywords_at != nullptr) return keyword_anywhere(s, p, T.keywords_at(s, p), T.punctuation.any);
    return keyword_anywhere(s, p, T.keywords.words, T.punctuation.any);
  } else {
    std::size_t n = 0;
    if constexpr (requires { Forms::complexity_name_start(U'a'); }) {
      if (Forms::complexity_name_start(c)) n = s.run(p, Forms::complexity_name_part);
    } else if (is_brace_word_start(c)) {
      n = s.run(p, is_brace_word_part);
    }
    if (n == 0) return {T.punctuation.any, 1};
    return {brace_keyword<Forms::folded>(s, p, n, T.keywords, T.name), n};
  }
}

// The single-character tokens of a scan lexer, by ASCII character; 0 where none.
using BracePunctuation = std::array<std::size_t, 128>;

constexpr BracePunctuation brace_punctuation(std::span<const std::pair<char32_t, std::size_t>> tokens) {
  BracePunctuation table{};
  for (const auto& [c, type] : tokens) table[c] = type;
  return table;
}
constexpr BracePunctuation brace_punctuation(std::initializer_list<std::pair<char32_t, std::size_t>> tokens) {
  return brace_punctuation(std::span<const std::pair<char32_t, std::size_t>>(tokens.begin(), tokens.size()));
}

// A function-scan grammar's token set: the literals of its parser rules come first, then the
// lexer's rules in order. Dotted names are one token, a name followed by a dotted run too, so a
// keyword is a keyword only when the longest name-or-dotted run at its start spells exactly
// that word. `brackets` is "[]" and `ellipsis` "..." (0 where the grammar has none; a '[' that
// starts no "[]" is read from `punctuation`), `dot_class` the ".class" a dot and name start.
// Where the grammar reads them:
//   `dot_starts_name` false: a '.' is a scoper (or an ellipsis) whatever follows it;
//   `operators`: tokens of more than one character read before the single ones, the first
//     that stands at a character (a longer one listed before its start);
//   `long_words`: words that run on past a name ("new()", "function*"), longer than the name
//     the rule of names reads there;
//   `own`: a rule of the language's own, tried first at `own_at` (length 0 where it reads
//     nothing there);
//   `keys`: keywords that, followed by blanks and a ':', are with them a token of another
//     type (a map key or named argument that spells a keyword).
struct BraceScan {
  BraceQuoting quoting;
  std::size_t blank, line_break;
  BracePunctuation punctuation;
  std::size_t brackets, ellipsis, scoped_name, scoper, dot_class, integer, id;
  BraceKeywords keywords;
  bool dot_starts_name = true;
  std::span<const BraceKeyword> operators{};
  std::span<const BraceKeyword> long_words{};
  char32_t own_at = 0;
  HandMatch (*own)(const HandText&, std::size_t) = nullptr;
  std::span<const BraceKeyword> keys{};
};

// The length of the ( "." name )+ run at `p` of the scan's names, or 0.
template <class Forms>
__attribute__((always_inline)) inline std::size_t brace_dotted_tail(const HandText& s, std::size_t p) {
  return brace_dotted_run<Forms::name_start, Forms::name_part>(s, p);
}

// Whether no rule of `t` before the names starts with an ASCII letter, so that a letter starts
// a name (or keyword) at once.
constexpr bool brace_letters_start_names(const BraceScan& t) {
  const auto letter = [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); };
  for (const auto& [w, type] : t.operators)
    if (letter(w.front())) return false;
  for (char32_t c = 0; c < 128; ++c)
    if (letter(c) && t.punctuation[c] != 0) return false;
  return !letter(t.own_at);
}

// A name, a dotted run of names, a long word or a keyword at `p`, a name's start.
template <class Forms, const BraceScan& T>
__attribute__((always_inline)) inline HandMatch brace_scan_name(const HandText& s, std::size_t p, char32_t c) {
  const std::size_t n = s.run(p, Forms::name_part);
  if (const std::size_t tail = brace_dotted_tail<Forms>(s, p + n)) return {T.scoped_name, n + tail};
  if constexpr (!T.long_words.empty()) {
    for (const auto& [w, type] : T.long_words)
      if (w.size() > n && w.front() == c && s.starts(p, w)) return {type, w.size()};
  }
  if constexpr (!T.keys.empty()) {
    for (const auto& [w, type] : T.keys)
      if (w.size() == n && w.front() == c && s.starts(p, w)) {
        std::size_t i = p + n;
        while (s.at(i) == U' ' || s.at(i) == U'\t') ++i;
        if (s.at(i) == U':') return {type, i + 1 - p};
      }
  }
  return {brace_keyword<Forms::folded>(s, p, n, T.keywords, T.id), n};
}

// The length of the number at `p` (a digit): its digits, or where the language's forms say what
// else a number spells (`number_part`: '0x1f', '1e5', '10n'), every character of that.
template <class Forms>
__attribute__((always_inline)) inline std::size_t brace_number_length(const HandText& s, std::size_t p) {
  if constexpr (requires(char32_t c) { Forms::number_part(c); }) {
    return s.run(p, Forms::number_part);
  } else {
    return s.run(p, is_ascii_digit);
  }
}

template <class Forms, const BraceScan& T>
__attribute__((always_inline)) inline HandMatch brace_scan_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  // Mostly names.
  if constexpr (brace_letters_start_names(T)) {
    if (is_ascii_letter(c)) return brace_scan_name<Forms, T>(s, p, c);
  }
  switch (c) {
    case U'\'':
    case U'"':
    case U'/':
    case U'`':
      if (const HandMatch q = brace_quote_or_comment<Forms>(s, p, T.quoting); q.length != 0) return q;
      break;
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r':
      return blank_or_line_break(s, p, T.blank, T.line_break, T.quoting.any, true);
    case U'[':
      if (T.brackets != 0 && s.at(p + 1) == U']') return {T.brackets, 2};
      break;
    case U'.': {
      if (T.ellipsis != 0 && s.starts(p, U"...")) return {T.ellipsis, 3};
      // ".a.b" is one dotted name; ".a" alone is a dot and a name, unless it starts ".class".
      if (T.dot_starts_name && Forms::name_start(s.at(p + 1))) {
        const std::size_t name = 1 + s.run(p + 1, Forms::name_part);
        if (const std::size_t tail = brace_dotted_tail<Forms>(s, p + name)) return {T.scoped_name, name + tail};
        if (T.dot_class != 0 && (Forms::folded ? starts_folded(s, p, U".class") : s.starts(p, U".class")))
          return {T.dot_class, 6};
      }
      return {T.scoper, 1};
    }
    default:
      break;
  }
  if constexpr (brace_escapes<Forms>()) {
    if (c == U'\\')
      if (const HandMatch q = brace_quote_or_comment<Forms>(s, p, T.quoting); q.length != 0) return q;
  }
  if constexpr (T.own != nullptr) {
    if (c == T.own_at)
      if (const HandMatch m = T.own(s, p); m.length != 0) return m;
  }
  if constexpr (!T.operators.empty()) {
    static constexpr std::array<bool, 128> kOperatorStarts = brace_word_starts(T.operators);
    if (c < 128 && kOperatorStarts[c])
      for (const auto& [w, type] : T.operators)
        if (w.front() == c && s.starts(p, w)) return {type, w.size()};
  }
  if (c < 128 && T.punctuation[c] != 0) return {T.punctuation[c], 1};
  if (is_ascii_digit(c)) return {T.integer, brace_number_length<Forms>(s, p)};
  if (!Forms::name_start(c)) return {T.quoting.any, 1};
  return brace_scan_name<Forms, T>(s, p, c);
}

// An assertion grammar's lexer: its assertion starts wherever their letters stand, the
// semicolon, literals, quoted characters, comments and (where the quoting has them) verbatim
// strings; every other character is a token of its own. Where `line_breaks_kept`, a line
// break is a token (a statement ends at its own), else skipped.
struct BraceAssertions {
  BraceQuoting quoting;
  std::size_t blank, line_break, semicolon;
  std::span<const BraceKeyword> starts;
  bool line_breaks_kept = false;
};

template <class Forms, const BraceAssertions& T>
__attribute__((always_inline)) inline HandMatch brace_assertion_token(const HandText& s, std::size_t p) {
  const char32_t c = s.at(p);
  switch (c) {
    case U'\'':
    case U'"':
    case U'@':
    case U'/':
      if (const HandMatch q = brace_quote_or_comment<Forms>(s, p, T.quoting); q.length != 0) return q;
      return {T.quoting.any, 1};
    case U' ':
    case U'\t':
    case U'\n':
    case U'\r': {
      if constexpr (T.line_breaks_kept) {
        const HandMatch m = blank_or_line_break(s, p, T.blank, T.line_break, T.quoting.any, true);
        return m.type == T.line_break ? HandMatch{T.line_break, m.length} : m;
      }
      return blank_or_line_break(s, p, T.blank, T.line_break, T.quoting.any, true);
    }
    case U';':
      return {T.semicolon, 1};
    default:
      break;
  }
  const char32_t lower = Forms::folded ? ascii_lower(c) : c;
  for (const auto& [w, type] : T.starts)
    if (w.front() == lower && (Forms::folded ? starts_folded(s, p, w) : s.starts(p, w))) return {type, w.size()};
  return {T.quoting.any, 1};
}

}  // namespace hotspots_lumora::languages
