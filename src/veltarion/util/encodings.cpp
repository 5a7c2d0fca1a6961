/*
 * Converts between raw bytes and text forms, computes digests, and reads files whole. The Base64
 * functions are thin wrappers over one encoder and one decoder that take the alphabet as an
 * argument, and the digest functions share one OpenSSL call in the same way. Tolerant decoding
 * meets in safe_decode, which picks a decoder by charset and yields UTF-8; bom_aware_decode
 * chooses that charset from the leading bytes. File reading goes through read_bytes, whose result
 * is then passed to the decoders by bom_aware_read and file_lines. No mutable state is shared: the
 * two reverse tables are built on first use and then only read.
 */
#include "veltarion/util/encodings.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "veltarion/util/utf8.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <istream>
#include <ostream>
#include <iterator>
#include <system_error>

namespace veltarion::util {
namespace {

// The position of a character is its 6-bit value, so the order matters to both encode and
// reverse_table.
constexpr std::string_view kStdAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kUrlAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Takes three bytes as one 24-bit number and cuts it into four 6-bit indexes. One byte left over
// gives two characters and two give three, with "=" filling up to four when pad is set. The single
// byte 0x4D becomes 0x4D0000, whose first indexes are 19 and 16, so the result is "TQ==" or,
// unpadded, "TQ".
std::string encode(std::string_view bytes, std::string_view alphabet, bool pad) {
  // Written into a buffer of the final size: a review's token is tens of kilobytes, and
  // appending character by character checked the capacity at every one.
  const std::size_t whole = bytes.size() / 3, rest = bytes.size() % 3;
  // Must match exactly what is written below, since the writes go through a raw pointer. A 20-byte
  // digest without padding has 6 whole groups and 2 bytes left, so 6 * 4 + 3 = 27.
  const std::size_t size = whole * 4 + (rest == 0 ? 0 : pad ? 4 : rest + 1);
  std::string out(size, '\0');
  char* o = out.data();
  const char* a = alphabet.data();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t g = 0; g < whole; ++g, b += 3, o += 4) {
    const std::uint32_t v = (std::uint32_t{b[0]} << 16) | (std::uint32_t{b[1]} << 8) | b[2];
    o[0] = a[(v >> 18) & 63];
    o[1] = a[(v >> 12) & 63];
    o[2] = a[(v >> 6) & 63];
    o[3] = a[v & 63];
  }
  if (rest != 0) {
    // b[1] may be read only when two bytes are left; with one, it would lie past the end of the
    // input.
    const std::uint32_t v = (std::uint32_t{b[0]} << 16) | (rest == 2 ? std::uint32_t{b[1]} << 8 : 0);
    o[0] = a[(v >> 18) & 63];
    o[1] = a[(v >> 12) & 63];
    if (rest == 2) o[2] = a[(v >> 6) & 63];
    if (pad) {
      if (rest == 1) o[2] = '=';
      o[3] = '=';
    }
  }
  return out;
}

// Maps each byte value to its position in the alphabet, or to -1 for a byte outside it; 0 cannot
// mark absence because it is the value of "A".
std::array<int, 256> reverse_table(std::string_view alphabet) {
  std::array<int, 256> t{};
  t.fill(-1);
  for (std::size_t i = 0; i < alphabet.size(); ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  return t;
}

// Collects 6 bits per character and emits a byte as soon as 8 are there. "TQ" gives 19 and 16, so
// acc is 0x4D0 with 12 bits: the upper 8 are the byte 0x4D and the lower 4 are left over as zero.
// "TR" would leave 0001 and is refused, so one byte string has one unpadded spelling.
std::string decode(std::string_view text, std::string_view alphabet) {
  static const auto std_table = reverse_table(kStdAlphabet);
  static const auto url_table = reverse_table(kUrlAlphabet);
  const auto& table = alphabet == kStdAlphabet ? std_table : url_table;
  std::size_t end = text.size();
  std::size_t padding = 0;
  // At most two "=" are taken off; a third stays in the range and fails the table lookup below as
  // an illegal character.
  while (end > 0 && text[end - 1] == '=' && padding < 2) {
    --end;
    ++padding;
  }
  // Padding may be left out altogether, but when present it must complete a group of four: "TQ="
  // is refused.
  if (padding > 0 && text.size() % 4 != 0) throw DecodingError("Invalid Base64 padding");
  std::string out;
  out.reserve(end / 4 * 3 + 2);
  std::uint32_t acc = 0;
  int bits = 0;
  for (std::size_t i = 0; i < end; ++i) {
    int v = table[static_cast<unsigned char>(text[i])];
    if (v < 0) throw DecodingError("Illegal Base64 character");
    // Old bits run off the top of the unsigned accumulator, which is harmless because fewer than 8
    // earlier bits are still waiting at this point.
    acc = (acc << 6) | static_cast<std::uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((acc >> bits) & 0xFF);
    }
  }
  // A final group of one character cannot hold a byte; leftover bits must be zero.
  if (end % 4 == 1) throw DecodingError("Invalid Base64 final group");
  // The length test above is needed as well: "AAAAA" leaves six zero bits and would pass this one.
  if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) throw DecodingError("Invalid Base64 final group");
  return out;
}

