// Text nested deeper than any real file, per language: every measure refuses it before it
// parses (no crash, no stack or prediction cache spent on it), while the same constructs
// nested a little, or used side by side many times, are read as usual.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ErlangLexer.h"
#include "ErlangParser.h"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/erlang/erlang_lexer.hpp"
#include "hotspots_lumora/languages/prediction/prediction_cache.hpp"
#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "hotspots_lumora/languages/front_end/keyword_blocks.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;

namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Characters placed against a page no one may read, before their first character or after
// their last: a read outside the text faults at once, as it does in a worker whose text landed
// at the start of a fresh mapping, instead of reading whatever lay beside it.
class GuardedChars {
 public:
  GuardedChars(std::u32string_view chars, bool guard_after) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t bytes = chars.size() * sizeof(char32_t);
    const std::size_t span = (bytes + page - 1) / page * page;
    size_ = span + 2 * page;
    void* mapped = ::mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::runtime_error("no memory for the guarded text");
    base_ = static_cast<char*>(mapped);
    ::mprotect(base_, page, PROT_NONE);
    ::mprotect(base_ + page + span, page, PROT_NONE);
    char* at = base_ + page + (guard_after ? span - bytes : 0);
    std::memcpy(at, chars.data(), bytes);
    view_ = std::u32string_view(reinterpret_cast<const char32_t*>(at), chars.size());
  }
  GuardedChars(const GuardedChars&) = delete;
  GuardedChars& operator=(const GuardedChars&) = delete;
  ~GuardedChars() { ::munmap(base_, size_); }
  std::u32string_view view() const { return view_; }

 private:
  char* base_ = nullptr;
  std::size_t size_ = 0;
  std::u32string_view view_;
};

// One way to nest a language's blocks: head, n openers, a middle, n closers, tail.
struct Nesting {
  const char* name;
  const char* extension;
  std::string head, opener, middle, closer, tail;
  std::string text(int n) const { return head + repeat(opener, n) + middle + repeat(closer, n) + tail; }
};

const std::vector<Nesting>& keyword_nestings() {
  static const std::vector<Nesting> rows{
      {"erlang case", ".erl", "f(X) -> ", "case X of a -> ", "ok", " end", ".\n"},
      {"erlang if", ".erl", "f(X) -> ", "if X -> ", "ok", " end", ".\n"},
      {"erlang begin", ".erl", "f(X) -> ", "begin ", "X", " end", ".\n"},
      {"erlang receive", ".erl", "f() -> ", "receive a -> ", "ok", " end", ".\n"},
      {"erlang try", ".erl", "f() -> ", "try ", "ok", " catch _ -> ok end", ".\n"},
      {"elixir if do", ".ex", "defmodule M do\n  def f(x) do\n", "if x do\n", ":ok\n", "end\n", "  end\nend\n"},
      {"elixir fn", ".ex", "defmodule M do\n  def f(x) do\n", "fn -> ", "x", " end", "\n  end\nend\n"},
      {"elixir case", ".exs", "defmodule M do\n  def f(x) do\n", "case x do\n_ -> ", ":ok\n", "end\n",
       "  end\nend\n"},
      {"ruby if", ".rb", "def f(x)\n", "if x\n", "1\n", "end\n", "end\n"},
      {"ruby begin", ".rb", "def f(x)\n", "begin\n", "1\n", "end\n", "end\n"},
      {"ruby do", ".rb", "def f(x)\n", "x.each do |y|\n", "y\n", "end\n", "end\n"},
      {"ruby class", ".rb", "", "class A\n", "def f; end\n", "end\n", ""},
      {"visual basic if", ".vb", "Module M\nSub F(x As Integer)\n", "If x Then\n", "x = 1\n", "End If\n",
       "End Sub\nEnd Module\n"},
      {"visual basic do", ".vb", "Module M\nSub F(x As Integer)\n", "Do While x > 0\n", "x = 1\n", "Loop\n",
       "End Sub\nEnd Module\n"},
      {"visual basic try", ".vb", "Module M\nSub F(x As Integer)\n", "Try\n", "x = 1\n",
       "Catch e As Exception\nEnd Try\n", "End Sub\nEnd Module\n"},
      {"brightscript if", ".brs", "function f(x)\n", "if x then\n", "x = 1\n", "end if\n", "end function\n"},
      {"brightscript while", ".brs", "function f(x)\n", "while x\n", "x = 1\n", "end while\n", "end function\n"},
      {"brightscript for", ".brs", "function f(x)\n", "for each y in x\n", "x = 1\n", "end for\n",
       "end function\n"},
  };
  return rows;
}

