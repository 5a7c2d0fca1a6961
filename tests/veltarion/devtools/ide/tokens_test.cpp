/*
 * Checks the opaque tokens, which are base64 text around a serialised Value, and the conversion
 * between a ScoreRecord and a Value. Many tests review a small Java source to get a real record,
 * turn it into a Value and compare what comes back. WrittenTokens keeps earlier results, so its
 * answers are held against those of the free functions encode_serialized_b64 and to_value.
 * Equality between Values is looser than equality of their bytes, so tests that care about the
 * kind of a number or collection compare frozen bytes or kind().
 */
#include "veltarion/devtools/ide/tokens.hpp"

#include <functional>

#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/code_properties_json.hpp"
#include "veltarion/devtools/vcs/git.hpp"
#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"

namespace {

namespace ide = veltarion::devtools::ide;
namespace score = veltarion::devtools::score;
namespace vcs = veltarion::devtools::vcs;
using veltarion::util::Value;

// Five comparisons in one condition and three levels of nesting give the review something to
// penalise. Tests below rely on this source yielding penalties and at least one function.
const std::string kComplexJava =
    "class Orders {\n"
    "  int total(int a, int b, int c) {\n"
    "    int t = 0;\n"
    "    if (a > 0 && b > 0 && c > 0 || a < b && b < c) { t++; }\n"
    "    for (int i = 0; i < a; i++) { if (i > b) { if (i > c) { t += i; } } }\n"
    "    return t;\n"
    "  }\n"
    "}\n";

// Runs a new review at each call, so two calls give records that are equal in content but made
// apart, which the test of kept tokens uses.
score::ScoreRecord reviewed_record() {
  // The guard is a named local so that it lasts until the return expression has been evaluated; an
  // unnamed temporary would be gone before the review ran.
  vcs::ScopedInsideWorkTree outside(false);
  score::ReviewOptions options{{.path = "Orders.java", .file_content = kComplexJava}};
  options.include_extra_internals = true;
  return *score::server_review({}, options).raw_score;
}

TEST(OpaqueTokens, NothingAndFalseGiveNoToken) {
  // Both values give an empty result instead of a token, so a caller has to test the result before
  // it dereferences it. Of the two booleans only true has a token.
  EXPECT_FALSE(ide::encode_serialized_b64(Value()));
  EXPECT_FALSE(ide::encode_serialized_b64(Value(false)));
  const auto token = ide::encode_serialized_b64(Value(true));
  ASSERT_TRUE(token);
  EXPECT_EQ(ide::decode_serialized_b64(*token), Value(true));
}

TEST(OpaqueTokens, DecodingGivesBackEqualValuesOfTheSameKinds) {
  // Neighbours that would merge if a kind were lost stand side by side: a keyword and a string
  // with the same letters, 1 and 1.0. The nil under "string-key" shows that nil survives inside a
  // collection although it has no token when alone.
  const Value value = Value::map({
      {Value::keyword("set"), Value::set({1, 2, 3})},
      {Value::keyword("list"), Value::list({1, 2})},
      {Value::keyword("vector"), Value::vector({Value::keyword("kw"), "kw"})},
      {Value::keyword("numbers"), Value::vector({1, 1.0, Value::ratio(1, 3)})},
      {"string-key", Value()},
  });
  const auto token = ide::encode_serialized_b64(value);
  ASSERT_TRUE(token);
  const Value back = ide::decode_serialized_b64(*token);
  EXPECT_EQ(back, value);
  // The equality above would also hold for a list that came back as a vector or an integer that
  // came back as a real, so the kinds are checked one by one.
  const auto& numbers = back.get(Value::keyword("numbers"))->items();
  EXPECT_EQ(numbers[0].kind(), Value::Kind::integer);
  EXPECT_EQ(numbers[1].kind(), Value::Kind::real);
  EXPECT_EQ(numbers[2].kind(), Value::Kind::ratio);
  EXPECT_EQ(back.get(Value::keyword("set"))->kind(), Value::Kind::set);
  EXPECT_EQ(back.get(Value::keyword("list"))->kind(), Value::Kind::list);
  EXPECT_EQ(back.get(Value::keyword("vector"))->items()[0].kind(), Value::Kind::keyword);
  EXPECT_EQ(back.get(Value::keyword("vector"))->items()[1].kind(), Value::Kind::string);
}

// Values alike as written are exactly those written as the same bytes; values equal in the
// looser sense (a list and a vector, an integer and a real, 0.0 and -0.0) are not alike, and
// a kept token must never stand for them.
TEST(OpaqueTokens, ValuesAreAlikeExactlyWhenTheyAreWrittenAlike) {
  // One vector used in several places. In the row with {1, 2, 4} the first items match and the
  // second do not, though the left side holds the same vector twice; a comparison that remembered
  // only that the left one had matched before would wrongly answer true.
  const Value shared = Value::vector({1, 2, 3});
  struct Pair {
    const char* what;
    Value a, b;
    bool alike;
  };
  const std::vector<Pair> pairs{
      {"equal trees made apart", Value::map({{Value::keyword("a"), Value::vector({1, "x", Value::ratio(1, 3)})}}),
       Value::map({{Value::keyword("a"), Value::vector({1, "x", Value::ratio(1, 3)})}}), true},
      {"one shared collection", Value::list({shared, shared}), Value::list({shared, Value::vector({1, 2, 3})}), true},
      {"a shared collection met again beside a different one", Value::list({shared, shared}),
       Value::list({Value::vector({1, 2, 3}), Value::vector({1, 2, 4})}), false},
      {"a list and a vector", Value::list({1, 2}), Value::vector({1, 2}), false},
      {"a set and a vector", Value::set({1, 2}), Value::vector({1, 2}), false},
      {"an integer and a real", Value::vector({1}), Value::vector({1.0}), false},
      {"zero and negative zero", Value(0.0), Value(-0.0), false},
      {"a keyword and a string", Value::keyword("k"), Value("k"), false},
      {"map entries given in another order: a map keeps them in one",
       Value::map({{Value::keyword("a"), 1}, {Value::keyword("b"), 2}}),
       Value::map({{Value::keyword("b"), 2}, {Value::keyword("a"), 1}}), true},
      {"map values of other kinds", Value::map({{Value::keyword("a"), Value::list({1})}}),
       Value::map({{Value::keyword("a"), Value::vector({1})}}), false},
      {"one item more", Value::vector({1, 2}), Value::vector({1, 2, 3}), false},
      {"a deep difference", Value::map({{Value::keyword("a"), Value::vector({Value::vector({1, 2})})}}),
       Value::map({{Value::keyword("a"), Value::vector({Value::vector({1, 3})})}}), false},
  };
  namespace ser = veltarion::util::serialisation;
  for (const auto& [what, a, b, alike] : pairs) {
    SCOPED_TRACE(what);
    // Asked both ways round because the relation has to be symmetric. The frozen bytes below are
    // the independent measure that both answers must agree with.
    EXPECT_EQ(ide::written_alike(a, b), alike);
    EXPECT_EQ(ide::written_alike(b, a), alike);
    EXPECT_EQ(ser::freeze(a) == ser::freeze(b), alike);
  }
}

// A kept token is given only for a value written alike; any other value is written afresh, and
// the latest few are kept.
TEST(OpaqueTokens, KeptTokensAreTheTokensOfTheirValues) {
  ide::WrittenTokens tokens;
  const Value record = ide::to_value(reviewed_record());
  // The order matters. The list, the vector and the vector with 1.0 follow each other, each easily
  // taken for the one before it. Nil has no token on either side. The last two repeat the record,
  // from a second review, and the list, so they can be answered from what was kept.
  const std::vector<Value> values{record,
                                  Value::list({1, 2}),
                                  Value::vector({1, 2}),
                                  Value::vector({1.0, 2}),
                                  Value(),
                                  ide::to_value(reviewed_record()),
                                  Value::list({1, 2})};
  for (std::size_t i = 0; i < values.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(tokens.encode(values[i]), ide::encode_serialized_b64(values[i]));
  }
  // Six different vectors, from [0] to [5], crowd out what was kept before. The check after them
  // looks only at the token, so it holds whether the record's token is reused or written again.
  for (int i = 0; i < 6; ++i) tokens.encode(Value::vector({i}));
  EXPECT_EQ(tokens.encode(record), ide::encode_serialized_b64(record)) << "after the kept ones are replaced";
}

// A record's value made with kept parts is the value of the record itself, whatever the
// records before it: a part differing from a kept one only in a number's kind or sign, in one
// clone entry, or in a field present or absent, is made afresh.
TEST(OpaqueTokens, ValuesMadeWithKeptPartsAreTheValuesOfTheirRecords) {
  namespace rec = hotspots_lumora::recommendations;
  using veltarion::util::Number;
  using veltarion::util::Rational;
  // The lambda is called on the spot, so base can be const although its fields are set one at a
  // time. It fixes an exact ratio, a double and some clone entries, so that the changes below
  // start from known values.
  const score::ScoreRecord base = [] {
    score::ScoreRecord r = reviewed_record();
    auto& app = r.result.details->app_code;
    app.clone_ratio = Number(Rational(1, 3));
    app.cc_mean = Number(2.0);
    // The same two entries are copied into the single cluster below. Changing the cluster's entry
    // [0][1] therefore moves the end of "b" from 9 to 10 there and leaves this flat list as it
    // was.
    app.fns_with_duplicated_code = {rec::FunctionEntry{"a", 1, 4, std::nullopt, std::nullopt},
                                    rec::FunctionEntry{"b", 6, 9, std::nullopt, std::nullopt}};
    app.duplicated_code_clusters = std::vector<std::vector<rec::FunctionEntry>>{app.fns_with_duplicated_code};
    return r;
  }();
  using Change = std::function<void(score::ScoreRecord&)>;
  // The written return type is needed: without it the lambda would return a copy of the segment,
  // and each change made through it would be lost.
  auto app = [](score::ScoreRecord& r) -> rec::Segment& { return r.result.details->app_code; };
  // Each row after the first makes one small change to a copy of base. Two alter only the kind of
  // a number: the exact 1/3 becomes the double 1.0 / 3, and 2.0 becomes the integer 2. A part
  // reused because its numbers compare equal would carry the old kind.
  const std::vector<std::pair<const char*, Change>> changes{
      {"nothing", [](score::ScoreRecord&) {}},
      {"an exact ratio made a double", [&](score::ScoreRecord& r) { app(r).clone_ratio = Number(1.0 / 3); }},
      {"a double made the integer it equals", [&](score::ScoreRecord& r) { app(r).cc_mean = Number(2); }},
      {"one clone entry's end line",
       [&](score::ScoreRecord& r) { (*app(r).duplicated_code_clusters)[0][1].end_line = 10; }},
      {"a clone entry's name", [&](score::ScoreRecord& r) { app(r).fns_with_duplicated_code[0].name = "c"; }},
      {"the clusters absent", [&](score::ScoreRecord& r) { app(r).duplicated_code_clusters.reset(); }},
      {"the nesting absent", [&](score::ScoreRecord& r) { app(r).nested.reset(); }},
      {"the test code's cohesion", [](score::ScoreRecord& r) { r.result.details->test_code.cohesion = 7; }},
      {"a function's end column", [](score::ScoreRecord& r) { r.fns.at(0).end_column += 1; }},
      {"the score", [](score::ScoreRecord& r) { r.result.score += 1; }},
  };
  namespace ser = veltarion::util::serialisation;
  // One object serves all the rows and is not reset between them, so each value is made with
  // whatever parts the earlier rows left behind.
  ide::WrittenTokens tokens;
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    score::ScoreRecord changed = base;
    change(changed);
    // The value of base is made first, so its parts are the latest ones kept when the changed
    // record arrives. The changed record is then asked for twice: once against the parts of base,
    // once against its own. Bytes are compared because == could accept 2 for 2.0.
    EXPECT_EQ(ser::freeze(tokens.value_of(base)), ser::freeze(ide::to_value(base)));
    EXPECT_EQ(ser::freeze(tokens.value_of(changed)), ser::freeze(ide::to_value(changed)));
    EXPECT_EQ(ser::freeze(tokens.value_of(changed)), ser::freeze(ide::to_value(changed))) << "kept";
  }
  // Negative zero after zero: equal numbers, other bits.
  score::ScoreRecord zero = base, negative_zero = base;
  app(zero).cc_mean = Number(0.0);
  app(negative_zero).cc_mean = Number(-0.0);
  // The result is not used; the call only leaves the parts of this record behind. As 0.0 == -0.0
  // holds, a lookup by number would hand them to the next record with the wrong sign.
  tokens.value_of(zero);
  EXPECT_EQ(ser::freeze(tokens.value_of(negative_zero)), ser::freeze(ide::to_value(negative_zero)));
}

