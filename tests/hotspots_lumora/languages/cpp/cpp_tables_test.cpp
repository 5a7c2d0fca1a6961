// The rows of the shared tables reach C and C++ files: line counting, rule sets, the model's
// minor version, the supported languages and the function scan.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hr = hotspots_lumora::recommendations;

namespace {

TEST(CppTables, EveryTableReachesTheExtensions) {
  struct Row {
    const char* ext;
    const char* loco_language;  // the line-counting family
    const char* language;       // the supported-language name
    std::optional<int> minor;
    bool own_rule_set;  // C files carry rules of their own
  };
  for (const Row row : {Row{".c", "C", "C", 31, true},
                        {".h", "C", "C", 31, false},
                        {".cc", "C++", "C++", 33, false},
                        {".cpp", "C++", "C++", 33, false},
                        {".cxx", "C++", "C++", 33, false},
                        {".hh", "C", "C++", 33, false},
                        {".hpp", "C++", "C++", 33, false},
                        {".hxx", "C", "C++", 33, false},
                        {".ipp", "C++", "C++", 33, false}}) {
    SCOPED_TRACE(row.ext);
    const auto* loco = tidemark::complexity::rule_for(row.ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, row.loco_language);
    EXPECT_TRUE(loco->is_comment("// note"));
    EXPECT_EQ(hr::extension_to_rules(row.ext) != nullptr, row.own_rule_set);
    const auto meta = hr::brivance::metadata_for(row.ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, row.language);
    EXPECT_EQ(hr::brivance::brivance_version_for(std::string("src/a") + row.ext).minor, row.minor);
    EXPECT_NE(hotspots_lumora::languages::find_parser_row(row.ext), nullptr);
  }
  // Counted as C++ lines, never parsed.
  for (const char* ext : {".c++", ".pcc"}) {
    SCOPED_TRACE(ext);
    const auto* loco = tidemark::complexity::rule_for(ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "C++");
    EXPECT_EQ(hotspots_lumora::languages::find_parser_row(ext), nullptr);
  }
}

}  // namespace
