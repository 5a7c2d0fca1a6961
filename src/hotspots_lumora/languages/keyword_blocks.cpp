#include "hotspots_lumora/languages/keyword_blocks.hpp"

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <utility>

namespace hotspots_lumora::languages {

namespace {

bool is_one_of(std::u32string_view token, const std::vector<std::string>& words) {
  for (const auto& w : words) {
    if (w.size() == token.size() && std::equal(w.begin(), w.end(), token.begin(), [](char a, char32_t b) {
          return static_cast<char32_t>(static_cast<unsigned char>(a)) == b;
        })) {
      return true;
    }
  }
  return false;
}

bool among(char32_t c, const std::string& set) { return c < 128 && set.find(static_cast<char>(c)) != std::string::npos; }

bool is_word_char(char32_t c) {
  return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9') || c == U'_';
}

bool is_blank(char32_t c) { return c == U' ' || c == U'\t'; }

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

// Whether the statement holding the token at `start` (from its line start or ";", over the
// lines that go on from the one before) begins with one of `words`.
bool statement_begins_with(std::u32string_view chars, std::size_t start, const std::vector<std::string>& words) {
  std::size_t from = start;
  for (;;) {
    while (from > 0 && chars[from - 1] != U'\n' && chars[from - 1] != U';') --from;
    if (from == 0 || chars[from - 1] != U'\n' || !continues_on_next_line(chars, from - 1)) break;
    --from;
  }
  while (from < start && is_blank(chars[from])) ++from;
  std::size_t end = from;
  while (end < start && is_word_char(chars[end])) ++end;
  return end > from && end < start && is_one_of(chars.substr(from, end - from), words);
}

// Whether the definition whose word ends before `i` is of one line: its name (a run of
// characters up to a blank or "("), its parameters in parentheses, then "=" that is no
// operator's ("==", "=~", "=>").
bool one_line_definition(std::u32string_view chars, std::size_t i) {
  const std::size_t n = chars.size();
  while (i < n && is_blank(chars[i])) ++i;
  while (i < n && !is_blank(chars[i]) && chars[i] != U'(' && chars[i] != U'\n' && chars[i] != U';') ++i;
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

struct Table {
  std::mutex mutex;
  std::vector<std::pair<std::string, std::shared_ptr<const KeywordBlocks>>> rows;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

KeywordBlocks::KeywordBlocks(KeywordBlockWords words) : words_(std::move(words)) {
  for (const auto* list : {&words_.openers, &words_.line_openers, &words_.closers, &words_.loop_openers,
                            &words_.definition_openers}) {
    for (const auto& w : *list) {
      longest_ = std::max(longest_, w.size());
      if (!w.empty()) first_[static_cast<unsigned char>(w[0]) & 0x7F] = true;
    }
  }
}

bool KeywordBlocks::previous_word_defines(std::u32string_view chars, std::size_t end) const {
  if (words_.definition_openers.empty() || end == 0 || !is_blank(chars[end])) return false;
  std::size_t from = end;
  while (from > 0 && is_word_char(chars[from - 1])) --from;
  if (from == end || (from > 0 && among(chars[from - 1], words_.not_after))) return false;
  return is_one_of(chars.substr(from, end - from), words_.definition_openers);
}

bool KeywordBlocks::is_verbatim_quote(std::u32string_view chars, std::size_t start, std::size_t stop) const {
  const std::string& quote = words_.verbatim_quote;
  return !quote.empty() && stop >= start && stop < chars.size() && stop - start + 1 == quote.size() &&
         std::equal(quote.begin(), quote.end(), chars.begin() + static_cast<std::ptrdiff_t>(start),
                    [](char a, char32_t b) { return static_cast<char32_t>(static_cast<unsigned char>(a)) == b; });
}

int KeywordBlocks::effect(std::u32string_view chars, std::size_t start, std::size_t stop) const {
  const std::size_t length = stop - start + 1;
  // Most tokens end here: too long, or a first letter no word has.
  if (length > longest_ || chars[start] >= 128 || !first_[chars[start]]) return 0;
  const std::u32string_view token = chars.substr(start, length);
  const bool closes = is_one_of(token, words_.closers);
  const bool defines = !closes && is_one_of(token, words_.definition_openers);
  const bool opens = !closes && !defines && is_one_of(token, words_.openers);
  const bool opens_line =
      !closes && !defines && !opens && (is_one_of(token, words_.line_openers) || is_one_of(token, words_.loop_openers));
  if (!closes && !opens && !opens_line && !defines) return 0;
  std::size_t before = start;
  while (before > 0 && (chars[before - 1] == U' ' || chars[before - 1] == U'\t')) --before;
  const char32_t previous = before > 0 ? chars[before - 1] : U'\n';
  const char32_t next = stop + 1 < chars.size() ? chars[stop + 1] : U'\n';
  if (among(previous, words_.not_after) || among(next, words_.not_before)) return 0;
  // The word after a definition's is the method's name (def module, def end).
  if (previous_word_defines(chars, before)) return 0;
  if (closes) return -1;
  if (opens_line && previous != U'\n' && previous != U'\r' && previous != U';') {
    // "x = if a", not the setter's symbol of "remove_method :x= if y" nor "a == b if c".
    const bool after_sign = among(previous, words_.line_openers_after) &&
                            (previous != U'=' || (before >= 2 && is_blank(chars[before - 2])));
    if (!after_sign) return 0;
  }
  if (defines && one_line_definition(chars, stop + 1)) return 0;
  if (opens && !words_.loop_openers.empty() && token.size() == words_.shared_word.size() &&
      is_one_of(token, {words_.shared_word}) && statement_begins_with(chars, start, words_.loop_openers)) {
    return 0;
  }
  return 1;
}

KeywordBlocksRegistration::KeywordBlocksRegistration(std::vector<std::string> grammar_files, KeywordBlockWords words) {
  auto blocks = std::make_shared<const KeywordBlocks>(std::move(words));
  auto& t = table();
  std::lock_guard guard(t.mutex);
  for (auto& file : grammar_files) t.rows.emplace_back(std::move(file), blocks);
}

const KeywordBlocks* keyword_blocks_for(std::string_view grammar_file) {
  auto& t = table();
  std::lock_guard guard(t.mutex);
  for (const auto& [file, blocks] : t.rows) {
    if (file == grammar_file) return blocks.get();
  }
  return nullptr;
}

}  // namespace hotspots_lumora::languages
