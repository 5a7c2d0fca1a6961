#include "veltarion/util/utf8.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vu = veltarion::util;

// A byte with its high bit set at each of the sixteen places (a lead byte, a continuation byte,
// a lone 0xFF), or at none: the count is the place, and the units before it are the bytes.
template <class Unit>
void widens_up_to_the_first_high_byte() {
  const std::string ascii = "0123456789abcdef";
  for (const char high : {'\xC3', '\x80', '\xFF'}) {
    for (std::size_t place = 0; place <= 16; ++place) {
      std::string bytes = ascii;
      if (place < 16) bytes[place] = high;
      Unit out[16] = {};
      ASSERT_EQ(vu::widen_ascii16(bytes.data(), out), place) << int(high) << " at " << place;
      for (std::size_t k = 0; k < place; ++k) EXPECT_EQ(out[k], static_cast<Unit>(ascii[k])) << place << " " << k;
    }
  }
}

TEST(WidenAscii16, CountsAndWidensTheAsciiBeforeTheFirstHighByte) {
  widens_up_to_the_first_high_byte<char16_t>();
  widens_up_to_the_first_high_byte<char32_t>();
}
