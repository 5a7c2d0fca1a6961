// The index of the fast-path register: one line an entry, tab-separated: id, language, role,
// the reference it must equal, and the sources it is written in (blank-separated); then one line
// a language's plain sources and one a row served by its grammar alone.
//
//   build/tests/fast_path_index [LANGUAGE]

#include <cstdio>
#include <string>

#include "support/fast_path_register.hpp"

namespace fp = vx_test::fast_paths;

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : " ") + w;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  const auto wanted = [&](const std::string& language) { return only.empty() || language == only; };
  std::printf("id\tlanguage\trole\treference\tfiles\n");
  for (const auto& e : fp::entries())
    if (wanted(e.language))
      std::printf("%s\t%s\t%s\t%s\t%s\n", e.id.c_str(), e.language.c_str(), std::string(fp::role_name(e.role)).c_str(),
                  e.reference.c_str(), joined(e.files).c_str());
  for (const auto& p : fp::plain_sources())
    if (wanted(p.language)) std::printf("(plain)\t%s\t-\t-\t%s\n", p.language.c_str(), joined(p.files).c_str());
  for (const auto& a : fp::grammar_alone())
    if (wanted(a.language)) std::printf("(grammar alone)\t%s\t-\t%s\t-\n", a.language.c_str(), a.id.c_str());
  return 0;
}