TEST(OpaqueTokens, MissingPaddingIsAcceptedAndEverythingElseMalformedFails) {
  // A text whose token ends in one "=".
  std::string text;
  std::string token;
  // Base64 writes three bytes as four characters, so only a length of 3n + 2 bytes ends in exactly
  // one "=". As long as each added "x" makes the serialised form one byte longer, two additions at
  // most are enough.
  while (true) {
    token = *ide::encode_serialized_b64(Value(text));
    if (token.ends_with("=") && !token.ends_with("==")) break;
    text += "x";
  }
  // Without its "=" the token has 4n + 3 characters, which leaves no doubt about the padding that
  // is missing.
  EXPECT_EQ(ide::decode_serialized_b64(token.substr(0, token.size() - 1)), Value(text));

  std::string with_break = token;
  // The break falls between two groups of four characters, where a decoder that allows wrapped
  // lines, as MIME does, would skip it.
  with_break.insert(4, "\n");
  EXPECT_THROW(ide::decode_serialized_b64(with_break), veltarion::util::DecodingError);
  EXPECT_THROW(ide::decode_serialized_b64("a b="), veltarion::util::DecodingError);
  // The last group has three data characters, so two "=" would make it five characters long.
  EXPECT_THROW(ide::decode_serialized_b64(token.substr(0, token.size() - 1) + "=="), veltarion::util::DecodingError);
  // Base64 that holds no serialised value: no header, cut short, a false length.
  using veltarion::util::serialisation::DecodeError;
  // From here on the base64 itself is well formed, so the failure is expected from the layer below
  // it, as DecodeError and not as DecodingError.
  EXPECT_THROW(ide::decode_serialized_b64(veltarion::util::b64("hello world")), DecodeError);
  const std::string bytes = veltarion::util::b64_decode(token);
  // The byte is cut from the decoded form and the rest encoded again; cutting the token itself
  // would test the base64 rules instead.
  EXPECT_THROW(ide::decode_serialized_b64(veltarion::util::b64(bytes.substr(0, bytes.size() - 1))), DecodeError);
  // The text is only a few characters long, so a length holding a byte of 0x7f, at least 127,
  // claims more than follows it.
  std::string lying = bytes;
  lying[4] = '\x7f';  // the stated body length
  EXPECT_THROW(ide::decode_serialized_b64(veltarion::util::b64(lying)), DecodeError);
}

