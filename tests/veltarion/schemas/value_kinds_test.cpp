// Schemas over dynamic values: the kinds JSON cannot hold, vectors apart from lists, merged
// maps, multi-specs and typed leaves, each for Value and JSON input.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "veltarion/schemas/facility.hpp"
#include "veltarion/util/host_values.hpp"
#include "veltarion/util/serialisation.hpp"

namespace veltarion::schemas {
namespace {

using util::Value;

// A minimal host object that claims a single interface name. It lets the interface schema be
// tested against both a name it has and one it lacks.
class Closeable final : public util::Object {
 public:
  std::string_view type_name() const override { return "closeable"; }
  bool implements(std::string_view name) const override { return name == "java.io.Closeable"; }
};

// Wraps a shared host object as a dynamic value; the pointer is moved in, so the value shares
// ownership and the caller need not keep the object alive.
Value object(std::shared_ptr<const util::Object> o) { return Value(std::move(o)); }

Value kw(const char* name) { return Value::keyword(name); }

TEST(ValueKindSpecs, EachKindAcceptsItsOwnValuesOnly) {
  // The type test comes first and short-circuits, because reading a number out of a JSON text or
  // array would throw.
  const SpecPtr nat = pred("nat-int?", [](const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0; });
  const Value two_vector = Value::vector({1, 2});
  // It holds the same items as the vector, so where one passes and the other fails, the kind of
  // sequence is the reason.
  const Value two_list = Value::list({1, 2});
  // 86,400,000 milliseconds is one day after the epoch at offset zero, the same moment as the text
  // that a row below expects to be refused.
  const Value dt = util::date_time_value({86'400'000, 0});
  const Value days = object(util::PeriodObject::of(util::PeriodUnit::days, 3));
  // Two unit slots are non-zero here, which breaks the one-unit rule. The all-zero period in the
  // table breaks it from the other side.
  const Value mixed = object(std::make_shared<util::PeriodObject>(std::array<std::int64_t, util::kPeriodUnits>{0, 1, 0, 2}));
  const Value fn = util::callable_value([](const std::vector<Value>&) { return Value(); });
  const Value closeable = object(std::make_shared<Closeable>());
  struct Case {
    const char* name;
    SpecPtr schema;
    Value value;
    bool valid;
  };
  // Rows mostly come in pairs, one value of the right kind and one that merely resembles it. A
  // ratio of 4 to 2 reduces to the whole number 2 and so is no ratio. A map used as a collection
  // presents its entries as key and value vectors, which is why a vector tuple of keyword and
  // number fits them.
  const Case cases[] = {
      {"keyword", keyword_kind(), kw("added"), true},
      {"keyword refuses its text", keyword_kind(), "added", false},
      {"string refuses a keyword", string_kind(), kw("added"), false},
      {"keyword in set", keyword_in({"added", "deleted"}), kw("deleted"), true},
      {"keyword not in set", keyword_in({"added", "deleted"}), kw("modified"), false},
      {"keyword in set refuses text", keyword_in({"added"}), "added", false},
      {"vector", vector_kind(), two_vector, true},
      {"vector refuses list", vector_kind(), two_list, false},
      {"vector tuple", vector_tuple({nat, nat}), two_vector, true},
      {"vector tuple refuses list of two", vector_tuple({nat, nat}), two_list, false},
      {"vector tuple refuses three", vector_tuple({nat, nat}), Value::vector({1, 2, 3}), false},
      {"vector tuple checks elements", vector_tuple({nat, nat}), Value::vector({1, -2}), false},
      {"plain tuple takes a list", tuple({nat, nat}), two_list, true},
      {"set", set_kind(), Value::set({1, 2}), true},
      {"set refuses vector", set_kind(), two_vector, false},
      {"ratio", ratio_kind(), Value::ratio(1, 3), true},
      {"ratio refuses a whole number", ratio_kind(), Value::ratio(4, 2), false},
      {"ratio refuses a double", ratio_kind(), 0.5, false},
      {"nat refuses a ratio", nat, Value::ratio(1, 2), false},
      {"date-time", datetime_kind(), dt, true},
      {"date-time refuses its text", datetime_kind(), "1970-01-02T00:00:00Z", false},
      {"date-time refuses a period", datetime_kind(), days, false},
      {"one-unit period", one_unit_period(), days, true},
      {"period of two units", one_unit_period(), mixed, false},
      {"zero period", one_unit_period(), object(std::make_shared<util::PeriodObject>(std::array<std::int64_t, util::kPeriodUnits>{})), false},
      {"callable", callable_kind(), fn, true},
      {"callable refuses a date-time", callable_kind(), dt, false},
      {"callable refuses a keyword", callable_kind(), kw("f"), false},
      {"implements", implements("java.io.Closeable"), closeable, true},
      {"implements another interface", implements("java.lang.Runnable"), closeable, false},
      {"implements refuses a callable", implements("java.io.Closeable"), fn, false},
      {"collection takes a set", coll_of(nat), Value::set({1, 2}), true},
      {"collection checks set items", coll_of(nat), Value::set({1, -2}), false},
      {"collection takes map entries", coll_of(vector_tuple({keyword_kind(), nat})), Value::map({{kw("a"), 1}}), true},
      {"nilable date-time", nilable(datetime_kind()), Value(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.schema->valid(c.value), c.valid) << c.name;
}

TEST(ValueKindSpecs, JsonInputHasOnlyJsonKinds) {
  const SpecPtr nat = pred("nat-int?", [](const Json& v) { return v.is_number_integer() && v.get<long long>() >= 0; });
  struct Case {
    const char* name;
    SpecPtr schema;
    Json value;
    bool valid;
  };
  // JSON has one sequence type, and it stands for a vector, not a set. Kinds without a JSON form
  // are refused even when the text or object looks like one, for example a days object for a
  // period.
  const Case cases[] = {
      {"a text is no keyword", keyword_kind(), "added", false},
      {"a text is no keyword of a set", keyword_in({"added"}), "added", false},
      {"an array is a vector", vector_kind(), Json::array({1, 2}), true},
      {"an array fits a vector tuple", vector_tuple({nat, nat}), Json::array({1, 2}), true},
      {"an array of three does not", vector_tuple({nat, nat}), Json::array({1, 2, 3}), false},
      {"an array is no set", set_kind(), Json::array({1}), false},
      {"a number is no ratio", ratio_kind(), 0.5, false},
      {"a text is no date-time", datetime_kind(), "1970-01-01T00:00:00Z", false},
      {"an object is no period", one_unit_period(), Json{{"days", 1}}, false},
      {"a text is no callable", callable_kind(), "f", false},
      {"nothing implements", implements("java.io.Closeable"), Json::object(), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.schema->valid(c.value), c.valid) << c.name;
}

TEST(ValueKindSpecs, KeyedRecordsReadKeywordAndTextKeys) {
  // The bare name datetime is joined with the namespace to find the schema for its value, so the
  // record checks the value as well as the presence of the key.
  const SpecPtr rec = keys("veltarion.specs", {"datetime"});
  EXPECT_TRUE(rec->valid(Value::map({{kw("datetime"), util::date_time_value({0, 60})}})));
  EXPECT_TRUE(rec->valid(Value::map({{Value("datetime"), util::date_time_value({0, 0})}})));
  EXPECT_FALSE(rec->valid(Value::map({{kw("datetime"), "2020-01-01T00:00:00Z"}})));
  // Fails because the required key is missing; the extra key alone would not matter.
  EXPECT_FALSE(rec->valid(Value::map({{kw("other"), 1}})));
  EXPECT_FALSE(rec->valid(Value::vector({})));
  // The registered date-time schema is a real one now.
  EXPECT_TRUE(valid("tidemark.core/datetime", util::date_time_value({0, 0})));
  // This text ends in a plain Z and is refused, although the same schema accepts JSON text with a
  // numeric offset such as +01:00.
  EXPECT_FALSE(valid("tidemark.core/datetime", Json("2020-01-01T00:00:00Z")));
}

TEST(ValueKindSpecs, MergeExplainsEveryFailingPart) {
  // The lookup returns a pointer that is null when the key is absent, so the test is for presence
  // and ignores what the value is.
  const SpecPtr has_a = value_pred("contains a", [](const Value& v) { return v.get(kw("a")) != nullptr; });
  const SpecPtr has_b = value_pred("contains b", [](const Value& v) { return v.get(kw("b")) != nullptr; });
  const SpecPtr both = merge({has_a, has_b});
  EXPECT_TRUE(both->valid(Value::map({{kw("a"), 1}, {kw("b"), 2}})));
  // The lambda is called at once with an empty map, which fails both parts, and hands back the
  // problems collected.
  const auto problems = [&](const Value& v) {
    std::vector<Problem> out;
    both->explain(v, "", out);
    return out;
  }(Value::map({}));
  // Merging does not stop at the first failing part: both are reported, in the order they were
  // given. The assertion keeps the indexing below within bounds.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].condition, "contains a");
  EXPECT_EQ(problems[1].condition, "contains b");
  // JSON input: member names are keywords in the dynamic form.
  EXPECT_TRUE(both->valid(Json{{"a", 1}, {"b", 2}}));
  EXPECT_FALSE(both->valid(Json{{"a", 1}}));
}

TEST(ValueKindSpecs, MultiSpecDispatchesOnOneFieldWithoutFallback) {
  const SpecPtr with_n = value_pred("n is an integer", [](const Value& v) {
    const Value* n = v.get(kw("n"));
    // The null check must come first, since a map without n gives no pointer to read a kind from.
    return n && n->kind() == Value::Kind::integer;
  });
  const SpecPtr with_s = value_pred("s is text", [](const Value& v) {
    const Value* s = v.get(kw("s"));
    return s && s->kind() == Value::Kind::string;
  });
  // The type field selects which schema applies to the whole map. The selector may be a keyword or
  // text, so both forms reach the branch of that name.
  const SpecPtr m = multi_spec("type", {{"count", with_n}, {"name", with_s}});
  struct Case {
    Value value;
    bool valid;
    std::optional<std::string> tag;
  };
  // A tag is given only when the chosen branch also accepts the value: type count without n has a
  // known branch but no tag. An unknown type, a missing type and a value that is no map fail the
  // same way.
  const Case cases[] = {
      {Value::map({{kw("type"), kw("count")}, {kw("n"), 3}}), true, "count"},
      {Value::map({{kw("type"), "name"}, {kw("s"), "x"}}), true, "name"},
      {Value::map({{kw("type"), kw("count")}, {kw("s"), "x"}}), false, std::nullopt},
      {Value::map({{kw("type"), kw("other")}, {kw("n"), 3}}), false, std::nullopt},
      {Value::map({{kw("n"), 3}}), false, std::nullopt},
      {Value(3), false, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(m->valid(c.value), c.valid) << util::to_edn(c.value);
    EXPECT_EQ(m->tag(c.value), c.tag) << util::to_edn(c.value);
  }
  EXPECT_TRUE(m->valid(Json{{"type", "count"}, {"n", 3}}));
  EXPECT_EQ(m->tag(Json{{"type", "count"}, {"n", 3}}), "count");
  EXPECT_FALSE(m->valid(Json{{"type", "other"}, {"n", 3}}));
  std::vector<Problem> problems;
  // An unknown selector yields a single problem about the missing branch, with no problems from
  // the branches that were not chosen.
  m->explain(Value::map({{kw("type"), kw("other")}}), "", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].condition, "no method for type");
}

TEST(ValueKindSpecs, KeywordMultiSpecTakesOnlyAKeywordSelector) {
  // The one branch accepts anything, so the refusals below can come only from the form of the
  // selector or its key. Both must be keywords, unlike in the multi-spec above.
  const SpecPtr m = keyword_multi_spec("w/type", {{"w/count", value_pred("any", [](const Value&) { return true; })}});
  EXPECT_TRUE(m->valid(Value::map({{kw("w/type"), kw("w/count")}})));
  EXPECT_FALSE(m->valid(Value::map({{kw("w/type"), "w/count"}})));   // a text names no kind
  EXPECT_FALSE(m->valid(Value::map({{"w/type", kw("w/count")}})));   // nor does a text key
  EXPECT_FALSE(m->valid(Json{{"w/type", "w/count"}}));               // JSON has no keywords
}

TEST(ValueKindSpecs, ObjectsAreCollectionsOfTheirEntries) {
  const SpecPtr strings = coll_of(string_kind());
  // An object without entries has nothing to fail the item schema, so it passes whatever that
  // schema is.
  EXPECT_TRUE(strings->valid(Json::object()));
  // The item tested is the whole entry, a pair of key and value, not the value alone; the next
  // check accepts the same object with a pair schema.
  EXPECT_FALSE(strings->valid(Json{{"a", "b"}}));
  EXPECT_TRUE(coll_of(tuple({string_kind(), string_kind()}))->valid(Json{{"a", "b"}}));
  // Text is not taken as a collection of characters, and null is not taken as an empty collection.
  EXPECT_FALSE(strings->valid(Json("ab")));
  EXPECT_FALSE(strings->valid(Json(nullptr)));
}

TEST(ValueKindSpecs, NullableSchemasPassTagsAndCanSayTheValueIsNotNull) {
  const SpecPtr tagged = alt({{"n", pred("number?", [](const Json& v) { return v.is_number(); })}});
  EXPECT_EQ(nilable(tagged)->tag(Json(3)), "n");
  // Null is accepted without going through the inner schema, so there is no branch name to return.
  EXPECT_EQ(nilable(tagged)->tag(Json(nullptr)), std::nullopt);
  std::vector<Problem> plain, said;
  nilable(tagged)->explain(Json("x"), "", plain);
  // Both forms report the inner failure. This one adds a second problem after it, saying that the
  // value was not null either; for a null value it adds nothing.
  nilable_explaining_nil(tagged)->explain(Json("x"), "", said);
  EXPECT_EQ(plain.size(), 1u);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1].condition, "nil?");
  said.clear();
  nilable_explaining_nil(tagged)->explain(Json(nullptr), "", said);
  EXPECT_TRUE(said.empty());
}

TEST(ValueKindSpecs, RecordsTestQualifiedKeysTheyDoNotList) {
  // "veltarion.specs/non-empty-string" is registered: a record meets it as a key it does not list.
  const SpecPtr record = keys("test.ns", {});
  EXPECT_TRUE(record->valid(Json{{"veltarion.specs/non-empty-string", "x"}}));
  EXPECT_FALSE(record->valid(Json{{"veltarion.specs/non-empty-string", ""}}));
  EXPECT_FALSE(record->valid(Value::map({{kw("veltarion.specs/non-empty-string"), ""}})));
  // Two kinds of key go untested: one without a namespace, even if its name matches a registered
  // schema, and one whose qualified name is not registered.
  EXPECT_TRUE(record->valid(Json{{"non-empty-string", ""}, {"unknown.ns/field", 1}}));
  // A field named apart is tested by the schema it names.
  const SpecPtr named = keys_naming("test.ns", {"f"}, {}, {{"f", "veltarion.specs/non-empty-string"}});
  // The short key f has no schema name of its own in the record's namespace here; the last
  // argument links it to a registered one, and the blank text below shows that schema at work.
  EXPECT_TRUE(named->valid(Json{{"f", "x"}}));
  EXPECT_FALSE(named->valid(Json{{"f", " "}}));
}

TEST(ValueKindSpecs, TypedLeavesCarryTheirJsonType) {
  // The wrapper adds a JSON type name and leaves the test itself to the inner schema, which
  // reports no type when used alone.
  const SpecPtr leaf = typed("string", string_kind());
  EXPECT_EQ(leaf->json_type(), "string");
  EXPECT_EQ(string_kind()->json_type(), std::nullopt);
  EXPECT_TRUE(leaf->valid(Json("x")));
  EXPECT_TRUE(leaf->valid(Value("x")));
  EXPECT_FALSE(leaf->valid(Value::keyword("x")));
}

TEST(ValueKindSpecs, ProblemsShowValuesJsonCannotHoldAsPrintedText) {
  std::vector<Problem> problems;
  // The map is no string, so the problem must carry a value that JSON has no exact form for. It is
  // stored as printed text, with colons marking the keywords.
  string_kind()->explain(Value::map({{kw("a"), kw("b")}}), "", problems);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].value, Json("{:a :b}"));
  // Sets and ratios have JSON forms for JSON tests: an array, and the binary ratio form.
  EXPECT_EQ(json_form(Value::set({2, 1})), Json::array({1, 2}));
  // The binary form has to survive the way back: 1/3 is read out again as the same numerator and
  // denominator, which a floating number could not promise.
  EXPECT_EQ(json_ratio(*json_form(Value::ratio(1, 3))), (util::Ratio{1, 3}));
  // Keyword keys become plain member names and a list becomes an array, so the difference between
  // a list and a vector is lost in the JSON form.
  EXPECT_EQ(json_form(Value::map({{kw("a"), Value::list({1, "x"})}})), (Json{{"a", Json::array({1, "x"})}}));
}

TEST(HostValues, DateTimesCompareByInstantAndOffsetAndNeverSerialise) {
  EXPECT_EQ(util::date_time_value({5, 0}), util::date_time_value({5, 0}));
  // The instant is the same and only the offset differs, yet the values are unequal, so equality
  // does not mean merely the same moment.
  EXPECT_FALSE(util::date_time_value({5, 0}) == util::date_time_value({5, 60}));
  // Equal values must hash alike, or lookups in hashed containers would miss them.
  EXPECT_EQ(util::date_time_value({5, 0}).hash(), util::date_time_value({5, 0}).hash());
  ASSERT_NE(util::as_date_time(util::date_time_value({7, 0})), nullptr);
  EXPECT_EQ(util::as_date_time(util::date_time_value({7, 0}))->instant_ms, 7);
  // A value of another kind gives null and does not throw, so the result needs a check before use.
  EXPECT_EQ(util::as_date_time(Value(7)), nullptr);
  const Value fn = util::callable_value([](const std::vector<Value>& a) { return Value(static_cast<long long>(a.size())); });
  EXPECT_EQ(fn, fn);
  // Callables are compared by identity: a value equals itself but not another one made separately.
  EXPECT_FALSE(fn == util::callable_value([](const std::vector<Value>&) { return Value(); }));
  // The refusal reaches nested values: a date-time inside a vector makes freezing the whole vector
  // throw.
  EXPECT_THROW(util::serialisation::freeze(Value::vector({util::date_time_value({0, 0})})), std::invalid_argument);
}

}  // namespace
}  // namespace veltarion::schemas