// The measures that parse a file of the extension, each run on the text.
std::vector<std::pair<std::string, std::function<void(const std::string&, const std::string&)>>> measures_of(
    const std::string& extension) {
  std::vector<std::pair<std::string, std::function<void(const std::string&, const std::string&)>>> out;
  if (const auto* row = hl::find_parser_row(extension)) {
    auto scan = row->parse_function;
    out.emplace_back("function scan", [scan](const std::string& path, const std::string& text) {
      scan->parse(path, text, nullptr);
    });
  }
  if (auto cc = hr::complexity_parser_for(extension)) {
    out.emplace_back("complexity", [cc](const std::string& path, const std::string& text) { (*cc)(path, text); });
  }
  if (auto nesting = hc::nested_complexity_parser_for(extension)) {
    out.emplace_back("nesting",
                     [nesting](const std::string& path, const std::string& text) { (*nesting)(path, text); });
  }
  return out;
}

TEST(HostileNesting, DeepKeywordBlocksAreRefusedByEveryMeasure) {
  for (const Nesting& row : keyword_nestings()) {
    const std::string path = std::string("deep") + row.extension;
    const auto measures = measures_of(row.extension);
    ASSERT_FALSE(measures.empty()) << row.name;
    for (const int depth : {20000, 60000}) {
      const std::string text = row.text(depth);
      for (const auto& [measure, run] : measures) {
        // Refused by the check before any parse, not by a parse that ran out of levels.
        std::string refusal = "none";
        try {
          run(path, text);
        } catch (const hl::NestingTooDeep& e) {
          refusal = e.what();
        }
        EXPECT_NE(refusal.find("(1001 levels)"), std::string::npos)
            << row.name << ", " << measure << ", depth " << depth << ": " << refusal;
      }
    }
    // Nested as real code is: read as usual.
    for (const auto& [measure, run] : measures) {
      EXPECT_NO_THROW(run(path, row.text(30))) << row.name << ", " << measure;
    }
    EXPECT_NO_THROW(hl::parse_function_statistics(path, row.text(30))) << row.name;
    EXPECT_THROW(hl::parse_function_statistics(path, row.text(20000)), hl::ParseException) << row.name;
  }
}

