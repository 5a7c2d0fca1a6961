// The assertion parser row of C#.

#include <string_view>

#include "CSharpConsecutiveAssertionsLexer.h"
#include "CSharpConsecutiveAssertionsParser.h"
#include "hotspots_lumora/languages/antlr.hpp"
#include "hotspots_lumora/languages/assertion_parsers.hpp"
#include "hotspots_lumora/languages/csharp/csharp_repeated_assertions.hpp"
#include "hotspots_lumora/languages/interruptible_parser.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hotspots_lumora::languages {

namespace {

AssertionParserPtr csharp_assertion_parser() {
  const auto grammar = make_assertion_parser(
      "csharp-consecutive-assertions",
      parser_spec<generated::CSharpConsecutiveAssertionsLexer, generated::CSharpConsecutiveAssertionsParser,
                  CSharpRepeatedAssertions>(
          [](generated::CSharpConsecutiveAssertionsParser& p) { return p.singlefunctionscope(); }));
  return std::make_shared<const AssertionParser>(
      AssertionParser{grammar->id, [grammar](std::string_view path, std::string_view body) {
                        // Every statement starts with the text "Assert.", so a body without it (most code
                        // that is not a test) needs no parse. Interruption and runaway nesting are still
                        // answered as a parsed body would answer them.
                        if (body.find("Assert.") == std::string_view::npos && bracket_nesting_within(body)) {
                          if (veltarion::util::current_token()->test_and_clear()) throw ParserInterrupted();
                          return AssertionGroups{};
                        }
                        return grammar->parse(path, body);
                      }});
}

const AssertionParserRegistration csharp_assertion_rows({{".cs", "C#", csharp_assertion_parser()}});

}  // namespace

}  // namespace hotspots_lumora::languages
