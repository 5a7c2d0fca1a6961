// A grammar's prediction state saved and loaded: the parses after a load read every text as
// cold caches do and build fewer states; bytes that do not check are refused whole.

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <antlr4-runtime.h>

#include "CSharpCohesionParser.h"
#include "JavaMicroParser.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/csharp/csharp_measure_lexers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_scan_parser.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/java/java_scan_parser.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "hotspots_lumora/languages/prediction/prediction_snapshot.hpp"
#include "hotspots_lumora/languages/ruby/ruby_parsers.hpp"
#include "hotspots_lumora/languages/ruby/ruby_scan_trees.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/fast_path_entries.hpp"
#include "support/grammar_tokens.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace coh = hotspots_lumora::recommendations::cohesion;
using antlr4::atn::ParserATNSimulator;

namespace {

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The simulator of an idle parser works on the grammar's process-wide caches.
template <class Generated>
void with_simulator(const std::function<void(ParserATNSimulator&)>& use) {
  std::vector<std::unique_ptr<antlr4::Token>> end;
  end.push_back(std::make_unique<antlr4::CommonToken>(antlr4::Token::EOF));
  antlr4::ListTokenSource source(std::move(end));
  antlr4::CommonTokenStream tokens(&source);
  Generated parser(&tokens);
  use(*parser.template getInterpreter<ParserATNSimulator>());
}

struct Grammar {
  const char* name;
  std::function<void(const std::function<void(ParserATNSimulator&)>&)> simulator;
  // The tree the grammar gives the text and what the row that parses with it answers.
  std::function<std::string(const std::string&)> reading;
  std::string a, b;
};

std::string functions_of(const hl::ParsedFunctions& functions) { return vx_test::fast_paths::functions_outcome(functions); }

const std::vector<Grammar>& grammars() {
  static const std::vector<Grammar> all = {
      {"Java scan", with_simulator<gen::JavaMicroParser>,
       [](const std::string& text) {
         const auto tree = vx_test::staged_tree<hl::JavaScanLexer, hl::JavaScanParser>(
             text, [](gen::JavaMicroParser& p) { return p.translationunit(); });
         return tree.text + (tree.full_pass ? " (full)" : "") + "\n" +
                functions_of(hl::find_parser_row(".java")->parse_function->parse("a.java", text, nullptr));
       },
       fixture("java/Kinds.java"), fixture("java/Classes.java")},
      {"Ruby scan", with_simulator<gen::RubyMicroParser>,
       [](const std::string& text) {
         const auto tree = vx_test::ruby_scan_tree(text);
         return tree.tree + " errors " + std::to_string(tree.errors) + (tree.full_pass ? " (full)" : "") + "\n" +
                functions_of(hl::find_parser_row(".rb")->parse_function->parse("a.rb", text, nullptr));
       },
       fixture("ruby/Calls.rb"), fixture("ruby/Billing.rb")},
      {"C# cohesion", with_simulator<gen::CSharpCohesionParser>,
       [](const std::string& text) {
         const auto tree = vx_test::staged_tree<hl::CSharpCohesionLexerTwin, hl::CSharpCohesionScanParser>(
             text, [](gen::CSharpCohesionParser& p) { return p.translationunit(); });
         const auto properties = coh::find_cohesion_row(".cs")->parser->parse("a.cs", text);
         std::string fields;
         for (const auto& f : properties.fields) fields += f + " ";
         return tree.text + (tree.full_pass ? " (full)" : "") + "\n" + functions_of(properties.functions) + fields;
       },
       fixture("csharp/BranchHeads.cs"), fixture("csharp/Accounts.cs")},
  };
  return all;
}

void empty_caches(ParserATNSimulator& simulator) {
  hl::ParseLock lock;
  simulator.clearDFA();
  simulator.getSharedContextCache().clear();
}

std::string snapshot_of(ParserATNSimulator& simulator) {
  hl::ParseLock lock;
  return hl::save_prediction_snapshot(simulator.atn, simulator.decisionToDFA);
}

hl::SnapshotLoad load(ParserATNSimulator& simulator, const std::string& bytes,
                      std::size_t limit = hl::prediction_cache_limit()) {
  hl::ParseLock lock;
  return hl::load_prediction_snapshot(simulator.atn, simulator.decisionToDFA, simulator.getSharedContextCache(), bytes,
                                      limit);
}

TEST(PredictionSnapshot, AParseAfterALoadReadsAsFromColdCachesAndBuildsLess) {
  for (const auto& g : grammars()) {
    SCOPED_TRACE(g.name);
    ASSERT_FALSE(g.a.empty());
    ASSERT_FALSE(g.b.empty());
    g.simulator([&](ParserATNSimulator& simulator) {
      empty_caches(simulator);
      const std::string cold_b = g.reading(g.b);
      const std::size_t built_cold = hl::prediction_states(simulator.decisionToDFA);

      empty_caches(simulator);
      g.reading(g.a);
      const std::size_t from_a = hl::prediction_states(simulator.decisionToDFA);
      ASSERT_GT(from_a, 0u);
      const std::string bytes = snapshot_of(simulator);

      empty_caches(simulator);
      const hl::SnapshotLoad loaded = load(simulator, bytes);
      ASSERT_TRUE(loaded.loaded) << loaded.refusal;
      EXPECT_EQ(loaded.states_added, from_a);
      EXPECT_EQ(hl::prediction_states(simulator.decisionToDFA), from_a);
      EXPECT_EQ(snapshot_of(simulator), bytes) << "a loaded snapshot saves to the same bytes";

      EXPECT_EQ(g.reading(g.b), cold_b);
      const std::size_t built_warm = hl::prediction_states(simulator.decisionToDFA) - from_a;
      EXPECT_LT(built_warm, built_cold) << "B's parse builds fewer states after A's snapshot";

      // Loading merges: what the caches hold is kept, equal states are one, and loading the
      // same bytes again adds nothing.
      const std::size_t merged = hl::prediction_states(simulator.decisionToDFA);
      const hl::SnapshotLoad again = load(simulator, bytes);
      ASSERT_TRUE(again.loaded) << again.refusal;
      EXPECT_EQ(again.states_added, 0u);
      EXPECT_EQ(hl::prediction_states(simulator.decisionToDFA), merged);

      // Into caches that B filled cold: A's states join them, and both texts read as before.
      empty_caches(simulator);
      g.reading(g.b);
      const std::size_t b_only = hl::prediction_states(simulator.decisionToDFA);
      const hl::SnapshotLoad into_b = load(simulator, bytes);
      ASSERT_TRUE(into_b.loaded) << into_b.refusal;
      EXPECT_GT(into_b.states_added, 0u);
      EXPECT_LT(into_b.states_added, from_a) << "states B built already are not added twice";
      EXPECT_EQ(hl::prediction_states(simulator.decisionToDFA), b_only + into_b.states_added);
      EXPECT_EQ(g.reading(g.b), cold_b);
      empty_caches(simulator);
      const std::string cold_a = g.reading(g.a);
      empty_caches(simulator);
      g.reading(g.b);
      load(simulator, bytes);
      EXPECT_EQ(g.reading(g.a), cold_a);
      empty_caches(simulator);
    });
  }
}

// Two states joined by one transition over a set of tokens.
std::unique_ptr<antlr4::atn::ATN> atn_over(const antlr4::misc::IntervalSet& tokens) {
  auto atn = std::make_unique<antlr4::atn::ATN>(antlr4::atn::ATNType::PARSER, 20);
  auto* from = new antlr4::atn::BasicState();
  auto* to = new antlr4::atn::BasicState();
  atn->addState(from);
  atn->addState(to);
  from->addTransition(new antlr4::atn::SetTransition(to, tokens));
  return atn;
}

// The fingerprint reads the tokens of every set a transition matches. The runtime hands a
// transition's set out by value: the digest read the intervals of a copy already destroyed, which
// a sanitizer build stops at (every analysis process of a sanitized server died at its first parse).
TEST(PredictionSnapshot, TheFingerprintReadsTheTokensOfEachTransitionsSet) {
  // For the process's life, as a grammar's is: fingerprints are kept by the ATN's address.
  static const auto first = atn_over(antlr4::misc::IntervalSet::of(3, 5));
  static const auto same = atn_over(antlr4::misc::IntervalSet::of(3, 5));
  static const auto wider = atn_over(antlr4::misc::IntervalSet::of(3, 6));
  EXPECT_EQ(hl::atn_fingerprint(*first), hl::atn_fingerprint(*same));
  EXPECT_NE(hl::atn_fingerprint(*first), hl::atn_fingerprint(*wider));
}

// The header is the magic (4 bytes), the version (4), the fingerprint (8), the payload's
// length (8) and its digest (8).
constexpr std::size_t kHeader = 32;

void put_u64(std::string& bytes, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

// Bytes with the length and digest of what they hold now: only the reading of the payload can
// refuse them.
std::string resealed(std::string bytes) {
  if (bytes.size() < kHeader) return bytes;
  put_u64(bytes, 16, bytes.size() - kHeader);
  put_u64(bytes, 24, XXH64(bytes.data() + kHeader, bytes.size() - kHeader, 0));
  return bytes;
}

TEST(PredictionSnapshot, BytesThatDoNotCheckAreRefusedWhole) {
  std::string java, ruby;
  with_simulator<gen::RubyMicroParser>([&](ParserATNSimulator& simulator) {
    empty_caches(simulator);
    grammars()[1].reading(grammars()[1].a);
    ruby = snapshot_of(simulator);
  });
  with_simulator<gen::JavaMicroParser>([&](ParserATNSimulator& simulator) {
    empty_caches(simulator);
    grammars()[0].reading(grammars()[0].a);
    java = snapshot_of(simulator);
    ASSERT_GT(java.size(), kHeader + 100);

    auto flipped = [&](std::size_t at) {
      std::string b = java;
      b[at] = static_cast<char>(b[at] ^ 0x10);
      return b;
    };
    const std::string payload(java.substr(kHeader));
    const struct {
      const char* what;
      std::string bytes;
    } cases[] = {
        {"nothing", ""},
        {"the header alone", java.substr(0, kHeader)},
        {"one byte short", java.substr(0, java.size() - 1)},
        {"half", java.substr(0, java.size() / 2)},
        {"a byte more", java + '\0'},
        {"another magic", flipped(0)},
        {"another version", flipped(4)},
        {"another grammar's fingerprint", flipped(9)},
        {"another grammar", ruby},
        {"a bit flipped in the payload", flipped(java.size() / 2)},
        {"a bit flipped in the last byte", flipped(java.size() - 1)},
        {"another number of decisions", resealed(java.substr(0, kHeader) + '\x01' + payload.substr(1))},
        {"the payload cut short, resealed", resealed(java.substr(0, java.size() - 3))},
        {"the payload run on, resealed", resealed(java + '\x00')},
        {"a number that never ends, resealed", resealed(java.substr(0, kHeader) + std::string(20, '\xff'))},
    };

    // The caches hold B's states when each is offered, and hold them unchanged after.
    empty_caches(simulator);
    grammars()[0].reading(grammars()[0].b);
    const std::string before = snapshot_of(simulator);
    const std::size_t entries = hl::prediction_cache_entries(simulator);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      const hl::SnapshotLoad result = load(simulator, c.bytes);
      EXPECT_FALSE(result.loaded);
      EXPECT_FALSE(result.refusal.empty());
      EXPECT_EQ(result.states_added, 0u);
      EXPECT_EQ(hl::prediction_cache_entries(simulator), entries);
    }
    EXPECT_EQ(snapshot_of(simulator), before);

    // Bytes that would fill the caches past their limit are refused too.
    const hl::SnapshotLoad past = load(simulator, java, entries);
    EXPECT_FALSE(past.loaded);
    EXPECT_EQ(hl::prediction_cache_entries(simulator), entries);
    EXPECT_TRUE(load(simulator, java).loaded);
    empty_caches(simulator);
  });
}

// Random damage, most of it resealed so that the payload's own checks meet it: never a crash,
// and a parse after whatever loaded still ends.
TEST(PredictionSnapshot, DamagedBytesNeverCrash) {
  with_simulator<gen::RubyMicroParser>([&](ParserATNSimulator& simulator) {
    empty_caches(simulator);
    const std::string text = "class A\n  def f(a)\n    x = y if a\n    [1].each do |i|\n      i\n    end\n  end\nend\n";
    grammars()[1].reading(text);
    const std::string bytes = snapshot_of(simulator);
    std::mt19937 random(20240611);
    std::size_t loaded = 0, refused = 0;
    for (int round = 0; round < 3000; ++round) {
      std::string b = bytes;
      const int damages = 1 + static_cast<int>(random() % 4);
      for (int d = 0; d < damages; ++d) {
        const std::size_t at = kHeader + random() % (b.size() - kHeader);
        switch (random() % 4) {
          case 0: b[at] = static_cast<char>(b[at] ^ (1u << (random() % 8))); break;
          case 1: b[at] = static_cast<char>(random()); break;
          case 2: b.erase(at, 1 + random() % 3); break;
          default: b.insert(at, 1, static_cast<char>(random())); break;
        }
        if (b.size() <= kHeader + 1) b = bytes;
      }
      if (round % 8 != 0) b = resealed(b);
      empty_caches(simulator);
      const hl::SnapshotLoad result = load(simulator, b);
      if (!result.loaded) {
        ++refused;
        EXPECT_EQ(hl::prediction_cache_entries(simulator), 0u);
        continue;
      }
      ++loaded;
      if (loaded % 16 == 1) grammars()[1].reading(text);
    }
    EXPECT_GT(refused, 0u);
    empty_caches(simulator);
  });
}

}  // namespace