TEST(ScoreRecordValue, ARealReviewComesBackWhole) {
  const auto record = reviewed_record();
  // Keeps the test from passing on nothing: if the review gave no penalties, the comparison of
  // penalties below would hold even if they were lost on the way.
  ASSERT_TRUE(record.result.penalties && !record.result.penalties->empty());
  const Value value = ide::to_value(record);
  const Value back = ide::decode_serialized_b64(*ide::encode_serialized_b64(value));
  EXPECT_EQ(back, value);
  // Decoded from the value that has been through the bytes, not from the one made directly, so
  // both conversions are under test.
  const auto decoded = ide::score_record_from_value(back);
  EXPECT_EQ(decoded.fns, record.fns);
  EXPECT_EQ(decoded.result.score, record.result.score);
  EXPECT_EQ(decoded.result.high_resolution_score, record.result.high_resolution_score);
  EXPECT_EQ(decoded.result.penalties, record.result.penalties);
  EXPECT_EQ(decoded.result.name, record.result.name);
  // Turning the decoded record into a value again covers the fields not compared above, such as
  // those in details: one lost in decoding would be absent here.
  EXPECT_EQ(ide::to_value(decoded), value);
}

TEST(ScoreRecordValue, ExactFractionsStayExact) {
  auto record = reviewed_record();
  auto& app = record.result.details->app_code;
  // The three numbers test different things. 1/3 has no exact double, so any detour through one
  // would show. 7/2 is exactly 3.5, yet has to stay a ratio. 2.5 is set as a double and must not
  // become 5/2.
  app.clone_ratio = veltarion::util::Rational(1, 3);
  app.cc_mean = veltarion::util::Rational(7, 2);
  app.median_fn_loc = 2.5;
  const auto decoded = ide::score_record_from_value(ide::to_value(record));
  const auto& back = decoded.result.details->app_code;
  // This is an ASSERT because the lines after it dereference the number and ask for its exact
  // form.
  ASSERT_TRUE(back.clone_ratio && back.clone_ratio->is_exact());
  EXPECT_EQ(back.clone_ratio->exact(), veltarion::util::Rational(1, 3));
  EXPECT_EQ(back.cc_mean->exact(), veltarion::util::Rational(7, 2));
  ASSERT_TRUE(back.median_fn_loc->is_double());
  EXPECT_EQ(back.median_fn_loc->to_double(), 2.5);
}

