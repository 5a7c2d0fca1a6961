#include "veltarion/util/tokens.hpp"

#include <gtest/gtest.h>

#include "veltarion/util/encodings.hpp"
#include "veltarion/util/serialisation.hpp"

using namespace veltarion::util;

TEST(ObjectTokens, RoundTripKeepsKindsInBothAlphabets) {
  const Value record = Value::map({{Value::keyword("score"), Value::ratio(3, 4)},
                                   {Value::keyword("tags"), Value::set({"a", Value::keyword("b")})},
                                   {Value::keyword("n"), 7},
                                   {Value::keyword("x"), 7.0},
                                   {Value::keyword("items"), Value::list({"\xfb\xff", nullptr})}});
  EXPECT_EQ(b64_to_obj(obj_to_b64(record)), record);
  EXPECT_EQ(b64u_to_obj(obj_to_b64u(record)), record);
  const std::string u = obj_to_b64u(record);
  EXPECT_EQ(u.find_first_of("+/="), std::string::npos);
}

TEST(ObjectTokens, ATextIsSerialisedNotEncodedAsItsBytes) {
  EXPECT_NE(obj_to_b64(Value("x")), b64("x"));
  EXPECT_EQ(b64_to_obj(obj_to_b64(Value("x"))), Value("x"));
  // The fast form has no header.
  EXPECT_NE(b64_decode(obj_to_b64(Value(1))).substr(0, 3), "NPY");
}

TEST(ObjectTokens, WhatDoesNotDecodeIsRefused) {
  EXPECT_THROW(b64_to_obj("!!!!"), DecodingError);
  // A character only the other alphabet has.
  EXPECT_THROW(b64u_to_obj("ab+/"), DecodingError);
  EXPECT_THROW(b64_to_obj(b64("")), serialisation::DecodeError);
  // One value followed by stray bytes.
  EXPECT_THROW(b64_to_obj(b64(fast_freeze(Value(1)) + "\x01")), serialisation::DecodeError);
  // A string header claiming far more bytes than the token holds.
  EXPECT_THROW(b64_to_obj(b64("\xdb\x7f\xff\xff\xff" "abc")), serialisation::DecodeError);
}
