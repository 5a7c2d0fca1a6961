#pragma once

// The command vocabulary: a table of entries, each with its command words, handler, positional
// words mapped to options, option table and documentation. The first entry whose command words
// begin the invocation runs; the last entry has none and answers "Invocation error".
//
// Options: "--name value", "--name=value", "--name" alone (true), "-x" for an alias (or an
// option named x where no alias is declared); "--" ends the options. A boolean option never
// takes the next word as its value, so "--no-browser login" keeps "login" positional. Values
// of untyped options: "true"/"false" become booleans, a whole-word number becomes a number
// ("2fa/x.c" stays text), ":name" becomes the name, anything else stays text.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltarion::cli {

using Json = nlohmann::ordered_json;

enum class Coerce { None, Boolean, Int, Keyword, String };

struct OptionDef {
  std::string name;
  std::string desc;
  Coerce coerce = Coerce::None;
  std::optional<char> alias;
  std::optional<Json> default_value;
  // What the help shows after the option's name for the value it takes ("file" gives
  // "--output <file>"); absent for a flag.
  std::optional<std::string> value_name{};
};
using OptionSpec = std::vector<OptionDef>;

struct ParseResult {
  Json opts = Json::object();
  std::vector<std::string> args;
  std::vector<std::string> dispatch;
  // Options whose value was written as a keyword (":json"), for commands that tell it apart
  // from the plain word.
  std::vector<std::string> keyword_opts;
};

struct ParseError {
  bool own = true;  // raised by the parser itself
  std::string cause;  // "restrict", "require", "coerce", ...
  std::string option;
  OptionSpec option_table;
  std::string message;
};

struct InternalDocs {
  std::optional<std::string> desc;
  std::optional<OptionSpec> option_table;
  std::optional<std::vector<std::string>> examples;
};

using Handler = std::function<void(const ParseResult&)>;

struct DispatchEntry {
  std::vector<std::string> cmds;
  Handler fn;
  std::vector<std::string> args_to_opts;
  std::optional<std::string> desc;
  std::optional<OptionSpec> option_table;
  std::optional<std::vector<std::string>> restrict_to;
  std::function<void(const ParseError&)> error_fn;
  std::optional<InternalDocs> internal_docs;
  // Options whose every occurrence is kept, in command-line order, as a list.
  std::vector<std::string> collect{};
};
using DispatchTable = std::vector<DispatchEntry>;

inline constexpr const char* kExecutableName = "vx-ide";

DispatchTable dispatch_table();
// The full command-line tool's table: delta, auth, docs, version.
DispatchTable vx_dispatch_table();
// The last entry of a table: no command words, answers "Invocation error".
DispatchEntry invocation_error_entry();
// Ends a table with that entry and gives every entry without its own the user-facing option
// error handler.
void finish_table(DispatchTable& table);

// The listing of a table's described commands for a person: "Usage: <program> COMMAND
// [options]", each command with its description, and how to get a command's options.
std::string usage_text(const DispatchTable& table, const std::string& program);
// The last entry of a tool for people: an invocation that names no command of `table` prints
// the listing, on standard output with exit 0 for --help or -h, otherwise on standard error
// (after the unknown word, if any) with exit 1.
DispatchEntry usage_entry(const DispatchTable& table, const std::string& program);

// The option table of `auth`, shared by both tools' entries.
OptionSpec auth_spec();

// Parses `words` against the first matching entry and calls its handler.
void parse_args_and_dispatch(const DispatchTable& table, const std::vector<std::string>& words);
// The parse alone (for tests and the documentation printer).
ParseResult parse_options(const DispatchEntry& entry, const std::vector<std::string>& words);

// Honours --verbose (debug logging with the long layout) and --help (help page, exit 0).
Handler wrap_cmd(Handler cmd, std::function<void()> print_help);
OptionSpec with_verbose_and_help(OptionSpec option_table);
std::vector<std::string> options_for(const OptionSpec& option_table);
// Turns the parser's own errors into user-facing ones.
void cmd_error_fn(const ParseError& error);

// Rows of an option table in aligned columns: alias, option with its value name, default,
// description.
std::string format_option_table(const OptionSpec& option_table);

// True unless the option is absent, null or false.
bool opt_set(const ParseResult& result, const std::string& name);

// A handler that answers with a user-facing error: the command's subsystem is not built yet.
Handler not_available(const std::string& command);

void print_internal_docs();

}  // namespace veltarion::cli
