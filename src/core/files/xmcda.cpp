/*
 * Reads a problem from a set of XMCDA files, given as names and bytes, and writes one scenario of
 * a problem back as such files. ParseXmcda reads the alternatives and criteria lists first and
 * builds id-to-position maps, against which every later file is checked. It then gathers each
 * criterion's direction, thresholds, weight and function into CritParams, and only after that
 * builds the Store, fills the performances and recomputes the results. Doc wraps one parsed file
 * so that every refusal is an XmcdaError naming the file and line, while anything left out is
 * noted in Skipped. FormatXmcda builds each file as a string through XmlOut, and WriteXmcdaFolder
 * writes them into a folder.
 */
#include "files/xmcda.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/compute.h"
#include "engine/preference_matrix.h"
#include "files/xmcda_texts.h"
#include "files/xml_tree.h"
#include "model/defaults.h"
#include "model/editing.h"

namespace orv {

namespace fs = std::filesystem;
namespace t = xmltxt;

namespace {

// The preference functions by their XMCDA names, in the order of their
// numbers (1..6), which are Orvanta's own.
constexpr std::array<const char*, 6> kFunctionNames = {"usual", "u-shape",     "v-shape",
                                                       "level", "v-shape-ind", "gaussian"};
// The label of the method's criterion parameter that hands the choice of function to the
// per-criterion functions file.
constexpr const char* kSpecified = "specified";

// The results written by an export: read back, they are recomputed.
constexpr std::array<const char*, 5> kResultFiles = {xmcda::kPositiveFlows, xmcda::kNegativeFlows,
                                                     xmcda::kFlows, xmcda::kRanks,
                                                     xmcda::kPreferences};
// Only these files are read from a folder; result files are recognised by name and otherwise
// ignored.
constexpr std::array<const char*, 8> kInputFiles = {
    xmcda::kAlternatives, xmcda::kCriteria,     xmcda::kScales, xmcda::kThresholds,
    xmcda::kWeights,      xmcda::kPerformances, xmcda::kMethod, xmcda::kFunctions};

bool IsOneOf(const std::string& name, const auto& list) {
  for (const char* n : list)
    if (name == n) return true;
  return false;
}

// "http://www.decision-deck.org/<year>/XMCDA-3.x.y" for the versions read.
bool XmcdaNamespace(const std::string& uri) {
  const std::string prefix = "http://www.decision-deck.org/";
  // Exactly 16 characters must follow the prefix: four digits, "/XMCDA-" and a five-character
  // version. This length check also keeps the digit indexing below in range.
  if (uri.size() != prefix.size() + 16 || uri.compare(0, prefix.size(), prefix) != 0) return false;
  const std::string rest = uri.substr(prefix.size());  // "2019/XMCDA-3.1.1"
  for (int i = 0; i < 4; ++i)
    if (rest[static_cast<std::size_t>(i)] < '0' || rest[static_cast<std::size_t>(i)] > '9')
      return false;
  const std::string tail = rest.substr(4);
  for (const char* v : {"3.0.0", "3.0.1", "3.0.2", "3.1.0", "3.1.1"})
    if (tail == std::string("/XMCDA-") + v) return true;
  return false;
}

// One parsed file and the helpers that name it in every refusal.
class Doc {
 public:
  Doc(const std::string& bytes, const std::string& name) : tree_(bytes, name) {
    const XmlElement& root = tree_[0];
    // Element 0 is the root; its name and namespace are checked before any data is looked at.
    if (root.Name != "XMCDA" || !XmcdaNamespace(tree_.NamespaceOf(0)))
      Fail(0, t::NotXmcda(tree_.NamespaceOf(0)));
  }
  const XmlTree& Tree() const { return tree_; }
  const std::string& Name() const { return tree_.DocName(); }
  const XmlElement& operator[](int e) const { return tree_[e]; }
  XmlTree::ChildRange Children(int e) const { return tree_.Children(e); }

  // Because it is [[noreturn]], a call works like a throw, and callers use their values after it
  // without further checks.
  [[noreturn]] void Fail(int e, const std::string& what) const {
    throw XmcdaError(t::AtLine(Name(), tree_[e].Line, what));
  }
  // The first child named name, or -1.
  int Child(int e, const char* name) const {
    for (int c : Children(e))
      if (tree_[c].Name == name) return c;
    return -1;
  }
  int Need(int e, const char* name) const {
    const int c = Child(e, name);
    if (c < 0) Fail(e, t::MissingChild(tree_[e].Name, name));
    return c;
  }
  // The text of the child name of e, which must be there and not empty.
  const std::string& IdOf(int e, const char* name) const {
    const int c = Need(e, name);
    if (tree_[c].Text.empty()) Fail(c, t::EmptyId(name));
    return tree_[c].Text;
  }
  const std::string& IdAttr(int e) const {
    const std::string* id = tree_.Attr(e, "id");
    if (!id) Fail(e, t::MissingId(tree_[e].Name));
    // A missing id and an empty one are refused with different messages.
    if (id->empty()) Fail(e, t::EmptyId(tree_[e].Name + " id"));
    return *id;
  }
  // The root's children named element: the data. Anything else under the
  // root is noted as left out.
  std::vector<int> Sets(const char* element, std::vector<std::string>& skipped) const {
    std::vector<int> out;
    // Children named description are passed over without a note.
    for (int c : Children(0)) {
      if (tree_[c].Name == element)
        out.push_back(c);
      else if (tree_[c].Name != "description")
        skipped.push_back(t::SkippedElement(Name(), tree_[c].Name));
    }
    return out;
  }
  // The first such set; the others noted as left out. -1 when none.
  int FirstSet(const char* element, std::vector<std::string>& skipped) const {
    const std::vector<int> sets = Sets(element, skipped);
    // One note is added however many extra sets there are; the non-matching root children were
    // already noted by Sets.
    if (sets.size() > 1) skipped.push_back(t::SkippedSecondSet(Name(), element));
    return sets.empty() ? -1 : sets[0];
  }