// One-shot digest; len receives the real size for the algorithm, so the result is cut to that and
// not to the buffer's maximum.
std::string digest(const EVP_MD* md, std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> buf{};
  unsigned int len = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), buf.data(), &len, md, nullptr) != 1) {
    throw std::runtime_error("Digest failed");
  }
  return std::string(reinterpret_cast<const char*>(buf.data()), len);
}

constexpr std::uint32_t kReplacement = 0xFFFD;

std::size_t utf8_sequence_length(std::string_view s, std::size_t i) { return utf8_step(s, i).length; }

// Reads two bytes at a time and joins surrogate pairs: D83D DE00 gives 0x10000 + (0x3D << 10) +
// 0x200 = 0x1F600. A high surrogate without its partner becomes one U+FFFD, and the unit after it
// is then decoded on its own.
std::string decode_utf16(std::string_view bytes, bool little_endian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](std::size_t i) -> std::uint32_t {
    auto a = static_cast<unsigned char>(bytes[i]);
    auto b = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? (a | (b << 8)) : ((a << 8) | b);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    std::uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      // Both bytes of the second unit must exist before unit reads them.
      if (i + 3 < bytes.size()) {
        std::uint32_t low = unit(i + 2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
          // Skips the low surrogate; the loop's own step skips the high one.
          i += 2;
          continue;
        }
      }
      append_utf8(out, kReplacement);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      append_utf8(out, kReplacement);
    } else {
      append_utf8(out, u);
    }
  }
  if (i < bytes.size()) append_utf8(out, kReplacement);  // a dangling odd byte
  return out;
}

// Drops punctuation, so "UTF-16LE" and "utf16_le" both become "utf16le". The casts to unsigned
// char are required, as the cctype functions are undefined for negative values.
std::string lower_alnum(std::string_view name) {
  std::string out;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

}  // namespace

std::string b64(std::string_view bytes) { return encode(bytes, kStdAlphabet, true); }
std::string b64_urlsafe(std::string_view bytes) { return encode(bytes, kUrlAlphabet, false); }
std::string b64_decode(std::string_view text) { return decode(text, kStdAlphabet); }
std::string b64u_decode(std::string_view text) { return decode(text, kUrlAlphabet); }
std::string b64_to_utf8(std::string_view text) { return sanitize_utf8(b64_decode(text)); }
std::string b64u_to_utf8(std::string_view text) { return sanitize_utf8(b64u_decode(text)); }

std::string sha1(std::string_view bytes) { return digest(EVP_sha1(), bytes); }
std::string sha256(std::string_view bytes) { return digest(EVP_sha256(), bytes); }

std::string hmac_sha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
           data.size(), out, &len) == nullptr) {
    throw std::runtime_error("HMAC-SHA256 failed");
  }
  return std::string(reinterpret_cast<const char*>(out), len);
}

