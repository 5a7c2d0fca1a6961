#pragma once

// A text being typed ends inside a body: the scan should read it in its fast pass, keep the
// functions before the ending as they were and run the open one to the last line; the whole
// text's nesting should be that of the text closed by hand, also without the full pass. Texts
// that close more than they open, or that left a block open further up, stay with the
// recovery (the full pass).

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/expected_functions.hpp"

namespace vx_test {

struct OpenEnding {
  const char* text;
  const char* closers;  // that close what it leaves open
  const char* name;     // of the function it leaves open
  const char* body;     // its body as the scan gives it, up to the end of the text
};

// The text of `times` declarations, each `declaration` with every "#" in it read as its number
// (0, 1, ...): a file of many declarations that read alike.
inline std::string numbered(int times, std::string_view declaration) {
  std::string out;
  for (int k = 0; k < times; ++k) {
    for (const char c : declaration) {
      if (c == '#') {
        out += std::to_string(k);
      } else {
        out += c;
      }
    }
  }
  return out;
}

// `before` holds `functions` functions; each ending follows it, and so does each of `left_open`.
inline void expect_open_endings_in_one_pass(const std::string& path, const std::string& before, std::size_t functions,
                                            std::initializer_list<OpenEnding> endings,
                                            std::initializer_list<const char*> left_open) {
  namespace hl = hotspots_lumora::languages;
  namespace rc = hotspots_lumora::recommendations::complexity;
  const auto scan_in_one_pass = [&](const std::string& text) {
    const auto full_context_before = hl::full_context_pass_count().load();
    auto fns = hl::parse_function_statistics(path, text);
    EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
    return fns;
  };
  const auto kept = scan_in_one_pass(before);
  ASSERT_EQ(kept.size(), functions) << names_of(kept);
  for (const OpenEnding& ending : endings) {
    SCOPED_TRACE(ending.text);
    const std::string text = before + ending.text;
    expect_open_at_end(kept, scan_in_one_pass(text), text, ending.name, ending.body);
    const auto full_context_before = hl::full_context_pass_count().load();
    EXPECT_EQ(rc::max_nested_complexity_in_file(path, text),
              rc::max_nested_complexity_in_file(path, text + ending.closers));
    EXPECT_EQ(hl::full_context_pass_count().load(), full_context_before);
  }
  for (const std::string open : left_open) {
    const auto full_context_before = hl::full_context_pass_count().load();
    EXPECT_NO_THROW(hl::parse_function_statistics(path, before + open)) << open;
    EXPECT_GT(hl::full_context_pass_count().load(), full_context_before) << open;
  }
}

}  // namespace vx_test
