#pragma once

// Object tokens: a value in the serialisation's fast form (no header, no compression) as Base64
// text. Unlike `b64`, every value is serialised, texts included, so a token of "x" is not the
// Base64 of the letter x. Only this program reads its tokens back.

#include <string>
#include <string_view>

#include "veltarion/util/value.hpp"

namespace veltarion::util {

// Standard alphabet, padded.
std::string obj_to_b64(const Value& value);
// URL-safe alphabet, unpadded.
std::string obj_to_b64u(const Value& value);

// Throws DecodingError for text that is not Base64 of the matching alphabet and
// serialisation::DecodeError for bytes that are not one serialised value.
Value b64_to_obj(std::string_view token);
Value b64u_to_obj(std::string_view token);

// The fast form itself: the serialised value without header.
std::string fast_freeze(const Value& value);
Value fast_thaw(std::string_view bytes);

}  // namespace veltarion::util
