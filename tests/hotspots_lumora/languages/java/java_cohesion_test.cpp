// The Java cohesion grammar and listener: which members of which classes become fields and
// functions, the accessor and constructor rules, and the LCOM4 value of Java files.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JavaCohesionLexer.h"
#include "JavaCohesionParser.h"
#include "hotspots_lumora/diagnostics/persistent_parse_error_listener.hpp"
#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/parse_failure.hpp"
#include "hotspots_lumora/languages/java/java_listeners.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/util/cancellation.hpp"

namespace hl = hotspots_lumora::languages;
namespace gen = hotspots_lumora::languages::generated;
namespace coh = hotspots_lumora::recommendations::cohesion;
using Field = hl::cohesion::Field;

namespace {

// Reads a Java source from the fixtures directory that the build passes in as VX_FIXTURES_DIR, so
// the result depends on that macro and not on the working directory.
std::string fixture(const std::string& name) {
  return vx_test::read_file(std::string(VX_FIXTURES_DIR) + "/java/" + name);
}

// A plain copy of what the listener gathered, so tests can compare it after the parse is over.
// Both lists keep the order in which the listener returns them, and the comparisons below depend
// on that order.
struct Found {
  std::vector<std::pair<std::string, Field::Origin>> fields;
  std::vector<std::string> functions;
};

// The listener without its rule switch: walked by the generated listener dispatch.
struct DispatchedListener : hl::cohesion::JavaCohesionPropertiesListener {
  // The deleted declaration hides the inherited enter_rule by name lookup, so a check for a
  // callable one fails, while the rest of the listener's behaviour is inherited unchanged.
  void enter_rule(int) = delete;
};
// Keeps the two walks distinct. If both types satisfied the concept, the table test below would
// run the same walk twice and still pass, proving nothing about the other one.
static_assert(hl::RuleSwitchListener<hl::cohesion::JavaCohesionPropertiesListener> && !hl::RuleSwitchListener<DispatchedListener>);

template <class Listener = hl::cohesion::JavaCohesionPropertiesListener>
Found found_in(const std::string& text) {
  const auto grammar = hl::parser_spec<gen::JavaCohesionLexer, gen::JavaCohesionParser, Listener>(
          [](gen::JavaCohesionParser& p) { return p.translationunit(); });
  return hl::run_parse(
      grammar,
      [](auto& listener) {
        Found out;
        for (const auto& f : listener.getFields()) out.fields.emplace_back(f.name, f.origin);
        for (const auto& f : listener.getFunctions()) out.functions.push_back(f.name);
        return out;
      },
      "A.java", text);
}

// Drops the origins so that the table rows can list bare names. Order and duplicates are kept.
std::vector<std::string> field_names(const Found& f) {
  std::vector<std::string> out;
  for (const auto& [name, origin] : f.fields) out.push_back(name);
  return out;
}

using Names = std::vector<std::string>;

// Runs the lexer alone and spells the token types, joined by single blanks. "x=" becomes "ID '='":
// named tokens show their symbolic name, and tokens without one show their quoted literal. The
// end-of-file token is left out.
std::string tokens_of(const std::string& text) {
  hl::LenientInputStream input(text);
  gen::JavaCohesionLexer lexer(&input);
  // ANTLR attaches a console listener by default; without this, characters the lexer cannot match
  // would be reported on stderr.
  lexer.removeErrorListeners();
  const auto& v = lexer.getVocabulary();
  std::string out;
  for (auto token = lexer.nextToken(); token->getType() != antlr4::Token::EOF; token = lexer.nextToken()) {
    if (!out.empty()) out += ' ';
    const auto name = v.getSymbolicName(token->getType());
    out += name.empty() ? v.getLiteralName(token->getType()) : name;
  }
  return out;
}

}  // namespace

