#pragma once

// The register entry of a grammar whose fast stage passes over balanced bodies: what its
// readers (a scan's listener, a cohesion listener, an argument extractor) read from the tree of
// the fast stage passing over bodies, held to what they read from the fast stage reading every
// token as the grammar does. The fast path declines a text where it passes over nothing (there
// the two stages are one): an entry's `taken` texts are those where some body is passed over,
// its `declined` those where none is.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fast_path_register.hpp"
#include "support/passed_runs.hpp"

namespace vx_test::fast_paths {

// What one reader makes of a tree, a line an item (passed_runs.hpp: functions_read,
// arguments_read).
using TreeReading = std::vector<std::string> (*)(antlr4::ParserRuleContext*);

template <class Lexer, class Parser, class Start>
Outcome tree_readings(const std::string& text, bool pass, Start start, const std::vector<TreeReading>& reads,
                      bool* passed = nullptr) {
  FastScan<Lexer, Parser> scan(text, pass, start);
  if (scan.root == nullptr) return "no tree from the fast stage";
  if (passed != nullptr) *passed = passed_runs(scan.root) > 0;
  Outcome out;
  for (const TreeReading read : reads) {
    for (const auto& line : read(scan.root)) out += line + "\n";
    out += "--\n";
  }
  return out;
}

template <class Lexer, class Parser, class Start>
Entry passed_bodies(Entry e, Start start, std::vector<TreeReading> reads) {
  e.role = Role::prediction;
  e.may_decline = true;
  e.fast = [start, reads](const std::string& text) -> std::optional<Outcome> {
    bool passed = false;
    Outcome out = outcome_of([&] { return tree_readings<Lexer, Parser>(text, true, start, reads, &passed); });
    if (!passed && !out.starts_with("throws ") && !out.starts_with("no tree")) return std::nullopt;
    return out;
  };
  e.by_reference = [start, reads](const std::string& text) {
    return outcome_of([&] { return tree_readings<Lexer, Parser>(text, false, start, reads); });
  };
  return e;
}

}  // namespace vx_test::fast_paths
