#include "hotspots_lumora/languages/dart/dart_listeners.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "hotspots_lumora/languages/front_end/antlr.hpp"
#include "hotspots_lumora/languages/front_end/listener_text.hpp"

namespace hotspots_lumora::languages {

using P = generated::Dart2Parser;

// The name a Dart class member's signature gives it, shared by the function scan and the
// cohesion measure: constructors and factories take the class name (their first identifier),
// methods, getters and setters their own name, operators the operator.
namespace dart {
namespace {

struct NamedMethodType {
  std::string methodName;
  bool isConstructor = false;

  FunctionDefinition::FunctionTypes functionType() const {
    return isConstructor ? FunctionDefinition::FunctionTypes::Constructor : FunctionDefinition::FunctionTypes::Unknown;
  }
};

// What a signature child lacks that carries the member's name.
enum class MissingName { no_result, fails };

std::optional<NamedMethodType> named(P::IdentifierContext* identifier, bool constructor, MissingName missing) {
  if (identifier == nullptr) {
    if (missing == MissingName::fails) throw std::runtime_error("Dart cohesion: a repaired signature lacks its name");
    return std::nullopt;
  }
  return NamedMethodType{node_text(identifier), constructor};
}

// The name of the member, or nothing for a signature of none of the six kinds or one whose
// name node error recovery left out. With `fails`, a signature of the first five kinds without
// its identifier throws std::runtime_error instead.
std::optional<NamedMethodType> named_method_type_of(P::MethodSignatureContext* signature,
                                                    MissingName missing = MissingName::no_result) {
  if (signature == nullptr) return std::nullopt;
  if (auto* c = signature->constructorSignature()) return named(c->identifier(0), true, missing);
  if (auto* f = signature->factoryConstructorSignature()) return named(f->identifier(0), true, missing);
  if (auto* f = signature->functionSignature()) return named(f->identifier(), false, missing);
  if (auto* g = signature->getterSignature()) return named(g->identifier(), false, missing);
  if (auto* s = signature->setterSignature()) return named(s->identifier(), false, missing);
  if (auto* o = signature->operatorSignature()) {
    if (auto* op = o->operator_()) return NamedMethodType{node_text(op), false};
  }
  return std::nullopt;
}

}  // namespace
}  // namespace dart

void Dart2FunctionListener::read_member(P::ClassMemberFunctionContext* ctx) {
  const auto named = dart::named_method_type_of(ctx->methodSignature());
  if (!named) return;
  auto* body = ctx->functionBody();
  if (body == nullptr) return;
  add_function(ctx, scopes_.scopedName(named->methodName), function_body_text(body), named->functionType());
  keepArguments(ctx);
}

// The argument measure parses a function's lines from `functionMethodLevelScope`, whose two
// alternatives are the rules of this node: on lines that hold the function alone, the tree of
// those lines is this node's.
void Dart2FunctionListener::keepArguments(antlr4::ParserRuleContext* function) {
  if (!clean_parse_ || !stands_on_own_lines(function)) return;
  functions_.back().scannedArguments = arguments::arguments_below<arguments::Dart2MethodArgumentsExtractor>(function);
}

// Runs after the body was walked: a function whose body held tests is represented by them.
void Dart2FunctionListener::exit_top_level(P::TopLevelFunctionDeclarationContext* ctx) {
  if (contains_tests_) {
    contains_tests_ = false;
    return;
  }
  auto* signature = ctx->functionSignature();
  auto* body = ctx->functionBody();
  if (signature == nullptr || body == nullptr) return;
  auto* name = signature->identifier();
  if (name == nullptr) return;
  add_function(ctx, function_name_text(name), function_body_text(body));
  keepArguments(ctx);
}

void Dart2FunctionListener::read_test(P::Unit_testContext* ctx) {
  auto* name = ctx->unit_test_name();
  auto* body = ctx->function_block_body();
  if (name == nullptr || body == nullptr) return;
  recordUnitTestPart(node_text(name), body, ctx);
}

void Dart2FunctionListener::read_setup(P::Unit_test_setupContext* ctx) {
  if (auto* body = ctx->function_block_body()) recordUnitTestPart("setUp", body, ctx);
}

void Dart2FunctionListener::read_teardown(P::Unit_test_teardownContext* ctx) {
  if (auto* body = ctx->function_block_body()) recordUnitTestPart("tearDown", body, ctx);
}

void Dart2FunctionListener::recordUnitTestPart(const std::string& name, P::Function_block_bodyContext* body,
                                               antlr4::ParserRuleContext* node) {
  contains_tests_ = true;
  auto& added = add_function(node, scopes_.scopedName(name), function_body_text(body));
  // A test block takes no parameters: its argument measure, which reads a function signature
  // into its lines and finds none there, would only read them through error recovery.
  if (clean_parse_) added.scannedArguments = std::make_shared<const std::vector<arguments::ArgumentDescription>>();
}

}  // namespace hotspots_lumora::languages

