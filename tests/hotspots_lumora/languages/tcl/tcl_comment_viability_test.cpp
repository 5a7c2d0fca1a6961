// The table that tells where the rest of a Tcl scan parses from, against the plain reading of
// its rule with every depth kept: '{' opens a group, '}' closes one (never at depth 0), a '#'
// may instead take its line with the line end, and at the end no group is open.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "TclParser.h"
#include "hotspots_lumora/languages/tcl/tcl_predictions.hpp"

namespace {

using P = hotspots_lumora::languages::generated::TclParser;
using hotspots_lumora::languages::tcl::TclCommentViability;

// '{', '}', '#', 'n' (line end) and 'x' (any other token); the end of input is added.
std::vector<std::size_t> types_of(const std::string& shape) {
  std::vector<std::size_t> types;
  for (const char c : shape) {
    switch (c) {
      case '{': types.push_back(P::LeftBrace); break;
      case '}': types.push_back(P::RightBrace); break;
      case '#': types.push_back(P::HASH); break;
      case 'n': types.push_back(P::NEWLINE); break;
      default: types.push_back(P::IF); break;
    }
  }
  types.push_back(antlr4::Token::EOF);
  return types;
}

// viable[i][d]: the tokens from i parse with d groups open, `open_at_end` of them left open
// at the end.
std::vector<std::vector<bool>> reference(const std::vector<std::size_t>& types, std::size_t open_at_end = 0) {
  const std::size_t n = types.size();
  const std::size_t depths = n + 2;
  std::vector<std::vector<bool>> viable(n, std::vector<bool>(depths, false));
  viable[n - 1][open_at_end] = true;
  for (std::size_t i = n - 1; i-- > 0;) {
    std::size_t line_end = i + 1;
    while (line_end < n && types[line_end] != P::NEWLINE) ++line_end;
    for (std::size_t d = 0; d < depths; ++d) {
      const std::size_t t = types[i];
      bool v = false;
      if (t == P::LeftBrace) {
        v = d + 1 < depths && viable[i + 1][d + 1];
      } else if (t == P::RightBrace) {
        v = d > 0 && viable[i + 1][d - 1];
      } else {
        v = viable[i + 1][d];
        if (t == P::HASH && line_end + 1 < n) v = v || viable[line_end + 1][d];
      }
      viable[i][d] = v;
    }
  }
  return viable;
}

// The groups a text ends inside, read with every '#' plain, where no '}' closes more than
// was opened before it; 0 otherwise.
std::size_t plain_open_at_end(const std::vector<std::size_t>& types) {
  std::size_t open = 0;
  for (const std::size_t t : types) {
    if (t == P::LeftBrace) ++open;
    if (t == P::RightBrace && open-- == 0) return 0;
  }
  return open;
}

void expect_as_reference(const std::string& shape) {
  const std::vector<std::size_t> types = types_of(shape);
  auto viable = reference(types);
  std::size_t open_at_end = 0;
  // Where no reading closes every group, one that ends inside the plain reading's open groups.
  if (!viable[0][0] && plain_open_at_end(types) > 0) {
    open_at_end = plain_open_at_end(types);
    viable = reference(types, open_at_end);
  }
  const TclCommentViability table(types);
  ASSERT_EQ(table.usable(), viable[0][0]) << shape;
  if (!table.usable()) return;
  EXPECT_EQ(table.open_at_end(), open_at_end) << shape;
  for (std::size_t i = 0; i < types.size(); ++i) {
    std::size_t line_end = i + 1;
    while (line_end < types.size() && types[line_end] != P::NEWLINE) ++line_end;
    for (std::size_t d = 0; d < viable[i].size(); ++d) {
      ASSERT_EQ(table.from(i, d), viable[i][d]) << shape << " at " << i << " depth " << d;
      if (types[i] != P::HASH) continue;
      const bool as_comment = line_end + 1 < types.size() && viable[line_end + 1][d];
      ASSERT_EQ(table.comment_from(i, d), as_comment) << shape << " comment at " << i << " depth " << d;
    }
  }
}

TEST(TclCommentViability, AgreesWithThePlainReading) {
  const std::vector<std::string> shapes = {
      "",
      "x",
      "}",
      "{",
      "{}",
      "#{n}",
      "# {n{",
      "{#}n}",
      "{ # }n}n# }n",
      "# }n",
      "#x{n#}n",
      "x#x",
      "#",
      "#n",
      // A comment's brace needed to close a group, choices hanging on later ones.
      "{#{n}#}n}",
      "{{#}n#}n}}",
      // Past 64 and 128 groups open: rows of two and three words, and '}' hidden by comments.
      std::string(70, '{') + "#}n" + std::string(70, '}'),
      std::string(130, '{') + "x#{n" + std::string(130, '}') + "n#}n",
      std::string(64, '{') + std::string(64, '}') + "#{n" + std::string(63, '{') + std::string(63, '}'),
      // Texts being typed, ending inside groups: a procedure's body and an 'if' in it left
      // open; a comment that hides a brace is not taken to close one more.
      "x{}{nx{x}{n",
      "x{}{n#}nx{x}{n",
      "x{}{n# {nx",
      "{{#}n",
      std::string(70, '{') + "#}nx",
      // One reading closes every group: it is kept.
      "{#{n}n#}n",
      // A '}' with no group open in the plain reading: left to the engine.
      "}n{",
  };
  for (const auto& shape : shapes) expect_as_reference(shape);
}

TEST(TclCommentViability, AgreesWithThePlainReadingOnMixedShapes) {
  std::mt19937 random(68);
  const std::string alphabet = "{}#nxx";
  for (int k = 0; k < 400; ++k) {
    std::string shape;
    const std::size_t length = 1 + random() % 120;
    // Mostly balanced, so that most tables are usable.
    int open = 0;
    for (std::size_t j = 0; j < length; ++j) {
      char c = alphabet[random() % alphabet.size()];
      if (c == '}' && open == 0 && random() % 4 != 0) c = 'x';
      open += c == '{' ? 1 : c == '}' ? -1 : 0;
      shape += c;
    }
    for (; open > 0 && random() % 8 != 0; --open) shape += '}';
    expect_as_reference(shape);
  }
}

TEST(TclCommentViability, ALargeTextGetsItsTable) {
  // Millions of tokens, a comment on every line: the table is built, not left to the engine.
  constexpr std::size_t kLines = 300'000;
  std::string shape;
  for (std::size_t line = 0; line < kLines; ++line) shape += "x{x}x#}n";
  const std::vector<std::size_t> types = types_of(shape);
  const TclCommentViability table(types);
  ASSERT_TRUE(table.usable());
  for (const std::size_t line : {std::size_t{0}, kLines / 2, kLines - 2}) {
    // Each '#}' is a comment: read plain, its brace would close a group never opened.
    const std::size_t hash = line * 8 + 5;
    EXPECT_TRUE(table.comment_from(hash, 0)) << line;
    EXPECT_FALSE(table.from(hash + 1, 0)) << line;
    EXPECT_TRUE(table.from(hash + 3, 0)) << line;
    // With a group open, the next line's '#' may be plain and its '}' close the group.
    EXPECT_TRUE(table.from(hash + 3, 1)) << line;
  }
  // One line left: it can close one group, not two.
  EXPECT_FALSE(table.from((kLines - 1) * 8, 2));
}

}  // namespace
