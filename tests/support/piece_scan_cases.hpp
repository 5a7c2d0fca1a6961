#pragma once

// The cases every piece scan is held to (piece_scan.hpp): edits between and inside top-level
// pieces give the scan of the whole text, a text whose pieces were all read is read without a
// parse, texts whose pieces cannot stand for them are scanned whole, and one text's readings
// serve the same pieces in another.

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/scans/kept_pieces.hpp"
#include "support/scan_left.hpp"
#include "support/temp_dir.hpp"

namespace vx_test {

// The lines each of `pieces` stands on, first and last, in order.
template <class Piece>
std::vector<std::pair<int, int>> piece_lines(const std::vector<Piece>& pieces) {
  std::vector<std::pair<int, int>> out;
  for (const Piece& piece : pieces) out.emplace_back(piece.first_line, piece.last_line);
  return out;
}

// A language's piece scan as its tests drive it.
struct PieceScanUnderTest {
  std::string path;  // a path of the language's extension
  const hotspots_lumora::languages::PieceScanRow& row;
  // What the scan of a text left (its functions with the cohesion reading kept for it).
  std::function<ScanLeft(const std::string& text, hotspots_lumora::languages::ParsedFunctions functions)> left_by;

  std::optional<hotspots_lumora::languages::ParsedFunctions> by_pieces(
      const std::string& text, hotspots_lumora::languages::ParseTimings* timings) const {
    return row.by_pieces(path, text, timings);
  }
  void forget() const { row.forget(); }
  std::size_t weight() const { return row.weight(); }
  const hotspots_lumora::languages::ParseFunction& scan() const {
    return *hotspots_lumora::languages::find_parser_row(hotspots_lumora::languages::extension_of(path))->parse_function;
  }
  // The scan of the whole of `text`, with no reading of any piece kept.
  ScanLeft whole(const std::string& text) const {
    forget();
    return left_by(text, scan().parse(path, text, nullptr));
  }
};

inline std::string replaced_once(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// What the edits of a text are made of in the language: the line a top-level piece begins
// with (`starts`: the first of them that begins two pieces of a text), a piece to add, code
// to add between pieces, a comment line.
struct PieceEdits {
  std::vector<std::string> starts;
  std::string added;
  std::string between;
  std::string comment;
};

// Edits of each text of `befores` (a line feed or a comment after its last line, a blank line,
// a piece added or removed, lines or tokens added inside, code between pieces, CRLF line ends):
// the scan by pieces after a scan of the text before gives the scan of the whole edited text,
// directly and through the row.
inline void expect_edits_give_the_whole_scan(const PieceScanUnderTest& s, const std::vector<std::string>& befores,
                                             const PieceEdits& edits) {
  for (const std::string& before : befores) {
    std::size_t first = std::string::npos;
    std::size_t second = std::string::npos;
    std::string start;
    for (const std::string& word : edits.starts) {
      first = before.find(word);
      second = first == std::string::npos ? first : before.find(word, first + 1);
      start = word;
      if (second != std::string::npos) break;
    }
    ASSERT_NE(second, std::string::npos) << before.substr(0, 60);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a line feed after the last line", before + "\n"},
        {"a comment after the last line", before + edits.comment + "\n"},
        {"a blank line between pieces", replaced_once(before, start, "\n" + start)},
        {"a piece added before the others", replaced_once(before, start, "\n" + edits.added + start)},
        {"a piece removed", before.substr(0, first) + before.substr(second)},
        {"lines added inside a piece", replaced_once(before, "{\n", "{\n\n\n")},
        {"tokens added inside the first block", replaced_once(before, "{\n", "{ " + edits.between + "\n")},
        {"code added between pieces", replaced_once(before, start, "\n" + edits.between + start)},
        {"CRLF line ends", [&] {
           std::string crlf;
           for (const char c : before) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
           return crlf;
         }()},
    };
    for (const auto& [note, edited_text] : cases) {
      // CRLF texts are read from pieces of the same text: the edit is the line feed after it.
      const bool crlf = note == "CRLF line ends";
      const std::string& first_read = crlf ? edited_text : before;
      const std::string edited = crlf ? edited_text + "\r\n" : edited_text;
      const ScanLeft expected = s.whole(edited);
      s.forget();
      s.scan().parse(s.path, first_read, nullptr);
      const auto functions = s.by_pieces(edited, nullptr);
      ASSERT_TRUE(functions.has_value()) << note << " of " << before.substr(0, 60);
      expect_same_left(s.left_by(edited, *functions), expected, note);
      s.forget();
      s.scan().parse(s.path, first_read, nullptr);
      expect_same_left(s.left_by(edited, s.scan().parse(s.path, edited, nullptr)), expected, note + ", by the row");
    }
  }
}

// Each text, and each fixture of the language's folder, scanned, then again with a line feed
// after it: read from its pieces without a parse where its scan kept them, giving the whole
// scan (`after(edited)` is told of each such text); at least `least` read so.
inline void expect_read_pieces_need_no_parse(const PieceScanUnderTest& s, std::vector<std::string> texts,
                                             const std::string& fixtures,
                                             const std::function<void(const std::string&)>& after = {},
                                             int least = 3) {
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(VX_FIXTURES_DIR) / fixtures))
    texts.push_back(read_file(entry.path()));
  int read_from_pieces = 0;
  for (const std::string& text : texts) {
    s.forget();
    s.scan().parse(s.path, text, nullptr);
    // A text whose scan kept no piece (one piece, a piece that cannot stand) is read whole again.
    const bool kept = s.weight() > 0;
    const std::string edited = text + "\n";
    hotspots_lumora::languages::ParseTimings timings;
    const auto functions = s.by_pieces(edited, &timings);
    if (!kept) {
      EXPECT_FALSE(functions.has_value()) << text;
      continue;
    }
    ASSERT_TRUE(functions.has_value()) << text;
    ++read_from_pieces;
    EXPECT_EQ(timings.parse_ns, 0) << text;
    EXPECT_FALSE(timings.full_pass) << text;
    if (after) after(edited);
    const ScanLeft left = s.left_by(edited, *functions);
    expect_same_left(left, s.whole(edited), text);
  }
  EXPECT_GE(read_from_pieces, least);
}

