#include "hotspots_lumora/languages/php/php_field_matcher.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "hotspots_lumora/recommendations/literal_reference.hpp"
#include "veltarion/util/regex.hpp"

namespace hotspots_lumora::languages {

namespace {

using veltarion::util::Regex;
using veltarion::util::RegexOptions;

// A field stands after the start, "return" or a character that ends names, and before one.
// PHP's names take every character beyond ASCII ($this->aé and $this->a→ are no uses of a).
constexpr std::string_view kNameEnd = "[^\\w\\x{80}-\\x{D7FF}\\x{E000}-\\x{10FFFF}]";
std::string before_field() { return "(^|" + std::string(kNameEnd) + "|return)"; }
std::string after_field() { return std::string(kNameEnd); }

// The field with its leading backslashes, dollar signs and ampersands taken off.
std::string_view bare_name(std::string_view field) {
  const auto start = field.find_first_not_of("\\$&");
  return start == std::string_view::npos ? std::string_view() : field.substr(start);
}

struct FieldPatterns {
  std::string field;
  std::optional<Regex> as_written;
  std::optional<Regex> through_this;
};

const FieldPatterns& patterns_of(std::string_view field) {
  // The measure matches one field against every function in turn, so the last field's
  // patterns are what the next call needs.
  thread_local FieldPatterns last;
  if (!last.as_written || last.field != field) {
    std::string written = before_field();
    written.append(field).append(after_field());
    std::string through = before_field();
    through.append("\\$this->").append(bare_name(field)).append(after_field());
    // Compiled before anything is replaced, so a field that fails leaves the last one whole.
    Regex as_written(written, RegexOptions::untrusted());
    Regex through_this(through, RegexOptions::untrusted());
    last.as_written.emplace(std::move(as_written));
    last.through_this.emplace(std::move(through_this));
    last.field.assign(field);
  }
  return last;
}

bool search(const Regex& pattern, std::string_view body) {
  try {
    return pattern.search(body);
  } catch (const veltarion::util::RegexLimitError&) {
    return false;
  }
}

// The literal texts of a field's two patterns, where the field is as the listener names
// fields: escaped dollar signs and ampersands before a name of ASCII word characters
// ("\$total": "$total" and "$this->total"). Nothing for other shapes (a raw "$" anchors, a
// backslash before a letter is an escape of the pattern): their patterns decide.
struct LiteralTexts {
  std::string name;
  std::string as_written;
  std::string through_this;
};

std::optional<LiteralTexts> literal_texts_of(std::string_view field) {
  std::string written;
  std::size_t i = 0;
  while (i < field.size()) {
    if (field[i] == '&') {
      written += '&';
      ++i;
    } else if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == '$') {
      written += '$';
      i += 2;
    } else {
      break;
    }
  }
  const std::string_view name = field.substr(i);
  const auto word = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  };
  if (name.empty() || !std::all_of(name.begin(), name.end(), word)) return std::nullopt;
  written.append(name);
  return LiteralTexts{std::string(name), std::move(written), "$this->" + std::string(name)};
}

// The literal texts of the field matched last (per thread, as its patterns are).
const std::optional<LiteralTexts>& literal_texts(std::string_view field) {
  thread_local std::string last_field;
  thread_local std::optional<LiteralTexts> last;
  thread_local bool known = false;
  if (!known || last_field != field) {
    last = literal_texts_of(field);
    last_field.assign(field);
    known = true;
  }
  return last;
}

}  // namespace

bool php_reference_to(std::string_view field, std::string_view body) {
  // Every field is tried against every function: where both texts are literal, the body
  // decides without the patterns unless a neighbour of an occurrence is not ASCII.
  if (const auto& texts = literal_texts(field)) {
    if (body.find(texts->name) == std::string_view::npos) return false;
    const auto written = recommendations::literal_reference(texts->as_written, body);
    if (written == true) return true;
    const auto through = recommendations::literal_reference(texts->through_this, body);
    if (through == true) return true;
    if (written && through) return false;
  }
  const FieldPatterns& p = patterns_of(field);
  return search(*p.as_written, body) || search(*p.through_this, body);
}

}  // namespace hotspots_lumora::languages
