/*
 * Turns numbers, names and links into the text and JSON that the finding descriptions are made of.
 * The list helpers all go through one joining routine, and the shortened forms differ only in
 * whether they add code markup. Linked functions get their url from the formatter in the context
 * when they are built, so the JSON step only copies finished values. The JSON objects leave out
 * absent optional fields instead of writing nulls.
 */
#include "hotspots_lumora/recommendations/brivance/descriptions/formatting.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "veltarion/util/json_object.hpp"
#include "veltarion/util/number.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {

std::string ratio_to_rounded_string(double d) { return veltarion::util::format_decimals(d, 2); }

std::int64_t ratio_to_percentage(double ratio) {
  const double product = ratio * 100.0;
  // NaN has to be caught before the range test, because it compares false with everything and
  // would reach the integer cast. Infinity is not NaN and ends in the exception below.
  if (std::isnan(product)) return 0;
  if (std::fabs(product) > static_cast<double>(std::numeric_limits<float>::max()))
    throw std::out_of_range("Value out of range for float: " + veltarion::util::double_to_string(product));
  // The single-precision step is what makes 28.499999999999996 a half; the rounding itself is
  // done on the exact float value in double arithmetic, where adding 0.5 cannot round.
  const double f = static_cast<double>(static_cast<float>(product));
  const double lo = std::floor(f);
  // Halves go towards positive infinity, also below zero: 12.5 has floor 12 and gives 13, while
  // -2.5 has floor -3, a distance of 0.5, and gives -2.
  return static_cast<std::int64_t>(f - lo >= 0.5 ? lo + 1 : lo);
}

std::string to_code(std::string_view value) {
  std::string out = "<code>";
  out += value;
  out += "</code>";
  return out;
}


std::string plain(const Number& n) {
  if (n.is_integer()) return std::to_string(n.exact().numerator());
  return veltarion::util::double_to_string(n.to_double());
}
std::string plain(std::int64_t n) { return std::to_string(n); }
std::string plain(const std::optional<std::int64_t>& n) { return n ? plain(*n) : std::string(); }
std::string plain(const std::optional<Number>& n) { return n ? plain(*n) : std::string(); }

std::string plain_or_unknown(const std::optional<TextOrNumber>& v) {
  if (!v) return std::string(kUnknown);
  // A number goes through the same formatting as every other number; text is passed on untouched,
  // without markup.
  if (const auto* n = std::get_if<Number>(&*v)) return plain(*n);
  return std::get<std::string>(*v);
}

namespace {

// The count must not exceed the size of the list, since the index is not checked. Both callers
// keep to this: one passes the size itself, the other a minimum with it.
std::string joined(const std::vector<std::string>& names, std::size_t count, bool as_code) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) out += ", ";
    out += as_code ? to_code(names[i]) : names[i];
  }
  return out;
}

// The tail appears only when names were left out. With a limit of five, seven names give the first
// five and " and 2 more functions.", five names give no tail, and an empty list gives the empty
// text.
std::string summarised(const std::vector<std::string>& names, bool as_code) {
  const std::size_t shown = std::min(names.size(), kMaxFunctionsToReport);
  std::string out = joined(names, shown, as_code);
  if (names.size() > shown) out += " and " + std::to_string(names.size() - shown) + " more functions.";
  return out;
}

}  // namespace

std::string named_offenders_for_max_functions_to_report(const std::vector<std::string>& names) {
  return summarised(names, false);
}

std::string all_offenders_as_code_markup(const std::vector<std::string>& names) {
  return joined(names, names.size(), true);
}

std::string named_offenders_as_code_markup(const std::vector<std::string>& names) { return summarised(names, true); }

std::string filename_to_language(std::string_view file_name) {
  if (const auto language = filename_language(file_name)) return std::string(*language);
  return std::string(kUnknown);
}

std::string language_name_of(const Thresholds& ths) {
  return ths.language ? std::string(ths.language->language_name) : std::string();
}

// The formatter is checked for each function, so a context without one causes no error as long as
// the list to link is empty.
LinkedFunction linked_function(const DescriptionContext& context, std::string title,
                               std::optional<std::int64_t> start_line, std::optional<std::int64_t> end_line,
                               std::optional<std::string> details) {
  if (!context.url_formatter) throw std::invalid_argument("A description context needs a url formatter");
  LinkedFunction f;
  f.title = std::move(title);
  f.details = std::move(details);
  f.start_line = start_line;
  f.end_line = end_line;
  // The formatter is called even when there is no start line, so it has to accept an absent one;
  // its result is stored as it comes.
  f.url = context.url_formatter(context, start_line);
  return f;
}

// --- JSON

nlohmann::ordered_json to_json(const LinkedFunction& f) {
  auto j = veltarion::util::object_with_room(5);
  j["title"] = f.title;
  if (f.details) j["details"] = *f.details;
  if (f.start_line) j["start-line"] = *f.start_line;
  if (f.end_line) j["end-line"] = *f.end_line;
  if (f.url) j["url"] = *f.url;
  return j;
}

namespace {

// title, indication, description, category, short-description, fix, where, functions, function-groups
constexpr std::size_t kFindingDescriptionFields = 9;

nlohmann::ordered_json linked_json(const std::vector<LinkedFunction>& fns) {
  auto a = nlohmann::ordered_json::array();
  for (const auto& f : fns) a.push_back(to_json(f));
  return a;
}

}  // namespace

// Members are written in the order of the assignments, because ordered_json keeps insertion order;
// moving a block changes the output. An optional that holds an empty text or an empty list is
// still written, as only absence drops the key.
nlohmann::ordered_json to_json(const FindingDescription& d) {
  // Room for every field below and one a caller adds (an interpretation's impact), so the
  // function lists are never copied by a growth of the object.
  auto j = veltarion::util::object_with_room(kFindingDescriptionFields + 1);
  j["title"] = d.title;
  j["indication"] = d.indication;
  j["description"] = d.description;
  if (d.category) j["category"] = *d.category;
  if (d.short_description) j["short-description"] = *d.short_description;
  if (d.fix) j["fix"] = *d.fix;
  if (d.where) j["where"] = *d.where;
  if (d.functions) {
    // This field is either a ready text or a list of linked functions, so the JSON value is a
    // string in one case and an array in the other.
    if (const auto* text = std::get_if<std::string>(&*d.functions)) {
      j["functions"] = *text;
    } else {
      j["functions"] = linked_json(std::get<std::vector<LinkedFunction>>(*d.functions));
    }
  }
  if (d.function_groups) {
    auto groups = nlohmann::ordered_json::array();
    // Each group becomes its own inner array, so the grouping survives in the output as an array
    // of arrays.
    for (const auto& g : *d.function_groups) groups.push_back(linked_json(g));
    j["function-groups"] = std::move(groups);
  }
  return j;
}

}  // namespace hotspots_lumora::recommendations::brivance::descriptions
