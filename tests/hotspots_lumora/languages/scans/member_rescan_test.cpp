// An edit inside one function is answered by reading that function alone: whatever the edit,
// the answer is the whole text's scan, or none (and the whole text is scanned).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/java/java_measure_lexers.hpp"
#include "hotspots_lumora/languages/scans/member_rescan.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

const hl::ParseFunction& java_scan() {
  const hl::ParserRow* row = hl::find_parser_row(".java");
  return *row->parse_function;
}

std::optional<hl::ParsedFunctions> sure_scan(std::string_view text) {
  hl::ParseTimings timings;
  auto functions = java_scan().parse("src/A.java", text, &timings);
  if (timings.full_pass || timings.unbalanced) return std::nullopt;
  return functions;
}

// The two readings of a Java file that read an edited method alone: the function scan and
// the cohesion parse (whose functions leave out constructors and short accessors, read as
// fields).
struct Reader {
  const char* name;
  hl::Read read;
  const hl::MemberRescan* rescan;
};

const std::vector<Reader>& readers() {
  static const std::vector<Reader> rows = [] {
    const auto* cohesion = hotspots_lumora::recommendations::cohesion::find_cohesion_row(".java")->parser.get();
    return std::vector<Reader>{
        {"scan",
         [](std::string_view text) {
           hl::ParseTimings timings;
           auto functions = java_scan().parse("src/A.java", text, &timings);
           return hl::Reading{std::move(functions), {}, !timings.full_pass && !timings.unbalanced, {}};
         },
         &*java_scan().member_rescan},
        {"cohesion",
         [cohesion](std::string_view text) {
           hl::ParseTimings timings;
           auto p = cohesion->timed_parse("src/A.java", text, &timings);
           return hl::Reading{std::move(p.functions), std::move(p.fields), !timings.full_pass && !timings.unbalanced,
                             std::move(p.blocks)};
         },
         &*cohesion->member_rescan},
    };
  }();
  return rows;
}

hl::FastScan alone_with(const Reader& reader) {
  return [&reader](std::string_view text) -> std::optional<hl::ParsedFunctions> {
    hl::Reading r = reader.read(text);
    if (!r.sure || !r.fields.empty()) return std::nullopt;
    return std::move(r.functions);
  };
}

std::vector<std::string> arguments_of(const hl::ParsedFunction& fn) {
  std::vector<std::string> out;
  if (fn.scanned_arguments == nullptr) return {"(none)"};
  for (const auto& a : *fn.scanned_arguments) out.push_back(a.typeName() + " " + a.getArgumentName());
  return out;
}

// Everything a scan says of the functions, the cutting columns and read arguments included.
void expect_same_scan(const hl::ParsedFunctions& got, const hl::ParsedFunctions& want, const std::string& what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i], want[i]) << what << ": " << want[i].name;
    EXPECT_EQ(got[i].start_column, want[i].start_column) << what << ": " << want[i].name;
    EXPECT_EQ(got[i].end_column, want[i].end_column) << what << ": " << want[i].name;
    EXPECT_EQ(arguments_of(got[i]), arguments_of(want[i])) << what << ": " << want[i].name;
  }
}

const std::string kShapes = R"java(package shop;

import java.util.List;

/** Orders, with methods of the shapes a class holds. */
public class Orders {
  private final List<String> lines;

  public Orders(List<String> lines) {
    this.lines = lines;
  }

  @Override
  public String toString() {
    return "Orders(" + lines.size() + ")";
  }

  int total(int tax, String label) {
    int sum = 0;
    for (String line : lines) {
      if (line.isEmpty()) { continue; }
      sum += line.length() * tax;
    }
    return sum;
  }

  String accented() {
    String s = "caf\u00e9 é";
    return s + "ü";
  }

  Runnable later() {
    return new Runnable() {
      public void run() {
        total(1, "x");
      }
    };
  }

  int one() { return 1; } int two() {
    return 2;
  }

  static class Line {
    String text() {
      if (text == null) {
        return "";
      }
      return text;
    }
    String text;
  }

  /** A text block. */
  String block() {
    String html = """
        <p>{</p>
        """;
    return html;
  }
}
)java";

struct Edit {
  const char* name;
  std::string inserted;  // just before the function's closing brace
};

