#pragma once

// One formal argument as an argument extractor reports it: the type name the measures
// classify, and the declared name where the extractor reads one ("" otherwise).

#include <string>
#include <string_view>
#include <utility>

namespace hotspots_lumora::languages::arguments {

class ArgumentDescription {
 public:
  explicit ArgumentDescription(std::string type_name) : type_name_(std::move(type_name)) {}
  ArgumentDescription(std::string type_name, std::string argument_name)
      : type_name_(std::move(type_name)), argument_name_(std::move(argument_name)) {}

  const std::string& typeName() const { return type_name_; }
  const std::string& getArgumentName() const { return argument_name_; }

 private:
  std::string type_name_;
  std::string argument_name_;
};

// Every character that is not an ASCII letter, digit or underscore removed
// (List<String> -> ListString, Map.Entry[] -> MapEntry).
std::string remove_non_word_characters(std::string_view text);

// The same keeping the letters beyond ASCII that names take (is_wide_letter), for the languages
// whose names hold them (Größe *g -> Größe): a character of UTF-8 text that is no such letter,
// or a byte of no character, is removed.
std::string remove_non_name_characters(std::string_view text);

}  // namespace hotspots_lumora::languages::arguments