  // A number element (<real> or <integer>).
  double Number(int e) const {
    const XmlElement& x = tree_[e];
    std::string_view s = x.Text;
    if (x.Name == "integer") {
      long long v = 0;
      // std::from_chars takes no leading '+', so it is dropped first; an empty text, trailing
      // characters or a value beyond long long are all refused as not a number.
      if (!s.empty() && s[0] == '+') s.remove_prefix(1);
      const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        Fail(e, t::NotANumber(x.Name, x.Text));
      return static_cast<double>(v);
    }
    if (x.Name != "real") Fail(e, t::ExpectedNumber(tree_[x.Parent].Name, x.Name));
    // A '+' is dropped only when something other than '-' follows it, so "+-1" still fails; a lone
    // "+" is kept and fails as well.
    if (!s.empty() && s[0] == '+' && s.size() > 1 && s[1] != '-') s.remove_prefix(1);
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || r.ptr != s.data() + s.size() ||
        (r.ec != std::errc() && r.ec != std::errc::result_out_of_range))
      Fail(e, t::NotANumber(x.Name, x.Text));
    // Out-of-range texts, and texts such as inf or nan that from_chars accepts, are refused here
    // as not finite.
    if (r.ec == std::errc::result_out_of_range || !std::isfinite(v))
      Fail(e, t::NotFinite(x.Name, x.Text));
    return v;
  }
  // The one value of holder (a <values> list with one <value>, or a
  // <value> itself): the element inside it, -1 for <NA>.
  int ValueIn(int holder) const {
    int value = holder;
    // Three forms are accepted: the holder is the <value> itself; the holder has a <value> child
    // and no <values>; or the holder has a <values> that must hold exactly one <value>, with any
    // other children of <values> passed over.
    if (tree_[holder].Name != "value" && Child(holder, "values") < 0 &&
        Child(holder, "value") >= 0) {
      value = Child(holder, "value");  // the form of some 3.0 writers
    } else if (tree_[holder].Name != "value") {
      const int values = Need(holder, "values");
      value = -1;
      for (int c : Children(values)) {
        if (tree_[c].Name != "value") continue;
        if (value >= 0) Fail(c, t::OneValue(tree_[values].Name));
        value = c;
      }
      if (value < 0) Fail(values, t::MissingChild("values", "value"));
    }
    // The number is the first child of <value>; its kind is checked later by Number, not here.
    const int inner = tree_[value].FirstChild;
    if (inner < 0) Fail(value, t::ExpectedNumber("value", ""));
    if (tree_[inner].Name == "NA") return -1;
    return inner;
  }
  // A number of holder that may not be missing.
  double NumberIn(int holder) const {
    const int v = ValueIn(holder);
    if (v < 0) Fail(holder, t::ExpectedNumber("value", "NA"));
    return Number(v);
  }
  // Zero passes; what names the quantity in the refusal message, as "un peso" does for weights.
  double NonNegative(int holder, const std::string& what) const {
    const int v = ValueIn(holder);
    if (v < 0) Fail(holder, t::ExpectedNumber("value", "NA"));
    const double x = Number(v);
    if (x < 0) Fail(v, t::Negative(tree_[v].Name, what, tree_[v].Text));
    return x;
  }
  // The <label> of a parameter's value.
  std::string Label(int holder) const {
    // Only the first <values>, <value> and <label> are looked at.
    const int values = Need(holder, "values");
    const int value = Need(values, "value");
    return tree_[Need(value, "label")].Text;
  }

