/*
 * Converts between ISO-style date texts and milliseconds since 1970-01-01 UTC. Parsing runs in two
 * stages: Reader checks the form and says where it broke, then check_range rejects impossible
 * values, both with std::invalid_argument. The day arithmetic goes through days_from_civil and its
 * inverse, civil_from_days. Output is in UTC, and an offset in the input shifts the instant but is
 * not kept.
 */
#include "tidemark/trends/dates.hpp"

#include <chrono>
#include <cstdio>
#include <stdexcept>

namespace tidemark::trends::dates {

namespace {

constexpr std::int64_t kMsPerDay = 86'400'000;

// Rounds towards negative infinity, where plain division rounds towards zero. One millisecond
// before 1970 thus falls on day -1 and not on day 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last and makes month lengths follow one
  // formula. For 2000-03-01 the era is 5 and the day within it 0, so the result is 5 * 146097 -
  // 719468 = 11017.
  y -= m <= 2;
  const std::int64_t era = floor_div(y, 400);
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month, day;
};

Civil civil_from_days(std::int64_t z) {
  z += 719468;
  const std::int64_t era = floor_div(z, 146097);
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365, which keeps the year of the era within 0 to
  // 399 even on its last day.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February close the March-based year, so they belong to the next calendar year.
  return {yoe + era * 400 + (m <= 2), m, d};
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Needs m within 1 to 12, since it indexes the table; midnight_ms checks the month first.
  return m == 2 && leap(y) ? 29 : kDays[m - 1];
}

// Reads one form element by element; remembers where it stopped so failures say where.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // min..max digits (a leading sign when `signed_field`), as a number.
  std::int64_t digits(std::size_t max_digits, bool signed_field = false) {
    // The position moves on success alone, so a failure is reported at the start of the element,
    // sign included.
    const std::size_t start = pos_;
    std::size_t p = pos_;
    bool negative = false;
    if (signed_field && p < text_.size() && (text_[p] == '-' || text_[p] == '+')) {
      negative = text_[p] == '-';
      ++p;
    }
    std::int64_t n = 0;
    std::size_t count = 0;
    // Stops after max_digits and leaves further digits to the next element: in "2024-123-01" the
    // month reads 12 and the expected "-" fails at the 3. The callers' limit of nine digits also
    // keeps n far from overflow.
    while (p < text_.size() && count < max_digits && text_[p] >= '0' && text_[p] <= '9') {
      n = n * 10 + (text_[p] - '0');
      ++p;
      ++count;
    }
    if (count == 0) fail_at(start, p >= text_.size());
    pos_ = p;
    return negative ? -n : n;
  }

  void literal(char c) {
    if (pos_ >= text_.size()) fail_at(pos_, true);
    if (text_[pos_] != c) fail_at(pos_, false);
    ++pos_;
  }

  // "Z", or a sign with hours and minutes separated by ":"; minutes east of UTC.
  std::int32_t offset() {
    // A failure in any part of the offset is reported at its sign. Hours and minutes need exactly
    // two digits here, unlike digits(2), which accepts one.
    const std::size_t start = pos_;
    if (pos_ >= text_.size()) fail_at(pos_, true);
    if (text_[pos_] == 'Z') {
      ++pos_;
      return 0;
    }
    if (text_[pos_] != '+' && text_[pos_] != '-') fail_at(pos_, false);
    const bool negative = text_[pos_] == '-';
    ++pos_;
    const auto hours = two_digits(start);
    literal_or_fail(':', start);
    const auto minutes = two_digits(start);
    if (hours > 23 || minutes > 59) fail_at(start, false);
    // "+05:30" gives 330 and "-02:00" gives -120.
    return static_cast<std::int32_t>((negative ? -1 : 1) * (hours * 60 + minutes));
  }

  void end() {
    // Refuses trailing text, which the element readers would otherwise leave unnoticed.
    if (pos_ != text_.size()) fail_at(pos_, false);
  }

  [[noreturn]] void fail_at(std::size_t pos, bool ran_out) const {
    std::string message = "Invalid format: \"" + quoted(0, pos) + "\"";
    // A failure at the very first character gets the bare message, without a reason.
    if (pos == 0) throw std::invalid_argument(message);
    if (ran_out) throw std::invalid_argument(message + " is too short");
    throw std::invalid_argument(message + " is malformed at \"" + quoted(pos, pos) + "\"");
  }