const std::vector<Edit>& edits() {
  static const std::vector<Edit> rows{
      {"a statement", "  if (a) { b(); }\n  "},
      {"a line more", "\n"},
      {"a word", "x"},
      {"a comment left open", "/*"},
      {"a comment", "/* } */"},
      {"a quote left open", "\""},
      {"a string holding a brace", "String q = \"}\";"},
      {"a brace more", "{"},
      {"a closer more", "}"},
      {"a second function", "}\n  void g() {\n"},
      {"a local class", "class Q { void h() { } }"},
      {"a lambda", "Runnable r = () -> { go(); };"},
  };
  return rows;
}

// The fixtures, and every Java file below VX_RESCAN_CORPUS when it names a folder of real code.
std::vector<std::string> java_texts() {
  std::vector<std::string> texts{kShapes};
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VX_FIXTURES_DIR) + "/java")) {
    if (entry.path().extension() == ".java") texts.push_back(vx_test::read_file(entry.path().string()));
  }
  if (const char* corpus = std::getenv("VX_RESCAN_CORPUS"); corpus != nullptr && *corpus != '\0') {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
      if (entry.path().extension() == ".java") texts.push_back(vx_test::read_file(entry.path().string()));
    }
  }
  return texts;
}

// Where a function's text ends in `text`.
std::size_t end_offset(const std::string& text, const hl::ParsedFunction& fn) {
  std::size_t at = 0;
  for (int line = 1; line < fn.end_line; ++line) at = text.find('\n', at) + 1;
  return at + static_cast<std::size_t>(fn.end_column.value_or(0));
}

// Where a function's text begins in `text`.
std::size_t start_offset(const std::string& text, const hl::ParsedFunction& fn) {
  std::size_t at = 0;
  for (int line = 1; line < fn.start_line; ++line) at = text.find('\n', at) + 1;
  return at + static_cast<std::size_t>(fn.start_column.value_or(0));
}

}  // namespace

TEST(MemberRescan, AnyEditInsideAFunctionGivesTheWholeTextsReadingOrNothing) {
  for (const Reader& reader : readers()) {
    for (const std::string& text : java_texts()) {
      const hl::Reading before = reader.read(text);
      if (!before.sure) continue;
      // The whole text's reading of `edited`, where the splice answers.
      const auto check = [&](const std::string& edited, const std::string& what) {
        const auto spliced = hl::rescan_edited_member(*reader.rescan, alone_with(reader), text, before.functions, edited);
        if (!spliced) return;
        const hl::Reading whole = reader.read(edited);
        EXPECT_TRUE(whole.sure) << reader.name << ": " << what;
        EXPECT_EQ(whole.fields, before.fields) << reader.name << ": " << what;
        expect_same_scan(*spliced, whole.functions, std::string(reader.name) + ": " + what);
      };
      for (const auto& fn : before.functions) {
        if (!fn.end_column) continue;
        const std::size_t closing = end_offset(text, fn) - 1;
        // Before the closing brace, just after the first opening one (the body's, but for an
        // annotation's) and just after the first parenthesis (among the parameters).
        const std::size_t start = start_offset(text, fn);
        const std::vector<std::pair<const char*, std::size_t>> places{
            {"", closing},
            {" after the opener", text.find('{', start) + 1},
            {" among the parameters", text.find('(', start) + 1},
        };
        for (const auto& [where, at] : places) {
          if (at <= start || at > closing) continue;
          for (const Edit& edit : edits()) {
            std::string edited = text;
            edited.insert(at, edit.inserted);
            check(edited, fn.name + " + " + edit.name + where);
          }
        }
        // Taking out the line before the closing brace's, where the function has one inside.
        if (fn.end_line - fn.start_line >= 2) {
          const std::size_t closing_line = text.rfind('\n', closing) + 1;
          const std::size_t line_before = text.rfind('\n', closing_line - 2) + 1;
          std::string edited = text;
          edited.erase(line_before, closing_line - line_before);
          check(edited, fn.name + " - a line");
        }
      }
    }
  }
}