TEST(HostileNesting, OnlyWordsThatOpenABlockCount) {
  // The word in [brackets] of each text, and what it does to the nesting count.
  struct Case {
    const char* grammar;
    std::string text;
    int effect;
  };
  const std::vector<Case> cases{
      {"RubyMicro.g4", "[begin]\n", 1},          {"RubyMicro.g4", "x.each [do] |y|", 1},
      {"RubyMicro.g4", "  [if] x\n", 1},         {"RubyMicro.g4", "a; [unless] x", 1},
      // A method's body as it is measured: its definition first, after its indentation.
      {"RubyMicro.g4", "  [def] connect\n  end", 1}, {"RubyMicro.g4", "[module] M\nend", 1},
      // A line opener after a continued line is still a modifier; at the text's start it opens.
      {"RubyMicro.g4", "raise E \\\n  [if] x", 0}, {"RubyMicro.g4", "\n[if] x\n", 1},
      {"RubyMicro.g4", "x = \\\n  [if] y", 1},    {"RubyMicro.g4", "\\\n  [if] y", 0},
      {"RubyMicro.g4", "x = 1 [if] y", 0},        {"RubyMicro.g4", "y [unless] r", 0},
      {"RubyMicro.g4", "range.[begin]", 0},      {"RubyMicro.g4", "A::[class]", 0},
      {"RubyMicro.g4", "x :[end]", 0},
      // A block keyword after a key's ":" with a blank between, or after "=>", is a hash
      // value's or a keyword argument's block (a symbol is glued to its ":"; "::" names a
      // constant); a modifier after the hash is one still.
      {"RubyMicro.g4", "{ a: [if] c", 1},       {"RubyMicro.g4", "f(a: [unless] b", 1},
      {"RubyMicro.g4", "\"k\" => [if] c", 1},   {"RubyMicro.g4", "c ? 1 : [begin]", 1},
      {"RubyMicro.g4", "{ a: [while] c do", 1},  {"RubyMicro.g4", "{ a: while c [do]", 0},
      {"RubyMicro.g4", "x :[if] => 1", 0},      {"RubyMicro.g4", "A:: [end]", 0},
      {"RubyMicro.g4", "{ a: 1 } [if] c", 0},
      // A key spelt as a keyword (`g(class: 1)`) is a token of its own before this check: a
      // keyword the lexer leaves before ":" ends a ternary's branch and counts as the grammars
      // read it.
      {"RubyMicro.g4", "c ? begin 1 [end]: 2", -1},
      // A loop opens where a statement starts and shares its "end" with the "do" after its
      // condition; a definition opens unless it is of one line.
      {"RubyMicro.g4", "[while] x do", 1},       {"RubyMicro.g4", "while x [do]", 0},
      {"RubyMicro.g4", "a; for x in y [do]", 0}, {"RubyMicro.g4", "i += 1 [while] i < 3", 0},
      {"RubyMicro.g4", "[def] f = 1", 0},        {"RubyMicro.g4", "[def] +(o) = add(o)", 0},
      {"RubyMicro.g4", "[def] f(a)", 1},         {"RubyMicro.g4", "[def] ==(o)", 1},
      {"RubyMicro.g4", "[def] wrap width = 80", 1},
      // A `for` is never a modifier; an "if" whose condition `then` ends opens a block, one
      // whose line has `then` only in a string, a comment or after ";" does not.
      {"RubyMicro.g4", "x.r { [for] i in y; z; end }", 1}, {"RubyMicro.g4", "f {|n| [if] n then 1 end}", 1},
      {"RubyMicro.g4", "f {|n| [unless] n then 1 end}", 1}, {"RubyMicro.g4", "x [if] y == \"then\"", 0},
      {"RubyMicro.g4", "x [if] y # then", 0},    {"RubyMicro.g4", "x [if] y; z.then", 0},
      {"RubyMicro.g4", "x [if] y.then", 0},
      {"RubyMicro.g4", "[end]", -1},             {"RubyComplexity.g4", "[case] x", 1},
      {"Erlang.g4", "f() -> [case] X of", 1},    {"Erlang.g4", "-[if](?A).", 0},
      {"Erlang.g4", "F = [fun] f/1", 0},         {"Erlang.g4", "[end].", -1},
      {"Elixir.g4", "def f [do]", 1},            {"Elixir.g4", "[fn] x -> x", 1},
      {"Elixir.g4", "x.[do]", 0},                {"Elixir.g4", "[:do, :[fn]]", 0},
      {"Elixir.g4", "[end]", -1},
      // An If opens a block only on a line of its own ending in Then (before any comment);
      // a closing phrase is one token or several.
      {"VisualBasic.g4", "[If] x Then\n", 1},            {"VisualBasic.g4", "  [IF] x THEN ' note\n", 1},
      {"VisualBasic.g4", "[If] s = \"a 'b\" Then", 1},    {"VisualBasic.g4", "[If] x Then y = 1\n", 0},
      {"VisualBasic.g4", "[If] x Then _\n", 0},          {"VisualBasic.g4", "#[If] DEBUG Then\n", 0},
      {"VisualBasic.g4", "Else [If] x Then\n", 0},       {"VisualBasic.g4", "[If] x OrThen\n", 0},
      {"VisualBasic.g4", "[Do] While x", 1},              {"VisualBasic.g4", "x = y.[Do]", 0},
      {"VisualBasic.g4", "[Do While] x > 0", 1},          {"VisualBasic.g4", "[Loop Until] x", -1},
      {"VisualBasic.g4", "[For] i = 1 To 2", 0},          {"VisualBasic.g4", "[End If]", -1},
      {"VisualBasic.g4", "[End]  if", -1},                {"VisualBasic.g4", "[End] Sub", 0},
      {"VisualBasic.g4", "[End] Iffy", 0},                {"VisualBasic.g4", "[Loop] Until x", -1},
      // Words are told by their first letter and length first: a block word's letter and
      // length in another word, a closer beside an opener of the same letter, case.
      {"VisualBasic.g4", "[end] if", -1},                 {"VisualBasic.g4", "[Wend]", -1},
      {"VisualBasic.g4", "[Tab] x", 0},                   {"RubyMicro.g4", "[END]", 0},
      {"BrightScript.g4", "[if] x then\n", 1},           {"BrightScript.g4", "[if] x then return 1\n", 0},
      {"BrightScript.g4", "[for] each y in x", 1},        {"BrightScript.g4", "exit [while]", 0},
      {"BrightScript.g4", "[endif]", -1},                 {"BrightScript.g4", "[end] function", -1},
      {"BrightScript.g4", "x = m.[next]", 0},
  };
  for (const Case& c : cases) {
    const auto* blocks = hl::keyword_blocks_for(c.grammar);
    ASSERT_NE(blocks, nullptr) << c.grammar;
    std::string text = c.text;
    // The last "[" ... "]" marks the word.
    const std::size_t open = text.rfind('['), close = text.find(']', open);
    const std::string word = text.substr(open + 1, close - open - 1);
    text = text.substr(0, open) + word + text.substr(close + 1);
    const std::u32string chars(text.begin(), text.end());
    // Nothing outside the text is read, whichever end of it the word stands at.
    for (const bool guard_after : {false, true}) {
      const GuardedChars guarded(chars, guard_after);
      EXPECT_EQ(blocks->effect(guarded.view(), open, open + word.size() - 1), c.effect)
          << c.grammar << ": " << c.text;
    }
  }
  EXPECT_EQ(hl::keyword_blocks_for("Java.g4"), nullptr);
}

