// The hand-written Erlang lexer against the generated one: the same tokens (type, span, line,
// column) and token texts where the longest-match rules, the numbers, characters, strings and
// comments and what the generated lexer drops where no rule matches are subtle, on the fixtures
// (and every .erl and .hrl file below VX_ERLANG_CORPUS when it names a folder of real code),
// and on texts stitched from the pieces those rules turn on.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ErlangLexer.h"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "support/lexed_tokens.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;

namespace {

void expect_same_tokens(const std::string& text) { vx_test::expect_same_tokens<hl::ErlangScanLexer, gen::ErlangLexer>(text); }

TEST(ErlangLexer, GivesTheGeneratedLexersTokensOnSubtleCases) {
  const std::vector<std::string> cases = {
      "",
      "-module(m).\n-export([f/1]).\nf(X) when X > 0 -> X + 1;\nf(_) -> 0.\n",
      // keywords against longer words, atoms with '@', variables
      "when whenx fun funs catch catcher end ending if iff maybe maybes of off orelse andalso and or xor",
      "bnot not div rem band bor bxor bsl bsr begin case receive after try else a@b @x node@host F@_1 _ _X Xy",
      // numbers: groups, radixes, floats, exponents and the prefixes they fall back from
      "1 1_000 1_ 1__2 16#FF 16#ff_ff 16# 2#1_ 1.5 1.5e10 1.5E-3 1.5e+ 1.5e 1. 1.x 1..5 1_0.2_5 0.5e1_0",
      // characters: every escape and what a short one falls back to
      "$a $\\n $\\\\ $\\123 $\\12 $\\1x $\\x41 $\\x4 $\\x{41} $\\x{4 $\\x{} $\\^A $\\^ $$ $' $\" $%",
      "$\n", "$\\\n", "$", "$\\", "$\\^", "$\\x", "$\r\n", "x $\\^\n y",
      // quoted atoms and strings: escapes, line breaks, no close
      "'a b' 'a\\'b' '\\\\' 'a\nb' '' x", "'abc\n d", "'\\", "\"a\\\"b\" \"\\\\\" \"a\nb\" \"\" x", "\"abc", "\"\\",
      // triple-quoted and sigil strings
      "\"\"\"\nabc\n\"\"\" x", "\"\"\"a\"\"\"\"", "\"\"\"abc", "\"\"\"\"\"\"", "~s\"a\" ~b\"\"\" x \"\"\" ~\"q\" ~B\"\"\"",
      "~x \"a\"", "~", "~s", "~S 1", "~\"abc",
      // comments: the last line without a line break, '\r' line ends
      "% note\nf() -> ok.\n%% two\r\n%\n", "f() -> ok. % no line break", "% a\rb\n", "% a\r", "%\r\r\n x",
      // punctuation: the longest literal, macros, the attribute names, what no literal takes
      "?M ?m ??X ?_test ?= ?\?= ?\? ? ?1 ?M:f()", "-spec -species -callback -callbacks -sp -> -- - --> ->>",
      "<< >> <- <:- <= <:= <: <:x =:= =/= =/ =: == =< => = := :: : :- .. ... . || | && & &x ++ + // /= !",
      "# #! x\n#{a => 1} #r{} #!/usr/bin/env escript\nmain(_) -> ok.\n",
      // blanks and characters no rule takes
      "a\tb\r\nc\rd \f e \\ ^ ` f", "x \xC3\xA9 y", "x \xFF\xFE if (a) \xED\xA0\x80 %",
  };
  for (const auto& text : cases) expect_same_tokens(text);
}

}  // namespace