// Cohesion passes over a nested class's body and an initialiser as a block: any edit inside
// one, through the path's last reading, gives the whole text's reading, blocks included; and the
// edits that keep the block whole are read without the whole text.
TEST(MemberRescan, AnyEditInsideAPassedBlockGivesTheWholeTextsReading) {
  const Reader& cohesion = readers()[1];
  std::size_t case_number = 0;
  std::size_t read_alone = 0;
  for (const std::string& text : java_texts()) {
    const hl::Reading before = cohesion.read(text);
    if (!before.sure) continue;
    for (const auto& block : before.blocks) {
      ASSERT_EQ(block.name, hl::kPassedBlock);
      ASSERT_TRUE(block.end_column);
      const std::size_t closing = end_offset(text, block) - 1;
      ASSERT_EQ(text[closing], '}');
      for (const Edit& edit : edits()) {
        std::string edited = text;
        edited.insert(closing, edit.inserted);
        const std::string what = "block at line " + std::to_string(block.start_line) + " + " + edit.name;
        const std::string key = "member-rescan-test\nblock-" + std::to_string(++case_number);
        std::size_t longest = 0;
        const hl::Read recording = [&](std::string_view t) {
          longest = std::max(longest, t.size());
          return cohesion.read(t);
        };
        hl::read_with_rescan(*cohesion.rescan, key, text, recording);
        longest = 0;
        const hl::Reading got = hl::read_with_rescan(*cohesion.rescan, key, edited, recording);
        const hl::Reading whole = cohesion.read(edited);
        EXPECT_EQ(got.sure, whole.sure) << what;
        EXPECT_EQ(got.fields, whole.fields) << what;
        expect_same_scan(got.functions, whole.functions, what);
        expect_same_scan(got.blocks, whole.blocks, what + " (blocks)");
        if (longest < edited.size()) ++read_alone;
      }
    }
  }
  EXPECT_GT(read_alone, 0u) << "no edit of a block was read alone";
}

// A method grown past three lines stops being a short accessor, read as a field by cohesion,
// and one cut to fewer becomes one: the whole file is read again.
TEST(MemberRescan, CohesionReadsAnAccessorThatGrowsOrShrinksPastThreeLinesWhole) {
  const Reader& cohesion = readers()[1];
  const std::string text = "class A {\n  int n;\n  int getN() {\n    return n;\n  }\n  void run() {\n    n++;\n  }\n}\n";
  const hl::Reading before = cohesion.read(text);
  ASSERT_TRUE(before.sure);
  std::string grown = text;
  grown.insert(grown.find("    return n;"), "    n--;\n    n++;\n");
  EXPECT_FALSE(hl::rescan_edited_member(*cohesion.rescan, alone_with(cohesion), text, before.functions, grown));
  std::string edited = text;
  edited.insert(edited.find("    n++;"), "    n += 2;\n");
  const auto spliced = hl::rescan_edited_member(*cohesion.rescan, alone_with(cohesion), text, before.functions, edited);
  ASSERT_TRUE(spliced);
  expect_same_scan(*spliced, cohesion.read(edited).functions, "run");

  const std::string longer = "class A {\n  int n;\n  int getN() {\n    int m = n;\n    return m;\n  }\n}\n";
  const hl::Reading long_before = cohesion.read(longer);
  ASSERT_TRUE(long_before.sure);
  ASSERT_EQ(long_before.functions.size(), 1u) << "an accessor of four lines is a method";
  std::string shrunk = longer;
  shrunk.erase(shrunk.find("    int m = n;\n"), 15);
  ASSERT_EQ(cohesion.read(shrunk).functions.size(), 0u) << "of three, a field";
  EXPECT_FALSE(hl::rescan_edited_member(*cohesion.rescan, alone_with(cohesion), longer, long_before.functions, shrunk));
  // The function scan knows no accessors: the same edit is read from the method's braces.
  const auto scan_before = sure_scan(longer);
  ASSERT_TRUE(scan_before);
  const auto scanned = hl::rescan_edited_member(*java_scan().member_rescan, sure_scan, longer, *scan_before, shrunk);
  ASSERT_TRUE(scanned);
  expect_same_scan(*scanned, java_scan().parse("src/A.java", shrunk, nullptr), "getN");
}

