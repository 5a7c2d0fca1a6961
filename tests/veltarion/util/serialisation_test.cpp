#include "veltarion/util/serialisation.hpp"

#include <gtest/gtest.h>

#include <random>

using veltarion::util::Value;
namespace ser = veltarion::util::serialisation;

namespace {
Value sample() {
  return Value::map({
      {Value::keyword("ints"), Value::vector({0, 127, 128, -32, -33, 255, 65536, INT64_MIN, INT64_MAX})},
      {Value::keyword("real"), Value::list({1.0, -0.5, 1e300})},
      {Value::keyword("ratio"), Value::ratio(-7, 3)},
      {Value::keyword("set"), Value::set({"a", Value::keyword("a"), 1, 1.0})},
      {"string key", Value(std::string(70000, 'x'))},
      {Value(3), Value::vector({Value(), true, false, Value::map({})})},
      {Value::keyword("ns/kw"), Value::vector(std::vector<Value>(20, Value("r")))},
  });
}

// Equal and of the same kinds all the way down (equality alone lets a list pass for a vector).
void expect_identical(const Value& a, const Value& b) {
  ASSERT_EQ(a.kind(), b.kind()) << veltarion::util::to_edn(a);
  ASSERT_EQ(a, b);
  if (a.kind() == Value::Kind::list || a.kind() == Value::Kind::vector || a.kind() == Value::Kind::set) {
    for (std::size_t i = 0; i < a.items().size(); ++i) expect_identical(a.items()[i], b.items()[i]);
  } else if (a.kind() == Value::Kind::map) {
    for (std::size_t i = 0; i < a.entries().size(); ++i) {
      expect_identical(a.entries()[i].first, b.entries()[i].first);
      expect_identical(a.entries()[i].second, b.entries()[i].second);
    }
  }
}
}  // namespace

TEST(Serialisation, RoundTripsEveryKindWithAndWithoutCompression) {
  for (auto c : {ser::Compression::none, ser::Compression::lz4}) {
    std::string bytes = ser::freeze(sample(), c);
    expect_identical(ser::thaw(bytes), sample());
  }
  expect_identical(ser::thaw(ser::freeze(Value::list({}))), Value::list({}));
}

TEST(Serialisation, Lz4FormHasTheFixedHeaderAndBigEndianLength) {
  std::string body = ser::freeze(Value("abc")).substr(ser::kHeaderSize);
  std::string bytes = ser::freeze(Value("abc"), ser::Compression::lz4);
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), std::string("NPY\x08", 4));
  EXPECT_EQ(bytes.substr(4, 4), std::string("\0\0\0", 3) + static_cast<char>(body.size()));
  EXPECT_EQ(ser::freeze(Value()).substr(0, 4), std::string("NPY\0", 4));
}

