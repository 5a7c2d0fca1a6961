// Any bytes given to one language's rows end in a result that keeps each measure's rules or in
// the measure's ParseException (or NestingTooDeep): never a crash, a hang or another error; and
// every fast path of the language's register entries answers as its reference (or declines).
// Built once per language (VX_FUZZ_LANGUAGE names its folder) with that language's register
// file, whose entries and grammar-alone ids name the table rows, and so the extensions, to read.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/measures/assertion_parsers.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "measure_checks.hpp"
#include "support/fast_path_register.hpp"

namespace {

namespace fp = vx_test::fast_paths;
namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

// The extensions of every table row whose id the language's register names.
std::set<std::string> language_extensions() {
  std::set<std::string> ids;
  for (const fp::Entry* e : fp::entries_of(VX_FUZZ_LANGUAGE)) ids.insert(e->serves.begin(), e->serves.end());
  for (const auto& a : fp::grammar_alone())
    if (a.language == VX_FUZZ_LANGUAGE) ids.insert(a.id);
  std::set<std::string> extensions;
  const auto take = [&](const std::string& id, const std::string& extension) {
    if (ids.contains(id)) extensions.insert(extension);
  };
  for (const auto& row : hl::parser_rows()) take(row.parse_function->id, row.extension);
  for (const auto& row : hr::ComplexityParserTable::rows()) take(row.parser->id, row.extension);
  for (const auto& row : hr::complexity::NestedComplexityParserTable::rows()) take(row.parser->id, row.extension);
  for (const auto& extension : hl::assertion_parser_extensions())
    take(hl::find_assertion_parser(extension)->id, extension);
  return extensions;
}

const std::set<std::string>& extensions() {
  static const std::set<std::string> all = language_extensions();
  return all;
}

void check_rows(const std::string& extension, std::string_view text) {
  const std::string path = "fuzz/input" + extension;
  if (hl::find_parser_row(extension) != nullptr) vx_fuzz::check_function_scan(path, text);
  if (hr::complexity_parser_for(extension) != nullptr) vx_fuzz::check_complexity(path, text);
  if (hr::complexity::nested_complexity_parser_for(extension) != nullptr) {
    try {
      vx_fuzz::check_nesting(extension, path, text);
    } catch (const hl::ParseException&) {
    }
  }
  if (hr::function_arguments::find_argument_parser(extension) != nullptr)
    vx_fuzz::check_arguments(extension, path, text);
  if (const auto* special = hr::function_arguments::find_special_case_arguments_parser(extension)) {
    try {
      for (const auto& op : (*special)(path, text))
        if (!op.statistics.calculated || op.statistics.n_primitives > op.statistics.n_args) std::abort();
    } catch (const std::runtime_error&) {
    }
  }
  if (hr::cohesion::find_cohesion_row(extension) != nullptr) vx_fuzz::check_cohesion(path, text);
  if (const auto* assertions = hl::find_assertion_parser(extension)) {
    try {
      for (const auto& group : assertions->parse("fuzz/input_test" + extension, text))
        if (group.empty()) std::abort();
    } catch (const hl::ParseException&) {
    } catch (const hl::NestingTooDeep&) {
    }
  }
}

// A fast path that answers otherwise than its reference, or declines where it may not.
void check_entries(const std::string& text) {
  for (const fp::Entry* e : fp::entries_of(VX_FUZZ_LANGUAGE)) {
    if (!e->fast || !e->by_reference) continue;
    const std::shared_ptr<void> switched = e->during ? e->during() : nullptr;
    const fp::Outcome expected = e->by_reference(text);
    const auto got = e->fast(text);
    if (got ? !fp::disagreement(*e, text, *got, expected).empty() : !e->may_decline) {
      std::fprintf(stderr, "%s answers otherwise than its reference\n  fast:      %s\n  reference: %s\n", e->id.c_str(),
                   got ? got->c_str() : "(declined)", expected.c_str());
      std::abort();
    }
    if (e->by_row && e->by_row(text) != expected) {
      std::fprintf(stderr, "%s: its registered row answers otherwise than its reference\n", e->id.c_str());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  if (extensions().empty()) std::abort();  // a register that names no row of the tables
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const auto& extension : extensions()) check_rows(extension, text);
  check_entries(text);
  return 0;
}
