#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

namespace hotspots_lumora::languages {

namespace {

char32_t folded(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

bool same_word(std::u32string_view token, std::string_view word, bool any_case) {
  return word.size() == token.size() && std::equal(word.begin(), word.end(), token.begin(), [any_case](char a, char32_t b) {
           const char32_t w = static_cast<unsigned char>(a);
           return any_case ? folded(w) == folded(b) : w == b;
         });
}

bool is_one_of(std::u32string_view token, const std::vector<std::string>& words, bool any_case = false) {
  return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return same_word(token, w, any_case); });
}

bool among(char32_t c, const std::string& set) { return c < 128 && set.find(static_cast<char>(c)) != std::string::npos; }

bool is_word_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

// A token's first word: where the closers are phrases ("End If"), the lexer may make one token
// of a phrase that begins with a word ("Do While", "Loop Until").
std::u32string_view first_word(std::u32string_view token) {
  const auto blank = std::find_if(token.begin(), token.end(), is_blank);
  return token.substr(0, static_cast<std::size_t>(blank - token.begin()));
}

// Whether the line that ends before `end` (its line end) goes on on the next line: it ends
// in "and", "or", "||", "&&", "," or "\\" (a condition over lines: "until a or\n b do").
bool continues_on_next_line(std::u32string_view chars, std::size_t end) {
  std::size_t i = end;
  if (i > 0 && chars[i - 1] == U'\r') --i;
  while (i > 0 && is_blank(chars[i - 1])) --i;
  const auto ends_with = [&](std::u32string_view w) {
    return i >= w.size() && chars.substr(i - w.size(), w.size()) == w &&
           (w.size() == 1 || !std::isalpha(static_cast<int>(w[0])) || i == w.size() ||
            !is_word_char(chars[i - w.size() - 1]));
  };
  return ends_with(U"||") || ends_with(U"&&") || ends_with(U",") || ends_with(U"\\") || ends_with(U"and") ||
         ends_with(U"or");
}

// Whether `c` ends a line: a line feed, or where `lone_cr`, a carriage return too (a reading
// of a "\r\n" line then stops at its "\r", which no check takes for code).
bool line_break(char32_t c, bool lone_cr) { return c == U'\n' || (lone_cr && c == U'\r'); }

// Where the statement holding the token at `start` begins: its line start or ";", over the
// lines that go on from the one before.
std::size_t statement_start(std::u32string_view chars, std::size_t start, bool lone_cr) {
  std::size_t from = start;
  for (;;) {
    while (from > 0 && !line_break(chars[from - 1], lone_cr) && chars[from - 1] != U';') --from;
    if (from == 0 || !line_break(chars[from - 1], lone_cr) || !continues_on_next_line(chars, from - 1)) break;
    --from;
  }
  return from;
}

// Whether the character at `i` is a quote or quoted text, for a reading of a line that passes
// quoted text over: `quote` is the quote of the text open (0 for none), and an escaped
// character is passed with its backslash (`i` is then left on it).
bool quoted(std::u32string_view chars, std::size_t& i, char32_t& quote) {
  const char32_t c = chars[i];
  if (quote != 0) {
    if (c == U'\\') {
      ++i;
    } else if (c == quote) {
      quote = 0;
    }
    return true;
  }
  if (c != U'"' && c != U'\'') return false;
  quote = c;
  return true;
}

// Whether `word` stands as a word of its own from `i` on, before the statement ends (a line
// end, ";" or a comment); quoted text is passed over.
bool word_follows_on_statement(std::u32string_view chars, std::size_t i, std::string_view word, bool lone_cr) {
  if (word.empty()) return false;
  char32_t quote = 0;
  for (const std::size_t n = chars.size(); i < n && !line_break(chars[i], lone_cr); ++i) {
    if (quoted(chars, i, quote)) continue;
    const char32_t c = chars[i];
    if (c == U';' || c == U'#') return false;
    if (is_word_char(c) && (i == 0 || (!is_word_char(chars[i - 1]) && chars[i - 1] != U'.' && chars[i - 1] != U':'))) {
      std::size_t end = i;
      while (end < n && is_word_char(chars[end])) ++end;
      if (same_word(chars.substr(i, end - i), word, false)) return true;
      i = end - 1;
    }
  }
  return false;
}

// Whether the definition whose word ends before `i` is of one line: its name (a run of
// characters up to a blank or "("), its parameters in parentheses, then "=" that is no
// operator's ("==", "=~", "=>").
bool one_line_definition(std::u32string_view chars, std::size_t i, bool lone_cr) {
  const std::size_t n = chars.size();
  while (i < n && is_blank(chars[i])) ++i;
  while (i < n && !is_blank(chars[i]) && chars[i] != U'(' && !line_break(chars[i], lone_cr) && chars[i] != U';') ++i;
  if (i < n && chars[i] == U'(') {
    int depth = 0;
    for (; i < n; ++i) {
      if (chars[i] == U'(') ++depth;
      if (chars[i] == U')' && --depth == 0) break;
    }
    if (i < n) ++i;
  }
  while (i < n && is_blank(chars[i])) ++i;
  if (i >= n || chars[i] != U'=') return false;
  const char32_t next = i + 1 < n ? chars[i + 1] : U'\n';
  return next != U'=' && next != U'~' && next != U'>';
}

// A language's blocks, built from its words the first time a parse of one of its grammars asks.
struct LazyBlocks {
  std::function<KeywordBlockWords()> words;
  std::once_flag once;
  std::unique_ptr<const KeywordBlocks> blocks;
};

struct Table {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::shared_ptr<LazyBlocks>>> rows;
};

Table& table() {
  static auto* t = new Table();  // never destroyed, as the tables of registered_rows.hpp are not
  return *t;
}

}  // namespace

