#include "hotspots_lumora/languages/measures/signature_arguments.hpp"

#include <stdexcept>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/groovy/groovy_listeners.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scala/scala_listeners.hpp"

#include <gtest/gtest.h>

namespace hl = hotspots_lumora::languages;

namespace {

using Names = std::vector<std::string>;

Names names_in(const std::vector<hl::arguments::ArgumentDescription>& arguments) {
  Names out;
  for (const auto& a : arguments) out.push_back(a.typeName() + " " + a.getArgumentName());
  return out;
}

Names names_of(const hl::SignatureArguments& arguments) { return arguments ? names_in(*arguments) : Names{}; }

// A reading that counts how often it was asked, and names one argument after the text.
struct CountedRead {
  int* reads;
  std::vector<hl::arguments::ArgumentDescription> operator()(const std::string& text) const {
    ++*reads;
    return {hl::arguments::ArgumentDescription("T", text)};
  }
};

TEST(SignatureArguments, AReadingIsKeptByGrammarAndText) {
  int reads = 0;
  const CountedRead read{&reads};
  const auto first = hl::signature_arguments("test-grammar-a", "def kept_once(a: Int)", read);
  const auto again = hl::signature_arguments("test-grammar-a", "def kept_once(a: Int)", read);
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(first, again);
  EXPECT_EQ(names_of(again), (Names{"T def kept_once(a: Int)"}));
  // The same text read by another grammar, and another text of the same grammar, are read.
  hl::signature_arguments("test-grammar-b", "def kept_once(a: Int)", read);
  hl::signature_arguments("test-grammar-a", "def kept_once(b: Int)", read);
  EXPECT_EQ(reads, 3);
  // The grammar's name and the text do not run into each other.
  hl::signature_arguments("test-grammar-a", std::string("\0x", 2), read);
  hl::signature_arguments(std::string("test-grammar-a\0", 15), "x", read);
  EXPECT_EQ(reads, 5);
}

TEST(SignatureArguments, AReadThatThrowsKeepsNothing) {
  int reads = 0;
  const auto failing = [&](const std::string&) -> std::vector<hl::arguments::ArgumentDescription> {
    ++reads;
    throw std::runtime_error("interrupted");
  };
  EXPECT_THROW(hl::signature_arguments("test-grammar-a", "def thrown(a: Int)", failing), std::runtime_error);
  const auto kept = hl::signature_arguments("test-grammar-a", "def thrown(a: Int)", CountedRead{&reads});
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(names_of(kept), (Names{"T def thrown(a: Int)"}));
}

Names measured(const std::string& extension, const std::string& text) {
  const auto read = [&](auto grammar) {
    return hl::run_parse(
        grammar, [](auto& extractor) { return extractor.arguments(); }, "a" + extension, text);
  };
  return names_in(extension == ".scala" ? read(hl::arguments::scala_argument_spec())
                                        : read(hl::arguments::groovy_argument_spec()));
}

// A file scanned again after an edit (a function added below the others) reads only the new
// function's signature; every function carries the arguments its own lines give the measure,
// whether read now or kept from the scan before.
TEST(SignatureArguments, AnEditedFilesScanReadsOnlyTheNewSignatures) {
  struct Case {
    std::string extension;
    std::vector<std::string> functions;  // each alone on its lines
  };
  const std::vector<Case> cases = {
      {".scala",
       {"def editedScalaF(a: Int, b: String)(implicit c: Ctx) = a\n",
        "  private def editedScalaG[T](xs: List[T], n: Int = max(1, 2)) = {\n    n\n  }\n",
        "def editedScalaH(p: => Unit, q: Phase#Id) = p\n"}},
      {".groovy",
       {"def editedGroovyF(String s, x, int n = max(1, 2)) {\n  s\n}\n",
        "static List<Integer> editedGroovyG(final String... rest) throws IOException {\n  rest\n}\n",
        "void editedGroovyH(Closure c = { a, b -> a }) {\n  c()\n}\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extension);
    const auto& scan = *hl::find_parser_row(c.extension)->parse_function;
    const std::string before = c.functions[0] + c.functions[1];
    const std::string after = before + c.functions[2];
    const std::size_t kept_at_start = hl::kept_signature_arguments();
    const auto first = scan.parse("a" + c.extension, before, nullptr);
    EXPECT_EQ(hl::kept_signature_arguments(), kept_at_start + 2);
    const auto edited = scan.parse("a" + c.extension, after, nullptr);
    EXPECT_EQ(hl::kept_signature_arguments(), kept_at_start + 3);
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(edited.size(), 3u);
    for (std::size_t i = 0; i < edited.size(); ++i) {
      ASSERT_NE(edited[i].scanned_arguments, nullptr) << i;
      EXPECT_EQ(names_of(edited[i].scanned_arguments), measured(c.extension, c.functions[i])) << i;
      if (i < first.size()) EXPECT_EQ(edited[i].scanned_arguments, first[i].scanned_arguments) << i;
    }
  }
}

}  // namespace
