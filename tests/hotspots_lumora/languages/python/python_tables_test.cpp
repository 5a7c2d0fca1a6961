// The rows of the shared tables reach Python files: line counting, rule sets, the model's
// minor version, the supported languages and every measure table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

TEST(PythonTables, EveryTableHasBothExtensions) {
  for (const std::string ext : {".py", ".pyi"}) {
    // The checks are the same for both extensions, so the trace is what tells a failing .py row
    // from a failing .pyi row.
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    // An ASSERT, since the next lines dereference the row; it leaves the whole test, so a missing
    // .py row also skips the .pyi pass.
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "Python");
    EXPECT_TRUE(loco->is_comment("# note"));
    EXPECT_NE(hr::extension_to_rules(ext), nullptr);
    const auto meta = hr::brivance::metadata_for(ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, "Python");
    // This lookup takes a path, here src/a.py and then src/a.pyi. Comparing with a filled optional
    // makes an absent minor version fail as well as a different one.
    EXPECT_EQ(hr::brivance::brivance_version_for("src/a" + ext).minor, std::optional<int>(14));
    EXPECT_NE(hotspots_lumora::languages::find_parser_row(ext), nullptr);
    EXPECT_NE(hr::complexity_parser_for(ext), nullptr);
    EXPECT_NE(hr::complexity::nested_complexity_parser_for(ext), nullptr);
    // Only the row's presence is checked: the .pyi row has no field detector, while the .py row
    // has one.
    EXPECT_NE(hr::cohesion::find_cohesion_row(ext), nullptr);
  }
}

}  // namespace