std::string secure_random_bytes(std::size_t n) {
  std::string out(n, '\0');
  // A failed call must throw, or the caller would get the zero-filled buffer as if it were random.
  if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(n)) != 1) {
    throw std::runtime_error("Error generating random bytes");
  }
  return out;
}
std::string md5(std::string_view bytes) { return digest(EVP_md5(), bytes); }
std::string sha1_base64(std::string_view bytes) { return b64_urlsafe(sha1(bytes)); }
std::string sha256_base64(std::string_view bytes) { return b64_urlsafe(sha256(bytes)); }

std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned loop variable keeps both indexes within 0 to 15; 0xAF gives "af".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

// Compares the name after lower_alnum, while the error quotes it as given. A bare "UTF-16" is
// refused because it does not tell the byte order.
Charset charset_named(std::string_view name) {
  const std::string key = lower_alnum(name);
  if (key == "utf8") return Charset::Utf8;
  if (key == "utf16le") return Charset::Utf16Le;
  if (key == "utf16be") return Charset::Utf16Be;
  if (key == "iso88591" || key == "latin1" || key == "l1" || key == "iso8859") return Charset::Latin1;
  if (key == "usascii" || key == "ascii") return Charset::Ascii;
  throw std::invalid_argument("Unsupported charset: " + std::string(name));
}

bool is_valid_utf8(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t n = utf8_sequence_length(bytes, i);
    // Zero marks a malformed sequence; returning here also keeps the loop from standing still.
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string sanitize_utf8(std::string_view bytes) {
  std::string scratch;
  const std::string_view valid = as_valid_utf8(bytes, scratch);
  // The address tells the two outcomes apart: a view that starts at the input needs a copy,
  // otherwise the text is in scratch and can be moved out.
  return valid.data() == bytes.data() ? std::string(bytes) : std::move(scratch);
}

std::string safe_decode(std::string_view bytes, Charset charset) {
  switch (charset) {
    case Charset::Utf8:
      return sanitize_utf8(bytes);
    case Charset::Utf16Le:
      return decode_utf16(bytes, true);
    case Charset::Utf16Be:
      return decode_utf16(bytes, false);
    case Charset::Latin1: {
      std::string out;
      out.reserve(bytes.size());
      // Each Latin-1 byte is its own code point, so 0xE9 becomes U+00E9, two bytes in UTF-8; the
      // reserved size is therefore just a lower bound.
      for (unsigned char c : bytes) append_utf8(out, c);
      return out;
    }
    case Charset::Ascii: {
      std::string out;
      out.reserve(bytes.size());
      for (unsigned char c : bytes) {
        if (c < 0x80) {
          out += static_cast<char>(c);
        } else {
          append_utf8(out, kReplacement);
        }
      }
      return out;
    }
  }
  // Reached only by a value that is none of the enumerators.
  return sanitize_utf8(bytes);
}

std::string_view strip_utf8_bom(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

// A mark wins over the fallback: FF FE 41 00 gives "A" even when the fallback is Latin-1.
std::string bom_aware_decode(std::string_view bytes, std::optional<Charset> fallback) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return safe_decode(bytes.substr(3), Charset::Utf8);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return safe_decode(bytes.substr(2), Charset::Utf16Le);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return safe_decode(bytes.substr(2), Charset::Utf16Be);
  return safe_decode(bytes, fallback.value_or(Charset::Utf8));
}

std::string read_bytes(const std::filesystem::path& path, std::size_t max_bytes) {
  const std::string name = path.string();
  // Takes the error number by value, so building the message cannot overwrite errno before it is
  // used.
  auto failed = [&](int error) -> FileReadError {
    return FileReadError(error, name + " (" + std::generic_category().message(error) + ")");
  };
  // Non-blocking open: a FIFO would otherwise wait here for a writer that may never come.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw failed(errno);
  // Closes the descriptor on every way out, including the throws below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  // Asks the open descriptor and not the path, so the kind and size belong to the very file that
  // is read, even if the name is replaced meanwhile.
  if (::fstat(fd, &st) != 0) throw failed(errno);
  if (S_ISDIR(st.st_mode)) throw failed(EISDIR);
  if (!S_ISREG(st.st_mode)) throw FileReadError(EINVAL, name + " (not a regular file)");
  // A regular file reads the same with or without O_NONBLOCK on the filesystems we know of;
  // one that answers "try again" gets a blocking descriptor then, not two calls on every read.
  bool blocking = false;
  auto too_large = [&] {
    return FileReadError(EFBIG, name + " (larger than " + std::to_string(max_bytes) + " bytes)");
  };
  // Refuses before any memory is reserved. The reported size is just a hint, since the file may
  // change, so the loop counts for itself.
  if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) > max_bytes) throw too_large();
  std::string data;
  if (st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  // One byte past the limit tells a file that grew while it was read from one that fits.
  const std::size_t wanted = max_bytes == SIZE_MAX ? max_bytes : max_bytes + 1;
  // With a limit of 10, wanted is 11: reading 11 bytes proves the file too large, while end of
  // file at 10 or fewer accepts it. SIZE_MAX is kept as it is because adding one would wrap to 0.
  while (data.size() < wanted) {
    const std::size_t chunk = std::min(sizeof buf, wanted - data.size());
    const ssize_t n = ::read(fd, buf, chunk);
    if (n < 0 && errno == EINTR) continue;
    // The switch to blocking happens once; a second "try again" falls through to the general
    // failure.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !blocking) {
      blocking = true;
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) continue;
      // Names EAGAIN outright because the failed fcntl has overwritten errno.
      throw failed(EAGAIN);
    }
    if (n < 0) throw failed(errno);
    if (n == 0) break;
    data.append(buf, static_cast<std::size_t>(n));
  }
  if (data.size() > max_bytes) throw too_large();
  return data;
}

