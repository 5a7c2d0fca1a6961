/*
 * Computes editor ranges from a file's lines and picks the function a finding belongs to.
 * split_lines cuts the text into views, and the range functions read them through line_of, which
 * throws for a line outside the file, so the text must outlive the views. Offsets are found in
 * bytes and turned into UTF-16 columns at the end. The choice of function has two steps: the
 * largest span holding the line, then the title to decide between functions with identical lines.
 * EnclosingFunctions does the first step from a table when one can be built and by scanning
 * otherwise, with the same answer.
 */
#include "veltarion/devtools/ide/ranges.hpp"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "veltarion/util/json_object.hpp"
#include "veltarion/util/strings.hpp"
#include "veltarion/util/utf8.hpp"

namespace veltarion::devtools::ide {

namespace {

// ASCII only: each of these is one byte and one UTF-16 unit, which lets trimmed_range use a count
// of them directly as columns.
bool is_blank_char(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Whitespace as editors trim it: the blanks, the information separators, and the Unicode
// space, line and paragraph separators except the no-break spaces.
bool is_wide_whitespace(char32_t c) {
  if (c == ' ' || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F)) return true;
  if (c == 0x1680 || c == 0x205F || c == 0x3000 || c == 0x2028 || c == 0x2029) return true;
  // U+2007 is a no-break space inside this run and has to be taken out by hand; U+00A0 and U+202F
  // are simply not listed.
  return c >= 0x2000 && c <= 0x200A && c != 0x2007;
}

std::int64_t units(std::string_view s) { return static_cast<std::int64_t>(util::utf16_length(s)); }

// The byte offset in `line` of the 1-based UTF-16 `column`, counted as `units` counts (the
// line's end past it).
std::size_t byte_of_column(std::string_view line, std::int64_t column) {
  std::int64_t before = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // Continuation bytes are passed over, so the offset returned is never in the middle of a
    // character.
    if ((c & 0xC0) == 0x80) continue;
    if (before >= column - 1) return i;
    // A lead byte from 0xF0 up starts a four-byte character, a surrogate pair in UTF-16. For "é=f"
    // and column 3, é counts 1 and = counts 1, so the result is byte 3, where f starts.
    before += c >= 0xF0 ? 2 : 1;
  }
  return line.size();
}

std::string_view line_of(const std::vector<std::string_view>& lines, std::int64_t line) {
  if (line < 1 || line > static_cast<std::int64_t>(lines.size())) {
    throw std::out_of_range("Line " + std::to_string(line) + " is outside the file's " +
                            std::to_string(lines.size()) + " lines");
  }
  return lines[static_cast<std::size_t>(line - 1)];
}

// Checks both ends before returning the last line, so callers can walk from the start line to it
// without line_of throwing.
std::int64_t window_end(const LineSpan& fn, const std::vector<std::string_view>& lines) {
  const std::int64_t end = fn.end_line.value_or(fn.start_line);
  line_of(lines, fn.start_line);
  line_of(lines, end);
  if (end < fn.start_line) throw std::out_of_range("A range cannot end before it starts");
  return end;
}

// Byte offsets of the text between leading and trailing wide whitespace.
std::pair<std::size_t, std::size_t> wide_trimmed(std::string_view line) {
  std::size_t first = 0;
  while (first < line.size()) {
    const auto step = util::utf8_step(line, first);
    if (step.length == 0 || !is_wide_whitespace(step.code_point)) break;
    first += step.length;
  }
  // Moves only past non-whitespace, so inner spaces stay: "a b " ends at 3. A line of whitespace
  // alone leaves it equal to `first`.
  std::size_t last = first;  // one past the last non-whitespace byte
  std::size_t i = first;
  while (i < line.size()) {
    const auto step = util::utf8_step(line, i);
    // A step of length 0 counts as one byte of non-whitespace; without that the loop would never
    // advance.
    const std::size_t n = step.length == 0 ? 1 : step.length;
    if (step.length == 0 || !is_wide_whitespace(step.code_point)) last = i + n;
    i += n;
  }
  return {first, last};
}

}  // namespace

nlohmann::ordered_json to_json(const Range& r) {
  // Member by member: a review holds one range per smell, and the list form builds a pair
  // array for each member before making the object.
  auto j = util::object_with_room(4);
  j["start-line"] = r.start_line;
  j["start-column"] = r.start_column;
  j["end-line"] = r.end_line;
  j["end-column"] = r.end_column;
  return j;
}

// The result is never empty: "" gives one empty line, and "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string_view> split_lines(std::string_view content) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = content.find('\n', start);
    std::string_view line = content.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Only a CR followed by LF is dropped. One at the very end of the text, or in the middle of a
    // line, remains part of the line.
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

