// The Ruby cohesion listener: functions by bare name, fields from initialize and top-level
// globals; the function scan's tree serves the cohesion measure; and every Ruby parse function
// has an id of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RubyMicroParser.h"
#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/ruby/ruby_listeners.hpp"
#include "hotspots_lumora/languages/ruby/ruby_shared_parse.hpp"
#include "hotspots_lumora/recommendations/code_complexity.hpp"
#include "hotspots_lumora/recommendations/cohesion.hpp"
#include "hotspots_lumora/recommendations/complexity/nested.hpp"
#include "hotspots_lumora/recommendations/function_arguments/function_arguments.hpp"

namespace hl = hotspots_lumora::languages;
namespace hr = hotspots_lumora::recommendations;
namespace hc = hotspots_lumora::recommendations::complexity;
namespace coh = hotspots_lumora::recommendations::cohesion;
namespace gen = hotspots_lumora::languages::generated;

namespace {

using Names = std::vector<std::string>;

Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RubyCohesion, FieldsFromInitializeAndTopLevelGlobals) {
  const auto props = coh::extract_cohesion_properties(
      "a.rb",
      "$stdout = STDOUT\n"
      "class A\n"
      "  def initialize(y)\n"
      "    @@count = 1\n"
      "    @a.b = y\n"
      "    @a = 2\n"
      "  end\n"
      "  def run\n"
      "    $other = 1\n"
      "    @late = 3\n"
      "  end\n"
      "  def [](i)\n"
      "    @a\n"
      "  end\n"
      "  def self.make\n"
      "    new\n"
      "  end\n"
      "  def half = @a / 2\n"
      "end\n"
      "class B\n"
      "  def initialize\n"
      "    @a = 1\n"
      "  end\n"
      "end\n");
  EXPECT_EQ(sorted(props.fields), (Names{"@a", "@a", "@count", "\\$stdout"}));
  Names functions;
  for (const auto& f : props.functions) functions.push_back(f.name);
  // Bare names; no initialize, no [], no endless method.
  EXPECT_EQ(functions, (Names{"run", "make"}));
}

TEST(RubyCohesion, AnInitializeNestedInAMethodStillGivesFields) {
  const auto props = coh::extract_cohesion_properties("a.rb", "def outer\n  def initialize\n    @x = 1\n  end\nend\n");
  EXPECT_EQ(props.fields, (Names{"@x"}));
}

// A tree repaired after syntax errors may lack children the listener needs: that is an
// error of the file's cohesion, never a null dereference.
TEST(RubyCohesion, AMissingChildInARepairedTreeIsAnError) {
  hl::cohesion::RubyCohesionPropertiesListener listener;
  gen::RubyMicroParser::Singleton_definitionContext singleton(nullptr, 0);
  EXPECT_THROW(listener.exit_rule(&singleton), std::runtime_error);

  gen::RubyMicroParser::Function_definitionContext definition(nullptr, 0);
  auto* header = new gen::RubyMicroParser::Function_definition_headerContext(&definition, 0);
  definition.addChild(header);
  auto* name = new gen::RubyMicroParser::Function_nameContext(header, 0);
  header->addChild(name);
  antlr4::CommonToken token(gen::RubyMicroParser::ID, "initialize");
  name->addChild(new antlr4::tree::TerminalNodeImpl(&token));
  EXPECT_THROW(listener.enter_rule(&definition), std::runtime_error);
  for (auto* node : {static_cast<antlr4::tree::ParseTree*>(name->children[0]),
                     static_cast<antlr4::tree::ParseTree*>(name), static_cast<antlr4::tree::ParseTree*>(header)}) {
    delete node;
  }
}

TEST(RubyCohesion, InstanceVariablesOfAText) {
  EXPECT_EQ(hl::cohesion::ruby_instance_variables("@@count=@a.b+@a+@_x1 @ x"), (Names{"@count", "@a", "@_x1"}));
  // Names take every character beyond ASCII whole, letters, signs, arrows, emoji and blanks
  // alike; an ASCII sign or blank ends one.
  EXPECT_EQ(hl::cohesion::ruby_instance_variables("@größe=@maß×2+@名前 @\u00A0x @é\u2192 @∂x.y @🎉+@x‿y @a\u3000b"),
            (Names{"@größe", "@maß×2", "@名前", "@\u00A0x", "@é\u2192", "@∂x", "@🎉", "@x‿y", "@a\u3000b"}));
}

// Global variables are fields, with their "$" escaped for the generic matcher (that the reading
// the scan keeps is a parse's own the register's ruby-kept-cohesion entry holds).
TEST(RubyCohesion, GlobalAndInstanceVariablesAreFields) {
  const std::string text =
      "$out = STDOUT\nclass A\n  def initialize(y)\n    @a = y\n    @b = 2\n  end\n  def a\n    @a if @b\n  end\n"
      "  def self.make\n    new(1)\n  end\n  def ==(o)\n    @a == o.a\n  end\nend\n";
  const auto props = coh::extract_cohesion_properties("a.rb", text);
  EXPECT_EQ(sorted(props.fields), (Names{"@a", "@b", "\\$out"}));
  EXPECT_FALSE(props.functions.empty());
}

TEST(RubyMeasures, EveryParseFunctionHasItsOwnId) {
  std::vector<std::string> ids = {hl::find_parser_row(".rb")->parse_function->id, hr::complexity_parser_for(".rb")->id,
                                  hc::nested_complexity_parser_for(".rb")->id,
                                  coh::find_cohesion_row(".rb")->parser->id,
                                  hr::function_arguments::find_argument_parser(".rb")->id};
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
}

}  // namespace
