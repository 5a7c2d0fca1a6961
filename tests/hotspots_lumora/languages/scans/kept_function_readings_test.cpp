// One parse of a function's text serves the complexity, nesting and argument measures: each
// measure's answer, whether it parsed or took what another measure's parse kept, is what a
// parse of its own with its own listener gives, in any order the measures are asked; a scan
// drops what the file before it kept. Over Elixir and Clojure, on the fixtures and texts of the
// constructs each counter reads; Clojure's also over the folder VX_CLOJURE_CORPUS names.

// The grammar's token TEST would be taken for the test macro: its headers come first.
#include "hotspots_lumora/languages/clojure/clojure_listeners.hpp"
#include "hotspots_lumora/languages/clojure/clojure_function_measures.hpp"
#include "hotspots_lumora/languages/clojure/clojure_lexer.hpp"
#include "hotspots_lumora/languages/clojure/clojure_predictions.hpp"
#include "hotspots_lumora/languages/elixir/elixir_measure_counters.hpp"
#include "hotspots_lumora/languages/elixir/elixir_function_measures.hpp"
#include "hotspots_lumora/languages/elixir/elixir_bounded_parser.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/lexed_tokens.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace rc = hotspots_lumora::recommendations::complexity;
namespace fa = hotspots_lumora::recommendations::function_arguments;

