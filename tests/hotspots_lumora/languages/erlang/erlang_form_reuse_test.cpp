// The Erlang scan of an edited text from its readings of the forms it read before: where texts
// are cut into pieces, that every edit an editor makes between and inside whole forms gives the
// scan of the whole text, and that texts whose pieces cannot stand for them are scanned whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/erlang/erlang_clause_measures.hpp"
#include "hotspots_lumora/languages/erlang/erlang_function_listener.hpp"
#include "hotspots_lumora/languages/erlang/erlang_form_reuse.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/scan_kept_cohesion.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "support/piece_scan_cases.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;

namespace {

// Each piece's text, marked where it holds no token or does not end at a full stop.
std::vector<std::string> pieces_of(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& piece : hl::erlang_pieces(text)) {
    std::string shown = text.substr(piece.begin, piece.end - piece.begin);
    if (!piece.holds_tokens) shown += "~blank";
    if (piece.holds_tokens && !piece.ends_at_stop) shown += "~open";
    out.push_back(shown);
  }
  return out;
}

TEST(ErlangPieces, CutAtLineBreaksAfterAFullStopOutsideTextsAndCharacters) {
  struct Case {
    std::string note;
    std::string text;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"one form a line", "-module(a).\nf() -> ok.\n", {"-module(a).\n", "f() -> ok.\n"}},
      {"forms sharing a line, a comment after the stop, comments before a form",
       "-module(a). -export([f/0]).\nf() -> ok. % done\n\n%% next\ng() -> x.\n",
       {"-module(a). -export([f/0]).\n", "f() -> ok. % done\n", "\n%% next\ng() -> x.\n"}},
      {"a stop inside a string or a quoted atom over lines", "f() -> \"a.\nb\".\ng() -> 'x.\ny'.\n",
       {"f() -> \"a.\nb\".\n", "g() -> 'x.\ny'.\n"}},
      {"escaped quotes", "f() -> 'a\\'.\n'.\ng() -> \"b\\\".\n\".\n", {"f() -> 'a\\'.\n'.\n", "g() -> \"b\\\".\n\".\n"}},
      {"a triple-quoted text and sigils", "f() -> \"\"\"\n  a.\n  \"\"\".\ng() -> ~s\"x.\n\", ~b\"\"\"\ny.\n\"\"\".\n",
       {"f() -> \"\"\"\n  a.\n  \"\"\".\n", "g() -> ~s\"x.\n\", ~b\"\"\"\ny.\n\"\"\".\n"}},
      {"characters: a full stop, a line break, a quote after a control escape",
       "f() -> $..\ng() -> $\n.\nh() -> $\\^\".\ni() -> $\".\n",
       {"f() -> $..\n", "g() -> $\n.\n", "h() -> $\\^\".\n", "i() -> $\".\n"}},
      {"'...' and '..' at a line's end are no stop", "-type t() :: [a, ...\n].\n-type r() :: 1..\n 2.\n",
       {"-type t() :: [a, ...\n].\n", "-type r() :: 1..\n 2.\n"}},
      {"a quote in a comment", "f() -> ok. % it's\ng() -> x.\n", {"f() -> ok. % it's\n", "g() -> x.\n"}},
      {"an escript's first line", "#!/usr/bin/env escript\n%%! -smp\nmain(_) -> ok.\nf() -> x.\n",
       {"#!/usr/bin/env escript\n%%! -smp\nmain(_) -> ok.\n", "f() -> x.\n"}},
      {"CRLF line ends", "f() -> ok.\r\ng() -> x.\r\n", {"f() -> ok.\r\n", "g() -> x.\r\n"}},
      {"blank lines and comments after the last form", "f() -> ok.\n\n% end\n", {"f() -> ok.\n", "\n% end\n~blank"}},
      {"a last form without its line break", "f() -> ok.\ng() -> x.", {"f() -> ok.\n", "g() -> x."}},
      {"a last form being typed", "f() -> ok.\ng() -> x", {"f() -> ok.\n", "g() -> x~open"}},
      {"an unclosed string runs to the end", "f() -> \"a.\ng() -> ok.\n", {"f() -> \"a.\ng() -> ok.\n~open"}},
      {"nothing", "", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(pieces_of(c.text), c.pieces) << c.note;
}

TEST(ErlangPieces, KnowTheLinesTheyStandOn) {
  EXPECT_EQ(vx_test::piece_lines(hl::erlang_pieces("a.\n\nb() ->\n ok.\nc() -> \"\n\".\nd.")),
            (std::vector<std::pair<int, int>>{{1, 1}, {2, 4}, {5, 6}, {7, 7}}));
}

const hl::ParseFunction& scan() { return *hl::find_parser_row(".erl")->parse_function; }

// What the scan of `text` that found `functions` leaves for the other measures: the cohesion
// reading of the text and, for each clause, whether readings are kept for its lines and which.
struct Left {
  hl::ParsedFunctions functions;
  std::optional<hl::ParsedFunctions> cohesion;
  std::vector<std::optional<hl::ErlangClauseReadings>> clauses;
};

Left left_by(const std::string& text, hl::ParsedFunctions functions) {
  Left left;
  if (auto kept = hl::KeptCohesion<hl::cohesion::ErlangCohesionPropertiesListener>::take(text))
    left.cohesion = kept->functions;
  for (const auto& fn : hr::parsed_fn_to_newline_preserving(text, functions))
    left.clauses.push_back(hl::take_kept_clause_readings(fn.body));
  left.functions = std::move(functions);
  return left;
}

void expect_same(const Left& a, const Left& b, const std::string& note) {
  EXPECT_EQ(a.functions, b.functions) << note;
  EXPECT_EQ(a.cohesion, b.cohesion) << note;
  ASSERT_EQ(a.clauses.size(), b.clauses.size()) << note;
  for (std::size_t i = 0; i < a.clauses.size(); ++i) {
    ASSERT_EQ(a.clauses[i].has_value(), b.clauses[i].has_value()) << note << " clause " << i;
    if (!a.clauses[i]) continue;
    EXPECT_EQ(a.clauses[i]->decisions, b.clauses[i]->decisions) << note << " clause " << i;
    EXPECT_EQ(a.clauses[i]->nesting, b.clauses[i]->nesting) << note << " clause " << i;
    EXPECT_EQ(a.clauses[i]->arguments.size(), b.clauses[i]->arguments.size()) << note << " clause " << i;
  }
}

// The scan of the whole of `text`, with no reading of any piece kept.
Left whole(const std::string& text) {
  hl::erlang_piece_scan().forget();
  return left_by(text, scan().parse("src/m.erl", text, nullptr));
}

// What the row's scan of `edited` leaves right after a scan of `before` (none where empty).
Left read_after(const std::string& before, const std::string& edited) {
  hl::erlang_piece_scan().forget();
  if (!before.empty()) scan().parse("src/m.erl", before, nullptr);
  return left_by(edited, scan().parse("src/m.erl", edited, nullptr));
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

const std::string kModule =
    "-module(m).\n-export([f/1, g/2]).\n\n"
    "%% the first\nf(X) when X > 0 ->\n    case X of\n        1 -> one;\n        _ -> many\n    end;\n"
    "f(_) ->\n    none.\n\n"
    "-s" "pec g(integer(), list()) -> list().\ng(N, L) ->\n    [Y * N || Y <- L, Y > 0].\n\n"
    "h(\"a.\nb\", $.) -> 'c.\nd';\nh(_, _) -> if true -> ok end.\n\n"
    "k(A, B) -> try A + B catch _:_ -> receive x -> y after 0 -> z end end.\n";

TEST(ErlangFormReuse, AnEditBetweenOrInsideWholeFormsGivesTheScanOfTheWholeText) {
  struct Case {
    std::string note;
    std::string edited;
  };
  const std::string fixture = vx_test::read_file(std::filesystem::path(VX_FIXTURES_DIR) / "erlang" / "billing.erl");
  for (const std::string& before : {kModule, fixture}) {
    const std::vector<Case> cases = {
        {"a line feed after the last form", before + "\n"},
        {"a comment after the last form", before + "% more\n"},
        {"a form added at the end, without its line break", before + "z() -> zz."},
        {"a form added first", "%% new\nn() -> new.\n" + before},
        {"forms moved", before.substr(before.find("\n\n") + 2) + before.substr(0, before.find("\n\n") + 2)},
        {"a form removed", before.substr(0, before.rfind("\n\n") + 2)},
        {"lines added inside a form", replaced(before, "->", "->\n\n")},
        {"a token changed inside a form", replaced(before, "(", "( ")},
    };
    for (const auto& c : cases) {
      const Left reference = whole(c.edited);
      hl::erlang_piece_scan().forget();
      scan().parse("src/m.erl", before, nullptr);
      const auto functions = hl::erlang_piece_scan().by_pieces("src/m.erl", c.edited, nullptr);
      ASSERT_TRUE(functions.has_value()) << c.note;
      expect_same(left_by(c.edited, *functions), reference, c.note);
      // Through the scan's row, the same.
      expect_same(read_after(before, c.edited), reference, c.note + ", by the row");
    }
  }
}

TEST(ErlangFormReuse, ATextWhoseFormsWereAllReadIsReadWithoutAParse) {
  // The scan of the whole text keeps its pieces as its forms cut it: they are the pieces the
  // text cuts into by its full stops, so that nothing of it is parsed again.
  std::vector<std::string> texts = {kModule};
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VX_FIXTURES_DIR) / "erlang"))
    texts.push_back(vx_test::read_file(entry.path()));
  for (const std::string& text : texts) {
    hl::erlang_piece_scan().forget();
    scan().parse("src/m.erl", text, nullptr);
    hl::ParseTimings timings;
    const std::string edited = text + "\n";
    const auto functions = hl::erlang_piece_scan().by_pieces("src/m.erl", edited, &timings);
    ASSERT_TRUE(functions.has_value()) << text;
    EXPECT_EQ(timings.parse_ns, 0) << text;
    EXPECT_EQ(timings.lex_ns, 0) << text;
    EXPECT_FALSE(timings.full_pass) << text;
    EXPECT_EQ(left_by(edited, *functions).functions, whole(edited).functions) << text;
  }
}

