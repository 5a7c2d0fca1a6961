// Test code told by the path alone.
#include <gtest/gtest.h>

#include "hotspots_lumora/recommendations/test_smells/queries.hpp"

namespace {

using hotspots_lumora::recommendations::test_smells::test_code;

TEST(TestCodePath, TestOrDotTDotAnywhereInTheLowerCasedPath) {
  // "contest", "latest" and "attestation" match because no word boundary is asked for; "a.T.b"
  // matches after lower-casing.
  for (const char* path : {"src/test/unit/FooTest.kt", "Tests/Foo.py", "spec/TESTING.md", "src/contest/main.rb",
                           "latest/util.c", "attestation.rs", "lib/Foo.t.pm", "a.T.b"})
    EXPECT_TRUE(test_code(path)) << path;
  // "t/basic.t" has no dot after its last t, and the slash in "tes/t.java" breaks up "test".
  for (const char* path : {"t/basic.t", "src/main/Foo.kt", "", "tes/t.java"}) EXPECT_FALSE(test_code(path)) << path;
}

}  // namespace
