// Change sets, co-changing pairs, shared revisions and the coupling threshold test.
#include <gtest/gtest.h>

#include "support/error_text.hpp"
#include "tidemark/analysis/coupling_algos.hpp"

namespace tidemark::analysis::coupling_algos {
namespace {

using veltarion::util::Value;
using vx_test::error_of;

// The revision comes first here, the reverse of the record's own field order, so that change sets
// read as revision and file.
CommitRecord rec(const char* rev, const char* entity) { return {entity, "a", rev, "1", "1"}; }

// Keys become keywords, as the code under test looks options up by keyword; a plain string key
// would be a different key.
Value options(std::vector<std::pair<const char*, Value>> entries) {
  std::vector<std::pair<Value, Value>> e;
  for (auto& [k, v] : entries) e.emplace_back(Value::keyword(k), v);
  return Value::map(std::move(e));
}

// Above the size of every change set it is used with, so the size limit drops nothing in those
// cases.
const Value kMax10 = options({{"max-changeset-size", 10}});

Pair p(const char* a, const char* b) { return {a, b}; }

// The result holds one inner list per revision. The self pairs matter later: they keep an entity
// that changed alone visible to module_by_revs, which sees pairs and no records.
TEST(Coupling, PairsOfARevisionIncludeSelfPairsAndDropMirrors) {
  EXPECT_EQ(co_changing_by_revision({rec("1", "B"), rec("1", "A")}, kMax10),
            (std::vector<std::vector<Pair>>{{p("B", "B"), p("A", "B"), p("A", "A")}}));
  // The same entity listed twice yields the pairs of listing it once.
  EXPECT_EQ(co_changing_by_revision({rec("1", "A"), rec("1", "A")}, kMax10), (std::vector<std::vector<Pair>>{{p("A", "A")}}));
  // Only entity and revision survive; author and both counts are cleared.
  EXPECT_EQ(as_entities_by_revision({rec("1", "A")}).front().front(), (CommitRecord{"A", std::nullopt, "1", std::nullopt, std::nullopt}));
  // Each module comes out once, in the order the pairs first mention it: B, then A.
  EXPECT_EQ(modules_in_one_rev({p("B", "B"), p("A", "B"), p("A", "A")}), (std::vector<Entity>{"B", "A"}));
}

TEST(Coupling, SharedAndModuleRevisions) {
  // A changes in revisions 1, 2 and 3, B in 1 and 2, C alone in 4. Revision 2 lists B before A,
  // yet both shared revisions count towards the one pair (A, B). Self pairs give no coupling
  // frequency.
  const CommitRecords records = {rec("1", "A"), rec("1", "B"), rec("2", "B"), rec("2", "A"), rec("3", "A"), rec("4", "C")};
  const auto co = co_changing_by_revision(records, kMax10);
  EXPECT_EQ(coupling_frequencies(co), (std::vector<std::pair<Pair, std::int64_t>>{{p("A", "B"), 2}}));
  EXPECT_EQ(module_by_revs(co), (std::map<Entity, std::int64_t>{{"A", 3}, {"B", 2}, {"C", 1}}));
  EXPECT_TRUE(co_changing_by_revision({}, kMax10).empty());
  EXPECT_TRUE(coupling_frequencies({}).empty());
  EXPECT_TRUE(module_by_revs({}).empty());
}

TEST(Coupling, ChangeSetsLargerThanTheMaximumAreLeftOutWhole) {
  const CommitRecords records = {rec("1", "A"), rec("1", "B"), rec("2", "A"), rec("2", "B"), rec("2", "C")};
  // Revision 2 has three entities against a limit of 2 and is dropped, not cut down to two. A and
  // B therefore count 1 each, from revision 1.
  const auto co = co_changing_by_revision(records, options({{"max-changeset-size", 2}}));
  ASSERT_EQ(co.size(), 1u);
  EXPECT_EQ(module_by_revs(co), (std::map<Entity, std::int64_t>{{"A", 1}, {"B", 1}}));
  // Zero is a valid limit, and it leaves out every change set.
  EXPECT_TRUE(co_changing_by_revision(records, options({{"max-changeset-size", 0}})).empty());
  // A repeated entity counts twice towards the limit.
  EXPECT_TRUE(co_changing_by_revision({rec("1", "A"), rec("1", "A")}, options({{"max-changeset-size", 1}})).empty());
}

TEST(Coupling, OptionsMustBeNaturalIntegers) {
  const char* max_size = "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/maxchangesetsize max-size)";
  EXPECT_EQ(error_of([] { co_changing_by_revision({rec("1", "A")}, Value::map({})); }), max_size);
  EXPECT_EQ(error_of([] { co_changing_by_revision({rec("1", "A")}, options({{"max-changeset-size", -1}})); }), max_size);
  // 2.0 is refused although its value is whole: the kind of number counts, not just its value.
  EXPECT_EQ(error_of([] { co_changing_by_revision({rec("1", "A")}, options({{"max-changeset-size", 2.0}})); }), max_size);
  EXPECT_EQ(error_of([] { co_changing_by_revision({}, Value::map({})); }), "no error");  // nothing tested, nothing checked

  // Every option but the minimum coupling is valid, so an error can come from that one alone.
  const auto all = [](Value min_coupling) {
    return options({{"min-revs", 5}, {"min-shared-revs", 5}, {"min-coupling", min_coupling}, {"max-coupling", 100}});
  };
  // Checks run in the order min-revs, min-shared-revs, min-coupling, max-coupling, and the first
  // failure is the one reported. The empty map breaks all four and names min-revs. A missing
  // option fails in the same way as one of the wrong kind.
  const struct {
    Value options;
    const char* error;
  } cases[] = {
      {options({}), "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/minrevs min-revs)"},
      {options({{"min-revs", 1}}), "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/minsharedrevs min-shared-revs)"},
      {all(0.5), "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/mincoupling min-coupling)"},
      {options({{"min-revs", 5}, {"min-shared-revs", 5}}), "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/mincoupling min-coupling)"},
      {all(Value::ratio(1, 2)), "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/mincoupling min-coupling)"},
      {options({{"min-revs", 5}, {"min-shared-revs", 5}, {"min-coupling", 1}, {"max-coupling", "80"}}),
       "Assert failed: (s/valid? :tidemark.analysis.coupling-algos/maxcoupling max-coupling)"},
  };
  // r and s fail their comparisons, yet the option check comes first.
  for (const auto& c : cases) EXPECT_EQ(error_of([&] { within_threshold(c.options, 1, 1, 50); }), c.error);
}

TEST(Coupling, ThresholdBoundsAreInclusiveAndTheUpperOneSeesTheDegreeRoundedDown) {
  const auto opts = [](std::int64_t min_coupling) {
    return options({{"min-revs", 3}, {"min-shared-revs", 2}, {"min-coupling", min_coupling}, {"max-coupling", 80}});
  };
  // With an upper bound of 80, a degree of 80.9 passes because it is rounded down to 80, and so
  // does 161/2 = 80.5; 81 does not. The lower bound gets no such help upwards: 80.9 fails a
  // minimum of 81. The last row shows that a double revision count compares like an integer one.
  const struct {
    std::int64_t min_coupling;
    math::Number r, s, c;
    bool expected;
  } cases[] = {
      {30, 3, 2, 30, true},    {30, 2, 2, 30, false}, {30, 3, 1, 30, false}, {30, 3, 2, 29.9, false},
      {30, 3, 2, 80.9, true},  {81, 3, 2, 80.9, false}, {30, 3, 2, 81, false}, {30, 3, 2, math::Number::fraction(161, 2), true},
      {30, 3.0, 2, 50, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(within_threshold(opts(c.min_coupling), c.r, c.s, c.c), c.expected) << c.min_coupling << " " << c.c.text();
}

}  // namespace
}  // namespace tidemark::analysis::coupling_algos
