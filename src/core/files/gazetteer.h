// An offline gazetteer: the towns of at least 1,000 inhabitants (GeoNames,
// CC BY 4.0) as a stream of length-delimited protobuf messages, searched by
// name. Precision is a town: a street address finds the town it names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

struct Place {
  std::string Name;
  std::string Country;     // ISO 3166-1 two-letter code
  std::string AltCountry;  // a second code, often empty
  std::uint32_t Population = 0;
  double Latitude = 0, Longitude = 0;
};

// Lower case, accents and marks dropped from Latin letters ("Liège" ->
// "liege", "Straße" -> "strasse"), hyphens and runs of blanks as one blank,
// trimmed. Other scripts pass unchanged.
std::string FoldName(std::string_view utf8);

struct CountryName {
  const char* Code;   // "BE"
  const char* Names;  // "Belgium|Kingdom of Belgium|Bélgica"
};
const std::vector<CountryName>& CountryNames();
// The code of a country given by its code or one of its names (any case, any
// accents); "" when the text names no country.
std::string CountryCode(std::string_view text);

class Gazetteer {
 public:
  // Decodes the message stream (fields 1 id, 2 name, 3 country, 4 second
  // country, 9 population, 10 and 11 longitude and latitude as zig-zag
  // deltas of 1e-5 degrees). Throws std::runtime_error naming the byte
  // offset when the stream is cut or malformed.
  static Gazetteer Decode(std::string_view bytes);

  // The place a search text stands for, trying the whole text, then each
  // comma-separated part from the last; a country code or name after a
  // comma narrows the parts before it. Within one try the exact name wins
  // over a name that starts with the text, then the larger population.
  std::optional<Place> Find(std::string_view text) const;

  std::size_t size() const { return places_.size(); }
  const Place& at(std::size_t i) const { return places_[i]; }

 private:
  // Best place named q (exactly, else by prefix) in country (any when
  // empty); -1 when none.
  int Best(const std::string& q, const std::vector<std::string>& countries) const;

  std::vector<Place> places_;
  // Folded names with their place, sorted by name, then population
  // descending.
  std::vector<std::pair<std::string, std::uint32_t>> index_;
};

}  // namespace orv
