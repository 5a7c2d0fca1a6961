/*
 * Turns one JSON text on standard input into a delta text on standard output. cmd reads the whole
 * stream, parses it and hands the result to ide_delta_cmd, which leaves decoding and comparing to
 * the ide layer. An empty optional comes back as "print nothing", so the reader then sees zero
 * bytes and not a JSON null.
 */
#include "veltarion/devtools/commands/ide_delta.hpp"

#include <iostream>
#include <iterator>

#include "veltarion/devtools/ide/delta.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/strings.hpp"

namespace veltarion::devtools::commands::ide_delta {

std::optional<nlohmann::ordered_json> ide_delta_cmd(const nlohmann::ordered_json& raw_scores) {
  return ide::decode_and_diff_scores(raw_scores);
}

void cmd(const cli::ParseResult&) {
  // The extra parentheses around the first iterator matter: without them the line would declare a
  // function named input.
  const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  // Empty input holds no scores, like an empty object.
  const auto raw_scores = util::is_blank(input) ? nlohmann::ordered_json::object() : util::parse_string(input);
  if (const auto delta = ide_delta_cmd(raw_scores)) std::cout << util::generate_string(*delta);
  std::cout << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"delta"};
  e.fn = cmd;
  e.internal_docs = cli::InternalDocs{
      "Do a delta analysis between two brivance reviews.\n"
      "Takes an input json string from stdin and checks the delta between old and new scores.\n"
      "The json content for old and new score is the base64 encoded raw-score from the output of the review "
      "command.\n"
      "\n"
      "Returns a json result in the form of the schema 'veltarion.devtools.ide.delta-schema/Delta'.",
      std::nullopt,
      std::vector<std::string>{"delta <<< '{\"old-score\": \"<raw-score>\", \"new-score\": \"<raw-score>\"}'"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_delta
