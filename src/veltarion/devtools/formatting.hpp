#pragma once

// How commands write for people and for programs: markers (emoji and box drawing, or plain
// ASCII where the terminal cannot show them), bold and italic styling, a word wrapper, and the
// one routine that prints a result as JSON, EDN or the command's own text.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace veltarion::devtools::formatting {

void enable_rich_output();
void disable_rich_output();
bool rich_output();
// Prepares the console for ANSI sequences (unless statically linked) and switches styling on.
void enable_colors();
// From now on bold and italic return their text unchanged.
void disable_colors();
bool colors_enabled();
bool static_linked();

std::string alert();
std::string check();
std::string bulb();
std::string note();
std::string separator();

std::string bold(std::string_view text);
std::string italic(std::string_view text);
std::string underline(std::string_view text);
std::string header(std::string_view text);
// For naming a command in running text: `command` with the name in bold.
std::string command(std::string_view text);
std::string spaces(std::size_t count);

// Greedy word wrap per paragraph ("\n\n" separates paragraphs); words are never broken;
// lines after the first are indented by `indent` blanks.
std::string word_wrap(std::string_view text, int columns = 78, int indent = 0);

// Compact JSON, or the pretty form with ": " after names and arrays as [1, 2].
std::string generate_json(const nlohmann::ordered_json& value, bool pretty);
// EDN text: one line, or broken into lines to stay within 72 columns when pretty.
std::string generate_edn(const nlohmann::ordered_json& value, bool pretty = false);

struct OutputOptions {
  std::optional<std::string> output_format;  // "json", "edn", or the command's own text
  bool pretty = false;
};
// json: no line break after it; edn: one line and a line break (or pretty); else `print_text`.
void print(const nlohmann::ordered_json& value, const OutputOptions& options,
           const std::function<void(const nlohmann::ordered_json&)>& print_text);

}  // namespace veltarion::devtools::formatting
