/*
 * Parses one XML document with expat into an XmlTree whose elements sit in one vector, indexed in
 * order of opening and linked by Parent, FirstChild, LastChild and NextSibling indices, with each
 * namespace URI stored once in Namespaces. XmlBuilder gets expat's start, end and character
 * callbacks through the user-data pointer, keeps the stack of open elements, and records its own
 * first refusal, which stops the parser. The constructor feeds the bytes in chunks, then turns
 * either that refusal or expat's own error into an XmlError naming the file and line. XmlEscape
 * goes the other way, preparing text for writing.
 */
#include "files/xml_tree.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "files/xmcda_texts.h"

namespace orv {

namespace {

// Expat joins a namespace URI and a local name with this separator; XML 1.0 does not allow the
// character in names or URIs, so splitting at its first occurrence is unambiguous.
constexpr char kNsSep = '\x01';

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Strips only the four XML whitespace characters, so "  a b\n" gives "a b" and other space
// characters stay.
std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsXmlSpace(s[b])) ++b;
  while (e > b && IsXmlSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Expat's reasons in the program's language; the rarer ones keep expat's
// own words.
std::string Reason(XML_Error code) {
  switch (code) {
    case XML_ERROR_NO_ELEMENTS:
      return xmltxt::kNoElements;
    case XML_ERROR_TAG_MISMATCH:
      return xmltxt::kTagMismatch;
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
      return xmltxt::kEndsEarly;
    case XML_ERROR_INVALID_TOKEN:
      return xmltxt::kInvalidToken;
    case XML_ERROR_SYNTAX:
      return xmltxt::kSyntax;
    case XML_ERROR_UNDEFINED_ENTITY:
      return xmltxt::kUndefinedEntity;
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
      return xmltxt::kDuplicateAttribute;
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
      return xmltxt::kJunkAfterRoot;
    case XML_ERROR_UNKNOWN_ENCODING:
    case XML_ERROR_INCORRECT_ENCODING:
      return xmltxt::kEncoding;
    case XML_ERROR_UNBOUND_PREFIX:
      return xmltxt::kUnboundPrefix;
    // Codes without a translation keep expat's English text, or become "error N" when expat has
    // none.
    default: {
      const XML_LChar* s = XML_ErrorString(code);
      return s ? std::string(s) : std::string("error ") + std::to_string(static_cast<int>(code));
    }
  }
}

}  // namespace

struct XmlBuilder {
  XmlTree& tree;
  XML_Parser parser;
  // Indices into tree.elems_; its size is the depth of the next element to open.
  std::vector<int> open;  // the elements not yet closed, innermost last
  std::string error;      // our own refusal, which stops the parser

  int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser)); }

  // Only the first reason is kept. Aborting (XML_FALSE) makes the pending XML_Parse return an
  // error, which the constructor reports as this reason rather than as expat's abort.
  void Stop(std::string why) {
    if (error.empty()) error = std::move(why);
    XML_StopParser(parser, XML_FALSE);
  }

  // Linear search, so the first URI seen gets index 0 and each distinct URI is stored once.
  int NamespaceIndex(std::string_view uri) {
    auto& ns = tree.Namespaces;
    for (std::size_t i = 0; i < ns.size(); ++i)
      if (ns[i] == uri) return static_cast<int>(i);
    ns.emplace_back(uri);
    return static_cast<int>(ns.size()) - 1;
  }

  // "uri\x01local" or "local".
  std::pair<int, std::string> Split(const XML_Char* qname) {
    std::string_view q(qname);
    const std::size_t sep = q.find(kNsSep);
    if (sep == std::string_view::npos) return {-1, std::string(q)};
    return {NamespaceIndex(q.substr(0, sep)), std::string(q.substr(sep + 1))};
  }

  void Start(const XML_Char* name, const XML_Char** atts) {
    if (!error.empty()) return;
    // Checked before the push. With a limit of 2, the root (open empty) and its child (one open)
    // pass, and a grandchild, seeing two open, stops the parse.
    if (static_cast<int>(open.size()) >= kMaxXmlDepth) {
      Stop(xmltxt::TooDeep(kMaxXmlDepth));
      return;
    }
    auto& elems = tree.elems_;
    if (elems.size() >= kMaxXmlElements) {
      Stop(xmltxt::TooManyElements(kMaxXmlElements));
      return;
    }
    XmlElement e;
    auto [ns, local] = Split(name);
    e.Ns = ns;
    e.Name = std::move(local);
    e.Line = Line();
    // atts alternates names and values and ends in null. An attribute keeps only its local name,
    // so a prefixed attribute is found by that name alone.
    for (int i = 0; atts[i]; i += 2) e.Attrs.emplace_back(Split(atts[i]).second, atts[i + 1]);
    // The index the element gets from the push_back below. Linking happens before that push_back
    // because it may reallocate elems and invalidate the reference p.
    const int id = static_cast<int>(elems.size());
    if (!open.empty()) {
      const int parent = open.back();
      e.Parent = parent;
      XmlElement& p = elems[static_cast<std::size_t>(parent)];
      // Appending through LastChild keeps children in document order without walking the sibling
      // chain.
      if (p.LastChild >= 0)
        elems[static_cast<std::size_t>(p.LastChild)].NextSibling = id;
      else
        p.FirstChild = id;
      p.LastChild = id;
    }
    elems.push_back(std::move(e));
    open.push_back(id);
  }

  void End() {
    if (!error.empty() || open.empty()) return;
    XmlElement& e = tree.elems_[static_cast<std::size_t>(open.back())];
    // Expat may split one run of text over several callbacks, and text on both sides of a child
    // lands in the same element. Trimming waits until the element closes, so the pieces are joined
    // first: "a <b/> c" gives "a  c".
    e.Text = Trimmed(e.Text);
    open.pop_back();
  }

  void Chars(const XML_Char* s, int len) {
    if (!error.empty() || open.empty()) return;
    tree.elems_[static_cast<std::size_t>(open.back())].Text.append(s,
                                                                   static_cast<std::size_t>(len));
  }
};