// An edit inside a body that leaves its braces paired is answered without reading the function
// again; one that changes the braces, or lies outside the body, reads it alone (and is
// answered only where that reading settles it).
TEST(MemberRescan, AnEditInsideABodyIsReadFromItsBraces) {
  const hl::MemberRescan& rescan = *java_scan().member_rescan;
  const auto before = sure_scan(kShapes);
  ASSERT_TRUE(before);
  struct Case {
    const char* what;
    std::string from;  // the first place of this in the text
    std::string to;
    bool spliced;
    int reads;  // of the function alone
  };
  const std::vector<Case> cases{
      {"a statement", "    return sum;", "    sum++;\n    return sum;", true, 0},
      {"the first line of the body taken out", "    int sum = 0;\n", "", true, 0},
      {"a comment holding braces", "    return sum;", "    /* } { */ return sum;", true, 0},
      {"a string holding a brace", "    return sum;", "    label = \"}\"; return sum;", true, 0},
      {"characters of several bytes", "return s + \"\u00fc\";", "return s + \"\u00fc\u20ac\";", true, 0},
      {"a text block's inside", "<p>{</p>", "<p>{{</p>", true, 0},
      {"a brace more", "    return sum;", "    { return sum;", false, 1},
      {"a closer more", "    return sum;", "    } return sum;", false, 1},
      {"a comment left open", "    return sum;", "    /* return sum;", false, 1},
      {"a parameter renamed", "int tax,", "int rate,", true, 1},
  };
  for (const Case& c : cases) {
    std::string edited = kShapes;
    const auto at = edited.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what;
    edited.replace(at, c.from.size(), c.to);
    int reads = 0;
    const hl::FastScan counting = [&](std::string_view text) {
      ++reads;
      return sure_scan(text);
    };
    const auto spliced = hl::rescan_edited_member(rescan, counting, kShapes, *before, edited);
    EXPECT_EQ(spliced.has_value(), c.spliced) << c.what;
    EXPECT_EQ(reads, c.reads) << c.what;
    if (spliced) expect_same_scan(*spliced, java_scan().parse("src/A.java", edited, nullptr), c.what);
  }
}

TEST(MemberRescan, WhichEditsAreReadAlone) {
  const hl::MemberRescan& rescan = *java_scan().member_rescan;
  const auto before = sure_scan(kShapes);
  ASSERT_TRUE(before);
  const auto function = [&](const std::string& name) {
    for (const auto& fn : *before)
      if (fn.name == name) return fn;
    std::string names;
    for (const auto& fn : *before) names += fn.name + " ";
    ADD_FAILURE() << name << " not among " << names;
    return hl::ParsedFunction{};
  };
  struct Case {
    const char* function;
    const char* edit;
    bool alone;
  };
  const std::vector<Case> cases{
      {"total", "a statement", true},
      {"total", "a line more", true},
      {"total", "a string holding a brace", true},
      {"total", "a comment", true},
      {"Orders.Line.text", "a statement", true},  // a nested type's method keeps its scoped name
      {"block", "a statement", true},
      {"later", "a lambda", true},
      {"total", "a comment left open", false},  // it runs to the end of a later comment
      {"total", "a brace more", false},
      {"total", "a closer more", false},
      {"total", "a second function", false},
      {"Orders", "a statement", true},     // a constructor keeps its kind: only its body changed
      {"accented", "a statement", true},  // characters of several bytes inside
      {"one", "a statement", false},       // shares its line with the next function
      {"two", "a statement", false},       // shares its line with the one before
  };
  for (const Case& c : cases) {
    const Edit* edit = nullptr;
    for (const Edit& e : edits())
      if (std::string(e.name) == c.edit) edit = &e;
    ASSERT_NE(edit, nullptr) << c.edit;
    std::string edited = kShapes;
    edited.insert(end_offset(kShapes, function(c.function)) - 1, edit->inserted);
    const auto spliced = hl::rescan_edited_member(rescan, sure_scan, kShapes, *before, edited);
    EXPECT_EQ(spliced.has_value(), c.alone) << c.function << " + " << c.edit;
    if (spliced) expect_same_scan(*spliced, java_scan().parse("src/A.java", edited, nullptr), c.function);
  }
}

