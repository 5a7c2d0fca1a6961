// Code Duplication is a measure of the text alone: a file reviewed from disk, the same content
// on standard input and the same content sent by the editor give the same duplication
// findings, in every language.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "editor_client.hpp"
#include "support/run_binary.hpp"
#include "support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// One language's sample: the path, whose extension differs per language, and the pieces from which
// duplicated builds the source text.
struct Language {
  std::string file;
  // Text around the functions: a class in Java, Ruby and C#, only a package clause in Go, and
  // nothing in Python and JavaScript.
  std::string head, tail;
  std::string function;  // "NAME" stands for the function's name
};

// Six functions with the same body of loops and branches, long enough to count as copies.
std::string duplicated(const Language& l) {
  std::string text = l.head;
  for (const char* name : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta"}) {
    std::string fn = l.function;
    // The search restarts at the beginning after each replacement. It ends because no substituted
    // name contains "NAME" itself; one that did would loop forever.
    for (auto at = fn.find("NAME"); at != std::string::npos; at = fn.find("NAME")) fn.replace(at, 4, name);
    text += fn;
  }
  return text + l.tail;
}

// Each entry gives file, head, tail and function in the order of the struct's fields. The function
// text ends with a blank line, so the copies stay separated when joined, and they differ in
// nothing but the name.
const std::vector<Language> kLanguages{
    {"src/Dup.java", "public class Dup {\n", "}\n",
     "  public int NAME(int a, int b) {\n    int r = 0;\n    for (int i = 0; i < a; i++) {\n"
     "      if (i % 2 == 0) {\n        r += i * b;\n      } else {\n        r -= i;\n      }\n"
     "      if (r > 100) {\n        r = r / 2;\n      }\n    }\n    System.out.println(\"value \" + r);\n"
     "    return r + a + b;\n  }\n\n"},
    {"src/dup.py", "", "",
     "def NAME(a, b):\n    r = 0\n    for i in range(a):\n        if i % 2 == 0:\n            r += i * b\n"
     "        else:\n            r -= i\n        if r > 100:\n            r = r / 2\n"
     "    print(\"value \" + str(r))\n    return r + a + b\n\n"},
    {"src/dup.js", "", "",
     "function NAME(a, b) {\n  let r = 0;\n  for (let i = 0; i < a; i++) {\n    if (i % 2 == 0) {\n"
     "      r += i * b;\n    } else {\n      r -= i;\n    }\n    if (r > 100) {\n      r = r / 2;\n    }\n  }\n"
     "  console.log(\"value \" + r);\n  return r + a + b;\n}\n\n"},
    {"src/dup.go", "package dup\n\n", "",
     "func NAME(a int, b int) int {\n\tr := 0\n\tfor i := 0; i < a; i++ {\n\t\tif i%2 == 0 {\n\t\t\tr += i * b\n"
     "\t\t} else {\n\t\t\tr -= i\n\t\t}\n\t\tif r > 100 {\n\t\t\tr = r / 2\n\t\t}\n\t}\n"
     "\tfmt.Println(\"value\", r)\n\treturn r + a + b\n}\n\n"},
    {"src/dup.rb", "class Dup\n", "end\n",
     "  def NAME(a, b)\n    r = 0\n    a.times do |i|\n      if i % 2 == 0\n        r += i * b\n      else\n"
     "        r -= i\n      end\n      if r > 100\n        r = r / 2\n      end\n    end\n"
     "    puts \"value #{r}\"\n    r + a + b\n  end\n\n"},
    {"src/Dup.cs", "public class Dup {\n", "}\n",
     "  public int NAME(int a, int b) {\n    int r = 0;\n    for (int i = 0; i < a; i++) {\n"
     "      if (i % 2 == 0) {\n        r += i * b;\n      } else {\n        r -= i;\n      }\n"
     "      if (r > 100) {\n        r = r / 2;\n      }\n    }\n    Console.WriteLine(\"value \" + r);\n"
     "    return r + a + b;\n  }\n\n"},
};

// "<function>: Code Duplication" for every duplication finding; the review's keys are kebab-case
// from the command and camelCase from the server.
std::set<std::string> duplication_of(const Json& review, bool camel) {
  // A set drops order and repeats: two duplication findings on one function count once, so the
  // comparison is about which functions are reported and not how often.
  std::set<std::string> out;
  for (const auto& fn : review.at(camel ? "functionLevelCodeSmells" : "function-level-code-smells")) {
    for (const auto& s : fn.at(camel ? "codeSmells" : "code-smells")) {
      const std::string category = s.at("category");
      if (category.find("Duplication") != std::string::npos) out.insert(fn.at("function").get<std::string>() + ": " + category);
    }
  }
  // File-level findings have no function, so the "file: " prefix keeps them apart from the others.
  for (const auto& s : review.at(camel ? "fileLevelCodeSmells" : "file-level-code-smells")) {
    const std::string category = s.at("category");
    if (category.find("Duplication") != std::string::npos) out.insert("file: " + category);
  }
  return out;
}

TEST(DuplicationReview, DiskStandardInputAndEditorContentFindTheSameCopies) {
  vx_test::TempDir tmp("vx-ide-duplication");
  const fs::path repo = tmp.path() / "project";
  fs::create_directories(repo);
  vx_test::RunOptions in_repo;
  in_repo.cwd = repo.string();
  // HOME points into the temporary folder and the system configuration is switched off, so the git
  // settings of the machine running the test have no influence.
  in_repo.env = {{"HOME", tmp.path().string()}, {"GIT_CONFIG_NOSYSTEM", "1"}};
  ASSERT_EQ(vx_test::run_program("/usr/bin/env", {"git", "init", "-q"}, in_repo).exit_code, 0);
  vx_test::VxIde vx;
  // A single server is kept for all languages, whereas each command below is a new process.
  vx_test::EditorClient editor({{"server", "1"}, repo, {}});
  for (const auto& language : kLanguages) {
    SCOPED_TRACE(language.file);
    const std::string text = duplicated(language);
    // Written before the first review, which is given only the path and has to read the file from
    // disk.
    tmp.write("project/" + language.file, text);

    // Copied anew for each language, so the standard input set further down does not carry over
    // into the next language's disk review.
    vx_test::RunOptions o = in_repo;
    const auto disk = vx.run({"review", language.file}, o);
    ASSERT_EQ(disk.exit_code, 0) << disk.out << disk.err;
    const auto from_disk = duplication_of(Json::parse(disk.out), false);
    // Without this check, three reviews that found nothing would agree with each other and the
    // test would pass.
    EXPECT_FALSE(from_disk.empty()) << disk.out;

    // From here the same options also carry the text, and --file-name only says what the piped
    // content is called.
    o.stdin_text = text;
    const auto piped = vx.run({"review", "--file-name", language.file}, o);
    ASSERT_EQ(piped.exit_code, 0) << piped.out << piped.err;
    EXPECT_EQ(duplication_of(Json::parse(piped.out), false), from_disk) << piped.out;

    // The editor sends an absolute path where the commands use one relative to the repository; the
    // findings must not depend on that.
    const Json answer =
        editor.request("vx-ide/review", {{"path", (repo / language.file).string()}, {"fileContent", text}});
    ASSERT_TRUE(answer.contains("result")) << answer.dump();
    // The server's keys are camelCase, hence true here; the resulting strings have the same form
    // as the command's and compare directly.
    EXPECT_EQ(duplication_of(answer.at("result"), true), from_disk) << answer.dump();
  }
}

}  // namespace