TEST(ErlangFormReuse, TextsWhosePiecesCannotStandForThemAreScannedWhole) {
  struct Case {
    std::string note;
    std::string before;
    std::string edited;
  };
  const std::vector<Case> cases = {
      {"a form being typed", kModule, kModule + "z() ->\n    zz(\n"},
      {"a form broken in the middle", kModule, replaced(kModule, "none.", "none")},
      {"a bracket left open inside a form", kModule, replaced(kModule, "[Y * N", "[[Y * N")},
      {"nothing read before", "", kModule},
      // The record's field stands after the line break: a piece cut there is no whole form, so
      // nothing of the text is kept.
      {"a record's field on the next line", "-module(a).\n-record(r, {a}).\nf(X) -> X#r.\na.\ng() -> ok.\n",
       "-module(a).\n-record(r, {a}).\nf(X) -> X#r.\na.\ng() -> ok.\n\n"},
      {"a byte-order mark", "\xEF\xBB\xBF" + kModule, "\xEF\xBB\xBF" + kModule + "\n"},
  };
  for (const auto& c : cases) {
    const Left reference = whole(c.edited);
    hl::erlang_piece_scan().forget();
    if (!c.before.empty()) scan().parse("src/m.erl", c.before, nullptr);
    EXPECT_FALSE(hl::erlang_piece_scan().by_pieces("src/m.erl", c.edited, nullptr).has_value()) << c.note;
    expect_same(read_after(c.before, c.edited), reference, c.note);
  }
}

