// A read-only element tree of one XML document, parsed with expat, for the
// exchange formats (XMCDA). Only what those formats use is kept: each
// element's local name and namespace, its attributes by local name, the text
// directly inside it (trimmed) and the line it starts on.
//
// Hostile input is refused with XmlError: malformed XML (expat's checks are
// complete), any document type declaration (so no entity is ever declared,
// let alone expanded, and nothing outside the bytes is ever read), nesting
// deeper than kMaxXmlDepth and more than kMaxXmlElements elements.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_io.h"

namespace orv {

class XmlError : public FileError {
 public:
  using FileError::FileError;
};

inline constexpr int kMaxXmlDepth = 64;
inline constexpr std::size_t kMaxXmlElements = 1'500'000;

struct XmlElement {
  std::string Name;  // local name
  int Ns = -1;       // index into XmlTree::Namespaces, -1 for none
  int Line = 0;
  int Parent = -1, FirstChild = -1, NextSibling = -1, LastChild = -1;
  std::string Text;  // character data directly inside, trimmed
  std::vector<std::pair<std::string, std::string>> Attrs;  // local name, value
};

class XmlTree {
 public:
  // Parses bytes (UTF-8, UTF-16 with its mark, or an encoding expat knows
  // by its declaration). name stands for the document in messages.
  XmlTree(std::string_view bytes, const std::string& name);

  const std::string& DocName() const { return name_; }
  int Root() const { return 0; }
  const XmlElement& operator[](int i) const { return elems_[static_cast<std::size_t>(i)]; }
  const std::string& NamespaceOf(int i) const;
  // The value of attribute local name attr, or nullptr.
  const std::string* Attr(int i, std::string_view attr) const;

  // Children of element i, in document order: for (int c : tree.Children(i)).
  class ChildRange {
   public:
    class It {
     public:
      It(const XmlTree* t, int i) : t_(t), i_(i) {}
      int operator*() const { return i_; }
      It& operator++() {
        i_ = (*t_)[i_].NextSibling;
        return *this;
      }
      bool operator!=(const It& o) const { return i_ != o.i_; }

     private:
      const XmlTree* t_;
      int i_;
    };
    ChildRange(const XmlTree* t, int first) : t_(t), first_(first) {}
    It begin() const { return {t_, first_}; }
    It end() const { return {t_, -1}; }

   private:
    const XmlTree* t_;
    int first_;
  };
  ChildRange Children(int i) const { return {this, (*this)[i].FirstChild}; }

  std::vector<std::string> Namespaces;

 private:
  friend struct XmlBuilder;
  std::string name_;
  std::vector<XmlElement> elems_;
};

// Text escaped for an XML element or a double-quoted attribute value.
// Characters XML 1.0 cannot carry at all (controls other than tab, line
// feed and carriage return) become U+FFFD.
std::string XmlEscape(std::string_view text);

}  // namespace orv
