#pragma once

// Function bodies cut from the file's own lines. The function scan's bodies lose the file's
// line breaks and white space, and a function's lines include those of its local functions;
// the measures that parse a function again need its text as the file holds it, with every
// local function counted once, as a function of its own.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hotspots_lumora/languages/front_end/parsed_function.hpp"

namespace hotspots_lumora::recommendations {

using languages::ParsedFunction;
using languages::ParsedFunctions;

// Where the characters of one line lie, counted as the parser's decoding counts them (each
// broken UTF-8 sequence is one character). A checkpoint every few characters keeps each
// look-up short, so that many functions on one long line cost the line's length once, not
// once per function.
class CharacterPositions {
 public:
  explicit CharacterPositions(std::string_view line);
  // The byte offset of character `character` (0-based); the line's end past the last one.
  std::size_t byte_offset(int character) const;
  // The editor's 1-based column (UTF-16 units) of that character.
  std::int64_t utf16_column(int character) const;

 private:
  static constexpr std::size_t kStride = 64;
  struct Mark {
    std::size_t byte;    // where character k * kStride starts
    std::int64_t units;  // UTF-16 units before it
  };
  std::string_view line_;
  std::vector<Mark> marks_;
};

// Which ends of a function are cut at its own columns: only those on a line that another
// function starts or ends on, so that functions side by side on one line (or a file whose
// lines end in lone carriage returns) each get their own part of it, never the whole line,
// while every other line is taken whole. (The function bodies also cut a first line whose
// text before the function closes a brace it does not open: the end of an outer block.)
struct SharedEnds {
  bool start = false;
  bool end = false;
};
class SharedLines {
 public:
  explicit SharedLines(const ParsedFunctions& functions);
  SharedEnds of(const ParsedFunction& f) const;

 private:
  std::unordered_map<long long, int> boundaries_;  // functions starting or ending on each line
};

// The text split at its line ends ("\n" or "\r\n"), without them; views into `text`.
// A text that ends with a line end has no empty last line; the empty text has no line.
std::vector<std::string_view> split_lines(std::string_view text);

// The local functions of each parent, by the parent's name: the run of functions right
// after a function that lie strictly inside its lines. A run's functions are never parents
// themselves, so a function nested two deep belongs to the outermost one.
std::map<std::string, ParsedFunctions, std::less<>> local_functions_by_parent(const ParsedFunctions& functions);

// The functions with `body` replaced by their lines of the file joined with "\n": each
// top-level function followed by its local functions, whose lines are left out of the
// parent's body. A top-level function named like any local function is dropped.
ParsedFunctions code_by_function_name(const std::vector<std::string_view>& lines_in_file,
                                      const ParsedFunctions& functions);

// Registers the extensions whose function scan reads the code decoded, so that its bodies,
// not the file's lines, are what the measures parse: a model file keeps its code inside XML,
// escaped. From a static initialiser.
class ScannedBodiesRegistration {
 public:
  explicit ScannedBodiesRegistration(std::vector<std::string> extensions);
};

// For a file of such an extension, the text to cut bodies from: the file's text with each
// function's lines replaced by the lines of its scanned body, so that every line keeps its
// number. Nothing for every other file: their bodies are cut from the file's text itself.
std::optional<std::string> text_with_scanned_bodies(std::string_view file_path, std::string_view text,
                                                    const ParsedFunctions& functions);

// `code_by_function_name` of the text's lines (cut at "\n" or "\r\n", empty lines at the end
// dropped): the one body cutter for every measure that parses a function's text again.
ParsedFunctions parsed_fn_to_newline_preserving(std::string_view text, const ParsedFunctions& functions);

}  // namespace hotspots_lumora::recommendations
