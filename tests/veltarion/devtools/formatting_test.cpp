/*
 * Checks the shared text helpers: markers, styling, word wrapping, JSON and EDN output, and the
 * platform test behind static_linked(). Rich output, colors and the platform properties are
 * process-wide settings, so tests that change them put them back for those that follow.
 */
#include "veltarion/devtools/formatting.hpp"

#include <gtest/gtest.h>

#include "veltarion/devtools/config.hpp"

namespace fmt_ = veltarion::devtools::formatting;
using Json = nlohmann::ordered_json;

namespace {
class Plain : public ::testing::Test {
 protected:
  void SetUp() override { fmt_::disable_rich_output(); }
  void TearDown() override {
    fmt_::enable_rich_output();
    // Colors are restored too, because the styling test ends with them switched off.
    fmt_::enable_colors();
  }
};
}  // namespace

TEST_F(Plain, AsciiMarkers) {
  EXPECT_EQ(fmt_::bulb(), "");
  EXPECT_EQ(fmt_::alert(), "[!] ");
  EXPECT_EQ(fmt_::check(), "[X] ");
  EXPECT_EQ(fmt_::note(), "[*] ");
  EXPECT_EQ(fmt_::separator(), std::string(52, '-'));
  fmt_::enable_rich_output();
  // The rich separator still has 52 characters, but each takes three bytes in UTF-8 and size()
  // counts bytes.
  EXPECT_EQ(fmt_::separator().size(), 52u * 3);
  EXPECT_EQ(fmt_::bulb(), "\xF0\x9F\x92\xA1 ");
}

TEST_F(Plain, StylingCanBeSwitchedOff) {
  fmt_::enable_colors();
  // Rich output is off here, so styling depends on the color switch alone.
  EXPECT_NE(fmt_::bold("x"), "x");
  EXPECT_EQ(fmt_::command("review"), "`" + fmt_::bold("review") + "`");
  fmt_::disable_colors();
  EXPECT_EQ(fmt_::bold("x"), "x");
  EXPECT_EQ(fmt_::italic("x"), "x");
  EXPECT_EQ(fmt_::command("review"), "`review`");
}

TEST(WordWrap, GreedyLinesAndParagraphs) {
  EXPECT_EQ(fmt_::word_wrap(""), "");
  // "alpha beta" is exactly 10 wide and still breaks: the indent of 2 counts against the width on
  // the first line as well, although it is printed from the second line on.
  EXPECT_EQ(fmt_::word_wrap("alpha beta gamma", 10, 2), "alpha\n  beta\n  gamma");
  const std::string word(100, 'w');
  // A word longer than the width gets a line to itself and is not cut.
  EXPECT_EQ(fmt_::word_wrap("a " + word + " b"), "a\n" + word + "\nb");
  EXPECT_EQ(fmt_::word_wrap("aaaa bbb", 8), "aaaa bbb");  // exactly the width still fits
  EXPECT_EQ(fmt_::word_wrap("aaaa bbbb", 8), "aaaa\nbbbb");
  // Single line breaks become spaces and blank lines separate paragraphs. The separating line
  // stays free of the indent, and blank lines at the end are dropped.
  EXPECT_EQ(fmt_::word_wrap("one\ntwo\n\nthree\n\n", 78, 1), "one two\n\n three");
  EXPECT_EQ(fmt_::word_wrap("a\n\n\nb"), "a\n\nb");
}

TEST(OutputFormats, JsonEdnAndOwnText) {
  Json v = Json::object();
  v["a"] = Json::array({1, 2});
  v["b"] = "t\"x";
  v["c"] = nullptr;
  EXPECT_EQ(fmt_::generate_json(v, false), R"({"a":[1,2],"b":"t\"x","c":null})");
  // Pretty printing puts object members on their own lines but keeps the array on one.
  EXPECT_EQ(fmt_::generate_json(v, true), "{\n  \"a\": [1, 2],\n  \"b\": \"t\\\"x\",\n  \"c\": null\n}");
  EXPECT_EQ(fmt_::generate_edn(v), R"({:a [1 2], :b "t\"x", :c nil})");
  EXPECT_EQ(fmt_::generate_edn(Json{{"exit-code", 10}}), "{:exit-code 10}");

  testing::internal::CaptureStdout();
  // The callback prints the caller's own text and must not run when a format is chosen. JSON is
  // written without a final newline, EDN with one.
  fmt_::print(v, {"json", false}, [](const Json&) { FAIL(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), R"({"a":[1,2],"b":"t\"x","c":null})");
  testing::internal::CaptureStdout();
  fmt_::print(Json{{"k", 1}}, {"edn", false}, [](const Json&) { FAIL(); });
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "{:k 1}\n");
  bool own = false;
  // Without a format nothing is serialized and the callback receives the value.
  fmt_::print(v, {std::nullopt, false}, [&](const Json& x) { own = x == v; });
  EXPECT_TRUE(own);
}

TEST(OutputFormats, PrettyEdnBreaksLongRecords) {
  Json v = Json::object();
  for (const char* k : {"first-long-key", "second-long-key", "third-long-key"}) v[k] = std::string(20, 'x');
  const std::string edn = fmt_::generate_edn(v, true);
  // Continuation lines are indented by one space, so keys line up behind the opening brace. A
  // record that is short enough stays on one line, as checked next.
  EXPECT_NE(edn.find(",\n :second-long-key"), std::string::npos) << edn;
  EXPECT_EQ(fmt_::generate_edn(Json{{"a", 1}}, true), "{:a 1}");
}

TEST(StaticLinked, LinuxOnAmd64InAnyCase) {
  namespace cfg = veltarion::devtools::config;
  struct Case {
    const char* os;
    const char* arch;
    bool expected;
  };
  // Later tests read the real platform again.
  const auto saved_os = cfg::jprop("os.name");
  const auto saved_arch = cfg::jprop("os.arch");
  // Both properties must fit: Linux on aarch64 fails by its architecture, Windows and Mac on amd64
  // by their system.
  for (const Case& c : {Case{"Linux", "AMD64", true}, Case{"linux", "amd64", true}, Case{"Linux", "aarch64", false},
                        Case{"Windows 11", "amd64", false}, Case{"Mac OS X", "amd64", false}}) {
    cfg::set_property("os.name", c.os);
    cfg::set_property("os.arch", c.arch);
    EXPECT_EQ(fmt_::static_linked(), c.expected) << c.os << " " << c.arch;
  }
  cfg::set_property("os.name", saved_os);
  cfg::set_property("os.arch", saved_arch);
}