 private:
  XmlTree tree_;
};

struct Item {
  std::string Id, Name;
  // An item counts as active unless its element has an <active> child that says otherwise.
  bool Active = true;
};

// Ids of a list file: id to 1-based position.
using IdMap = std::unordered_map<std::string, int>;

// The alternatives or criteria of their file. Fictive alternatives (the
// profiles of sorting methods) are noted in skippedIds.
std::vector<Item> ReadItems(const Doc& d, const char* set, const char* item, int max,
                            const char* what, IdMap& ids, std::set<std::string>* fictive,
                            std::vector<std::string>& skipped) {
  // Positions are counted over the kept items of all sets together, so ids must be unique across
  // sets as well.
  std::vector<Item> items;
  for (int s : d.Sets(set, skipped)) {
    for (int e : d.Children(s)) {
      if (d[e].Name != item) continue;
      Item it;
      it.Id = d.IdAttr(e);
      // The check also covers ids already set aside as fictive, so a fictive id cannot reappear as
      // a real item.
      if (ids.count(it.Id) || (fictive && fictive->count(it.Id)))
        d.Fail(e, t::DuplicateId(item, it.Id));
      const std::string* name = d.Tree().Attr(e, "name");
      // An absent or empty name attribute falls back to the id.
      it.Name = name && !name->empty() ? *name : it.Id;
      if (const int a = d.Child(e, "active"); a >= 0) {
        const std::string& v = d[a].Text;
        if (v == "true" || v == "1")
          it.Active = true;
        else if (v == "false" || v == "0")
          it.Active = false;
        else
          d.Fail(a, t::NotBoolean(v));
      }
      // <type> is read only for alternatives, where fictive is given; for criteria it is ignored.
      // Fictive items are kept out of both items and ids.
      if (const int ty = d.Child(e, "type"); ty >= 0 && fictive) {
        const std::string& v = d[ty].Text;
        if (v == "fictive") {
          fictive->insert(it.Id);
          skipped.push_back(t::SkippedFictive(it.Id));
          continue;
        }
        if (v != "real") d.Fail(ty, t::BadType(v));
      }
      // The limit counts only kept items, so fictive ones never reach it.
      if (static_cast<int>(items.size()) >= max) d.Fail(e, t::TooMany(item, what, max));
      items.push_back(std::move(it));
      // The position is the new size: the third kept item maps to 3.
      ids.emplace(items.back().Id, static_cast<int>(items.size()));
    }
  }
  // A list holding only fictive alternatives passes here and is refused by the caller's count
  // check instead.
  if (items.empty() && (!fictive || fictive->empty())) {
    throw XmcdaError(t::NoElement(d.Name(), item));
  }
  return items;
}

// The criterion of a <criterionID> (1-based), refusing an unknown one.
int CriterionOf(const Doc& d, int e, const IdMap& crits) {
  // IdOf refuses a missing or empty criterionID before the lookup is made.
  const std::string& id = d.IdOf(e, "criterionID");
  auto it = crits.find(id);
  if (it == crits.end())
    d.Fail(d.Child(e, "criterionID"), t::UnknownId("criterionID", id, xmcda::kCriteria));
  return it->second;
}

// One entry per criterion position, with index 0 unused. The optionals tell an absent value from
// zero, and HasMin tells a missing direction, which is read as max, from an explicit max.
struct CritParams {
  bool HasMin = false;
  bool Min = false;
  std::optional<double> Q, P, S;
  std::optional<double> Weight;
  std::optional<int> Fn;
};

// The first file with that name is taken.
const XmcdaSource* Find(const std::vector<XmcdaSource>& files, const char* name) {
  for (const XmcdaSource& f : files)
    if (f.Name == name) return &f;
  return nullptr;
}

std::unique_ptr<Doc> Open(const std::vector<XmcdaSource>& files, const char* name,
                          const std::string& dir, bool required) {
  const XmcdaSource* f = Find(files, name);
  if (!f) {
    if (required) throw XmcdaError(t::MissingFile(dir, name));
    return nullptr;
  }
  // A missing optional file gives null; the Doc constructor refuses bytes that are not an XMCDA
  // document.
  return std::make_unique<Doc>(f->Bytes, name);
}

}  // namespace

