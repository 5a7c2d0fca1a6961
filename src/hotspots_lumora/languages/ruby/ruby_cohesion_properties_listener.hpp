#pragma once

// The functions and fields of a Ruby file, for its cohesion. Functions: the methods and
// methods on self that the function scan reports, by their bare names, except `initialize`
// and the element reader []; endless methods, fibers and tests are no functions here. Fields:
// the instance variables that an `initialize` mentions (@@x counts as @x), and the global
// variables assigned at top level or in a class or module body, their "$" escaped as "\$"
// since field names are matched as patterns.

#include <string>
#include <string_view>
#include <vector>

#include "RubyMicroBaseListener.h"
#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/cohesion/cohesion_listener.hpp"
#include "hotspots_lumora/languages/front_end/function_definition.hpp"
#include "hotspots_lumora/languages/ruby/ruby_micro_function_listener.hpp"

namespace hotspots_lumora::languages::cohesion {

// The distinct names "@<word>" in `text`, from left to right, as the pattern (@\w+) finds them.
std::vector<std::string> ruby_instance_variables(std::string_view text);

class RubyCohesionPropertiesListener
    : public CohesionListener<RubyCohesionPropertiesListener, generated::RubyMicroBaseListener,
                              generated::RubyMicroParser, RubyMicroFunctionListener> {
  // A repaired tree without the body of an `initialize`, or without the header or name of a
  // method on self, ends the walk with an error: the file's cohesion is then a failure.
  void enter_function(Parser::Function_definitionContext* ctx);
  void exit_function(Parser::Function_definitionContext* ctx);
  void enter_singleton(Parser::Singleton_definitionContext* ctx) { functions_.enter_singleton(ctx); }
  void exit_singleton(Parser::Singleton_definitionContext* ctx);
  void read_global(Parser::Global_variable_nameContext* ctx);

  using Self = RubyCohesionPropertiesListener;

 public:
  // Its functions' arguments are read by no measure: none are handed on.
  RubyCohesionPropertiesListener() { functions_.hand_over_no_arguments(); }

  // Read beside the function scan, walking the same tree just after it: a method both report
  // takes its body text from the scan's record.
  void take_bodies_from(const RubyMicroFunctionListener* scan) { functions_.take_bodies_from(scan); }

  // Definitions can stand anywhere but in single tokens.
  using Walk = RuleSwitch<Around<Parser::RuleFunction_definition, &Self::enter_function, &Self::exit_function>,
                          Around<Parser::RuleSingleton_definition, &Self::enter_singleton, &Self::exit_singleton>,
                          OnEnter<Parser::RuleGlobal_variable_name, &Self::read_global>,
                          SkipsWhere<ruby_holds_no_definition>>;
};

}  // namespace hotspots_lumora::languages::cohesion