// The function read alone keeps its lines and columns whatever the lines before it hold: lines
// too short for the type put around it, a first line that is the function's own line's
// neighbour, text of several bytes a character before it.
TEST(MemberRescan, AFunctionIsReadAloneWhateverTheLinesBeforeIt) {
  const hl::MemberRescan& rescan = *java_scan().member_rescan;
  const std::vector<std::pair<const char*, std::string>> texts{
      {"short lines", "class\nA\n{\n  int f() {\n    return 1;\n  }\n}\n"},
      {"on the second line", "class A {\n  int f() {\n    return 1;\n  }\n}\n"},
      {"deep in its line", "class A {\n\n\t\t\t    int f() {\n    return 1;\n  }\n}\n"},
      {"after accented text", "// caf\u00e9 \u00fcber\nclass A {\n  String s = \"\u00e9\u00e9\";\n  int f() {\n    return 1;\n  }\n}\n"},
  };
  for (const auto& [what, text] : texts) {
    SCOPED_TRACE(what);
    const auto before = sure_scan(text);
    ASSERT_TRUE(before);
    std::string edited = text;
    edited.insert(edited.find("    return 1;"), "    int b = 2;\n");
    const auto spliced = hl::rescan_edited_member(rescan, sure_scan, text, *before, edited);
    ASSERT_TRUE(spliced);
    expect_same_scan(*spliced, java_scan().parse("src/A.java", edited, nullptr), "f");
  }
}

TEST(MemberRescan, EditsOutsideEveryFunctionAreScannedWhole) {
  const hl::MemberRescan& rescan = *java_scan().member_rescan;
  const auto before = sure_scan(kShapes);
  ASSERT_TRUE(before);
  const std::vector<std::pair<std::string, std::string>> edits{
      {"a field", "  private int count;\n"},
      {"a method", "  void added() {\n    go();\n  }\n"},
  };
  for (const auto& [name, inserted] : edits) {
    std::string edited = kShapes;
    edited.insert(kShapes.find("  int total("), inserted);
    EXPECT_FALSE(hl::rescan_edited_member(rescan, sure_scan, kShapes, *before, edited)) << name;
  }
  std::string renamed = kShapes;
  renamed.replace(renamed.find("int total("), 9, "int sum(");
  EXPECT_FALSE(hl::rescan_edited_member(rescan, sure_scan, kShapes, *before, renamed));
  EXPECT_FALSE(hl::rescan_edited_member(rescan, sure_scan, kShapes, *before, kShapes));
}

// Through the parse entry: the path's last scan is the base, each answer the whole text's.
TEST(MemberRescan, ThePathsLastScanIsTheBaseOfItsNextText) {
  auto parsed = std::make_shared<std::vector<std::string>>();
  const hl::ParseFunction& java = java_scan();
  const hl::ParseFunction recording{
      "member-rescan-test",
      [parsed, &java](std::string_view path, std::string_view text, hl::ParseTimings* timings) {
        parsed->emplace_back(text);
        return java.parse(path, text, timings);
      },
      java.member_rescan};
  const std::string path = "src/member_rescan/Orders.java";
  hl::parse_with(recording, path, kShapes);
  std::string edited = kShapes;
  edited.insert(kShapes.find("    return sum;"), "    if (tax > 2) { sum++; }\n");
  const auto answer = hl::parse_with(recording, path, edited);
  EXPECT_EQ(parsed->size(), 1u) << "an edit inside a body is read from its braces";
  expect_same_scan(answer, java.parse(path, edited, nullptr), "through the entry");
  std::string renamed = edited;
  renamed.replace(renamed.find("int tax,"), 8, "int rate,");
  const auto alone = hl::parse_with(recording, path, renamed);
  ASSERT_EQ(parsed->size(), 2u);
  EXPECT_NE(parsed->back().find("class _{"), std::string::npos);  // the function alone
  EXPECT_LT(parsed->back().size(), renamed.size());
  expect_same_scan(alone, java.parse(path, renamed, nullptr), "a parameter renamed");

  // Another path has no base: its text is scanned whole, and so is a brace left open.
  std::string again = edited;
  again.insert(again.find("    return sum;"), "    sum--;\n");
  hl::parse_with(recording, path + ".other.java", again);
  EXPECT_EQ(parsed->back(), again);
  std::string open = again;
  open.insert(open.find("    return sum;"), "    if (tax > 3) {\n");
  const auto unbalanced = hl::parse_with(recording, path + ".other.java", open);
  EXPECT_EQ(parsed->back(), open);
  expect_same_scan(unbalanced, java.parse(path, open, nullptr), "a brace being typed");
}