// A word at the very start of the text has no line before it that a backslash could
// continue: what lies in memory before the text (here a continued line of a larger buffer the
// text is a view of) is never read, and the word opens as at the start of any line.
TEST(HostileNesting, AWordAtTheStartOfTheTextReadsNothingBeforeIt) {
  const auto* blocks = hl::keyword_blocks_for("RubyMicro.g4");
  ASSERT_NE(blocks, nullptr);
  const std::u32string buffer = U"x \\\nif a\n  b\nend\n";
  const std::u32string_view text = std::u32string_view(buffer).substr(4);
  ASSERT_EQ(text.substr(0, 2), U"if");
  EXPECT_EQ(blocks->effect(text, 0, 1), 1);
  const std::u32string alone(text);
  EXPECT_EQ(blocks->effect(alone, 0, 1), 1);
}

TEST(HostileNesting, ManyWordsSideBySideAreNoNesting) {
  // Far more opening words than the limit, each block closed: read as usual.
  struct Case {
    const char* extension;
    const char* line;
  };
  const std::vector<Case> cases{
      {".ex", "def f(x) do\n  if x.do, do: fn -> :do end, else: :fn\nend\n"},
      {".erl", "-if(?A).\n-endif.\nf(X) -> case X of a -> begin ok end end.\n"},
      {".vb", "Module M\nSub F(x)\nIf x Then y = 1\nIf x Then ' c\nDo\nLoop\nEnd If\nEnd Sub\nEnd Module\n"},
      {".brs", "function f(x)\nif x then return 1\nif x then\nfor each y in x\nnext\nend if\nend function\n"},
  };
  for (const Case& c : cases) {
    const std::string text = repeat(c.line, 1500);
    const std::string path = std::string("wide") + c.extension;
    for (const auto& [measure, run] : measures_of(c.extension)) {
      EXPECT_NO_THROW(run(path, text)) << c.extension << ", " << measure;
    }
  }
}

