/*
 * Reads findings out of delta results whose degradations are stored as plain texts. Two sources
 * meet in `legacy_finding`: review items, which already carry a title and a where, and degradation
 * texts, which `delta_description_to_title_and_where` first splits into a record with the same two
 * fields. `negative_findings` is derived from `negative_findings_described`, so the two agree in
 * order and length. The functions share no state, and absent or nil collections read as empty
 * because access goes through the `records` helpers.
 */
#include "veltarion/delta/legacy_delta_result.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "veltarion/delta/delta_result.hpp"
#include "veltarion/delta/records.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::delta::legacy_delta_result {

namespace {

using records::get;
using records::items_of;

// White space as the split pattern's \s knows it.
bool split_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The length of a separator starting at `at`, 0 for none.
std::size_t separator_at(std::string_view text, std::size_t at) {
  // These two characters separate on their own, with or without white space around them.
  if (text[at] == ':' || text[at] == '(') return 1;
  // The bound comes first so that both look-aheads stay inside the text. A hyphen within a word,
  // as in "co-change", is no separator, and neither is one that ends the text.
  if (at + 2 < text.size() && split_space(text[at]) && text[at + 1] == '-' && split_space(text[at + 2])) return 3;
  return 0;
}

// The pieces between separators, trailing empty pieces dropped (a leading one stays).
std::vector<std::string_view> split_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  bool matched = false;
  for (std::size_t i = 0; i < text.size();) {
    // The scan jumps past a whole separator, so matches cannot overlap: "a - - b" gives "a" and "-
    // b", because the space before the second hyphen was already consumed.
    if (const std::size_t n = separator_at(text, i)) {
      pieces.push_back(text.substr(start, i - start));
      i += n;
      start = i;
      matched = true;
    } else {
      ++i;
    }
  }
  // A text without separators comes back as one piece even when it is empty. A text made only of
  // separators, such as ":", loses all its pieces below and gives an empty vector, so callers must
  // check the size before taking the front.
  if (!matched) return {text};
  pieces.push_back(text.substr(start));
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  return pieces;
}

// The text without its first occurrence of the title, then without its first ":" or "-".
std::string extracted_where(std::string_view text, std::string_view title) {
  // With the title "Complex Method", the text "Complex Method: foo(bar)" becomes ": foo(bar)",
  // then " foo(bar)", and is trimmed to "foo(bar)". Working on the full text instead of the second
  // piece keeps the later separators, here the "(".
  std::string where(text);
  if (const auto at = where.find(title); at != std::string::npos) where.erase(at, title.size());
  if (const auto at = where.find_first_of(":-"); at != std::string::npos) where.erase(at, 1);
  return std::string(util::trim(where));
}

// The description key is set even when `where` is nil, so the records have the same three keys
// whichever source they come from.
Value legacy_finding(const Value& scoped_file_name, const Value& title, const Value& where) {
  return Value::map({{records::key("category"), title},
                     {records::key("file"), delta_result::descope(scoped_file_name)},
                     {records::key("description"), where}});
}

}  // namespace

Value new_code_with_issues(const Value& delta_result) {
  std::vector<Value> out;
  // A missing `new-files-info` gives nil here, which `items_of` reads as no warnings. A warning
  // without a name still adds a nil entry.
  const Value info = get(delta_result, "new-files-info");
  for (const auto& w : items_of(info, "warnings")) out.push_back(get(w, "name"));
  return Value::vector(std::move(out));
}

Value degradations_existing_code(const Value& delta_result) {
  std::vector<Value> out;
  for (const auto& d : items_of(delta_result, "brivance-delta-descriptions")) out.push_back(get(d, "detailed-name"));
  return Value::vector(std::move(out));
}

std::int64_t improvements(const Value& delta_result) {
  const Value details = get(delta_result, "improvement-details");
  // A list of three details gives 3, a map counts its entries and a string its UTF-16 length. A
  // number or a boolean reaches the default and throws.
  switch (details.kind()) {
    case Value::Kind::nil: return 0;
    case Value::Kind::map: return static_cast<std::int64_t>(details.entries().size());
    case Value::Kind::string: return static_cast<std::int64_t>(util::utf16_length(details.as_string()));
    case Value::Kind::list:
    case Value::Kind::vector:
    case Value::Kind::set: return static_cast<std::int64_t>(details.items().size());
    default: throw std::invalid_argument("The improvement details have no count: " + util::to_edn(details));
  }
}

Value review_to_finding(const Value& scoped_file_name, const Value& item) {
  return legacy_finding(scoped_file_name, get(item, "title"), get(item, "where"));
}

Value delta_description_to_title_and_where(std::string_view text) {
  const auto pieces = split_pieces(text);
  // This also guards the `front()` below. "Complex Method:" leaves one piece after the trailing
  // empty one is dropped, so the title is the whole text, colon included.
  if (pieces.size() < 2) return Value::map({{records::key("title"), Value(text)}});
  const std::string title(util::trim(pieces.front()));
  return Value::map({{records::key("title"), Value(title)}, {records::key("where"), Value(extracted_where(text, title))}});
}

Value delta_description_to_finding(const Value& scoped_file_name, const Value& text) {
  // The kind is checked before `as_string()` is called, and the message shows the offending value.
  if (text.kind() != Value::Kind::string)
    throw std::invalid_argument("A degradation text must be text: " + util::to_edn(text));
  // A text that yields no where passes on a record without that field; `get` then reads nil, which
  // becomes the description.
  return review_to_finding(scoped_file_name, delta_description_to_title_and_where(text.as_string()));
}

Value negative_findings_described(const Value& delta_result) {
  std::vector<Value> out;
  const Value info = get(delta_result, "new-files-info");
  // A file with several review items gives one finding per item, with the file name repeated, and
  // a file with none adds nothing.
  for (const auto& w : items_of(info, "warnings")) {
    const Value name = get(w, "name");
    for (const auto& item : items_of(w, "review")) out.push_back(review_to_finding(name, item));
  }
  for (const auto& d : items_of(delta_result, "brivance-delta-descriptions")) {
    const Value name = get(d, "detailed-name");
    for (const auto& text : items_of(d, "degraded")) out.push_back(delta_description_to_finding(name, text));
  }
  return Value::list(std::move(out));
}

Value negative_findings(const Value& delta_result) {
  std::vector<Value> out;
  // Held in a local so that the items the loop reads by reference outlive the call that made them.
  // Findings that differ only in their description become equal records here and are not merged.
  const Value described = negative_findings_described(delta_result);
  for (const auto& f : described.items())
    out.push_back(records::dissoc(f, "description"));
  return Value::list(std::move(out));
}

Value positive_findings(const Value&) { return Value::vector({}); }

}  // namespace veltarion::delta::legacy_delta_result
