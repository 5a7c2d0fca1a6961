#pragma once

// The opaque tokens the editor receives and hands back unchanged: a value in the program's
// one serialisation (header, then the encoded value) as padded standard Base64. Decoding is
// outside input: every length is bounded and anything that does not decode is an ordinary
// error (util::DecodingError for the Base64, serialisation::DecodeError for the bytes and
// for a score record of the wrong shape), never a partial value.
//
// Also the score record of a review as such a value, so that a later delta gets back exactly
// what the review scored: integers stay integers, exact fractions stay exact.

#include <optional>
#include <string>
#include <string_view>

#include "veltarion/devtools/score.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::ide {

// Nothing for nil or false.
std::optional<std::string> encode_serialized_b64(const util::Value& value);
// Missing final "=" padding is accepted; padding that is there must be complete.
util::Value decode_serialized_b64(std::string_view token);

util::Value to_value(const score::ScoreRecord& record);
score::ScoreRecord score_record_from_value(const util::Value& value);

// JSON as it would be read back from a value: keywords and map keys by name, exact fractions
// as doubles, sets and lists as arrays.
nlohmann::ordered_json value_to_json(const util::Value& value);

}  // namespace veltarion::devtools::ide
