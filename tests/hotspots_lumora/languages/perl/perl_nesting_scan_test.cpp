// The one-pass Perl nesting scan reads every Perl fixture itself: they are valid code of the
// common forms, none of which it should leave to the grammar (the register's entry
// `perl-nesting-scan` holds its results to the grammar's).
#include <gtest/gtest.h>

#include <filesystem>

#include "hotspots_lumora/languages/perl/perl_nesting_scan.hpp"
#include "support/temp_dir.hpp"

namespace hl = hotspots_lumora::languages;

namespace {

TEST(PerlNestingScan, TakesEveryFixture) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VX_FIXTURES_DIR))) {
    if (entry.path().extension() != ".pm" && entry.path().extension() != ".pl") continue;
    ++files;
    EXPECT_TRUE(hl::scan_perl_nesting_text(vx_test::read_file(entry.path())).has_value()) << entry.path();
  }
  EXPECT_GT(files, 0);
}

}  // namespace
