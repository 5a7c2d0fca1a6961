/*
 * Pins the rules of the dynamic value type: which values are equal, hash alike, order alike, count
 * as the same value, print alike or come out of JSON. Equality works by kind and content, while
 * same_value is stricter and tells apart containers that were built separately. Sets and maps have
 * one canonical order, which equality, hashing and printing all rely on here. The larger tests run
 * tables of cases and check each pair in both directions.
 */
#include "veltarion/util/value.hpp"
#include "veltarion/util/value_bytes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <memory>
#include <unordered_set>

using veltarion::util::Value;

TEST(Value, KindsStayApartExceptListsAndVectors) {
  EXPECT_NE(Value(1), Value(1.0));
  EXPECT_NE(Value("a"), Value::keyword("a"));
  EXPECT_NE(Value::set({1, 2}), Value::vector({1, 2}));
  EXPECT_NE(Value(), Value(false));
  EXPECT_EQ(Value::list({1, "x"}), Value::vector({1, "x"}));
  // Lists and vectors compare equal, so their hashes must agree too, or a hash container would
  // miss one when asked for the other.
  EXPECT_EQ(Value::list({1, "x"}).hash(), Value::vector({1, "x"}).hash());
  EXPECT_NE(Value::vector({1, 2}), Value::vector({2, 1}));
}

TEST(Value, SetsAndMapsAreCanonicalWhateverTheBuildOrder) {
  // The repeated 1 is dropped, leaving three items, and the order of building leaves no trace in
  // equality or hash.
  Value a = Value::set({3, 1, 2, 1});
  Value b = Value::set({2, 3, 1});
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_EQ(a.items().size(), 3u);
  EXPECT_TRUE(a.contains(2));
  // Membership follows equality, and an integer never equals a double.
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
  // The sign moves to the numerator and the common factor 3 goes: 3/-6 becomes -1/2.
  EXPECT_EQ(Value::ratio(3, -6).as_ratio(), (veltarion::util::Ratio{-1, 2}));
  EXPECT_EQ(Value::ratio(8, 4), Value(2)) << "a whole ratio is an integer";
  EXPECT_NE(Value::ratio(1, 2), Value(0.5));
  EXPECT_THROW(Value::ratio(1, 0), std::invalid_argument);
  // The magnitude of INT64_MIN does not fit in a signed 64-bit integer, so a reduction that simply
  // negated both sides would overflow; the answer still has to be 1.
  EXPECT_EQ(Value::ratio(INT64_MIN, INT64_MIN), Value(1));
}

TEST(Value, EqualValuesHashAlikeInContainers) {
  std::unordered_set<Value, veltarion::util::ValueHash> seen;
  seen.insert(Value::vector({"f", 1, Value::set({Value::keyword("k")})}));
  EXPECT_TRUE(seen.count(Value::list({"f", 1, Value::set({Value::keyword("k")})})));
  // The two zeros are equal and so must hash alike, although their bits differ and same_value
  // tells them apart.
  EXPECT_EQ(Value(0.0).hash(), Value(-0.0).hash());
}