// Every field of a segment, with the entry forms that shorten (a name alone, a value alone).
hotspots_lumora::recommendations::Segment every_field(bool named_nesting, bool exact) {
  namespace rec = hotspots_lumora::recommendations;
  using veltarion::util::Number;
  using veltarion::util::Rational;
  // The flag chooses between a ratio and the nearest double, so 1/3 is either Rational(1, 3) or
  // about 0.333. JSON has no ratios, so a direct comparison with the JSON form needs the doubles.
  const auto fraction = [exact](std::int64_t n, std::int64_t d) {
    return exact ? Number(Rational(n, d)) : Number(static_cast<double>(n) / static_cast<double>(d));
  };
  const rec::FunctionEntry full{"f", 3, 9, Number(2.5), 6};
  const rec::FunctionEntry name_only{"g", {}, {}, {}, {}};
  const rec::FunctionEntry value_only{{}, {}, {}, Number(4), {}};
  rec::Segment s;
  s.active_code_size = 120;
  s.lines_in_file = 140;
  s.longest_fn_loc = 40;
  s.longest_fn_loc_name = "f";
  s.median_fn_loc = fraction(7, 2);
  s.n_functions = 5;
  // Only the last field here depends on named_nesting, so segments made with false and with true
  // differ in nothing else.
  s.nested = rec::Nested{4, "f", {{"f", 3, 9, 4}, {{}, {}, {}, 2}}, 1, named_nesting};
  s.n_clones = 2;
  s.clone_ratio = fraction(1, 3);
  s.cc_max = 12;
  s.cc_max_name = "f";
  s.cc_mean = fraction(9, 4);
  // A whole number whatever the flag says, like the 0 in social below; the test of the JSON form
  // checks that both stay integers.
  s.cc_median = Number(2);
  s.cc_total = 30;
  s.main_body_cc = 1;
  s.cohesion = 2;
  s.fn_args = rec::FnArgs{7, "f", fraction(5, 3), 20, 8, 3, 6, "Ctor", {full, name_only}, {value_only}};
  s.social = rec::Social{"someone", fraction(2, 3), Number(0)};
  s.congestion = rec::Congestion{3, 0.75};
  s.bumps = rec::Bumps{std::vector<rec::BumpEntry>{{2, 6, "f", 3, 9}, {{}, {}, "g", {}, {}}},
                       rec::BumpEntry{2, 6, "f", 3, 9}, 1, 2, 3};
  s.assertions = rec::Assertions{2, std::vector<rec::FunctionEntry>{full, name_only},
                                 std::vector<rec::LargeAssertionFunction>{{"t", 1, 30, {12, 15}}}, 3,
                                 rec::FunctionEntry{"t", {}, {}, {}, {}},
                                 rec::DuplicatedAssertsRecord{"t", std::vector<std::string>{"a", "b"}}, 1, {}};
  s.complex_functions = {{"f", 3, 9, 12}, {{}, 10, 20, {}}};
  s.excess_long_functions = {{"f", 40, 3, 50, {{10, 20}}}, {"g", 30, 60, 90, {}}};
  s.complex_conditionals = {{"f", 3, 9, {{4, 5, 5}, {2, {}, {}}}}};
  s.fns_with_duplicated_code = {full, name_only, value_only};
  // A function in the cluster of each of its copies, and another of the same name elsewhere.
  const rec::FunctionEntry same_name{"g", 20, 28, {}, {}};
  s.duplicated_code_clusters =
      std::vector<std::vector<rec::FunctionEntry>>{{full, name_only}, {value_only}, {name_only, same_name}, {same_name}};
  s.named_clones = std::vector<std::string>{"f", "g"};
  s.code_comment_match = std::vector<rec::CodeCommentMatch>{{"todo", 2}, {{}, 1}};
  s.directives = std::vector<rec::FunctionDirective>{{{"Complex Method"}, 3, "f"}};
  return s;
}