TEST(JavaCohesionGrammar, TokenAndRuleNumbering) {
  // The lexer is a temporary that is gone after this statement. The reference stays valid because
  // ANTLR's generated lexers keep their vocabulary in static data.
  const auto& v = gen::JavaCohesionLexer(nullptr).getVocabulary();
  const std::vector<std::string> literals{"'='", "'new'", "'<'", "'>'", "','", "'[]'", "'...'"};
  // Token types start at 1 and the vector at 0, hence the shift: type 5 is compared with
  // literals[4], the comma.
  for (size_t t = 1; t <= 7; ++t) EXPECT_EQ(v.getLiteralName(t), literals[t - 1]);
  EXPECT_EQ(gen::JavaCohesionLexer::ANY_CHAR, 40u);
  // There is no token source behind this stream, so the parser may only be asked for its rule
  // names; parsing with it would need a real lexer.
  antlr4::CommonTokenStream tokens(nullptr);
  gen::JavaCohesionParser parser(&tokens);
  EXPECT_EQ(parser.getRuleNames().size(), 48u);
  // ANTLR numbers rules in the order the grammar defines them, from 0. A rule inserted ahead of
  // one of these shifts it and the rules after it; with 48 rules the highest index is 47.
  EXPECT_EQ(gen::JavaCohesionParser::RuleTranslationunit, 0u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleAnything, 2u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleClass_declaration, 3u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleVariable_field, 5u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleInside_object_initialization, 9u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleFunction_declaration, 12u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleFunction_body, 42u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleAny_statement, 45u);
  EXPECT_EQ(gen::JavaCohesionParser::RuleAnnotation_argument, 46u);
}

TEST(JavaCohesionGrammar, Tokens) {
  EXPECT_EQ(tokens_of("x=new Y();"), "ID '=' 'new' ID LeftParen RightParen SEMICOLON");
  // The longest match wins, so the letters of a keyword inside a longer word stay part of the
  // name.
  EXPECT_EQ(tokens_of("newValue renew"), "ID ID");
  // The dotted name takes in the keyword, so no 'new' token stands before Inner.
  EXPECT_EQ(tokens_of("outer.new Inner()"), "SCOPED_NAME ID LeftParen RightParen");
  // There are no tokens for the two-character operators: a comparison's '<' is the same token that
  // opens type arguments, and the '-' falls to ANY_CHAR.
  EXPECT_EQ(tokens_of("<= ->"), "'<' '=' ANY_CHAR '>'");
  EXPECT_EQ(tokens_of("int[][] a"), "ID '[]' '[]' ID");
  EXPECT_EQ(tokens_of("String...args"), "ID '...' ID");
}

