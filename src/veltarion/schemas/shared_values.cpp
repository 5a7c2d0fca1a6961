/*
 * Tests for common text, number and date shapes, wrapped as schemas and entered in a registry
 * under one namespace. Small scanners read a string through a shared position that moves past what
 * matched, so date and time checks are built by chaining them and then asking whether the whole
 * text was used. The plain bool tests answer false for a value of the wrong JSON type, while
 * several helpers below them read the string directly and rely on a type test having run first.
 * Registration at the end combines both kinds into named schemas.
 */
#include "veltarion/schemas/shared_values.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <stdexcept>

#include "veltarion/util/regex.hpp"

namespace veltarion::schemas {

namespace {

// Decodes UTF-8 leniently: an invalid byte counts as one code point of its own value.
template <class F>
void for_each_code_point(std::string_view s, F&& f) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte gives the sequence length. A stray continuation byte such as 0x80 falls
    // through to length 1.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, which keeps the loop
    // below inside the string.
    if (i + len > s.size()) len = 1;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four.
    char32_t cp = len == 1 ? c : (c & (0x7F >> len));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    f(cp);
    i += len;
  }
}

// No-break spaces (0xA0, 0x2007, 0x202F) do not count as white space, so a text made of them is
// not blank.
bool is_white_space(char32_t c) {
  if ((c >= 9 && c <= 13) || (c >= 28 && c <= 32)) return true;
  if (c == 0x1680 || c == 0x2028 || c == 0x2029 || c == 0x205F || c == 0x3000) return true;
  return c >= 0x2000 && c <= 0x200A && c != 0x2007;
}

// An empty string is blank, since no code point contradicts it.
bool blank(std::string_view s) {
  bool only_space = true;
  for_each_code_point(s, [&](char32_t c) { only_space = only_space && is_white_space(c); });
  return only_space;
}

// Code points above 0xFFFF need a surrogate pair: U+1F600 takes four bytes in UTF-8 and counts as
// 2 here.
std::size_t utf16_length(std::string_view s) {
  std::size_t n = 0;
  for_each_code_point(s, [&](char32_t c) { n += c > 0xFFFF ? 2 : 1; });
  return n;
}

bool is_string(const Json& v) { return v.is_string(); }
// Throws for a value that is not a string. The reference points into the JSON value, so views made
// from it last only as long as that value does.
const std::string& str(const Json& v) { return v.get_ref<const std::string&>(); }

// A string schema: the type test first, the specific test only on strings.
SpecPtr string_spec(std::string condition, std::function<bool(const std::string&)> test) {
  // The order matters: str() in the second test would throw on a non-string.
  return all_of({pred("string?", is_string), pred(std::move(condition), [test = std::move(test)](const Json& v) {
                   return test(str(v));
                 })});
}

// Reads `count` ASCII digits at `pos` into `out`.
bool digits(std::string_view s, std::size_t& pos, std::size_t count, int& out) {
  // The position moves only on success, but `out` may already hold part of a number after a
  // failure.
  if (pos + count > s.size()) return false;
  out = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = s[pos + i];
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  pos += count;
  return true;
}

// Leaves the position alone on a mismatch, so callers can also use it to probe for optional parts.
bool literal(std::string_view s, std::size_t& pos, char c) {
  if (pos >= s.size() || s[pos] != c) return false;
  ++pos;
  return true;
}

// The month must already be within 1 to 12, as it indexes the table. 2000 is a leap year, 1900 is
// not.
int days_in_month(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

// yyyy-MM-ddTHH:mm[:ss[.fraction]] with calendar and clock ranges checked.
bool local_date_time(std::string_view s, std::size_t& pos) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!digits(s, pos, 4, year) || !literal(s, pos, '-') || !digits(s, pos, 2, month) || !literal(s, pos, '-') ||
      !digits(s, pos, 2, day) || !literal(s, pos, 'T') || !digits(s, pos, 2, hour) || !literal(s, pos, ':') ||
      !digits(s, pos, 2, minute))
    return false;
  // The month range is tested before days_in_month is called, which keeps its table index valid.
  if (month < 1 || month > 12 || day < 1 || day > days_in_month(year, month) || hour > 23 || minute > 59) return false;
  // Without a colon the time ends at the minutes, and whatever follows is left for the caller to
  // judge. Once a colon is read, two digits of seconds are required.
  if (!literal(s, pos, ':')) return true;
  if (!digits(s, pos, 2, second) || second > 59) return false;
  if (!literal(s, pos, '.')) return true;
  std::size_t n = 0;
  while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos, ++n;
  // A dot needs one to nine digits after it, so "10:00:00." fails.
  return n >= 1 && n <= 9;
}

