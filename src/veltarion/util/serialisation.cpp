/*
 * Turns a Value into a compact byte string and back. freeze runs a Writer over the value and puts
 * the header in front, compressing the body if asked; thaw undoes this through body_of and a
 * Reader, and the Reader has to stop exactly at the end of the body. Writer and Reader number
 * shared values in the order in which they are finished, so a stream that uses references must be
 * read by one Reader in the order one Writer wrote it. Beside its position, Reader keeps a running
 * total of expanded size and fails once that passes the limit.
 */
#include "veltarion/util/serialisation.hpp"

#include <lz4.h>

#include <algorithm>
#include <bit>
#include <stdexcept>
#include <cstring>

namespace veltarion::util::serialisation {

namespace {

// Our extension types.
constexpr std::int8_t kExtPrefix = 1;   // one byte naming how to read the next item
constexpr std::int8_t kExtKeyword = 2;  // the name's bytes
constexpr std::int8_t kExtRatio = 3;    // numerator and denominator, 8 bytes each
constexpr std::int8_t kExtRef = 4;      // 4-byte index of an earlier shared value
constexpr std::int8_t kExtCustom = 5;   // 2-byte id; the fields follow as one array

// These are the values of the single payload byte of kExtPrefix. The first two turn the array that
// follows into a list or a set; the third leaves the next value as it is and gives it the next
// shared index. Stored streams hold these numbers, so changing one changes how existing data
// reads.
constexpr std::uint8_t kPrefixList = 1;
constexpr std::uint8_t kPrefixSet = 2;
constexpr std::uint8_t kPrefixShared = 3;

// An uncompressed body larger than this is refused before anything is allocated.
constexpr std::uint32_t kMaxBody = 1u << 30;

// The low `n` bytes of `v`, most significant first (after `lead` in put_lead_be), in one append
// rather than one growth check per byte: the token of a large file writes millions of these.
void put_be(std::string& out, std::uint64_t v, int n) {
  // Holds at most a 64-bit number, so `n` must not exceed 8. With v = 0x0102 and n = 2 the shifts
  // are 8 and 0, giving the bytes 01 02.
  char bytes[8];
  for (int i = 0; i < n; ++i) bytes[i] = static_cast<char>((v >> (8 * (n - 1 - i))) & 0xff);
  out.append(bytes, static_cast<std::size_t>(n));
}

void put_lead_be(std::string& out, char lead, std::uint64_t v, int n) {
  char bytes[9];
  bytes[0] = lead;
  for (int i = 0; i < n; ++i) bytes[1 + i] = static_cast<char>((v >> (8 * (n - 1 - i))) & 0xff);
  out.append(bytes, static_cast<std::size_t>(n) + 1);
}

// Decoding failures are raised through here, so callers see one exception type and one message
// prefix. Being noreturn, it can end a switch branch or a function that returns a value.
[[noreturn]] void fail(const std::string& what) { throw DecodeError("Cannot decode value: " + what); }

}  // namespace

std::string header(Compression compression) {
  return std::string("NPY") + static_cast<char>(compression);
}

Compression read_header(std::string_view bytes) {
  // The size test comes first because bytes[3] is read below. Only the first four bytes are looked
  // at, so a whole stream can be passed.
  if (bytes.size() < kHeaderSize || bytes.substr(0, 3) != "NPY") fail("no header");
  auto meta = static_cast<std::uint8_t>(bytes[3]);
  if (meta == static_cast<std::uint8_t>(Compression::none)) return Compression::none;
  if (meta == static_cast<std::uint8_t>(Compression::lz4)) return Compression::lz4;
  fail("unknown header byte " + std::to_string(meta));
}

std::string freeze(const Value& value, Compression compression) {
  if (compression == Compression::none) {
    // The header becomes the start of the Writer's buffer, so the body is written straight behind
    // it and take hands over the finished string.
    Writer w(header(compression));
    w.value(value);
    return w.take();
  }
  // The length has to stand before the compressed block, so the body is written completely into
  // its own Writer first. `body` refers to that Writer's buffer, which must stay alive and
  // unchanged until compression is done.
  Writer w;
  w.value(value);
  const std::string& body = w.bytes();
  std::string out = header(compression);
  // Must come before the casts to int below: LZ4 takes its sizes as int, and a body of at most
  // 2^30 bytes fits.
  if (body.size() > kMaxBody) throw std::length_error("value too large to serialise");
  put_be(out, body.size(), 4);
  int bound = LZ4_compressBound(static_cast<int>(body.size()));
  std::size_t at = out.size();
  // Makes room for the worst case so that LZ4 can write directly behind the header and length; the
  // resize after compression cuts the string back to the bytes really used.
  out.resize(at + static_cast<std::size_t>(bound));
  int n = LZ4_compress_default(body.data(), out.data() + at, static_cast<int>(body.size()), bound);
  if (n <= 0 && !body.empty()) throw std::runtime_error("LZ4 compression failed");
  out.resize(at + static_cast<std::size_t>(n));
  return out;
}

std::string body_of(std::string_view bytes, std::uint32_t max_body) {
  Compression c = read_header(bytes);
  std::string_view rest = bytes.substr(kHeaderSize);
  if (c == Compression::none) return std::string(rest);
  if (rest.size() < 4) fail("truncated length");
  std::uint32_t len = 0;
  // Reads the length most significant byte first, as put_be wrote it: 00 00 01 2c gives 1, then 1
  // * 256 + 0x2c = 300.
  for (int i = 0; i < 4; ++i) len = (len << 8) | static_cast<std::uint8_t>(rest[i]);
  rest.remove_prefix(4);
  // LZ4 expands at most about 255-fold; a larger claim is a lie, whatever the limit.
  if (len > std::min(kMaxBody, max_body) || len > rest.size() * 255 + 16) fail("implausible length");
  std::string body(len, '\0');
  int n = LZ4_decompress_safe(rest.data(), body.data(), static_cast<int>(rest.size()),
                              static_cast<int>(len));
  // The block must fill the buffer exactly. A shorter result would leave zero bytes at the end of
  // the body, which would otherwise be read as values.
  if (n < 0 || static_cast<std::uint32_t>(n) != len) fail("bad LZ4 block");
  return body;
}

Value thaw(std::string_view bytes) {
  // Every value costs the expanded count at least 16/18 of its bytes in the body (a ratio,
  // the worst: 18 bytes counted as 16; a string or keyword counts its bytes and 16 more than
  // its header of at most 6), so a body over 9/8 of the bound cannot decode to a value within
  // it: refused before it is allocated, not after a short token has made the decoder allocate
  // and fill up to a gigabyte. Each byte allowed past that is memory no valid entry needs.
  std::string body = body_of(bytes, static_cast<std::uint32_t>(kMaxThawedBody));
  // The Reader keeps only a view, so `body` has to outlive it. The value returned does not depend
  // on `body`, because texts are copied into strings as they are read.
  Reader r(body);
  Value v = r.value();
  if (!r.at_end()) fail("trailing bytes");
  return v;
}

// ---------------------------------------------------------------------------------------------

Writer::Writer() = default;

Writer::Writer(std::string prefix) : out_(std::move(prefix)) {}

// Picks the shortest MessagePack form for the count: 15 items give the single byte 9f, 16 give dc
// 00 10. The caller must then write exactly `n` values, since nothing marks the end of an array.
void Writer::array_header(std::size_t n) {
  if (n < 16) {
    out_ += static_cast<char>(0x90 | n);
  } else if (n <= 0xffff) {
    put_lead_be(out_, '\xdc', n, 2);
  } else {
    put_lead_be(out_, '\xdd', n, 4);
  }
}

// Here `n` counts pairs, so 2 * n values must follow, each key directly before its value.
void Writer::map_header(std::size_t n) {
  if (n < 16) {
    out_ += static_cast<char>(0x80 | n);
  } else if (n <= 0xffff) {
    put_lead_be(out_, '\xde', n, 2);
  } else {
    put_lead_be(out_, '\xdf', n, 4);
  }
}

void Writer::ext_header(std::int8_t type, std::size_t n) {
  // The longest header is the lead byte, a 4-byte length and the type byte, six in all.
  char bytes[6];
  std::size_t size = 1;
  switch (n) {
    case 1: bytes[0] = '\xd4'; break;
    case 2: bytes[0] = '\xd5'; break;
    case 4: bytes[0] = '\xd6'; break;
    case 8: bytes[0] = '\xd7'; break;
    case 16: bytes[0] = '\xd8'; break;
    // Lengths without a fixed form, zero included, carry the length explicitly. A 5-byte keyword
    // gets c7 05 02, and a 300-byte one gets c8 01 2c 02.
    default: {
      const int width = n <= 0xff ? 1 : n <= 0xffff ? 2 : 4;
      bytes[0] = width == 1 ? '\xc7' : width == 2 ? '\xc8' : '\xc9';
      for (int i = 0; i < width; ++i) bytes[1 + i] = static_cast<char>((n >> (8 * (width - 1 - i))) & 0xff);
      size += static_cast<std::size_t>(width);
    }
  }
  bytes[size++] = static_cast<char>(type);
  out_.append(bytes, size);
}

void Writer::value(const Value& v) { top_value(v); }

void Writer::top_value(const Value& v) {
  // Empties `written_` when the call ends, also when raw_value throws on a host object. An address
  // left behind could later belong to another collection and make it come out with the wrong
  // bytes.
  struct Forget {
    std::unordered_map<const void*, std::pair<std::size_t, std::size_t>>& written;
    // One by one: clear() zeroes every bucket, and once one large value has grown the table
    // to thousands of them, each later call of a few collections paid for all of them.
    ~Forget() {
      while (!written.empty()) written.erase(written.begin());
    }
  } forget{written_};
  raw_value(v);
}

// The key is the address of the collection, not its contents, so equal collections in separate
// storage are each written. In a vector holding the same [1 2 3] twice, the first is written as 93
// 01 02 03 and recorded with size 4, and the second is a copy of those four bytes.
template <class Collection, class Write>
void Writer::once_per_call(const Collection& collection, const Write& write) {
  // A collection of one item costs about as much to write as to look up.
  if (collection.size() < 2) {
    write(collection);
    return;
  }
  if (const auto it = written_.find(&collection); it != written_.end()) {
    const auto [at, size] = it->second;
    out_.reserve(out_.size() + size);  // the copy reads from the buffer it grows
    // The data pointer is taken only after the reserve, which may have moved the buffer.
    out_.append(out_.data() + at, size);
    return;
  }
  const std::size_t at = out_.size();
  write(collection);
  // Recorded once the write has finished, since the size is not known earlier. Offsets stay valid
  // because `out_` only grows during a call; nested collections have recorded themselves by then.
  written_.emplace(&collection, std::pair{at, out_.size() - at});
}

void Writer::shared(const Value& v) {
  // Looks up by equality and before the limit is tested, so a value that already has an index is
  // still written as a reference when the table is full. A reference takes six bytes: lead, type
  // and a 4-byte index.
  if (auto it = shared_ids_.find(v); it != shared_ids_.end()) {
    ext_header(kExtRef, 4);
    put_be(out_, it->second, 4);
    return;
  }
  if (shared_ids_.size() >= kMaxSharedValues) {
    top_value(v);
    return;
  }
  ext_header(kExtPrefix, 1);
  out_ += static_cast<char>(kPrefixShared);
  top_value(v);
  // The index is given after the value is written, matching value_at, which appends to `shared_`
  // after reading. The first shared value is 0 on both sides. If writing throws, no index is used
  // up.
  auto id = static_cast<std::uint32_t>(shared_ids_.size());
  shared_ids_.emplace(v, id);
}

void Writer::custom(std::int16_t id, const std::vector<Value>& fields) {
  ext_header(kExtCustom, 2);
  // The cast to unsigned keeps the bit pattern, so a negative id survives: -1 is written as ff ff
  // and peek_custom turns it back into -1.
  put_be(out_, static_cast<std::uint16_t>(id), 2);
  array_header(fields.size());
  // Each field is a call of its own for `written_`, so a collection repeated in two fields is
  // written out in both.
  for (auto& f : fields) top_value(f);
}

// Writes one value without touching the lifetime of `written_`, which is why nested values come
// through here and not through top_value: that would forget the recorded collections in the middle
// of a call.
void Writer::raw_value(const Value& v) {
  using K = Value::Kind;
  switch (v.kind()) {
    case K::nil: out_ += '\xc0'; return;
    case K::boolean: out_ += v.as_bool() ? '\xc3' : '\xc2'; return;
    case K::integer: {
      std::int64_t i = v.as_int();
      // The ranges are tried from narrow to wide, and the first that fits wins. So 127 is the byte
      // 7f, -1 is ff, -33 is d0 df, and 200, too large for a signed byte, becomes d1 00 c8. Only
      // signed forms are written, though Reader takes the unsigned ones too.
      if (i >= 0 && i < 128) {
        out_ += static_cast<char>(i);
      } else if (i < 0 && i >= -32) {
        out_ += static_cast<char>(static_cast<std::uint8_t>(i));
      } else if (i >= INT8_MIN && i <= INT8_MAX) {
        put_lead_be(out_, '\xd0', static_cast<std::uint8_t>(i), 1);
      } else if (i >= INT16_MIN && i <= INT16_MAX) {
        put_lead_be(out_, '\xd1', static_cast<std::uint16_t>(i), 2);
      } else if (i >= INT32_MIN && i <= INT32_MAX) {
        put_lead_be(out_, '\xd2', static_cast<std::uint32_t>(i), 4);
      } else {
        put_lead_be(out_, '\xd3', static_cast<std::uint64_t>(i), 8);
      }
      return;
    }
    case K::real:
      // The bits are stored as they are, so negative zero and NaN payloads are not changed by any
      // conversion.
      put_lead_be(out_, '\xcb', std::bit_cast<std::uint64_t>(v.as_double()), 8);
      return;
    case K::ratio:
      ext_header(kExtRatio, 16);
      put_be(out_, static_cast<std::uint64_t>(v.as_ratio().numerator), 8);
      put_be(out_, static_cast<std::uint64_t>(v.as_ratio().denominator), 8);
      return;
    case K::string: {
      const std::string& s = v.as_string();
      std::size_t n = s.size();
      if (n < 32) {
        out_ += static_cast<char>(0xa0 | n);
      } else if (n <= 0xff) {
        put_lead_be(out_, '\xd9', n, 1);
      } else if (n <= 0xffff) {
        put_lead_be(out_, '\xda', n, 2);
      } else {
        put_lead_be(out_, '\xdb', n, 4);
      }
      out_ += s;
      return;
    }
    case K::keyword:
      ext_header(kExtKeyword, v.as_keyword().name.size());
      out_ += v.as_keyword().name;
      return;
    case K::list:
    case K::set:
      // The prefix is written outside once_per_call and is not part of the recorded bytes. When
      // the items are copied from an earlier place, the list or set still gets its own marker in
      // front.
      ext_header(kExtPrefix, 1);
      out_ += static_cast<char>(v.kind() == K::list ? kPrefixList : kPrefixSet);
      [[fallthrough]];
    case K::vector:
      once_per_call(v.items(), [this](const std::vector<Value>& items) {
        array_header(items.size());
        for (auto& i : items) raw_value(i);
      });
      return;
    case K::map:
      once_per_call(v.entries(), [this](const std::vector<std::pair<Value, Value>>& entries) {
        map_header(entries.size());
        for (auto& [k, val] : entries) {
          raw_value(k);
          raw_value(val);
        }
      });
      return;
    case K::object:
      // Host objects (date-times, callables) have no stored form: refusing keeps a token or
      // cache file from holding something that would not decode to an equal value.
      throw std::invalid_argument("cannot serialise " + to_edn(v));
  }
}

// ---------------------------------------------------------------------------------------------

Reader::Reader(std::string_view body) : in_(body) {}

std::uint8_t Reader::byte() {
  if (pos_ >= in_.size()) fail("truncated");
  return static_cast<std::uint8_t>(in_[pos_++]);
}

std::string_view Reader::take(std::size_t n) {
  // Compares with what is left instead of adding to `pos_`, so a huge `n` cannot wrap around. This
  // relies on `pos_` never passing the end of the input. The view returned points into the input
  // and is not a copy.
  if (n > in_.size() - pos_) fail("truncated");
  auto s = in_.substr(pos_, n);
  pos_ += n;
  return s;
}

std::uint64_t Reader::be(std::size_t n) {
  auto s = take(n);
  std::uint64_t v = 0;
  for (char c : s) v = (v << 8) | static_cast<std::uint8_t>(c);
  return v;
}

// A count of items read from `n` bytes, refused when what is left could not hold them.
std::size_t Reader::length(std::size_t n, std::size_t min_item_bytes) {
  std::uint64_t len = be(n);
  // Divides what is left rather than multiplying the count, which could overflow. With 10 bytes
  // left and 2 bytes per pair, a map may claim up to 5 pairs.
  if (min_item_bytes && len > (in_.size() - pos_) / min_item_bytes) fail("length beyond input");
  return static_cast<std::size_t>(len);
}

std::vector<Value> Reader::array_items(std::size_t n, int depth) {
  std::vector<Value> items;
  // The count is either below 16 or was checked by `length` against the bytes left, so a short
  // input cannot ask for an arbitrary reservation.
  items.reserve(n);
  for (std::size_t i = 0; i < n; ++i) items.push_back(value_at(depth + 1));
  return items;
}

Value Reader::value() { return value_at(0); }

std::size_t Reader::ext_length(std::uint8_t lead) {
  switch (lead) {
    case 0xd4: return 1;
    case 0xd5: return 2;
    case 0xd6: return 4;
    case 0xd7: return 8;
    case 0xd8: return 16;
    case 0xc7: return length(1, 1);
    case 0xc8: return length(2, 1);
    case 0xc9: return length(4, 1);
    default: fail("unknown type byte " + std::to_string(lead));
  }
}

// Used both when building and when skipping, so the two accept the same ratios. Whatever
// Value::ratio throws as a std::exception becomes a DecodeError.
Value Reader::ratio_of(std::string_view payload) {
  if (payload.size() != 16) fail("bad ratio");
  std::uint64_t num = 0, den = 0;
  for (int i = 0; i < 8; ++i) num = (num << 8) | static_cast<std::uint8_t>(payload[i]);
  for (int i = 8; i < 16; ++i) den = (den << 8) | static_cast<std::uint8_t>(payload[i]);
  auto d = static_cast<std::int64_t>(den);
  if (d == 0) fail("zero denominator");
  try {
    return Value::ratio(static_cast<std::int64_t>(num), d);
  } catch (const std::exception&) {
    fail("ratio out of range");
  }
}

std::optional<std::string_view> Reader::value_bytes() {
  const std::size_t at = pos_;
  const std::uint64_t expanded = expanded_;
  if (skip_alone(0)) return in_.substr(at, pos_ - at);
  // Takes back both the position and the expanded count, so that a following call of `value` reads
  // the same item from its start and does not count it twice. When skip_alone throws, neither is
  // restored.
  pos_ = at;
  expanded_ = expanded;
  return std::nullopt;
}

bool Reader::skip_items_alone(std::size_t n, int depth) {
  for (std::size_t i = 0; i < n; ++i)
    if (!skip_alone(depth + 1)) return false;
  return true;
}

// Each check and failure is value_at's, in its order, so that what is read past here reads
// back there.
bool Reader::skip_alone(int depth) {
  // The outermost value has depth 0, so depth 512 is still accepted and 513 is refused. This
  // bounds the recursion, and with it the stack used.
  if (depth > kMaxDepth) fail("nesting too deep");
  constexpr std::uint64_t kValueBytes = 16;
  expand(kValueBytes);
  const std::uint8_t b = byte();
  if (b < 0x80 || b >= 0xe0) return true;
  auto text = [&](std::string_view bytes) {
    expand(bytes.size());
    return true;
  };
  if ((b & 0xe0) == 0xa0) return text(take(b & 0x1f));
  if ((b & 0xf0) == 0x90) return skip_items_alone(b & 0x0f, depth);
  // A map is skipped as twice as many single values, key and value alike.
  if ((b & 0xf0) == 0x80) return skip_items_alone(2 * std::size_t{b & 0x0fu}, depth);
  switch (b) {
    case 0xc0:
    case 0xc2:
    case 0xc3: return true;
    case 0xcc:
    case 0xd0: take(1); return true;
    case 0xcd:
    case 0xd1: take(2); return true;
    case 0xce:
    case 0xd2:
    case 0xca: take(4); return true;
    case 0xd3:
    case 0xcb: take(8); return true;
    case 0xcf:
      if (be(8) > static_cast<std::uint64_t>(INT64_MAX)) fail("integer out of range");
      return true;
    case 0xd9: return text(take(length(1, 1)));
    case 0xda: return text(take(length(2, 1)));
    case 0xdb: return text(take(length(4, 1)));
    case 0xdc: return skip_items_alone(length(2, 1), depth);
    case 0xdd: return skip_items_alone(length(4, 1), depth);
    case 0xde: return skip_items_alone(2 * length(2, 2), depth);
    case 0xdf: return skip_items_alone(2 * length(4, 2), depth);
    default: break;
  }
  const std::size_t n = ext_length(b);
  auto type = static_cast<std::int8_t>(byte());
  std::string_view payload = take(n);
  switch (type) {
    case kExtKeyword: return text(payload);
    case kExtRatio: (void)ratio_of(payload); return true;
    // A reference or shared value depends on the numbering of this stream, so its bytes would mean
    // something else in another one.
    case kExtRef: return false;
    case kExtPrefix: {
      if (n != 1) fail("bad prefix");
      auto kind = static_cast<std::uint8_t>(payload[0]);
      if (kind == kPrefixShared) return false;
      // value_at reads the next value whole and then wants a vector of it: only an array is.
      const std::size_t at = pos_;
      if (!skip_alone(depth + 1)) return false;
      // `at` is a valid index because skip_alone has read at least one byte there. The array test
      // comes before the test of the prefix kind, as in value_at, so both report the same failure.
      const auto lead = static_cast<std::uint8_t>(in_[at]);
      if ((lead & 0xf0) != 0x90 && lead != 0xdc && lead != 0xdd) fail("array expected after prefix");
      if (kind == kPrefixList || kind == kPrefixSet) return true;
      fail("unknown prefix");
    }
    case kExtCustom: fail("unexpected custom type");
    default: fail("unknown extension type " + std::to_string(type));
  }
}

// Reads only the header; the caller then reads that many keys and values itself.
std::size_t Reader::map_header() {
  std::uint8_t b = byte();
  if ((b & 0xf0) == 0x80) return b & 0x0f;
  if (b == 0xde) return length(2, 2);
  if (b == 0xdf) return length(4, 2);
  fail("map expected");
}

std::optional<std::int16_t> Reader::peek_custom() {
  // Four bytes are the lead, the type and the 2-byte id. Id 300 stands as d5 05 01 2c.
  if (in_.size() - pos_ < 4) return std::nullopt;
  if (static_cast<std::uint8_t>(in_[pos_]) != 0xd5 || in_[pos_ + 1] != kExtCustom) return std::nullopt;
  auto hi = static_cast<std::uint8_t>(in_[pos_ + 2]), lo = static_cast<std::uint8_t>(in_[pos_ + 3]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>((hi << 8) | lo));
}

std::vector<Value> Reader::custom(std::int16_t id) {
  // An empty optional never equals an id, so this also refuses an item that is not a custom type.
  if (peek_custom() != id) fail("custom type " + std::to_string(id) + " expected");
  pos_ += 4;
  // Starts at depth 1, counting the custom type as the level around its fields.
  Value fields = value_at(1);
  if (fields.kind() != Value::Kind::vector) fail("custom fields expected");
  return fields.items();
}

void Reader::expand(std::uint64_t bytes) {
  // Added before the bytes are copied or the items are read, so an oversized value is stopped on
  // the way and not after it was built.
  expanded_ += bytes;
  if (expanded_ > kMaxExpandedBytes) fail("value too large when expanded");
}

Value Reader::value_at(int depth) {
  if (depth > kMaxDepth) fail("nesting too deep");
  constexpr std::uint64_t kValueBytes = 16;
  expand(kValueBytes);
  std::uint8_t b = byte();
  // Single-byte integers: 00 to 7f stand for themselves, and e0 to ff are -32 to -1 once read as a
  // signed byte.
  if (b < 0x80) return Value(static_cast<std::int64_t>(b));
  if (b >= 0xe0) return Value(static_cast<std::int64_t>(static_cast<std::int8_t>(b)));
  auto text = [&](std::string_view bytes) {
    expand(bytes.size());
    return std::string(bytes);
  };
  if ((b & 0xe0) == 0xa0) return Value(text(take(b & 0x1f)));
  if ((b & 0xf0) == 0x90) return Value::vector(array_items(b & 0x0f, depth));
  auto read_map = [&](std::size_t n) {
    std::vector<std::pair<Value, Value>> es;
    es.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      // The key is read in a statement of its own, because the order in which two arguments of one
      // call are evaluated is not fixed.
      Value k = value_at(depth + 1);
      es.emplace_back(std::move(k), value_at(depth + 1));
    }
    return Value::map(std::move(es));
  };
  if ((b & 0xf0) == 0x80) return read_map(b & 0x0f);
  switch (b) {
    case 0xc0: return Value();
    case 0xc2: return Value(false);
    case 0xc3: return Value(true);
    case 0xcc: return Value(static_cast<std::int64_t>(be(1)));
    case 0xcd: return Value(static_cast<std::int64_t>(be(2)));
    case 0xce: return Value(static_cast<std::int64_t>(be(4)));
    case 0xcf: {
      std::uint64_t u = be(8);
      // The narrower unsigned forms always fit a signed 64-bit integer; this one may not, and
      // would turn negative.
      if (u > static_cast<std::uint64_t>(INT64_MAX)) fail("integer out of range");
      return Value(static_cast<std::int64_t>(u));
    }
    // The cast to the signed type of the same width restores the sign: df is 223 as read and
    // becomes -33.
    case 0xd0: return Value(static_cast<std::int64_t>(static_cast<std::int8_t>(be(1))));
    case 0xd1: return Value(static_cast<std::int64_t>(static_cast<std::int16_t>(be(2))));
    case 0xd2: return Value(static_cast<std::int64_t>(static_cast<std::int32_t>(be(4))));
    case 0xd3: return Value(static_cast<std::int64_t>(be(8)));
    case 0xca: return Value(static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(be(4)))));
    case 0xcb: return Value(std::bit_cast<double>(be(8)));
    case 0xd9: return Value(text(take(length(1, 1))));
    case 0xda: return Value(text(take(length(2, 1))));
    case 0xdb: return Value(text(take(length(4, 1))));
    case 0xdc: return Value::vector(array_items(length(2, 1), depth));
    case 0xdd: return Value::vector(array_items(length(4, 1), depth));
    case 0xde: return read_map(length(2, 2));
    case 0xdf: return read_map(length(4, 2));
    default: break;
  }
  const std::size_t n = ext_length(b);
  auto type = static_cast<std::int8_t>(byte());
  std::string_view payload = take(n);
  switch (type) {
    case kExtKeyword: return Value::keyword(text(payload));
    case kExtRatio: return ratio_of(payload);
    case kExtRef: {
      if (n != 4) fail("bad reference");
      std::uint64_t id = 0;
      for (char c : payload) id = (id << 8) | static_cast<std::uint8_t>(c);
      if (id >= shared_.size()) fail("reference to an unknown value");
      // Charges the full expanded size of the target on top of the 16 bytes for the reference. A
      // shared 1000-byte string is recorded as 1016, so each reference to it costs 1032, however
      // few bytes it takes in the input.
      expand(shared_sizes_[id]);
      return shared_[id];
    }
    case kExtPrefix: {
      if (n != 1) fail("bad prefix");
      auto kind = static_cast<std::uint8_t>(payload[0]);
      // Taken after this prefix was charged, so the recorded size covers the value alone.
      const std::uint64_t before = expanded_;
      Value next = value_at(depth + 1);
      if (kind == kPrefixShared) {
        if (shared_.size() >= kMaxSharedValues) fail("too many shared values");
        // Appended after the value was read, so shared values nested in it have the lower indices
        // and it cannot refer to itself. Both vectors must grow together, since one index serves
        // both.
        shared_.push_back(next);
        shared_sizes_.push_back(expanded_ - before);
        return next;
      }
      if (next.kind() != Value::Kind::vector) fail("array expected after prefix");
      if (kind == kPrefixList) return Value::list(next.items());
      if (kind == kPrefixSet) return Value::set(next.items());
      fail("unknown prefix");
    }
    case kExtCustom: fail("unexpected custom type");
    default: fail("unknown extension type " + std::to_string(type));
  }
}

}  // namespace veltarion::util::serialisation