// Reads until end of file, which on a pipe comes only when all writing ends are closed. On a
// non-blocking descriptor, "try again" is thrown like any other error.
std::string read_fd(int fd) {
  std::string out;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw std::system_error(errno, std::generic_category(), "read");
    if (n == 0) return out;
    out.append(buf, static_cast<std::size_t>(n));
  }
}

std::string bom_aware_read(const std::filesystem::path& path, std::optional<Charset> fallback,
                           std::size_t max_bytes) {
  return bom_aware_decode(read_bytes(path, max_bytes), fallback);
}

void safe_copy(std::istream& in, std::ostream& out, std::size_t buffer_size) {
  // A buffer of size 0 would read nothing and end the copy at once.
  std::vector<char> buf(buffer_size == 0 ? 1024 : buffer_size);
  try {
    while (in) {
      in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
      // The last, short read sets the fail state yet still delivers bytes, so the count decides
      // and not the stream's state.
      const std::streamsize n = in.gcount();
      if (n <= 0) break;
      out.write(buf.data(), n);
      if (!out) throw std::system_error(EIO, std::generic_category(), "Copy failed: cannot write");
    }
  } catch (...) {
    try {
      // Without clearing the state, the draining reads would return at once.
      in.clear();
      while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0) {
      }
    } catch (...) {
      // Draining is best effort; the copy's own error is the one to report.
    }
    // Raises the copy's error, as any error from draining has already been handled.
    throw;
  }
}

bool regular_file_exists(const std::filesystem::path& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<std::string>> file_lines(const std::filesystem::path& file,
                                                    const std::optional<std::filesystem::path>& default_dir) {
  std::filesystem::path path = file;
  if (default_dir && !file.is_absolute()) path = *default_dir / file;
  if (!regular_file_exists(path)) return std::nullopt;
  const std::string text = sanitize_utf8(read_bytes(path));
  // Holds for an empty text too, so past this point at least one line has content and the returned
  // list is never empty.
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; })) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The bound includes the size itself, so a text ending in a line feed yields one more empty
  // line, dropped at the end. "a\r\nb\n\n" splits into "a", "b", "" and "", and returns "a" and
  // "b".
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::size_t stop = end;
    // The carriage return goes only when a line feed follows; stop > start keeps the index from
    // running below 0 on an empty first line.
    if (nl != std::string::npos && stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace veltarion::util
