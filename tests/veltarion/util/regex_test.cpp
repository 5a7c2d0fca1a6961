/*
 * Checks a regular expression wrapper that follows Java's pattern rules over UTF-8 text. A pattern
 * is compiled once and can then be searched for, matched against the whole text or asked for its
 * groups. Java's class syntax is rewritten into what the engine understands. A malformed pattern
 * throws on construction, whereas an untrusted one that backtracks too long throws from the
 * search.
 */
#include "veltarion/util/regex.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace vu = veltarion::util;

namespace {

// Each row runs both ways: search may match anywhere in the text, full must cover all of it.
struct MatchCase {
  const char* pattern;
  const char* text;
  bool search;
  bool full;
};

TEST(Regex, JavaLikeSemantics) {
  // A row can differ in its two results because look-around consumes nothing: "a(?=b)" is found in
  // "ab", but leaves the "b" uncovered, so the full match fails.
  const MatchCase cases[] = {
      {"^\\s*//", "   // note", true, false},
      {"^\\s*//", "x = 1; // note", false, false},
      {"<!\\-\\-.*?\\-\\->", "<a/> <!-- note -->", true, false},
      {"a(?=b)", "ab", true, false},        // look-ahead
      {"a(?!b)", "ab", false, false},       // negative look-ahead
      {"(?<=x)y", "xy", true, false},       // look-behind
      {"a*+a", "aaa", false, false},        // possessive quantifier never gives back
      {"a.*?b", "axxbyyb", true, true},     // lazy still reaches the end when anchored
      {"ab|abc", "abc", true, true},        // full match backtracks into the next alternative
      {"\\s", "\x0b", true, true},          // vertical tab is whitespace
      {"[^/]", "\xc3\xa9", true, true},     // one character, not one byte
      {"(?i:rem)", "ReM", true, true},
      {"", "", true, true},
      {"", "x", true, false},
  };
  for (const auto& c : cases) {
    vu::Regex re(c.pattern);
    EXPECT_EQ(re.search(c.text), c.search) << c.pattern << " ~ " << c.text;
    EXPECT_EQ(re.full_match(c.text), c.full) << c.pattern << " = " << c.text;
  }
}

TEST(Regex, ClassIntersectionAndNestedClasses) {
  struct Case {
    const char* pattern;
    const char* text;
    bool full;
  };
  // An intersection keeps what both sides accept. For "[[^/]&&[^a-c]]", "d" passes both, "/" fails
  // the first side and "b" the second.
  const Case cases[] = {
      {"[[^/]&&[a-c]]x", "bx", true},
      {"[[^/]&&[a-c]]x", "dx", false},
      {"[[^/]&&[^a-c]]", "d", true},
      {"[[^/]&&[^a-c]]", "/", false},
      {"[[^/]&&[^a-c]]", "b", false},
      {"[a-z&&[^aeiou]]+", "xyz", true},
      {"[a-z&&[^aeiou]]+", "xaz", false},  // the quantifier covers the whole class
      {"[a[bc]]", "c", true},             // union of members and a nested class
      {"[a[bc]]", "d", false},
      {"[^a&&[ab]]", "b", true},           // negation covers the intersection
      {"[^a&&[ab]]", "a", false},
      {"[[^/]&&[a\\&&b]]", "&", true},     // an escaped "&" is no intersection
      {"[[^/]&&[\\^a]]", "^", true},
      {"[]a]", "]", true},                 // plain classes reach the engine unchanged
      {"\\p{Alpha}+\\p{Digit}", "abC1", true},  // Java's ASCII classes
      {"\\p{Lower}", "\xc3\xa9", false},
      {"\\P{Space}\\p{Space}", "x\t", true},
      {"[\\p{Upper}_]+", "A_B", true},
      {"[^\\p{Punct}]", "!", false},
      {"\\p{L}", "\xc3\xa9", true},  // Unicode properties pass through
      {"[..]", ".", true},                  // no POSIX collating syntax, as in Java
      {"[[^/]&&[:a:]]", ":", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vu::Regex(c.pattern).full_match(c.text), c.full) << c.pattern << " = " << c.text;
  }
  // An escaped bracket opens no class, and quoted text holds none, so the "&&" in both patterns
  // must stay literal.
  EXPECT_EQ(vu::rewrite_java_classes("[a-z]\\[x&&y]"), "[a-z]\\[x&&y]");
  EXPECT_EQ(vu::rewrite_java_classes("\\Q[a&&b]\\E"), "\\Q[a&&b]\\E");
}

TEST(Regex, EmptyViewWithoutStorage) {
  // A default string_view has a null data pointer as well as length zero, and must still match as
  // empty text.
  EXPECT_TRUE(vu::Regex("^$").search(std::string_view{}));
  EXPECT_TRUE(vu::Regex("").full_match(std::string_view{}));
}

TEST(Regex, FindReportsGroups) {
  vu::Regex re("(a)(x)?(b)");
  std::string text = "zzab";
  auto m = re.find(text);
  ASSERT_TRUE(m);
  // Offsets count from the start of the text and the end is exclusive: "ab" in "zzab" spans 2 to
  // 4.
  EXPECT_EQ(m->start(), 2u);
  EXPECT_EQ(m->end(), 4u);
  EXPECT_EQ(m->group(text, 1), "a");
  // A group that took no part in the match gives no value, which differs from an empty one.
  EXPECT_FALSE(m->group(text, 2));
  EXPECT_EQ(m->group(text, 3), "b");
  // From offset 3 only "b" is left, so the required "a" cannot match.
  EXPECT_FALSE(re.find(text, 3));
}

TEST(Regex, SyntaxErrorCarriesPatternAndPosition) {
  try {
    vu::Regex re("ab(c");
    FAIL() << "no error";
  } catch (const vu::PatternSyntaxError& e) {
    EXPECT_EQ(e.pattern(), "ab(c");
    EXPECT_GE(e.index(), 0);
    EXPECT_NE(std::string(e.what()).find("ab(c"), std::string::npos);
  }
  EXPECT_THROW(vu::Regex("[a&&b"), vu::PatternSyntaxError);
}

TEST(Regex, UntrustedPatternHitsMatchLimitInsteadOfHanging) {
  // Nested quantifiers can split 40 letters into runs in 2^39 ways, and the final "!" makes each
  // of them fail at "$".
  vu::Regex re("(a+)+$", vu::RegexOptions::untrusted());
  std::string text(40, 'a');
  text += '!';
  EXPECT_THROW(re.search(text), vu::RegexLimitError);
}

TEST(Regex, InvalidUtf8SubjectIsSearchedWithoutError) {
  vu::Regex re("^\\s*//");
  EXPECT_TRUE(re.search(std::string("  //\xff\xfe")));
  // The invalid byte is neither skipped nor taken as whitespace, so the anchored pattern fails
  // here.
  EXPECT_FALSE(re.search(std::string("\xff//")));
}

TEST(Regex, OneCompiledPatternServesManyThreads) {
  vu::Regex re("^(\\d+)-(\\w+)$");
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 8; ++t) {
    // The pattern is shared by reference without a lock, so calls must not share match state. The
    // thread number is copied because the loop goes on changing it.
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        std::string text = std::to_string(i) + "-t" + std::to_string(t);
        auto m = re.find(text);
        if (!m || m->group(text, 1) != std::to_string(i) || !re.full_match(text)) ++failures;
      }
    });
  }
  // Joining comes before the count is read, and before the pattern and counter the threads refer
  // to are destroyed.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
