// UML model files: the C++ behaviours that become functions (names, lines, bodies), the
// operations' argument figures, the fields, and the XML that is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/uml/rsa_rte_model_parser.hpp"
#include "hotspots_lumora/recommendations/brivance/brivance_version.hpp"
#include "hotspots_lumora/recommendations/brivance/supported_languages.hpp"
#include "hotspots_lumora/recommendations/code_extraction.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"
#include "hotspots_lumora/recommendations/language_biomarker_rules.hpp"
#include "tidemark/complexity/loco_rules.hpp"

namespace hl = hotspots_lumora::languages;
namespace uml = hotspots_lumora::languages::uml;
namespace fa = hotspots_lumora::recommendations::function_arguments;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace hr = hotspots_lumora::recommendations;

namespace {

// Builds one behaviour whose body opens on the third line, two below its start tag, which is the
// distance the expected line numbers rest on. The body goes in unescaped, so a caller that needs
// '&' or '<' in it must write the entity itself.
std::string behaviour(const std::string& name, const std::string& language, const std::string& body) {
  return "<ownedBehavior xmi:type=\"uml:OpaqueBehavior\" name=\"" + name + "\">\n<language>" + language +
         "</language>\n<body>" + body + "</body>\n</ownedBehavior>\n";
}

std::string fragment(const std::string& members) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmi:XMI xmi:version=\"2.0\" xmlns:xmi=\"http://www.omg.org/XMI\">\n"
         "<uml:Class name=\"Motor\">\n" +
         members + "</uml:Class>\n</xmi:XMI>\n";
}

std::string packaged(const std::string& members) {
  return "<?xml version=\"1.0\"?>\n<xmi:XMI>\n<uml:Package name=\"p\">\n<packagedElement xmi:type=\"uml:Class\">\n" +
         members + "</packagedElement>\n</uml:Package>\n</xmi:XMI>\n";
}

// Keeps the order of the scan, so comparing with a list also checks the order and that nothing
// extra was found.
std::vector<std::string> names(const hl::ParsedFunctions& fns) {
  std::vector<std::string> out;
  for (const auto& f : fns) out.push_back(f.name);
  return out;
}

TEST(UmlModel, CppBehavioursOfBothKindsOfFileAreFunctions) {
  const std::string members = behaviour("start", "C++", "if (a) {\n  go();\n}") + behaviour("stop", "C++", "halt();");
  // The third path repeats the packaged text under an upper-case ending: the layout is chosen by
  // the extension whatever its case.
  for (const auto& [path, text] : {std::pair{"m/Motor.efx", fragment(members)}, {"m/Model.emx", packaged(members)},
                                   {"m/MODEL.EMX", packaged(members)}}) {
    SCOPED_TRACE(path);
    const auto fns = uml::parse_rsa_rte_model(path, text);
    ASSERT_EQ(names(fns), (std::vector<std::string>{"start", "stop"}));
    EXPECT_EQ(fns[0].body, "if (a) {\n  go();\n}");
    EXPECT_EQ(fns[0].end_line - fns[0].start_line, 2);
    EXPECT_EQ(fns[1].end_line, fns[1].start_line);
  }
  // Each kind of file has its own layout: a fragment read as a packaged model has no classes.
  EXPECT_TRUE(uml::parse_rsa_rte_model("Motor.emx", fragment(members)).empty());
}

// The start line is counted from where the start tag ends, not from where it begins.
TEST(UmlModel, LinesFollowTheEndOfTheStartTag) {
  // The start tag spreads over lines 8 to 10; the body starts two lines below its end.
  std::string text = "<xmi:XMI>\n<uml:Class>\n\n\n\n\n\n<ownedBehavior\n  name=\"run\"\n  xmi:id=\"b1\">\n"
                     "<language>C++</language>\n<body>first();\nsecond();\n</body>\n</ownedBehavior>\n</uml:Class>\n</xmi:XMI>\n";
  const auto fns = uml::parse_rsa_rte_model("a.efx", text);
  ASSERT_EQ(fns.size(), 1u);
  EXPECT_EQ(fns[0].start_line, 12);
  EXPECT_EQ(fns[0].end_line, 13);  // a line break at the end adds no line
}