Range trimmed_range(const LineSpan& fn, const std::vector<std::string_view>& lines) {
  const std::int64_t end = window_end(fn, lines);
  const std::string_view first = line_of(lines, fn.start_line);
  const std::string_view last = line_of(lines, end);
  std::int64_t leading = 0;
  while (leading < static_cast<std::int64_t>(first.size()) && is_blank_char(first[static_cast<std::size_t>(leading)]))
    ++leading;
  std::int64_t trailing = 0;
  while (trailing < static_cast<std::int64_t>(last.size()) &&
         is_blank_char(last[last.size() - 1 - static_cast<std::size_t>(trailing)]))
    ++trailing;
  // For the single line "  foo(); " there are 2 leading blanks, 9 units and 1 trailing blank, so
  // the columns are 3 and 9, the latter one past the semicolon.
  return {fn.start_line, 1 + leading, end, 1 + units(last) - trailing};
}

ColumnSpan non_whitespace_indices(std::string_view line) {
  const auto [first, last] = wide_trimmed(line);
  // A blank line gives the empty span at column 1 rather than one behind its whitespace.
  if (first >= last) return {1, 1};
  const std::int64_t start = 1 + units(line.substr(0, first));
  // "\tif (x)" has its text at byte 1 with 6 units, giving columns 2 and 8.
  return {start, start + units(line.substr(first, last - first))};
}

Range complex_conditional_range(const std::vector<std::string_view>& lines, std::int64_t start_line,
                                std::int64_t end_line) {
  const auto first = non_whitespace_indices(line_of(lines, start_line));
  const auto last = non_whitespace_indices(line_of(lines, end_line));
  return {start_line, first.start_column, end_line, last.end_column};
}

Range function_name_range(const std::vector<std::string_view>& lines, std::string_view function_name,
                          const LineSpan& fn) {
  const std::int64_t end = window_end(fn, lines);
  const std::string name = remove_class_from_title(function_name);
  // On its first line the function begins at its start column: a name before it belongs to
  // another function.
  const std::size_t first_from = byte_of_column(line_of(lines, fn.start_line), fn.start_column);
  const auto find_in = [&](std::int64_t l) {
    // An empty name is searched from 0, where it matches at once, so it yields an empty range at
    // column 1 of the first line.
    return line_of(lines, l).find(name, l == fn.start_line && !name.empty() ? first_from : 0);
  };
  // Stays on the first line when the loop finds nothing; the search repeated below then fails
  // again and leads to the whole-line range.
  std::int64_t line = fn.start_line;
  for (std::int64_t l = fn.start_line; l <= end; ++l) {
    if (find_in(l) != std::string_view::npos) {
      line = l;
      break;
    }
  }
  const std::string_view text = line_of(lines, line);
  const auto col = find_in(line);
  if (col == std::string_view::npos) return {line, 1, line, units(text)};
  const std::int64_t start = 1 + units(text.substr(0, col));
  // For "int A::run() {" and the name "run", the match is at byte 7, so the columns are 8 and 11.
  return {line, start, line, start + units(name)};
}

Range squiggly_range(const std::vector<std::string_view>& lines, const SmellLines& smell, const LineSpan& fn,
                     std::string_view name_to_match) {
  // Only this category uses the smell's own lines, and it needs both. For the others they are
  // ignored and the range comes from `fn`, so a missing end line does no harm there.
  if (smell.category && *smell.category == "Complex Conditional") {
    if (!smell.end_line) throw std::out_of_range("A complex conditional needs its end line");
    return complex_conditional_range(lines, smell.start_line, *smell.end_line);
  }
  return function_name_range(lines, name_to_match, fn);
}

std::string remove_class_from_title(std::string_view title) {
  const auto dot = title.rfind('.');
  return std::string(dot == std::string_view::npos ? title : title.substr(dot + 1));
}

std::optional<bool> in_range(std::int64_t range_start, std::int64_t range_end, std::optional<std::int64_t> start_line) {
  if (!start_line) return std::nullopt;
  return range_start <= *start_line && range_end >= *start_line;
}

std::vector<std::size_t> sort_by_line_range(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans) {
  std::vector<std::size_t> order(spans.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The strict comparison makes equal spans tie, and the stable sort then keeps their input order:
  // (1,5), (10,30), (40,44) gives 1, 0, 2.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return spans[a].second - spans[a].first > spans[b].second - spans[b].first;
  });
  return order;
}