XmlTree::XmlTree(std::string_view bytes, const std::string& name) : name_(name) {
  // Namespace processing is on, so names arrive as "uri\x01local". The unique_ptr frees the parser
  // on every path, including the throws below.
  std::unique_ptr<XML_ParserStruct, void (*)(XML_Parser)> p(XML_ParserCreateNS(nullptr, kNsSep),
                                                            XML_ParserFree);
  if (!p) throw std::bad_alloc();
  // b lives on this stack frame and outlives every XML_Parse call, so the user-data pointer stays
  // valid.
  XmlBuilder b{*this, p.get(), {}, {}};
  XML_SetUserData(p.get(), &b);
  XML_SetElementHandler(
      p.get(),
      [](void* u, const XML_Char* n, const XML_Char** a) {
        static_cast<XmlBuilder*>(u)->Start(n, a);
      },
      [](void* u, const XML_Char*) { static_cast<XmlBuilder*>(u)->End(); });
  XML_SetCharacterDataHandler(p.get(), [](void* u, const XML_Char* s, int len) {
    static_cast<XmlBuilder*>(u)->Chars(s, len);
  });
  // Refused at its first token, before any declaration inside it is read.
  XML_SetStartDoctypeDeclHandler(
      p.get(), [](void* u, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlBuilder*>(u)->Stop(xmltxt::kDoctype);
      });
  // External parameter entities are never read.
  XML_SetParamEntityParsing(p.get(), XML_PARAM_ENTITY_PARSING_NEVER);

  // Chunks of 1 MiB keep each length within XML_Parse's int. Empty bytes still make one final call
  // with n = 0, which expat answers with its no-elements error.
  constexpr std::size_t kChunk = 1 << 20;
  std::size_t at = 0;
  XML_Status status = XML_STATUS_OK;
  do {
    const std::size_t n = std::min(kChunk, bytes.size() - at);
    const bool last = at + n == bytes.size();
    status = XML_Parse(p.get(), bytes.data() + at, static_cast<int>(n), last ? 1 : 0);
    at += n;
    if (last) break;
  } while (status == XML_STATUS_OK);
  // The builder's refusal is tested first: after Stop, status is also an error, and that error
  // would only report the abort.
  if (!b.error.empty()) throw XmlError(xmltxt::AtLine(name_, b.Line(), b.error));
  if (status != XML_STATUS_OK) {
    const auto line = static_cast<int>(XML_GetErrorLineNumber(p.get()));
    // Expat counts columns from zero; the message counts from one.
    const auto col = static_cast<int>(XML_GetErrorColumnNumber(p.get())) + 1;
    throw XmlError(xmltxt::Malformed(name_, line, col, Reason(XML_GetErrorCode(p.get()))));
  }
}

const std::string& XmlTree::NamespaceOf(int i) const {
  // A function-local static gives an element without a namespace an empty string that can be
  // returned by reference.
  static const std::string kNone;
  const int ns = (*this)[i].Ns;
  return ns < 0 ? kNone : Namespaces[static_cast<std::size_t>(ns)];
}

// Returns the first attribute with that local name, pointing into the tree, or null when there is
// none.
const std::string* XmlTree::Attr(int i, std::string_view attr) const {
  for (const auto& [k, v] : (*this)[i].Attrs)
    if (k == attr) return &v;
  return nullptr;
}

// Escaping both quote kinds lets the result go into text or into an attribute delimited by either
// quote.
std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      // Kept as they are through an attribute value's normalisation.
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      default:
        // Other control characters cannot appear in XML 1.0 even as character references, so each
        // becomes U+FFFD in UTF-8. Bytes from 0x80 up are copied unchanged.
        if (c < 0x20)
          out += "\xEF\xBF\xBD";
        else
          out += ch;
    }
  }
  return out;
}

}  // namespace orv