TEST(UmlModel, LinesAreCountedByLineFeedsAsTheFileIsRead) {
  // The XML reader also ends a line at a lone carriage return; the review's lines do not. A
  // model saved with CR line ends is one line to the review, and one with a stray CR keeps the
  // lines after it; every function stays inside the file's lines.
  const std::string members = behaviour("start", "C++", "if (a) {\n  go();\n}") + behaviour("stop", "C++", "halt();");
  std::string cr_only = fragment(members);
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  const auto one_line = uml::parse_rsa_rte_model("m/Motor.efx", cr_only);
  ASSERT_EQ(names(one_line), (std::vector<std::string>{"start", "stop"}));
  for (const auto& f : one_line) {
    EXPECT_EQ(f.start_line, 1) << f.name;
    EXPECT_EQ(f.end_line, 1) << f.name;
  }
  const std::string lf = fragment(members);
  std::string stray = lf;
  // The carriage return lands at the start of a line, so it is not part of a CR LF pair. Counting
  // it as a line end would move each function after it one line down from its place in the plain
  // text.
  stray.insert(stray.find("<uml:Class"), "\r");
  const auto as_lf = uml::parse_rsa_rte_model("m/Motor.efx", lf);
  const auto with_stray = uml::parse_rsa_rte_model("m/Motor.efx", stray);
  ASSERT_EQ(with_stray.size(), as_lf.size());
  for (std::size_t i = 0; i < as_lf.size(); ++i) {
    EXPECT_EQ(with_stray[i].start_line, as_lf[i].start_line);
    EXPECT_EQ(with_stray[i].end_line, as_lf[i].end_line);
  }
  // Code on the tag's own last line: the body's two lines below would be past the file's end.
  const std::string short_text = "<xmi:XMI><uml:Class>" + behaviour("run", "C++", "x();") + "</uml:Class></xmi:XMI>";
  std::string flat = short_text;
  flat.erase(std::remove(flat.begin(), flat.end(), '\n'), flat.end());
  const auto flat_fns = uml::parse_rsa_rte_model("a.efx", flat);
  ASSERT_EQ(flat_fns.size(), 1u);
  EXPECT_EQ(flat_fns[0].start_line, 1);
  EXPECT_EQ(flat_fns[0].end_line, 1);
}

TEST(UmlModel, OnlyAFirstLanguageOfExactlyCppCounts) {
  // Two languages with a body each: the first one decides, so the C++ body in second place does
  // not make this a function.
  const std::string multi = "<ownedBehavior name=\"m\">\n<language>Java</language><language>C++</language>\n"
                            "<body>x();</body><body>y();</body>\n</ownedBehavior>\n";
  // The name is compared as it stands, without folding case or trimming blanks: "C++ " with a
  // trailing space is already another language.
  for (const std::string& language : {"c++", " C++", "C++ ", "Java"}) {
    EXPECT_TRUE(uml::parse_rsa_rte_model("a.efx", fragment(behaviour("f", language, "x();"))).empty()) << language;
  }
  EXPECT_TRUE(uml::parse_rsa_rte_model("a.efx", fragment(multi)).empty());
}

TEST(UmlModel, ABehaviourWithoutCodeIsAOneLineFunctionAndTheRestIsRead) {
  // Three ways to have no code: an empty body, a body of line breaks only, and no body element at
  // all. The real behaviour comes last to show that none of them ends the reading.
  const std::string members = behaviour("empty", "C++", "") + behaviour("breaks", "C++", "\n\n") +
                              "<ownedBehavior name=\"nobody\"><language>C++</language></ownedBehavior>\n" +
                              behaviour("real", "C++", "if (x) y();");
  const std::string text = fragment(members);
  const auto fns = hl::parse_function_statistics("m/Motor.efx", text);
  ASSERT_EQ(names(fns), (std::vector<std::string>{"empty", "breaks", "nobody", "real"}));
  for (const auto& f : fns) {
    SCOPED_TRACE(f.name);
    // A body without code counts zero lines, and start + 0 - 1 would put the end before the start.
    // Such a function still covers its start line, and so does the last one with its single line
    // of code.
    EXPECT_EQ(f.end_line, f.start_line);
  }
  EXPECT_EQ(fns[0].body, "");
  // A body made only of line breaks comes out as the empty string.
  EXPECT_EQ(fns[1].body, "");
  EXPECT_EQ(fns[3].body, "if (x) y();");
}