// The two readings of one edit lex the same texts: the second takes the first's tokens, and
// never those of another lexer or another text.
TEST(MemberRescan, RememberedTokensAreTheLexersOwn) {
  static int calls = 0;
  struct Counting {
    static std::vector<hl::RescanToken> words(std::string_view text) {
      ++calls;
      return {{1, 0, 0, text.size() - 1}};
    }
    static std::vector<hl::RescanToken> halves(std::string_view text) {
      ++calls;
      return {{2, 0, 0, text.size() / 2}};
    }
  };
  // The whole text, the function the scan reads alone and the block cohesion reads alone.
  const std::string whole(200, 'w');
  const std::string alone(40, 'a');
  const std::string block(80, 'b');
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(*hl::remembered_tokens(&Counting::words, whole), Counting::words(whole));
    EXPECT_EQ(*hl::remembered_tokens(&Counting::words, alone), Counting::words(alone));
    EXPECT_EQ(*hl::remembered_tokens(&Counting::words, block), Counting::words(block));
  }
  calls = 0;
  hl::remembered_tokens(&Counting::words, whole);
  hl::remembered_tokens(&Counting::words, alone);
  hl::remembered_tokens(&Counting::words, block);
  EXPECT_EQ(calls, 0);  // all three kept
  EXPECT_EQ(hl::remembered_tokens(&Counting::halves, whole)->front().type, 2u);
  EXPECT_EQ(calls, 1);
  // Tokens handed out stay the text's own after the texts lexed next take every kept place.
  const hl::RescanTokens held = hl::remembered_tokens(&Counting::words, whole);
  for (int n = 1; n <= 4; ++n) hl::remembered_tokens(&Counting::halves, std::string(static_cast<std::size_t>(n), 'n'));
  EXPECT_EQ(*held, Counting::words(whole));
  calls = 1;
  const std::string large((1u << 20) + 1, 'x');
  hl::remembered_tokens(&Counting::words, large);
  hl::remembered_tokens(&Counting::words, large);
  EXPECT_EQ(calls, 3);  // too large to keep
}

