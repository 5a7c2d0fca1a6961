/*
 * Registers schemas for dates, revisions, paths, names and the analysis result table, and draws
 * random samples for some of them. register_specs builds the schemas from small parts: pattern
 * checks made by matching, plain predicates, and records that refer to other schemas by name. The
 * generators take their randomness from the engine the caller passes in, so an engine in the same
 * state yields the same sample again. Both date texts are formatted from one gen_datetime draw.
 */
#include "tidemark/core/schemas.hpp"

#include <cstdio>

#include "veltarion/schemas/shared_values.hpp"
#include "veltarion/util/path.hpp"
#include "veltarion/util/regex.hpp"

namespace tidemark::core {

namespace {

using veltarion::schemas::Json;
using veltarion::schemas::SpecPtr;

// Compiles the pattern once; the predicate holds it by shared pointer, so copies of the predicate
// reuse one compiled expression. The whole text has to match, and a value that is not a string
// fails before it is read as text.
SpecPtr matching(const char* pattern) {
  auto re = std::make_shared<veltarion::util::Regex>(pattern);
  return veltarion::schemas::pred(std::string("matches ") + pattern, [re](const Json& v) {
    return v.is_string() && re->full_match(v.get<std::string>());
  });
}

int uniform(std::mt19937_64& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

std::chrono::year_month_day date_of(DateTime t) {
  return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(t));
}

}  // namespace

char gen_hex_char(std::mt19937_64& random) {
  static constexpr char kChars[] = "abcde012345678";  // no f and no 9
  return kChars[uniform(random, 0, 13)];
}

std::string gen_hex_string(std::mt19937_64& random, std::size_t length) {
  std::string out;
  for (std::size_t i = 0; i < length; ++i) out += gen_hex_char(random);
  return out;
}

// Each draw is its own initialiser, so the engine is consumed in one fixed order. Drawn inside the
// sum below, whose operands have no fixed order of evaluation, the same seed could give another
// date under another compiler.
DateTime gen_datetime(std::mt19937_64& random) {
  using namespace std::chrono;
  const int y = uniform(random, 1990, 2050);
  const auto m = static_cast<unsigned>(uniform(random, 1, 12));
  const auto d = static_cast<unsigned>(uniform(random, 1, 28));
  const int hh = uniform(random, 0, 23), mm = uniform(random, 0, 59), ss = uniform(random, 0, 59);
  const int ms = uniform(random, 0, 999);
  return sys_days(year{y} / month{m} / day{d}) + hours{hh} + minutes{mm} + seconds{ss} + milliseconds{ms};
}

// Draws a full date-time and drops the time, so from the same engine state it names the same day
// as gen_basic_date_time_string.
std::string gen_date_string(std::mt19937_64& random) {
  const auto ymd = date_of(gen_datetime(random));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return buf;
}

std::string gen_basic_date_time_string(std::mt19937_64& random) {
  using namespace std::chrono;
  const DateTime t = gen_datetime(random);
  const auto ymd = date_of(t);
  const hh_mm_ss<milliseconds> time(t - floor<days>(t));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return buf;
}

std::string gen_rev(std::mt19937_64& random) { return gen_hex_string(random, 7); }

void register_specs(veltarion::schemas::Registry& r) {
  using namespace veltarion::schemas;
  const SpecNamespace ns(r, kSpecNs);
  const auto string = string_kind();
  // A date-time value, or a zoned date-time in its text form.
  ns.define("datetime", alt({{"date-time", datetime_kind()}, {"zoned-text", pred("zoned date-time", zoned_date_time_text)}}));
  ns.define("date-string", matching(R"re(\d{4}-\d{2}-\d{2})re"));
  ns.define("basic-date-time-string", matching(R"re(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(((\+|-)\d+:\d+)|Z))re"));
  ns.define("rev", matching("[a-zA-Z0-9]{1,40}"));
  ns.define("filename", string);
  ns.define("file", string);
  // The predicate reads the value as text without testing its kind, so it relies on the string
  // schema listed before it.
  ns.define("existing-path", all_of({string, pred("path-exists?", [](const Json& v) {
                                       return veltarion::util::path::exists(v.get<std::string>());
                                     })}));
  for (const char* name : {"entity", "author-name", "author-email", "ticket-id", "pattern", "regular-expression"}) {
    ns.define(name, string);
  }
  ns.define("version-control", pred("#{\"git\" \"id\"}", [](const Json& v) {
              return v.is_string() && (v.get<std::string>() == "git" || v.get<std::string>() == "id");
            }));
  // Its rule is not settled; any value passes.
  ns.define("temporal-by-ticket-id", pred("any?", [](const Json&) { return true; }));
  ns.define("options", ns.record({"version-control"}, {"temporal-by-ticket-id"}));
  // A column title may be a symbol's text or any string: ":author" passes as header, "author" as
  // name, and a lone ":" is too short for a symbol but still passes as name.
  ns.define("analysis-result-header",
            coll_of(alt({{"header", pred("symbol?", [](const Json& v) {
                            return v.is_string() && v.get<std::string>().size() > 1 && v.get<std::string>()[0] == ':';
                          })},
                         {"name", string}})));
  ns.define("analysis-result-values", pred("coll?", [](const Json& v) { return v.is_array(); }));
  ns.define("analysis-result", ns.record({"analysis-result-header", "analysis-result-values"}));
}

}  // namespace tidemark::core