TEST(HostileNesting, DeepBracketsAreRefusedInEveryLanguage) {
  // Every language of the parse table, bracket nesting too deep for any parser: refused (or
  // read without a crash where a language's scan never nests on brackets).
  for (const auto& row : hl::parser_rows()) {
    // Model files are XML (below); ".vx..." rows are the tests' own stand-in languages.
    if (row.extension == ".emx" || row.extension == ".efx" || row.extension.starts_with(".vx")) continue;
    const std::string path = "deep" + row.extension;
    for (const std::string& text : {repeat("f(", 20000) + repeat(")", 20000), repeat("{", 60000) + repeat("}", 60000)}) {
      for (const auto& [measure, run] : measures_of(row.extension)) {
        try {
          run(path, text);
        } catch (const hl::NestingTooDeep&) {
        } catch (const hl::ParseException&) {
        } catch (const std::exception& e) {
          ADD_FAILURE() << row.extension << ", " << measure << ": " << e.what();
        }
      }
    }
  }
}

// A bracket a grammar lexes as one token with a mark before it (Clojure's set "#{") opens a
// level as the bracket alone does: thousands of them unclosed before a function are refused by
// the check, not read by a parse that looks ahead over all of them for each.
TEST(HostileNesting, MarkedBracketsAreRefusedAsTheirBracketsAre) {
  struct Case {
    const char* extension;
    std::string opener, closer, head, tail;
  };
  const std::vector<Case> cases{
      {".clj", "#{", "}", "(defn f [] ", ")\n"},
      {".clj", "#{(", ")}", "(defn f [] ", ")\n"},
  };
  for (const Case& c : cases) {
    const std::string path = std::string("deep") + c.extension;
    const auto measures = measures_of(c.extension);
    ASSERT_FALSE(measures.empty()) << c.extension;
    const std::string unclosed = repeat(c.opener, 20000) + "\n(defn f [] 1)\n";
    for (const auto& [measure, run] : measures) {
      std::string refusal = "none";
      try {
        run(path, unclosed);
      } catch (const hl::NestingTooDeep& e) {
        refusal = e.what();
      } catch (const hl::ParseException& e) {
        refusal = e.what();
      }
      EXPECT_NE(refusal.find("levels)"), std::string::npos) << c.opener << ", " << measure << ": " << refusal;
    }
    // Nested as real code is: read as usual.
    const std::string nested = c.head + repeat(c.opener, 30) + "1" + repeat(c.closer, 30) + c.tail;
    for (const auto& [measure, run] : measures) EXPECT_NO_THROW(run(path, nested)) << c.opener << ", " << measure;
  }
}

TEST(HostileNesting, ATextOfFewOpenersIsOneItsLexingReads) {
  // Just within the limit and just past it, of each kind of opener the check counts: where
  // the quick count says a text is within, the lexing reads it; past it, both refuse.
  struct Case {
    const char* name;
    std::string opener;
    bool with_blocks;
  };
  const std::vector<Case> cases{
      {"brackets", "[", false},
      {"angles that may open type arguments", "A < ", false},
      {"opening words", "case X of a -> ", true},
  };
  const auto* blocks = hl::keyword_blocks_for("Erlang.g4");
  ASSERT_NE(blocks, nullptr);
  for (const Case& c : cases) {
    for (const int n : {998, 1001}) {
      const std::string text = repeat(c.opener, n);
      const bool within = hl::bracket_nesting_within(text, c.with_blocks ? blocks : nullptr);
      EXPECT_EQ(within, n <= 1000) << c.name << ", " << n;
      bool refused = false;
      try {
        hl::lex_tokens<hl::generated::ErlangLexer>(text, [](const auto&) { return 0; });
      } catch (const hl::NestingTooDeep&) {
        refused = true;
      }
      EXPECT_EQ(refused, n > 1000) << c.name << ", " << n;
    }
  }
  // Words spelled inside other words, or in another case, are counted too: more than the
  // lexing may find, never fewer.
  EXPECT_FALSE(hl::bracket_nesting_within(repeat("showcase ", 1001), blocks));
  EXPECT_TRUE(hl::bracket_nesting_within(repeat("CASE ", 1001), blocks));
  // Openers far apart in a long text count together, wherever the count stops.
  const std::string spread = repeat("( ", 500) + repeat(" ", 9000) + repeat("{", 499);
  EXPECT_TRUE(hl::bracket_nesting_within(spread + "[" + repeat(" ", 5000)));
  EXPECT_FALSE(hl::bracket_nesting_within(spread + "[" + repeat(" ", 5000) + "<"));
  EXPECT_FALSE(hl::bracket_nesting_within(repeat("<", 1001) + repeat(" ", 20000)));
}

