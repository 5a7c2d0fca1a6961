#include "hotspots_lumora/recommendations/code_extraction.hpp"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "hotspots_lumora/languages/arguments/own_span_arguments.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/lf_lines.hpp"
#include "veltarion/util/strings.hpp"

namespace hotspots_lumora::recommendations {

namespace {

using Lines = std::vector<std::string_view>;
using LocalFunctions = std::map<std::string, ParsedFunctions, std::less<>>;

bool is_nested_within(const ParsedFunction& scope, const ParsedFunction& candidate) {
  return candidate.start_line > scope.start_line && candidate.end_line < scope.end_line;
}

ParsedFunctions drop_local_functions(const LocalFunctions& locals, const ParsedFunctions& functions) {
  if (locals.empty()) return functions;
  std::set<std::string_view> local_names;
  for (const auto& [parent, fns] : locals) {
    for (const auto& f : fns) local_names.insert(f.name);
  }
  ParsedFunctions out;
  out.reserve(functions.size());
  for (const auto& f : functions) {
    if (local_names.count(f.name) == 0) out.push_back(f);
  }
  return out;
}

const ParsedFunctions* locals_of(const LocalFunctions& locals, std::string_view name) {
  const auto it = locals.find(name);
  return it == locals.end() ? nullptr : &it->second;
}

// The body of `f`: its lines from the file (fewer when the file ends first), less the lines
// of its local functions, joined with "\n"; a line shared with another function is cut to
// this function's own part of it.
using PositionsByLine = std::unordered_map<long long, CharacterPositions>;

// The character positions of a line, indexed once however many functions share it.
const CharacterPositions& positions_of(PositionsByLine& positions, const Lines& lines, long long index) {
  return positions.try_emplace(index, lines[static_cast<std::size_t>(index)]).first->second;
}

std::string body_lines_from(const Lines& lines, const LocalFunctions& locals, const ParsedFunction& f,
                            SharedEnds clip, PositionsByLine& positions) {
  const long long method_length = static_cast<long long>(f.end_line) - f.start_line;
  // Before the cursor or after it, the function's lines are the file's lines from its start
  // line on: the cursor only saves walking, it never changes which lines are taken.
  const long long first = std::max<long long>(f.start_line, 1) - 1;
  if (method_length + 1 <= 0 || first >= static_cast<long long>(lines.size())) return {};
  const long long count = std::min<long long>(method_length + 1, static_cast<long long>(lines.size()) - first);

  std::set<long long> removed;
  if (const auto* own_locals = locals_of(locals, f.name)) {
    for (const auto& local : *own_locals) {
      for (long long n = local.start_line; n <= local.end_line; ++n) removed.insert(n);
    }
  }
  // The part of each line the body keeps.
  const auto kept_part = [&](long long i) {
    auto line = lines[static_cast<std::size_t>(first + i)];
    // The end first: on a one-line function both columns count from the line's start.
    if (clip.end && i == method_length) line = line.substr(0, positions_of(positions, lines, first + i).byte_offset(*f.end_column));
    if (clip.start && i == 0 && f.start_line >= 1)
      line.remove_prefix(positions_of(positions, lines, first + i).byte_offset(*f.start_column));
    return line;
  };
  const auto kept_line = [&](long long i) { return removed.empty() || removed.count(f.start_line + i) == 0; };
  // Room for what it keeps, once: a body grown line by line is copied each time it outgrows
  // itself. Only what it keeps: the functions of a minified line each reserved the whole line,
  // and 16,000 of them on a line of 740 KB took the address space of 11 GB.
  std::size_t room = static_cast<std::size_t>(count);
  for (long long i = 0; i < count; ++i) {
    if (kept_line(i)) room += kept_part(i).size();
  }
  std::string body;
  body.reserve(room);
  bool first_kept = true;
  for (long long i = 0; i < count; ++i) {
    if (!kept_line(i)) continue;
    if (!first_kept) body += '\n';
    first_kept = false;
    const auto line = kept_part(i);
    body.append(line.data(), line.size());
  }
  return body;
}

// Whether the part of `f`'s first line before its own start closes a brace it never opens:
// the end of an enclosing block or callback the scan records as no function (minified code
// holds a whole module on a line, `...}),n}(),o.p[n]=function(){`). That part is no text of
// `f`, and its closer would end `f`'s text before `f` begins, so the line is cut there as on
// a line shared with another function. A first line that only opens brackets (`x = f(function
// () {`) is taken whole, as it always was.
bool closes_before_start(const Lines& lines, const ParsedFunction& f, PositionsByLine& positions) {
  if (!f.start_column.has_value() || *f.start_column <= 0 || f.start_line < 1 ||
      f.start_line > static_cast<long long>(lines.size()))
    return false;
  const long long index = f.start_line - 1;
  const std::string_view line = lines[static_cast<std::size_t>(index)];
  if (line.find('}') == std::string_view::npos) return false;
  const std::string_view before = line.substr(0, positions_of(positions, lines, index).byte_offset(*f.start_column));
  long long depth = 0;
  for (const char c : before) {
    if (c == '{') ++depth;
    else if (c == '}' && --depth < 0) return true;
  }
  return false;
}

// `shared`'s ends of `f`, its start also cut where the text before it closes an outer brace.
SharedEnds own_ends(const SharedLines& shared, const Lines& lines, const ParsedFunction& f, PositionsByLine& positions) {
  SharedEnds ends = shared.of(f);
  if (!ends.start && closes_before_start(lines, f, positions)) ends.start = true;
  return ends;
}

}  // namespace

namespace {

// Bytes of the character starting at `i`, as the parser's decoding takes it: each broken
// UTF-8 sequence is one character.
std::size_t character_length(std::string_view line, std::size_t i) {
  const auto* s = reinterpret_cast<const unsigned char*>(line.data());
  const unsigned char b = s[i];
  const std::size_t len = b < 0xC2 ? 1 : b <= 0xDF ? 2 : b <= 0xEF ? 3 : b <= 0xF4 ? 4 : 1;
  std::size_t k = 1;
  while (k < len && i + k < line.size() && (s[i + k] & 0xC0) == 0x80) ++k;
  return k;
}

std::int64_t utf16_units(std::string_view text) { return static_cast<std::int64_t>(veltarion::util::utf16_length(text)); }

}  // namespace

CharacterPositions::CharacterPositions(std::string_view line) : line_(line) {
  std::size_t i = 0;
  std::int64_t units = 0;
  for (std::size_t c = 0; i < line.size(); ++c) {
    if (c % kStride == 0) marks_.push_back({i, units});
    const std::size_t n = character_length(line, i);
    units += utf16_units(line.substr(i, n));
    i += n;
  }
  marks_.push_back({line.size(), units});  // the line's end, past every character
}

std::size_t CharacterPositions::byte_offset(int character) const {
  const std::size_t checkpoints = marks_.size() - 1;  // the last mark is the line's end
  if (character <= 0 || checkpoints == 0) return 0;
  const auto wanted = static_cast<std::size_t>(character);
  const std::size_t k = std::min(wanted / kStride, checkpoints - 1);
  std::size_t i = marks_[k].byte;
  for (std::size_t c = k * kStride; c < wanted && i < line_.size(); ++c) i += character_length(line_, i);
  return i;
}

std::int64_t CharacterPositions::utf16_column(int character) const {
  const std::size_t byte = byte_offset(character);
  // The checkpoint at or before the byte, then the units of the few bytes after it.
  auto it = std::upper_bound(marks_.begin(), marks_.end(), byte, [](std::size_t b, const Mark& m) { return b < m.byte; });
  --it;
  return 1 + it->units + utf16_units(line_.substr(it->byte, byte - it->byte));
}

SharedLines::SharedLines(const ParsedFunctions& functions) {
  for (const auto& f : functions) {
    ++boundaries_[f.start_line];
    ++boundaries_[f.end_line];
  }
}

SharedEnds SharedLines::of(const ParsedFunction& f) const {
  const int own = f.start_line == f.end_line ? 2 : 1;
  const auto shared = [&](long long line) {
    const auto it = boundaries_.find(line);
    return it != boundaries_.end() && it->second > own;
  };
  return {f.start_column.has_value() && shared(f.start_line), f.end_column.has_value() && shared(f.end_line)};
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const auto nl = text.find('\n', start);
    if (nl == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    std::size_t end = nl;
    if (end > start && text[end - 1] == '\r') --end;
    lines.push_back(text.substr(start, end - start));
    start = nl + 1;
  }
  return lines;
}

std::map<std::string, ParsedFunctions, std::less<>> local_functions_by_parent(const ParsedFunctions& functions) {
  LocalFunctions out;
  std::size_t i = 0;
  while (i < functions.size()) {
    const ParsedFunction& parent = functions[i];
    std::size_t j = i + 1;
    while (j < functions.size() && is_nested_within(parent, functions[j])) ++j;
    if (j > i + 1) out[parent.name] = ParsedFunctions(functions.begin() + static_cast<long>(i) + 1,
                                                      functions.begin() + static_cast<long>(j));
    i = j;
  }
  return out;
}

ParsedFunctions code_by_function_name(const std::vector<std::string_view>& lines_in_file,
                                      const ParsedFunctions& functions) {
  const LocalFunctions locals = local_functions_by_parent(functions);
  const SharedLines shared(functions);
  PositionsByLine positions;
  ParsedFunctions out;
  out.reserve(functions.size());
  for (const auto& f : drop_local_functions(locals, functions)) {
    ParsedFunction cut = f;
    const SharedEnds ends = own_ends(shared, lines_in_file, f, positions);
    cut.body = body_lines_from(lines_in_file, locals, f, ends, positions);
    // Without its local functions' lines the body is no longer the text the scan read; nor is
    // it where the scan read the function's own text alone and the body keeps more of a line.
    if (!locals.empty() || (!(ends.start && ends.end) && languages::arguments::read_from_own_span(f.scanned_arguments)))
      cut.scanned_arguments.reset();
    out.push_back(std::move(cut));
    if (const auto* own_locals = locals_of(locals, f.name)) {
      for (const auto& local : *own_locals) {
        if (local.start_line < f.start_line || local.end_line > f.end_line) continue;
        ParsedFunction local_cut = local;
        local_cut.body = body_lines_from(lines_in_file, locals, local, own_ends(shared, lines_in_file, local, positions), positions);
        local_cut.scanned_arguments.reset();
        out.push_back(std::move(local_cut));
      }
    }
  }
  return out;
}

namespace {
std::vector<std::string>& scanned_body_extensions() {
  static std::vector<std::string> extensions;
  return extensions;
}
}  // namespace

ScannedBodiesRegistration::ScannedBodiesRegistration(std::vector<std::string> extensions) {
  auto& all = scanned_body_extensions();
  all.insert(all.end(), extensions.begin(), extensions.end());
}

std::optional<std::string> text_with_scanned_bodies(std::string_view file_path, std::string_view text,
                                                    const ParsedFunctions& functions) {
  const auto& all = scanned_body_extensions();
  if (std::find(all.begin(), all.end(), languages::extension_of(file_path)) == all.end()) return std::nullopt;
  std::vector<std::string_view> lines = lf_lines(text);
  // A body's first line follows other text on its line of the file (the tag before it): a
  // blank stands for that text, so that a keyword at the body's very start reads as one that
  // follows a blank, as the measures' grammars require.
  std::vector<bool> after_text(lines.size(), false);
  for (const auto& f : functions) {
    if (f.start_line < 1 || f.body.empty()) continue;
    auto at = static_cast<std::size_t>(f.start_line - 1);
    bool first = true;
    for (const std::string_view line : lf_lines(f.body)) {
      if (at >= lines.size()) {
        lines.resize(at + 1);
        after_text.resize(at + 1, false);
      }
      after_text[at] = first;
      first = false;
      lines[at++] = line;
    }
  }
  std::string out;
  std::size_t size = 0;
  for (const auto line : lines) size += line.size() + 2;
  out.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    if (after_text[i]) out += ' ';
    out += lines[i];
  }
  return out;
}

ParsedFunctions parsed_fn_to_newline_preserving(std::string_view text, const ParsedFunctions& functions) {
  return code_by_function_name(lf_lines(text), functions);
}

}  // namespace hotspots_lumora::recommendations