// A construct being typed inside a form (its "end" not yet written) reads on over the full stop
// into the next form: each edited text, scanned after the text before it, is read as the whole
// text reads it.
TEST(ErlangFormReuse, AConstructBeingTypedIsReadAsTheWholeTextReadsIt) {
  const std::string forms = "-module(m).\nf() ->\n    ok.\ng() ->\n    ok.\nh() -> ok.\n";
  struct Case {
    std::string note;
    std::string edited;
  };
  const std::vector<Case> cases = {
      {"a case being typed", replaced(forms, "f() ->\n", "f() ->\n    case X of\n")},
      {"an if being typed", replaced(forms, "f() ->\n", "f() ->\n    if\n")},
      {"a begin being typed", replaced(forms, "f() ->\n", "f() ->\n    begin\n")},
      {"a fun being typed", replaced(forms, "f() ->\n", "f() ->\n    fun() ->\n")},
      {"a receive being typed", replaced(forms, "f() ->\n", "f() ->\n    receive\n")},
      {"a try being typed", replaced(forms, "f() ->\n", "f() ->\n    try\n")},
  };
  for (const auto& c : cases) expect_same(read_after(forms, c.edited), whole(c.edited), c.note);
}

TEST(ErlangFormReuse, ReadingsOfOneTextServeTheSameFormsInAnother) {
  // The forms of one file, read at other lines in another: their lines move with them.
  hl::erlang_piece_scan().forget();
  scan().parse("src/a.erl", kModule, nullptr);
  const std::string other = "-module(other).\n\n" + kModule.substr(kModule.find("%% the first"));
  const auto functions = hl::erlang_piece_scan().by_pieces("src/b.erl", other, nullptr);
  ASSERT_TRUE(functions.has_value());
  const Left reference = whole(other);
  EXPECT_EQ(*functions, reference.functions);
  ASSERT_FALSE(functions->empty());
  EXPECT_EQ(functions->front().start_line, 4);  // line 5 in the text read first
  hl::erlang_piece_scan().forget();
  EXPECT_EQ(hl::erlang_piece_scan().weight(), 0u);
}

}  // namespace