// Whether the nesting check refuses `text` as the Erlang grammar's lexer makes its tokens.
bool refused_by_check(const std::string& text, std::size_t limit) {
  hl::LenientInputStream chars(text);
  hl::generated::ErlangLexer lexer(&chars);
  lexer.removeErrorListeners();
  antlr4::CommonTokenStream tokens(&lexer);
  tokens.fill();
  try {
    hl::check_bracket_nesting(tokens, chars, limit);
  } catch (const hl::NestingTooDeep&) {
    return true;
  }
  return false;
}

// A hand-written lexer checks the nesting only once it has read more openers than the limit,
// and then reads the tokens it kept before: it refuses where the check over the generated
// lexer's tokens does, wherever in the text the nesting grows too deep, and lexes the rest.
TEST(HostileNesting, AHandLexerPastManyOpenersRefusesAsTheCheckDoes) {
  // Erlang words that open no block: the check of the stream counts brackets alone, as the
  // hand lexer's does.
  const std::vector<std::pair<const char*, std::string>> texts{
      {"many pairs", repeat("f() ", 1500)},
      {"deep after many pairs", repeat("f() ", 600) + repeat("(", 1001) + repeat(")", 1001)},
      {"deep before the limit is passed", repeat("[", 999) + repeat("]", 999) + repeat("{", 2) + repeat("}", 2) +
                                              repeat("(", 1001)},
      {"just within after many", repeat("{a} ", 1200) + repeat("{", 1000) + repeat("}", 1000)},
      {"angles, and closers of two", repeat("A < ", 700) + repeat("B >> ", 350) + repeat("(", 600) + repeat(")", 600)},
      {"angles ended by a bracket", repeat("A < ", 800) + "; " + repeat("[", 600) + repeat("]", 600)},
      {"too many angles", repeat("A < ", 1001)},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    bool refused = false;
    try {
      hl::lex_erlang(hl::decode_utf8_lenient(text));
    } catch (const hl::NestingTooDeep&) {
      refused = true;
    }
    EXPECT_EQ(refused, refused_by_check(text, hl::kMaxBracketNesting));
  }
}

TEST(HostileNesting, TheCheckRefusesAtTheLimitHoweverFewTheTokens) {
  // A short text is let through without a look at its tokens: where every token opens a
  // level, one level past the limit is still refused, and the limit itself is not.
  struct Case {
    const char* name;
    std::string opener;
  };
  const std::vector<Case> cases{{"brackets", "("}, {"angles", "< "}, {"opening words", "begin "}};
  for (const Case& c : cases) {
    for (const std::size_t limit : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
      for (const std::size_t n : {limit - 1, limit, limit + 1, limit + 2}) {
        EXPECT_EQ(refused_by_check(repeat(c.opener, static_cast<int>(n)), limit), n > limit)
            << c.name << ", " << n << " openers, limit " << limit;
      }
    }
  }
}

