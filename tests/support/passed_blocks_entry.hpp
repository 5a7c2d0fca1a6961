#pragma once

// The register entry of a grammar whose fast stage passes over balanced blocks, held to the
// same grammar reading every token, and the table of cases its pinned texts and answers come
// from.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fast_path_entries.hpp"
#include "support/passed_runs.hpp"

namespace vx_test::fast_paths {

// A grammar's passing over blocks held to its token-by-token reading: what `read` makes of the
// fast stage's tree over a text (or over `text_of` it), passing over blocks, against the same of
// the tree reading every token; whether each passed over what `passed` looks for (any run,
// unless given) is compared apart (`agrees`): the reading passes nothing, and where `passes`
// knows a text, the passing passes exactly where it says.
struct PassedBlocks {
  std::function<std::string(const std::string&)> text_of{};
  std::function<std::optional<bool>(const std::string&)> passes{};
  std::function<bool(antlr4::tree::ParseTree*)> passed{};
};

// The texts of a table of cases ({text, passes} and whatever else), as an entry's pinned texts.
template <class Case>
std::vector<std::string> case_texts(const std::vector<Case>& cases) {
  std::vector<std::string> out;
  for (const auto& c : cases) out.push_back(c.text);
  return out;
}

// Whether a text of a table of cases passes over some block, as its case says; nothing known of
// any other text.
template <class Case>
std::function<std::optional<bool>(const std::string&)> passes_as_in(std::vector<Case> cases) {
  return [cases = std::move(cases)](const std::string& text) -> std::optional<bool> {
    for (const auto& c : cases) {
      if (c.text == text) return c.passes;
    }
    return std::nullopt;
  };
}

template <class Lexer, class Parser, class Start, class Read>
Entry passed_blocks(Entry e, Start start, Read read, PassedBlocks how = {}) {
  const auto side = [start, read, how](bool pass) {
    return [start, read, how, pass](const std::string& text) {
      FastScan<Lexer, Parser> stage(how.text_of ? how.text_of(text) : text, pass, start);
      if (stage.root == nullptr) return Outcome("no tree");
      Outcome out;
      for (const auto& line : read(stage.root)) out += line + "\n";
      const bool passed = how.passed ? how.passed(stage.root) : passed_runs(stage.root) > 0;
      return out + (passed ? "runs passed" : "no run passed");
    };
  };
  e = outcomes(std::move(e), Role::prediction, side(true), side(false));
  e.agrees = [how](const std::string& text, const Outcome& passing, const Outcome& reading) -> std::string {
    const auto body = [](const Outcome& o) { return o.substr(0, o.rfind('\n') + 1); };
    if (body(passing) != body(reading)) return "differs";
    if (reading.ends_with("runs passed")) return "the reading passed runs";
    const std::optional<bool> expected = how.passes ? how.passes(text) : std::nullopt;
    if (expected && passing.ends_with("runs passed") != *expected) return *expected ? "no run passed" : "a run passed";
    return "";
  };
  return e;
}

}  // namespace vx_test::fast_paths
