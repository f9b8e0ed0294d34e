/*
 * Decodes a place index made of length-prefixed records of tagged fields (varint keys carrying a
 * field number and a wire type, as in protocol buffers) into places, then builds a name index
 * sorted for prefix search. FoldName reduces text to a comparable form by lowercasing ASCII,
 * stripping Latin accents and merging separators; the index keys, the queries and the country
 * names all pass through it. Find splits a query on commas, treats trailing parts that name a
 * country as filters, and asks Best for the most populous matching place. Decode must fill places_
 * and index_ before any lookup.
 */
#include "files/gazetteer.h"

#include <algorithm>
#include <stdexcept>

namespace orv {

namespace {

// Base letters of U+00C0..U+00FF and U+0100..U+017F; '\0' keeps the letter,
// '*' marks the few that fold to two letters.
using namespace std::string_view_literals;
// kLatin1 is indexed by c - 0xC0 and kLatinA by c - 0x100; a '\0' entry makes FoldName copy the
// original UTF-8 bytes unchanged.
constexpr std::string_view kLatin1 =
    "aaaaaa*ceeeeiiiidnooooo\0ouuuuy**"
    "aaaaaa*ceeeeiiiidnooooo\0ouuuuy*y"sv;
constexpr std::string_view kLatinA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllllnnnnnnnnn"
    "oooooo**rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs"sv;
// The asserted sizes match the two ranges exactly, so indexing by code-point offset cannot leave
// the tables.
static_assert(kLatin1.size() == 64 && kLatinA.size() == 128);

// Reached for the code points whose table entry is '*'; the capital and small forms share the same
// lowercase pair.
const char* TwoLetters(char32_t c) {
  switch (c) {
    case 0xC6: case 0xE6: return "ae";
    case 0xDE: case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x132: case 0x133: return "ij";
    case 0x152: case 0x153: return "oe";
    default: return "";
  }
}

// One code point from s at i (advanced); a stray byte reads as itself.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  // The lead byte alone decides how many continuation bytes follow; those bytes are not checked,
  // so malformed text still decodes to some value rather than failing.
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // A sequence that would run past the end is taken as a single stray byte.
  if (i + static_cast<std::size_t>(extra) >= s.size()) extra = 0;
  // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07. For example, C3 A9 gives
  // (0x03 << 6) | 0x29 = 0xE9.
  char32_t c = extra == 0 ? b : b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += static_cast<std::size_t>(extra) + 1;
  return c;
}

// Only spaces and tabs are trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A cursor over a byte view whose every read is bounds-checked and throws through fail with the
// current offset; a nested Reader reports offsets within its own record.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool done() const { return pos_ >= b_.size(); }
  std::size_t pos() const { return pos_; }
  // Takes 7 bits a byte, low group first, while the high bit is set. For example, AC 02 gives 0x2C
  // | (2 << 7) = 300; an eleventh byte is refused.
  std::uint64_t varint() {
    std::uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos_ >= b_.size()) fail("número cortado");
      const auto byte = static_cast<unsigned char>(b_[pos_++]);
      v |= std::uint64_t{byte & 0x7Fu} << shift;
      if (!(byte & 0x80)) return v;
    }
    fail("número demasiado largo");
  }
  // Zigzag decoding: 0, 1, 2, 3 become 0, -1, 1, -2.
  std::int64_t svarint() {
    const std::uint64_t v = varint();
    return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1);
  }
  std::string_view bytes(std::uint64_t n) {
    // Written as n > size - pos so that a huge n cannot overflow pos + n.
    if (n > b_.size() - pos_) fail("registro cortado");
    const std::string_view out = b_.substr(pos_, static_cast<std::size_t>(n));
    pos_ += static_cast<std::size_t>(n);
    return out;
  }
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error(std::string("Índice de lugares dañado en el byte ") +
                             std::to_string(pos_) + ": " + what + ".");
  }

 private:
  std::string_view b_;
  std::size_t pos_ = 0;
};

}  // namespace

