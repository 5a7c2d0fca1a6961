/*
 * Turns the words of a command line into a handler call: the first table entry whose command words
 * begin the input is chosen, its options become JSON values, and its handler receives the result.
 * Parsing first collects raw name and value pairs, then checks, converts and stores them, and
 * fills in defaults last. A bad option goes to the entry's error callback, which finish_table
 * supplies where an entry has none. Help pages and the command listing are formatted from the same
 * entries and option tables.
 */
#include "veltarion/cli/command_table.hpp"

#include <algorithm>
#include <iostream>

#include "veltarion/cli/entry.hpp"
#include "veltarion/cli/logging.hpp"
#include "veltarion/devtools/commands/check_rules.hpp"
#include "veltarion/devtools/commands/custom_quality_gates_template.hpp"
#include "veltarion/devtools/commands/enclosing_functions.hpp"
#include "veltarion/devtools/commands/ide_delta.hpp"
#include "veltarion/devtools/commands/ide_refactor.hpp"
#include "veltarion/devtools/commands/ide_review.hpp"
#include "veltarion/devtools/commands/ide_run_command.hpp"
#include "veltarion/devtools/commands/ide_server.hpp"
#include "veltarion/devtools/commands/ide_telemetry.hpp"
#include "veltarion/devtools/commands/auth.hpp"
#include "veltarion/devtools/commands/sign.hpp"
#include "veltarion/devtools/commands/version.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/formatting.hpp"
#include "veltarion/devtools/stdin_args.hpp"

