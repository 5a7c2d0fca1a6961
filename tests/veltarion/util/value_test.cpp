#include "veltarion/util/value.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unordered_set>

using veltarion::util::Value;

TEST(Value, KindsStayApartExceptListsAndVectors) {
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value("a"), Value::keyword("a"));
  EXPECT_NE(Value::set({1, 2}), Value::vector({1, 2}));
  EXPECT_NE(Value(), Value(false));
  EXPECT_EQ(Value::list({1, "x"}), Value::vector({1, "x"}));
  EXPECT_EQ(Value::list({1, "x"}).hash(), Value::vector({1, "x"}).hash());
  EXPECT_NE(Value::vector({1, 2}), Value::vector({2, 1}));
}

TEST(Value, SetsAndMapsAreCanonicalWhateverTheBuildOrder) {
  Value a = Value::set({3, 1, 2, 1});
  Value b = Value::set({2, 3, 1});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(a.items().size(), 3u);
  EXPECT_TRUE(a.contains(2));
  EXPECT_FALSE(a.contains(2.0));

  Value m1 = Value::map({{Value::keyword("b"), 2}, {Value::keyword("a"), 1}});
  Value m2 = Value::map({{Value::keyword("a"), 1}, {Value::keyword("b"), 0}, {Value::keyword("b"), 2}});
  EXPECT_EQ(m1, m2) << "a later entry with an equal key wins";
  ASSERT_NE(m1.get(Value::keyword("b")), nullptr);
  EXPECT_EQ(*m1.get(Value::keyword("b")), Value(2));
  EXPECT_EQ(m1.get(Value("b")), nullptr);
}

TEST(Value, RatiosAreExactAndInLowestTerms) {
  EXPECT_EQ(Value::ratio(6, 4), Value::ratio(3, 2));
  EXPECT_EQ(Value::ratio(3, -6).as_ratio(), (veltarion::util::Ratio{-1, 2}));
  EXPECT_EQ(Value::ratio(8, 4), Value(2)) << "a whole ratio is an integer";
  EXPECT_NE(Value::ratio(1, 2), Value(0.5));
  EXPECT_THROW(Value::ratio(1, 0), std::invalid_argument);
  EXPECT_EQ(Value::ratio(INT64_MIN, INT64_MIN), Value(1));
}

TEST(Value, EqualValuesHashAlikeInContainers) {
  std::unordered_set<Value, veltarion::util::ValueHash> seen;
  seen.insert(Value::vector({"f", 1, Value::set({Value::keyword("k")})}));
  EXPECT_TRUE(seen.count(Value::list({"f", 1, Value::set({Value::keyword("k")})})));
  EXPECT_EQ(Value(0.0).hash(), Value(-0.0).hash());
}

TEST(Value, PrintsAsEdn) {
  struct Case {
    Value v;
    const char* edn;
  } cases[] = {
      {Value(), "nil"},
      {Value(true), "true"},
      {Value(-12), "-12"},
      {Value(1.5), "1.5"},
      {Value(2.0), "2.0"},
      {Value(0.1), "0.1"},
      {Value::ratio(3, 4), "3/4"},
      {Value("a \"q\"\n"), "\"a \\\"q\\\"\\n\""},
      {Value::keyword("ns/k"), ":ns/k"},
      {Value::list({1, 2}), "(1 2)"},
      {Value::vector({}), "[]"},
      {Value::set({2, 1}), "#{1 2}"},
      {Value::map({{Value::keyword("file-name"), "src/a.js"}, {Value::keyword("working-dir"), "/r"}}),
       "{:file-name \"src/a.js\", :working-dir \"/r\"}"},
  };
  for (auto& c : cases) EXPECT_EQ(veltarion::util::to_edn(c.v), c.edn);
}

TEST(Value, ContentKeyUsesSixtyFourBitsAndTheLength) {
  Value k = veltarion::util::content_key("hello");
  ASSERT_EQ(k.items().size(), 2u);
  EXPECT_EQ(k.items()[1], Value(5));
  EXPECT_EQ(static_cast<std::uint64_t>(k.items()[0].as_int()), veltarion::util::xxhash64("hello"));
  EXPECT_NE(k, veltarion::util::content_key("hellp"));
}

TEST(Value, FromJsonKeepsIntegersAndTurnsNamesIntoKeywords) {
  auto j = nlohmann::ordered_json::parse(R"({"a":1,"b":[1.5,"x",null,true],"c":18446744073709551615})");
  Value v = veltarion::util::from_json(j);
  EXPECT_EQ(*v.get(Value::keyword("a")), Value(1));
  EXPECT_EQ(*v.get(Value::keyword("b")), Value::vector({1.5, "x", Value(), true}));
  EXPECT_EQ(v.get(Value::keyword("c"))->kind(), Value::Kind::real);
}

// Objects in any key order become the one map: its entries in key order, as Value::map makes them.
TEST(Value, FromJsonObjectsAreTheMapOfTheirEntriesInKeyOrder) {
  auto j = nlohmann::ordered_json::parse(R"({"start-line":3,"name":"f","end-line":9,"n":{"z":1,"a-b":2,"a":3}})");
  const Value v = veltarion::util::from_json(j);
  const Value kw_map = Value::map({{Value::keyword("start-line"), 3},
                                   {Value::keyword("name"), "f"},
                                   {Value::keyword("end-line"), 9},
                                   {Value::keyword("n"), Value::map({{Value::keyword("z"), 1},
                                                                     {Value::keyword("a-b"), 2},
                                                                     {Value::keyword("a"), 3}})}});
  EXPECT_EQ(v, kw_map);
  EXPECT_EQ(veltarion::util::to_edn(v), veltarion::util::to_edn(kw_map));
  std::vector<std::string> names;
  for (const auto& [k, item] : v.entries()) names.push_back(k.as_keyword().name);
  EXPECT_EQ(names, (std::vector<std::string>{"end-line", "n", "name", "start-line"}));
}
