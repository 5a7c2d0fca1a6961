/*
 * Reviews one file under a memory limit and prints the result as JSON. cmd sets the limit, turns
 * the parsed options into review options, runs the review and sorts failures in two: running out
 * of resources ends the process through analysis_ceiling, and other exceptions go on to the
 * caller.
 */
#include "veltarion/devtools/commands/ide_review.hpp"

#include <iostream>

#include "veltarion/devtools/analysis_ceiling.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/util/json.hpp"

namespace veltarion::devtools::commands::ide_review {

void cmd(const cli::ParseResult& result) {
  // Has to come first, so that reading the options and the review itself both run under the limit.
  analysis_ceiling::bound_analysis_memory();
  // Declared outside the try block so that printing stays outside it too: an exception while
  // writing is not taken for a failed review.
  nlohmann::ordered_json review;
  try {
    review = ide::review(ide::review_options_from(result.opts));
  } catch (const std::exception& e) {
    // Git (or a thread) that cannot start within the ceiling: a review without the repository's
    // folder and rules would be another review, not this one.
    if (!analysis_ceiling::out_of_resources(e)) throw;
    // review is still JSON null here, so this call must not return, or "null" would be printed as
    // the result.
    analysis_ceiling::exit_past_ceiling(e.what());
  }
  std::cout << util::generate_string(review) << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"review"};
  e.fn = cmd;
  // cmd reads result.opts and not result.args, so the positional argument has to arrive as an
  // option: with `review test.c`, test.c becomes "path".
  e.args_to_opts = {"path"};
  e.internal_docs = cli::InternalDocs{
      "Do a brivance analysis review.\n"
      "Either take the first argument as a file path and reviews that, or read raw file contents from stdin. If "
      "supplying\n"
      "a path as argument it can be any git reference (e.g. master:./test.c) or an absolute path (./test.c).\n"
      "NOTE: in order for custom brivance rules to work you need to invoke the binary in the directory of the file.\n"
      "\n"
      "Returns a json result in the form of the schema 'veltarion.devtools.ide.review-schema/Review'.",
      cli::OptionSpec{
          {"file-name",
           "Required when reading from stdin. Used to determine what file-parser to use (by extension).\n"
           "Also used for brivance rule filtering.",
           cli::Coerce::None, {}, {}, "file"},
          {"cache-path",
           "Optional path specifying where to store caches. If specified caching will be used to speed up "
           "subsequent reviews of the same file on incremental changes",
           cli::Coerce::None, {}, {}, "dir"}},
      std::vector<std::string>{"review test.c", "review master:./test.c", "review --file-name test.c < test.c"}};
  return e;
}

}  // namespace veltarion::devtools::commands::ide_review