TEST(HostileNesting, AnglesCountUntilATokenThatCannotStandInTypeArguments) {
  // Limit 4: three angles open, then a token, then more angles. Where the token ends the type
  // arguments, the angles before it no longer count; a closing angle takes one (">>" two) off.
  struct Case {
    const char* text;
    bool refused;
  };
  const std::vector<Case> cases{
      {"< < < < <", true},        {"< < < ; < < <", false},  {"< < < = < < <", false},
      {"< < < | < < <", false},   {"< < < == < < <", false}, {"< < < =/= < < < <", true},
      {"< < < ( < < <", false},   {"< < < ( < < < <", true}, {"< < < ) < < <", false},
      {"< < < { < < <", false},   {"< < < [ <", true},       {"< < < ] < < <", true},
      {"< < < > < <", false},     {"< < < > < < <", true},   {"< < < >> < < <", false},
      {"< < < >> < < < <", true}, {"a < < < b < <", true},   {"< < < , < <", true},
  };
  for (const Case& c : cases) EXPECT_EQ(refused_by_check(c.text, 4), c.refused) << c.text;
}

// A measure that answers a text without lexing it (no word of a decision in it) answers a
// text nested too deeply as its lexing would: refused; one just within the limit it answers.
TEST(HostileNesting, AMeasureThatNeedsNoLexingRefusesWhatTheLexingWould) {
  for (const char* extension : {".java", ".cs", ".kt", ".scala", ".rs", ".dart", ".c", ".cpp", ".js", ".py"}) {
    const std::string path = std::string("angles") + extension;
    for (const auto& [measure, run] : measures_of(extension)) {
      std::string refusal = "none";
      try {
        run(path, repeat("A < ", 1001) + "\n");
      } catch (const hl::NestingTooDeep& e) {
        refusal = e.what();
      } catch (const std::exception& e) {
        refusal = std::string("another failure: ") + e.what();
      }
      EXPECT_NE(refusal.find("(1001 levels)"), std::string::npos) << extension << ", " << measure << ": " << refusal;
    }
    const auto cc = hr::complexity_parser_for(extension);
    ASSERT_NE(cc, nullptr) << extension;
    EXPECT_NO_THROW((*cc)(path, repeat("A < ", 998) + "\n")) << extension;
  }
}

TEST(HostileNesting, DeepXmlIsRefusedAsItIsRead) {
  for (const char* extension : {".efx", ".emx"}) {
    const std::string text = "<xmi:XMI>" + repeat("<a>", 250000) + repeat("</a>", 250000) + "</xmi:XMI>";
    EXPECT_THROW(hl::parse_function_statistics(std::string("m/deep") + extension, text), hl::ParseException);
    EXPECT_THROW(hl::find_parser_row(extension)->parse_function->parse("m/deep.efx", text, nullptr),
                 hl::NestingTooDeep);
    // A thousand levels is the most a model may nest.
    const std::string deepest = "<xmi:XMI>" + repeat("<a>", 999) + repeat("</a>", 999) + "</xmi:XMI>";
    EXPECT_NO_THROW(hl::parse_function_statistics(std::string("m/deepest") + extension, deepest));
  }
}

// Erlang whose decisions the parser's own tables do not all settle (most of an ordinary
// function's are answered from the next token or two): some reach the engine and its caches.
const char* const kErlangTheEngineReads =
    "f(X) -> case X of a -> 1; b when X > 2 -> fun(Y) -> Y end; _ -> [Z || Z <- X] end.\n"
    "g(#r{a = A} = R, <<B:8, C/binary>>) -> try h(R#r.b, #{k := V} = M) of {ok, W} -> W catch error:E:S -> {E, S} "
    "after ok end, receive {x, Q} when Q > 1 -> Q after 10 -> fun m:f/1 end, [{K, V2} || {K, V2} <- maps:to_list(M), "
    "<<D>> <= C, K =/= D], begin A + B end.\n";