// The Java scan's tokens of an edited text, taken from the text before the edit, are its own
// lexing: whatever the edit opens or closes before, inside or after the tokens kept.
TEST(MemberRescan, JavaTokensAfterAnEditAreTheEditedTextsLexing) {
  const auto lexed = [](std::string_view text) {
    static const hl::MemberRescan generic = hl::member_rescan_with<hl::JavaScanLexer>("class _{", "\n}");
    return *generic.lex(text);
  };
  const auto expect_relexed = [&](const std::string& before, const std::string& after, const std::string& what) {
    const std::vector<hl::RescanToken> old_tokens = lexed(before);
    ASSERT_EQ(hl::java_scan_rescan_tokens(before), old_tokens) << what;
    const std::vector<hl::RescanToken> want = lexed(after);
    // From the lexing with what it keeps for the next edit, and from that one's again.
    const hl::RescanLexing first = hl::java_scan_relexing({}, nullptr, before);
    ASSERT_EQ(first.tokens, old_tokens) << what;
    const hl::RescanLexing relexed = hl::java_scan_relexing(before, &first, after);
    EXPECT_EQ(relexed.tokens, want) << what << " (kept)";
    EXPECT_EQ(hl::java_scan_relexing(after, &relexed, before).tokens, old_tokens) << what << " (kept, undone)";
  };
  // An edit far below constructs whose reading it can change.
  const std::string tail = "\n  void f() {\n    int a = 1;\n    g(a);\n  }\n}\n";
  struct Case {
    const char* name;
    std::string before;
    std::string after;
  };
  const std::vector<Case> cases{
      {"a comment left open above, closed by the edit", "class A {\n  /* open\n  int x;\n" + tail,
       "class A {\n  /* open\n  int x;\n" + tail.substr(0, 20) + "*/" + tail.substr(20)},
      {"a text block left open above, closed by the edit", "class A {\n  String s = \"\"\"\n  x\n" + tail,
       "class A {\n  String s = \"\"\"\n  x\n" + tail.substr(0, 20) + "\"\"\"" + tail.substr(20)},
      {"a comment opened by the edit runs over the rest", "class A {\n" + tail + "int z;\n",
       "class A {\n" + tail.substr(0, 25) + "/*" + tail.substr(25) + "int z;\n"},
      {"a comment closer taken out", "class A {\n  /* a\n  b */ int x;\n" + tail,
       "class A {\n  /* a\n  b / int x;\n" + tail},
      {"a quote at the end of the line above", "class A {\n  char c = '\n';\n" + tail,
       "class A {\n  char c = '\n'';\n" + tail},
      {"a dot at the end of the line above", "class A {\n  x.\nc\n" + tail, "class A {\n  x.\nclass\n" + tail},
      {"at the very start", "class A {" + tail, "/* */class A {" + tail},
      {"at the very end", "class A {" + tail, "class A {" + tail + "// end"},
      {"characters of several bytes", "class A {" + tail, "class A {" + tail.substr(0, 30) + "é€𝄞" + tail.substr(30)},
      {"characters of several bytes taken out", "class A {" + tail.substr(0, 30) + "é€𝄞" + tail.substr(30), "class A {" + tail},
      {"a byte no character starts", "class A {" + tail, "class A {" + tail.substr(0, 30) + "\xff\xc3" + tail.substr(30)},
      {"lines taken out", "class A {" + tail + tail, "class A {" + tail.substr(0, 14) + tail.substr(30) + tail},
      {"nothing shared", "class A {}", "enum B { X }"},
      {"to an empty text", "class A {}", ""},
      {"from an empty text", "", "class A {}"},
  };
  for (const Case& c : cases) expect_relexed(c.before, c.after, c.name);
  // Every fixture, with edits of the kinds above at places through it.
  const std::vector<std::string> inserted{"/*", "*/", "\"\"\"", "\"", "'", "\n", "//", "é", "{", "}", ".x", "\r\n"};
  for (const std::string& text : java_texts()) {
    for (std::size_t k = 1; k <= 7; ++k) {
      const std::size_t at = text.size() * k / 8;
      for (const std::string& piece : inserted) {
        std::string after = text;
        after.insert(at, piece);
        expect_relexed(text, after, "'" + piece + "' at " + std::to_string(at));
        std::string erased = text;
        erased.erase(at, std::min<std::size_t>(piece.size() * 3, text.size() - at));
        expect_relexed(text, erased, std::to_string(piece.size() * 3) + " characters out at " + std::to_string(at));
      }
    }
  }
}

// An edit that nests brackets past the bound is refused as the lexing of the whole text
// refuses it; one that takes nesting away is lexed.
TEST(MemberRescan, JavaTokensAfterAnEditRefuseRunawayNesting) {
  const std::string deep(hl::kMaxBracketNesting - 2, '(');
  const std::string before = "class A {\n  int f() {\n    return " + deep + ";\n  }\n}\n";
  std::string after = before;
  after.insert(before.find("return ") + 7, "(((");
  EXPECT_THROW(hl::java_scan_rescan_tokens(after), hl::NestingTooDeep);
  std::string shallower = before;
  shallower.erase(before.find("return ") + 7, 3);
  const hl::RescanLexing kept = hl::java_scan_relexing({}, nullptr, before);
  EXPECT_THROW(hl::java_scan_relexing(before, &kept, after), hl::NestingTooDeep);
  EXPECT_EQ(hl::java_scan_relexing(before, &kept, shallower).tokens, hl::java_scan_rescan_tokens(shallower));
}

