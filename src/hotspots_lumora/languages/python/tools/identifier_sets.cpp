// Prints the identifier character sets of the Python lexers as ANTLR set bodies, from the
// general categories of the ICU library it is built against (ICU 72 = Unicode 15.0):
//   g++ -O2 identifier_sets.cpp $(pkg-config --cflags --libs icu-uc) -o /tmp/idsets && /tmp/idsets
// The sets in the grammars are this program's output; rerun it only to check them.
#include <unicode/uchar.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string escape(UChar32 c) {
  char buf[16];
  if (c < 0x80 && c > 0x20 && c != '\\' && c != ']' && c != '-' && c != '[' && c != '\'') {
    buf[0] = static_cast<char>(c);
    buf[1] = 0;
  } else if (c <= 0xFFFF) {
    std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
  } else {
    std::snprintf(buf, sizeof buf, "\\u{%X}", static_cast<unsigned>(c));
  }
  return buf;
}

void print_set(const char* name, const std::function<bool(UChar32)>& in) {
  std::vector<std::pair<UChar32, UChar32>> ranges;
  long count = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (!in(c)) continue;
    ++count;
    if (!ranges.empty() && ranges.back().second == c - 1) {
      ranges.back().second = c;
    } else {
      ranges.emplace_back(c, c);
    }
  }
  std::fprintf(stderr, "%s: %ld code points in %zu ranges (Unicode %s)\n", name, count, ranges.size(),
               U_UNICODE_VERSION);
  std::string out = "[";
  for (const auto& [a, b] : ranges) {
    out += escape(a);
    if (b != a) out += "-" + escape(b);
  }
  out += "]";
  std::printf("%s %s\n", name, out.c_str());
}

}  // namespace

int main() {
  print_set("ID_START", [](UChar32 c) {
    const int t = u_charType(c);
    return c == '_' || t == U_UPPERCASE_LETTER || t == U_LOWERCASE_LETTER || t == U_TITLECASE_LETTER ||
           t == U_MODIFIER_LETTER || t == U_OTHER_LETTER || t == U_LETTER_NUMBER;
  });
  print_set("ID_CONTINUE", [](UChar32 c) {
    const int t = u_charType(c);
    return t == U_NON_SPACING_MARK || t == U_COMBINING_SPACING_MARK || t == U_DECIMAL_DIGIT_NUMBER ||
           t == U_CONNECTOR_PUNCTUATION || t == U_FORMAT_CHAR;
  });
}
