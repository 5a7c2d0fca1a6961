/*
 * Checks base64 in both alphabets, digests, decoding of text to UTF-8, and reading and copying of
 * files and streams. Text decoding replaces malformed bytes, while base64 decoding raises an error
 * on them. The file helpers come in two kinds: file_lines and with_existing_file give no value for
 * a path that isn't a regular file, whereas read_bytes throws an error with a code and the path.
 * Many inputs hold zero bytes and are therefore built with an explicit length.
 */
#include "veltarion/util/encodings.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "support/temp_dir.hpp"

namespace vu = veltarion::util;

TEST(Base64, StandardAndUrlSafeAlphabets) {
  EXPECT_EQ(vu::b64(""), "");
  EXPECT_EQ(vu::b64_urlsafe(""), "");
  // The sixteen bits split into the values 62, 63 and 60. The first two are the places where the
  // alphabets differ, + and / against - and _, and 60 is 8 in both.
  const std::string bytes("\xFB\xFF", 2);
  EXPECT_EQ(vu::b64(bytes), "+/8=");
  EXPECT_EQ(vu::b64_urlsafe(bytes), "-_8");
  EXPECT_EQ(vu::b64("any carnal pleas"), "YW55IGNhcm5hbCBwbGVhcw==");
}

// Every length of final group, padded in the standard alphabet and bare in the URL-safe one.
TEST(Base64, EachFinalGroupIsWrittenWhole) {
  // One byte left over takes two characters and two bytes take three; the standard form then fills
  // up to four with = signs.
  const struct {
    std::string bytes, standard, url_safe;
  } cases[] = {
      {"f", "Zg==", "Zg"},
      {"fo", "Zm8=", "Zm8"},
      {"foo", "Zm9v", "Zm9v"},
      {"foob", "Zm9vYg==", "Zm9vYg"},
      {"fooba", "Zm9vYmE=", "Zm9vYmE"},
      {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
      {std::string("\xFF\xFF\xFF\xFE", 4), "/////g==", "_____g"},
      {std::string("\0\0", 2), "AAA=", "AAA"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vu::b64(c.bytes), c.standard);
    EXPECT_EQ(vu::b64_urlsafe(c.bytes), c.url_safe);
  }
}

TEST(Base64, DecodesWithOrWithoutPaddingAndRejectsTheOtherAlphabet) {
  EXPECT_EQ(vu::b64_decode("YW55IGNhcm5hbCBwbGVhcw=="), "any carnal pleas");
  EXPECT_EQ(vu::b64_decode("YW55IGNhcm5hbCBwbGVhcw"), "any carnal pleas");
  EXPECT_EQ(vu::b64u_decode("-_8"), std::string("\xFB\xFF", 2));
  EXPECT_THROW(vu::b64_decode("-_8"), vu::DecodingError);
  EXPECT_THROW(vu::b64u_decode("+/8="), vu::DecodingError);
  // A single character carries six bits, too few for a byte.
  EXPECT_THROW(vu::b64_decode("A"), vu::DecodingError);
  EXPECT_THROW(vu::b64_decode("a b="), vu::DecodingError);
}

TEST(Base64, RoundTripsEveryLength) {
  std::string bytes;
  for (int i = 0; i < 70; ++i) {
    EXPECT_EQ(vu::b64_decode(vu::b64(bytes)), bytes);
    EXPECT_EQ(vu::b64u_decode(vu::b64_urlsafe(bytes)), bytes);
    // The cast wraps i * 37 into one byte, so the growing text holds zero and high bytes besides
    // letters, at each length from 0 to 69.
    bytes += static_cast<char>(i * 37);
  }
  // The byte C3 starts a sequence that never ends, so it decodes to the replacement character, EF
  // BF BD in UTF-8.
  EXPECT_EQ(vu::b64_to_utf8(vu::b64("\xC3")), "\xEF\xBF\xBD");
}

TEST(Digests, RawBytesAndUrlSafeTexts) {
  EXPECT_EQ(vu::hex(vu::sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(vu::hex(vu::sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(vu::hex(vu::md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
  for (const std::string input : {"", "abc", "a longer text with \xFF bytes"}) {
    const auto s256 = vu::sha256_base64(input);
    const auto s1 = vu::sha1_base64(input);
    // Without padding, 32 bytes or 256 bits need 43 characters of six bits, and the 20 bytes of
    // SHA-1 need 27.
    EXPECT_EQ(s256.size(), 43u);
    EXPECT_EQ(s1.size(), 27u);
    for (const auto& s : {s256, s1}) EXPECT_EQ(s.find_first_of("+/="), std::string::npos) << s;
  }
}

TEST(TextDecoding, ByteOrderMarksAndFallback) {
  // The mark selects the byte order and isn't part of the result.
  EXPECT_EQ(vu::bom_aware_decode(std::string("\xFF\xFE" "h\0i\0", 6)), "hi");
  EXPECT_EQ(vu::bom_aware_decode(std::string("\xFE\xFF\0h\0i", 6)), "hi");
  EXPECT_EQ(vu::bom_aware_decode("\xEF\xBB\xBFhi"), "hi");
  EXPECT_EQ(vu::bom_aware_decode("h\xE9"), "h\xEF\xBF\xBD");
  // The given charset applies to text without a mark; by default the lone E9 is read as malformed
  // UTF-8, as above.
  EXPECT_EQ(vu::bom_aware_decode("h\xE9", vu::Charset::Latin1), "h\xC3\xA9");
  // A surrogate pair and a lone low surrogate.
  EXPECT_EQ(vu::safe_decode(std::string("\x3D\xD8\x00\xDE\x00\xDC", 6), vu::Charset::Utf16Le),
            "\xF0\x9F\x98\x80\xEF\xBF\xBD");
  EXPECT_EQ(vu::strip_utf8_bom("\xEF\xBB\xBFx"), "x");
  EXPECT_EQ(vu::charset_named("utf-16le"), vu::Charset::Utf16Le);
  EXPECT_THROW(vu::charset_named("klingon-1"), std::invalid_argument);
}

TEST(TextDecoding, SanitizeKeepsValidUtf8AndReplacesEachBadByte) {
  EXPECT_EQ(vu::sanitize_utf8("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xC3\xA9 \xE2\x82\xAC");
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape before it.
  EXPECT_EQ(vu::sanitize_utf8("a\xC0\xAF" "b"), "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");  // overlong
  EXPECT_EQ(vu::sanitize_utf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
  EXPECT_EQ(vu::sanitize_utf8("end\xE2\x82"), "end\xEF\xBF\xBD\xEF\xBF\xBD");  // truncated
}

TEST(FileLines, SplitsTrimsAndHonoursDefaultDirectory) {
  vx_test::TempDir dir;
  dir.write("blank.txt", "  \n\t\n ");
  dir.write("ab.txt", "a\r\nb\n\n");
  dir.write("cr.txt", "a\rb\n");
  std::filesystem::create_directories(dir.path() / "sub");
  // A file of nothing but white space counts as having no lines, the same answer as for a missing
  // file.
  EXPECT_FALSE(vu::file_lines(dir.path() / "blank.txt"));
  // The carriage return before a line feed belongs to the line end, and the empty lines at the end
  // are dropped. A carriage return alone, as in cr.txt, splits nothing.
  EXPECT_EQ(vu::file_lines(dir.path() / "ab.txt"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(vu::file_lines(dir.path() / "cr.txt"), (std::vector<std::string>{"a\rb"}));
  EXPECT_EQ(vu::file_lines("ab.txt", dir.path()), (std::vector<std::string>{"a", "b"}));
  // An absolute path ignores the default directory; sub holds no ab.txt, so joining the two would
  // find nothing.
  EXPECT_EQ(vu::file_lines(dir.path() / "ab.txt", dir.path() / "sub"), (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(vu::file_lines(dir.path() / "missing.txt"));
  EXPECT_FALSE(vu::file_lines(dir.path() / "sub"));
}

TEST(WithExistingFile, RunsBodyOnlyForRegularFiles) {
  vx_test::TempDir dir;
  auto file = dir.write("f.txt", "x");
  int runs = 0;
  // Returns its own run count, so the result 1 also shows that the body ran once, and the final
  // check that the other two paths never reached it.
  auto body = [&](const std::filesystem::path&) { return ++runs; };
  EXPECT_EQ(vu::with_existing_file(file, body), 1);
  EXPECT_FALSE(vu::with_existing_file(dir.path(), body));
  EXPECT_FALSE(vu::with_existing_file(dir.path() / "nope", body));
  EXPECT_EQ(runs, 1);
}

namespace {
// Accepts `limit` bytes, then fails every write.
class FailingBuf : public std::streambuf {
 public:
  explicit FailingBuf(std::size_t limit) : limit_(limit) {}
  std::string taken;

 protected:
  // The buffer sets up no put area, so each character written comes through here and the limit
  // holds to the byte.
  int_type overflow(int_type c) override {
    if (taken.size() >= limit_ || c == traits_type::eof()) return traits_type::eof();
    taken += static_cast<char>(c);
    return c;
  }

 private:
  std::size_t limit_;
};
}  // namespace

TEST(SafeCopy, CopiesEverythingOrDrainsTheInputBeforeFailing) {
  std::istringstream in(std::string(5000, 'x'));
  std::ostringstream out;
  // Blocks of 64 don't divide 5000 evenly: after 78 full ones a block of 8 is left, which must be
  // copied too.
  vu::safe_copy(in, out, 64);
  EXPECT_EQ(out.str(), std::string(5000, 'x'));

  std::istringstream pending(std::string(5000, 'y'));
  FailingBuf failing(100);
  std::ostream broken(&failing);
  EXPECT_THROW(vu::safe_copy(pending, broken, 64), std::system_error);
  EXPECT_EQ(pending.rdbuf()->in_avail(), 0);  // nothing left for the producer to block on
  // The second block fails after 36 of its 64 bytes, so exactly 64 + 36 = 100 arrive.
  EXPECT_EQ(failing.taken, std::string(100, 'y'));
}

TEST(ReadBytes, ReadsOnlyRegularFilesAndOnlyUpToTheLimit) {
  vx_test::TempDir dir;
  const auto file = dir.write("f.txt", "0123456789");
  EXPECT_EQ(vu::read_bytes(file), "0123456789");
  // A file exactly as long as the limit is still read whole.
  EXPECT_EQ(vu::read_bytes(file, 10), "0123456789");
  const auto fifo = dir.path() / "fifo.java";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto zero = dir.path() / "zero.java";
  // The link is followed, so it is the device behind it that decides, not the name ending in
  // .java.
  std::filesystem::create_symlink("/dev/zero", zero);
  // Pairs a path and a limit with the errno value expected in the error's code.
  struct Case {
    std::filesystem::path path;
    std::size_t limit;
    int error;
  } cases[] = {
      {file, 9, EFBIG},                     // one byte too many is refused, not cut
      {dir.path(), vu::kMaxFileBytes, EISDIR},
      {fifo, vu::kMaxFileBytes, EINVAL},    // no writer: would block for good in open or read
      {zero, vu::kMaxFileBytes, EINVAL},    // a device without end
      {dir.path() / "missing", vu::kMaxFileBytes, ENOENT},
  };
  for (const auto& c : cases) {
    try {
      vu::read_bytes(c.path, c.limit);
      // Reached only if nothing was thrown; it records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << c.path << " was read";
    } catch (const vu::FileReadError& e) {
      EXPECT_EQ(e.code().value(), c.error) << c.path;
      EXPECT_NE(std::string(e.what()).find(c.path.string()), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(vu::bom_aware_read(fifo), vu::FileReadError);
}