// A text read after another (`before`, none where empty) whose pieces cannot stand for it.
struct ScannedWhole {
  std::string note;
  std::string before;
  std::string edited;
};

// Each edited text is declined by the scan by pieces, and the row gives its whole scan.
inline void expect_scanned_whole(const PieceScanUnderTest& s, const std::vector<ScannedWhole>& cases) {
  for (const auto& c : cases) {
    const ScanLeft reference = s.whole(c.edited);
    s.forget();
    if (!c.before.empty()) s.scan().parse(s.path, c.before, nullptr);
    EXPECT_FALSE(s.by_pieces(c.edited, nullptr).has_value()) << c.note;
    s.forget();
    if (!c.before.empty()) s.scan().parse(s.path, c.before, nullptr);
    expect_same_left(s.left_by(c.edited, s.scan().parse(s.path, c.edited, nullptr)), reference, c.note);
  }
}

// Each edited text, scanned by the row right after a scan of the text before it (which keeps the
// pieces that stand), gives the scan of the edited text alone, whether its pieces answer it or not.
inline void expect_read_after_as_alone(const PieceScanUnderTest& s, const std::vector<ScannedWhole>& cases) {
  for (const auto& c : cases) {
    const ScanLeft alone = s.whole(c.edited);
    s.forget();
    s.scan().parse(s.path, c.before, nullptr);
    expect_same_left(s.left_by(c.edited, s.scan().parse(s.path, c.edited, nullptr)), alone, c.note);
  }
}

// A line (`typed`, by what it is) put into `text` before the first `at`, read after `text`: as
// expect_read_after_as_alone.
inline void expect_typed_lines_read_as_alone(const PieceScanUnderTest& s, const std::string& text, const std::string& at,
                                             const std::vector<std::pair<std::string, std::string>>& typed) {
  std::vector<ScannedWhole> cases;
  for (const auto& [note, line] : typed) cases.push_back({note, text, replaced_once(text, at, line + "\n" + at)});
  expect_read_after_as_alone(s, cases);
}

// The readings of `text` serve `other` (the same pieces at other lines), whose first function
// starts on `first_line`; forgetting them leaves nothing kept.
inline void expect_readings_serve_another_text(const PieceScanUnderTest& s, const std::string& text,
                                               const std::string& other, int first_line) {
  s.forget();
  s.scan().parse(s.path, text, nullptr);
  const auto functions = s.by_pieces(other, nullptr);
  ASSERT_TRUE(functions.has_value());
  const ScanLeft reference = s.whole(other);
  EXPECT_EQ(*functions, reference.functions);
  ASSERT_FALSE(functions->empty());
  EXPECT_EQ(functions->front().start_line, first_line);
  s.forget();
  EXPECT_EQ(s.weight(), 0u);
}

}  // namespace vx_test