TEST(UmlModel, OnlyDirectChildrenAndLiteralPrefixesAreRead) {
  // A packagedElement inside another is not descended into, so the behaviour two levels down is
  // not found.
  const std::string nested =
      "<xmi:XMI>\n<uml:Package>\n<packagedElement>\n<packagedElement>\n" + behaviour("deep", "C++", "x();") +
      "</packagedElement>\n</packagedElement>\n</uml:Package>\n</xmi:XMI>\n";
  EXPECT_TRUE(uml::parse_rsa_rte_model("a.emx", nested).empty());
  // The prefix x is bound to the same namespace that fragment() gives to xmi, yet the root is not
  // recognised: element names are compared as written, prefix included, and not by namespace.
  const std::string other_prefix = "<x:XMI xmlns:x=\"http://www.omg.org/XMI\">\n<uml:Class>\n" +
                                   behaviour("f", "C++", "x();") + "</uml:Class>\n</x:XMI>\n";
  EXPECT_TRUE(uml::parse_rsa_rte_model("a.efx", other_prefix).empty());
}

TEST(UmlModel, OperationsGiveTheirArgumentFigures) {
  // Four parameters cover the cases of a type. The return parameter is left out, the UML primitive
  // type becomes "primitive", any other type keeps its text, and a parameter without a type
  // becomes "unknown".
  const std::string members =
      "<ownedOperation name=\"drive\">\n"
      "  <ownedParameter name=\"r\" direction=\"return\" type=\"uml:PrimitiveType\"/>\n"
      "  <ownedParameter name=\"speed\" type=\"uml:PrimitiveType\"/>\n"
      "  <ownedParameter name=\"gear\" type=\"_Gear01\"/>\n"
      "  <ownedParameter name=\"mode\"/>\n"
      "</ownedOperation>\n"
      "<ownedOperation name=\"idle\"/>\n";
  const auto ops = uml::parse_rsa_rte_function_arguments("a.efx", fragment(members));
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[0].name, "drive");
  EXPECT_EQ(ops[0].types, (std::vector<std::string>{"primitive", "_Gear01", "unknown"}));
  EXPECT_EQ(ops[0].n_primitives(), 1);
  // An operation without parameters is still listed, with no types, so it is measured as having
  // zero arguments instead of being dropped.
  EXPECT_TRUE(ops[1].types.empty());

  // The same operations read through the special-case table in the ".emx" layout. The figures must
  // agree with the direct read: drive has 3 arguments, 1 of them primitive, with the return
  // parameter not counted.
  const auto* reader = fa::find_special_case_arguments_parser(".emx");
  ASSERT_NE(reader, nullptr);
  const auto measured = (*reader)("a.emx", packaged(members));
  ASSERT_EQ(measured.size(), 2u);
  EXPECT_EQ(measured[0].name, "drive");
  EXPECT_EQ(measured[0].statistics, (fa::ArgumentStatistics{true, 3, 1, 0}));
  EXPECT_EQ(measured[1].statistics, (fa::ArgumentStatistics{true, 0, 0, 0}));
}

