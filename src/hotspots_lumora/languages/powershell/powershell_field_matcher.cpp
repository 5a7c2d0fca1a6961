#include "hotspots_lumora/languages/powershell/powershell_field_matcher.hpp"

namespace hotspots_lumora::languages {

namespace {

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

bool powershell_reference_to(std::string_view field, std::string_view body) {
  constexpr std::string_view kReturn = "return";
  if (field.empty()) return false;
  for (std::size_t p = body.find(field); p != std::string_view::npos; p = body.find(field, p + 1)) {
    const std::size_t after = p + field.size();
    if (after == body.size() || is_word_char(body[after])) continue;
    if (p == 0 || !is_word_char(body[p - 1])) return true;
    if (p >= kReturn.size() && body.substr(p - kReturn.size(), kReturn.size()) == kReturn) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
