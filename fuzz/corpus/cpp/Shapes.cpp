#include <stdio.h>
int add(int a, int b) { return a + b; }
void Account::close() { }
class Account {
 public:
  void close() { }
};
Account::Account() : balance(0) { }
TEST(MathTest, Adds) { EXPECT_EQ(1, 1); }
TEST_F(MathTest, Adds) { }
TEST_CLASS(MathTests) { TEST_METHOD(Adds) { } };
BR_TEST_CLASS(Calc, 1) { BR_TEST_METHOD(Adds, 3) { } };
TEST_P(Suite, Name) { }
TEST(A, B);
#ifdef UNICODE
int open_file(const wchar_t* p) {
  a();
#else
int open_file(const char* p) {
  b();
#endif
  c();
}
