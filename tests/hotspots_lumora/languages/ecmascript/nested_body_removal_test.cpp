// Taking a factory's nested bodies out of its text: the block-indexed removal gives what
// removing each part's every occurrence in turn gives, including where an earlier part
// takes text out of a later part's own place, or the removals join text into a new match.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/ecmascript/nested_body_removal.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

std::string in_turn(std::string text, const std::vector<std::string_view>& parts) {
  for (const auto part : parts) hl::remove_every_occurrence(text, part);
  return text;
}

struct Case {
  const char* what;
  std::string text;
  std::vector<std::string_view> parts;
  std::string expected;
};

TEST(NestedBodyRemoval, MatchesRemovalInTurn) {
  const std::vector<Case> cases = {
      {"each body once", "{ a; function f() { x; } b; const g = () => { y; }; }", {"{ x; }", "{ y; }"},
       "{ a; function f()  b; const g = () => ; }"},
      {"an empty body takes every empty pair", "{ f() {} o = {}; if (a) { b } }", {"{}"}, "{ f()  o = ; if (a) { b } }"},
      {"a body met again elsewhere goes there too", "{ g() { r; } if (c) { r; } }", {"{ r; }"}, "{ g()  if (c)  }"},
      {"an earlier part breaks a later part's place", "{ h() { o = {}; } k() {} }", {"{}", "{ o = {}; }"},
       "{ h() { o = ; } k()  }"},
      {"removals join text into a new block", "{ p() { q; } { a{ q; }b } }", {"{ q; }", "{ ab }"}, "{ p()   }"},
      {"nested blocks of one length", "{{a}{{b}}}", {"{a}", "{b}"}, "{{}}"},
      {"an expression body without braces", "{ f = x => x + 1; g = y => x + 1; }", {"x + 1"}, "{ f = x => ; g = y => ; }"},
      {"a balanced part that is two blocks", "{ {a}{b} s{a}{b} }", {"{a}{b}", "{ s }"}, "{  s }"},
      {"a brace of no pair in a later part", "{ f() { s = '{'; } t = '{'; }", {"{ s = '{'; }", "'{'"}, "{ f()  t = ; }"},
      {"an unclosed brace in the text", "{ s = '{'; f() { a; } }", {"{ a; }"}, "{ s = '{'; f()  }"},
      {"a stray closer in the text", "{ s = '}'; f() { a; } }", {"{ a; }"}, "{ s = '}'; f()  }"},
      {"an empty part and a part found nowhere", "{ a }", {"", "{ b }"}, "{ a }"},
      {"parameters before the body", "{ f(a) { x; } g(b) { x; } h(a) { x; } }", {"(a) { x; }"}, "{ f g(b) { x; } h }"},
      {"parameters read across a removed default", "{ f(a = {}) { x; } }", {"{}", "(a = ) { x; }"}, "{ f }"},
      {"parameters that differ before a body that matches", "{ f(ab) { x; } }", {"(b) { x; }", "b) { x; }"}, "{ f(a }"},
      {"the whole text", "{ a }", {"{ a }", "{ a }"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(in_turn(c.text, c.parts), c.expected);
    EXPECT_EQ(hl::remove_each_in_turn(c.text, c.parts), c.expected);
  }
}

// Random texts of braces, quotes and a few letters, with parts cut from them (blocks and
// runs, so many are found) and a few made up: the two removals agree on every one.
TEST(NestedBodyRemoval, AgreesWithRemovalInTurnOnRandomTexts) {
  std::mt19937 random(71);
  const std::string alphabet = "{{{}}}ab ;'";
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const std::size_t size = 1 + random() % 60;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[random() % alphabet.size()];
    std::vector<std::string> owned;
    const std::size_t count = random() % 6;
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t from = random() % text.size();
      if (random() % 3 == 0) {
        std::size_t depth = 0;
        std::size_t to = from;
        // A head of a few characters before a block, as parameters stand before a body.
        const std::size_t block = text.find('{', from);
        if (block != std::string::npos && block - from < 4) to = block;
        if (text[to] == '{') {
          for (; to < text.size(); ++to) {
            if (text[to] == '{') ++depth;
            if (text[to] == '}' && --depth == 0) break;
          }
        }
        owned.push_back(text.substr(from, to - from + 1));
      } else if (random() % 2 == 0) {
        owned.push_back(text.substr(from, random() % 8));
      } else {
        owned.push_back(random() % 2 == 0 ? "{}" : "{a}");
      }
    }
    const std::vector<std::string_view> parts(owned.begin(), owned.end());
    SCOPED_TRACE(text);
    ASSERT_EQ(hl::remove_each_in_turn(text, parts), in_turn(text, parts));
  }
}

}  // namespace
