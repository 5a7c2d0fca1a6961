/*
 * Builds small JSON note records and checks what the note helpers derive from them: virtual paths,
 * hotspot candidates, severities, scores and whether a hotspot is still open. The records come
 * from two builders, one for a note with its scores and one for its warnings, so each test varies
 * just the fields it is about.
 */
#include "veltarion/note_watch/utils.hpp"

#include <gtest/gtest.h>

namespace veltarion::note_watch {
namespace {

// A null new_entity leaves old/a.c in last-entity as the sole path, and null warnings leaves the
// key out altogether instead of storing a null.
Json risk(std::string category, Json new_entity, std::string repo = "/home/u/repos/shop", Json warnings = nullptr,
          int new_score = 7) {
  Json note{{"repo-path", repo}, {"new-entity", new_entity}, {"last-entity", "old/a.c"}, {"category", category}};
  const Json scores{{"biomarkers", {{"original", 1}, {"last", 2}, {"new", new_score}}}, {"trends", Json::object()}};
  Json r{{"note-score", {{"note", note}, {"scores", scores}}}};
  if (!warnings.is_null()) r["warnings"] = warnings;
  return r;
}

Json clear(std::string biomarkers, std::string trends) {
  return Json{{"biomarkers-warning", biomarkers}, {"trends-warning", trends}};
}

TEST(NoteWatchUtils, VirtualPathsAndCandidates) {
  EXPECT_EQ(virtual_filepath(risk("refactor", "src/a.c")["note-score"]["note"]), "shop/src/a.c");
  // Without a new entity the path falls back to last-entity, placed under the last folder of the
  // repo path.
  EXPECT_EQ(virtual_filepath(risk("refactor", nullptr)["note-score"]["note"]), "shop/old/a.c");
  EXPECT_EQ(virtual_filepath(risk("refactor", "a.c", "/home/u/repos/shop//")["note-score"]["note"]), "shop/a.c");
  const std::vector<Json> notes{risk("refactor", "a.c"), risk("critical-code", "b.c"), risk("supervise", "a.c"),
                                risk("no-problem", "c.c")};
  // Refactor and supervise notes are candidates; the other two categories are not. A file with two
  // such notes is listed twice, so the result is not a set.
  EXPECT_EQ(notes_hotspot_candidates(notes), (std::vector<std::string>{"shop/a.c", "shop/a.c"}));
  EXPECT_EQ(notes_hotspot_for_critical_code(notes), (std::vector<std::string>{"shop/b.c"}));
  EXPECT_EQ(note_with_virtual_root(notes[1])["path"], "shop/b.c");
}

TEST(NoteWatchUtils, SeveritiesAndCategories) {
  const std::vector<Json> notes{risk("refactor", "a.c"), risk("supervise", "a.c"), risk("critical-code", "b.c")};
  const auto severities = notes_severity(notes);
  EXPECT_EQ(note_severity_score(severities, "shop/a.c"), 2);  // the later note wins
  EXPECT_EQ(note_severity_score(severities, "shop/b.c"), 4);
  // A file without a note scores 4, the same as the critical-code file above, so a 4 alone does
  // not prove that a note exists.
  EXPECT_EQ(note_severity_score(severities, "shop/none.c"), 4);
  EXPECT_EQ(notes_with_category(notes).at("shop/a.c"), "supervise");
  const auto scores = notes_biomarker_score(notes);
  ASSERT_EQ(scores.size(), 3u);
  EXPECT_EQ(scores[0].score, 7);
  EXPECT_TRUE(notes_severity({}).empty());
  EXPECT_TRUE(notes_hotspot_candidates({}).empty());
}

TEST(NoteWatchUtils, ResolvedHotspots) {
  const Json file{{"relative-name", "a.c"}, {"repo-path", "/home/u/repos/shop"}};
  EXPECT_TRUE(non_resolved_hotspot({}, file));
  // The one resolved case combines category no-problem, biomarkers not-calculated and trends ok.
  // The cases around it depart from that and stay unresolved, as does a file with no notes.
  EXPECT_FALSE(non_resolved_hotspot({risk("no-problem", "a.c", "/home/u/repos/shop", clear("not-calculated", "ok"))}, file));
  EXPECT_TRUE(non_resolved_hotspot({risk("no-problem", "a.c", "/home/u/repos/shop", clear("ok", "no-change"))}, file));
  EXPECT_TRUE(non_resolved_hotspot({risk("refactor", "a.c", "/home/u/repos/shop", clear("ok", "ok"))}, file));
  EXPECT_TRUE(non_resolved_hotspot({risk("no-problem", "a.c")}, file));  // no warnings record
}

}  // namespace
}  // namespace veltarion::note_watch