XmcdaImport ParseXmcda(const std::vector<XmcdaSource>& files, const std::string& dir,
                       const ProblemInputs* session) {
  XmcdaImport out;
  std::vector<std::string>& skipped = out.Skipped;
  // Names that are neither inputs nor known results are noted; result files pass without a note.
  for (const XmcdaSource& f : files)
    if (!IsOneOf(f.Name, kInputFiles) && !IsOneOf(f.Name, kResultFiles))
      skipped.push_back(t::SkippedFile(f.Name));

  // The lists first: every other file refers to them.
  IdMap altIds, critIds;
  // Filled while reading the alternatives file and consulted again by the performance table, whose
  // rows for fictive ids are skipped.
  std::set<std::string> fictive;
  const auto altDoc = Open(files, xmcda::kAlternatives, dir, true);
  const std::vector<Item> alts = ReadItems(*altDoc, "alternatives", "alternative", kMaxActions,
                                           "alternativas", altIds, &fictive, skipped);
  const auto critDoc = Open(files, xmcda::kCriteria, dir, true);
  const std::vector<Item> crits = ReadItems(*critDoc, "criteria", "criterion", kMaxCriteria,
                                            "criterios", critIds, nullptr, skipped);
  const int na = static_cast<int>(alts.size()), nc = static_cast<int>(crits.size());
  // The size is checked for one scenario, the only one NewProblem is given below.
  if (na < kMinActions) throw XmcdaError(t::TooFewAlternatives(na));
  if (!ProblemSizeOk(na, nc, 1)) throw XmcdaError(t::TooManyCells(na, nc, kMaxProblemCells));
  int activeAlts = 0, activeCrits = 0;
  // Each bool adds 0 or 1.
  for (const Item& a : alts) activeAlts += a.Active;
  for (const Item& c : crits) activeCrits += c.Active;
  if (activeAlts < 2)
    throw XmcdaError(t::TooFewActive(xmcda::kAlternatives, t::kTooFewActiveAlternatives));
  if (activeCrits < 1) throw XmcdaError(t::TooFewActive(xmcda::kCriteria, t::kNoActiveCriterion));

  // Gathered before the Store exists, so that a missing weight or threshold can still be refused
  // with the criterion's id.
  std::vector<CritParams> par(static_cast<std::size_t>(nc) + 1);

  if (const auto d = Open(files, xmcda::kScales, dir, false)) {
    // Counts per criterion position; a second scale entry for the same criterion is refused.
    std::vector<char> seen(par.size(), 0);
    for (int s : d->Sets("criteriaScales", skipped))
      for (int e : d->Children(s)) {
        if ((*d)[e].Name != "criterionScale") continue;
        const int c = CriterionOf(*d, e, critIds);
        if (seen[static_cast<std::size_t>(c)]++)
          d->Fail(e, t::Repeated("criterionID", crits[static_cast<std::size_t>(c - 1)].Id));
        const int scales = d->Need(e, "scales");
        int scale = -1;
        for (int x : d->Children(scales)) {
          if ((*d)[x].Name != "scale") continue;
          if (scale >= 0) d->Fail(x, t::SeveralScales(crits[static_cast<std::size_t>(c - 1)].Id));
          scale = x;
        }
        if (scale < 0) d->Fail(scales, t::MissingChild("scales", "scale"));
        // The scale kind is the first child of <scale>. A nominal kind is refused; any other kind
        // is accepted, and only its optional preferenceDirection is read.
        const int kind = (*d)[scale].FirstChild;
        if (kind < 0) d->Fail(scale, t::MissingChild("scale", "quantitative"));
        if ((*d)[kind].Name == "nominal")
          d->Fail(kind, t::NominalScale(crits[static_cast<std::size_t>(c - 1)].Id));
        // Without a direction, HasMin stays false and the criterion is maximised.
        if (const int dir2 = d->Child(kind, "preferenceDirection"); dir2 >= 0) {
          const std::string& v = (*d)[dir2].Text;
          if (v != "min" && v != "max") d->Fail(dir2, t::BadDirection(v));
          par[static_cast<std::size_t>(c)].HasMin = true;
          par[static_cast<std::size_t>(c)].Min = v == "min";
        }
      }
  }

  if (const auto d = Open(files, xmcda::kThresholds, dir, false)) {
    for (int s : d->Sets("criteriaThresholds", skipped))
      for (int e : d->Children(s)) {
        if ((*d)[e].Name != "criterionThreshold") continue;
        const int c = CriterionOf(*d, e, critIds);
        const std::string& cid = crits[static_cast<std::size_t>(c - 1)].Id;
        CritParams& p = par[static_cast<std::size_t>(c)];
        for (int th : d->Children(d->Need(e, "thresholds"))) {
          if ((*d)[th].Name != "threshold") continue;
          const std::string* kind = d->Tree().Attr(th, "mcdaConcept");
          std::optional<double>* slot = nullptr;
          // mcdaConcept picks the slot; any other concept, or none, is noted and skipped rather
          // than refused.
          if (kind && *kind == "indifference")
            slot = &p.Q;
          else if (kind && *kind == "preference")
            slot = &p.P;
          else if (kind && *kind == "sigma")
            slot = &p.S;
          if (!slot) {
            skipped.push_back(t::SkippedThreshold(cid, kind ? *kind : std::string()));
            continue;
          }
          if (*slot) d->Fail(th, t::RepeatedThreshold(cid, *kind));
          // Only <constant> thresholds are taken; a <linear> one is refused.
          if (const int lin = d->Child(th, "linear"); lin >= 0)
            d->Fail(lin, t::LinearThreshold(cid));
          const int k = d->Need(th, "constant");
          const int v = (*d)[k].FirstChild;
          if (v < 0) d->Fail(k, t::ExpectedNumber("constant", ""));
          const double x = d->Number(v);
          if (x < 0) d->Fail(v, t::Negative((*d)[v].Name, "un umbral", (*d)[v].Text));
          *slot = x;
        }
      }
  }

  {
    // Weights are required and come from the first criteriaValues set only. A criterion listed
    // twice is refused; one not listed is refused later, and only if it is active.
    const auto d = Open(files, xmcda::kWeights, dir, true);
    const int set = d->FirstSet("criteriaValues", skipped);
    if (set < 0) throw XmcdaError(t::NoElement(d->Name(), "criteriaValues"));
    for (int e : d->Children(set)) {
      if ((*d)[e].Name != "criterionValue") continue;
      const int c = CriterionOf(*d, e, critIds);
      CritParams& p = par[static_cast<std::size_t>(c)];
      if (p.Weight)
        d->Fail(e, t::Repeated("criterionID", crits[static_cast<std::size_t>(c - 1)].Id));
      p.Weight = d->NonNegative(e, "un peso");
    }
  }

  // One function for all, or each criterion's own.
  std::optional<int> oneFn;
  // Several criterion parameters may set both specified and oneFn; a later function name overrides
  // an earlier one, and specified wins over any name when the problem is built below.
  bool specified = false;
  if (const auto d = Open(files, xmcda::kMethod, dir, false)) {
    for (int s : d->Sets("programParameters", skipped))
      for (int e : d->Children(s)) {
        const std::string& n = (*d)[e].Name;
        if (n != "parameter" && n != "programParameter") continue;
        const std::string* id = d->Tree().Attr(e, "id");
        const std::string pid = id ? *id : std::string();
        // A comparison other than with alternatives is noted but does not stop the import.
        if (pid == "comparison_with") {
          const std::string with = d->Label(e);
          if (with != "alternatives") skipped.push_back(t::SkippedComparison(with));
        } else if (pid == "criterion") {
          const std::string fn = d->Label(e);
          if (fn == kSpecified) {
            specified = true;
            continue;
          }
          bool found = false;
          for (std::size_t i = 0; i < kFunctionNames.size(); ++i)
            if (fn == kFunctionNames[i]) {
              // The function number is its position in kFunctionNames plus one: "level" gives 4.
              oneFn = static_cast<int>(i) + 1;
              found = true;
            }
          if (!found) d->Fail(e, t::BadFunctionName(fn));
        } else {
          skipped.push_back(t::SkippedParameter(pid));
        }
      }
  }
  if (specified) {
    const XmcdaSource* f = Find(files, xmcda::kFunctions);
    if (!f)
      throw XmcdaError(
          t::NeededFile(xmcda::kFunctions, "method_parameters.xml pide (criterion = specified)"));
    // Built directly from the found bytes, with the same root checks that Open would apply.
    const Doc d(f->Bytes, xmcda::kFunctions);
    const int set = d.FirstSet("criteriaValues", skipped);
    if (set < 0) throw XmcdaError(t::NoElement(d.Name(), "criteriaValues"));
    for (int e : d.Children(set)) {
      if (d[e].Name != "criterionValue") continue;
      const int c = CriterionOf(d, e, critIds);
      CritParams& p = par[static_cast<std::size_t>(c)];
      if (p.Fn) d.Fail(e, t::Repeated("criterionID", crits[static_cast<std::size_t>(c - 1)].Id));
      const int v = d.ValueIn(e);
      if (v < 0) d.Fail(e, t::ExpectedNumber("value", "NA"));
      const double x = d.Number(v);
      // Only an <integer> from 1 to 6 is taken; a <real> is refused even when it is whole, as is
      // any value outside the range.
      if (d[v].Name != "integer" || x < 1 || x > 6) d.Fail(v, t::BadFunctionNumber(d[v].Text));
      p.Fn = static_cast<int>(x);
    }
  } else if (Find(files, xmcda::kFunctions)) {
    // Without specified, the functions file is ignored, even though exports always write it.
    skipped.push_back(t::SkippedFile(xmcda::kFunctions));
  }

  // The problem, its defaults first.
  Store n;
  // NewProblem sets every default, so any cell absent from the performance table keeps its
  // default.
  if (!NewProblem(n, na, nc, 1)) throw XmcdaError(t::TooManyCells(na, nc, kMaxProblemCells));
  // Only the locale is taken from the session.
  if (session) n.CurrentLocale = session->CurrentLocale;
  for (int a = 1; a <= na; ++a) {
    const Item& it = alts[static_cast<std::size_t>(a - 1)];
    TAction& act = n.Actions[a];
    act.Name = it.Name;
    act.Short = it.Id;
    act.Desc.clear();
    act.Active = it.Active;
  }
  for (int c = 1; c <= nc; ++c) {
    const Item& it = crits[static_cast<std::size_t>(c - 1)];
    const CritParams& p = par[static_cast<std::size_t>(c)];
    TCriterion& crit = n.Criteria[c];
    crit.Name = it.Name;
    crit.Short = it.Id;
    crit.Desc.clear();
    crit.Active = it.Active;
    // An import has one scenario, so only Pref[1] is filled, and its thresholds are absolute.
    TPrefParams& pp = crit.Pref[1];
    pp.Abs = true;
    pp.Min = p.HasMin && p.Min;
    // An inactive criterion may lack a function, weight or thresholds and then keeps usual and the
    // defaults; an active one is refused instead.
    const int fn = specified ? p.Fn.value_or(kPrefUsual) : oneFn.value_or(kPrefUsual);
    if (specified && !p.Fn && it.Active) throw XmcdaError(t::MissingFunction(it.Id));
    pp.PrefFn = static_cast<PrefFunction>(fn);
    if (!p.Weight && it.Active) throw XmcdaError(t::MissingWeight(it.Id));
    if (p.Weight) pp.Weight = *p.Weight;
    // fn is always in 1..6 here, so the index is in range.
    const char* fnName = kFunctionNames[static_cast<std::size_t>(fn - 1)];
    if (it.Active) {
      if (UsesQ(fn) && !p.Q) throw XmcdaError(t::MissingThreshold(it.Id, "indifference", fnName));
      if (UsesP(fn) && !p.P) throw XmcdaError(t::MissingThreshold(it.Id, "preference", fnName));
      if (UsesS(fn) && !p.S) throw XmcdaError(t::MissingThreshold(it.Id, "sigma", fnName));
    }
    // Thresholds that the function does not read are still kept.
    if (p.Q) pp.Q = *p.Q;
    if (p.P) pp.P = *p.P;
    if (p.S) pp.S = *p.S;
  }

  {
    const auto d = Open(files, xmcda::kPerformances, dir, true);
    const int set = d->FirstSet("performanceTable", skipped);
    if (set < 0) throw XmcdaError(t::NoElement(d->Name(), "performanceTable"));
    // One flag per alternative and criterion pair, with rows ordered by alternative position.
    std::vector<char> seen(static_cast<std::size_t>(na) * static_cast<std::size_t>(nc), 0);
    for (int e : d->Children(set)) {
      if ((*d)[e].Name != "alternativePerformances") continue;
      const std::string& aid = d->IdOf(e, "alternativeID");
      // Fictive alternatives have no row in the Store, so their performances are dropped.
      if (fictive.count(aid)) continue;
      auto ai = altIds.find(aid);
      if (ai == altIds.end())
        d->Fail(d->Child(e, "alternativeID"),
                t::UnknownId("alternativeID", aid, xmcda::kAlternatives));
      const int a = ai->second;
      for (int pf : d->Children(e)) {
        if ((*d)[pf].Name != "performance") continue;
        const int c = CriterionOf(*d, pf, critIds);
        char& s = seen[static_cast<std::size_t>(a - 1) * static_cast<std::size_t>(nc) +
                       static_cast<std::size_t>(c - 1)];
        if (s) d->Fail(pf, t::RepeatedPair(aid, crits[static_cast<std::size_t>(c - 1)].Id));
        s = 1;
        const int v = d->ValueIn(pf);
        TEvalCell& cell = n.Cells[static_cast<std::size_t>(FlatIndex(n, c, a, 1))];
        // <NA> marks the cell as missing rather than refusing it.
        if (v < 0) {
          cell.Missing = true;
          continue;
        }
        cell.Value = d->Number(v);
        cell.Missing = false;
      }
    }
  }

  // With the inputs complete, the active sets and constraints are rebuilt and every result is
  // recomputed, so result files play no part in the problem that is read.
  RebuildActive(n);
  SetCardinalityConstraints(n);
  Compute(n, -1, -1);
  out.Problem = std::move(n);
  return out;
}

