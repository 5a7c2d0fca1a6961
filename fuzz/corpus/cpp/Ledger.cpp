// A small ledger: free functions, members defined in and out of their class, a namespace,
// a C linkage block, conditionally chosen heads and a few tests.
#include <map>
#include <string>
#include <vector>

#define LEDGER_MAX 100

namespace ledger {

class Account {
 public:
  explicit Account(int opening) : balance_(opening), moves_(0) {}
  ~Account() { balance_ = 0; }

  int balance() const { return balance_; }
  void deposit(int amount);
  bool withdraw(int amount);

 private:
  int balance_;
  int moves_;
};

void Account::deposit(int amount) {
  if (amount > 0) {
    balance_ += amount;
    ++moves_;
  }
}

bool Account::withdraw(int amount) {
  if (amount <= 0 || amount > balance_) {
    return false;
  }
  balance_ -= amount;
  ++moves_;
  return true;
}

template <typename T>
T clamp_to(T value, T low, T high) {
  return value < low ? low : (value > high ? high : value);
}

}  // namespace ledger

extern "C" {
int ledger_version(void) { return 3; }
}

#ifdef LEDGER_WIDE
static int print_line(const wchar_t* text) {
  int n = wprintf(L"%ls\n", text);
#else
static int print_line(const char* text) {
  int n = printf("%s\n", text);
#endif
  return n;
}

int total(const std::vector<int>& amounts) {
  int sum = 0;
  for (int a : amounts) {
    sum += a;
  }
  return sum;
}

TEST(LedgerTest, DepositsAdd) {
  ledger::Account a(10);
  a.deposit(5);
  EXPECT_EQ(15, a.balance());
}
