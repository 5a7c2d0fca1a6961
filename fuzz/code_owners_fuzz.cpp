// Any bytes given to the code-owners grammar end in a parse tree without a syntax error: the
// grammar accepts every text, so a crash, a hang or a reported error is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "CodeOwnersLexer.h"
#include "CodeOwnersParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace hl = hotspots_lumora::languages;
  namespace gen = hotspots_lumora::languages::generated;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    hl::LenientInputStream input(text);
    gen::CodeOwnersLexer lexer(&input);
    antlr4::CommonTokenStream tokens(&lexer);
    gen::CodeOwnersParser parser(&tokens);
    lexer.removeErrorListeners();
    parser.removeErrorListeners();
    hotspots_lumora::diagnostics::PersistentParseErrorListener errors;
    hl::parse_tree(parser, [](gen::CodeOwnersParser& p) { return p.translationunit(); }, errors);
    if (parser.getNumberOfSyntaxErrors() != 0) std::abort();
  } catch (const hl::NestingTooDeep&) {
  }
  return 0;
}