KeywordBlocks::KeywordBlocks(KeywordBlockWords words) : words_(std::move(words)) {
  for (const auto* list : {&words_.openers, &words_.line_openers, &words_.closers, &words_.loop_openers,
                            &words_.definition_openers, &words_.ended_line_openers}) {
    for (const auto& w : *list) {
      longest_ = std::max(longest_, w.size());
      if (w.empty()) continue;
      const char32_t c = static_cast<unsigned char>(w[0]) & 0x7F;
      first_[c] = true;
      if (words_.any_case) first_[folded(c)] = first_[c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c] = true;
    }
  }
  phrases_ = std::any_of(words_.closers.begin(), words_.closers.end(),
                         [](const std::string& w) { return w.find(' ') != std::string::npos; });
  for (const auto* list : {&words_.openers, &words_.line_openers, &words_.closers, &words_.loop_openers,
                            &words_.definition_openers, &words_.ended_line_openers}) {
    for (const auto& w : *list) {
      if (w.empty()) continue;
      // A token is matched by its first word where some closer is a phrase, else whole.
      const std::size_t n = phrases_ ? std::min(w.find(' '), w.size()) : w.size();
      if (n >= 64) continue;
      const char32_t c = static_cast<unsigned char>(w[0]) & 0x7F;
      for (const char32_t letter : {c, words_.any_case ? folded(c) : c,
                                    words_.any_case && c >= U'a' && c <= U'z' ? static_cast<char32_t>(c - U'a' + U'A') : c}) {
        lengths_[letter] |= std::uint64_t{1} << n;
      }
    }
  }
}

bool KeywordBlocks::is_one_of(std::u32string_view token, const std::vector<std::string>& words) const {
  return languages::is_one_of(token, words, words_.any_case);
}

bool KeywordBlocks::closes(std::u32string_view chars, std::size_t start, std::size_t stop) const {
  const std::u32string_view token = chars.substr(start, stop - start + 1);
  const std::u32string_view word = phrases_ ? first_word(token) : token;
  for (const std::string& closer : words_.closers) {
    // Every closer, word or phrase, is matched from the token's first character.
    if (closer.empty() || !same_word(token.substr(0, 1), std::string_view(closer).substr(0, 1), words_.any_case)) continue;
    const std::size_t space = closer.find(' ');
    if (space == std::string::npos) {
      if (same_word(word, closer, words_.any_case)) return true;
      continue;
    }
    // A phrase: its first word, blanks, then the rest, in one token or over the tokens after.
    const std::string_view first = std::string_view(closer).substr(0, space);
    const std::string_view rest = std::string_view(closer).substr(space + 1);
    const std::size_t first_end = start + first.size();
    if (first_end > stop + 1 || !same_word(chars.substr(start, first.size()), first, words_.any_case)) continue;
    if (first_end <= stop && !is_blank(chars[first_end])) continue;
    std::size_t i = first_end;
    while (i < chars.size() && is_blank(chars[i])) ++i;
    const std::size_t end = i + rest.size();
    if (end > chars.size() || !same_word(chars.substr(i, rest.size()), rest, words_.any_case)) continue;
    if (end < chars.size() && is_word_char(chars[end])) continue;
    if (stop + 1 == first_end || stop + 1 == end) return true;
  }
  return false;
}

