// Where a grammar spends its prediction, for the prediction help of one fast-path register
// entry: `prediction_bench ENTRY ARGS...` runs that entry's profile (bench/predictions/) with
// ARGS, which print the decisions that looked furthest ahead or cost the most. Without an
// entry it lists the entries it can profile.

#include <cstdio>
#include <string>
#include <vector>

#include "prediction_profiles.hpp"
#include "support/fast_path_register.hpp"

int main(int argc, char** argv) {
  namespace fp = vx_test::fast_paths;
  const auto& profiles = vx_bench::prediction_profiles();
  if (argc < 2 || profiles.find(argv[1]) == profiles.end()) {
    std::fprintf(stderr, "usage: %s ENTRY ARGS...   (ENTRY one of:", argv[0]);
    for (const auto& [id, main] : profiles) std::fprintf(stderr, " %s", id.c_str());
    std::fprintf(stderr, ")\n");
    return 2;
  }
  const fp::Entry* entry = fp::find_entry(argv[1]);
  if (entry == nullptr || entry->role != fp::Role::prediction) {
    std::fprintf(stderr, "%s: %s is no prediction entry of the fast-path register\n", argv[0], argv[1]);
    return 2;
  }
  // The profile reads its arguments as its own program did: the entry joins the program's name.
  std::string name = std::string(argv[0]) + " " + argv[1];
  std::vector<char*> args{name.data()};
  for (int i = 2; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  return profiles.at(argv[1])(argc - 1, args.data());
}
