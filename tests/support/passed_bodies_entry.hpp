#pragma once

// The register entry of a grammar whose fast stage passes over balanced bodies or blocks as one
// run of tokens: what its readers (a scan's listener, a cohesion listener, an argument
// extractor) read from the tree of the fast stage passing over them must be what they read from
// the tree of the same stage reading every token (a parse listener attached), which passes
// nothing over. A text where the passing passes over nothing of what the entry looks for is
// declined, and the row (the passing stage all the same) must still read it as the reading
// does: an entry's `taken` texts are those it must pass something of, its `declined` texts those
// it must read as written.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/fast_path_register.hpp"
#include "support/passed_runs.hpp"

namespace vx_test::fast_paths {

// What one reader makes of a tree, a line an item (passed_runs.hpp: functions_read,
// arguments_read).
using TreeReading = std::function<std::vector<std::string>(antlr4::ParserRuleContext*)>;

// What a stage made of a text: its readers' lines (or "no tree", or the failure), whether it
// passed over what the entry looks for, and whether it passed over any run at all.
struct StageReading {
  Outcome read;
  bool passed = false;
  bool any_run = false;
};

// One stage over a text: passing over bodies (`pass`) or reading every token.
using PassingStage = std::function<StageReading(const std::string& text, bool pass)>;

// How the fast stage of a scan's lexer and parser is read: by each of `reads` in turn (each
// reader's lines followed by "--"); `passed` says whether a tree passed over what the entry
// looks for (any run where unset); `text_of` gives the text the stage reads of an entry's text,
// where it is another.
struct ScanReading {
  std::vector<TreeReading> reads;
  std::function<bool(antlr4::ParserRuleContext*)> passed{};
  std::function<std::string(const std::string&)> text_of{};
};

// The fast stage of `Lexer` and `Parser` from `start`, read as `how` says.
template <class Lexer, class Parser, class Start>
PassingStage scan_stage(Start start, ScanReading how) {
  return [start, how = std::move(how)](const std::string& text, bool pass) {
    StageReading r;
    r.read = outcome_of([&] {
      FastScan<Lexer, Parser> stage(how.text_of ? how.text_of(text) : text, pass, start);
      if (stage.root == nullptr) return Outcome("no tree");
      Outcome out;
      for (const TreeReading& read : how.reads) {
        for (const auto& line : read(stage.root)) out += line + "\n";
        out += "--\n";
      }
      r.any_run = passed_runs(stage.root) > 0;
      r.passed = how.passed ? how.passed(stage.root) : r.any_run;
      return out;
    });
    return r;
  };
}

// The texts of a table of cases ({text, passes} and whatever else), to pin on other entries.
template <class Case>
std::vector<std::string> case_texts(const std::vector<Case>& cases) {
  std::vector<std::string> out;
  for (const auto& c : cases) out.push_back(c.text);
  return out;
}

// `e` held on `stage`. Each of `cases` (a table of {text, passes}) joins the entry's `taken`
// texts where it passes over something, its `declined` texts where it does not.
template <class Case = PassedCase>
Entry passed_bodies(Entry e, PassingStage stage, const std::vector<Case>& cases = {}) {
  e.role = Role::prediction;
  e.may_decline = true;
  for (const auto& c : cases) (c.passes ? e.taken : e.declined).push_back(c.text);
  e.fast = [stage](const std::string& text) -> std::optional<Outcome> {
    StageReading passing = stage(text, true);
    if (!passing.passed) return std::nullopt;
    return std::move(passing.read);
  };
  e.by_row = [stage](const std::string& text) { return stage(text, true).read; };
  e.by_reference = [stage](const std::string& text) {
    const StageReading reading = stage(text, false);
    return reading.any_run ? reading.read + "the reading passed runs\n" : reading.read;
  };
  return e;
}

}  // namespace vx_test::fast_paths