XmcdaImport ReadXmcdaFolder(const std::string& dir, const ProblemInputs* session) {
  std::error_code ec;
  // The error_code keeps a failed check from throwing; a failure reads as not a folder.
  if (!fs::is_directory(dir, ec)) throw XmcdaError(t::NotAFolder(dir));
  std::vector<XmcdaSource> files;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    // Only names ending in ".xml", in that exact case, and longer than the suffix are listed.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0) names.push_back(name);
  }
  if (ec) throw XmcdaError(t::NotAFolder(dir));
  // Sorting makes the file order, and so the order of the notes, independent of the order in which
  // the folder is listed.
  std::sort(names.begin(), names.end());
  // Files that are not read carry empty bytes, which is enough for ParseXmcda to name them.
  for (const std::string& name : names) {
    // Results and unknown files are only named; what is read is read whole.
    if (IsOneOf(name, kInputFiles))
      files.push_back({name, ReadWholeFile((fs::path(dir) / name).string())});
    else
      files.push_back({name, {}});
  }
  return ParseXmcda(files, dir, session);
}

std::string SkippedMessage(const std::vector<std::string>& skipped) {
  if (skipped.empty()) return {};
  std::string s = t::kSkippedHeader;
  // A long list says how many more there are rather than filling a screen.
  constexpr std::size_t kShown = 20;
  for (std::size_t i = 0; i < skipped.size() && i < kShown; ++i) s += "\n- " + skipped[i];
  // Example: with 25 notes, the first 20 are shown and then "(5 más)".
  if (skipped.size() > kShown) s += "\n- (" + std::to_string(skipped.size() - kShown) + " más)";
  return s;
}

