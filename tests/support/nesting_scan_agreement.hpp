#pragma once

// Holding a language's one-pass nesting scan to its nesting grammar's own parse: where the
// scan takes a text its result is the grammar's, and where it declines the registered parser
// (the scan, then the grammar) still answers as the grammar does. Over the language's fixtures
// and over texts stitched from fragments where constructs, bodies, strings and comments start
// and stop.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "support/stitched_texts.hpp"

namespace vx_test {

// A language's scan (text to a result, or nothing where it declines), its grammar's parse and
// the extension its row is registered under.
struct NestingScanUnderTest {
  std::optional<hotspots_lumora::recommendations::complexity::NestingResult> (*scan)(std::string_view);
  hotspots_lumora::recommendations::complexity::NestedComplexityParser grammar;
  std::string extension;

  hotspots_lumora::recommendations::complexity::NestingResult by_grammar(const std::string& text) const {
    return (*grammar)("Test" + extension, text);
  }
  hotspots_lumora::recommendations::complexity::NestingResult by_registered_parser(const std::string& text) const {
    return (*hotspots_lumora::recommendations::complexity::nested_complexity_parser_for(extension))("Test" + extension,
                                                                                                   text);
  }

  // Whether the scan took `text`; where it did, its result is the grammar's.
  bool expect_scan_agrees(const std::string& text) const {
    const auto scanned = scan(text);
    if (!scanned) return false;
    EXPECT_EQ(*scanned, by_grammar(text)) << text;
    return true;
  }

  // Every fixture of the extension: the scan where it takes the file, the registered parser
  // always, against the grammar.
  void expect_agreement_on_fixtures() const {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
      if (entry.path().extension() != extension) continue;
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream out;
      out << in.rdbuf();
      const std::string text = out.str();
      expect_scan_agrees(text);
      EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << entry.path();
    }
    EXPECT_GT(files, 0);
  }

  // 1,500 texts stitched from `fragments`: the same; most of them must be the scan's, so that
  // the comparison covers its paths rather than its declining.
  void expect_agreement_on_stitched(const std::vector<std::string>& fragments) const {
    int scanned = 0;
    const auto texts = stitched_texts(fragments, 1500, 20261228);
    for (const auto& text : texts) {
      if (expect_scan_agrees(text)) {
        ++scanned;
      } else {
        EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
      }
    }
    EXPECT_GT(scanned, static_cast<int>(texts.size()) / 4);
  }

  // Texts the scan must leave to the grammar, which the registered parser then answers.
  void expect_declined(const std::vector<std::string>& texts) const {
    for (const std::string& text : texts) {
      EXPECT_FALSE(scan(text).has_value()) << text;
      EXPECT_EQ(by_registered_parser(text), by_grammar(text)) << text;
    }
  }
};

}  // namespace vx_test