namespace {

// Each measure's own parse, with the lexer the measures read before they shared one.
struct OwnParses {
  hr::ComplexityParser complexity;
  rc::NestedComplexityParser nesting;
  fa::ArgumentParserPtr arguments;  // null where the arguments parse alone
};

// The functions of `text` as the measures cut them, after a scan of it.
std::vector<std::string> bodies_of(const std::string& path, const std::string& text) {
  std::vector<std::string> out;
  const auto functions = hl::parse_function_statistics(path, text);
  for (const auto& f : hr::parsed_fn_to_newline_preserving(text, functions)) out.push_back(f.body);
  out.push_back(text);  // the file as a whole is measured too
  return out;
}

// The shared measures against their own parses over every body of `texts`, asked in the order
// complexity, nesting, arguments and then in reverse.
void expect_shared_equal_own(const std::string& path, const std::vector<std::string>& texts, const OwnParses& own,
                             const hl::FunctionMeasureParsers& shared) {
  const hr::ComplexityParser& complexity = shared.complexity;
  const rc::NestedComplexityParser& nesting = shared.nesting;
  const fa::ArgumentParserPtr& arguments = shared.arguments;
  for (const std::string& text : texts) {
    const std::vector<std::string> bodies = bodies_of(path, text);
    for (bool reverse : {false, true}) {
      for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const auto expect_arguments = [&] {
          if (own.arguments) {
            EXPECT_EQ(arguments->parse(path, body), own.arguments->parse(path, body));
          }
        };
        const auto expect_nesting = [&] { EXPECT_EQ(nesting->parse(path, body), own.nesting->parse(path, body)); };
        if (reverse) {
          expect_arguments();
          expect_nesting();
        }
        EXPECT_EQ(complexity->parse(path, body), own.complexity->parse(path, body));
        if (!reverse) {
          expect_nesting();
          expect_arguments();
        }
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
}

std::vector<std::string> fixtures(const std::string& folder, std::vector<std::string> texts) {
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/" + folder)) {
    if (entry.is_regular_file()) texts.push_back(vx_test::read_file(entry.path()));
  }
  return texts;
}

TEST(KeptFunctionReadings, ElixirMeasuresShareOneParse) {
  const OwnParses own{
      hr::make_cc_parser<hl::ElixirTextLexer, hl::ElixirBoundedParser, hl::ElixirComplexityCounter>(
          "own-cc", hl::elixir_translationunit),
      rc::make_nested_parser<hl::ElixirTextLexer, hl::ElixirBoundedParser, hl::ElixirNestedComplexityCounter>(
          "own-nesting", hl::elixir_translationunit),
      fa::make_antlr_parser("own-arguments",
                            hl::parser_spec<hl::ElixirTextLexer, hl::ElixirBoundedParser,
                                            hl::arguments::ElixirMethodArgumentsExtractor>(hl::elixir_translationunit),
                            *fa::primitive_types("Elixir-primitive-types"))};
  const std::vector<std::string> texts = fixtures(
      "elixir",
      {"def a(x, y \\\\ 1) do\n  if x do\n    case y do\n      1 -> :a\n      _ -> :b\n    end\n  end\nend\n"
       "def b([h | t], %{k: v}), do: cond do\n  h -> t\n  true -> v\nend\n",
       // Two functions of one text: each is kept under its own text.
       "def same(x), do: x\ndef same(x), do: x\n",
       // A text the parse must repair.
       "def open(x) do\n  if x do\n"});
  expect_shared_equal_own("lib/m.ex", texts, own, hl::elixir_measure_parsers());
}

bool clojure_file(const std::filesystem::path& path) {
  return path.extension() == ".clj" || path.extension() == ".cljc" || path.extension() == ".cljs";
}

// The argument measure's own start rule reads a record method at the top of a text, which the
// whole-text rule reads as a plain form: those texts, and texts the parse repairs, must still
// give the arguments of the measure's own parse.
TEST(KeptFunctionReadings, ClojureMeasuresShareOneParse) {
  const auto start = [](hl::ClojureParser& p) { return p.translationunit(); };
  const OwnParses own{
      hr::make_cc_parser<hl::ClojureScanLexer, hl::ClojureParser, hl::ClojureComplexityCounter>("own-cc", start),
      rc::make_nested_parser<hl::ClojureScanLexer, hl::ClojureParser, hl::ClojureNestedComplexityCounter>(
          "own-nesting", start),
      fa::make_antlr_parser("own-arguments",
                            hl::parser_spec<hl::ClojureScanLexer, hl::ClojureParser,
                                            hl::arguments::ClojureMethodArgumentsExtractor>(
                                [](hl::ClojureParser& p) { return p.fn_arg_scope(); }),
                            *fa::primitive_types("empty-set-for-dynamic-languages"))};
  std::vector<std::string> texts = {
      "(defn a [x]\n  (if x\n    (cond (pos? x) 1 :else (when x 2))\n    (and x (or x 3))))\n"
      "(defn b [y] (case y 1 :a 2 :b :c))\n",
      "(defn open [x]\n  (if x\n",
      "(defrecord Item [n p] Priced (price [x] (if (pos? p) p 0)) Named (label [x] (if n n \"none\")))\n",
      // Method texts as the scan cuts them, alone and after a form with no argument vector.
      "(price [x y] (if (pos? x) x y))",
      "(def limit 3)\n(label [z & more] (when z more))",
      "(fn [a {:keys [b]}] (or a b))",
      "(defn ^String f ([] (f 1)) ([^long k] (inc k)))",
      "(price [x] (if x",
      "(label [x] (when x) ))",
  };
  for (const auto& path : vx_test::fixtures_and_corpus(&clojure_file, "VX_CLOJURE_CORPUS")) {
    texts.push_back(vx_test::read_file(path));
  }
  expect_shared_equal_own("src/m.clj", texts, own, hl::clojure_measure_parsers());
}

bool elixir_file(const std::filesystem::path& path) {
  return path.extension() == ".ex" || path.extension() == ".exs";
}

void expect_same_readings(const hl::FunctionReadings& got, const hl::FunctionReadings& want) {
  EXPECT_EQ(got.decisions, want.decisions);
  EXPECT_EQ(got.nesting, want.nesting);
  ASSERT_EQ(got.arguments.size(), want.arguments.size());
  for (std::size_t i = 0; i < got.arguments.size(); ++i) {
    EXPECT_EQ(got.arguments[i].typeName(), want.arguments[i].typeName());
    EXPECT_EQ(got.arguments[i].getArgumentName(), want.arguments[i].getArgumentName());
  }
}

// A text's remembered readings are its lone parse's, whichever file read it first and however
// often it is read again: over every function text of the fixtures and of every file below
// VX_ELIXIR_CORPUS (each file as a whole too), in two rounds, read under another file's path in
// the second, and beside texts that differ from each other by one token.
TEST(KeptFunctionReadings, RememberedElixirReadingsAreTheLoneParses) {
  std::vector<std::string> bodies = {
      "def a(x) do\n  if x do\n    1\n  end\nend",
      "def a(x) do\n  if x or 1\n  end\nend",
      "def a(y) do\n  if y do\n    1\n  end\nend",
      "def a(x, y) do\n  case x do\n    1 -> y\n  end\nend",
      "def open(x) do\n  if x do\n",
      "def same(x), do: x\ndef same(x), do: x\n",
  };
  for (const auto& path : vx_test::fixtures_and_corpus(&elixir_file, "VX_ELIXIR_CORPUS")) {
    const std::vector<std::string> of_file = bodies_of(path.string(), vx_test::read_file(path));
    bodies.insert(bodies.end(), of_file.begin(), of_file.end());
  }
  for (const char* path : {"lib/first.ex", "test/second_test.exs"}) {
    for (const std::string& body : bodies) {
      SCOPED_TRACE(body);
      expect_same_readings(hl::read_elixir_function(path, body), hl::parse_elixir_function(path, body));
      if (::testing::Test::HasFailure()) return;
    }
  }
}

// A remembered text still answers an interruption as its parse would, once; texts past the
// kept weight drop the others, and every text is still read right before and after.
TEST(KeptFunctionReadings, RememberedElixirReadingsKeepInterruptionAndTheirWeight) {
  const std::string body = "def a(x) when x > 0 and x < 9 do\n  for y <- x, do: y\nend";
  const hl::FunctionReadings lone = hl::parse_elixir_function("lib/m.ex", body);
  hl::read_elixir_function("lib/m.ex", body);
  veltarion::util::current_token()->cancel();
  EXPECT_THROW(hl::read_elixir_function("lib/m.ex", body), hl::ParserInterrupted);
  expect_same_readings(hl::read_elixir_function("lib/m.ex", body), lone);

  std::string filler;
  while (filler.size() < 16 * 1024) filler += "  x = if y, do: 1, else: 2\n";
  const std::size_t texts = hl::kRememberedElixirTextBytes / filler.size() + 2;
  for (std::size_t i = 0; i < texts; ++i) {
    const std::string text = "def f" + std::to_string(i) + "(y) do\n" + filler + "end";
    const hl::FunctionReadings read = hl::read_elixir_function("lib/m.ex", text);
    if (i % 64 == 0 || i + 1 == texts) expect_same_readings(read, hl::parse_elixir_function("lib/m.ex", text));
  }
  expect_same_readings(hl::read_elixir_function("lib/m.ex", body), lone);
  expect_same_readings(hl::read_elixir_function("lib/m.ex", body), lone);
}

TEST(KeptFunctionReadings, AScanDropsWhatTheFileBeforeKept) {
  const std::string body = "def a(x) do\n  x\nend";
  const auto keep = [&] { hl::KeptElixirReadings::keep(body, hl::FunctionReadings{7, {}, {}}); };
  keep();
  const auto kept = hl::KeptElixirReadings::take(body);
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->decisions, 7);
  EXPECT_FALSE(hl::KeptElixirReadings::take(body).has_value());  // taken once
  keep();
  hl::parse_function_statistics("lib/other.ex", "def b, do: 2\n");
  EXPECT_FALSE(hl::KeptElixirReadings::take(body).has_value());
  hl::KeptClojureReadings::keep(body, hl::FunctionReadings{7, {}, {}});
  hl::parse_function_statistics("src/other.clj", "(defn b [] 2)\n");
  EXPECT_FALSE(hl::KeptClojureReadings::take(body).has_value());
}

}  // namespace