// ---------------------------------------------------------------- export

namespace {

std::string Num(double v) {
  char buf[40];
  // to_chars gives the shortest text that reads back as the same double; 40 bytes hold any such
  // text.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

class XmlOut {
 public:
  // Writes the XML declaration, then the XMCDA root with its namespace and schema location, then
  // opens element with attrs appended verbatim, so attrs must start with a space.
  explicit XmlOut(const char* element, const std::string& attrs = {}) : element_(element) {
    s_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmcda:XMCDA xmlns:xmcda=\"";
    s_ += xmcda::kNamespace;
    s_ += "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"";
    s_ += xmcda::kNamespace;
    s_ += " http://www.decision-deck.org/xmcda/_downloads/XMCDA-3.1.1.xsd\">\n  <";
    s_ += element;
    s_ += attrs;
    s_ += ">\n";
  }
  // Reserves room beyond the text already held, not from zero.
  void Reserve(std::size_t bytes) { s_.reserve(s_.size() + bytes); }
  XmlOut& operator<<(std::string_view text) {
    s_ += text;
    return *this;
  }
  // Closes the element and the root and moves the text out; the object holds nothing usable
  // afterwards, so Done is called once per file.
  std::string Done() {
    s_ += "  </";
    s_ += element_;
    s_ += ">\n</xmcda:XMCDA>\n";
    return std::move(s_);
  }

 private:
  const char* element_;
  std::string s_;
};

std::string Id(const char* tag, const std::string& id) {
  // Only the id text is escaped; tag is written as given.
  return std::string("<") + tag + ">" + XmlEscape(id) + "</" + tag + ">";
}
std::string Value(const std::string& inner) {
  return "<values><value>" + inner + "</value></values>";
}
// The number text comes from Num, so it reads back exactly.
std::string Real(double v) { return "<real>" + Num(v) + "</real>"; }

// The ids written: the short names when they are all there and distinct,
// otherwise prefix and the record id for every record.
std::vector<std::string> ExportIds(int n, const char* prefix,
                                   const std::function<const std::string&(int)>& shortOf) {
  // Index 0 stays empty. Example: the short names "x", "y", "x" repeat, so the ids become "a1",
  // "a2", "a3"; an empty short name has the same effect.
  std::vector<std::string> ids(static_cast<std::size_t>(n) + 1);
  std::set<std::string> seen;
  bool usable = true;
  for (int i = 1; i <= n && usable; ++i) {
    const std::string& s = shortOf(i);
    usable = !s.empty() && seen.insert(s).second;
  }
  for (int i = 1; i <= n; ++i)
    ids[static_cast<std::size_t>(i)] = usable ? shortOf(i) : prefix + std::to_string(i);
  return ids;
}

void CheckFinite(double v, const std::string& what) {
  // Used only on the values that are written, before any text is produced.
  if (!std::isfinite(v)) throw XmcdaError(t::NotFiniteExport(what));
}

}  // namespace

std::vector<XmcdaFile> FormatXmcda(const Store& st, int s,
                                   const std::function<bool(double)>& progress) {
  // s is 1-based and must name an existing scenario.
  if (s < 1 || s > st.Ns) throw XmcdaError(t::NoScenarioParameters());
  const std::vector<std::string> aid =
      ExportIds(st.Na, "a", [&](int a) -> const std::string& { return st.Actions[a].Short; });
  const std::vector<std::string> cid =
      ExportIds(st.Nc, "g", [&](int c) -> const std::string& { return st.Criteria[c].Short; });
  auto A = [&](int a) -> const std::string& { return aid[static_cast<std::size_t>(a)]; };
  auto C = [&](int c) -> const std::string& { return cid[static_cast<std::size_t>(c)]; };

  // Refusals before anything is formatted.
  for (int c = 1; c <= st.Nc; ++c) {
    const TPrefParams& p = st.Criteria[c].Pref[s];
    // Relative thresholds cannot be written; usual is let through because it reads no threshold.
    if (!p.Abs && p.PrefFn != kPrefUsual)
      throw XmcdaError(t::RelativeThresholds(st.Criteria[c].Name));
    CheckFinite(p.Weight, "El peso del criterio " + t::Q(st.Criteria[c].Name));
    if (UsesQ(p.PrefFn))
      CheckFinite(p.Q, "El umbral de indiferencia de " + t::Q(st.Criteria[c].Name));
    if (UsesP(p.PrefFn))
      CheckFinite(p.P, "El umbral de preferencia de " + t::Q(st.Criteria[c].Name));
    if (UsesS(p.PrefFn)) CheckFinite(p.S, "El umbral gaussiano de " + t::Q(st.Criteria[c].Name));
  }
  std::vector<int> acts;  // effectively active, id order: the ranked ones
  for (int a = 1; a <= st.Na; ++a)
    if (ActionEffActive(st, a)) acts.push_back(a);

  std::vector<XmcdaFile> out;
  {
    XmlOut x("alternatives");
    // Every alternative is written, and its effective activity decides its flag.
    for (int a = 1; a <= st.Na; ++a)
      x << "    <alternative id=\"" << XmlEscape(A(a)) << "\" name=\""
        << XmlEscape(st.Actions[a].Name) << "\"><active>"
        << (ActionEffActive(st, a) ? "true" : "false") << "</active></alternative>\n";
    out.push_back({xmcda::kAlternatives, x.Done()});
  }
  {
    // A criterion's own switch is the one the flows read.
    XmlOut x("criteria");
    for (int c = 1; c <= st.Nc; ++c)
      x << "    <criterion id=\"" << XmlEscape(C(c)) << "\" name=\""
        << XmlEscape(st.Criteria[c].Name) << "\"><active>"
        << (st.Criteria[c].Active ? "true" : "false") << "</active></criterion>\n";
    out.push_back({xmcda::kCriteria, x.Done()});
  }
  {
    XmlOut x("criteriaScales");
    // Each criterion's direction is taken from scenario s.
    for (int c = 1; c <= st.Nc; ++c)
      x << "    <criterionScale>" << Id("criterionID", C(c))
        << "<scales><scale><quantitative><preferenceDirection>"
        << (st.Criteria[c].Pref[s].Min ? "min" : "max")
        << "</preferenceDirection></quantitative></scale></scales></criterionScale>\n";
    out.push_back({xmcda::kScales, x.Done()});
  }
  {
    // Only the thresholds the function reads.
    XmlOut x("criteriaThresholds");
    for (int c = 1; c <= st.Nc; ++c) {
      const TPrefParams& p = st.Criteria[c].Pref[s];
      std::string th;
      auto add = [&](const char* kind, double v) {
        th += std::string("<threshold mcdaConcept=\"") + kind + "\"><constant>" + Real(v) +
              "</constant></threshold>";
      };
      if (UsesQ(p.PrefFn)) add("indifference", p.Q);
      if (UsesP(p.PrefFn)) add("preference", p.P);
      if (UsesS(p.PrefFn)) add("sigma", p.S);
      // A criterion whose function reads no threshold is left out of this file.
      if (th.empty()) continue;
      x << "    <criterionThreshold>" << Id("criterionID", C(c)) << "<thresholds>" << th
        << "</thresholds></criterionThreshold>\n";
    }
    out.push_back({xmcda::kThresholds, x.Done()});
  }
  {
    XmlOut x("criteriaValues", " mcdaConcept=\"Importance\"");
    for (int c = 1; c <= st.Nc; ++c)
      x << "    <criterionValue>" << Id("criterionID", C(c))
        << Value(Real(st.Criteria[c].Pref[s].Weight)) << "</criterionValue>\n";
    out.push_back({xmcda::kWeights, x.Done()});
  }
  {
    // Every alternative gets an element, even when all of its cells are left out.
    XmlOut x("performanceTable", " mcdaConcept=\"REAL\"");
    for (int a = 1; a <= st.Na; ++a) {
      x << "    <alternativePerformances>" << Id("alternativeID", A(a)) << "\n";
      for (int c = 1; c <= st.Nc; ++c) {
        const TEvalCell& cell = st.Cells[static_cast<std::size_t>(FlatIndex(st, c, a, s))];
        // A missing evaluation is an absent performance.
        if (cell.Missing || !std::isfinite(cell.Value)) continue;
        x << "      <performance>" << Id("criterionID", C(c)) << Value(Real(cell.Value))
          << "</performance>\n";
      }
      x << "    </alternativePerformances>\n";
    }
    out.push_back({xmcda::kPerformances, x.Done()});
  }
  {
    // When every criterion has the same function, its name is written; otherwise "specified" is
    // written. With no criteria, usual is named.
    int fn = st.Nc > 0 ? st.Criteria[1].Pref[s].PrefFn : kPrefUsual;
    bool same = true;
    for (int c = 2; c <= st.Nc; ++c) same = same && st.Criteria[c].Pref[s].PrefFn == fn;
    XmlOut x("programParameters");
    x << "    <parameter id=\"comparison_with\">" << Value("<label>alternatives</label>")
      << "</parameter>\n    <parameter id=\"criterion\">"
      << Value(std::string("<label>") +
               (same ? kFunctionNames[static_cast<std::size_t>(fn - 1)] : kSpecified) + "</label>")
      << "</parameter>\n";
    out.push_back({xmcda::kMethod, x.Done()});
    // Written in either case: a folder written again never keeps an older one.
    XmlOut g("criteriaValues", " mcdaConcept=\"generalised_criteria\"");
    for (int c = 1; c <= st.Nc; ++c)
      g << "    <criterionValue>" << Id("criterionID", C(c))
        << Value("<integer>" + std::to_string(static_cast<int>(st.Criteria[c].Pref[s].PrefFn)) +
                 "</integer>")
        << "</criterionValue>\n";
    out.push_back({xmcda::kFunctions, g.Done()});
  }

  // Results of the active actions, in id order.
  auto flows = [&](const char* file, const char* kind, const std::vector<PerScen<double>>& table) {
    // Each flow file lists the active actions in id order, taking the scenario s value from a
    // table indexed by action and then scenario.
    XmlOut x("alternativesValues", std::string(" mcdaConcept=\"") + kind + "\"");
    for (int a : acts)
      x << "    <alternativeValue>" << Id("alternativeID", A(a))
        << Value(Real(table[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)]))
        << "</alternativeValue>\n";
    out.push_back({file, x.Done()});
  };
  flows(xmcda::kPositiveFlows, "positive flows", st.PhiPlus);
  flows(xmcda::kNegativeFlows, "negative flows", st.PhiMinus);
  flows(xmcda::kFlows, "net flows", st.Phi);
  {
    // Equal net flows share a rank: one more than the actions ranked above.
    std::vector<int> rank(static_cast<std::size_t>(st.Na) + 1, 0);
    // Order[p][s] is the action at position p, read for the n active ones. Example: net flows 0.4,
    // 0.1, 0.1 and -0.2 in that order give ranks 1, 2, 2 and 4; a tie means exact equality with
    // the previous position.
    const int n = static_cast<int>(acts.size());
    for (int p = 1; p <= n; ++p) {
      const int a = st.Order[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)];
      const int prev =
          p > 1 ? st.Order[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(s)] : 0;
      rank[static_cast<std::size_t>(a)] =
          prev && st.Phi[static_cast<std::size_t>(prev)][static_cast<std::size_t>(s)] ==
                      st.Phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)]
              ? rank[static_cast<std::size_t>(prev)]
              : p;
    }
    XmlOut x("alternativesValues", " mcdaConcept=\"ranks\"");
    for (int a : acts)
      x << "    <alternativeValue>" << Id("alternativeID", A(a))
        << Value("<integer>" + std::to_string(rank[static_cast<std::size_t>(a)]) + "</integer>")
        << "</alternativeValue>\n";
    out.push_back({xmcda::kRanks, x.Done()});
  }
  // With kXmcdaMaxMatrixActions active actions or more, the matrix file is not made, and
  // WriteXmcdaFolder then removes an older one.
  if (static_cast<int>(acts.size()) < kXmcdaMaxMatrixActions) {
    const std::size_t n = acts.size();
    // Progress maps the matrix computation to 0..0.9 and the formatting to 0.9..1; without a
    // callback the computation is never stopped.
    const std::vector<double> m =
        PreferenceMatrix(st, s, acts, [&](double f) { return !progress || progress(0.9 * f); });
    // A matrix of any other size gives an empty list for the whole export.
    if (m.size() != n * n) return {};
    // Four million cells at the most: each column's opening is made once,
    // each number written straight into the text.
    std::vector<std::string> column(n);
    // About 60 bytes per cell, beyond the column's opening text, are allowed for the number and
    // the closing text, so the reserve below usually avoids regrowing the string.
    std::size_t rowBytes = 0;
    for (std::size_t j = 0; j < n; ++j) {
      column[j] = "      <column>" + Id("alternativeID", A(acts[j])) + "<values><value><real>";
      rowBytes += column[j].size() + 60;
    }
    XmlOut x("alternativesMatrix", " mcdaConcept=\"preferences\"");
    x.Reserve(rowBytes * n);
    constexpr std::string_view kClose = "</real></value></values></column>\n";
    for (std::size_t i = 0; i < n; ++i) {
      x << "    <row>" << Id("alternativeID", A(acts[i])) << "\n";
      for (std::size_t j = 0; j < n; ++j) {
        // The diagonal is not written.
        if (i == j) continue;
        char buf[40];
        // Cell (i, j) of m is at i * n + j.
        const auto r = std::to_chars(buf, buf + sizeof buf, m[i * n + j]);
        x << column[j] << std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)) << kClose;
      }
      x << "    </row>\n";
      // Progress is reported every 64 rows, row 0 included; a false answer drops the export and
      // returns an empty list.
      if (progress && i % 64 == 0 &&
          !progress(0.9 + 0.1 * static_cast<double>(i) / static_cast<double>(n)))
        return {};
    }
    out.push_back({xmcda::kPreferences, x.Done()});
  }
  return out;
}