TEST(JavaCohesion, FieldsAndFunctionsOfTopLevelClasses) {
  struct Case {
    std::string text;
    // A field is a name directly before ';' or '='. So "int a, b;" yields only b, while "int a =
    // 1, b = 2;" yields both. "int values[];" yields nothing, as brackets stand between the name
    // and the ';'. The same rule makes the "name" of "@Column(name = ID_COLUMN)" a field.
    Names fields;
    // A function needs a body, so abstract and native declarations are absent. Members of nested
    // classes, initialiser blocks, and top-level interfaces, enums and records are not collected.
    // A parameter's annotation is read before "final" but not after it, which is why g is listed
    // and f is not. A(String s) in class C counts as a function because its name is not the
    // class's own.
    Names functions;
  };
  const std::vector<Case> cases = {
      {"", {}, {}},
      {"package p; import java.util.List; @Entity public final class Order<T> extends Base implements Serializable { }",
       {},
       {}},
      {"class A { int x; } class B { int y; void m() { } }", {"x", "y"}, {"m"}},
      {"class C { private int count; private final Map<String, Integer> cache = new HashMap<>(); List<String> names;"
       " int[] values; static final int MAX = 10; @Inject Service service; }",
       {"count", "cache", "names", "values", "MAX", "service"},
       {}},
      {"class C { int a, b; }", {"b"}, {}},
      {"class C { int a = 1, b = 2; }", {"a", "b"}, {}},
      {"class C { int a, b = 2; }", {"b"}, {}},
      {"class C { int values[]; int x }", {}, {}},
      {"class C { @Column(name = ID_COLUMN) private Long id; }", {"name", "id"}, {}},
      {"class C { @RequestMapping(value = PATH) public String show() { return x; } }", {"value"}, {"show"}},
      {"class C { public int size() { return count; } @Override public String toString() { return s; }"
       " public static final synchronized void f() { } public <T> List<T> wrap(T t) { }"
       " Map<String, List<Integer>> index() { } int[] arr() { } private A(String s) throws Exception { } }",
       {},
       {"size", "toString", "f", "wrap", "index", "arr", "A"}},
      {"class C { abstract void run(); native int n(); void f(final @NonNull String s) { }"
       " void g(@NonNull final String s) { } }",
       {},
       {"g"}},
      {"class C { private Runnable task = new Runnable() { public void run() { work(); } };"
       " Comparator<String> c = new Comparator<String>() { public int compare() { return 0; } }; }",
       {"task", "c"},
       {}},
      // an empty anonymous body is the field's initialiser, not a function named after its type
      {"class C { Runnable r = new Runnable() {}; void f() { } }", {"r"}, {"f"}},
      // parameters with brackets after the name or after type arguments
      {"class C { int read(byte b[], int off) { return 0; } void put(Node<K,V>[] tab) { } }", {}, {"read", "put"}},
      {"class C$1 { int a$b; void run$x() { } }", {"a$b"}, {"run$x"}},
      {"class Outer { class Inner { int hidden; void g() { } } static { init(); } { count = 0; } }", {}, {}},
      {"interface Shape { double area(); class Impl { int x; } } enum Color { RED; private int v; int get() { return "
       "v; } }"
       " record Point(int x, int y) { int sum() { return x + y; } }",
       {},
       {}},
      // `record` is a keyword only where a record is declared: here it names a field and a method
      {"class C { Record record; void record() { } int f(Record record) { return 0; } }", {"record"}, {"record", "f"}},
      {"class C { String s = \"class X { int y; }\"; Class<?> k = Foo.class; }", {"s", "k"}, {}},
      {"class A { int x; };", {"x"}, {}},
      // a record among the members is a nested type, passed over as a nested class is: no
      // function named after it holds its members
      {"class C { int a; record P(int x) { int px() { return x; } } int f() { return a; } }", {"a"}, {"f"}},
      {"class C { record P<T>(@Min(-1) T t, int a) implements Comparable<P<T>> { P { } } void g() { } }", {}, {"g"}},
      // its head ends at its body, never past a `;`
      {"class C { record P(int a); int b; void g() { } }", {"b"}, {"g"}},
      // an annotation's arguments of any form leave its method a method
      {"class C { void f(@Min(-1) int a) { } void g(@B() int b, @X({1, 2}) int c) { } public @X(String[].class) void h() { } }",
       {},
       {"f", "g", "h"}},
  };
  for (const auto& c : cases) {
    // Each text goes through both walks, which must agree with the same expected lists.
    for (const Found& f : {found_in(c.text), found_in<DispatchedListener>(c.text)}) {
      EXPECT_EQ(field_names(f), c.fields) << c.text;
      EXPECT_EQ(f.functions, c.functions) << c.text;
    }
  }
}

TEST(JavaCohesion, UnbalancedBracesRecover) {
  // A class whose brace never closes yields no members at all, and the parse still returns
  // normally.
  EXPECT_EQ(found_in("class Broken { int x;").fields.size(), 0u);
  // A surplus closer after a complete class costs nothing that was read before it.
  const Found extra = found_in("class A { int x; } }");
  EXPECT_EQ(field_names(extra), Names{"x"});
}

TEST(JavaCohesion, ShortAccessorsAreFieldsAndConstructorsAreLeftOut) {
  const Found f = found_in(fixture("CohesionAccessors.java"));
  // Length and name decide: getSize with three lines becomes a field of origin plainAccessor,
  // while getSizeTwice with four stays a function. The name "settle" qualifies merely because it
  // starts with "set".
  const std::vector<std::pair<std::string, Field::Origin>> fields = {
      {"size", Field::Origin::instanceMember},
      {"getSize", Field::Origin::plainAccessor},  // three lines
      {"settle", Field::Origin::plainAccessor},   // the prefix test is plain
  };
  EXPECT_EQ(f.fields, fields);
  // getSizeTwice spans four lines; Holder inside Other is no constructor there.
  EXPECT_EQ(f.functions, (Names{"getSizeTwice", "width", "Holder"}));
}