std::optional<std::size_t> largest_enclosing(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                                             std::optional<std::int64_t> line) {
  // One pass: the first function of the greatest span among those holding the line.
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    // A finding without a line is held by no function, so the result is then empty.
    if (!in_range(spans[i].first, spans[i].second, line).value_or(false)) continue;
    if (!best || spans[i].second - spans[i].first > spans[*best].second - spans[*best].first) best = i;
  }
  return best;
}

bool title_names_function(std::string_view title, std::string_view name) {
  if (!title.starts_with(name)) return false;
  const std::string_view rest = title.substr(name.size());
  if (rest.empty()) return true;
  // A lone ":" must be refused here, because all_of accepts an empty run of digits. "run:12" names
  // "run"; "run:" and "runner" do not.
  if (rest.size() < 2 || rest.front() != ':') return false;
  return std::all_of(rest.begin() + 1, rest.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// The first function of `spans` that `title` names among those with exactly the lines of
// `best`, else `best`.
std::optional<std::size_t> named_among_equal(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                                             const std::vector<std::optional<std::string>>& names,
                                             std::optional<std::size_t> best, const std::optional<std::string>& title) {
  if (!best || !title) return best;
  // `names` is read by the index of `spans`, so both must have the same length and order.
  const auto named = [&](std::size_t i) { return names[i] && title_names_function(*title, *names[i]); };
  // The function already chosen wins if the title names it, even when a twin with the same lines
  // has the same name.
  if (named(*best)) return best;
  for (std::size_t i = 0; i < spans.size(); ++i)
    if (spans[i] == spans[*best] && named(i)) return i;
  return best;
}

// The most lines a table may cover, and the most entries filling it may write.
constexpr std::int64_t kLongestTable = std::int64_t{1} << 20;
// Limited apart from the table's length because nested or overlapping functions write the same
// lines again: many functions over one long stretch cost far more than the stretch itself.
constexpr std::int64_t kMostTableWrites = std::int64_t{1} << 22;

}  // namespace

std::optional<std::size_t> enclosing_function(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                                              const std::vector<std::optional<std::string>>& names,
                                              std::optional<std::int64_t> line,
                                              const std::optional<std::string>& title) {
  return named_among_equal(spans, names, largest_enclosing(spans, line), title);
}

// Both vectors are kept by reference and read again by of(), so they must outlive this object and
// stay unchanged.
EnclosingFunctions::EnclosingFunctions(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans,
                                       const std::vector<std::optional<std::string>>& names)
    : spans_(spans), names_(names) {
  std::optional<std::int64_t> first, last;
  std::int64_t writes = 0;
  for (const auto& [start, end] : spans) {
    if (start > end) continue;  // holds no line
    first = first ? std::min(*first, start) : start;
    last = last ? std::max(*last, end) : end;
    // Each span's share is capped before it is added, so the sum is at most twice the limit when
    // it is tested and cannot overflow.
    writes += std::min(end - start + 1, kMostTableWrites);
    // Returning here leaves the table empty, which sends of() to the scan: slower, but the same
    // answer. The bound on the number of spans keeps index + 1 within 32 bits.
    if (writes > kMostTableWrites || *last - *first >= kLongestTable || spans.size() >= UINT32_MAX) return;
  }
  if (!first) return;
  first_line_ = *first;
  largest_.assign(static_cast<std::size_t>(*last - *first + 1), 0);
  // As largest_enclosing reads them: in order, a later function only when strictly larger.
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const auto [start, end] = spans[i];
    // A span that ends before it starts runs this loop zero times, so it needs no check of its own
    // here.
    for (std::int64_t n = start; n <= end; ++n) {
      std::uint32_t& best = largest_[static_cast<std::size_t>(n - first_line_)];
      if (best == 0 || end - start > spans[best - 1].second - spans[best - 1].first)
        best = static_cast<std::uint32_t>(i + 1);
    }
  }
}

std::optional<std::size_t> EnclosingFunctions::of(std::optional<std::int64_t> line,
                                                  const std::optional<std::string>& title) const {
  if (largest_.empty() || !line) return enclosing_function(spans_, names_, line, title);
  const std::int64_t at = *line - first_line_;
  // The table reaches from the lowest start to the highest end, so no function holds a line
  // outside it.
  if (at < 0 || at >= static_cast<std::int64_t>(largest_.size())) return std::nullopt;
  const std::uint32_t best = largest_[static_cast<std::size_t>(at)];
  if (best == 0) return std::nullopt;
  // The title is applied at each lookup and not stored in the table, because findings on the same
  // line can carry different titles.
  return named_among_equal(spans_, names_, best - 1, title);
}

}  // namespace veltarion::devtools::ide