bool KeywordBlocks::line_ends_in_word(std::u32string_view chars, std::size_t stop) const {
  // To the line's end or the comment after the line's code, passing over double-quoted text.
  std::size_t end = stop + 1;
  for (bool quoted = false; end < chars.size() && !line_break(chars[end], words_.lone_cr_ends_lines); ++end) {
    if (chars[end] == U'"') quoted = !quoted;
    if (!quoted && among(chars[end], words_.line_comment)) break;
  }
  while (end > stop + 1 && (is_blank(chars[end - 1]) || chars[end - 1] == U'\r')) --end;
  const std::string& word = words_.line_end_word;
  if (word.empty() || end < stop + 1 + word.size()) return false;
  const std::size_t from = end - word.size();
  return (from == stop + 1 || !is_word_char(chars[from - 1])) && same_word(chars.substr(from, word.size()), word, words_.any_case);
}

bool KeywordBlocks::previous_word_defines(std::u32string_view chars, std::size_t end) const {
  if (words_.definition_openers.empty() || end == 0 || !is_blank(chars[end])) return false;
  std::size_t from = end;
  while (from > 0 && is_word_char(chars[from - 1])) --from;
  if (from == end || (from > 0 && among(chars[from - 1], words_.not_after))) return false;
  return is_one_of(chars.substr(from, end - from), words_.definition_openers);
}

std::size_t KeywordBlocks::spelled_openers(std::string_view text, std::size_t enough) const {
  std::size_t found = 0;
  for (std::size_t i = 0; i < text.size() && found < enough; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 128 || !first_[c]) continue;
    const auto spelled_at = [&](const std::string& word) {
      return !word.empty() && i + word.size() <= text.size() &&
             std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(i), [&](char w, char t) {
               return words_.any_case ? folded(static_cast<unsigned char>(w)) == folded(static_cast<unsigned char>(t))
                                      : w == t;
             });
    };
    for (const auto* list : {&words_.openers, &words_.line_openers, &words_.loop_openers, &words_.definition_openers,
                              &words_.ended_line_openers}) {
      if (std::any_of(list->begin(), list->end(), spelled_at)) {
        ++found;
        break;
      }
    }
  }
  return found;
}