// For example, "São-Paulo" folds to "sao paulo". '-', '_' and tab count as spaces, runs of spaces
// collapse, and leading and trailing ones are dropped. Combining marks are skipped, so a
// decomposed "e" plus U+0301 folds like "é". Any other code point is kept as its original bytes.
std::string FoldName(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t start = i;
    const char32_t c = NextCodePoint(s, i);
    char base = '\0';
    if (c < 0x80) {
      base = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
      if (base == '-' || base == '\t' || base == '_') base = ' ';
    } else if (c >= 0xC0 && c <= 0xFF) {
      base = kLatin1[c - 0xC0];
    } else if (c >= 0x100 && c <= 0x17F) {
      base = kLatinA[c - 0x100];
    } else if (c >= 0x218 && c <= 0x21B) {  // Romanian s and t with comma
      base = c < 0x21A ? 's' : 't';
    } else if (c >= 0x300 && c <= 0x36F) {
      continue;  // combining marks of decomposed text
    }
    if (base == '*') {
      out += TwoLetters(c);
    } else if (base == ' ') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if (base != '\0') {
      out += base;
    } else {
      out.append(s.substr(start, i - start));
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// The first country in CountryNames order wins. A two-letter query may also match the code, and
// names are split on '|'. The code is returned as stored, not folded.
std::string CountryCode(std::string_view text) {
  const std::string q = FoldName(text);
  if (q.empty()) return {};
  for (const CountryName& c : CountryNames()) {
    if (q.size() == 2 && FoldName(c.Code) == q) return c.Code;
    std::string_view names = c.Names;
    while (!names.empty()) {
      const std::size_t bar = names.find('|');
      if (FoldName(names.substr(0, bar)) == q) return c.Code;
      names = bar == std::string_view::npos ? std::string_view{} : names.substr(bar + 1);
    }
  }
  return {};
}

// Latitude and longitude are deltas summed across records and never reset per place, so a nameless
// record that is dropped still moves its successors. For example, deltas 4041678 then 10 give
// 40.41678 and 40.41688. Unknown fields are skipped by their wire type.
Gazetteer Gazetteer::Decode(std::string_view bytes) {
  Gazetteer g;
  Reader r(bytes);
  std::int64_t lat = 0, lon = 0;
  while (!r.done()) {
    Reader m(r.bytes(r.varint()));
    Place p;
    while (!m.done()) {
      const std::uint64_t key = m.varint();
      const auto field = key >> 3;
      switch (key & 7) {
        case 0: {
          if (field == 10) lon += m.svarint();
          else if (field == 11) lat += m.svarint();
          else if (field == 9) p.Population = static_cast<std::uint32_t>(m.varint());
          else m.varint();
          break;
        }
        case 2: {
          const std::string_view v = m.bytes(m.varint());
          if (field == 2) p.Name = v;
          else if (field == 3) p.Country = v;
          else if (field == 4) p.AltCountry = v;
          break;
        }
        case 1: m.bytes(8); break;
        case 5: m.bytes(4); break;
        default: m.fail("tipo de campo desconocido");
      }
    }
    p.Latitude = static_cast<double>(lat) / 1e5;
    p.Longitude = static_cast<double>(lon) / 1e5;
    if (!p.Name.empty()) g.places_.push_back(std::move(p));
  }
  g.index_.reserve(g.places_.size());
  for (std::size_t i = 0; i < g.places_.size(); ++i)
    g.index_.emplace_back(FoldName(g.places_[i].Name), static_cast<std::uint32_t>(i));
  // The order is folded name, then population descending, so the exact name precedes its longer
  // extensions and its most populous place comes first.
  std::sort(g.index_.begin(), g.index_.end(), [&g](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return g.places_[x.second].Population > g.places_[y.second].Population;
  });
  return g;
}

// Searches the range of index keys that start with q and returns a place position, or -1 when none
// passes the country filter. When no exact name passes, the most populous prefix match is
// returned.
int Gazetteer::Best(const std::string& q, const std::vector<std::string>& countries) const {
  if (q.empty()) return -1;
  const auto in = [&](const Place& p) {
    if (countries.empty()) return true;
    for (const std::string& c : countries)
      if (p.Country == c || p.AltCountry == c) return true;
    return false;
  };
  auto it = std::lower_bound(index_.begin(), index_.end(), q,
                             [](const auto& e, const std::string& k) { return e.first < k; });
  int best = -1;
  for (; it != index_.end() && it->first.compare(0, q.size(), q) == 0; ++it) {
    const Place& p = places_[it->second];
    if (!in(p)) continue;
    // The exact name sorts first, its places by population: the first one
    // that passes is the answer.
    if (it->first.size() == q.size()) return static_cast<int>(it->second);
    if (best < 0 || p.Population > places_[static_cast<std::size_t>(best)].Population)
      best = static_cast<int>(it->second);
  }
  return best;
}

// For example, "Paris, France": the whole folded text is tried first; then "France" becomes a
// country code, and "paris" is searched within it. A non-country part is searched as a name with
// the countries collected so far. The first part is never taken as a country.
std::optional<Place> Gazetteer::Find(std::string_view text) const {
  std::vector<std::string_view> parts;
  for (std::string_view rest = text;;) {
    const std::size_t comma = rest.find(',');
    parts.push_back(Trim(rest.substr(0, comma)));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  int found = Best(FoldName(text), {});
  std::vector<std::string> countries;
  for (std::size_t i = parts.size(); found < 0 && i-- > 0;) {
    if (i > 0) {
      const std::string code = CountryCode(parts[i]);
      if (!code.empty()) {
        countries.push_back(code);
        continue;
      }
    }
    found = Best(FoldName(parts[i]), countries);
  }
  if (found < 0) return std::nullopt;
  return places_[static_cast<std::size_t>(found)];
}

}  // namespace orv