// A run of edits, each lexed from the last one's lexing and the nesting counts it kept, as an
// editor's keystrokes are: each gives the edited text's own lexing, and refuses nesting past
// the bound exactly where the lexing of the whole text refuses it, wherever the edit lies
// from the deep part and from the counts kept every few hundred tokens.
TEST(MemberRescan, JavaRelexingsInARowCountNestingAsTheWholeTextsLexing) {
  // Many shallow openers before and after one expression nested one short of the bound (with
  // the class's and the method's braces).
  std::string shallow;
  for (int i = 0; i < 120; ++i) shallow += "  int f" + std::to_string(i) + "(int a) { return g((a), [1], x < y); }\n";
  const std::string deep(hl::kMaxBracketNesting - 3, '(');
  const std::string base = "class A {\n" + shallow + "  int d() {\n    return " + deep + "1" +
                           std::string(deep.size(), ')') + ";\n  }\n" + shallow + "}\n";
  struct Step {
    const char* name;
    std::string marker;  // the edit's place: where this is found in the text before the step
    std::size_t offset;  // and how far past it
    std::size_t erase;   // characters taken out there
    std::string inserted;
    bool refused = false;
  };
  const std::string early = "  int f3(";
  const std::string deep_start = "return (";
  const std::string after_deep = "  }\n  int f0";
  // Each step edits the text the last step left; a refused one leaves it as it was.
  const std::vector<Step> steps{
      {"a word early on", early, 0, 0, "x"},
      {"one more level in the deep part: at the bound", deep_start, 7, 0, "("},
      {"two more levels: refused", deep_start, 7, 0, "(", true},
      {"an opener left open early takes the deep part past the bound: refused", early, 0, 0, "(", true},
      {"the deep part's extra level taken out", deep_start, 7, 1, ""},
      {"an opener left open early: the deep part at the bound", early, 0, 0, "("},
      {"another: refused", early, 0, 0, "(", true},
      {"its closer early on", early, 0, 0, ")"},
      {"an opener left open after the deep part", after_deep, 0, 0, "("},
      {"angles left open early", early, 0, 0, "<<<<"},
      {"a statement ends them", "<<<<", 4, 0, ";"},
      {"openers commented out early", early, 0, 0, "/* ((( */"},
      {"a comment opened before the deep part, never closed", "  int d()", 0, 0, "/*"},
      {"and closed after it", after_deep, 4, 0, "*/"},
      {"the comment's opener taken out: the deep part counts again", "/*  int d()", 0, 2, ""},
      {"a line break inside the deep part", deep_start, 500, 0, "\n"},
      {"a closer taken out of the deep part's end", "1)", 1, 1, ""},
  };
  std::string text = base;
  hl::RescanLexing last = hl::java_scan_relexing({}, nullptr, text);
  for (const Step& step : steps) {
    const std::size_t found = text.find(step.marker);
    ASSERT_NE(found, std::string::npos) << step.name;
    std::string next = text;
    next.replace(found + step.offset, step.erase, step.inserted);
    bool refused = false;
    std::vector<hl::RescanToken> want;
    try {
      want = hl::java_scan_rescan_tokens(next);
    } catch (const hl::NestingTooDeep&) {
      refused = true;
    }
    EXPECT_EQ(refused, step.refused) << step.name;
    if (refused) {
      EXPECT_THROW(hl::java_scan_relexing(text, &last, next), hl::NestingTooDeep) << step.name;
      continue;
    }
    hl::RescanLexing lexing = hl::java_scan_relexing(text, &last, next);
    EXPECT_EQ(lexing.tokens, want) << step.name;
    text = std::move(next);
    last = std::move(lexing);
  }
  // The run ends where it refuses again: the deep part one level past the bound.
  std::string past = text;
  past.insert(past.find("return (") + 7, "((");
  EXPECT_THROW(hl::java_scan_rescan_tokens(past), hl::NestingTooDeep);
  EXPECT_THROW(hl::java_scan_relexing(text, &last, past), hl::NestingTooDeep);
}

// The shared start and end of two texts, found a word at a time, end where the first byte
// differs, at every place within and across words.
TEST(MemberRescan, CommonStartAndEndStopAtTheFirstDifference) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string other = text;
    other[at] = '#';
    EXPECT_EQ(hl::common_start(text, other), at) << at;
    EXPECT_EQ(hl::common_end(text, other, text.size()), text.size() - 1 - at) << at;
    EXPECT_EQ(hl::common_end(text, other, 5), std::min<std::size_t>(5, text.size() - 1 - at)) << at;
    // One text a prefix or suffix of the other.
    EXPECT_EQ(hl::common_start(text, text.substr(0, at)), at) << at;
    EXPECT_EQ(hl::common_end(text, text.substr(at), text.size()), text.size() - at) << at;
  }
  EXPECT_EQ(hl::common_start("", ""), 0u);
  EXPECT_EQ(hl::common_end("", "abc", 3), 0u);
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::string wide = text;
    wide[at] = '\xc3';
    EXPECT_FALSE(hl::ascii_only(wide)) << at;
    EXPECT_TRUE(hl::ascii_only(text.substr(at))) << at;
  }
}
