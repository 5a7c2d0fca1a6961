#pragma once

// The register entry of a scan from kept readings of pieces: the text scanned after a scan of
// its pieces in another order must give the scan of the whole text (its functions with their
// columns and tree-read arguments, and the cohesion reading it keeps).

#include <optional>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "support/fast_path_entries.hpp"
#include "support/piece_orders.hpp"

namespace vx_test::fast_paths {

// The scan's functions of a text and the cohesion reading it kept for it.
template <class CohesionListener>
Outcome piece_scan_outcome(const std::string& text, const hotspots_lumora::languages::ParsedFunctions& functions) {
  Outcome out = functions_outcome(functions);
  for (const auto& fn : functions) {
    out += "columns " + std::to_string(fn.start_column.value_or(-1)) + " " + std::to_string(fn.end_column.value_or(-1)) +
           (fn.scanned_arguments ? " arguments " + std::to_string(fn.scanned_arguments->size()) : "") + "\n";
  }
  const auto cohesion = hotspots_lumora::languages::KeptCohesion<CohesionListener>::take(text);
  if (!cohesion) return out + "no cohesion reading\n";
  out += "cohesion\n" + functions_outcome(cohesion->functions);
  for (const auto& field : cohesion->fields) out += "field " + field + "\n";
  return out;
}

// `e` with the scan by pieces of `row` (nothing where it declines) held to the row's scan of the
// whole text at `path`, the readings forgotten before each; a text is first scanned with its
// pieces (`pieces(text)`) in another order.
template <class CohesionListener, class Pieces>
Entry piece_reuse(Entry e, std::string path, Pieces pieces, const hotspots_lumora::languages::PieceScanRow& row) {
  const auto by_pieces = row.by_pieces;
  const auto forget = row.forget;
  namespace hl = hotspots_lumora::languages;
  e.role = Role::function_scan;
  e.may_decline = true;
  e.fast = [=](const std::string& text) -> std::optional<Outcome> {
    forget();
    const std::string before = pieces_in_other_order(text, pieces(text));
    outcome_of([&] {
      hl::find_parser_row(hl::extension_of(path))->parse_function->parse(path, before, nullptr);
      return Outcome();
    });
    std::optional<hl::ParsedFunctions> functions;
    const Outcome failed = outcome_of([&] {
      functions = by_pieces(path, text, nullptr);
      return Outcome();
    });
    if (!failed.empty()) return failed;
    if (!functions) return std::nullopt;
    return piece_scan_outcome<CohesionListener>(text, *functions);
  };
  e.by_reference = [=](const std::string& text) {
    forget();
    return outcome_of([&] {
      return piece_scan_outcome<CohesionListener>(
          text, hl::find_parser_row(hl::extension_of(path))->parse_function->parse(path, text, nullptr));
    });
  };
  return e;
}

}  // namespace vx_test::fast_paths