// Tokens the editor keeps and cache files on disk are compared and read back by their bytes,
// so each header width is pinned, not only the round trip.
TEST(Serialisation, EachHeaderWidthWritesItsExactBytes) {
  const auto bytes = [](std::initializer_list<int> xs) {
    std::string out;
    for (int x : xs) out += static_cast<char>(x);
    return out;
  };
  std::vector<std::pair<Value, Value>> pairs;
  std::string sixteen_body;
  for (int i = 0; i < 16; ++i) {
    pairs.emplace_back(Value(i), Value());
    sixteen_body += static_cast<char>(i);
    sixteen_body += '\xc0';
  }
  const struct {
    const char* what;
    Value value;
    std::string body;
  } cases[] = {
      {"fixnum", Value(5), bytes({0x05})},
      {"negative fixnum", Value(-1), bytes({0xff})},
      {"int8", Value(-100), bytes({0xd0, 0x9c})},
      {"int16", Value(1000), bytes({0xd1, 0x03, 0xe8})},
      {"int32", Value(-100000), bytes({0xd2, 0xff, 0xfe, 0x79, 0x60})},
      {"int64", Value(std::int64_t{1} << 40), bytes({0xd3, 0, 0, 0x01, 0, 0, 0, 0, 0})},
      {"real", Value(1.5), bytes({0xcb, 0x3f, 0xf8, 0, 0, 0, 0, 0, 0})},
      {"ratio", Value::ratio(-7, 3),
       bytes({0xd8, 0x03, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xf9, 0, 0, 0, 0, 0, 0, 0, 0x03})},
      {"short string", Value("ab"), bytes({0xa2}) + "ab"},
      {"str8", Value(std::string(40, 'x')), bytes({0xd9, 40}) + std::string(40, 'x')},
      {"str16", Value(std::string(300, 'y')), bytes({0xda, 0x01, 0x2c}) + std::string(300, 'y')},
      {"str32", Value(std::string(70000, 'z')), bytes({0xdb, 0, 0x01, 0x11, 0x70}) + std::string(70000, 'z')},
      {"keyword of 1", Value::keyword("a"), bytes({0xd4, 0x02}) + "a"},
      {"keyword of 2", Value::keyword("ab"), bytes({0xd5, 0x02}) + "ab"},
      {"keyword of 3", Value::keyword("abc"), bytes({0xc7, 0x03, 0x02}) + "abc"},
      {"keyword of 300", Value::keyword(std::string(300, 'k')), bytes({0xc8, 0x01, 0x2c, 0x02}) + std::string(300, 'k')},
      {"empty list", Value::list({}), bytes({0xd4, 0x01, 0x01, 0x90})},
      {"array16", Value::vector(std::vector<Value>(20, Value(1))), bytes({0xdc, 0, 20}) + std::string(20, '\x01')},
      {"array32", Value::vector(std::vector<Value>(70000, Value(1))),
       bytes({0xdd, 0, 0x01, 0x11, 0x70}) + std::string(70000, '\x01')},
      {"map16", Value::map(pairs), bytes({0xde, 0, 16}) + sixteen_body},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ser::freeze(c.value, ser::Compression::none).substr(ser::kHeaderSize), c.body) << c.what;
    expect_identical(ser::thaw(ser::freeze(c.value)), c.value);
  }
}

// A collection held in many places is written from its first bytes again; the stream must be
// the one an unshared, equal value gives, and nothing may carry over to a later call, whose
// temporaries can take the storage of an earlier call's.
TEST(Serialisation, ACollectionMetAgainWritesTheBytesOfAnEqualUnsharedOne) {
  const auto entry = [](int i) {
    return Value::map({{Value::keyword("name"), Value("f" + std::to_string(i))}, {Value::keyword("line"), Value(i)}});
  };
  const Value shared_entry = entry(1);
  const Value shared_pair = Value::vector({shared_entry, Value::list({1, 2})});
  const Value shared = Value::vector({shared_pair, shared_entry, Value::set({shared_pair, 3}), shared_pair});
  const Value unshared = Value::vector({Value::vector({entry(1), Value::list({1, 2})}), entry(1),
                                        Value::set({Value::vector({entry(1), Value::list({1, 2})}), 3}),
                                        Value::vector({entry(1), Value::list({1, 2})})});
  EXPECT_EQ(ser::freeze(shared), ser::freeze(unshared));
  expect_identical(ser::thaw(ser::freeze(shared, ser::Compression::lz4)), unshared);

  ser::Writer writer;
  std::string expected;
  // First a value of many collections, which leaves the writer's table of them large.
  std::vector<Value> many;
  for (int i = 0; i < 5000; ++i) many.push_back(entry(i));
  writer.value(Value::vector(many));
  ser::Writer many_alone;
  many_alone.value(Value::vector(many));
  expected += many_alone.bytes();
  for (int i = 0; i < 50; ++i) {
    writer.value(Value::vector({entry(i), entry(i + 1)}));
    ser::Writer alone;
    alone.value(Value::vector({entry(i), entry(i + 1)}));
    expected += alone.bytes();
  }
  EXPECT_EQ(writer.bytes(), expected);
}