TEST(PredictionCache, PastItsLimitItIsEmptiedAndFillsAgain) {
  const auto cc = hr::complexity_parser_for(".erl");
  ASSERT_NE(cc, nullptr);
  const std::string text = kErlangTheEngineReads;
  const int decisions = (*cc)("a.erl", text);
  // The simulator of a fresh parser works on the grammar's process-wide caches.
  antlr4::ANTLRInputStream none("");
  hl::generated::ErlangLexer lexer(&none);
  antlr4::CommonTokenStream tokens(&lexer);
  hl::generated::ErlangParser parser(&tokens);
  auto& simulator = *parser.getInterpreter<antlr4::atn::ParserATNSimulator>();
  const std::size_t filled = hl::prediction_cache_entries(simulator);
  ASSERT_GT(filled, 0u);
  const std::size_t emptied = hl::prediction_cache_totals().emptied;
  EXPECT_FALSE(hl::bound_prediction_cache(simulator, filled));  // at the limit: kept
  EXPECT_EQ(hl::prediction_cache_entries(simulator), filled);
  EXPECT_EQ(hl::prediction_cache_totals().emptied, emptied);
  EXPECT_TRUE(hl::bound_prediction_cache(simulator, filled - 1));
  EXPECT_EQ(hl::prediction_cache_entries(simulator), 0u);
  EXPECT_EQ(hl::prediction_cache_totals().emptied, emptied + 1);
  EXPECT_EQ((*cc)("a.erl", text), decisions);  // the same answer from emptied caches
  EXPECT_GT(hl::prediction_cache_entries(simulator), 0u);
  EXPECT_EQ(hl::prediction_cache_limit(), hl::kDefaultPredictionCacheLimit);
}

}  // namespace

namespace {

// A long-running process sheds the caches of the grammar it used longest ago first, keeps the
// others, and reads every text as before once a cache is gone.
TEST(PredictionCache, TheGrammarUsedLongestAgoIsShedFirst) {
  const auto erlang = hr::complexity_parser_for(".erl");
  // Go's complexity row counts tokens without a parse; its nesting row parses with a grammar.
  const auto go = hc::nested_complexity_parser_for(".go");
  ASSERT_NE(erlang, nullptr);
  ASSERT_NE(go, nullptr);
  const std::string erl = kErlangTheEngineReads;
  const std::string go_text = "func f(x int) int {\n  if x > 0 && x < 9 {\n    return 1\n  }\n  return 0\n}\n";
  const int erl_decisions = (*erlang)("a.erl", erl);
  const auto go_nesting = (*go)("a.go", go_text);
  while (hl::shed_least_recent_prediction_cache()) {
  }
  EXPECT_EQ(hl::prediction_cache_totals().entries, 0u) << "everything can be shed";
  EXPECT_EQ((*erlang)("a.erl", erl), erl_decisions);
  const auto erlang_only = hl::prediction_cache_totals();
  ASSERT_GT(erlang_only.grammars, 0u);
  EXPECT_EQ((*go)("a.go", go_text), go_nesting);
  const auto both = hl::prediction_cache_totals();
  ASSERT_GT(both.grammars, erlang_only.grammars) << "the Go reading parses with a grammar of its own";

  antlr4::ANTLRInputStream none("");
  hl::generated::ErlangLexer lexer(&none);
  antlr4::CommonTokenStream tokens(&lexer);
  hl::generated::ErlangParser parser(&tokens);
  auto& simulator = *parser.getInterpreter<antlr4::atn::ParserATNSimulator>();
  ASSERT_GT(hl::prediction_cache_entries(simulator), 0u);
  const std::size_t emptied = hl::prediction_cache_totals().emptied;
  for (std::size_t i = 0; i < erlang_only.grammars; ++i) EXPECT_TRUE(hl::shed_least_recent_prediction_cache());
  EXPECT_EQ(hl::prediction_cache_totals().emptied, emptied + erlang_only.grammars);
  EXPECT_EQ(hl::prediction_cache_entries(simulator), 0u) << "Erlang's went first";
  EXPECT_EQ(hl::prediction_cache_totals().grammars, both.grammars - erlang_only.grammars) << "Go's are kept";
  EXPECT_EQ((*erlang)("a.erl", erl), erl_decisions);
  EXPECT_EQ((*go)("a.go", go_text), go_nesting);
}

}  // namespace
