#include "hotspots_lumora/languages/uml/rsa_rte_model_parser.hpp"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>

#include "hotspots_lumora/languages/front_end/parser.hpp"
#include "hotspots_lumora/languages/uml/xml_tree.hpp"

namespace hotspots_lumora::languages::uml {

namespace {

enum class ModelKind { Packaged, Fragment };

ModelKind kind_of(std::string_view file_path) {
  const std::string ext = extension_of(file_path);
  if (ext == ".emx") return ModelKind::Packaged;
  if (ext == ".efx") return ModelKind::Fragment;
  throw std::runtime_error("Not a UML model file: " + std::string(file_path));
}

// The child nodes of the elements reached from the root by `path`, one tag per step, only
// direct children at every step.
std::vector<const XmlNode*> follow(const XmlElement& root, std::initializer_list<std::string_view> path) {
  std::vector<const XmlElement*> current;
  auto step = path.begin();
  if (step == path.end() || root.tag != *step) return {};
  current.push_back(&root);
  for (++step; step != path.end(); ++step) {
    std::vector<const XmlElement*> next;
    for (const auto* e : current) {
      for (const auto& child : e->children) {
        if (child.element && child.element->tag == *step) next.push_back(child.element.get());
      }
    }
    current = std::move(next);
  }
  std::vector<const XmlNode*> out;
  for (const auto* e : current) {
    for (const auto& child : e->children) out.push_back(&child);
  }
  return out;
}

// The children of the model's classes: of the packaged elements of its packages, or of the
// fragment's classes.
std::vector<const XmlNode*> containers_of(const XmlElement& root, ModelKind kind) {
  return kind == ModelKind::Packaged ? follow(root, {"xmi:XMI", "uml:Package", "packagedElement"})
                                     : follow(root, {"xmi:XMI", "uml:Class"});
}

std::vector<const XmlElement*> elements_named(const std::vector<const XmlNode*>& nodes, std::string_view tag) {
  std::vector<const XmlElement*> out;
  for (const auto* n : nodes) {
    if (n->element && n->element->tag == tag) out.push_back(n->element.get());
  }
  return out;
}

// The first child node under the element's `tag` children, in document order.
const XmlNode* first_node_under(const XmlElement& e, std::string_view tag) {
  for (const auto& child : e.children) {
    if (child.element && child.element->tag == tag && !child.element->children.empty()) {
      return &child.element->children.front();
    }
  }
  return nullptr;
}

ParsedFunction function_in(const XmlElement& behaviour) {
  ParsedFunction f;
  if (const auto* name = behaviour.attribute("name")) f.name = *name;
  const XmlNode* body = first_node_under(behaviour, "body");
  if (body != nullptr && !body->element) f.body = body->text;
  f.start_line = behaviour.line + 2;
  // A behaviour without code (no body, an empty one, or line breaks only) is still a
  // function, of one line, so that the rest of the model is analysed.
  const int lines = body_line_count(f.body);
  if (lines == 0) f.body.clear();
  f.end_line = f.start_line + std::max(lines, 1) - 1;
  return f;
}

OperationArguments arguments_in(const XmlElement& operation) {
  OperationArguments a;
  if (const auto* name = operation.attribute("name")) a.name = *name;
  for (const auto& child : operation.children) {
    if (!child.element || child.element->tag != "ownedParameter") continue;
    const std::string* direction = child.element->attribute("direction");
    if (direction != nullptr && *direction == "return") continue;
    const std::string* type = child.element->attribute("type");
    a.types.push_back(type == nullptr ? "unknown" : *type == "uml:PrimitiveType" ? "primitive" : *type);
  }
  return a;
}

ParsedFunctions functions_in(const std::vector<const XmlNode*>& containers) {
  ParsedFunctions out;
  for (const auto* b : elements_named(containers, "ownedBehavior")) {
    const XmlNode* language = first_node_under(*b, "language");
    if (language != nullptr && !language->element && language->text == "C++") out.push_back(function_in(*b));
  }
  return out;
}

}  // namespace

long OperationArguments::n_primitives() const { return std::count(types.begin(), types.end(), "primitive"); }

int body_line_count(std::string_view body) {
  // The empty lines at the end: each a line feed, with the carriage return before it.
  std::size_t end = body.size();
  while (end > 0 && body[end - 1] == '\n') {
    --end;
    if (end > 0 && body[end - 1] == '\r') --end;
  }
  return end == 0 ? 0 : 1 + static_cast<int>(std::count(body.begin(), body.begin() + end, '\n'));
}

ParsedFunctions parse_rsa_rte_model(std::string_view file_path, std::string_view text) {
  const ModelKind kind = kind_of(file_path);
  const XmlElement root = read_xml(text);
  ParsedFunctions fns = functions_in(containers_of(root, kind));
  // A body is taken to start two lines below its behaviour's tag, as models are written; where
  // the file has no such line (its code on the tag's own line, a model saved without line
  // feeds) the function stays within the file's lines.
  const int file_lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  for (auto& f : fns) {
    f.start_line = std::min(f.start_line, file_lines);
    f.end_line = std::clamp(f.end_line, f.start_line, file_lines);
  }
  return fns;
}

std::vector<OperationArguments> parse_rsa_rte_function_arguments(std::string_view file_path, std::string_view text) {
  const ModelKind kind = kind_of(file_path);
  const XmlElement root = read_xml(text);
  std::vector<OperationArguments> out;
  for (const auto* op : elements_named(containers_of(root, kind), "ownedOperation")) out.push_back(arguments_in(*op));
  return out;
}

ModelProperties parse_cohesion_properties(std::string_view file_path, std::string_view text) {
  const ModelKind kind = kind_of(file_path);
  const XmlElement root = read_xml(text);
  const auto containers = containers_of(root, kind);
  ModelProperties p;
  p.functions = functions_in(containers);
  for (const auto* attribute : elements_named(containers, "ownedAttribute")) {
    if (const auto* name = attribute->attribute("name")) p.fields.push_back(*name);
  }
  return p;
}

}  // namespace hotspots_lumora::languages::uml
