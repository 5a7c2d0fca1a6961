#pragma once

// Binary serialisation of Value: a 4-byte header ("NPY" and a byte naming the compression),
// then one MessagePack-encoded value. Kinds MessagePack lacks travel as extension types, so a
// decoded value is equal to, and of the same kinds as, the encoded one. With LZ4 the header
// is followed by the uncompressed length (4 bytes, big-endian) and one LZ4 block.
//
// Decoding is outside input: every length is checked against what is left, nesting is
// bounded, and anything that does not decode is a DecodeError, never a crash.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "veltarion/util/value.hpp"
#include "veltarion/util/call_stack.hpp"

namespace veltarion::util::serialisation {

class DecodeError : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

enum class Compression : std::uint8_t { none = 0, lz4 = 8 };

inline constexpr std::size_t kHeaderSize = 4;
// Repeated values written through Writer::shared are stored once each, up to this many per
// stream; later ones are written in full.
inline constexpr std::size_t kMaxSharedValues = 65000;
inline constexpr int kMaxDepth = 512;
// A decoded value may share one value in many places (references to a shared value), so a
// short input can stand for a huge value once something walks it (JSON, printing, hashing).
// Decoding refuses a value whose expanded size, counted as 16 bytes per value plus the bytes of
// its texts, would pass this.
inline constexpr std::uint64_t kMaxExpandedBytes = std::uint64_t{64} << 20;
// The longest compressed body thaw decompresses: the longest a value within that bound can
// be written in.
inline constexpr std::uint64_t kMaxThawedBody = kMaxExpandedBytes / 8 * 9;

std::string header(Compression compression);
// The compression named by the first four bytes; DecodeError for anything else.
Compression read_header(std::string_view bytes);

// Header and value. Nothing is encrypted.
std::string freeze(const Value& value, Compression compression = Compression::none);
// The value of freeze's output; DecodeError for anything else (trailing bytes included).
Value thaw(std::string_view bytes);

// The MessagePack body without header, for callers that frame several values or custom types.
class Writer {
 public:
  Writer();
  // Starts the output with `prefix` (a header, a frame's length), so what is written after it
  // is not copied again behind it.
  explicit Writer(std::string prefix);
  void value(const Value& v);
  // Writes `v` once per stream; later equal values become short references.
  void shared(const Value& v);
  // A custom type: its 16-bit id, then its fields as one array.
  void custom(std::int16_t id, const std::vector<Value>& fields);
  void map_header(std::size_t n);
  void array_header(std::size_t n);
  // Appends one value's bytes as they are: bytes Reader::value_bytes gave out, which read back
  // alike in any stream.
  void frozen(std::string_view bytes) { out_.append(bytes); }
  const std::string& bytes() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  // Writes `v` from a public call, which keeps it alive throughout.
  void top_value(const Value& v);
  void raw_value(const Value& v);
  // Writes `collection` through `write`, or copies its bytes when this call wrote it before.
  template <class Collection, class Write>
  void once_per_call(const Collection& collection, const Write& write);
  void ext_header(std::int8_t type, std::size_t n);
  std::string out_;
  std::unordered_map<Value, std::uint32_t, ValueHash> shared_ids_;
  // Collections written in the current public call, by their shared storage, as the offset and
  // length of their bytes. Values are immutable and share their collections, so a collection
  // met again (a clone entry named in every cluster of its copies) has the same bytes. Kept for
  // one call only: storage freed after it may be reused by a different collection.
  std::unordered_map<const void*, std::pair<std::size_t, std::size_t>> written_;
};

class Reader {
 public:
  explicit Reader(std::string_view body);
  Value value();
  // The bytes of the next value where they stand for it alone (they name no value shared earlier
  // in the stream and share none with what follows, see Writer::shared, so Writer::frozen can
  // write them into another stream), checked as `value` would read them but without building
  // it. Where they do not, nothing is read.
  std::optional<std::string_view> value_bytes();
  std::size_t map_header();
  // The id when the next item is a custom type (without consuming it).
  std::optional<std::int16_t> peek_custom();
  // Consumes a custom type with the given id and returns its fields.
  std::vector<Value> custom(std::int16_t id);
  bool at_end() const { return pos_ == in_.size(); }

 private:
  Value value_at(int depth);
  // Reads past the next value as value_at would read it, building nothing; false at the first
  // reference to a shared value or shared value met (the position is then within the value).
  bool skip_alone(int depth);
  bool skip_items_alone(std::size_t n, int depth);
  // The payload length an extension's lead byte gives (read after it where it is not fixed).
  std::size_t ext_length(std::uint8_t lead);
  static Value ratio_of(std::string_view payload);
  std::uint8_t byte();
  std::string_view take(std::size_t n);
  std::uint64_t be(std::size_t n);
  std::size_t length(std::size_t n, std::size_t min_item_bytes);
  std::vector<Value> array_items(std::size_t n, int depth);
  std::string_view in_;
  std::size_t pos_ = 0;
  void expand(std::uint64_t bytes);
  std::vector<Value> shared_;
  std::vector<std::uint64_t> shared_sizes_;  // expanded size of each shared value
  std::uint64_t expanded_ = 0;
};

// The body of freeze's output: header checked and decompressed; a body said to be longer
// than `max_body` is refused before anything is allocated.
std::string body_of(std::string_view bytes, std::uint32_t max_body = std::uint32_t{1} << 30);

}  // namespace veltarion::util::serialisation