TEST(ScoreRecordValue, ASegmentIsTheValueOfItsJsonForm) {
  namespace rec = hotspots_lumora::recommendations;
  // Goes through a whole record because to_value takes one, then picks out the segment. The result
  // is returned by value, since the map that get points into is a temporary that ends with the
  // statement.
  const auto app_code_of = [](const rec::Segment& s) {
    auto record = reviewed_record();
    record.result.details->app_code = s;
    return *ide::to_value(record).get(Value::keyword("details"))->get(Value::keyword("app-code"));
  };
  // With nothing set, this shows that both forms treat absent fields alike.
  const rec::Segment empty;
  EXPECT_EQ(app_code_of(empty), veltarion::util::from_json(rec::segment_to_json(empty)));
  for (const bool named : {false, true}) {
    const auto s = every_field(named, false);
    EXPECT_EQ(app_code_of(s), veltarion::util::from_json(rec::segment_to_json(s))) << "named nesting " << named;
  }
  // Exact fractions differ from the JSON form only in being ratios.
  const auto exact = every_field(true, true);
  const Value value = app_code_of(exact);
  // Both sides pass through JSON here, where a ratio can only be a plain number. That hides the
  // difference in kind, so the kinds are checked separately below.
  EXPECT_EQ(veltarion::util::from_json(ide::value_to_json(value)), veltarion::util::from_json(rec::segment_to_json(exact)));
  // Once a step finds nothing, v stays null for the rest of the path and the answer is nil. A
  // missing key thus fails the comparison of kinds instead of dereferencing null.
  const auto kind_of = [&](const std::vector<std::string>& path) {
    const Value* v = &value;
    for (const auto& step : path) v = v ? v->get(Value::keyword(step)) : nullptr;
    return v ? v->kind() : Value::Kind::nil;
  };
  for (const std::vector<std::string> path : {std::vector<std::string>{"median-fn-loc"}, {"clone-ratio"}, {"cc-mean"},
                                              {"fn-args", "mean-args"}, {"social", "ownership"}})
    EXPECT_EQ(kind_of(path), Value::Kind::ratio) << path.back();
  EXPECT_EQ(kind_of({"cc-median"}), Value::Kind::integer);
  EXPECT_EQ(kind_of({"social", "knowledge-loss"}), Value::Kind::integer);
}

