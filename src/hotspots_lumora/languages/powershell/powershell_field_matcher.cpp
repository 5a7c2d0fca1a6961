#include "hotspots_lumora/languages/powershell/powershell_field_matcher.hpp"

#include <string>

#include "hotspots_lumora/languages/lexing/wide_letters.hpp"
#include "veltarion/util/utf8.hpp"

namespace hotspots_lumora::languages {

namespace {


// The character of `body` that starts at `i` (i < body.size()), U+FFFD where its bytes are malformed.
char32_t char_at(std::string_view body, std::size_t i) {
  const auto step = veltarion::util::utf8_step(body, i);
  return step.length == 0 ? U'\uFFFD' : step.code_point;
}

// The character of `body` that ends right before `end` (end > 0).
char32_t char_before(std::string_view body, std::size_t end) {
  std::size_t i = end - 1;
  while (i > 0 && end - i < 4 && (static_cast<unsigned char>(body[i]) & 0xC0) == 0x80) --i;
  const auto step = veltarion::util::utf8_step(body, i);
  return step.length == end - i ? step.code_point : U'\uFFFD';
}

}  // namespace

bool powershell_reference_to(std::string_view field, std::string_view body) {
  constexpr std::string_view kReturn = "return";
  if (field.empty()) return false;
  for (std::size_t p = body.find(field); p != std::string_view::npos; p = body.find(field, p + 1)) {
    const std::size_t after = p + field.size();
    // A name goes on through letters beyond ASCII too ($maß is no reference to $ma).
    if (after == body.size() || is_wide_name_part(char_at(body, after))) continue;
    if (p == 0 || !is_wide_name_part(char_before(body, p))) return true;
    if (p >= kReturn.size() && body.substr(p - kReturn.size(), kReturn.size()) == kReturn) return true;
  }
  return false;
}

bool powershell_static_reference_to(std::string_view field, std::string_view function_name, std::string_view body) {
  constexpr std::string_view kProperty = "$this.";
  const std::size_t dot = function_name.find('.');
  if (!field.starts_with(kProperty) || field.size() == kProperty.size() || dot == std::string_view::npos) return false;
  std::string reach = "[";
  reach.append(function_name.substr(0, dot)).append("]::").append(field.substr(kProperty.size()));
  // The '[' always starts a token of its own: only what follows the name can run on.
  for (std::size_t p = body.find(reach); p != std::string_view::npos; p = body.find(reach, p + 1)) {
    const std::size_t after = p + reach.size();
    if (after == body.size() || !is_wide_name_part(char_at(body, after))) return true;
  }
  return false;
}

}  // namespace hotspots_lumora::languages
