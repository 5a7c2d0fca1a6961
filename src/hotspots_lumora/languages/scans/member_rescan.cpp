#include "hotspots_lumora/languages/scans/member_rescan.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"

namespace hotspots_lumora::languages {

namespace {

// Where each line of `text` starts (the first at 0).
std::vector<std::size_t> line_starts(std::string_view text) {
  std::vector<std::size_t> starts{0};
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* at = begin; at < end;) {
    const void* nl = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
    if (nl == nullptr) break;
    at = static_cast<const char*>(nl) + 1;
    starts.push_back(static_cast<std::size_t>(at - begin));
  }
  return starts;
}

// The 1-based line holding `offset`.
std::size_t line_of(const std::vector<std::size_t>& starts, std::size_t offset) {
  return static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin());
}

// The characters of `text` as the lexer counts them (a lenient decoding's).
std::size_t characters_in(std::string_view text) {
  return ascii_only(text) ? text.size() : decode_utf8_lenient(text).size();
}

bool blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r'; });
}

long newlines(std::string_view text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

// The name the function read alone carries: a method of a nested type read alone keeps only
// the names the type itself gives it.
bool same_name(const std::string& old_name, const std::string& alone) {
  if (old_name == alone) return true;
  return old_name.size() > alone.size() && old_name.compare(old_name.size() - alone.size(), alone.size(), alone) == 0 &&
         old_name[old_name.size() - alone.size() - 1] == '.';
}

// The tokens of `tokens` that start in [begin, end), each moved back by `begin`; nothing when
// the first does not start at `begin` or the last does not end at `end` (a token running in
// or out across either end).
std::optional<std::vector<RescanToken>> tokens_spanning(const std::vector<RescanToken>& tokens, std::size_t begin,
                                                       std::size_t end) {
  const auto first = std::lower_bound(tokens.begin(), tokens.end(), begin,
                                      [](const RescanToken& t, std::size_t at) { return t.start < at; });
  if (first != tokens.begin() && std::prev(first)->stop >= begin) return std::nullopt;
  if (first == tokens.end() || first->start != begin) return std::nullopt;
  std::vector<RescanToken> out;
  for (auto it = first; it != tokens.end() && it->start < end; ++it) {
    RescanToken t = *it;
    t.start -= begin;
    t.stop -= begin;
    out.push_back(t);
  }
  if (out.back().stop + 1 != end - begin) return std::nullopt;
  return out;
}

// Where the edited function lies: its first character, its end (exclusive) in the old and
// the new text, all bytes, and the edit's first byte (after the function's start).
struct EditedSpan {
  std::size_t fn_start = 0;
  std::size_t old_fn_end = 0;
  std::size_t new_fn_end = 0;
  std::size_t edit_start = 0;
};

// A text by its characters: its bytes where each is one character, else decoded.
struct Characters {
  explicit Characters(std::string_view text)
      : bytes(text), one_byte(ascii_only(text)), decoded(one_byte ? std::u32string() : decode_utf8_lenient(text)) {}
  std::size_t size() const { return one_byte ? bytes.size() : decoded.size(); }
  char32_t operator[](std::size_t i) const { return one_byte ? static_cast<unsigned char>(bytes[i]) : decoded[i]; }
  // Characters [from, from + length) as UTF-8, as the parse's input gives them.
  void append_to(std::string& out, std::size_t from, std::size_t length) const {
    if (one_byte) {
      out.append(bytes.substr(from, length));
    } else {
      out += antlrcpp::utf32_to_utf8(decoded.substr(from, length));
    }
  }

  std::string_view bytes;
  bool one_byte;
  std::u32string decoded;
};

// The index of the token of `tokens` that starts at character `at`, else none.
std::optional<std::size_t> token_at(const std::vector<RescanToken>& tokens, std::size_t at) {
  const auto it = std::lower_bound(tokens.begin(), tokens.end(), at,
                                   [](const RescanToken& t, std::size_t a) { return t.start < a; });
  if (it == tokens.end() || it->start != at) return std::nullopt;
  return static_cast<std::size_t>(it - tokens.begin());
}

bool is_brace(const RescanToken& t, std::size_t type) { return t.type == type && t.channel == 0 && t.stop == t.start; }

// Whether tokens [from, to) hold their brackets nested: each closer closes the innermost
// opener, of its kind, and none is left open. Such tokens leave the pairing of every bracket
// around them as it was, so a text whose brackets all paired still has them all paired (and
// reaches the parse token for token) with them in place of others that were nested too. A
// longer token that ends in an opener (a run of signs such as "${" opens) is taken as not
// nested. `char_at` gives a character by its index in the text.
template <class CharAt>
bool brackets_nested(const std::vector<RescanToken>& tokens, std::size_t from, std::size_t to, const CharAt& char_at) {
  std::string open;  // the kinds open, the innermost last
  for (std::size_t i = from; i < to; ++i) {
    const RescanToken& t = tokens[i];
    if (t.channel != 0) continue;
    const char32_t last = char_at(t.stop);
    const bool opener = last == U'{' || last == U'(' || last == U'[';
    if (t.stop != t.start) {
      if (opener) return false;
      continue;
    }
    if (opener) {
      open.push_back(static_cast<char>(last));
      continue;
    }
    const char wanted = last == U'}' ? '{' : last == U')' ? '(' : last == U']' ? '[' : '\0';
    if (wanted == '\0') continue;
    if (open.empty() || open.back() != wanted) return false;
    open.pop_back();
  }
  return open.empty();
}

// The edited function as the reading finds it in the new text, told by the tokens alone: the
// edit lies strictly inside the braces that close the function (its body, or a passed block's
// inside), and in the new text those braces still stand as tokens around brackets nested as
// the old ones were. The lexer reads forward: with a token starting at the opener in both texts, the
// tokens before it are the old ones, and with one ending at the closer, those after it too; so
// the text differs only by the body, which the reading takes as it comes. Nothing where that
// cannot be told so, or where the function's new lines would make it another member.
std::optional<ParsedFunction> read_from_braces(const MemberRescan& rescan, std::string_view old_text,
                                               std::string_view new_text, const ParsedFunction& edited,
                                               std::size_t characters_before, const EditedSpan& span, int end_line,
                                               int end_column) {
  if (!rescan.braced_bodies || edited.embedded_code) return std::nullopt;
  const bool block = edited.name == kPassedBlock;
  if (!block && rescan.stays_a_function && !rescan.stays_a_function(edited, end_line)) return std::nullopt;
  const auto [open, close] = *rescan.braced_bodies;
  const std::string_view old_fn = old_text.substr(span.fn_start, span.old_fn_end - span.fn_start);
  const std::string_view new_fn = new_text.substr(span.fn_start, span.new_fn_end - span.fn_start);
  const Characters old_chars(old_fn);
  const Characters new_chars(new_fn);
  const std::size_t old_end = characters_before + old_chars.size();
  const std::size_t new_end = characters_before + new_chars.size();
  // Characters by their index in the whole text.
  const auto old_char = [&](std::size_t at) { return old_chars[at - characters_before]; };
  const auto new_char = [&](std::size_t at) { return new_chars[at - characters_before]; };
  const std::size_t edit_from =
      characters_before + characters_in(new_text.substr(span.fn_start, span.edit_start - span.fn_start));

  // The opener the old closer pairs with, and the edit after it.
  const RescanTokens old_lexed = rescan.lex(old_text);
  const std::vector<RescanToken>& old_tokens = *old_lexed;
  const auto old_close = token_at(old_tokens, old_end - 1);
  if (!old_close || !is_brace(old_tokens[*old_close], close)) return std::nullopt;
  std::optional<std::size_t> old_open;
  long depth = 0;
  for (std::size_t i = *old_close + 1; i-- > 0 && old_tokens[i].start >= characters_before;) {
    const RescanToken& t = old_tokens[i];
    if (t.channel != 0) continue;
    if (t.type == close) ++depth;
    if (t.type == open && --depth == 0) {
      old_open = i;
      break;
    }
  }
  if (!old_open || !is_brace(old_tokens[*old_open], open)) return std::nullopt;
  const std::size_t open_at = old_tokens[*old_open].start;
  if (edit_from <= open_at || !brackets_nested(old_tokens, *old_open + 1, *old_close, old_char)) return std::nullopt;

  // The same opener in the new text, paired with the closer where the function now ends.
  const RescanTokens new_lexed = rescan.lex(new_text);
  const std::vector<RescanToken>& new_tokens = *new_lexed;
  const auto new_open = token_at(new_tokens, open_at);
  if (!new_open || !is_brace(new_tokens[*new_open], open)) return std::nullopt;
  std::string body;
  const auto append = [&](const RescanToken& t) {
    new_chars.append_to(body, t.start - characters_before, t.stop + 1 - t.start);
  };
  depth = 0;
  std::size_t i = *new_open + 1;
  for (; i < new_tokens.size() && new_tokens[i].start < new_end - 1; ++i) {
    const RescanToken& t = new_tokens[i];
    if (t.channel != 0) continue;
    if (t.type == open) ++depth;
    if (t.type == close && --depth < 0) return std::nullopt;
    if (!block) append(t);
  }
  if (depth != 0 || i == new_tokens.size() || new_tokens[i].start != new_end - 1 || !is_brace(new_tokens[i], close) ||
      !brackets_nested(new_tokens, *new_open + 1, i, new_char))
    return std::nullopt;

  ParsedFunction fn = edited;
  fn.end_line = end_line;
  fn.end_column = end_column;
  if (!block) {
    body.erase(std::remove(body.begin(), body.end(), '\n'), body.end());
    fn.body = std::move(body);
  }
  return fn;
}

// The edited function read alone, on its lines and columns in a type of its own, where that
// reading gives it its old start, name and kind, ends it where the edit moved its end, and
// its tokens read alone are those of the whole text.
std::optional<ParsedFunction> read_alone(const MemberRescan& rescan, const FastScan& scan, std::string_view new_text,
                                         const ParsedFunction& edited, std::size_t characters_before,
                                         const EditedSpan& span, std::size_t start_line_at, int end_line,
                                         int end_column) {
  const std::size_t fn_start = span.fn_start;
  const std::size_t new_fn_end = span.new_fn_end;
  // The opener on the first line, the lines after it empty up to the function's, and that line
  // blank up to the function. The text before the function is not kept blanked at its length,
  // which the lexer would read through character by character.
  const std::size_t indent = fn_start - start_line_at;
  std::string alone;
  alone.reserve(rescan.opener.size() + static_cast<std::size_t>(edited.start_line) + indent + (new_fn_end - fn_start) +
                rescan.closer.size());
  alone += rescan.opener;
  alone.append(static_cast<std::size_t>(edited.start_line - 1), '\n');
  alone.append(indent, ' ');
  const std::size_t alone_fn_start = alone.size();
  alone += new_text.substr(fn_start, new_fn_end - fn_start);
  alone += rescan.closer;

  const std::optional<ParsedFunctions> read = scan(alone);
  if (!read || read->size() != 1) return std::nullopt;
  ParsedFunction fn = read->front();
  if (fn.start_line != edited.start_line || fn.start_column != edited.start_column || fn.end_line != end_line ||
      fn.end_column != end_column || !same_name(edited.name, fn.name) || fn.test_code != edited.test_code ||
      fn.overridden_function != edited.overridden_function || fn.function_type != edited.function_type ||
      fn.embedded_code != edited.embedded_code)
    return std::nullopt;
  // The function's tokens, read alone and in the whole text, are the same and begin and end
  // where it does: no comment or quote runs across either end, so what the whole text holds
  // before and after it is read as before.
  const std::size_t characters = characters_in(new_text.substr(fn_start, new_fn_end - fn_start));
  const auto in_whole = tokens_spanning(*rescan.lex(new_text), characters_before, characters_before + characters);
  const auto read_alone = tokens_spanning(*rescan.lex(alone), alone_fn_start, alone_fn_start + characters);
  if (!in_whole || !read_alone || *in_whole != *read_alone) return std::nullopt;
  fn.name = edited.name;
  // The arguments read alone are the whole file's only where the function has its lines to itself.
  const std::size_t new_end_line_end = std::min(new_text.find('\n', new_fn_end), new_text.size());
  if (!blank(new_text.substr(start_line_at, fn_start - start_line_at)) ||
      !blank(new_text.substr(new_fn_end, new_end_line_end - new_fn_end)))
    fn.scanned_arguments = nullptr;
  return fn;
}

// The last sure reading of each key, the keys read last first.
class LastReadings {
 public:
  // The reading's functions and then its blocks in one list (`reading.blocks` is left empty):
  // the splice takes both as members, and the next edit then copies nothing more.
  struct Kept {
    std::string text;
    Reading reading;
    std::size_t functions = 0;
  };

  std::shared_ptr<const Kept> find(const std::string& key) {
    const std::lock_guard lock(mutex_);
    for (const auto& [k, kept] : kept_) {
      if (k == key) return kept;
    }
    return nullptr;
  }

  void keep(const std::string& key, std::string_view text, const Reading& reading) {
    std::shared_ptr<const Kept> kept;
    if (text.size() <= kLargestKept) {
      Kept k{std::string(text), {reading.functions, reading.fields, reading.sure, {}}, reading.functions.size()};
      k.reading.functions.insert(k.reading.functions.end(), reading.blocks.begin(), reading.blocks.end());
      kept = std::make_shared<const Kept>(std::move(k));
    }
    const std::lock_guard lock(mutex_);
    kept_.remove_if([&](const auto& entry) { return entry.first == key; });
    if (kept == nullptr) return;
    kept_.emplace_front(key, std::move(kept));
    if (kept_.size() > kKeys) kept_.pop_back();
  }

  void forget(const std::string& key) {
    const std::lock_guard lock(mutex_);
    kept_.remove_if([&](const auto& entry) { return entry.first == key; });
  }

 private:
  static constexpr std::size_t kKeys = 32;
  static constexpr std::size_t kLargestKept = 8u << 20;
  std::mutex mutex_;
  std::list<std::pair<std::string, std::shared_ptr<const Kept>>> kept_;
};

LastReadings& last_readings() {
  static LastReadings readings;
  return readings;
}

}  // namespace

