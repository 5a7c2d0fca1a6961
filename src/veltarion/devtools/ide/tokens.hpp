#pragma once

// The opaque tokens the editor receives and hands back unchanged: a value in the program's
// one serialisation (header, then the encoded value) as padded standard Base64. Decoding is
// outside input: every length is bounded and anything that does not decode is an ordinary
// error (util::DecodingError for the Base64, serialisation::DecodeError for the bytes and
// for a score record of the wrong shape), never a partial value.
//
// Also the score record of a review as such a value, so that a later delta gets back exactly
// what the review scored: integers stay integers, exact fractions stay exact.

#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "veltarion/devtools/score.hpp"
#include "veltarion/util/value.hpp"

namespace veltarion::devtools::ide {

// Nothing for nil or false.
std::optional<std::string> encode_serialized_b64(const util::Value& value);
// True when `a` and `b` are written as the same bytes: the same kinds (a list is not a
// vector), scalars with the same bits, and items and entries in the same order. Looser than
// value equality, which holds lists and vectors, or maps in other orders, alike.
bool written_alike(const util::Value& a, const util::Value& b);

// The last few tokens written, with the values they were written from. An edit that leaves
// the file's measures as they were (most typing inside a function) has the token of the last
// review again: it is found by comparing values instead of serialising and compressing.
//
// It also keeps the values of the last few segments and function lists it made (value_of): a
// record whose segment is as a kept one's shares that segment's value, so that making the
// value skips it and comparing it with a kept token's value finds it alike unread.
class WrittenTokens {
 public:
  // encode_serialized_b64(value), from a kept token when a kept value is written alike.
  std::optional<std::string> encode(const util::Value& value);
  // to_value(record), with the kept values of parts that are as they were.
  util::Value value_of(const score::ScoreRecord& record);

  // A segment that lists more function entries than this (clone clusters, long and complex
  // functions...) is not kept; nor a function list longer than this.
  static constexpr std::size_t kLongestKeptPart = 50000;

 private:
  static constexpr std::size_t kKept = 4;
  // A token longer than this is not kept: the few kept stay small beside the reviews.
  static constexpr std::size_t kLongestKept = std::size_t{2} << 20;
  std::mutex mutex_;
  std::list<std::pair<util::Value, std::optional<std::string>>> kept_;  // the latest first
  // The latest first, kKept of each.
  std::list<std::pair<hotspots_lumora::recommendations::Segment, util::Value>> segments_;
  std::list<std::pair<std::vector<score::ScoreFunction>, util::Value>> function_lists_;
};

// Missing final "=" padding is accepted; padding that is there must be complete.
util::Value decode_serialized_b64(std::string_view token);

util::Value to_value(const score::ScoreRecord& record);
score::ScoreRecord score_record_from_value(const util::Value& value);

// JSON as it would be read back from a value: keywords and map keys by name, exact fractions
// as doubles, sets and lists as arrays.
nlohmann::ordered_json value_to_json(const util::Value& value);

}  // namespace veltarion::devtools::ide