// "Z" or +HH:MM[:SS] / -HH:MM[:SS] up to 18 hours; `utc` tells which.
bool offset(std::string_view s, std::size_t& pos, bool& utc) {
  utc = literal(s, pos, 'Z');
  if (utc) return true;
  if (pos >= s.size() || (s[pos] != '+' && s[pos] != '-')) return false;
  ++pos;
  int hours = 0, minutes = 0, seconds = 0;
  if (!digits(s, pos, 2, hours) || !literal(s, pos, ':') || !digits(s, pos, 2, minutes) || minutes > 59) return false;
  if (literal(s, pos, ':') && (!digits(s, pos, 2, seconds) || seconds > 59)) return false;
  // Exactly 18:00 is the limit: "+18:00" passes, "+18:00:01" and "+18:30" do not.
  return hours < 18 || (hours == 18 && minutes == 0 && seconds == 0);
}

// "[Region/City]": letters, digits and / _ + - . inside the brackets, at least one.
bool region(std::string_view s, std::size_t& pos) {
  // Only the spelling is checked; the name is not looked up among time zones.
  if (!literal(s, pos, '[')) return false;
  const std::size_t start = pos;
  while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '/' || s[pos] == '_' ||
                            s[pos] == '+' || s[pos] == '-' || s[pos] == '.'))
    ++pos;
  return pos > start && literal(s, pos, ']');
}

SpecPtr matching(std::string pattern) {
  // Compiled once when the schema is built. The shared pointer lets copies of the test use the
  // same compiled expression.
  auto re = std::make_shared<const util::Regex>(pattern);
  return string_spec("matches " + pattern, [re](const std::string& s) { return re->full_match(s); });
}

// Only a syntax error means false; other exceptions pass through to the caller.
bool compiles(const std::string& pattern) {
  try {
    util::Regex compiled(pattern);
    return true;
  } catch (const util::PatternSyntaxError&) {
    return false;
  }
}

// RFC 2396 URI references: characters outside the allowed set (a space, say) and broken
// escapes do not parse.
bool parses_as_uri(const std::string& s) {
  static constexpr std::string_view kAllowed = "-_.!~*'();/?:@&=+$,#[]";
  int fragments = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '%') {
      // Both hex digits must exist before they are read: "%4" at the end of the text fails here.
      if (i + 2 >= s.size()) return false;
      if (!std::isxdigit(static_cast<unsigned char>(s[i + 1])) || !std::isxdigit(static_cast<unsigned char>(s[i + 2])))
        return false;
      // Together with the loop's own increment this steps over the whole three-character escape.
      i += 2;
      continue;
    }
    // The first # passes the allowed set below and starts the fragment; a second one is refused.
    if (c == '#' && ++fragments > 1) return false;
    if (!std::isalnum(c) && kAllowed.find(static_cast<char>(c)) == std::string_view::npos) return false;
  }
  return true;
}

// Expects five non-empty hex groups, whose individual lengths are not fixed: "1-2-3-4-5" passes.
// The run counter catches a leading, doubled or trailing dash.
bool parses_as_uuid(const std::string& s) {
  if (s.size() > 36) return false;
  int groups = 1;
  std::size_t run = 0;
  for (const char c : s) {
    if (c == '-') {
      if (run == 0) return false;
      ++groups;
      run = 0;
    } else if (std::isxdigit(static_cast<unsigned char>(c))) {
      ++run;
    } else {
      return false;
    }
  }
  return groups == 5 && run > 0;
}

}  // namespace

bool instant_text(const Json& value) {
  if (!value.is_string()) return false;
  const std::string_view s = str(value);
  std::size_t pos = 0;
  // Seconds may be absent, as in "2024-02-29T10:00Z", but nothing may follow the Z.
  return local_date_time(s, pos) && literal(s, pos, 'Z') && pos == s.size();
}

bool zoned_date_time_text(const Json& value) {
  if (!value.is_string()) return false;
  const std::string_view s = str(value);
  std::size_t pos = 0;
  bool utc = false;
  if (!local_date_time(s, pos) || !offset(s, pos, utc)) return false;
  // A numeric offset can stand alone, whereas a bare Z needs a region after it, as in "Z[UTC]". No
  // text therefore satisfies both this test and instant_text.
  if (pos == s.size()) return !utc;
  return region(s, pos) && pos == s.size();
}

// A string of white space alone fails too.
bool non_empty_string(const Json& value) { return value.is_string() && !blank(str(value)); }

bool non_negative_integer(const Json& v) {
  // Compared as unsigned, because a value above INT64_MAX, such as 9223372036854775808, has no
  // signed 64-bit form.
  if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
  return v.is_number_integer() && v.get<std::int64_t>() >= 0;
}

bool valid_regex_string(const Json& value) { return value.is_string() && compiles(str(value)); }

// With a minimum of 1, null and empty values fail.
SpecPtr string_n(std::size_t max_size) { return string_n(1, max_size); }