namespace veltarion::cli {
namespace {

// The result points into the table and is valid only as long as the table is. Null covers both an
// entry without a table and a name the table does not declare.
const OptionDef* find_option(const std::optional<OptionSpec>& option_table, const std::string& name) {
  if (!option_table) return nullptr;
  for (const auto& o : *option_table) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

const OptionDef* find_alias(const std::optional<OptionSpec>& option_table, char alias) {
  if (!option_table) return nullptr;
  for (const auto& o : *option_table) {
    if (o.alias == alias) return &o;
  }
  return nullptr;
}

// The whole word has to match: "-5" and "1.5e3" do, while "1.", ".5", "+5" and "2fa" do not.
bool looks_like_number(const std::string& w) {
  // -?digits(.digits)?([eE][-+]?digits)?
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t from = i;
    while (i < w.size() && w[i] >= '0' && w[i] <= '9') ++i;
    // At least one digit must have been consumed, which is what rejects "1." and "1e".
    return i > from;
  };
  if (i < w.size() && w[i] == '-') ++i;
  if (!digits()) return false;
  if (i < w.size() && w[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
    if (!digits()) return false;
  }
  return i == w.size();
}

// A lone "-" and negative numbers are ordinary words, so "-5" can be an option's value. "--" does
// count as an option word, so a caller that treats it specially has to test for it first.
bool is_option_word(const std::string& w) { return w.size() > 1 && w[0] == '-' && !looks_like_number(w); }

// The default conversion of a value without a declared type.
Json auto_coerce(const std::string& w) {
  if (w == "true") return true;
  if (w == "false") return false;
  if (looks_like_number(w)) {
    // A number beyond what the type holds ("1e400", twenty digits) stays the text it was.
    try {
      // The spelling decides the type: "42" becomes an integer, "42.0" and "4e1" become
      // floating-point numbers.
      if (w.find_first_of(".eE") == std::string::npos) return std::stoll(w);
      return std::stod(w);
    } catch (const std::out_of_range&) {
      return w;
    }
  }
  // ":json" becomes "json"; a lone ":" stays as it is.
  if (w.size() > 1 && w[0] == ':') return w.substr(1);
  return w;
}

// Never returns: either the callback throws or the throw at the end does, so callers need no value
// after the call.
[[noreturn]] void option_error(const DispatchEntry& entry, ParseError error) {
  // The callback sees only the error, so the table it needs to print the option's row travels
  // inside it.
  error.option_table = entry.option_table.value_or(OptionSpec{});
  if (entry.error_fn) entry.error_fn(error);
  // An error callback that returns, or none at all: the parse still cannot go on.
  throw devtools::ErrorWithData(error.message, {{"cause", error.cause}, {"option", error.option}});
}

// Raw values from parse_options are either the text that was typed or the boolean true, which
// stands for an option written without a value.
Json coerce_value(const DispatchEntry& entry, const OptionDef* def, const std::string& name, const Json& raw) {
  if (!raw.is_string()) {
    if (def && def->coerce == Coerce::Int && !raw.is_boolean()) return raw;
    // These types need a real value, so a bare "--port" is an error here, while an untyped or
    // boolean option keeps its true.
    if (def && (def->coerce == Coerce::Int || def->coerce == Coerce::Keyword || def->coerce == Coerce::String)) {
      option_error(entry, {true, "coerce", name, {}, "Coerce failure: cannot transform input true to " + name});
    }
    return raw;
  }
  const std::string w = raw.get<std::string>();
  if (!def || def->coerce == Coerce::None) return auto_coerce(w);
  switch (def->coerce) {
    case Coerce::Boolean:
      if (w == "true") return true;
      if (w == "false") return false;
      break;
    case Coerce::Int: {
      // One leading sign is skipped before the digit test, so "+80" and "-5" pass; a lone "+"
      // fails because the word must be longer than its sign.
      const std::size_t sign = !w.empty() && (w[0] == '-' || w[0] == '+') ? 1 : 0;
      if (w.size() > sign && w.find_first_not_of("0123456789", sign) == std::string::npos) {
        // 99999999999999999999 passes the digit test but overflows. The empty catch lets it fall
        // through to the coerce error after the switch, unlike an untyped value, which would stay
        // text.
        try {
          return std::stoll(w);
        } catch (const std::out_of_range&) {
        }
      }
      break;
    }
    case Coerce::Keyword:
      // "json" and ":json" give the same value; parse_options records separately which options
      // were written with the colon.
      return w.size() > 1 && w[0] == ':' ? w.substr(1) : w;
    case Coerce::String:
    case Coerce::None:
      return w;
  }
  // Only the boolean and integer cases get here, by breaking out of the switch.
  option_error(entry, {true, "coerce", name, {}, "Coerce failure: cannot transform input " + w + " to " + name});
}

// Only null and false are untrue: 0, an empty string and an empty array all count as set.
bool truthy(const Json& v) { return !v.is_null() && !(v.is_boolean() && !v.get<bool>()); }

// Strings are shown without the quotes that dump would put around them.
std::string default_text(const Json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

void print_entry(const std::vector<std::string>& cmds, const std::string& desc, const InternalDocs& docs) {
  std::string joined;
  for (const auto& c : cmds) joined += (joined.empty() ? "" : " ") + c;
  // The underline takes its length from the plain words, so whatever bold adds to the text does
  // not lengthen it.
  std::cout << devtools::formatting::bold(joined) << "\n" << std::string(joined.size(), '-') << "\n" << desc << "\n";
  if (docs.option_table) std::cout << "\n" << devtools::formatting::bold("options") << "\n" << format_option_table(*docs.option_table) << "\n";
  if (docs.examples) {
    std::cout << "\n" << devtools::formatting::bold("examples") << "\n";
    for (const auto& ex : *docs.examples) std::cout << "  $ " << kExecutableName << " " << ex << "\n";
  }
  std::cout << "\n\n";
}

// A description in the internal docs wins over the entry's own, and an entry with neither prints
// nothing. Options and examples come from the internal docs alone; the entry's own option table is
// not used as a fallback.
void print_docs_for_entry(const DispatchEntry& entry) {
  std::optional<std::string> desc = entry.internal_docs && entry.internal_docs->desc ? entry.internal_docs->desc : entry.desc;
  if (!desc) return;
  print_entry(entry.cmds, *desc, entry.internal_docs.value_or(InternalDocs{}));
}

}  // namespace

// Because of their defaults, "client" and "port" are present after every parse with this table,
// while the other options are absent unless given.
OptionSpec auth_spec() {
  return {
      {"action", "Subcommand: login, logout, status, token, or list-accounts", Coerce::None, {}, {}, "subcommand"},
      {"client", "Internal OAuth credential slot", Coerce::None, {}, Json("cli"), "slot"},
      {"no-browser", "Do not attempt to open a browser during login", Coerce::Boolean, {}, {}},
      {"port", "Preferred port for local callback server (default: 19876)", Coerce::Int, {}, Json(19876), "port"},
      {"all-clients", "Deprecated no-op", Coerce::Boolean, {}, {}},
      {"output-format", "Machine-readable output format (json)", Coerce::Keyword, {}, {}, "format"},
      {"verbose", "Verbose output", Coerce::Boolean, {}, {}},
      {"help", "Show this help", Coerce::None, 'h', {}},
  };
}

bool opt_set(const ParseResult& result, const std::string& name) {
  auto it = result.opts.find(name);
  return it != result.opts.end() && truthy(*it);
}

// The error is raised when the handler is called, not when it is made, so an entry can carry it in
// a table and its options are still parsed first.
Handler not_available(const std::string& command) {
  return [command](const ParseResult&) {
    devtools::throw_at_user("The command \"" + command + "\" is not available yet in this version of vx-ide.");
  };
}

// The words must already begin with the entry's command words: parsing starts right after them
// without comparing. Options and positional words are gathered in a first pass and converted in a
// second, so an error in converting a value surfaces only once the whole line has been split.
ParseResult parse_options(const DispatchEntry& entry, const std::vector<std::string>& words) {
  ParseResult result;
  result.dispatch = entry.cmds;
  std::vector<std::string> positional;
  std::vector<std::pair<std::string, Json>> raw;
  const auto& option_table = entry.option_table;
  for (std::size_t i = entry.cmds.size(); i < words.size(); ++i) {
    const std::string& w = words[i];
    // Everything behind "--" is positional, dashes or not: "-- --help" yields the plain word
    // "--help".
    if (w == "--") {
      positional.insert(positional.end(), words.begin() + static_cast<std::ptrdiff_t>(i + 1), words.end());
      break;
    }
    if (!is_option_word(w)) {
      positional.push_back(w);
      continue;
    }
    std::string name;
    // Kept apart from an empty string, so that "--name=" passes an empty value instead of taking
    // the next word.
    std::optional<std::string> inline_value;
    if (w.rfind("--", 0) == 0) {
      name = w.substr(2);
      // Only the first "=" splits, so "--name=a=b" gives the value "a=b".
      if (const auto eq = name.find('='); eq != std::string::npos) {
        inline_value = name.substr(eq + 1);
        name = name.substr(0, eq);
      }
    } else {
      // A single dash does not bundle letters: "-port 80" reads like "--port 80". A one-letter
      // name is looked up as an alias, and stays the letter itself when none is declared.
      name = w.substr(1);
      if (name.size() == 1) {
        if (const auto* def = find_alias(option_table, name[0])) name = def->name;
      }
    }
    const OptionDef* def = find_option(option_table, name);
    // An inline value comes before the boolean case, so "--verbose=false" can switch a flag off.
    if (inline_value) {
      raw.emplace_back(name, *inline_value);
    } else if (def && def->coerce == Coerce::Boolean) {
      raw.emplace_back(name, true);
    } else if (i + 1 < words.size() && !is_option_word(words[i + 1]) && words[i + 1] != "--") {
      // Advancing the index consumes the value, which would otherwise be read again as a
      // positional word.
      raw.emplace_back(name, words[++i]);
    } else {
      raw.emplace_back(name, true);
    }
  }
  // With args_to_opts holding just "action", the words "login x" set action to "login" and leave
  // "x" in args. Mapped words are appended after the written options, so for a name that is not
  // collected the positional word replaces an earlier "--action".
  for (std::size_t k = 0; k < positional.size(); ++k) {
    if (k < entry.args_to_opts.size()) {
      raw.emplace_back(entry.args_to_opts[k], positional[k]);
    } else {
      result.args.push_back(positional[k]);
    }
  }
  for (const auto& [name, value] : raw) {
    // Checked before conversion, so an option that is not permitted is reported as unknown and not
    // as having a bad value. Names filled from positional words pass the same check.
    if (entry.restrict_to && std::find(entry.restrict_to->begin(), entry.restrict_to->end(), name) == entry.restrict_to->end()) {
      option_error(entry, {true, "restrict", name, {}, "Unknown option: :" + name});
    }
    Json coerced = coerce_value(entry, find_option(option_table, name), name, value);
    // For a collected option "--f a --f b" gives the list ["a", "b"]; for others the last
    // occurrence wins.
    if (std::find(entry.collect.begin(), entry.collect.end(), name) != entry.collect.end()) {
      if (!result.opts.contains(name)) result.opts[name] = Json::array();
      result.opts[name].push_back(std::move(coerced));
    } else {
      result.opts[name] = std::move(coerced);
    }
    // Tests the raw text, since conversion may already have removed the colon.
    if (value.is_string() && value.get<std::string>().size() > 1 && value.get<std::string>()[0] == ':')
      result.keyword_opts.push_back(name);
  }
  // Defaults come last and only for absent names, so an explicit false survives. They are stored
  // as declared, without conversion or the restriction check.
  if (option_table) {
    for (const auto& def : *option_table) {
      if (def.default_value && !result.opts.contains(def.name)) result.opts[def.name] = *def.default_value;
    }
  }
  return result;
}

void parse_args_and_dispatch(const DispatchTable& table, const std::vector<std::string>& input) {
  const auto words = devtools::normalize_file_list_args(input);
  // Command words end at the first option. In "--verbose version" none are left, so only an entry
  // without command words can match.
  std::vector<std::string> invoked;
  for (const auto& w : words) {
    if (is_option_word(w)) break;
    invoked.push_back(w);
  }
  for (const auto& entry : table) {
    // The first match wins, so an entry whose words begin another entry's words must stand after
    // it or it would hide the longer one.
    if (entry.cmds.size() <= invoked.size() && std::equal(entry.cmds.begin(), entry.cmds.end(), invoked.begin())) {
      entry.fn(parse_options(entry, words));
      return;
    }
  }
  // Reached only with a table that lacks a catch-all entry.
  throw devtools::ErrorWithData("Invocation error", {{"cmd", "no entry"}});
}

// Verbose is applied before help is examined, and help is answered before the command runs, so a
// request for help does not execute the command.
Handler wrap_cmd(Handler cmd, std::function<void()> print_help) {
  return [cmd = std::move(cmd), print_help = std::move(print_help)](const ParseResult& result) {
    if (opt_set(result, "verbose")) set_verbose_logging();
    if (opt_set(result, "help")) {
      print_help();
      std::cout << std::flush;
      // This is the exit of this namespace, which can return when a hook is installed or in
      // development and test mode. The return after it keeps the command from running then.
      exit(0);
      return;
    }
    cmd(result);
  };
}

OptionSpec with_verbose_and_help(OptionSpec option_table) {
  option_table.push_back({"verbose", "Verbose output", Coerce::Boolean, {}, {}});
  option_table.push_back({"help", "Show this help", Coerce::None, 'h', {}});
  return option_table;
}

// Gives the names in the form restrict_to takes, so that an entry can permit exactly the options
// its table declares.
std::vector<std::string> options_for(const OptionSpec& option_table) {
  std::vector<std::string> out;
  for (const auto& o : option_table) out.push_back(o.name);
  return out;
}

// Works in two passes: all cells are built first to find each column's width, then the lines are
// padded to it. An empty table gives an empty string, and there is no newline after the last row.
std::string format_option_table(const OptionSpec& option_table) {
  std::vector<std::array<std::string, 4>> rows;
  std::array<std::size_t, 4> widths{};
  for (const auto& o : option_table) {
    std::array<std::string, 4> row{o.alias ? std::string("-") + *o.alias + "," : "",
                                   "--" + o.name + (o.value_name ? " <" + *o.value_name + ">" : ""),
                                   o.default_value ? default_text(*o.default_value) : "", o.desc};
    for (std::size_t i = 0; i < 4; ++i) widths[i] = std::max(widths[i], row[i].size());
    rows.push_back(std::move(row));
  }
  std::string out;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string line = "  ";
    bool first = true;
    for (std::size_t i = 0; i < 4; ++i) {
      // A column that is empty in every row vanishes together with its separator, for example the
      // alias column when no option has one.
      if (widths[i] == 0) continue;
      if (!first) line += " ";
      first = false;
      // The description is the last column and is not padded.
      line += rows[r][i] + (i < 3 ? std::string(widths[i] - rows[r][i].size(), ' ') : "");
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line;
    if (r + 1 < rows.size()) out += "\n";
  }
  return out;
}

// Returning for a foreign error does not swallow it: option_error throws once the callback comes
// back.
void cmd_error_fn(const ParseError& error) {
  if (!error.own) return;
  OptionSpec concerned;
  for (const auto& o : error.option_table) {
    if (o.name == error.option) concerned.push_back(o);
  }
  if (error.cause == "restrict") devtools::throw_at_user("Invalid option \"" + error.option + "\"");
  if (error.cause == "require") devtools::throw_at_user("Missing required argument:\n" + format_option_table(concerned));
  if (error.cause == "coerce") {
    const std::string rows = format_option_table(concerned);
    devtools::throw_at_user("Invalid value for argument \"" + error.option + "\"" + (rows.empty() ? "" : ":\n" + rows));
  }
  // Causes without a wording of their own stay structured errors that carry cause and option.
  throw devtools::ErrorWithData(error.message, {{"cause", error.cause}, {"option", error.option}});
}

DispatchTable dispatch_table() {
  DispatchTable table;
  table.push_back(devtools::commands::ide_review::dispatch_table_entry());
  table.push_back(devtools::commands::ide_delta::dispatch_table_entry());
  table.push_back(devtools::commands::ide_refactor::dispatch_table_entry());
  table.push_back(devtools::commands::ide_run_command::dispatch_table_entry());
  table.push_back(devtools::commands::ide_server::dispatch_table_entry());
  table.push_back(devtools::commands::version::dispatch_table_entry());
  table.push_back(devtools::commands::check_rules::brivance_rules_template_entry());
  table.push_back(devtools::commands::custom_quality_gates_template::dispatch_table_entry());
  table.push_back(devtools::commands::enclosing_functions::dispatch_table_entry_ide());
  table.push_back(devtools::commands::ide_telemetry::dispatch_table_entry());
  table.push_back(devtools::commands::sign::dispatch_table_entry());
  {
    DispatchEntry e = devtools::commands::auth::dispatch_table_entry_ide(auth_spec());
    e.error_fn = cmd_error_fn;
    table.push_back(std::move(e));
  }
  table.push_back(devtools::commands::check_rules::dispatch_table_entry());
  // Has to come after the last command, since the entry it appends has no command words and would
  // match ahead of anything added later.
  finish_table(table);
  return table;
}

void finish_table(DispatchTable& table) {
  table.push_back(invocation_error_entry());
  // Option values are the user's input on every command: a bad one is told as such, never as
  // an unexpected error.
  for (auto& entry : table)
    if (!entry.error_fn) entry.error_fn = cmd_error_fn;
}

// Entries without command words or description are left out, which also hides the catch-all entry.
std::string usage_text(const DispatchTable& table, const std::string& program) {
  std::vector<std::pair<std::string, std::string>> rows;
  std::size_t width = 0;
  for (const auto& entry : table) {
    if (entry.cmds.empty() || !entry.desc) continue;
    std::string words;
    for (const auto& c : entry.cmds) words += (words.empty() ? "" : " ") + c;
    width = std::max(width, words.size());
    rows.emplace_back(std::move(words), *entry.desc);
  }
  std::string out = "Usage: " + program + " COMMAND [options]\n\nCommands:\n";
  // With "version" as the longest command, "sign" is followed by 7 - 4 + 2 = 5 spaces.
  for (const auto& [words, desc] : rows) out += "  " + words + std::string(width - words.size() + 2, ' ') + desc + "\n";
  out += "\nRun " + program + " COMMAND --help for a command's options.\n";
  return out;
}

DispatchEntry usage_entry(const DispatchTable& table, const std::string& program) {
  DispatchEntry usage;
  // The listing is built now and captured as text, so entries added to the table afterwards do not
  // appear in it.
  usage.fn = [text = usage_text(table, program)](const ParseResult& result) {
    // This entry declares no option table and hence no alias, so "-h" arrives under the name "h"
    // and must be tested separately.
    if (opt_set(result, "help") || opt_set(result, "h")) {
      std::cout << text << std::flush;
      exit(0);
      return;
    }
    // Flushed first so that earlier standard output appears before the error text when both go to
    // one terminal.
    std::cout << std::flush;
    if (!result.args.empty()) std::cerr << "Unknown command: " << result.args.front() << "\n\n";
    std::cerr << text << std::flush;
    exit(1);
  };
  usage.error_fn = cmd_error_fn;
  return usage;
}

// Having no command words, it matches any input, and its error reports the options and words that
// were parsed.
DispatchEntry invocation_error_entry() {
  DispatchEntry none;
  none.fn = [](const ParseResult& result) {
    throw devtools::ErrorWithData("Invocation error", {{"cmd", {{"opts", result.opts}, {"args", result.args}}}});
  };
  return none;
}

void print_internal_docs() {
  for (const auto& entry : dispatch_table()) print_docs_for_entry(entry);
  devtools::print_error_docs();
}

}  // namespace veltarion::cli
