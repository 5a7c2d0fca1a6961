#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/fast_path_register.hpp"
#include "veltarion/util/cancellation.hpp"

namespace {

namespace hl = hotspots_lumora::languages;
namespace coh = hotspots_lumora::recommendations::cohesion;
using veltarion::util::CancellationScope;
using veltarion::util::CancellationToken;
using vx_test::fast_paths::repeated;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(VX_FIXTURES_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Read {
  hl::ParsedFunctions functions;
  coh::CohesionProperties cohesion;
};

void expect_same(const Read& got, const Read& expected) {
  EXPECT_EQ(got.functions, expected.functions);
  EXPECT_EQ(got.cohesion.fields, expected.cohesion.fields);
  EXPECT_EQ(got.cohesion.functions, expected.cohesion.functions);
}

// The function scan and the cohesion parse of a file (different grammars of one language)
// on two threads at once read what they read one after the other, again and again, so that
// their parses interleave everywhere (a run under the thread sanitiser checks the sharing).
TEST(ParseLock, TwoGrammarsSideBySideReadAsInTurn) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"Kinds.java", fixture("java/Kinds.java")},
      {"Shipping.java", repeated(fixture("java/Shipping.java"), 4)},
      {"Orders.cs", fixture("csharp/Orders.cs")},
      {"Accounts.cs", repeated(fixture("csharp/Accounts.cs"), 4)},
  };
  for (const auto& [path, text] : files) {
    SCOPED_TRACE(path);
    const Read in_turn{hl::parse_function_statistics(path, text), coh::extract_cohesion_properties(path, text)};
    for (int round = 0; round < 8; ++round) {
      Read beside;
      const bool ran = hl::parse_side_by_side(
          [&] { beside.cohesion = coh::extract_cohesion_properties(path, text); },
          [&] { beside.functions = hl::parse_function_statistics(path, text); });
      EXPECT_TRUE(ran);
      expect_same(beside, in_turn);
    }
  }
}

// One grammar met on both sides: the helper gives way where this thread read with it first,
// and this thread reads with it once the helper's parse is over where the helper did; either
// way what is read is what one thread reads.
TEST(ParseLock, OneGrammarOnBothSidesIsReadByOneSideAtATime) {
  const std::string text = fixture("java/Kinds.java");
  const hl::ParsedFunctions expected = hl::parse_function_statistics("Kinds.java", text);
  for (const bool helper_first : {false, true}) {
    SCOPED_TRACE(helper_first ? "the helper reads first" : "this thread reads first");
    std::promise<void> first_read;
    std::shared_future<void> first = first_read.get_future().share();
    hl::ParsedFunctions here_read;
    hl::ParsedFunctions helper_read;
    bool helper_gave_way = false;
    hl::parse_side_by_side(
        [&] {
          if (!helper_first) first.wait();
          try {
            helper_read = hl::parse_function_statistics("Kinds.java", text);
          } catch (const hl::SideParseGaveWay&) {
            helper_gave_way = true;
          }
          if (helper_first) first_read.set_value();
        },
        [&] {
          if (helper_first) first.wait();
          here_read = hl::parse_function_statistics("Kinds.java", text);
          if (!helper_first) first_read.set_value();
        });
    EXPECT_EQ(here_read, expected);
    EXPECT_EQ(helper_gave_way, !helper_first);
    if (helper_first) EXPECT_EQ(helper_read, expected);
  }
}

// The two sides hold their locks at once; a thread on neither side waits for both, and a pair
// started while one runs runs its own part alone.
TEST(ParseLock, TheSidesHoldTheirLocksAtOnceAndOtherThreadsWaitForBoth) {
  std::promise<void> helper_holds;
  std::promise<void> helper_may_go;
  std::shared_future<void> may_go = helper_may_go.get_future().share();
  std::future<void> outsider;
  bool second_pair_ran = true;
  bool second_pair_here = false;
  hl::parse_side_by_side(
      [&] {
        const hl::ParseLock lock;
        helper_holds.set_value();
        may_go.wait();
      },
      [&] {
        helper_holds.get_future().wait();
        {
          const hl::ParseLock lock;  // beside the helper's
          second_pair_ran = hl::parse_side_by_side([] {}, [&] { second_pair_here = true; });
        }
        outsider = std::async(std::launch::async, [] { const hl::ParseLock lock; });
        EXPECT_EQ(outsider.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        helper_may_go.set_value();
        outsider.get();
      });
  EXPECT_FALSE(second_pair_ran);
  EXPECT_TRUE(second_pair_here);
  // Work on every grammar waits for both sides too: held here, it keeps a pair's helper out.
  std::promise<void> holding;
  std::promise<void> release;
  std::thread holder([&] {
    const hl::ParseLock lock(hl::ParseLock::every_grammar);
    holding.set_value();
    release.get_future().wait();
  });
  holding.get_future().wait();
  auto pair = std::async(std::launch::async, [] { hl::parse_side_by_side([] { const hl::ParseLock lock; }, [] {}); });
  EXPECT_EQ(pair.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
  release.set_value();
  holder.join();
  pair.get();
}

// A cancellation of the caller stops both sides' parses, however long they would go on.
TEST(ParseLock, CancellationStopsBothSides) {
  const std::string text = repeated(fixture("java/Kinds.java"), 50);
  auto token = CancellationToken::create();
  const CancellationScope scope(token);
  std::atomic<int> parsing{0};
  std::thread canceller([&] {
    while (parsing.load() < 2) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    token->cancel();
  });
  EXPECT_THROW(hl::parse_side_by_side(
                   [&] {
                     ++parsing;
                     for (;;) coh::extract_cohesion_properties("Kinds.java", text);
                   },
                   [&] {
                     ++parsing;
                     for (;;) hl::parse_function_statistics("Kinds.java", text);
                   }),
               veltarion::util::Interrupted);
  canceller.join();
}

}  // namespace
