// Taking a factory's nested bodies out of its text: the block-indexed removal gives what
// removing each part's every occurrence in turn gives, including where an earlier part
// takes text out of a later part's own place, or the removals join text into a new match.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "hotspots_lumora/languages/ecmascript/nested_body_removal.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

// Removes the parts one after another, each from the text the previous removal left, as the plain
// reference for the block-indexed removal. The table test runs both on the same text and parts and
// holds each to a written-out result, so an error they share would still show. The text is taken
// by value, which leaves the case intact for the second run.
std::string in_turn(std::string text, const std::vector<std::string_view>& parts) {
  for (const auto part : parts) hl::remove_every_occurrence(text, part);
  return text;
}

struct Case {
  const char* what;
  std::string text;
  // Order matters: with "{}" before "{ o = {}; }", the first removal leaves "{ o = ; }", so the
  // second part matches nowhere. The views don't own their text; the string literals used here
  // outlive them.
  std::vector<std::string_view> parts;
  // Only the part itself goes, so the spaces on both sides of it stay: "f() { x; } b" becomes "f()
  // b".
  std::string expected;
};

// In the joining case, taking out "{ q; }" turns "{ a{ q; }b }" into "{ ab }", which the second
// part then removes although the original text never held it.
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

}  // namespace