int KeywordBlocks::effect(std::u32string_view chars, std::size_t start, std::size_t stop) const {
  const std::size_t length = stop - start + 1;
  // Most tokens end here: too long, or a first letter no word has.
  if (length > longest_ || chars[start] >= 128 || !first_[chars[start]]) return 0;
  const std::u32string_view token = phrases_ ? first_word(chars.substr(start, length)) : chars.substr(start, length);
  // Nor one of a length no word of its first letter has (every match below is of a whole
  // word, or of a phrase's first word where closers are phrases).
  if (token.size() < 64 && (lengths_[chars[start]] >> token.size() & 1) == 0) return 0;
  const bool closes = this->closes(chars, start, stop);
  const bool defines = !closes && is_one_of(token, words_.definition_openers);
  const bool opens = !closes && !defines && is_one_of(token, words_.openers);
  const bool opens_ended_line = !closes && !defines && !opens && is_one_of(token, words_.ended_line_openers);
  const bool opens_line = !closes && !defines && !opens && !opens_ended_line &&
                          (is_one_of(token, words_.line_openers) || is_one_of(token, words_.loop_openers));
  if (!closes && !opens && !opens_line && !defines && !opens_ended_line) return 0;
  std::size_t before = start;
  while (before > 0 && (chars[before - 1] == U' ' || chars[before - 1] == U'\t')) --before;
  char32_t previous = before > 0 ? chars[before - 1] : U'\n';
  // Only after a line break of the text: the start of the text, which reads as one, has no
  // line before it to continue (and nothing before it to read).
  const bool lone_cr = words_.lone_cr_ends_lines;
  if (line_break(previous, lone_cr) && before > 0 && !words_.line_continuation.empty()) {
    // The character before the line break, past the "\r" of a "\r\n".
    const std::size_t line_end =
        previous == U'\n' && before >= 2 && chars[before - 2] == U'\r' ? before - 2 : before - 1;
    if (line_end > 0 && among(chars[line_end - 1], words_.line_continuation)) {
      // The two lines read as one: what stands before the continuation decides, as it would
      // on one line (`x = \` / `if a` opens, `raise E, "x" \` / `if y` is a modifier).
      std::size_t k = line_end - 1;
      while (k > 0 && is_blank(chars[k - 1])) --k;
      previous = chars[line_end - 1];
      if (k > 0 && !line_break(chars[k - 1], lone_cr)) {
        previous = chars[k - 1];
        before = k;
      }
    }
  }
  const char32_t next = stop + 1 < chars.size() ? chars[stop + 1] : U'\n';
  // A value after a key (`a: if c`), not a symbol (`:if`) nor a namespace's name (`A:: end`).
  const auto spaced_after = [&] {
    return before < start && among(previous, words_.spaced_openers_after) &&
           (before < 2 || chars[before - 2] != previous);
  };
  if ((among(previous, words_.not_after) && !spaced_after()) || among(next, words_.not_before)) return 0;
  // The word after a definition's is the method's name (def module, def end).
  if (previous_word_defines(chars, before)) return 0;
  if (closes) return -1;
  // Only at the very start of a line, so that each line's end is looked for once.
  if (opens_ended_line) return (previous == U'\n' || previous == U'\r') && line_ends_in_word(chars, stop) ? 1 : 0;
  if (opens_line && previous != U'\n' && previous != U'\r' && previous != U';') {
    // "x = if a", not the setter's symbol of "remove_method :x= if y" nor "a == b if c".
    const bool after_sign = spaced_after() || (among(previous, words_.line_openers_after) &&
                                             (previous != U'=' || (before >= 2 && is_blank(chars[before - 2]))));
    if (!after_sign && !is_one_of(token, words_.loop_openers_anywhere) &&
        !word_follows_on_statement(chars, stop + 1, words_.opening_word_after, lone_cr)) {
      return 0;
    }
  }
  if (defines && one_line_definition(chars, stop + 1, lone_cr)) return 0;
  if (opens && !words_.loop_openers.empty() && token.size() == words_.shared_word.size() &&
      is_one_of(token, {words_.shared_word}) && ends_loop_condition(chars, start)) {
    return 0;
  }
  return 1;
}

bool KeywordBlocks::ends_loop_condition(std::u32string_view chars, std::size_t start) const {
  // The last loop opener of the statement before the shared word, read forward so that quoted
  // text is passed over, unless a shared word follows it. Whether it opens a block is asked of
  // it alone: a line of many loops and shared words is read once for each shared word.
  std::size_t loop = std::u32string_view::npos;
  std::size_t loop_end = 0;
  char32_t quote = 0;
  for (std::size_t i = statement_start(chars, start, words_.lone_cr_ends_lines); i < start; ++i) {
    if (quoted(chars, i, quote)) continue;
    const char32_t c = chars[i];
    if (!is_word_char(c) || (i > 0 && is_word_char(chars[i - 1]))) continue;
    std::size_t end = i;
    while (end < start && is_word_char(chars[end])) ++end;
    const std::u32string_view word = chars.substr(i, end - i);
    if (same_word(word, words_.shared_word, words_.any_case)) {
      loop = std::u32string_view::npos;
    } else if (is_one_of(word, words_.loop_openers)) {
      loop = i;
      loop_end = end;
    }
    i = end - 1;
  }
  return loop != std::u32string_view::npos && effect(chars, loop, loop_end - 1) > 0;
}

KeywordBlocksRegistration::KeywordBlocksRegistration(std::vector<std::string> grammar_files,
                                                     std::function<KeywordBlockWords()> words) {
  auto blocks = std::make_shared<LazyBlocks>();
  blocks->words = std::move(words);
  auto& t = table();
  std::lock_guard guard(t.mutex);
  for (auto& file : grammar_files) t.rows.emplace_back(std::move(file), blocks);
}

const KeywordBlocks* keyword_blocks_for(std::string_view grammar_file) {
  LazyBlocks* found = nullptr;
  {
    auto& t = table();
    std::lock_guard guard(t.mutex);
    for (const auto& [file, blocks] : t.rows) {
      if (file == grammar_file) found = blocks.get();
    }
  }
  if (found == nullptr) return nullptr;
  std::call_once(found->once, [&] { found->blocks = std::make_unique<const KeywordBlocks>(found->words()); });
  return found->blocks.get();
}

}  // namespace hotspots_lumora::languages
