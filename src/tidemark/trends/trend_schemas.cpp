/*
 * Registers the shape checks for complexity-trend data in the given registry. register_specs
 * builds a few predicates over Value, names them through a SpecNamespace, and composes those names
 * into records, tuples and collections. Definitions run from leaf to composite, so a name defined
 * here stands above the specs that refer to it. The names are plain strings, so the compiler does
 * not catch a misspelt one inside a record.
 */
#include "tidemark/trends/trend_schemas.hpp"

#include <string>

#include "veltarion/util/number.hpp"

namespace tidemark::trends::specs {

namespace {

using veltarion::schemas::SpecPtr;
using veltarion::util::Value;
namespace s = veltarion::schemas;

// True for an empty text as well, which is why year_month_date fixes the length before asking. The
// range test, unlike std::isdigit, does not depend on the locale.
bool is_ascii_digits(std::string_view t) {
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

bool year_month_date(const Value& v) {
  if (v.kind() != Value::Kind::string) return false;
  const std::string& t = v.as_string();
  // The size test comes first because it makes positions 4 and 7 valid to read: "2024-3-07" has
  // nine characters and stops there. "2024-13-99" passes, since only the shape is tested.
  return t.size() == 10 && t[4] == '-' && t[7] == '-' && is_ascii_digits(t.substr(0, 4)) &&
         is_ascii_digits(t.substr(5, 2)) && is_ascii_digits(t.substr(8, 2));
}

}  // namespace

void register_specs(s::Registry& registry) {
  const s::SpecNamespace ns(registry, kSpecNs);
  const SpecPtr nat = s::value_pred("nat-int?", [](const Value& v) { return v.kind() == Value::Kind::integer && v.as_int() >= 0; });
  const SpecPtr integer = s::value_pred("int?", [](const Value& v) { return v.kind() == Value::Kind::integer; });
  const SpecPtr real = s::value_pred("double?", [](const Value& v) { return v.kind() == Value::Kind::real; });
  const SpecPtr text = s::value_pred("string?", [](const Value& v) { return v.kind() == Value::Kind::string; });
  // Reads like a line count but "-" is no number here; a text that does not read raises the
  // number-format error rather than answering invalid.
  const SpecPtr int_str = s::value_pred("int-str", [](const Value& v) {
    if (v.kind() != Value::Kind::string) return false;
    (void)veltarion::util::as_int(v.as_string());
    return true;
  });

  // Whole numbers from zero up. threshold-in-sd-yellow is among them, so 2 fits and 1.5 does not,
  // whereas min-percentage-yellow takes only reals and refuses an integer 2.
  for (const char* name : {"trend-period-in-months", "trend-warning-look-back-in-months", "min-sample-points", "min-loc",
                           "threshold-in-sd-yellow", "threshold-in-sd-red", "hotspot-revisions", "yellow-warning",
                           "red-warning", "time-in-months", "rolling-avg-days"})
    ns.define(name, nat);
  ns.define("min-percentage-yellow", real);
  ns.define("min-percentage-red", real);
  ns.define("complexity-thresholds",
            ns.record({"trend-period-in-months", "trend-warning-look-back-in-months", "min-sample-points", "min-loc",
                       "threshold-in-sd-yellow", "threshold-in-sd-red", "min-percentage-yellow", "min-percentage-red"}));
  ns.define("hotspot-name", text);
  ns.define("complexity-trend-dataset-fn", s::callable_kind());
  ns.define("hotspot-trend-file", ns.record({"hotspot-name", "hotspot-revisions", "complexity-trend-dataset-fn"}));
  ns.define("hotspot-trend-files", s::coll_of(ns.ref_to("hotspot-trend-file")));
  ns.define("complexity-trend-classification", s::vector_tuple({ns.ref_to("yellow-warning"), ns.ref_to("red-warning")}));
  ns.define("hotspot-with-complexity-trend-warning", ns.record({"hotspot-name", "complexity-trend-classification"}));
  ns.define("hotspots-with-complexity-trend-warnings", s::coll_of(ns.ref_to("hotspot-with-complexity-trend-warning")));
  ns.define("date-now", s::ref("tidemark.core/datetime"));
  ns.define("time-threshold", ns.record({"date-now", "time-in-months"}));
  ns.define("churn-column", s::keyword_in({"added", "deleted", "modified"}));
  ns.define("target-column", s::keyword_in({"rollingadded", "rollingdeleted", "rollingmodified"}));
  ns.define("change-value", s::alt({{"int", nat}, {"int-str", int_str}}));
  // An integer -15 fits here but not change-value, whose integer branch starts at zero.
  ns.define("net-change-value", s::alt({{"int", integer}, {"int-str", int_str}}));
  ns.define("author-contrib-date", s::value_pred("year-month-date", year_month_date));
  const SpecPtr change = ns.ref_to("change-value");
  const SpecPtr date = ns.ref_to("author-contrib-date");
  // Matched by position, so the order is part of the format. The fourth place is the only one
  // where a negative integer fits.
  ns.define("author-stat", s::vector_tuple({text, change, change, ns.ref_to("net-change-value"), change, change, date, date}));
  ns.define("author-stats", s::coll_of(ns.ref_to("author-stat")));
}

}  // namespace tidemark::trends::specs