std::size_t common_start(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a.data() + i, 8);
      std::memcpy(&y, b.data() + i, 8);
      if (x != y) return i + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
    }
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

std::size_t common_end(std::string_view a, std::string_view b, std::size_t limit) {
  const std::size_t n = std::min({a.size(), b.size(), limit});
  const char* ae = a.data() + a.size();
  const char* be = b.data() + b.size();
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, ae - i - 8, 8);
      std::memcpy(&y, be - i - 8, 8);
      if (x != y) return i + static_cast<std::size_t>(std::countl_zero(x ^ y) / 8);
    }
  }
  while (i < n && ae[-1 - static_cast<long>(i)] == be[-1 - static_cast<long>(i)]) ++i;
  return i;
}

bool ascii_only(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t high = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    high |= word;
  }
  for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
  return (high & 0x8080808080808080u) == 0;
}

RescanTokens remembered_tokens(RescanLex lex, std::string_view text, RescanRelex relex) {
  constexpr std::size_t kLargestRemembered = 1u << 20;
  struct Lexed {
    RescanLex lex = nullptr;
    std::string text;
    std::shared_ptr<const RescanLexing> lexing;
    std::uint64_t used = 0;  // when it was last lexed or found: the least recent is replaced
  };
  // One edit lexes the whole text and each part a reading reads alone (the function scan's
  // function, the cohesion parse's function or block): each next edit's texts are lexed from them.
  thread_local Lexed remembered[4];
  thread_local std::uint64_t clock = 0;
  ++clock;
  for (Lexed& r : remembered) {
    if (r.lex == lex && r.text == text) {
      r.used = clock;
      return {r.lexing, &r.lexing->tokens};
    }
  }
  // The remembered text sharing the most of its start and end with `text`, where that is most of it.
  const Lexed* base = nullptr;
  std::size_t base_shared = text.size() / 2;
  if (relex != nullptr) {
    for (const Lexed& r : remembered) {
      if (r.lex != lex) continue;
      const std::size_t start = common_start(text, r.text);
      const std::size_t end = common_end(text, r.text, std::min(r.text.size(), text.size()) - start);
      if (start + end > base_shared) {
        base = &r;
        base_shared = start + end;
      }
    }
  }
  auto lexing = std::make_shared<const RescanLexing>(relex == nullptr  ? RescanLexing{lex(text), nullptr}
                                                     : base != nullptr ? relex(base->text, base->lexing.get(), text)
                                                                       : relex({}, nullptr, text));
  if (text.size() <= kLargestRemembered) {
    Lexed& slot = *std::min_element(std::begin(remembered), std::end(remembered),
                                    [](const Lexed& a, const Lexed& b) { return a.used < b.used; });
    slot.lex = lex;
    slot.text.assign(text);
    slot.lexing = lexing;
    slot.used = clock;
  }
  return {lexing, &lexing->tokens};
}