// A value is the same as its copies and as equal scalars of its kind; containers built apart
// are not, however equal, nor are values that are equal across kinds or print differently.
TEST(Value, SameValueIsOneValueNotAnEqualOne) {
  // Carries no data, so two instances differ in nothing but their identity.
  struct Thing final : veltarion::util::Object {
    std::string_view type_name() const override { return "test/thing"; }
  };
  // Builds new items on each call, so containers made from separate calls are equal without
  // sharing storage.
  const auto items = [] { return std::vector<Value>{"f", 1, Value::set({Value::keyword("k")})}; };
  const Value vec = Value::vector(items());
  const Value map = Value::map({{Value::keyword("a"), vec}});
  const Value set = Value::set(items());
  const Value obj(std::make_shared<const Thing>());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    Value a, b;
    bool same;
  };
  // The empty vectors show that even with no items to differ in, separately built containers are
  // not the same. Scalars go by kind and content instead: 2/6 reduces to 1/3 and matches, and two
  // separately made strings of 40 characters match as well.
  const Case cases[] = {
      {"a vector and its copy", vec, Value(vec), true},
      {"a map and its copy", map, Value(map), true},
      {"a set and its copy", set, set, true},
      {"an object and its copy", obj, Value(obj), true},
      {"an equal vector built apart", vec, Value::vector(items()), false},
      {"an equal map built apart", map, Value::map({{Value::keyword("a"), vec}}), false},
      {"an equal list built apart", vec, Value::list(items()), false},
      {"two empty vectors", Value::vector({}), Value::vector({}), false},
      {"another object of the type", obj, Value(std::make_shared<const Thing>()), false},
      {"nil", Value(), Value(nullptr), true},
      {"equal integers", Value(7), Value(7LL), true},
      {"an integer and a double", Value(1), Value(1.0), false},
      {"equal doubles", Value(2.5), Value(2.5), true},
      {"0.0 and -0.0", Value(0.0), Value(-0.0), false},
      {"one NaN", Value(nan), Value(nan), true},
      {"equal ratios", Value::ratio(1, 3), Value::ratio(2, 6), true},
      {"equal strings", Value(std::string(40, 's')), Value(std::string(40, 's')), true},
      {"strings that differ", Value("a"), Value("b"), false},
      {"a keyword and a string", Value::keyword("k"), Value("k"), false},
      {"booleans", Value(true), Value(false), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(veltarion::util::same_value(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(veltarion::util::same_value(c.b, c.a), c.same) << c.what << ", the other way";
    // The implication runs one way: being the same implies being equal, while several rows above
    // are equal yet not the same.
    if (c.same) EXPECT_EQ(c.a, c.b) << c.what << ": the same value is an equal one";
  }
}

// Comparing a container with a copy of itself takes the shared items as equal at once; the
// answers stay those of walking the items, for copies and for values built apart alike.
TEST(Value, CopiesCompareAsTheirItemsDo) {
  // A NaN is unequal to itself under the built-in `==`, so it would expose a shortcut for shared
  // items that disagreed with walking them. Value::compare has to rank it equal to itself on both
  // routes.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto items = [&] { return std::vector<Value>{"f", nan, Value::set({Value::keyword("k")})}; };
  const Value vec = Value::vector(items());
  const Value map = Value::map({{Value::keyword("a"), vec}});
  const Value longer = Value::vector({"f", nan, Value::set({Value::keyword("k")}), 1});
  struct Case {
    const char* what;
    Value a, b;
    // Expected sign of comparing a with b; the swapped comparison must give its negation.
    int sign;
  };
  const Case cases[] = {
      {"a vector holding a NaN and its copy", vec, Value(vec), 0},
      {"the same vector built apart", vec, Value::vector(items()), 0},
      {"a list of the same items", vec, Value::list(items()), 0},
      {"a map and its copy", map, Value(map), 0},
      {"the same map built apart", map, Value::map({{Value::keyword("a"), Value::vector(items())}}), 0},
      {"a vector and a longer one", vec, longer, -1},
      {"a map and one whose value is longer", map, Value::map({{Value::keyword("a"), longer}}), -1},
  };
  // Reduces a result to -1, 0 or 1, so the table depends on the sign and not on the magnitude.
  const auto sign = [](int c) { return (c > 0) - (c < 0); };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(Value::compare(c.a, c.b)), c.sign) << c.what;
    EXPECT_EQ(sign(Value::compare(c.b, c.a)), -c.sign) << c.what << ", the other way";
  }
}

TEST(Value, PrintsAsEdn) {
  struct Case {
    Value v;
    // A whole double prints with its `.0`, which keeps it distinct from an integer, and the set
    // built as 2, 1 prints in canonical order.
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
  // The key holds the hash as a signed integer, so a hash with its top bit set is stored as a
  // negative number; the cast restores the unsigned value for comparison.
  EXPECT_EQ(static_cast<std::uint64_t>(k.items()[0].as_int()), veltarion::util::xxhash64("hello"));
  // Both texts have five characters, so the length cannot separate them and the hash must.
  EXPECT_NE(k, veltarion::util::content_key("hellp"));
}

TEST(Value, FromJsonKeepsIntegersAndTurnsNamesIntoKeywords) {
  // The last number is 2^64 - 1, past the signed 64-bit range, so it arrives as a real rather than
  // wrapping to a negative integer.
  auto j = nlohmann::ordered_json::parse(R"({"a":1,"b":[1.5,"x",null,true],"c":18446744073709551615})");
  Value v = veltarion::util::from_json(j);
  EXPECT_EQ(*v.get(Value::keyword("a")), Value(1));
  EXPECT_EQ(*v.get(Value::keyword("b")), Value::vector({1.5, "x", Value(), true}));
  EXPECT_EQ(v.get(Value::keyword("c"))->kind(), Value::Kind::real);
}

// Objects in any key order become the one map: its entries in key order, as Value::map makes them.
TEST(Value, FromJsonObjectsAreTheMapOfTheirEntriesInKeyOrder) {
  // An ordered_json keeps the keys as written, so they reach from_json unsorted, in the nested
  // object too.
  auto j = nlohmann::ordered_json::parse(R"({"start-line":3,"name":"f","end-line":9,"n":{"z":1,"a-b":2,"a":3}})");
  const Value v = veltarion::util::from_json(j);
  const Value kw_map = Value::map({{Value::keyword("start-line"), 3},
                                   {Value::keyword("name"), "f"},
                                   {Value::keyword("end-line"), 9},
                                   {Value::keyword("n"), Value::map({{Value::keyword("z"), 1},
                                                                     {Value::keyword("a-b"), 2},
                                                                     {Value::keyword("a"), 3}})}});
  EXPECT_EQ(v, kw_map);
  // Equality lets a list pass for a vector; the printed text tells them apart and shows the entry
  // order as well.
  EXPECT_EQ(veltarion::util::to_edn(v), veltarion::util::to_edn(kw_map));
  std::vector<std::string> names;
  for (const auto& [k, item] : v.entries()) names.push_back(k.as_keyword().name);
  // Names sort as text, with a prefix ahead of the longer name: n comes before name.
  EXPECT_EQ(names, (std::vector<std::string>{"end-line", "n", "name", "start-line"}));
}