TEST(UmlModel, NamedAttributesAreTheFields) {
  // The second attribute has only an id and gives no field. The behaviour beside the attributes
  // shows up among the functions, not the fields.
  const std::string members = "<ownedAttribute name=\"rpm\"/>\n<ownedAttribute xmi:id=\"a2\"/>\n<ownedAttribute name=\"load\"/>\n" +
                              behaviour("f", "C++", "rpm = 0;");
  for (const auto& [path, text] : {std::pair{"a.efx", fragment(members)}, {"a.emx", packaged(members)}}) {
    SCOPED_TRACE(path);
    const auto p = coh::extract_cohesion_properties(path, text);
    EXPECT_EQ(p.fields, (std::vector<std::string>{"rpm", "load"}));
    EXPECT_EQ(names(p.functions), (std::vector<std::string>{"f"}));
  }
}

TEST(UmlModel, UnsafeOrBrokenXmlEndsAsAParseFailure) {
  // An entity that stands for a local file. The text must be refused as a whole, not give a
  // function with the file's content as its body.
  const std::string secret_entity =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
      "<xmi:XMI><uml:Class>" + behaviour("f", "C++", "&secret;") + "</uml:Class></xmi:XMI>\n";
  // Entities that multiply: a is 10 characters, b is ten of a, or 100, and c is ten of b, or 1000,
  // all from the one reference in the body. The text ends in a failure and gives no function.
  const std::string expansion =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
      "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n<xmi:XMI><uml:Class>" + behaviour("f", "C++", "&c;") +
      "</uml:Class></xmi:XMI>\n";
  // Declares no entity of its own and only names an outside DTD. Unlike the two texts above it is
  // read, so it stays out of the loop of refused texts.
  const std::string external_dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE x SYSTEM \"http://127.0.0.1:1/x.dtd\">\n"
                                   "<xmi:XMI><uml:Class>" + behaviour("f", "C++", "&ext;") + "</uml:Class></xmi:XMI>\n";
  // The last two texts are broken in plain ways: elements that are not closed, and no markup at
  // all. Each must surface as the common ParseException.
  for (const std::string& text : {secret_entity, expansion, std::string("<xmi:XMI><uml:Class>"),
                                  std::string("not xml at all")}) {
    EXPECT_THROW(hl::parse_function_statistics("a.efx", text), hl::ParseException) << text;
  }
  // An external DTD is never fetched: what it would define stays undefined.
  const auto fns = hl::parse_function_statistics("a.efx", external_dtd);
  ASSERT_EQ(fns.size(), 1u);
  // The undefined reference adds nothing to the body, and the function itself is kept.
  EXPECT_EQ(fns[0].body, "");
  // A well-formed file of another shape is no error.
  EXPECT_TRUE(hl::parse_function_statistics("a.emx", "<root/>").empty());
}

TEST(UmlModel, LineCountsOfBodies) {
  struct Case {
    const char* body;
    int lines;
  };
  // Line breaks at the end are dropped first, then each line feed left adds a line to the first.
  // Breaks at the front do count: "\n\nc" is 3, while "a\nb\n" is 2. A body with nothing left
  // after the dropping counts 0, not 1.
  for (const Case c : {Case{"", 0}, {"\n", 0}, {"\r\n\n", 0}, {"a", 1}, {"a\nb", 2}, {"a\nb\n", 2}, {"\n\nc", 3},
                       {"a\rb", 1}, {"a\r\nb\r\n", 2},
                       // A carriage return is part of a break only right before its line feed.
                       {"a\n\r", 2}, {"a\r\r\n", 1}, {"a\n\r\n\n", 1}}) {
    EXPECT_EQ(uml::body_line_count(c.body), c.lines) << c.body;
  }
}

