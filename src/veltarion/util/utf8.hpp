#pragma once

// Small UTF-8 steps shared by the text scanners: decoding one sequence, and repairing text
// that must be read leniently (every malformed byte stands for U+FFFD).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace veltarion::util {

// Appends the UTF-8 form of a code point (no check: callers pass valid scalar values).
inline void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Widens the bytes at `s` before the first with its high bit set, up to sixteen, each to one
// unit at `out`, and returns how many: runs of ASCII, the common case of source text, go
// sixteen bytes at a time. `out` has room for sixteen units, which may all be written.
template <class Unit>
inline std::size_t widen_ascii16(const char* s, Unit* out) {
  static_assert(sizeof(Unit) == 2 || sizeof(Unit) == 4);
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const __m128i zero = _mm_setzero_si128();
  const __m128i low = _mm_unpacklo_epi8(bytes, zero);
  const __m128i high = _mm_unpackhi_epi8(bytes, zero);
  auto* o = reinterpret_cast<__m128i*>(out);
  if constexpr (sizeof(Unit) == 2) {
    _mm_storeu_si128(o, low);
    _mm_storeu_si128(o + 1, high);
  } else {
    _mm_storeu_si128(o, _mm_unpacklo_epi16(low, zero));
    _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(low, zero));
    _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(high, zero));
    _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(high, zero));
  }
  const auto marks = static_cast<unsigned>(_mm_movemask_epi8(bytes));
  return marks == 0 ? 16 : static_cast<std::size_t>(__builtin_ctz(marks));
#else
  std::size_t k = 0;
  for (; k < 16 && static_cast<unsigned char>(s[k]) < 0x80; ++k) out[k] = static_cast<unsigned char>(s[k]);
  return k;
#endif
}

struct Utf8Step {
  char32_t code_point = 0;
  std::size_t length = 0;  // 0: the bytes at the position are malformed
};

// The sequence at `i` (i < s.size()). Overlong forms, surrogates and code points past
// U+10FFFF are malformed.
inline Utf8Step utf8_step(std::string_view s, std::size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return {b, 1};
  std::size_t len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return {};
  char32_t cp = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < len; ++k) {
    auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return {};
    cp = (cp << 6) | (c & 0x3F);
  }
  bool overlong = (len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {};
  return {cp, len};
}

// `text` itself when it is valid UTF-8, else a copy in `scratch` with U+FFFD for every
// malformed byte.
inline std::string_view as_valid_utf8(std::string_view text, std::string& scratch) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    std::uint64_t word;
    if (i + 8 <= n && (std::memcpy(&word, text.data() + i, 8), (word & 0x8080808080808080ull) == 0)) {
      i += 8;  // eight ASCII bytes at once: the common case of source text
      continue;
    }
    std::size_t len = utf8_step(text, i).length;
    if (len == 0) break;
    i += len;
  }
  if (i == n) return text;
  scratch.assign(text.substr(0, i));
  while (i < n) {
    std::size_t len = utf8_step(text, i).length;
    if (len == 0) {
      scratch += "\xEF\xBF\xBD";
      ++i;
    } else {
      scratch.append(text.substr(i, len));
      i += len;
    }
  }
  return scratch;
}

}  // namespace veltarion::util
