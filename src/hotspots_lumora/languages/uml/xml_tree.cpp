#include "hotspots_lumora/languages/uml/xml_tree.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <expat.h>

#include "hotspots_lumora/languages/front_end/interruptible_parser.hpp"
#include "veltarion/util/workers.hpp"

namespace hotspots_lumora::languages::uml {

const std::string* XmlElement::attribute(std::string_view name) const {
  for (const auto& [key, value] : attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

XmlElement::~XmlElement() {
  // Every element below this one is moved to the list before it is freed, so each freed
  // element has no children left and its own destructor does not descend.
  std::vector<std::unique_ptr<XmlElement>> pending;
  for (auto& child : children) {
    if (child.element) pending.push_back(std::move(child.element));
  }
  while (!pending.empty()) {
    std::unique_ptr<XmlElement> e = std::move(pending.back());
    pending.pop_back();
    for (auto& child : e->children) {
      if (child.element) pending.push_back(std::move(child.element));
    }
  }
}

namespace {

struct Builder {
  XML_Parser parser = nullptr;
  std::string_view input;
  std::unique_ptr<XmlElement> root;
  std::vector<XmlElement*> open;  // the elements whose end tag is still to come
  std::string refused;            // why the document was stopped, if it was
  std::size_t too_deep = 0;       // the depth that stopped it, if one did
  // Lines as the rest of the analysis counts them, by line feeds alone: the reader also ends a
  // line at a lone carriage return, so a model saved with CR line ends would name lines its
  // file does not have. Counted on from the last element, as elements come in document order.
  std::size_t counted_to = 0;
  int line_feeds = 0;

  int line_at(std::size_t offset) {
    offset = std::min(offset, input.size());
    if (offset > counted_to) {
      line_feeds += static_cast<int>(std::count(input.begin() + static_cast<std::ptrdiff_t>(counted_to),
                                                input.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
      counted_to = offset;
    }
    return line_feeds + 1;
  }

  void refuse(std::string why) {
    if (refused.empty()) refused = std::move(why);
    XML_StopParser(parser, XML_FALSE);
  }
};

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attrs) {
  auto& b = *static_cast<Builder*>(data);
  if (b.open.size() >= kMaxXmlDepth) {
    b.too_deep = b.open.size() + 1;
    b.refuse("elements nested too deeply");
    return;
  }
  auto element = std::make_unique<XmlElement>();
  element->tag = name;
  for (const XML_Char** a = attrs; a[0] != nullptr; a += 2) element->attributes.emplace_back(a[0], a[1]);
  // The line where the tag ends: the reader reports where it begins, and the tag's own line
  // breaks move its end down.
  const XML_Index at = XML_GetCurrentByteIndex(b.parser);
  const int count = XML_GetCurrentByteCount(b.parser);
  const std::size_t end = at < 0 ? b.counted_to : static_cast<std::size_t>(at) + static_cast<std::size_t>(std::max(count, 0));
  element->line = b.line_at(end);
  XmlElement* raw = element.get();
  if (b.open.empty()) {
    b.root = std::move(element);
  } else {
    b.open.back()->children.push_back(XmlNode{std::move(element), {}});
  }
  b.open.push_back(raw);
}

void XMLCALL on_end(void* data, const XML_Char* /*name*/) {
  auto& open = static_cast<Builder*>(data)->open;
  if (!open.empty()) open.pop_back();
}

void XMLCALL on_text(void* data, const XML_Char* s, int len) {
  auto& b = *static_cast<Builder*>(data);
  if (b.open.empty()) return;
  auto& children = b.open.back()->children;
  if (children.empty() || children.back().element) children.push_back(XmlNode{nullptr, {}});
  children.back().text.append(s, static_cast<std::size_t>(len));
}

void XMLCALL on_entity_declaration(void* data, const XML_Char* /*name*/, int /*is_parameter*/,
                                   const XML_Char* /*value*/, int /*value_length*/, const XML_Char* /*base*/,
                                   const XML_Char* /*system_id*/, const XML_Char* /*public_id*/,
                                   const XML_Char* /*notation*/) {
  static_cast<Builder*>(data)->refuse("entity declarations are not accepted");
}

int XMLCALL on_external_entity(XML_Parser parser, const XML_Char* /*context*/, const XML_Char* /*base*/,
                               const XML_Char* /*system_id*/, const XML_Char* /*public_id*/) {
  static_cast<Builder*>(XML_GetUserData(parser))->refuse("external entities are not loaded");
  return XML_STATUS_ERROR;
}

}  // namespace

XmlElement read_xml(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    throw std::runtime_error("XML parse error: the document is too large");
  }
  Builder b;
  b.input = text;
  // No namespace processing: tags keep their prefixes.
  b.parser = XML_ParserCreate(nullptr);
  if (b.parser == nullptr) veltarion::util::workers::allocation_failed();
  struct Free {
    XML_Parser p;
    ~Free() { XML_ParserFree(p); }
  } free_parser{b.parser};
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, on_start, on_end);
  XML_SetCharacterDataHandler(b.parser, on_text);
  XML_SetEntityDeclHandler(b.parser, on_entity_declaration);
  XML_SetExternalEntityRefHandler(b.parser, on_external_entity);
  XML_SetParamEntityParsing(b.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  // The default limits on entity amplification stay as the library sets them.
  const auto status = XML_Parse(b.parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
  if (b.too_deep != 0) throw NestingTooDeep(b.too_deep);
  if (status != XML_STATUS_OK || !b.refused.empty() || !b.root) {
    const std::string why = !b.refused.empty() ? b.refused
                            : status != XML_STATUS_OK ? XML_ErrorString(XML_GetErrorCode(b.parser))
                                                      : "no root element";
    throw std::runtime_error("XML parse error at line " + std::to_string(XML_GetCurrentLineNumber(b.parser)) + ": " +
                             why);
  }
  return std::move(*b.root);
}

}  // namespace hotspots_lumora::languages::uml
