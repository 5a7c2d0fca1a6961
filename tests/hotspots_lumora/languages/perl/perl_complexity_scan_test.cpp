// The Perl decision count over the complexity lexer's tokens against the complexity grammar's
// own parse, on texts stitched together from keywords, operators and the literals, comments
// and documentation that hide them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PerlComplexityParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/perl/perl_literals.hpp"
#include "hotspots_lumora/languages/perl/perl_listeners.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "support/decision_count_cases.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

int by_registered_parser(const std::string& text) { return (*hr::complexity_parser_for(".pm"))("a.pm", text); }

TEST(PerlComplexityScan, CountsEachDecisionTokenOnce) {
  EXPECT_EQ(by_registered_parser("sub f { my ($a) = @_; if ($a && $b || $c) { foreach my $x (@a) {} } elsif ($a) {}\n"
                                 "  else { goto L unless $a; } return 1 if $a and $b or $c; }"),
            11);
  // keywords inside strings, comments, quote operators, here-documents and POD are text
  EXPECT_EQ(by_registered_parser("$s = \"if && for\"; # while\n$t = q{unless}; print <<EOT;\nif\nEOT\n"
                                 "\n=head1 if\n\nfor\n\n=cut\n"),
            0);
  // also a here-document printed to a block filehandle
  EXPECT_EQ(by_registered_parser("print {$fh} <<EOM;\nread and write or if\nEOM\n"
                                 "say {output_h()} <<\"EOM\";\nx && y\nEOM\n"),
            0);
}

// A text without any word a decision needs is answered without lexing, yet as its lexing
// would: interruption and runaway nesting still end it.
TEST(PerlComplexityScan, ATextWithoutDecisionWordsAnswersAsALexedOne) {
  vx_test::expect_plain_text_answers_as_lexed("a.pm", "return $name;",
                                              {std::string(5000, '['), "if" + std::string(5000, '(')}, "return $name;");
}

}  // namespace
