/*
 * Copies a JSON value with credentials replaced by a fixed mask, leaving the input untouched.
 * mask_secrets walks objects and arrays; a string under a secret-looking key is replaced whole,
 * and other strings go through mask_credentials_in_text, which replaces just what follows a scheme
 * word.
 */
#include "rpcwire/detail/mask.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace rpcwire::detail {
namespace {

std::string squash(std::string_view key) {
  // "access-token", "accessToken" and "ACCESS_TOKEN" all compare as "accesstoken".
  std::string out;
  out.reserve(key.size());
  for (unsigned char c : key)
    if (std::isalnum(c)) out += static_cast<char>(std::tolower(c));
  return out;
}

// Only the text is folded to lower case, so the word passed in must already be lower case to
// match.
bool iequals_at(std::string_view text, std::size_t pos, std::string_view word) {
  if (pos + word.size() > text.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
  return true;
}

}  // namespace

// Finds the words anywhere in the squashed key: "X-Api-Key" becomes "xapikey" and matches
// "apikey". An entry with a capital or a separator could never match.
bool is_secret_key(std::string_view key) {
  static constexpr std::array<std::string_view, 9> kWords = {
      "token", "password", "passwd", "secret", "authorization", "apikey", "cookie",
      "verifier", "credential"};
  std::string k = squash(key);
  return std::any_of(kWords.begin(), kWords.end(),
                     [&](std::string_view w) { return k.find(w) != std::string::npos; });
}

std::string mask_credentials_in_text(std::string_view text) {
  static constexpr std::array<std::string_view, 2> kSchemes = {"bearer ", "basic "};
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    bool masked = false;
    for (auto scheme : kSchemes) {
      // A scheme counts only where no letter or digit comes before it, so "forbearer x" is left
      // alone.
      bool at_word_start = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
      if (at_word_start && iequals_at(text, i, scheme)) {
        std::size_t j = i + scheme.size();
        std::size_t end = j;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) &&
               text[end] != '"' && text[end] != ',')
          ++end;
        // The scheme keeps its original case and the delimiter stays: "Bearer abc, next" becomes
        // "Bearer ****, next". With nothing after the scheme, the text is copied unmasked.
        if (end > j) {
          out.append(text.substr(i, scheme.size()));
          out.append(kMask);
          i = end;
          masked = true;
        }
        break;
      }
    }
    if (!masked) out += text[i++];
  }
  return out;
}

nlohmann::ordered_json mask_secrets(const nlohmann::ordered_json& value) {
  if (value.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      const auto& v = it.value();
      // An object or array under such a key is still walked, and its members are judged by their
      // own names.
      if (is_secret_key(it.key()) && v.is_string())
        out[it.key()] = kMask;
      else
        out[it.key()] = mask_secrets(v);
    }
    return out;
  }
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& element : value) out.push_back(mask_secrets(element));
    return out;
  }
  if (value.is_string()) return mask_credentials_in_text(value.get_ref<const std::string&>());
  return value;
}

}  // namespace rpcwire::detail
