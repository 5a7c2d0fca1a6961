#pragma once

// Byte and text encodings shared across the program: Base64 (standard and URL-safe), digests,
// tolerant text decoding with byte-order-mark detection, and the lines of a text file.
//
// Byte input: texts are taken as their UTF-8 bytes; std::string doubles as a byte array.
// Digests are raw bytes (20 for SHA-1, 32 for SHA-256), not hexadecimal text.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "veltarion/util/call_stack.hpp"

namespace veltarion::util {

class DecodingError : public std::runtime_error, public veltarion::util::WithCallStack {
 public:
  using std::runtime_error::runtime_error;
};

// Standard alphabet ("+", "/"), padded with "=".
std::string b64(std::string_view bytes);
// URL-safe alphabet ("-", "_"), no padding.
std::string b64_urlsafe(std::string_view bytes);

// Decoding accepts the matching alphabet with or without padding; anything else (a character
// of the other alphabet, a lone final character, bits left over) throws DecodingError.
std::string b64_decode(std::string_view text);
std::string b64u_decode(std::string_view text);
// Decoded bytes read as UTF-8, malformed sequences replaced by U+FFFD.
std::string b64_to_utf8(std::string_view text);
std::string b64u_to_utf8(std::string_view text);

std::string sha1(std::string_view bytes);
std::string sha256(std::string_view bytes);
std::string md5(std::string_view bytes);
// HMAC-SHA256 of `data` under `key`: 32 raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view data);
// `n` bytes from the operating system's secure random source; throws when it fails.
std::string secure_random_bytes(std::size_t n);
// URL-safe, unpadded Base64 of the raw digest: 27 and 43 characters.
std::string sha1_base64(std::string_view bytes);
std::string sha256_base64(std::string_view bytes);
// Lower-case hexadecimal text of bytes.
std::string hex(std::string_view bytes);

// Character sets the tolerant decoder knows; names are matched without regard to case
// ("UTF-8", "utf8", "UTF-16LE", "ISO-8859-1", "latin1", "US-ASCII", ...).
enum class Charset { Utf8, Utf16Le, Utf16Be, Latin1, Ascii };
// Throws std::invalid_argument("Unsupported charset: <name>") for an unknown name.
Charset charset_named(std::string_view name);

// Decodes `bytes` of `charset` into UTF-8; malformed or unmappable input becomes U+FFFD.
std::string safe_decode(std::string_view bytes, Charset charset);
// Valid UTF-8 passes unchanged (no copy needed when `is_valid_utf8`); invalid bytes become U+FFFD.
std::string sanitize_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

// Text without a leading UTF-8 byte-order mark.
std::string_view strip_utf8_bom(std::string_view bytes);

// A file that could not be read as a whole: missing, not a regular file, larger than allowed, or
// failing to read. what() is a plain sentence that names the file.
class FileReadError : public std::system_error {
 public:
  FileReadError(int error, std::string message)
      : std::system_error(error, std::generic_category()), message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// Without a smaller limit, no file is read past this many bytes.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

// Whole file as bytes. Only a regular file is read (a FIFO, a device or a directory under a
// file's name would block or never end); it is opened without blocking and without being
// inherited by children, and read to at most `max_bytes` (a file growing past that is refused,
// not cut). Throws FileReadError: EISDIR for a directory, EINVAL for another kind of file,
// EFBIG for a file too large, else the errno of the failure.
std::string read_bytes(const std::filesystem::path& path, std::size_t max_bytes = kMaxFileBytes);

// Detects a UTF-8, UTF-16LE or UTF-16BE byte-order mark (no UTF-32), strips it and decodes
// with the mark's charset; without a mark with `fallback`, else UTF-8. Always tolerant.
std::string bom_aware_decode(std::string_view bytes, std::optional<Charset> fallback = std::nullopt);
// Reads the whole file as `read_bytes` does and decodes it as `bom_aware_decode` does.
std::string bom_aware_read(const std::filesystem::path& path,
                           std::optional<Charset> fallback = std::nullopt, std::size_t max_bytes = kMaxFileBytes);


// Everything left to read from an open descriptor (retrying interrupted reads); the caller keeps
// ownership of `fd`. Throws std::system_error with the errno of a failed read.
std::string read_fd(int fd);

// The lines of a text file read as UTF-8, split at "\n" (with an optional "\r" before it),
// trailing empty lines dropped. Nothing for a missing file, a directory, or a file that holds
// only white space. A relative path is taken inside `default_dir` when one is given.
std::optional<std::vector<std::string>> file_lines(
    const std::filesystem::path& file, const std::optional<std::filesystem::path>& default_dir = std::nullopt);

// Copies `in` to `out` in chunks of `buffer_size`. When the copy fails, whatever is left of the
// input is read and discarded before the error is raised again, so a process writing into the
// input is never left blocked on a full pipe because its reader gave up. Streams stay open.
void safe_copy(std::istream& in, std::ostream& out, std::size_t buffer_size = 1024);

// True when `path` names an existing regular file (not a directory); never throws.
bool regular_file_exists(const std::filesystem::path& path);

// Runs `body` only for an existing regular file.
template <typename Body>
auto with_existing_file(const std::filesystem::path& path, Body&& body)
    -> std::optional<decltype(body(path))> {
  if (!regular_file_exists(path)) return std::nullopt;
  return body(path);
}

}  // namespace veltarion::util
