#pragma once

// The register entry of a scan whose fast stage passes bodies and blocks over as one run of
// tokens: what its listeners read from that tree must be what they read from the tree of the
// same parse reading every token (a parse listener attached), which passes nothing over. A text
// where it passes nothing of what `passed` counts is declined (the row then holds on it all the
// same), so an entry's `taken` texts are those it must pass something of, its `declined` texts
// those it must read as written.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "support/fast_path_entries.hpp"
#include "support/passed_runs.hpp"

namespace vx_test::fast_paths {

template <class... Listeners>
Outcome passed_reading_outcome(antlr4::ParserRuleContext* root) {
  if (root == nullptr) return "no tree";
  Outcome out;
  ((out += [&] {
     std::string lines;
     for (const auto& line : functions_read<Listeners>(root)) lines += line + "\n";
     return lines;
   }() + "--\n"),
   ...);
  return out;
}

// `e` with the scan's fast stage by `Lexer` and `Parser` from `start`, passing over and reading
// through, each tree read by `Listeners`; `passed` counts what a tree passed over (every run
// where not given).
template <class Lexer, class Parser, class... Listeners, class Start>
Entry passed_bodies(Entry e, Start start,
                    std::function<std::size_t(antlr4::ParserRuleContext*)> passed = passed_runs) {
  e.role = Role::prediction;
  e.may_decline = true;
  e.fast = [start, passed](const std::string& text) -> std::optional<Outcome> {
    FastScan<Lexer, Parser> passing(text, true, start);
    if (passing.root != nullptr && passed(passing.root) == 0) return std::nullopt;
    return passed_reading_outcome<Listeners...>(passing.root);
  };
  e.by_row = [start](const std::string& text) {
    FastScan<Lexer, Parser> passing(text, true, start);
    return passed_reading_outcome<Listeners...>(passing.root);
  };
  e.by_reference = [start](const std::string& text) {
    FastScan<Lexer, Parser> reading(text, false, start);
    Outcome out = passed_reading_outcome<Listeners...>(reading.root);
    if (reading.root != nullptr && passed_runs(reading.root) != 0) out += "the reading passed runs\n";
    return out;
  };
  return e;
}

}  // namespace vx_test::fast_paths
