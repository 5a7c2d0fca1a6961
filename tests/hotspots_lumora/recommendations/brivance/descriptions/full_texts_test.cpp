// One complete description per finding, word for word: the texts users read.

#include <gtest/gtest.h>

#include <map>

#include "hotspots_lumora/recommendations/brivance/descriptions/brain_method.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/brivance_directives.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/code_duplication.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/cohesion_report.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/complex_conditional.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/ctor_over_injection.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/duplicated_assertions.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/function_arguments.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/nested_logic.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/overall_code_complexity.hpp"
#include "hotspots_lumora/recommendations/brivance/descriptions/primitive_obsession.hpp"
#include "description_fixtures.hpp"

namespace hotspots_lumora::recommendations::brivance::descriptions {
namespace {

using namespace testing;

// Builds one segment with enough problems in it for ten of the eleven reports below to give a
// description; only the missing abstraction report uses its own segment. Lowering a figure here
// can leave a report empty and so fail the test before any wording is compared.
Segment firing_segment() {
  Segment s;
  s.active_code_size = 400;
  s.n_functions = 20;
  s.cc_mean = Number(8.0);
  s.cc_total = 400;
  s.n_clones = 6;
  s.clone_ratio = Number(0.2);
  s.cohesion = 4;
  s.complex_functions = {{"handle", 40, 160, 14}};
  // These rows are filled by position, and here 120 comes before the 40 and 160, while the other
  // rows put the line range straight after the name.
  s.excess_long_functions = {{"handle", 120, 40, 160, {}}};
  // The depth 6 appears both for the segment and in the row for handle, and the two should stay
  // equal. It lies above the 4 levels given in the expected Java text.
  s.nested = Nested{6, "handle", {{"handle", 40, 160, 6}}, 0, true};
  // The optional must hold a value before the lines below reach through it; using the arrow on an
  // empty optional is undefined behaviour.
  s.fn_args.emplace();
  s.fn_args->n_args = 40;
  // These two counts give the percentage in the primitive obsession text: 14 / 40 = 0.35, shown as
  // 35 %. The divisor is the number of arguments, not the 20 functions, which would give 70 %.
  s.fn_args->n_primitives = 14;
  s.fn_args->fns_with_many_args = {entry("handle", 40, 160, 7)};
  // Constructors are kept apart from ordinary functions and have a limit of their own: 8 arguments
  // here against the 5 in the expected constructor text, while the text for functions states 4.
  s.fn_args->ctors_with_many_args = {entry("Service", 3, 20, 8)};
  s.complex_conditionals = {{"handle", 40, 160, {{4, 50, 50}}}};
  // As with the arguments above, the optional has to be filled before its member is assigned.
  s.assertions.emplace();
  s.assertions->fns_with_duplicated_assertions =
      std::vector<FunctionEntry>{entry("t1", 1, 2), entry("t2", 3, 4), entry("t3", 5, 6)};
  // The directive names a smell and a function that the segment also lists as complex, so it
  // refers to something that is really present in the data.
  s.directives = std::vector<FunctionDirective>{{{"Complex Method"}, 0, "handle"}};
  return s;
}

// Runs each report once, then compares its description with the expected text of the same name. A
// new finding needs an entry in both tables under an identical key.
TEST(FullTexts, OneDescriptionPerFinding) {
  // The extension has to agree with the expected texts, which name the Java language and quote its
  // limits; another one may change both the name and the numbers.
  const Thresholds ths = ths_for(".java");
  const Segment s = firing_segment();
  // A separate segment in which no single function is listed as having many arguments, so the
  // finding has to come from the average alone.
  Segment missing_abstraction;
  missing_abstraction.n_functions = 10;
  missing_abstraction.fn_args.emplace();
  // The mean of 4.5 is above the 4 function arguments stated in the expected text; that text
  // quotes the threshold, not the mean.
  missing_abstraction.fn_args->mean_args = Number(4.5);
  Markers markers;
  // Appears in the directives text as 7.50, with two decimals, so the expected string must follow
  // if this score changes.
  markers.unbiased_score = 7.5;
  // All the reports run while this list is built, before the first comparison. Each result stays
  // optional, so a report that finds nothing is kept as an empty entry and is caught in the loop.
  const std::vector<std::pair<const char*, std::optional<FindingDescription>>> reports{
      {"brain method", report_brain_method(context(), ths, s)},
      {"complex conditional", report_complex_conditionals(context(), ths, s)},
      {"nested logic", report_nested_logic(context(), ths, s)},
      {"missing abstraction", report_excess_function_arguments(context(), ths, missing_abstraction)},
      {"constructor over-injection", report_constructor_over_injection(context(), ths, s)},
      {"primitive obsession", report_primitive_obsession(ths, s)},
      {"duplication", report_duplication(context(), ths, s)},
      {"duplicated assertions", report_duplicated_assertion_blocks(ths, s)},
      {"cohesion", report_cohesion(ths, s)},
      {"overall complexity", interpret_complexity(ths, s)},
      {"directives", report_applied_brivance_directives(markers, ths, s)},
  };
  // Inside the raw strings each line break and leading space is part of the text, including the
  // indentation before "in-house style", so reformatting this table breaks the comparison. A blank
  // line stands for a paragraph break. A closing parenthesis directly followed by a double quote
  // ends the literal, so a text must not contain that pair.
  const std::map<std::string, std::string> expected{
      {"brain method", R"(A Brain Method is a large and complex function that centralizes the behavior of the module. The more complex the Brain Method is, the lower the Brivance. Brain Methods are detected using a combination of deeply nested logic, high cyclomatic complexity, many lines of code and access to many arguments, as described in Object-Oriented Metrics in Practice by Lanza and Marinescu.

The complexity of Brain Methods and their accumulated behavior make them hard to understand and extend. Research shows that developers perceive Brain Methods as a very severe maintenance issue (Palomba et al., Do They Really Smell Bad? A Study on Developers' Perception of Bad Code Smells, 2014).

Severity: Brain Method - Complex Method - Long Method.)"},
      {"complex conditional", R"(A complex conditional is an expression inside a branch (e.g. an <code>if</code> statement) which consists of multiple, logical operations. Example: <code>if (x.started() && y.running())</code>. Complex conditionals make the code even harder to read, and contribute to the Complex Method code smell. Encapsulate them.)"},
      {"nested logic", R"(Deep nested logic means that you have control structures like if-statements or loops inside other control structures. Deep nested logic increases the cognitive load on the programmer reading the code. The human working memory has a maximum capacity of 3-4 items; beyond that threshold, we struggle with keeping things in our head. Consequently, deep nested logic has a strong correlation to defects and accounts for roughly 20% of all programming mistakes.

Veltarion measures the maximum nesting depth inside each function. The deeper the nesting, the lower the Brivance. The threshold for the Java language is 4 levels of nesting.)"},
      {"missing abstraction", R"(Functions with many arguments indicate either a) low cohesion where the function has too many responsibilities, or b) a missing abstraction that encapsulates those arguments.

The threshold for the Java language is 4 function arguments.)"},
      {"constructor over-injection", R"(This rule counts the maximum number of arguments of each class constructor. Too many of them lead to a lower Brivance score. The rationale is that many constructor arguments indicate either a unit with low cohesion or dependencies injected on the wrong abstraction level. The threshold for the Java language is 5 constructor arguments.)"},
      {"primitive obsession", R"(Code that uses a high degree of built-in primitives such as integers, strings, floats, lacks a domain language that encapsulates the validation and semantics of function arguments. Primitive Obsession has several consequences: 1) In a statically typed language the compiler will detect fewer erroneous assignments. 2) Security impact since the possible value range of a variable/argument isn't restricted.

In this module, 35 % of all functions have primitive types as arguments.)"},
      {"duplication", R"(Duplicated code often leads to code that's harder to change since the same logical change has to be done in multiple functions. More duplication gives lower Brivance.)"},
      {"duplicated assertions", R"(This brivance biomarker measures the number of duplicated assertion blocks inside a unit test suite. More duplication leads to lower brivance. An assertion block is a chain of multiple assert statements located directly after each other.

Just like duplicated logic in application code, duplicated test criteria make the tests hard to maintain, and harder to change. Duplicated assertion blocks usually indicate a missing abstraction, or a test suite that tries to test too many things within the same module.)"},
      {"cohesion", R"(Cohesion is a measure of how well the elements in a file belong together. Veltarion measures the cohesion using the LCOM4 metric (Lack of Cohesion Measure). With LCOM4, the functions inside a module are related if a) they access the same data members, or b) they call each other. High Cohesion is desirable as it means that all functions are related and likely to represent the same responsibility. Low Cohesion means that the module contains multiple, unrelated behaviors. Low Cohesion makes the code harder to understand, requires more tests, and very often turns the module into a coordination magnet for developers.)"},
      {"overall complexity", R"(Overall Code Complexity is measured by the mean cyclomatic complexity across all functions in the file. The lower the number, the better.

Cyclomatic complexity is a function level metric that measures the number of logical branches (if-else, loops, etc.). Cyclomatic complexity is a rough complexity measure, but useful as a way of estimating the minimum number of unit tests you would need. As such, prefer functions with low cyclomatic complexity (2-3 branches).)"},
      {"directives", R"(Veltarion lets developers suppress specific code smells with directives written in the code. A directive is a code comment like <code>// @Veltarion(disable:"Complex Conditional")</code>. Used sparingly, Brivance directives let the developers tailor specific parts of the code to their own
        in-house style and instead focus on the more severe issues. The directives in this code lead to a higher overall Brivance score. Without the directives or any other Brivance customization (eg. via JSON config), the Brivance would be <code>7.50</code>.)"},
  };
  // The loop follows the reports, so the order of the expected map, which sorts its keys, does not
  // matter.
  for (const auto& [name, d] : reports) {
    // Must come before the dereference below. ASSERT leaves the test at once, so an empty report
    // also stops the comparison of those after it, whereas a wrong text only records a failure and
    // the loop goes on.
    ASSERT_TRUE(d) << name;
    // The lookup uses at, which throws for a missing key, so a misspelt name cannot pass
    // unnoticed; operator[] is not available on a const map. Only the description is compared
    // here, not the title, the fix or the linked functions.
    EXPECT_EQ(d->description, expected.at(name)) << name;
  }
}

}  // namespace
}  // namespace hotspots_lumora::recommendations::brivance::descriptions
