// Where the Perl grammars spend their prediction: parses each file named on the command line,
// lexed as the measures lex it, from one grammar's start rule (scan: the function scan's
// translationunit, complexity and nesting: the measure grammars' method) with the fast (SLL)
// stage and, where that gives up, the full-context stage, both under the profiling simulator,
// and prints the decisions that looked furthest ahead. `tokens` prints the scan's tokens
// instead, one line each (line, type, text), to find where a text's braces stop pairing up.
//
//   prediction_bench perl-scan-prediction scan|nesting|complexity|tokens FILE...

#include <cstdio>
#include <string>
#include <string_view>

#include "PerlComplexityParser.h"
#include "PerlNestedComplexityParser.h"
#include "PerlParser.h"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "prediction_decisions.hpp"
#include "prediction_profiles.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hl::generated;

namespace {

void print_tokens(const char* path) {
  const std::string text = vx_bench::file_text(path);
  hl::LenientInputStream input(text);
  hl::PerlTextLexer lexer(&input);
  lexer.removeErrorListeners();
  const auto& vocabulary = lexer.getVocabulary();
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    std::printf("%zu %s %s\n", token->getLine(), vocabulary.getSymbolicName(token->getType()).c_str(),
                token->getText().c_str());
  }
}

}  // namespace

static int profile(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s scan|nesting|complexity|tokens FILE...\n", argv[0]);
    return 2;
  }
  const std::string_view rule = argv[1];
  for (int i = 2; i < argc; ++i) {
    if (rule == "tokens") {
      print_tokens(argv[i]);
    } else if (rule == "nesting") {
      vx_bench::profile_file<hl::PerlNestedComplexityTextLexer, gen::PerlNestedComplexityParser>(
          argv[i], [](auto& p) { p.method(); });
    } else if (rule == "complexity") {
      vx_bench::profile_file<hl::PerlComplexityTextLexer, gen::PerlComplexityParser>(argv[i],
                                                                                   [](auto& p) { p.method(); });
    } else {
      vx_bench::profile_file<hl::PerlTextLexer, gen::PerlParser>(argv[i], [](auto& p) { p.translationunit(); });
    }
  }
  return 0;
}

static const vx_bench::PredictionProfile perl_profile("perl-scan-prediction", &profile);