Reading read_with_rescan(const MemberRescan& rescan, const std::string& key, std::string_view text, const Read& read) {
  if (const auto last = last_readings().find(key); last != nullptr && last->reading.sure) {
    // Functions and passed blocks are spliced as one list, the blocks after the functions: a
    // block read alone is one block and nothing else, as a function alone is one function.
    const FastScan alone = [&](std::string_view member) -> std::optional<ParsedFunctions> {
      Reading r = read(member);
      if (!r.sure || !r.fields.empty()) return std::nullopt;
      r.functions.insert(r.functions.end(), std::make_move_iterator(r.blocks.begin()),
                         std::make_move_iterator(r.blocks.end()));
      return std::move(r.functions);
    };
    std::optional<ParsedFunctions> spliced;
    try {
      spliced = rescan_edited_member(rescan, alone, last->text, last->reading.functions, text);
    } catch (const ParseException&) {
      // The function alone is beyond what the parse reads (nesting too deep): the whole text says.
    }
    if (spliced) {
      const auto functions = static_cast<std::ptrdiff_t>(last->functions);
      Reading out{{}, last->reading.fields, true, {}};
      out.blocks.assign(std::make_move_iterator(spliced->begin() + functions),
                        std::make_move_iterator(spliced->end()));
      spliced->erase(spliced->begin() + functions, spliced->end());
      out.functions = std::move(*spliced);
      last_readings().keep(key, text, out);
      return out;
    }
  }
  Reading whole = read(text);
  if (whole.sure) {
    last_readings().keep(key, text, whole);
  } else {
    last_readings().forget(key);
  }
  return whole;
}