FolderState XmcdaFolderState(const std::string& dir) {
  std::error_code ec;
  const fs::file_status st = fs::status(dir, ec);
  // A failed status check counts as absent.
  if (!fs::exists(st)) return FolderState::Absent;
  if (!fs::is_directory(st)) throw FileError(t::NotAFolder(dir));
  fs::directory_iterator it(dir, ec);
  if (ec) throw FileError(t::NotAFolder(dir));
  // A folder is empty when its iterator starts at its end.
  return it == fs::directory_iterator() ? FolderState::Empty : FolderState::NotEmpty;
}

void WriteXmcdaFolder(const std::vector<XmcdaFile>& files, const std::string& dir, bool force) {
  const FolderState state = XmcdaFolderState(dir);
  // Writing into a non-empty folder needs force; other files already in it are left alone.
  if (state == FolderState::NotEmpty && !force) throw FileError(t::FolderNotEmpty(dir));
  // mkdir creates one level only; its errno text goes into the refusal.
  if (state == FolderState::Absent && ::mkdir(dir.c_str(), 0777) != 0)
    throw FileError(t::CannotCreateFolder(dir, std::strerror(errno)));
  bool matrix = false;
  for (const XmcdaFile& f : files) {
    // Each file is written on its own, so a failure partway leaves the files already written in
    // place.
    WriteFileAtomically((fs::path(dir) / f.Name).string(), f.Bytes);
    matrix = matrix || f.Name == xmcda::kPreferences;
  }
  // When this export has no matrix, an older one is removed, with errors ignored, so the folder
  // never pairs old preferences with new inputs.
  if (!matrix) {
    std::error_code ec;
    fs::remove(fs::path(dir) / xmcda::kPreferences, ec);
  }
}

}  // namespace orv
