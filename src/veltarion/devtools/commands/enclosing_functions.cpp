#include "veltarion/devtools/commands/enclosing_functions.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>
#include <variant>

#include "veltarion/devtools/analysis_ceiling.hpp"
#include "veltarion/devtools/formatting.hpp"

namespace veltarion::devtools::commands::enclosing_functions {

namespace {

using Json = nlohmann::ordered_json;

std::optional<std::string> text_of(const Json& opts, const char* key) {
  const auto it = opts.find(key);
  if (it == opts.end() || it->is_null() || it->is_boolean()) return std::nullopt;
  return it->is_string() ? it->get<std::string>() : it->dump();
}

bool truthy(const Json& opts, const char* key) {
  const auto it = opts.find(key);
  return it != opts.end() && !it->is_null() && !(it->is_boolean() && !it->get<bool>());
}

void present_enclosing_functions(const Json& fns) {
  using formatting::bold;
  std::cout << "\n";
  if (fns.empty()) {
    std::cout << "No function found at the given line(s).\n";
    return;
  }
  for (const auto& fn : fns) {
    std::cout << bold("Function name:") << " " << fn.value("name", "") << "\n"
              << bold("Coordinates:  ") << " " << fn.at("start-line") << ":" << fn.at("start-column") << " -> "
              << fn.at("end-line") << ":" << fn.at("end-column") << "\n"
              << bold("Body: ") << "\n"
              << fn.value("body", "") << "\n";
  }
}

}  // namespace

cli::OptionSpec option_table() {
  using formatting::bold;
  return {
      {"file-name", "Specify the file-name when reading from stdin", cli::Coerce::String, {}, {}, "file"},
      {"output-format", "Output in " + bold("json") + " or " + bold("edn") + " format. Default is human-readable.",
       cli::Coerce::Keyword, {}, {}, "format"},
      {"pretty", "Use in conjunction with --format to pretty-print the output.", cli::Coerce::Boolean, {}, {}},
      {"line-no", "Line number(s) to find the enclosing functions for. Either single number or a comma-separated list.",
       cli::Coerce::None, {}, {}, "lines"},
      {"max-functions", "Maximum number of functions to return. Default is 10.", cli::Coerce::Int, {}, {}, "n"},
      {"verbose", "Verbose output", cli::Coerce::Boolean, {}, {}},
      {"help", "Show this help", cli::Coerce::None, 'h', {}},
  };
}

score::EnclosingOptions enclosing_options_from(const Json& opts) {
  score::EnclosingOptions o;
  o.path = text_of(opts, "path");
  o.file_name = text_of(opts, "file-name");
  if (const auto it = opts.find("line-no"); it != opts.end()) {
    if (it->is_number_integer()) o.line_no = it->get<std::int64_t>();
    else if (it->is_string()) o.line_no = it->get<std::string>();
  }
  if (const auto it = opts.find("max-functions"); it != opts.end() && it->is_number_integer()) {
    o.max_functions = it->get<std::int64_t>();
  }
  return o;
}

Json to_json(const score::EnclosingFunction& fn) {
  Json out{{"name", fn.function.name},
           {"start-line", fn.function.start_line},
           {"end-line", fn.function.end_line},
           {"body", fn.function.body},
           {"start-column", fn.start_column},
           {"end-column", fn.end_column}};
  if (fn.active_code_size) out["active-code-size"] = *fn.active_code_size;
  return out;
}

std::string format_coordinates(const score::EnclosingFunction& fn) {
  return std::to_string(fn.function.start_line) + ":" + std::to_string(fn.start_column) + " -> " +
         std::to_string(fn.function.end_line) + ":" + std::to_string(fn.end_column);
}

namespace {

// `typed`: the row's option table made every output format a keyword.
void run(const cli::ParseResult& result, bool typed) {
  const score::EnclosingOptions options = enclosing_options_from(result.opts);
  // A line number that is no number is the user's mistake, told like any bad option value.
  if (std::holds_alternative<std::string>(options.line_no)) {
    try {
      (void)score::line_numbers_of(options.line_no);
    } catch (const std::invalid_argument& e) {
      cli::cmd_error_fn({true, "coerce", "line-no", option_table(), e.what()});
    }
  }
  // Held to the ceiling a one-shot review is: its parse of the file is the review's.
  analysis_ceiling::bound_analysis_memory();
  Json fns = Json::array();
  try {
    for (const auto& fn : score::enclosing_functions(options)) fns.push_back(to_json(fn));
  } catch (const std::exception& e) {
    if (!analysis_ceiling::out_of_resources(e)) throw;
    analysis_ceiling::exit_past_ceiling(e.what());
  }
  formatting::OutputOptions output;
  if (!truthy(result.opts, "output-format")) {
    output.output_format = "json";  // compact, whatever `pretty` says
  } else {
    const auto format = text_of(result.opts, "output-format");
    const bool keyword = typed || std::find(result.keyword_opts.begin(), result.keyword_opts.end(), "output-format") !=
                         result.keyword_opts.end();
    // Only the keywords :json and :edn choose a data format; a plain word gets the listing.
    if (keyword && format && (*format == "json" || *format == "edn")) output.output_format = *format;
    output.pretty = truthy(result.opts, "pretty");
  }
  formatting::print(fns, output, present_enclosing_functions);
}

}  // namespace

void enclosing_functions_cmd(const cli::ParseResult& result) { run(result, false); }

void print_help() {
  using formatting::bold;
  std::cout << bold("DESCRIPTION") << "\n"
            << "  Print info about the enclosing function given a file type, content and a line number\n\n"
            << bold("USAGE") << "\n"
            << "  $ vx enclosing-functions [<options>] [<file>]\n\n"
            << bold("OPTIONS") << "\n"
            << cli::format_option_table(option_table()) << "\n\n"
            << bold("EXAMPLES") << "\n"
            << "  $ vx enclosing-functions test.js --line-no 5\n"
            << "  $ vx enclosing-functions test.js --line-no 5 --output-format json\n"
            << "  $ vx enclosing-functions --file-name index.js --line-no 5,38 < index.js\n";
}

cli::DispatchEntry dispatch_table_entry_ide() {
  cli::DispatchEntry e;
  e.cmds = {"enclosing-functions"};
  e.fn = cli::wrap_cmd(enclosing_functions_cmd, print_help);
  e.args_to_opts = {"path"};
  return e;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e = dispatch_table_entry_ide();
  e.fn = cli::wrap_cmd([](const cli::ParseResult& result) { run(result, true); }, print_help);
  e.option_table = option_table();
  std::vector<std::string> allowed{"path"};
  for (const auto& name : cli::options_for(option_table())) allowed.push_back(name);
  e.restrict_to = allowed;
  e.error_fn = cli::cmd_error_fn;
  return e;
}

}  // namespace veltarion::devtools::commands::enclosing_functions
