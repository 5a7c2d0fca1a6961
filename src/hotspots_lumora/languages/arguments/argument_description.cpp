/*
 * Reduces type or name text to the characters a name may hold, in their order, byte by byte for
 * ASCII or character by character for UTF-8.
 */
#include "hotspots_lumora/languages/arguments/argument_description.hpp"

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages::arguments {

std::string remove_non_word_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Explicit ranges keep the locale out of it, and no byte of a multi-byte character falls
    // inside them.
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (word) out.push_back(c);
  }
  return out;
}

std::string remove_non_name_characters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto [c, length] = veltarion::util::utf8_step(text, i);
    if (length == 0) {
      ++i;  // a malformed byte is no name's
      continue;
    }
    // Copies the source bytes rather than encoding c again.
    if (is_wide_name_part(c)) out.append(text.substr(i, length));
    i += length;
  }
  return out;
}

}  // namespace hotspots_lumora::languages::arguments
