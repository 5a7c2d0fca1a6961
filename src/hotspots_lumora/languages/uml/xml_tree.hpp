#pragma once

// A small element tree of one XML text, for readers that take a few elements out of a model
// file. Tags and attribute names are kept literally, prefixes included (no namespace
// processing); adjacent character data and CDATA sections are one text node; references are
// replaced; comments and processing instructions are dropped.
//
// The text comes from outside: no external entity, external DTD or parameter entity is ever
// read, and a document that declares entities of its own is refused, so neither a file of
// the machine nor an expansion bomb can enter the tree.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hotspots_lumora::languages::uml {

struct XmlNode;

// Elements nested deeper than any model file: such a document is refused as it is read.
inline constexpr std::size_t kMaxXmlDepth = 1000;

struct XmlElement {
  XmlElement() = default;
  XmlElement(XmlElement&&) noexcept = default;
  XmlElement& operator=(XmlElement&&) noexcept = default;
  // Frees the subtree without recursion: the depth of a tree is not bounded by the stack.
  ~XmlElement();

  std::string tag;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::vector<XmlNode> children;                                // elements and texts, in document order
  int line = 0;  // where the start tag ends (its ">"), counted from 1

  const std::string* attribute(std::string_view name) const;
};

// One child: an element, or else a text.
struct XmlNode {
  std::unique_ptr<XmlElement> element;
  std::string text;
};

// The root element of `text`. Throws std::runtime_error ("XML parse error at line N: ...")
// for text that is not well-formed or that declares entities, and NestingTooDeep for elements
// nested deeper than kMaxXmlDepth.
XmlElement read_xml(std::string_view text);

}  // namespace hotspots_lumora::languages::uml
