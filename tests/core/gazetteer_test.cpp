// The offline gazetteer: a tiny message stream written here the way the
// vendored one is written, name folding, and the search's tries and ranks.
#include "files/gazetteer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace orv;

namespace {

void Varint(std::string& out, std::uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

void Key(std::string& out, int field, int wire) { Varint(out, static_cast<std::uint64_t>(field << 3 | wire)); }

void Text(std::string& out, int field, const std::string& s) {
  Key(out, field, 2);
  Varint(out, s.size());
  out += s;
}

void Signed(std::string& out, int field, std::int64_t v) {
  Key(out, field, 0);
  Varint(out, static_cast<std::uint64_t>((v << 1) ^ (v >> 63)));
}

struct Town {
  const char* name;
  const char* country;
  std::uint32_t population;
  double lat, lon;
};

// The stream: one length-prefixed message per town, coordinates as deltas
// from the town before, in 1e-5 degrees.
std::string Stream(const std::vector<Town>& towns) {
  std::string out;
  std::int64_t lastLat = 0, lastLon = 0;
  int id = 1;
  for (const Town& t : towns) {
    std::string m;
    Signed(m, 1, id++);
    Text(m, 2, t.name);
    Text(m, 3, t.country);
    Text(m, 7, "PPL");  // a field the gazetteer skips
    if (t.population) {
      Key(m, 9, 0);
      Varint(m, t.population);
    }
    const auto lat = static_cast<std::int64_t>(std::llround(t.lat * 1e5));
    const auto lon = static_cast<std::int64_t>(std::llround(t.lon * 1e5));
    Signed(m, 10, lon - lastLon);
    Signed(m, 11, lat - lastLat);
    lastLat = lat;
    lastLon = lon;
    Varint(out, m.size());
    out += m;
  }
  return out;
}

const std::vector<Town> kTowns = {
    {"Brussels", "BE", 1019022, 50.85045, 4.34878},
    {"Liège", "BE", 182597, 50.63373, 5.56749},
    {"Paris", "FR", 2138551, 48.85341, 2.3488},
    {"Paris", "US", 25171, 33.66094, -95.55551},
    {"Parisot", "FR", 1100, 44.26, 1.85},
    {"Brussegem", "BE", 2000, 50.93, 4.26},
    {"São Paulo", "BR", 10021295, -23.5475, -46.63611},
    {"Sankt Pölten", "AT", 51955, 48.2, 15.63333},
    {"Luxembourg", "LU", 76684, 49.61167, 6.13},
};

const Gazetteer& Towns() {
  static const Gazetteer g = Gazetteer::Decode(Stream(kTowns));
  return g;
}

}  // namespace

TEST(Gazetteer, DecodesNamesCountriesPopulationAndDeltaCoordinates) {
  const Gazetteer& g = Towns();
  ASSERT_EQ(g.size(), kTowns.size());
  for (std::size_t i = 0; i < kTowns.size(); ++i) {
    SCOPED_TRACE(kTowns[i].name);
    EXPECT_EQ(g.at(i).Name, kTowns[i].name);
    EXPECT_EQ(g.at(i).Country, kTowns[i].country);
    EXPECT_EQ(g.at(i).Population, kTowns[i].population);
    // Negative deltas (Paris, US after Paris, FR) and negative coordinates.
    EXPECT_NEAR(g.at(i).Latitude, kTowns[i].lat, 1e-9);
    EXPECT_NEAR(g.at(i).Longitude, kTowns[i].lon, 1e-9);
  }
}

TEST(Gazetteer, RefusesACutOrMalformedStream) {
  const std::string whole = Stream(kTowns);
  for (const std::string& bad : {whole.substr(0, whole.size() - 3), std::string("\x05\x0A\xFF", 3),
                                 std::string("\x02\x0B\x00", 3)}) {
    EXPECT_THROW(Gazetteer::Decode(bad), std::runtime_error);
  }
  EXPECT_EQ(Gazetteer::Decode("").size(), 0u);
}

TEST(Gazetteer, FoldsCaseAccentsAndHyphens) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Liège", "liege"},         {"LIÈGE", "liege"},
      {"Straße", "strasse"},      {"Łódź", "lodz"},
      {"Sankt-Pölten", "sankt polten"}, {"  São   Paulo ", "sao paulo"},
      {"Œuvre Æble", "oeuvre aeble"},  {"Lie\xCC\x80ge", "liege"},  // decomposed accent
      {"Москва", "Москва"},       {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FoldName(c.in), c.out) << c.in;
}

TEST(Gazetteer, CountryByCodeOrName) {
  EXPECT_EQ(CountryCode("be"), "BE");
  EXPECT_EQ(CountryCode(" Belgium "), "BE");
  EXPECT_EQ(CountryCode("Bélgica"), "BE");
  EXPECT_EQ(CountryCode("FRANCE"), "FR");
  EXPECT_EQ(CountryCode("Rue de la Loi 16"), "");
}

TEST(Gazetteer, SearchTriesAndRanks) {
  const struct {
    const char* text;
    const char* name;     // "" when nothing is found
    const char* country;
  } cases[] = {
      {"Brussels", "Brussels", "BE"},
      {"brussels", "Brussels", "BE"},
      {"Liege", "Liège", "BE"},
      {"liège", "Liège", "BE"},
      // The exact name wins over a longer, more populous one; among exact
      // names the larger population.
      {"Paris", "Paris", "FR"},
      // A prefix finds the most populous name that starts with it.
      {"Bruss", "Brussels", "BE"},
      {"Rue de la Loi 16, Brussels", "Brussels", "BE"},
      {"Rue de la Loi 16, 1000, Brussels", "Brussels", "BE"},
      // A country after a comma narrows, by code or by name.
      {"Paris, US", "Paris", "US"},
      {"Paris, United States", "Paris", "US"},
      {"Main Street 1, Paris, US", "Paris", "US"},
      // A country alone is still a name.
      {"Luxembourg", "Luxembourg", "LU"},
      {"Sao Paulo", "São Paulo", "BR"},
      {"sankt-polten", "Sankt Pölten", "AT"},
      {"xyzzy", "", ""},
      {"Brussels, FR", "", ""},
      {"", "", ""},
      {" , ", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<Place> p = Towns().Find(c.text);
    if (!*c.name) {
      EXPECT_FALSE(p.has_value());
      continue;
    }
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Name, c.name);
    EXPECT_EQ(p->Country, c.country);
  }
}