TEST(JavaCohesion, FunctionRecordsCarryLinesAndBody) {
  const auto props = coh::extract_cohesion_properties("src/Main.JAVA", "class A {\n  void m() {\n    x = 1;\n  }\n}\n");
  // The upper-case extension must still select the Java reading.
  ASSERT_EQ(props.functions.size(), 1u);
  // Fatal on purpose: the checks below index functions[0], which is undefined on an empty list.
  EXPECT_EQ(props.functions[0].name, "m");
  EXPECT_EQ(props.functions[0].start_line, 2);
  EXPECT_EQ(props.functions[0].end_line, 4);
  EXPECT_EQ(props.functions[0].body, "x=1;");
  // The body is the text between the braces, with the braces themselves and all whitespace gone.
  EXPECT_FALSE(props.functions[0].function_type.has_value());
}

TEST(JavaCohesion, Lcom4OfJavaFiles) {
  struct Case {
    const char* file;
    std::int64_t expected;
  };
  for (const Case c :
       {Case{"CohesionTwoGroups.java", 2}, Case{"CohesionBridges.java", 1}, Case{"CohesionAccessors.java", 3},
        // The nested record's components share the fields' names: read as a method, it bridged
        // the two groups.
        Case{"CohesionNestedRecord.java", 2}}) {
    EXPECT_EQ(coh::lcom4_value_of(std::string("demo/") + c.file, fixture(c.file)), c.expected) << c.file;
  }
  // A class without functions has the value 1, not 0.
  EXPECT_EQ(coh::lcom4_value_of("Empty.java", "class Empty { }"), 1);
  EXPECT_TRUE(coh::supports_file_type("src/Main.JAVA"));
}

TEST(JavaCohesion, GroupsOfTheWorkedExample) {
  const auto groups = coh::connected_function_groups_in("demo/Accounts.java", fixture("CohesionTwoGroups.java"));
  // Turned into a set so that the order in which the groups come back does not matter. The two
  // groups are the value 2 that the test above expects of the same fixture.
  const std::set<coh::NameGroup> as_set(groups.begin(), groups.end());
  EXPECT_EQ(as_set, (std::set<coh::NameGroup>{{"f", "g", "h"}, {"k"}}));
}

TEST(JavaCohesion, FailuresAndInterruptions) {
  // The braces pair off, so it is the depth of 5000 that makes the parse fail, not an imbalance.
  const std::string too_deep = "class A { void m() {" + std::string(5000, '{') + std::string(5000, '}') + "} }";
  {
    // This capture lives in its own block, so it has ended before the second one starts, which
    // must see no lines at all.
    vx_test::LogCapture log(spdlog::level::err);
    try {
      coh::lcom4_value_of("src/A.java", too_deep);
      // FAIL returns from the test, so the cancellation part below does not run if nothing was
      // thrown.
      FAIL() << "expected a ParseException";
    } catch (const hl::ParseException& e) {
      EXPECT_STREQ(e.what(), "Lumora failed to calculate the cohesion of the file src/A.java");
    }
    EXPECT_NE(log.text().find("Lumora failed to calculate the cohesion of the file src/A.java"), std::string::npos);
  }
  vx_test::LogCapture log(spdlog::level::err);
  auto token = veltarion::util::CancellationToken::create();
  veltarion::util::CancellationScope scope(token);
  // Cancelled before the call starts, so the outcome does not depend on timing.
  token->cancel();
  // An interruption must reach the caller as Interrupted and not be turned into a ParseException.
  // It is no failure of the file, so the error log has to stay empty.
  EXPECT_THROW(coh::extract_cohesion_properties("A.java", "class A { int x; }"), veltarion::util::Interrupted);
  EXPECT_TRUE(log.lines().empty());
}