 private:
  // The text from `from`, cut to the failing position plus 32 characters and "..." when it is
  // longer than the failing position plus 35.
  std::string quoted(std::size_t from, std::size_t failing) const {
    if (text_.size() <= failing + 35) return std::string(text_.substr(from));
    // Both uses in fail_at end at the same character, 32 past the failure, whether they quote from
    // the start or from the failing position.
    return std::string(text_.substr(from, failing + 32 - from)) + "...";
  }
  std::int64_t two_digits(std::size_t field_start) {
    if (pos_ + 2 > text_.size()) fail_at(field_start, true);
    for (std::size_t i = 0; i < 2; ++i)
      if (text_[pos_ + i] < '0' || text_[pos_ + i] > '9') fail_at(field_start, false);
    const std::int64_t n = (text_[pos_] - '0') * 10 + (text_[pos_ + 1] - '0');
    pos_ += 2;
    return n;
  }
  void literal_or_fail(char c, std::size_t field_start) {
    if (pos_ >= text_.size()) fail_at(field_start, true);
    if (text_[pos_] != c) fail_at(field_start, false);
    ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

[[noreturn]] void cannot_parse(std::string_view text, const std::string& why) {
  throw std::invalid_argument("Cannot parse \"" + std::string(text) + "\": " + why);
}

void check_range(std::string_view text, std::int64_t v, const char* field, std::int64_t lo, std::int64_t hi) {
  if (v < lo || v > hi)
    cannot_parse(text, "Value " + std::to_string(v) + " for " + field + " must be in the range [" + std::to_string(lo) +
                           "," + std::to_string(hi) + "]");
}

struct Fields {
  std::int64_t year;
  std::int64_t month, day;
};

Fields read_date(Reader& r) {
  // Checks form alone: the year may carry a sign, and "2024-3-5" passes. Ranges are left to
  // midnight_ms.
  const auto year = r.digits(9, true);
  r.literal('-');
  const auto month = r.digits(2);
  r.literal('-');
  const auto day = r.digits(2);
  return {year, month, day};
}

std::int64_t midnight_ms(std::string_view text, const Fields& f) {
  check_range(text, f.month, "monthOfYear", 1, 12);
  // Relies on the month check above. The upper limit depends on the year, so 2023-02-29 is refused
  // with the range [1,28].
  check_range(text, f.day, "dayOfMonth", 1, days_in_month(f.year, static_cast<int>(f.month)));
  return days_from_civil(f.year, static_cast<int>(f.month), static_cast<int>(f.day)) * kMsPerDay;
}

std::string write_date(std::int64_t instant_ms) {
  const Civil c = civil_from_days(floor_div(instant_ms, kMsPerDay));
  char buf[48];
  // The sign is written apart from the number because it would otherwise take one of the four
  // padded places: year -5 becomes "-0005".
  if (c.year < 0)
    std::snprintf(buf, sizeof buf, "-%04lld-%02d-%02d", static_cast<long long>(-c.year), c.month, c.day);
  else
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month, c.day);
  return buf;
}

}  // namespace

DateTime string_to_date(std::string_view text) {
  Reader r(text);
  const Fields f = read_date(r);
  r.end();
  return {midnight_ms(text, f), 0};
}

std::string date_to_string(const DateTime& t) { return write_date(t.instant_ms); }

std::vector<std::string> dates_to_strings(const std::vector<DateTime>& ts) {
  std::vector<std::string> out;
  out.reserve(ts.size());
  for (const auto& t : ts) out.push_back(date_to_string(t));
  return out;
}

DateTime date_time_string_to_date(std::string_view text) {
  Reader r(text);
  const Fields f = read_date(r);
  r.literal('T');
  const auto hour = r.digits(2);
  r.literal(':');
  const auto minute = r.digits(2);
  r.literal(':');
  const auto second = r.digits(2);
  // Follows the seconds directly, so a fraction such as ".250" is refused here.
  const auto offset = r.offset();
  r.end();
  // Ranges are checked after the whole text has been read, so an error of form is reported ahead
  // of an impossible value.
  const std::int64_t day = midnight_ms(text, f);
  check_range(text, hour, "hourOfDay", 0, 23);
  check_range(text, minute, "minuteOfHour", 0, 59);
  check_range(text, second, "secondOfMinute", 0, 59);
  const std::int64_t local = day + ((hour * 60 + minute) * 60 + second) * 1000;
  // Local time minus the offset gives UTC: 1970-01-01T01:00:00+02:00 is 3,600,000 - 7,200,000 =
  // -3,600,000 ms.
  return {local - std::int64_t{offset} * 60'000, 0};
}

std::string date_time_to_string(const DateTime& t) {
  // Floor division keeps this within one day even before 1970: -3,600,000 gives 82,800,000,
  // printed as 1969-12-31T23:00:00Z. Milliseconds are cut off, not rounded.
  const std::int64_t ms_of_day = t.instant_ms - floor_div(t.instant_ms, kMsPerDay) * kMsPerDay;
  const std::int64_t s = ms_of_day / 1000;
  char buf[16];
  std::snprintf(buf, sizeof buf, "T%02d:%02d:%02dZ", static_cast<int>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return write_date(t.instant_ms) + buf;
}

DateTime now() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  return {ms.count(), 0};
}

// An absent timestamp means the current time; zero is a real value and means 1970-01-01.
DateTime timestamp_to_date(std::optional<std::int64_t> ms) { return ms ? DateTime{*ms, 0} : now(); }

// Midnight of the current UTC day, which may differ from the local day.
DateTime start_of_day() { return {floor_div(now().instant_ms, kMsPerDay) * kMsPerDay, 0}; }

Interval analysis_interval(std::string_view start, std::string_view end) {
  const DateTime s = string_to_date(start);
  const DateTime e = string_to_date(end);
  // Equal dates pass and give an interval of zero length. Both bounds are midnights, so the end
  // bound is the moment the end day begins.
  if (e.instant_ms < s.instant_ms) throw std::invalid_argument("The end instant must be greater than the start instant");
  return {s.instant_ms, e.instant_ms};
}

}  // namespace tidemark::trends::dates
