#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "veltarion/util/phase_times.hpp"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include <spdlog/spdlog.h>
#include <xxhash.h>

#include "hotspots_lumora/diagnostics/performance.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parsed_function_read_back.hpp"
#include "hotspots_lumora/recommendations/registered_rows.hpp"
#include "veltarion/cache/core.hpp"

namespace veltarion::cache {

template <>
struct ValueCodec<hotspots_lumora::languages::ParsedFunction> {
  static Value to(const hotspots_lumora::languages::ParsedFunction& fn) { return hotspots_lumora::languages::to_value(fn); }
  static hotspots_lumora::languages::ParsedFunction from(const Value& v) {
    return hotspots_lumora::languages::parsed_function_from_value(v);
  }
};

// The parse memo keys its entries with its own key function; its arguments never become values.
template <class T>
struct ArgumentOnlyCodec {
  static Value to(const T&) { throw std::logic_error("parse memo arguments have no value form"); }
  static T from(const Value&) { throw std::logic_error("parse memo arguments have no value form"); }
};
template <>
struct ValueCodec<hotspots_lumora::languages::ParseMemoKey>
    : ArgumentOnlyCodec<hotspots_lumora::languages::ParseMemoKey> {};
template <>
struct ValueCodec<std::function<hotspots_lumora::languages::ParsedFunctions()>>
    : ArgumentOnlyCodec<std::function<hotspots_lumora::languages::ParsedFunctions()>> {};

}  // namespace veltarion::cache

