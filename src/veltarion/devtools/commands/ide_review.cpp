#include "veltarion/devtools/commands/ide_review.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/review.hpp"
#include "veltarion/util/json.hpp"
#include "veltarion/util/workers.hpp"

namespace veltarion::devtools::commands::ide_review {

namespace {

// Written when the analysis goes past its ceiling, where nothing more may be allocated.
char g_ceiling_message[160];
std::size_t g_ceiling_message_size = 0;

[[noreturn]] void ceiling_exceeded() {
  [[maybe_unused]] const auto written = ::write(STDERR_FILENO, g_ceiling_message, g_ceiling_message_size);
  ::_exit(kMemoryCeilingExitCode);
}

// One file's analysis can take memory out of all proportion to its size; the machine is not
// the bound.
void bound_memory() {
  const auto bytes = static_cast<std::size_t>(config::analysis_memory_bytes());
  const int n = std::snprintf(g_ceiling_message, sizeof g_ceiling_message,
                              "The analysis went past its memory ceiling of %zu MiB (VX_ANALYSIS_MEMORY_BYTES) "
                              "and was stopped.\n",
                              bytes >> 20);
  g_ceiling_message_size = n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), sizeof g_ceiling_message - 1) : 0;
  util::workers::set_memory_ceiling(bytes, ceiling_exceeded);
}

}  // namespace

void cmd(const cli::ParseResult& result) {
  bound_memory();
  const auto review = ide::review(ide::review_options_from(result.opts));
  std::cout << util::generate_string(review) << std::flush;
}

cli::DispatchEntry dispatch_table_entry() {
  cli::DispatchEntry e;
  e.cmds = {"review"};
  e.fn = cmd;
  e.args_to_opts = {"path"};
  e.internal_docs = cli::InternalDocs{
      "Do a brivance analysis review.\n"
      "Either take the first argument as a file path and reviews that, or read raw file contents from stdin. If "
      "supplying\n"
      "a path as argument it can be any git reference (e.g. master:./test.c) or an absolute path (./test.c).\n"
      "NOTE: in order for custom brivance rules to work you need to invoke the binary in the directory of the file.\n"
      "\n"
      "Returns a json result conforming to the 'veltarion.devtools.ide.review-schema/Review' spec.",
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