TEST(ScoreRecordValue, AWrongShapeIsADecodeError) {
  using veltarion::util::serialisation::DecodeError;
  const Value good = ide::to_value(reviewed_record());
  // The shapes go wrong at different depths: no map at all, a map without a score, a string as the
  // score, and valid scores beside a function entry that is an empty map.
  for (const Value& bad : {Value("text"), Value::map({}),
                           Value::map({{Value::keyword("score"), "ten"}, {Value::keyword("high-resolution-score"), 1.0}}),
                           Value::map({{Value::keyword("score"), 1}, {Value::keyword("high-resolution-score"), 1.0},
                                       {Value::keyword("fns"), Value::vector({Value::map({})})}})}) {
    EXPECT_THROW(ide::score_record_from_value(bad), DecodeError) << veltarion::util::to_edn(bad);
  }
  // Guards against a decoder that refuses everything, which would satisfy the loop above.
  EXPECT_NO_THROW(ide::score_record_from_value(good));
}

}  // namespace

namespace {

// Every single-byte corruption of a real token either decodes to something or fails with an
// ordinary error; none may crash or hang.
TEST(ScoreRecordValue, CorruptedTokensFailAsOrdinaryErrors) {
  // The damage is done to the decoded bytes, which are then encoded again, so that it reaches the
  // deserialiser and is not stopped as bad base64.
  const std::string bytes =
      veltarion::util::b64_decode(*ide::encode_serialized_b64(ide::to_value(reviewed_record())));
  int failures = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The masks flip the lowest bit, the highest bit and all bits: a byte 0x07 becomes 0x06, 0x87
    // and 0xF8. Three changes per byte keep the run short while reaching each position.
    for (unsigned char mask : {0x01, 0x80, 0xFF}) {
      std::string corrupt = bytes;
      corrupt[i] = static_cast<char>(static_cast<unsigned char>(corrupt[i]) ^ mask);
      try {
        ide::score_record_from_value(ide::decode_serialized_b64(veltarion::util::b64(corrupt)));
      } catch (const std::exception&) {
        ++failures;
      }
    }
  }
  // No exact count is expected, because a changed letter in a string, for one, can still decode.
  // At least one failure shows that the decoder does notice damage.
  EXPECT_GT(failures, 0);
}

}  // namespace