TEST(UmlModel, EveryTableReachesBothExtensions) {
  // The tables name the language differently: the parse table and the supported languages have a
  // name for each extension, while the line-count rule uses one name for both.
  struct Row {
    const char* ext;
    const char* parser_language;     // the parse table's name of the language
    const char* supported_language;  // the supported-language name
  };
  for (const Row row : {Row{".emx", "UML model", "RSA/RTE Model"}, Row{".efx", "UML model fragment", "RSA/RTE Fragment"}}) {
    SCOPED_TRACE(row.ext);
    const auto* loco = tidemark::complexity::rule_for(row.ext);
    ASSERT_NE(loco, nullptr);
    EXPECT_EQ(loco->language, "RSA-RTE Model");
    EXPECT_NE(hr::extension_to_rules(row.ext), nullptr);
    const auto meta = hr::brivance::metadata_for(row.ext);
    ASSERT_TRUE(meta.has_value());
    EXPECT_EQ(meta->language_name, row.supported_language);
    const auto* parse_row = hl::find_parser_row(row.ext);
    ASSERT_NE(parse_row, nullptr);
    EXPECT_EQ(parse_row->language, row.parser_language);
    EXPECT_NE(fa::find_special_case_arguments_parser(row.ext), nullptr);
    // This lookup and the version lookup below take a path, the others a bare extension, hence the
    // prefix.
    EXPECT_TRUE(coh::supports_file_type(std::string("m/a") + row.ext));
    // The bodies are C++: measured with the C-family grammars.
    EXPECT_EQ(hr::complexity_parser_for(row.ext), hr::complexity_parser_for(".cpp"));
    EXPECT_EQ(hr::complexity::nested_complexity_parser_for(row.ext), hr::complexity::nested_complexity_parser_for(".cpp"));
    // Results stored before the bodies were measured decoded, or before a body's declaring '&&'
    // stopped counting as a decision, are not reused.
    EXPECT_EQ(hr::brivance::brivance_version_for(std::string("m/a") + row.ext).minor, 6);
  }
}

TEST(UmlModel, BodiesAreMeasuredDecodedOnTheirOwnLines) {
  // The operators are written as entities, as XML needs them. Measured undecoded, the text would
  // hold no '&&' to count.
  const std::string escaped = "if (a &amp;&amp; b) { x(); }\n";
  std::string body;
  for (int i = 0; i < 5; ++i) body += escaped;
  const std::string text = fragment(behaviour("f", "C++", body) + behaviour("g", "C++", "if (a &lt; b) y();"));
  const auto fns = hl::parse_function_statistics("m/a.efx", text);
  ASSERT_EQ(names(fns), (std::vector<std::string>{"f", "g"}));
  // Gives the file's text with the bodies decoded in place, so the line numbers found in the
  // original text can be used on it.
  const auto decoded = hr::text_with_scanned_bodies("m/a.efx", text, fns);
  ASSERT_TRUE(decoded);
  const auto lines = hr::split_lines(*decoded);
  // Decoding must not add or remove a line, or the spans of the functions would cut the wrong
  // code.
  ASSERT_EQ(lines.size(), hr::split_lines(text).size());
  // The markup before the code on the body's first line shrinks to a single space. Later lines of
  // the body carry no markup and start as written.
  EXPECT_EQ(lines[static_cast<std::size_t>(fns[0].start_line - 1)], " if (a && b) { x(); }");  // after "<body>"
  // The body ends in a line feed, which adds no line, so the end line is the fifth copy and not
  // the closing tag below it.
  EXPECT_EQ(lines[static_cast<std::size_t>(fns[0].end_line - 1)], "if (a && b) { x(); }");
  EXPECT_EQ(lines[static_cast<std::size_t>(fns[1].start_line - 1)], " if (a < b) y();");
  // The start line used as an index from 0 is the line after it. The body of g has one line, so
  // its closing tag went with the code line and the behaviour's end tag follows.
  EXPECT_EQ(lines[static_cast<std::size_t>(fns[1].start_line)], "</ownedBehavior>");  // the rest as it stands
  const auto measured = hr::by_functions_in_file("m/a.efx", lines, fns);
  ASSERT_EQ(measured.size(), 2u);
  // One for the function, plus an if and an '&&' on each of five lines: 1 + 5 * 2 = 11. The second
  // function has a single if, so 1 + 1 = 2.
  EXPECT_EQ(measured[0].cc, "11");  // as the same five lines give in a .cpp
  EXPECT_EQ(measured[1].cc, "2");
  // Other languages cut bodies from the file's own text.
  EXPECT_FALSE(hr::text_with_scanned_bodies("m/a.cpp", "int f() { return 0; }\n", {}));
}

}  // namespace