// A frame's length or a header goes first into the buffer the value is written into: the
// collections met again are copied from where they were written, which the prefix moves.
TEST(Serialisation, AWriterStartedWithAPrefixWritesThePrefixThenWhatAPlainOneWrites) {
  const Value entry = Value::map({{Value::keyword("name"), Value("f")}, {Value::keyword("line"), Value(1)}});
  const Value repeated = Value::vector({entry, Value::vector({entry, entry}), Value::set({entry, 2}), entry});
  const std::string text(300, 't');
  ser::Writer plain;
  plain.value(repeated);
  plain.shared(Value(text));
  plain.shared(Value(text));
  for (const std::string& prefix : {std::string(), ser::header(ser::Compression::none), std::string(4, '\0') + "NPY"}) {
    ser::Writer prefixed(prefix);
    prefixed.value(repeated);
    prefixed.shared(Value(text));
    prefixed.shared(Value(text));
    EXPECT_EQ(prefixed.bytes(), prefix + plain.bytes());
  }
  ser::Writer body;
  body.value(repeated);
  EXPECT_EQ(ser::freeze(repeated), ser::header(ser::Compression::none) + body.bytes());
  expect_identical(ser::thaw(ser::freeze(repeated)), repeated);
}

TEST(Serialisation, SharedValuesAreWrittenOnceAndReadBackEqual) {
  ser::Writer plain, sharing;
  std::string long_text(200, 'p');
  for (int i = 0; i < 50; ++i) {
    plain.value(long_text);
    sharing.shared(long_text);
  }
  EXPECT_LT(sharing.bytes().size() * 10, plain.bytes().size());
  ser::Reader r(sharing.bytes());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(r.value(), Value(long_text));
  EXPECT_TRUE(r.at_end());
}

TEST(Serialisation, CustomTypesCarryTheirSixteenBitId) {
  ser::Writer w;
  w.map_header(1);
  w.value("k");
  w.custom(-28806, {Value(1), true, Value::set({"t"})});
  ser::Reader r(w.bytes());
  EXPECT_EQ(r.map_header(), 1u);
  EXPECT_EQ(r.value(), Value("k"));
  EXPECT_EQ(r.peek_custom(), std::optional<std::int16_t>(-28806));
  auto fields = r.custom(-28806);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[2], Value::set({"t"}));
  EXPECT_TRUE(r.at_end());
  ser::Reader plain(w.bytes());
  plain.map_header();
  plain.value();
  EXPECT_THROW(plain.value(), ser::DecodeError) << "a custom type is no plain value";
}

TEST(Serialisation, EveryTruncationIsADecodeError) {
  for (auto c : {ser::Compression::none, ser::Compression::lz4}) {
    std::string bytes = ser::freeze(sample(), c);
    for (std::size_t n = 0; n < bytes.size(); n += (n < 300 ? 1 : 997))
      EXPECT_THROW(ser::thaw(std::string_view(bytes).substr(0, n)), ser::DecodeError) << n;
  }
}

TEST(Serialisation, HostileInputIsRejectedNotTrusted) {
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"no header", "XYZ\0\xc0"},
      {"unknown header byte", std::string("NPY\x03\xc0", 5)},
      {"trailing bytes", std::string("NPY\0\xc0\xc0", 6)},
      {"array claiming 4G items", std::string("NPY\0\xdd\xff\xff\xff\xff", 9)},
      {"string claiming 4G bytes", std::string("NPY\0\xdb\xff\xff\xff\xff" "abc", 12)},
      {"map claiming 64K pairs", std::string("NPY\0\xde\xff\xff\x01", 8)},
      {"uint64 beyond int64", std::string("NPY\0\xcf\xff\xff\xff\xff\xff\xff\xff\xff", 13)},
      {"reference before any shared value", std::string("NPY\0\xd6\x04\0\0\0\0", 10)},
      {"lz4 claiming 1G", std::string("NPY\x08\x40\0\0\0\x10\x00", 10)},
      {"lz4 garbage block", std::string("NPY\x08\0\0\0\x05\xff\xff\xff", 11)},
      {"zero denominator", std::string("NPY\0\xd8\x03", 6) + std::string(8, '\0') + std::string(8, '\0')},
      {"unknown extension", std::string("NPY\0\xd4\x7f\x00", 7)},
  };
  for (auto& c : cases) EXPECT_THROW(ser::thaw(c.bytes), ser::DecodeError) << c.what;

  std::string deep = std::string("NPY\0", 4) + std::string(100000, '\x91') + "\xc0";
  EXPECT_THROW(ser::thaw(deep), ser::DecodeError) << "nesting is bounded, not a stack overflow";
}

