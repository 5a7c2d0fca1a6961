#include "rpcwire/framing.hpp"

#include <errno.h>
#include <iconv.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "rpcwire/detail/executor.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/utf8.hpp"

namespace rpcwire {

// ---------------------------------------------------------------------------------------------
// ByteSource

bool ByteSource::fill() {
  if (eof_) return false;
  for (;;) {
    if (wake_fd_ >= 0) {
      pollfd fds[2] = {{fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
      int ready = ::poll(fds, 2, -1);
      if (ready < 0) {
        if (errno == EINTR) continue;
        eof_ = true;
        return false;
      }
      if (fds[1].revents != 0) {
        eof_ = true;
        return false;
      }
      if (fds[0].revents == 0) continue;
    }
    ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
  }
}

int ByteSource::next() {
  if (replaying()) return static_cast<unsigned char>(replay_[replay_pos_++]);
  if (pos_ == end_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[pos_++]);
}

void ByteSource::replay(std::string_view bytes) {
  std::string next(bytes);
  next.append(replay_, replay_pos_);
  replay_ = std::move(next);
  replay_pos_ = 0;
}

bool ByteSource::read_into(std::string& out, std::size_t n) {
  if (replaying()) {
    std::size_t take = std::min(n, replay_.size() - replay_pos_);
    out.append(replay_, replay_pos_, take);
    replay_pos_ += take;
    n -= take;
  }
  while (n > 0) {
    if (pos_ == end_ && !fill()) return false;
    std::size_t take = std::min(n, end_ - pos_);
    out.append(buffer_ + pos_, take);
    pos_ += take;
    n -= take;
  }
  return true;
}

bool ByteSource::skip(std::uint64_t n) {
  if (replaying()) {
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, replay_.size() - replay_pos_));
    replay_pos_ += take;
    n -= take;
  }
  while (n > 0) {
    if (pos_ == end_ && !fill()) return false;
    std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(n, end_ - pos_));
    pos_ += take;
    n -= take;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Headers

std::optional<std::string> read_header_line(ByteSource& in, bool* resynchronised) {
  std::string line;
  // Bytes of the line so far (carriage returns aside, kept or not) and how much of
  // kLengthHeader they end with. Its first letter occurs nowhere else in it, so a mismatch
  // restarts the match at that letter or at nothing.
  std::size_t seen = 0, matched = 0;
  for (;;) {
    int b = in.next();
    if (b < 0) return std::nullopt;
    if (b == '\n') return line;
    if (b == '\r') continue;
    const char c = static_cast<char>(b);
    ++seen;
    matched = c == kLengthHeader[matched] ? matched + 1 : (c == kLengthHeader[0] ? 1 : 0);
    if (matched == kLengthHeader.size()) {
      matched = 0;
      if (seen > kLengthHeader.size()) {
        line.assign(kLengthHeader);
        seen = kLengthHeader.size();
        if (resynchronised) *resynchronised = true;
        continue;
      }
    }
    if (line.size() < kMaxHeaderLine) line += c;
  }
}

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool is_blank(std::string_view line) {
  return std::all_of(line.begin(), line.end(), [](char c) { return is_space(c); });
}

// An optional sign, then decimal digits only. Nothing when it is no number or overflows.
std::optional<std::int64_t> parse_length(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  // Digits only: the conversion below would take a second sign ("--5" as 5).
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// Where the JSON object or array at the start of `bytes` (after blanks) ends; 0 when it does
// not start with one or does not end within `bytes`.
std::size_t end_of_first_value(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && is_space(bytes[i])) ++i;
  if (i == bytes.size() || (bytes[i] != '{' && bytes[i] != '[')) return 0;
  std::size_t depth = 0;
  bool in_string = false;
  for (; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (in_string) {
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return 0;
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;

std::uint64_t word_at(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, sizeof w);
  return w;
}

// The UTF-8 sequence at `in[i]`: its length when valid, else the length of its maximal
// invalid subpart (at least one byte), which becomes one U+FFFD.
struct Utf8Sequence {
  std::size_t length;
  bool valid;
};

Utf8Sequence utf8_sequence_at(std::string_view in, std::size_t i) {
  auto b = static_cast<unsigned char>(in[i]);
  if (b < 0x80) return {1, true};
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    if (b == 0xE0) lo = 0xA0;
    if (b == 0xED) hi = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    if (b == 0xF0) lo = 0x90;
    if (b == 0xF4) hi = 0x8F;
  } else {
    return {1, false};
  }
  std::size_t j = 1;
  for (; j < len && i + j < in.size(); ++j) {
    auto c = static_cast<unsigned char>(in[i + j]);
    if (c < (j == 1 ? lo : 0x80) || c > (j == 1 ? hi : 0xBF)) break;
  }
  return {j, j == len};
}

// Copies valid UTF-8 and replaces each maximal invalid subpart by U+FFFD.
std::string decode_utf8_lenient(std::string_view in) {
  std::size_t valid = 0;
  while (valid < in.size()) {
    // ASCII eight bytes at a time: most bodies are nothing else.
    while (valid + 8 <= in.size() && (word_at(in.data() + valid) & kHighs) == 0) valid += 8;
    if (valid == in.size()) break;
    auto seq = utf8_sequence_at(in, valid);
    if (!seq.valid) break;
    valid += seq.length;
  }
  if (valid == in.size()) return std::string(in);
  std::string out;
  out.reserve(in.size() + 16);
  out.append(in.substr(0, valid));
  for (std::size_t i = valid; i < in.size();) {
    auto seq = utf8_sequence_at(in, i);
    if (seq.valid)
      out.append(in.substr(i, seq.length));
    else
      out += kReplacement;
    i += seq.length;
  }
  return out;
}

std::optional<std::string> decode_with_iconv(std::string_view bytes, std::string_view charset) {
  std::string name(charset);
  iconv_t cd = ::iconv_open("UTF-8", name.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out;
  out.reserve(bytes.size() * 2);
  char* in_ptr = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char chunk[4096];
  while (in_left > 0) {
    char* out_ptr = chunk;
    std::size_t out_left = sizeof chunk;
    std::size_t rc = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    out.append(chunk, static_cast<std::size_t>(out_ptr - chunk));
    if (rc == static_cast<std::size_t>(-1)) {
      if (errno == E2BIG) continue;
      // An invalid or truncated sequence: one replacement character, then go on after it.
      out += kReplacement;
      ++in_ptr;
      --in_left;
    }
  }
  char* out_ptr = chunk;
  std::size_t out_left = sizeof chunk;
  ::iconv(cd, nullptr, nullptr, &out_ptr, &out_left);
  out.append(chunk, static_cast<std::size_t>(out_ptr - chunk));
  ::iconv_close(cd);
  return out;
}

}  // namespace

void parse_header(std::string_view line, Headers& headers) {
  auto colon = line.find(':');
  if (colon == std::string_view::npos) {
    headers[std::string(line)] = std::nullopt;
    return;
  }
  std::string name(line.substr(0, colon));
  std::size_t start = colon + 1;
  while (start < line.size() && is_space(line[start])) ++start;
  if (start == line.size())
    headers[name] = std::nullopt;
  else
    headers[name] = std::string(line.substr(start));
}

std::string parse_charset(const std::optional<std::string>& content_type) {
  if (!content_type) return "utf-8";
  static constexpr std::string_view kKey = "charset=";
  const std::string& ct = *content_type;
  auto it = std::search(ct.begin(), ct.end(), kKey.begin(), kKey.end(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
  if (it == ct.end()) return "utf-8";
  std::string charset(it + static_cast<std::ptrdiff_t>(kKey.size()), ct.end());
  if (charset == "utf8") return "utf-8";
  return charset;
}

std::optional<std::string> decode_body(std::string_view bytes, std::string_view charset) {
  if (iequals(charset, "utf-8") || iequals(charset, "utf8")) return decode_utf8_lenient(bytes);
  // Only plain charset names: no empty name (the locale's default) and no conversion flags.
  if (charset.empty() || charset.find_first_of("/\"' ;") != std::string_view::npos)
    return std::nullopt;
  return decode_with_iconv(bytes, charset);
}

namespace {

// ---- long strings read apart
//
// A review request carries the whole file as one string, a delta request two long tokens: the
// general parser reads them a character at a time. Here a first pass finds every string
// literal; one of kLongString bytes or more is decoded by a loop that takes eight plain bytes
// at a time, and the parser reads the body with `""` in its place and is handed the decoded
// text when it reaches it. The parser still reads everything else, so what is accepted and
// refused, and the value made, stay its own; a long literal the decoder would not vouch for
// (a control character, an unknown escape, invalid UTF-8, no end) leaves the whole body to the
// general parser.

constexpr std::size_t kLongString = 256;

// Whether any byte of `w` is below n (n <= 128).
constexpr bool any_below(std::uint64_t w, std::uint64_t n) { return ((w - kOnes * n) & ~w & kHighs) != 0; }
constexpr bool any_equal(std::uint64_t w, unsigned char c) { return any_below(w ^ (kOnes * c), 1); }
// Whether a string's eight bytes need no care at all: printable ASCII, no quote, no backslash.
constexpr bool plain_word(std::uint64_t w) {
  return (w & kHighs) == 0 && !any_below(w, 0x20) && !any_equal(w, '"') && !any_equal(w, '\\');
}

// Where the literal whose opening quote is at `open` ends (the index after its closing quote);
// npos when the text ends first.
std::size_t literal_end(std::string_view text, std::size_t open) {
  std::size_t i = open + 1;
  const std::size_t n = text.size();
  for (;;) {
    while (i + 8 <= n) {
      const std::uint64_t w = word_at(text.data() + i);
      if (any_equal(w, '"') || any_equal(w, '\\')) break;
      i += 8;
    }
    if (i >= n) return std::string_view::npos;
    const char c = text[i];
    if (c == '"') return i + 1;
    i += c == '\\' ? 2 : 1;
  }
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The four hex digits at `p` (within `end`), or -1.
int hex4(const char* p, const char* end) {
  if (end - p < 4) return -1;
  int v = 0;
  for (int k = 0; k < 4; ++k) {
    const int d = hex_digit(p[k]);
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// The low surrogate escaped at `p` ("\uDC00" to "\uDFFF"), or -1.
int low_surrogate_at(const char* p, const char* end) {
  if (end - p < 6 || p[0] != '\\' || p[1] != 'u') return -1;
  const int low = hex4(p + 2, end);
  return low >= 0xDC00 && low <= 0xDFFF ? low : -1;
}

// The value of the literal between its quotes, as the general parser would make it (a lone
// surrogate escape as U+FFFD); nothing where that parser would refuse it.
std::optional<std::string> decode_literal(std::string_view body) {
  std::string out;
  out.reserve(body.size());
  const char* p = body.data();
  const char* const end = p + body.size();
  while (p < end) {
    const char* run = p;
    while (end - p >= 8 && plain_word(word_at(p))) p += 8;
    while (p < end) {
      const auto c = static_cast<unsigned char>(*p);
      if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') break;
      ++p;
    }
    out.append(run, static_cast<std::size_t>(p - run));
    if (p == end) break;
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c == '"') return std::nullopt;
    if (c >= 0x80) {
      const auto seq = utf8_sequence_at(std::string_view(p, static_cast<std::size_t>(end - p)), 0);
      if (!seq.valid) return std::nullopt;
      out.append(p, seq.length);
      p += seq.length;
      continue;
    }
    // A backslash.
    if (end - p < 2) return std::nullopt;
    const char e = p[1];
    p += 2;
    switch (e) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case '/': out += '/'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        const int unit = hex4(p, end);
        if (unit < 0) return std::nullopt;
        p += 4;
        std::uint32_t cp = static_cast<std::uint32_t>(unit);
        if (cp >= 0xD800 && cp <= 0xDFFF) {
          // A high surrogate and the low one after it are one character; any other surrogate
          // stands alone and is one U+FFFD, as an invalid UTF-8 byte is.
          const int low = cp <= 0xDBFF ? low_surrogate_at(p, end) : -1;
          if (low < 0) {
            cp = 0xFFFD;
          } else {
            p += 6;
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00);
          }
        }
        veltarion::util::append_utf8(out, static_cast<char32_t>(cp));
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return out;
}

struct LiftedString {
  std::size_t literal;  // the how-manyth literal of the body, keys and values alike
  std::string text;
};

struct LiftedBody {
  std::string text;  // the body with `""` for every lifted literal
  std::vector<LiftedString> strings;
  int depth = 0;  // as util::nesting_depth counts it
};

// Nothing when no literal is long or one of them is left to the general parser.
std::optional<LiftedBody> lift_long_strings(std::string_view text) {
  LiftedBody out;
  std::size_t literal = 0, copied = 0;
  int depth = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = text[i];
    if (c == '"') {
      const std::size_t end = literal_end(text, i);
      if (end == std::string_view::npos) return std::nullopt;
      if (end - i >= kLongString) {
        auto decoded = decode_literal(text.substr(i + 1, end - i - 2));
        if (!decoded) return std::nullopt;
        out.text.append(text, copied, i - copied);
        out.text += "\"\"";
        copied = end;
        out.strings.push_back({literal, std::move(*decoded)});
      }
      ++literal;
      i = end;
      continue;
    }
    if (c == '[' || c == '{') {
      out.depth = std::max(out.depth, ++depth);
      if (out.depth > kMaxJsonDepth) return out;  // refused before it is parsed
    } else if (c == ']' || c == '}') {
      --depth;
    }
    ++i;
  }
  if (out.strings.empty()) return std::nullopt;
  out.text.append(text, copied, n - copied);
  return out;
}

// The parser's own tree builder, handed each lifted literal's text in its place.
class LiftedStringsBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
 public:
  LiftedStringsBuilder(Json& root, std::vector<LiftedString>& strings)
      : json_sax_dom_parser(root, /*allow_exceptions=*/false), strings_(strings) {}
  bool key(string_t& value) { return json_sax_dom_parser::key(lifted(value)); }
  bool string(string_t& value) {
    string_t& text = lifted(value);
    return json_sax_dom_parser::string(text);
  }

 private:
  string_t& lifted(string_t& value) {
    const std::size_t literal = literal_++;
    if (next_ < strings_.size() && strings_[next_].literal == literal) return strings_[next_++].text;
    return value;
  }
  std::vector<LiftedString>& strings_;
  std::size_t next_ = 0;
  std::size_t literal_ = 0;
};

// The body's value as Json::parse makes it (discarded where that refuses it).
Json parse_json_as_it_stands(std::string_view text, bool* too_deep) {
  if (auto lifted = lift_long_strings(text)) {
    if (lifted->depth > kMaxJsonDepth) {
      *too_deep = true;
      return Json();
    }
    Json value;
    LiftedStringsBuilder builder(value, lifted->strings);
    const std::string_view body(lifted->text);
    if (!Json::sax_parse(body.begin(), body.end(), &builder) || builder.is_errored())
      return Json(Json::value_t::discarded);
    return value;
  }
  if (veltarion::util::nesting_depth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    *too_deep = true;
    return Json();
  }
  return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// `text` with every lone surrogate escape in its strings written "\uFFFD" (the general parser
// refuses them); nothing when it has none. Editors' JSON writers send them for a buffer cut
// between the two halves of a pair.
std::optional<std::string> with_lone_surrogates_replaced(std::string_view text) {
  std::string out;
  std::size_t copied = 0;
  bool in_string = false;
  const char* const end = text.data() + text.size();
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') in_string = !in_string;
    if (!in_string || c != '\\') continue;
    if (i + 1 < text.size() && text[i + 1] == 'u') {
      const int unit = hex4(text.data() + i + 2, end);
      if (unit >= 0xD800 && unit <= 0xDFFF) {
        if (unit <= 0xDBFF && low_surrogate_at(text.data() + i + 6, end) >= 0) {
          i += 11;  // a pair
          continue;
        }
        out.append(text, copied, i - copied);
        out += "\\uFFFD";
        copied = i + 6;
        i += 5;
        continue;
      }
    }
    ++i;  // the escaped character
  }
  if (copied == 0) return std::nullopt;
  out.append(text, copied, text.size() - copied);
  return out;
}

Json parse_json(std::string_view text, bool* too_deep) {
  Json value = parse_json_as_it_stands(text, too_deep);
  // Rare, so looked for only once the parser has refused the body.
  if (value.is_discarded() && !*too_deep)
    if (auto mended = with_lone_surrogates_replaced(text)) return parse_json_as_it_stands(*mended, too_deep);
  return value;
}

// Where the JSON value at `i` of a text the parser accepted ends.
std::size_t value_end(std::string_view text, std::size_t i) {
  if (text[i] == '"') return literal_end(text, i);
  if (text[i] != '{' && text[i] != '[') {
    while (i < text.size() && !is_space(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
    return i;
  }
  std::size_t depth = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = literal_end(text, i) - 1;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if ((c == '}' || c == ']') && --depth == 0) {
      return i + 1;
    }
  }
  return i;
}

std::size_t after_blanks(std::string_view text, std::size_t i) {
  while (i < text.size() && is_space(text[i])) ++i;
  return i;
}

// The text of the top-level member "id" of an object body the parser accepted (the last one
// when it repeats), or empty.
std::string_view id_text(std::string_view text) {
  std::string_view found;
  std::size_t i = after_blanks(text, 0);
  if (i == text.size() || text[i] != '{') return found;
  for (i = after_blanks(text, i + 1); i < text.size() && text[i] == '"';) {
    const std::size_t key_end = literal_end(text, i);
    const bool is_id = text.substr(i, key_end - i) == "\"id\"";
    i = after_blanks(text, after_blanks(text, key_end) + 1);  // past the colon
    const std::size_t end = value_end(text, i);
    if (is_id) found = text.substr(i, end - i);
    i = after_blanks(text, end);
    if (i < text.size() && text[i] == ',') i = after_blanks(text, i + 1);
  }
  return found;
}

bool number_text(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

}  // namespace

Inbound parse_body(std::string_view text, const ReadOptions& options) {
  bool too_deep = false;
  Json value = parse_json(text, &too_deep);
  if (too_deep) return Inbound::unreadable();
  // A body without a value (empty, blank) or holding only null carries no message.
  if (value.is_discarded() || value.is_null()) return Inbound::unreadable();
  if (options.kebab_keys && value.is_structured()) value = veltarion::util::to_kebab(value);
  Inbound read{std::move(value), false};
  // An id the number type cannot hold as written (an integer beyond 64 bits) is kept as its
  // text, so that the answer carries the id the client sent.
  if (read.message.is_object())
    if (const auto id = read.message.find("id"); id != read.message.end() && id->is_number_float()) {
      const std::string_view written = id_text(text);
      if (number_text(written) && written != id->dump()) read.id_text = std::string(written);
    }
  return read;
}

namespace {

// Reads and drops lines up to the next one that starts a frame, and gives that one back.
void skip_to_next_frame(ByteSource& in) {
  while (auto line = read_header_line(in)) {
    if (line->compare(0, kLengthHeader.size(), kLengthHeader) != 0) continue;
    *line += '\n';
    in.replay(*line);
    return;
  }
}

}  // namespace

Inbound read_message(ByteSource& in, const Headers& headers, const ReadOptions& options) {
  auto length_header = headers.find("Content-Length");
  if (length_header == headers.end()) {
    // The name is matched exactly, so "content-length" does not make a frame. Its body is
    // still skipped: read as header lines it would run into the next frame's headers and
    // lose that frame too.
    for (const auto& [name, value] : headers) {
      if (!value || !iequals(name, "Content-Length")) continue;
      if (auto n = parse_length(*value); n && *n > options.max_content_length)
        skip_to_next_frame(in);
      else if (n && *n >= 0)
        in.skip(static_cast<std::uint64_t>(*n));
      break;
    }
    return Inbound::unreadable();
  }
  if (!length_header->second) return Inbound::unreadable();
  auto length = parse_length(*length_header->second);
  // Blanks around the digits make no valid length, but the digits still tell where the next
  // frame starts: the body is read as any other, and refused.
  const bool padded = !length;
  if (padded) length = parse_length(trim_blanks(*length_header->second));
  // Where no length can be read at all, the body is read as header lines, and the next
  // frame's first line (joined to it) resynchronises the stream.
  if (!length || *length < 0) return Inbound::unreadable();
  if (*length > options.max_content_length) {
    // Refused unread. A length past the bound is no length to skip by: a wrong one would
    // take in every frame the session sends after it.
    skip_to_next_frame(in);
    return Inbound::unreadable();
  }
  std::optional<std::string> content_type;
  if (auto ct = headers.find("Content-Type"); ct != headers.end()) content_type = ct->second;
  std::string charset = parse_charset(content_type);

  std::string bytes;
  auto n = static_cast<std::size_t>(*length);
  // Grow with what actually arrives rather than trusting the announcement up front.
  bytes.reserve(std::min<std::size_t>(n, 1 << 20));
  // Bytes given back once are not given back again, so no input is read more than twice.
  const bool replayed = in.replaying();
  const bool complete = in.read_into(bytes, n);
  Inbound value = Inbound::unreadable();
  if (complete && !padded) {
    if (auto text = decode_body(bytes, charset)) value = parse_body(*text, options);
  }
  if (value.parse_error && !replayed) {
    // A length too large takes in the frames after the body, or waits for bytes that never
    // come: what follows a complete value is read again as frames.
    if (std::size_t end = end_of_first_value(bytes); end > 0 && end < bytes.size())
      in.replay(std::string_view(bytes).substr(end));
  }
  return value;
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

std::mutex& write_lock() {
  static std::mutex lock;
  return lock;
}

Json wire_keys(const Json& value) {
  if (const Json* verbatim = responses::verbatim_content(value)) return *verbatim;
  if (value.is_object()) {
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
      out[veltarion::util::camel_case(it.key())] = wire_keys(it.value());
    return out;
  }
  if (value.is_array()) {
    Json out = Json::array();
    for (const auto& element : value) out.push_back(wire_keys(element));
    return out;
  }
  return value;
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      if (err == EPIPE) {
        // The peer is gone; take the pending SIGPIPE off this thread before it is unblocked.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGPIPE);
        timespec zero{0, 0};
        sigtimedwait(&set, nullptr, &zero);
      }
      throw std::system_error(err, std::generic_category(), "write");
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

namespace {

using Serializer = nlohmann::detail::serializer<Json>;

// Whether two of the names are equal: the tree form keeps one member per name (the last value
// in the first one's place), which the writer below must not do differently.
bool repeats(const std::vector<const std::string*>& names) {
  if (names.size() <= 8) {
    for (std::size_t i = 0; i < names.size(); ++i)
      for (std::size_t j = i + 1; j < names.size(); ++j)
        if (*names[i] == *names[j]) return true;
    return false;
  }
  std::vector<std::string_view> sorted;
  sorted.reserve(names.size());
  for (const auto* name : names) sorted.emplace_back(*name);
  std::sort(sorted.begin(), sorted.end());
  return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The camelCase of member names, re-cased once per thread: an answer repeats a handful of names
// thousands of times. Emptied only between two texts, so a name handed out stays valid for the
// whole of one.
constexpr std::size_t kKnownNames = 4096;
constexpr std::size_t kLongestKnownName = 64;
std::unordered_map<std::string, std::string>& known_names() {
  thread_local std::unordered_map<std::string, std::string> known;
  return known;
}

const std::string* wire_name(const std::string& key, std::vector<std::string>& own) {
  auto& known = known_names();
  if (const auto it = known.find(key); it != known.end()) return &it->second;
  std::string name = veltarion::util::camel_case(key);
  if (key.size() > kLongestKnownName) {
    own.push_back(std::move(name));
    return &own.back();
  }
  return &known.emplace(key, std::move(name)).first->second;
}

// Whether dump writes `text` as it stands between its quotes: printable ASCII with no quote
// and no backslash (DEL included: only control characters are escaped).
bool plain_text(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  for (; end - p >= 8; p += 8)
    if (!plain_word(word_at(p))) return false;
  for (; p < end; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c < 0x20 || c >= 0x80 || c == '"' || c == '\\') return false;
  }
  return true;
}

void write_name(const std::string& name, Serializer& leaves, std::string& out) {
  if (plain_text(name)) {
    out += '"';
    out += name;
    out += '"';
  } else {
    leaves.dump(Json(name), false, false, 0);
  }
}

// A leaf as dump writes it; the common kinds without the serializer.
void write_leaf(const Json& value, Serializer& leaves, std::string& out) {
  switch (value.type()) {
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      if (!plain_text(text)) break;
      out += '"';
      out += text;
      out += '"';
      return;
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
      char digits[24];
      const auto written = value.is_number_unsigned()
                               ? std::to_chars(digits, digits + sizeof digits, value.get<std::uint64_t>())
                               : std::to_chars(digits, digits + sizeof digits, value.get<std::int64_t>());
      out.append(digits, written.ptr);
      return;
    }
    case Json::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return;
    case Json::value_t::null:
      out += "null";
      return;
    default:
      break;
  }
  leaves.dump(value, false, false, 0);
}

// Writes `value` as dump(-1) writes the tree wire_keys makes of it, without making the tree:
// the same compact text, member for member, with written values put in as they stand.
void write_wire(const Json& value, Serializer& leaves, std::string& out) {
  if (const std::string* text = responses::written_text(value)) {
    out += *text;
    return;
  }
  if (const Json* verbatim = responses::verbatim_content(value)) {
    leaves.dump(*verbatim, false, false, 0);
    return;
  }
  if (value.is_object()) {
    std::vector<const std::string*> names;
    std::vector<std::string> own;
    names.reserve(value.size());
    own.reserve(value.size());
    for (auto it = value.begin(); it != value.end(); ++it) names.push_back(wire_name(it.key(), own));
    if (repeats(names)) {
      leaves.dump(wire_keys(value), false, false, 0);
      return;
    }
    out += '{';
    std::size_t i = 0;
    for (auto it = value.begin(); it != value.end(); ++it, ++i) {
      if (i > 0) out += ',';
      write_name(*names[i], leaves, out);
      out += ':';
      write_wire(it.value(), leaves, out);
    }
    out += '}';
    return;
  }
  if (value.is_array()) {
    out += '[';
    bool first = true;
    for (const auto& element : value) {
      if (!first) out += ',';
      first = false;
      write_wire(element, leaves, out);
    }
    out += ']';
    return;
  }
  write_leaf(value, leaves, out);
}

// The characters the written parts of `value` take, where they stand near its top (an answer
// around a written review, a review around its written groups): the text is made room for once
// rather than grown, and copied again, as each is put in.
std::size_t written_size(const Json& value, int depth = 0) {
  if (const std::string* text = responses::written_text(value)) return text->size();
  if (depth == 3 || !value.is_structured()) return 0;
  std::size_t n = 0;
  for (const auto& element : value) n += written_size(element, depth + 1);
  return n;
}

}  // namespace

std::string wire_text(const Json& value) {
  if (known_names().size() > kKnownNames) known_names().clear();
  std::string out;
  if (const std::size_t written = written_size(value); written > 0) out.reserve(written + 4096);
  Serializer leaves(nlohmann::detail::output_adapter<char, std::string>(out), ' ', Json::error_handler_t::replace);
  write_wire(value, leaves, out);
  return out;
}

std::string frame_message(const Json& message) {
  std::string body = wire_text(message);
  std::string frame = "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  frame += body;
  return frame;
}

void write_message(int fd, const Json& message) {
  std::string frame = frame_message(message);
  std::lock_guard lock(write_lock());
  write_all(fd, frame.data(), frame.size());
}

// ---------------------------------------------------------------------------------------------
// Reader and writer threads

FramedInput::FramedInput(int fd, ReadOptions options)
    : fd_(fd),
      wake_fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      options_(options),
      channel_(std::make_shared<InputChannel>(1)) {
  thread_ = std::thread([this] { run(); });
}

FramedInput::~FramedInput() {
  channel_->close();
  if (wake_fd_ >= 0) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake_fd_, &one, sizeof one);
  }
  thread_.join();
  if (fd_ >= 0) ::close(fd_);
  if (wake_fd_ >= 0) ::close(wake_fd_);
}

bool read_frames(ByteSource& in, const ReadOptions& options, const std::function<bool(Inbound)>& deliver) {
  for (;;) {
    Headers headers;
    for (;;) {
      bool resynchronised = false;
      auto line = read_header_line(in, &resynchronised);
      if (!line) return true;
      if (resynchronised) {
        // A frame starts within the line: the block so far belongs to a frame that lost its
        // body (its blank line missing, say) and is dropped as one unreadable frame.
        if (!headers.empty() && !deliver(Inbound::unreadable())) return false;
        headers.clear();
      }
      if (is_blank(*line)) break;
      parse_header(*line, headers);
    }
    if (!deliver(read_message(in, headers, options))) return false;
  }
}

void FramedInput::run() {
  detail::set_thread_name("rpcwire-reader");
  ByteSource in(fd_, wake_fd_);
  if (read_frames(in, options_, [this](Inbound value) { return channel_->put(std::move(value)); })) {
    channel_->close();
  } else {
    ::close(fd_);
    fd_ = -1;
  }
}

FramedOutput::FramedOutput(int fd) : fd_(fd), channel_(std::make_shared<OutputChannel>(1)) {
  thread_ = std::thread([this] { run(); });
}

FramedOutput::~FramedOutput() {
  channel_->close();
  thread_.join();
}

void FramedOutput::run() {
  detail::set_thread_name("rpcwire-writer");
  // A peer that went away must end the writer, not the process.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  while (auto message = channel_->take()) {
    try {
      write_message(fd_, *message);
    } catch (const std::exception&) {
      failed_ = true;
      channel_->close();
      break;
    }
  }
  ::close(fd_);
  fd_ = -1;
}

}  // namespace rpcwire
