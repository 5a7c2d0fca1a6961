/*
 * Re-cases JSON object keys by cutting each key into words and joining them again with hyphens or
 * with capitals. Both directions share split_words and the recursive convert, and differ only in
 * the key function they pass in. Character classes cover ASCII only, so other bytes are kept as
 * they are and cause no cut of their own.
 */
#include "rpcwire/detail/key_case.hpp"

#include <vector>

namespace rpcwire::detail {
namespace {

enum class CharClass { lower, upper, digit, separator, other };

CharClass classify(char c) {
  if (c >= 'a' && c <= 'z') return CharClass::lower;
  if (c >= 'A' && c <= 'Z') return CharClass::upper;
  if (c >= '0' && c <= '9') return CharClass::digit;
  switch (c) {
    case '-': case '_': case ' ': case '\t': case '\n': case '\v': case '\f': case '\r':
      return CharClass::separator;
    default:
      return CharClass::other;
  }
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Cuts a key into words: separators end a word, a capital after a non-capital starts one, a
// digit after a non-digit starts one, and the last capital of a run starts one when a
// lower-case letter follows it ("XMLParser" is "XML" and "Parser").
std::vector<std::string_view> split_words(std::string_view key) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Empty stretches are dropped, so leading, trailing or doubled separators yield no word.
  auto flush = [&](std::size_t end) {
    if (end > start) words.push_back(key.substr(start, end - start));
  };
  for (std::size_t i = 0; i < key.size(); ++i) {
    CharClass cls = classify(key[i]);
    if (cls == CharClass::separator) {
      flush(i);
      start = i + 1;
      continue;
    }
    // The first character of a word has no predecessor within it to compare with; this also keeps
    // key[i - 1] in range when i is 0.
    if (i == start) continue;
    CharClass prev = classify(key[i - 1]);
    bool boundary = false;
    if (cls == CharClass::upper && prev != CharClass::upper) boundary = true;
    // A lower-case letter after a digit makes no cut, so "md5sum" gives "md" and "5sum".
    if (cls == CharClass::digit && prev != CharClass::digit) boundary = true;
    if (cls == CharClass::upper && prev == CharClass::upper && i + 1 < key.size() &&
        classify(key[i + 1]) == CharClass::lower)
      boundary = true;
    if (boundary) {
      flush(i);
      start = i;
    }
  }
  flush(key.size());
  return words;
}

// Rebuilds the value depth first and keeps member order. Keys that convert to the same name share
// one member: with "a_b" and "a-b" in kebab case, the later value lands in the first one's place.
template <class KeyFn>
nlohmann::ordered_json convert(const nlohmann::ordered_json& value, KeyFn key_fn) {
  if (value.is_object()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (auto it = value.begin(); it != value.end(); ++it)
      out[key_fn(it.key())] = convert(it.value(), key_fn);
    return out;
  }
  if (value.is_array()) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const auto& element : value) out.push_back(convert(element, key_fn));
    return out;
  }
  return value;
}

}  // namespace

std::string kebab_key(std::string_view key) {
  std::string out;
  out.reserve(key.size() + 4);
  for (auto word : split_words(key)) {
    if (!out.empty()) out += '-';
    for (char c : word) out += lower(c);
  }
  return out;
}

// Letters past the first of each word are lower-cased, so a run of capitals is not kept:
// "parse-XML" becomes "parseXml".
std::string camel_key(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  bool first = true;
  for (auto word : split_words(key)) {
    for (std::size_t i = 0; i < word.size(); ++i)
      out += (!first && i == 0) ? upper(word[i]) : lower(word[i]);
    first = false;
  }
  return out;
}

nlohmann::ordered_json to_kebab(const nlohmann::ordered_json& value) {
  return convert(value, [](const std::string& k) { return kebab_key(k); });
}

nlohmann::ordered_json to_camel(const nlohmann::ordered_json& value) {
  return convert(value, [](const std::string& k) { return camel_key(k); });
}

}  // namespace rpcwire::detail
