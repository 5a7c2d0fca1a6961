#include "hotspots_lumora/recommendations/code_extraction.hpp"

#include <algorithm>
#include <set>

#include "hotspots_lumora/recommendations/lf_lines.hpp"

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
// of its local functions, joined with "\n".
std::string body_lines_from(const Lines& lines, const LocalFunctions& locals, const ParsedFunction& f) {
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
  std::string body;
  bool first_kept = true;
  for (long long i = 0; i < count; ++i) {
    if (!removed.empty() && removed.count(f.start_line + i) != 0) continue;
    if (!first_kept) body += '\n';
    first_kept = false;
    const auto line = lines[static_cast<std::size_t>(first + i)];
    body.append(line.data(), line.size());
  }
  return body;
}

}  // namespace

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
  ParsedFunctions out;
  out.reserve(functions.size());
  for (const auto& f : drop_local_functions(locals, functions)) {
    ParsedFunction cut = f;
    cut.body = body_lines_from(lines_in_file, locals, f);
    // Without its local functions' lines the body is no longer the text the scan read.
    if (!locals.empty()) cut.scanned_arguments.reset();
    out.push_back(std::move(cut));
    if (const auto* own_locals = locals_of(locals, f.name)) {
      for (const auto& local : *own_locals) {
        if (local.start_line < f.start_line || local.end_line > f.end_line) continue;
        ParsedFunction local_cut = local;
        local_cut.body = body_lines_from(lines_in_file, locals, local);
        local_cut.scanned_arguments.reset();
        out.push_back(std::move(local_cut));
      }
    }
  }
  return out;
}

ParsedFunctions parsed_fn_to_newline_preserving(std::string_view text, const ParsedFunctions& functions) {
  return code_by_function_name(lf_lines(text), functions);
}

}  // namespace hotspots_lumora::recommendations