namespace hotspots_lumora::languages {

namespace {

recommendations::LazyRows<ParserRow>& registry() {
  static auto* r = new recommendations::LazyRows<ParserRow>("Parser");  // never destroyed (registered_rows.hpp)
  return *r;
}

using veltarion::util::Value;
using Loader = std::function<ParsedFunctions()>;

// Parse results live in the fn-stats group: the caches a review or the editor server attach
// to that group keep them (and per-file caches persist them); outside an attachment every
// call parses.
veltarion::cache::Memo<ParsedFunctions(ParseMemoKey, Loader)>& parse_memo() {
  static veltarion::cache::Memo<ParsedFunctions(ParseMemoKey, Loader)> memo(
      "hotspots-lumora.languages.parser/parse-with", veltarion::cache::kFnStatsTag,
      [](const ParseMemoKey& key, const Loader&) { return memo_key_value(key); },
      [](const ParseMemoKey&, const Loader& load) -> veltarion::cache::Marked<ParsedFunctions> {
        const veltarion::util::phases::PhaseProbe phase(veltarion::util::phases::Phase::scan);
        return load();
      });
  return memo;
}

// Made at start-up so that caches attached to the group before the first parse reach it.
[[maybe_unused]] const auto& kParseMemoRegistered = parse_memo();

ParsedFunctions memoized_parse(const ParseMemoKey& key, const Loader& load) {
  try {
    // A text parsed here is handed back as parsed, not decoded from the record just made of it
    // (a whole file's functions and bodies).
    return parse_memo().call_keeping_made(as_read_back, key, load);
  } catch (const std::invalid_argument& e) {
    // A stored entry of the wrong shape (a cache file from another version): parse afresh.
    spdlog::warn("Ignoring a stored parse result: {}", e.what());
    parse_memo().invalidate_args(key, load);
    return parse_memo()(key, load);
  }
}

// One scan of `input`; for a parser that can read one function alone, an edit inside one
// function of the path's last scan is answered by reading that function again.
ParsedFunctions scan_text(const ParseFunction& parse_function, std::string_view file_path, std::string_view input) {
  if (!parse_function.member_rescan) return parse_function.parse(file_path, input, nullptr);
  return read_with_rescan(*parse_function.member_rescan, parse_function.id + '\n' + std::string(file_path), input,
                          [&](std::string_view text) {
                            ParseTimings timings;
                            ParsedFunctions functions = parse_function.parse(file_path, text, &timings);
                            return Reading{std::move(functions), {}, !timings.full_pass && !timings.unbalanced, {}};
                          })
      .functions;
}

std::string printed_extension_list() {
  std::string out = "(";
  for (const auto& row : parser_rows()) out += (out.size() == 1 ? "\"" : " \"") + row.extension + '"';
  return out + ')';
}

}  // namespace

ParserRegistration::ParserRegistration(std::vector<ParserRow> rows) { registry().add(std::move(rows)); }

ParserRegistration::ParserRegistration(std::vector<std::string> extensions, std::function<Rows()> build) {
  registry().add(std::move(extensions), std::move(build));
}

const std::vector<ParserRow>& parser_rows() {
  static const std::vector<ParserRow> t = [] {
    std::vector<ParserRow> out;
    for (const ParserRow* row : registry().all()) out.push_back(*row);
    std::stable_sort(out.begin(), out.end(), [](const ParserRow& a, const ParserRow& b) { return a.order < b.order; });
    return out;
  }();
  return t;
}

const ParserRow* find_parser_row(std::string_view extension) { return registry().find(extension); }

ParseMemoKey parse_memo_key(const ParseFunction& parse_function, std::string_view file_path, std::string_view text) {
  return ParseMemoKey{parse_function.id, recommendations::brivance::brivance_version_for(file_path), XXH64(text.data(), text.size(), 0),
                      text.size()};
}

veltarion::util::Value memo_key_value(const ParseMemoKey& key) {
  using veltarion::util::Value;
  const Value version = key.version.minor ? Value::vector({Value(key.version.major), Value(*key.version.minor)})
                                          : Value(key.version.major);
  return Value::vector({Value(key.parse_function_id), version, Value(static_cast<long long>(key.content_hash)),
                        Value(static_cast<long long>(key.length))});
}

ParsedFunctions parse_with(const ParseFunction& parse_function, std::string_view file_path, std::string_view input) {
  // The memo hands back its stored record, which leaves out what the scan read for other
  // measures; when this call did the parse, those readings go back onto the functions.
  std::vector<std::shared_ptr<const std::vector<arguments::ArgumentDescription>>> scanned;
  ParsedFunctions fns = memoized_parse(parse_memo_key(parse_function, file_path, input), [&] {
    ParsedFunctions parsed = scan_text(parse_function, file_path, input);
    scanned.clear();
    scanned.reserve(parsed.size());
    for (const auto& fn : parsed) scanned.push_back(fn.scanned_arguments);
    return parsed;
  });
  if (scanned.size() == fns.size()) {
    for (std::size_t i = 0; i < fns.size(); ++i) fns[i].scanned_arguments = std::move(scanned[i]);
  }
  return fns;
}

ParsedFunctions parse_function_statistics(std::string_view file_path, std::string_view input) {
  const std::string ext = extension_of(file_path);
  spdlog::debug("Parse function statistics for  {}", file_path);
  const ParserRow* row = find_parser_row(ext);
  if (row == nullptr) {
    throw UnsupportedFileExtension("No parser available for file extension " + ext +
                                   ". Supported extensions are: " + printed_extension_list());
  }
  return with_parse_failures(file_path, "Lumora function statistics failed to parse", [&] {
    ParsedFunctions result =
        diagnostics::with_exe_time_info([&] { return parse_with(*row->parse_function, file_path, input); });
    if (auto explanation = explain_parsed_function_statistics(result)) {
      throw UnexpectedParserResult(std::move(*explanation));
    }
    return result;
  });
}

std::vector<std::string> supported_parsers() {
  std::vector<std::string> out;
  for (const auto& row : parser_rows()) out.push_back(row.extension);
  return out;
}

bool supports_file_type(std::string_view file_path) { return find_parser_row(extension_of(file_path)) != nullptr; }

}  // namespace hotspots_lumora::languages