// A compressed body may claim up to 255 times the bytes that carry it. A value is decoded only
// from a body that can hold one within the expansion bound, so a longer claim is refused
// before the body is allocated; a cache file's body, read entry by entry, may be longer.
TEST(Serialisation, AValueIsNotDecompressedFromABodyTooLongToHoldOneWithinTheBound) {
  const auto message_of = [](const std::string& bytes) {
    try {
      ser::thaw(bytes);
    } catch (const ser::DecodeError& e) {
      return std::string(e.what());
    }
    return std::string("decoded");
  };
  const auto claiming = [](std::uint64_t length) {
    std::string bytes = ser::header(ser::Compression::lz4);
    for (int i = 3; i >= 0; --i) bytes += static_cast<char>((length >> (8 * i)) & 0xff);
    return bytes + std::string(static_cast<std::size_t>(length / 255 + 1), '\xff');
  };
  EXPECT_NE(message_of(claiming(ser::kMaxThawedBody + 1)).find("implausible length"), std::string::npos);
  EXPECT_NE(message_of(claiming(ser::kMaxThawedBody)).find("bad LZ4 block"), std::string::npos);
  EXPECT_THROW(ser::body_of(claiming(ser::kMaxThawedBody + 1)), ser::DecodeError)
      << "a body that is no value's stays bounded by its own limit";
  // The value written longest for its expanded size, at the bound: ratios, 18 bytes counted
  // as 16 each. Its body is within the limit, so no valid entry is refused.
  const std::size_t ratios = (ser::kMaxExpandedBytes - 16) / 16;
  const Value longest = Value::vector(std::vector<Value>(ratios, Value::ratio(1, 3)));
  const std::string frozen = ser::freeze(longest, ser::Compression::lz4);
  EXPECT_GT(ser::body_of(frozen).size(), ser::kMaxThawedBody - 64);
  EXPECT_EQ(ser::thaw(frozen).items().size(), ratios);
  const std::string one = ser::freeze(Value::vector({Value(1), Value("two")}), ser::Compression::lz4);
  EXPECT_EQ(ser::body_of(one), ser::body_of(one, 1 << 20));
}

TEST(Serialisation, RandomBytesNeverCrash) {
  std::mt19937 rng(42);
  std::string good = ser::freeze(sample());
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = good;
    for (int flips = 0; flips < 4; ++flips)
      bytes[4 + rng() % (bytes.size() - 4)] = static_cast<char>(rng());
    try {
      (void)ser::thaw(bytes);
    } catch (const ser::DecodeError&) {
    }
  }
}