// Null has length 0 and so passes only when the minimum is 0. Strings count UTF-16 units, arrays
// elements and objects members. Other types throw instead of failing, so put a type test ahead of
// this one where they can occur.
SpecPtr string_n(std::size_t min_size, std::size_t max_size) {
  return pred("length between " + std::to_string(min_size) + " and " + std::to_string(max_size), [=](const Json& v) {
    std::size_t length = 0;
    if (v.is_string())
      length = utf16_length(str(v));
    else if (v.is_array() || v.is_object())
      length = v.size();
    else if (!v.is_null())
      throw std::invalid_argument("count not supported on this type: " + std::string(v.type_name()));
    return min_size <= length && length <= max_size;
  });
}

// The pattern text serves only as the condition shown in explanations, for instance "matches
// [0-9a-f]{6,40}"; the test itself compares characters by hand. Null fails, but any other
// non-string throws, which is why the commit hash schemas test for a string first.
SpecPtr hex_string(std::size_t min_size, std::size_t max_size, LetterCase letter_case) {
  std::string cls = "0-9";
  if (letter_case != LetterCase::Lower) cls += "A-F";
  if (letter_case != LetterCase::Upper) cls += "a-f";
  const std::string pattern = "[" + cls + "]{" + std::to_string(min_size) + "," + std::to_string(max_size) + "}";
  return pred("matches " + pattern, [min_size, max_size, letter_case](const Json& v) {
    if (v.is_null()) return false;
    const std::string s = str(v);
    if (s.size() < min_size || s.size() > max_size) return false;
    return std::all_of(s.begin(), s.end(), [&](char c) {
      return (c >= '0' && c <= '9') || (letter_case != LetterCase::Lower && c >= 'A' && c <= 'F') ||
             (letter_case != LetterCase::Upper && c >= 'a' && c <= 'f');
    });
  });
}

SpecPtr one_of_texts(std::vector<std::string> texts) {
  std::string condition = "#{";
  // The texts "a" and "b" give the condition #{"a" "b"}. It has to be built before the list is
  // moved into the test.
  for (std::size_t i = 0; i < texts.size(); ++i) condition += (i ? " \"" : "\"") + texts[i] + "\"";
  condition += "}";
  return pred(condition, [texts = std::move(texts)](const Json& v) {
    return v.is_string() && std::find(texts.begin(), texts.end(), str(v)) != texts.end();
  });
}

void register_shared_values(Registry& r) {
  const auto def = [&](std::string_view name, SpecPtr schema) { r.define(std::string(kNs) + "/" + std::string(name), std::move(schema)); };
  def("non-empty-string", pred("non-empty-string?", non_empty_string));
  // Accepts null, the empty string and strings of white space only.
  def("empty-string", nilable(string_spec("blank?", [](const std::string& s) { return blank(s); })));
  // Any string passes; the form of an address is not checked.
  def("email", pred("string?", is_string));
  def("filename", pred("string?", is_string));
  def("url-safe-base64-string", matching("^[A-Za-z0-9_\\-=]+$"));
  def("commit-hash", all_of({pred("string?", is_string), hex_string(40, 40, LetterCase::Lower)}));
  def("short-commit-hash", all_of({pred("string?", is_string), hex_string(6, 40, LetterCase::Lower)}));
  // Explains a non-string and a bad expression as separate conditions, where valid-regex below
  // reports one condition for both.
  def("pattern", string_spec("compiles as a regular expression", compiles));
  def("valid-regex", pred("valid-regex-string?", valid_regex_string));
  def("uri", string_spec("parses as a URI", parses_as_uri));
  def("uuid", string_spec("parses as a UUID", parses_as_uuid));
  def("date", pred("instant or zoned date-time",
                   [](const Json& v) { return instant_text(v) || zoned_date_time_text(v); }));
  // Text ending in a bare Z matches neither alternative, though the date schema above accepts it.
  def("datetime", alt({{"date-time", datetime_kind()}, {"zoned-text", pred("zoned date-time", zoned_date_time_text)}}));
  def("date-str", matching("\\d{4}-\\d{2}-\\d{2}"));
  def("date-time-str", matching("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(.\\d{3})?(Z|[+-]\\d{4})?"));
  def("git-time-str", matching("\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}?(Z|[+-]\\d{4})?"));
  def("id", pred("non-negative 64-bit integer", non_negative_integer));
  def("provider-id", pred("one of the provider ids", [](const Json& v) {
        static constexpr std::array<std::string_view, 7> kIds{"github", "bitbucket", "gitlab", "azure",
                                                              "sso-entra", "test", "other"};
        return v.is_string() && std::find(kIds.begin(), kIds.end(), str(v)) != kIds.end();
      }));
  // The tag records whether the value came as an object or as text; the contents of either are not
  // examined.
  def("tx", alt({{"map", pred("map?", [](const Json& v) { return v.is_object(); })}, {"string", pred("string?", is_string)}}));
}

}  // namespace veltarion::schemas