std::optional<ParsedFunctions> rescan_edited_member(const MemberRescan& rescan, const FastScan& scan,
                                                    std::string_view old_text, const ParsedFunctions& old_functions,
                                                    std::string_view new_text) {
  if (old_text == new_text || old_functions.empty()) return std::nullopt;
  // The edit: what lies between the longest common start and, after it, the longest common end.
  const std::size_t old_size = old_text.size();
  const std::size_t new_size = new_text.size();
  const std::size_t shorter = std::min(old_size, new_size);
  const std::size_t same_start = common_start(old_text, new_text);
  const std::size_t same_end = common_end(old_text, new_text, shorter - same_start);
  const std::size_t old_edit_end = old_size - same_end;
  const std::size_t new_edit_end = new_size - same_end;

  const std::vector<std::size_t> starts = line_starts(old_text);
  const auto first_edited_line = static_cast<int>(line_of(starts, same_start));
  const auto last_edited_line = static_cast<int>(line_of(starts, old_edit_end));
  std::size_t at = old_functions.size();
  for (std::size_t i = 0; i < old_functions.size(); ++i) {
    const ParsedFunction& fn = old_functions[i];
    if (fn.start_line <= first_edited_line && last_edited_line <= fn.end_line) {
      at = i;
      break;
    }
  }
  if (at == old_functions.size()) return std::nullopt;
  const ParsedFunction& edited = old_functions[at];
  for (std::size_t i = 0; i < old_functions.size(); ++i) {
    const ParsedFunction& other = old_functions[i];
    if (i != at && other.start_line <= edited.end_line && edited.start_line <= other.end_line) return std::nullopt;
  }
  if (!edited.start_column || !edited.end_column || *edited.start_column < 0 || *edited.end_column < 0 ||
      edited.start_line < 2 || static_cast<std::size_t>(edited.end_line) > starts.size())
    return std::nullopt;
  const std::size_t start_line_at = starts[edited.start_line - 1];
  const std::size_t old_end_line_at = starts[edited.end_line - 1];
  if (start_line_at + *edited.start_column > old_size || old_end_line_at + *edited.end_column > old_size)
    return std::nullopt;
  if (!ascii_only(old_text.substr(start_line_at, *edited.start_column)) ||
      !ascii_only(old_text.substr(old_end_line_at, *edited.end_column)))
    return std::nullopt;
  const std::size_t fn_start = start_line_at + *edited.start_column;
  const std::size_t old_fn_end = old_end_line_at + *edited.end_column;
  // Strictly inside: the function's first and last characters stay as they were.
  if (same_start <= fn_start || old_edit_end >= old_fn_end) return std::nullopt;
  const std::size_t new_fn_end = old_fn_end + new_size - old_size;
  const long moved = newlines(new_text.substr(same_start, new_edit_end - same_start)) -
                     newlines(old_text.substr(same_start, old_edit_end - same_start));
  const std::size_t new_end_line_at = [&] {
    const std::size_t nl = new_text.rfind('\n', new_fn_end == 0 ? 0 : new_fn_end - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
  }();
  if (!ascii_only(new_text.substr(new_end_line_at, new_fn_end - new_end_line_at))) return std::nullopt;
  const int end_line = edited.end_line + static_cast<int>(moved);
  const auto end_column = static_cast<int>(new_fn_end - new_end_line_at);
  if (!rescan.lex) return std::nullopt;
  const std::size_t characters_before = characters_in(new_text.substr(0, fn_start));

  const EditedSpan span{fn_start, old_fn_end, new_fn_end, same_start};
  std::optional<ParsedFunction> fn =
      read_from_braces(rescan, old_text, new_text, edited, characters_before, span, end_line, end_column);
  if (!fn) fn = read_alone(rescan, scan, new_text, edited, characters_before, span, start_line_at, end_line, end_column);
  if (!fn) return std::nullopt;

  ParsedFunctions out = old_functions;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i == at || out[i].start_line <= edited.end_line) continue;
    out[i].start_line += static_cast<int>(moved);
    out[i].end_line += static_cast<int>(moved);
    if (out[i].embedded_code) {
      for (auto& block : *out[i].embedded_code) {
        block.start_line += static_cast<int>(moved);
        block.end_line += static_cast<int>(moved);
      }
    }
  }
  out[at] = std::move(*fn);
  return out;
}

}  // namespace hotspots_lumora::languages