namespace hotspots_lumora::languages::arguments {

void Dart2MethodArgumentsExtractor::record(antlr4::ParserRuleContext* ctx) {
  if (!inside_function_) return;
  std::string text = node_text(ctx);
  if (!text.empty() && text.back() == '?') text.pop_back();
  arguments_.emplace_back(std::move(text));
}

// A parameter typed 'void Function(int) cb' is one argument of type "Function"; the form
// 'int cb(int x)' has no type of its own and stays uncounted.
void Dart2MethodArgumentsExtractor::read_function_typed(P::FunctionFormalParameterContext* ctx) {
  if (!inside_function_) return;
  for (auto* child : ctx->children) {
    if (auto* token = dynamic_cast<antlr4::tree::TerminalNode*>(child);
        token != nullptr && token->getText() == "Function") {
      arguments_.emplace_back("Function");
      return;
    }
  }
}

namespace {

// Whether a parameter stands in the list of the function's own signature: only the rules of
// parameter lists lie between the two. A function type's list ('void Function(a) f()', 'void
// Function(int) cb') or a function-typed parameter's ('int cb(x)') lies inside a type or a
// parameter: its names are no arguments of the function.
bool in_own_list(antlr4::ParserRuleContext* parameter) {
  for (auto* node = dynamic_cast<antlr4::ParserRuleContext*>(parameter->parent); node != nullptr;
       node = dynamic_cast<antlr4::ParserRuleContext*>(node->parent)) {
    switch (node->getRuleIndex()) {
      case P::RuleNormalFormalParameter:
      case P::RuleNormalFormalParameters:
      case P::RuleDefaultFormalParameter:
      case P::RuleDefaultNamedParameter:
      case P::RuleOptionalPositionalFormalParameters:
      case P::RuleNamedFormalParameters:
      case P::RuleOptionalFormalParameters:
      case P::RuleFormalParameterList:
      case P::RuleFormalParameterPart:
        continue;
      case P::RuleFunctionSignature:
      case P::RuleOperatorSignature:
      case P::RuleSetterSignature:
      case P::RuleConstructorSignature:
      case P::RuleFactoryConstructorSignature:
        return true;
      default:
        return false;
    }
  }
  return false;
}

}  // namespace

// A parameter without a type ('add(a, b)', 'covariant x') counts as one of type "dynamic".
void Dart2MethodArgumentsExtractor::read_untyped(P::SimpleFormalParameterContext* ctx) {
  if (!inside_function_ || ctx->identifier() == nullptr || !in_own_list(ctx)) return;
  arguments_.emplace_back("dynamic");
}

}  // namespace hotspots_lumora::languages::arguments

namespace hotspots_lumora::languages::cohesion {

namespace {

template <class T>
T* required(T* child, const char* what) {
  if (child == nullptr) throw std::runtime_error(std::string("Dart cohesion: a repaired tree lacks ") + what);
  return child;
}

}  // namespace

void Dart2CohesionPropertiesListener::read_member(P::ClassMemberFunctionContext* ctx) {
  const auto named = dart::named_method_type_of(ctx->methodSignature(), dart::MissingName::fails);
  if (!named) return;
  auto* body = ctx->functionBody();
  if (body == nullptr) return;
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(named->methodName, start, end, function_body_text(body),
                                         named->functionType());
}

void Dart2CohesionPropertiesListener::read_top_level(P::TopLevelFunctionDeclarationContext* ctx) {
  auto* body = ctx->functionBody();
  auto* signature = ctx->functionSignature();
  if (body == nullptr || signature == nullptr) return;
  auto* name = required(signature->identifier(), "the name of a top-level function");
  const auto [start, end] = function_lines(ctx);
  functions_.getFunctions().emplace_back(node_text(name), start, end, function_body_text(body));
}

void Dart2CohesionPropertiesListener::addFields(P::InitializedIdentifierListContext* list) {
  for (auto* declared : list->initializedIdentifier()) {
    if (auto* name = declared->identifier()) add_field(node_text(name));
  }
}

void Dart2CohesionPropertiesListener::read_declaration(P::DeclarationContext* ctx) {
  if (auto* statics = ctx->static_member_declaration()) {
    auto* list = required(statics->staticFinalDeclarationList(), "the names of a static declaration");
    for (auto* declared : list->staticFinalDeclaration()) {
      if (auto* name = declared->identifier()) add_field(node_text(name));
    }
  } else if (auto* plain = ctx->plain_member_declaration()) {
    addFields(required(plain->initializedIdentifierList(), "the names of a final declaration"));
  } else if (auto* complex = ctx->complex_member_declaration()) {
    addFields(required(complex->initializedIdentifierList(), "the names of a member declaration"));
  }
}

}  // namespace hotspots_lumora::languages::cohesion
