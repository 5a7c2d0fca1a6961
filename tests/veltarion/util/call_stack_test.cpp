#include "veltarion/util/call_stack.hpp"

#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

#include "veltarion/util/encodings.hpp"

namespace vu = veltarion::util;

namespace {

// Internal linkage: in the program's symbol table but never exported.
[[gnu::noinline]] vu::CallStack capture_here() {
  vu::CallStack stack = vu::CallStack::capture();
  asm volatile("" ::: "memory");  // no tail call: this frame stays on the stack
  return stack;
}

TEST(CallStack, NamesTheProgramsOwnFunctionsLocalOnesToo) {
  const auto stack = capture_here();
  ASSERT_GE(stack.size(), 2u);
  const std::string text = stack.to_string();
  const std::string first = text.substr(0, text.find('\n'));
  EXPECT_TRUE(std::regex_match(
      first, std::regex(R"(  at \(anonymous namespace\)::capture_here\(\) \+ 0x[0-9a-f]+ \(vx_unit_tests\))")))
      << text;
  EXPECT_NE(text.find("\n  at main + 0x"), std::string::npos) << text;
  // A frame in a library is named from what the library exports.
  EXPECT_NE(text.find("(libc.so.6)\n"), std::string::npos) << text;
}

TEST(CallStack, ProgramErrorsCarryOneOthersDoNot) {
  try {
    throw vu::DecodingError("bad bytes");
  } catch (const std::exception& e) {
    const auto* stack = vu::call_stack_of(e);
    ASSERT_NE(stack, nullptr);
    EXPECT_FALSE(stack->empty());
    // The copy made when an error is rethrown elsewhere keeps where it was built.
    const vu::DecodingError copy = dynamic_cast<const vu::DecodingError&>(e);
    EXPECT_EQ(copy.call_stack().frame(0), stack->frame(0));
  }
  EXPECT_EQ(vu::call_stack_of(std::runtime_error("x")), nullptr);
}

}  // namespace