TEST(Serialisation, ValuesThatExpandPastTheBoundThroughSharedReferencesAreRefused) {
  // Each level is a shared pair of references to the level below: a few bytes per level, but
  // the value doubles each time it is walked. Forty levels would stand for 2^40 values.
  auto doubling = [](int levels) {
    auto ref = [](int id) {
      return std::string("\xd6\x04", 2) + static_cast<char>(id >> 24) + static_cast<char>(id >> 16) +
             static_cast<char>(id >> 8) + static_cast<char>(id);
    };
    const std::string shared_prefix("\xd4\x01\x03", 3);
    std::string body = std::string("\xdc\x00", 2) + static_cast<char>(levels);
    body += shared_prefix + "\xa4leaf";
    for (int i = 1; i < levels; ++i) body += shared_prefix + "\x92" + ref(i - 1) + ref(i - 1);
    return ser::header(ser::Compression::none) + body;
  };
  const std::string small = doubling(8);
  EXPECT_NO_THROW(ser::thaw(small));
  const std::string bomb = doubling(40);
  EXPECT_LT(bomb.size(), 2000u);
  try {
    ser::thaw(bomb);
    ADD_FAILURE() << "a value of 2^40 leaves was decoded";
  } catch (const ser::DecodeError& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
  // Plain texts count too: the bound holds without any sharing.
  ser::Writer texts;
  const std::string chunk(1 << 20, 't');
  texts.array_header(80);
  for (int i = 0; i < 80; ++i) texts.value(Value(chunk));
  EXPECT_THROW(ser::thaw(ser::header(ser::Compression::none) + texts.take()), ser::DecodeError);
}

// Reading past a value's bytes unbuilt (what a cache keeps frozen) accepts and refuses exactly
// what reading the value does, over good input, every truncation and random damage, and gives
// the bytes the value reads back from; bytes that name a shared value are left to be read.
TEST(Serialisation, AValuesBytesAreCheckedAsReadingTheValueChecksThem) {
  auto outcome_matches = [](std::string_view body) {
    ser::Reader built(body), unbuilt(body);
    std::optional<Value> value;
    std::optional<std::string_view> bytes;
    bool built_fails = false, unbuilt_fails = false;
    try {
      value = built.value();
    } catch (const ser::DecodeError&) {
      built_fails = true;
    }
    try {
      bytes = unbuilt.value_bytes();
      // Damage that made a reference: left to reading, which must then see what it saw.
      if (!bytes && unbuilt.value() != *value) return ::testing::AssertionFailure() << "left otherwise";
      if (!bytes) return ::testing::AssertionSuccess();
    } catch (const ser::DecodeError&) {
      unbuilt_fails = true;
    }
    if (built_fails != unbuilt_fails)
      return ::testing::AssertionFailure() << "read " << (built_fails ? "fails" : "passes") << ", unbuilt "
                                           << (unbuilt_fails ? "fails" : "passes");
    if (built_fails) return ::testing::AssertionSuccess();
    if (built.at_end() != unbuilt.at_end()) return ::testing::AssertionFailure() << "ends elsewhere";
    if (ser::Reader(*bytes).value() != *value) return ::testing::AssertionFailure() << "reads back otherwise";
    return ::testing::AssertionSuccess();
  };
  const std::string good = ser::freeze(sample()).substr(ser::kHeaderSize);
  EXPECT_TRUE(outcome_matches(good));
  for (std::size_t n = 0; n < good.size(); n += (n < 300 ? 1 : 997))
    EXPECT_TRUE(outcome_matches(std::string_view(good).substr(0, n))) << n;
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes = good;
    for (int flips = 0; flips < 3; ++flips) bytes[rng() % bytes.size()] = static_cast<char>(rng());
    EXPECT_TRUE(outcome_matches(bytes)) << round;
  }
  const std::string cases[] = {
      std::string("\xcf\xff\xff\xff\xff\xff\xff\xff\xff", 9),                                   // beyond int64
      std::string("\xd8\x03", 2) + std::string(8, '\0') + std::string(8, '\0'),                 // zero denominator
      std::string("\xd4\x01\x01\xc0", 4),                                                       // list of no array
      std::string("\xd4\x01\x07\x90", 4),                                                       // unknown prefix
      std::string("\xd4\x01\x01\xd4\x01\x01\x90", 7),                                           // list of a list
      std::string("\xd5\x05\x00\x01\x90", 5),                                                   // custom inside
      std::string(600, '\x91') + "\xc0",                                                        // too deep
  };
  for (const auto& c : cases) EXPECT_TRUE(outcome_matches(c)) << veltarion::util::to_edn(Value(c));

  ser::Writer w;
  w.shared(Value::vector({Value("same")}));
  w.shared(Value::vector({Value("same")}));
  ser::Reader r(w.bytes());
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(r.value_bytes().has_value()) << (i == 0 ? "a shared value" : "a reference to one");
    EXPECT_EQ(r.value(), Value::vector({Value("same")})) << "left where it was, to be read";
  }
  EXPECT_TRUE(r.at_end());
}
