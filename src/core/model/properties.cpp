/*
 * Carries out the property dialogs' edits on the store. The edits check their ids and ranges first
 * and return an empty Change, writing nothing, when a check fails or the value is already stored;
 * otherwise they write and return a Change naming what moved. Edits that can deactivate items
 * write the new value, count the effectively active items, and put the old value back when too few
 * remain. A scale's levels pass through three steps: ParseScaleLevels builds a candidate,
 * CountMovedLevels measures it against the stored scale, and SaveScale installs it and realigns
 * the evaluations. The count must come before SaveScale, because it reads the old scale.
 */
#include "model/properties.h"

#include <cmath>

namespace orv {

namespace {

Change Names(int k = 0) { return {ChangeKind::Names, k}; }

bool ValidAction(const ProblemInputs& st, int a) { return a >= 1 && a <= st.Na; }
bool ValidCriterion(const ProblemInputs& st, int k) { return k >= 1 && k <= st.Nc; }
bool ValidScale(const ProblemInputs& st, int id) { return id >= 1 && id <= st.NScales; }

std::string NotANumber(const std::string& text) {
  return "'" + text + "' no es un valor numérico válido.";
}

// Whether v is the value of one of the levels 1..Nlevels of sc.
int LevelOfValue(const TScale& sc, double v) {
  // Uses exact equality, and the first matching level wins. The loop is capped at kMaxLevels so a
  // large Nlevels stays inside the level arrays. It returns 0 when nothing matches, since levels
  // start at 1; for example, levels 1 and 2 with v = 1.5 give 0.
  for (int l = 1; l <= sc.Nlevels && l <= kMaxLevels; ++l)
    if (sc.LevelVal[l] == v) return l;
  return 0;
}

// Walks the known evaluations of criterion k in every scenario.
template <class F>
void ForKnownCells(const ProblemInputs& st, int k, F f) {
  // Covers scenarios 1..Ns only; missing cells are skipped.
  for (int s = 1; s <= st.Ns; ++s)
    for (int a = 1; a <= st.Na; ++a) {
      const TEvalCell& cell = st.Cells[FlatIndex(st, k, a, s)];
      if (!cell.Missing) f(cell);
    }
}

}  // namespace

// ---------------------------------------------------------------- texts

Change SetItemText(Store& st, ItemKind kind, int id, TextField field, const std::string& text) {
  // Returns the one of the three texts that field selects, or nullptr for a field value outside
  // the enum.
  auto set = [&](std::string& name, std::string& shortName, std::string& desc) -> std::string* {
    switch (field) {
      case TextField::Name: return &name;
      case TextField::Short: return &shortName;
      case TextField::Desc: return &desc;
    }
    return nullptr;
  };
  std::string* target = nullptr;
  Change change = Names();
  switch (kind) {
    case ItemKind::Action:
      if (!ValidAction(st, id)) return {};
      target = set(st.Actions[id].Name, st.Actions[id].Short, st.Actions[id].Desc);
      break;
    case ItemKind::Criterion:
      if (!ValidCriterion(st, id)) return {};
      target = set(st.Criteria[id].Name, st.Criteria[id].Short, st.Criteria[id].Desc);
      // The dimensions take their names from the criteria when computed.
      if (field != TextField::Desc) change = {ChangeKind::Activity, id};
      else change = Names(id);
      break;
    case ItemKind::Scenario:
      // Scenario 0 accepts only its description; any other field for it is refused.
      if (id < 0 || id > st.Ns || (id == 0 && field != TextField::Desc)) return {};
      target = set(st.Scenarios[id].Name, st.Scenarios[id].Short, st.Scenarios[id].Desc);
      break;
  }
  // Refused without writing when the text equals the stored one.
  if (!target || *target == text) return {};
  *target = text;
  return change;
}

// ---------------------------------------------------------------- actions

Change SetActionCategory(Store& st, int a, int cat) {
  if (!ValidAction(st, a) || cat < 0 || cat > st.LastActCat) return {};
  int& cur = st.Actions[a].CatID;
  if (cur == cat) return {};
  const int before = cur;
  cur = cat;
  // The new category is written first so that CountEffActiveActs sees it. If fewer than two
  // effectively active actions remain, the old category is restored and the edit refused.
  if (CountEffActiveActs(st) < 2) {
    cur = before;
    return {};
  }
  return {ChangeKind::ActionActivity};
}

Change SetActionPicture(Store& st, int a, const std::string& path) {
  if (!ValidAction(st, a) || st.Actions[a].Pic == path) return {};
  st.Actions[a].Pic = path;
  return Names();
}

Change AddNamedAction(Store& st) {
  const Change c = AddAction(st, false);
  // An empty Change from AddAction means no action was added, so nothing is named.
  if (!c) return c;
  // The new action is taken to be the last one, at index Na. With Na now 7, it becomes
  // "alternativa7" with short name "A7".
  TAction& act = st.Actions[st.Na];
  const std::string n = std::to_string(st.Na);
  act.Name = "alternativa" + n;
  act.Short = "A" + n;
  act.Desc = "Esta es la alternativa " + act.Name;
  act.Pic.clear();
  return c;
}

bool ParseLocation(const LocationInput& in, const TLocaleEntry& fmt, double& lat, double& lon,
                   std::string& error) {
  // Parsed into locals, so lat and lon are written only once both numbers pass every check.
  double la = 0, lo = 0;
  if (!ParseNumber(in.Latitude, fmt, la)) {
    error = NotANumber(in.Latitude);
    return false;
  }
  if (!ParseNumber(in.Longitude, fmt, lo)) {
    error = NotANumber(in.Longitude);
    return false;
  }
  // The range test is negated so that NaN also fails, because every comparison with NaN is false.
  // For example, "95" fails here with the latitude message.
  if (!(la >= -90 && la <= 90)) {
    error = "La latitud debe estar entre -90 y 90.";
    return false;
  }
  if (!(lo >= -180 && lo <= 180)) {
    error = "La longitud debe estar entre -180 y 180.";
    return false;
  }
  lat = la;
  lon = lo;
  return true;
}

Change SetActionLocation(Store& st, int a, double lat, double lon, const std::string& address) {
  if (!ValidAction(st, a)) return {};
  // The same negated test refuses NaN and both infinities.
  if (!(lat >= -90 && lat <= 90) || !(lon >= -180 && lon <= 180)) return {};
  TAction& act = st.Actions[a];
  // Refused only when all three values equal the stored ones; otherwise all three are written.
  if (act.Latitude == lat && act.Longitude == lon && act.Address == address) return {};
  act.Latitude = lat;
  act.Longitude = lon;
  act.Address = address;
  return Names();
}

// ---------------------------------------------------------------- criteria

Change SetCriterionGroup(Store& st, int k, int group) {
  if (!ValidCriterion(st, k) || group < 0 || group > st.LastCritCat) return {};
  int& cur = st.Criteria[k].CatID;
  if (cur == group) return {};
  const int before = cur;
  cur = group;
  // Same tentative write as SetActionCategory, but only one effectively active criterion is
  // required.
  if (CountEffActiveCrits(st) < 1) {
    cur = before;
    return {};
  }
  return {ChangeKind::Activity, k};
}

Change SetDecimals(Store& st, int k, int decs) {
  if (!ValidCriterion(st, k) || decs < 0 || decs > kMaxDecs) return {};
  if (st.Criteria[k].Decs == decs) return {};
  st.Criteria[k].Decs = decs;
  return Names(k);
}

Change SetCurrency(Store& st, int k, const std::string& currSt, int currFmt, int negCurrFmt) {
  // Any positive pattern outside 0..3 or negative pattern outside 0..15 is refused.
  if (!ValidCriterion(st, k) || currFmt < 0 || currFmt > 3 || negCurrFmt < 0 || negCurrFmt > 15)
    return {};
  TCriterion& cr = st.Criteria[k];
  if (cr.CurrSt == currSt && cr.CurrFmt == currFmt && cr.NegCurrFmt == negCurrFmt) return {};
  cr.CurrSt = currSt;
  cr.CurrFmt = currFmt;
  cr.NegCurrFmt = negCurrFmt;
  return Names(k);
}

int CountLevelMisses(const ProblemInputs& st, int k, int scaleId) {
  if (!ValidCriterion(st, k) || !ValidScale(st, scaleId)) return 0;
  const TScale& sc = st.Scales[scaleId];
  int n = 0;
  // Counts each known cell in every scenario whose value matches no level exactly. For example,
  // 1.5 is counted on a scale whose levels are 1 and 2.
  ForKnownCells(st, k, [&](const TEvalCell& cell) { n += LevelOfValue(sc, cell.Value) == 0; });
  return n;
}

int ScaleOfKind(const ProblemInputs& st, int k) {
  if (!ValidCriterion(st, k)) return 0;
  const int id = st.Criteria[k].ScaleID;
  // A ScaleID outside 1..NScales falls back to 1; for example, 0 gives 1.
  return ValidScale(st, id) ? id : 1;
}

Change SetScaleType(Store& st, int k, TScaleType type) {
  if (!ValidCriterion(st, k) || type < stNum || type > stQual) return {};
  TCriterion& cr = st.Criteria[k];
  if (cr.ScaleType == type) return {};
  // Made qualitative, the criterion needs that fallback scale to exist too, so with no scales the
  // edit is refused.
  if (type == stQual && !ValidScale(st, ScaleOfKind(st, k))) return {};
  cr.ScaleType = type;
  // ScaleID is set before MarkUnmatchedLevelsMissing because that lookup reads it. Made numeric,
  // nothing is marked, since that function acts only on qualitative criteria.
  cr.ScaleID = ScaleOfKind(st, k);
  MarkUnmatchedLevelsMissing(st, k);
  return {ChangeKind::Criterion, k, -1};
}

Change SetCriterionScale(Store& st, int k, int scaleId) {
  if (!ValidCriterion(st, k) || !ValidScale(st, scaleId)) return {};
  TCriterion& cr = st.Criteria[k];
  if (cr.ScaleType != stQual || cr.ScaleID == scaleId) return {};
  const TScale& sc = st.Scales[scaleId];
  cr.ScaleID = scaleId;
  // The unit takes the scale's name, and every scenario's direction takes the scale's Min.
  cr.UnitCrit = sc.Name;
  for (int s = 1; s <= st.Ns; ++s) cr.Pref[s].Min = sc.Min;
  MarkUnmatchedLevelsMissing(st, k);
  return {ChangeKind::Criterion, k, -1};
}

// ---------------------------------------------------------------- scenarios

Change SetScenarioWeight(Store& st, int s, const std::string& text, const TLocaleEntry& fmt) {
  if (s < 1 || s > st.Ns) return {};
  double w = 0;
  // NaN, infinities and negative numbers are refused just like unreadable text.
  if (!ParseNumber(text, fmt, w) || !std::isfinite(w) || w < 0) return {};
  double& cur = st.Scenarios[s].Weight;
  if (cur == w) return {};
  cur = w;
  return {ChangeKind::Weights, 0, s};
}

Change SetScenarioCoalition(Store& st, int s, int coalition) {
  // Scenario 0 is accepted here, unlike in SetScenarioWeight.
  if (s < 0 || s > st.Ns || coalition < 0 || coalition > st.LastCoalition) return {};
  int& cur = st.Scenarios[s].CoaID;
  if (cur == coalition) return {};
  cur = coalition;
  return Names();
}

// ---------------------------------------------------------------- scales

Change AddScale(Store& st) {
  if (st.NScales >= kMaxScales) return {};
  // NScales is raised first, and the new slot is reset to defaults so nothing left in it carries
  // over. With NScales 4, the new scale is named "escala5", and its unit is the same text.
  const int n = ++st.NScales;
  TScale& sc = st.Scales[n];
  sc = TScale{};
  sc.Name = sc.UnitScal = "escala" + std::to_string(n);
  sc.Min = false;
  sc.Nlevels = 2;
  for (int l = 1; l <= 2; ++l) {
    sc.LevelStr[l] = "nivel" + std::to_string(l);
    sc.LevelVal[l] = l;
  }
  return Names();
}

ScaleDeleteRefusal CanDeleteScale(const ProblemInputs& st, int id) {
  if (!ValidScale(st, id)) return ScaleDeleteRefusal::NotFound;
  // Checks run in this order: unknown id, standard scale, then the ScaleID of any criterion,
  // whatever its kind.
  if (id <= kStandardScales) return ScaleDeleteRefusal::Standard;
  for (int k = 1; k <= st.Nc; ++k)
    if (st.Criteria[k].ScaleID == id) return ScaleDeleteRefusal::InUse;
  return ScaleDeleteRefusal::None;
}

Change DeleteScale(Store& st, int id) {
  if (CanDeleteScale(st, id) != ScaleDeleteRefusal::None) return {};
  // Deleting scale 5 of 6 moves scale 6 into slot 5. The old top slot is then cleared and the
  // count lowered.
  for (int i = id; i < st.NScales; ++i) st.Scales[i] = std::move(st.Scales[i + 1]);
  st.Scales[st.NScales] = TScale{};
  --st.NScales;
  for (int k = 1; k <= st.Nc; ++k)
    if (st.Criteria[k].ScaleID > id) --st.Criteria[k].ScaleID;
  return Names();
}

Change SetScaleName(Store& st, int id, const std::string& name) {
  if (!ValidScale(st, id) || st.Scales[id].Name == name) return {};
  st.Scales[id].Name = name;
  return Names();
}

Change SetScaleUnit(Store& st, int id, const std::string& unit) {
  if (!ValidScale(st, id) || st.Scales[id].UnitScal == unit) return {};
  st.Scales[id].UnitScal = unit;
  return Names();
}

Change SetScaleMin(Store& st, int id, bool min) {
  if (!ValidScale(st, id) || st.Scales[id].Min == min) return {};
  st.Scales[id].Min = min;
  return Names();
}

bool ParseScaleLevels(const ScaleLevelsInput& in, const TScale& base, const TLocaleEntry& fmt,
                      TScale& out, std::string& error) {
  if (in.Nlevels < 2 || in.Nlevels > kMaxLevels) {
    error = "El número de niveles debe estar entre 2 y 10.";
    return false;
  }
  // Built on a copy of base, so out is untouched on failure and levels above the count keep base's
  // labels and values.
  TScale next = base;
  next.Nlevels = in.Nlevels;
  for (int l = 1; l <= in.Nlevels; ++l) {
    double v = 0;
    if (!ParseNumber(in.Values[l], fmt, v)) {
      error = "Nivel " + std::to_string(l) + ": " + NotANumber(in.Values[l]);
      return false;
    }
    next.LevelStr[l] = in.Labels[l];
    next.LevelVal[l] = v;
  }
  out = std::move(next);
  return true;
}

namespace {

// The qualitative criteria standing on scale id.
template <class F>
void ForCriteriaOn(const ProblemInputs& st, int id, F f) {
  // ScaleID alone is not enough: numeric criteria that still carry this ScaleID are skipped.
  for (int k = 1; k <= st.Nc; ++k)
    if (st.Criteria[k].ScaleType == stQual && st.Criteria[k].ScaleID == id) f(k);
}

// The level of the old scale a value stands at, when that level's value
// changes in next; 0 otherwise.
int MovedLevel(const TScale& old, const TScale& next, double v) {
  const int l = LevelOfValue(old, v);
  // Suppose the old values are 1, 2, 3 and next holds 1, 5. For v = 2 the level is 2, whose value
  // becomes 5, so the result is 2. For v = 3 the level is 3, beyond next's two levels, so the
  // result is 0.
  return l >= 1 && l <= next.Nlevels && next.LevelVal[l] != v ? l : 0;
}

bool SameLevels(const TScale& a, const TScale& b) {
  if (a.Nlevels != b.Nlevels) return false;
  for (int l = 1; l <= a.Nlevels && l <= kMaxLevels; ++l)
    if (a.LevelVal[l] != b.LevelVal[l]) return false;
  return true;
}

bool SameTexts(const TScale& a, const TScale& b) {
  if (a.Name != b.Name || a.UnitScal != b.UnitScal || a.Min != b.Min) return false;
  // Label comparison stops at a's count; SaveScale calls this only after SameLevels has found the
  // counts equal.
  for (int l = 1; l <= a.Nlevels && l <= kMaxLevels; ++l)
    if (a.LevelStr[l] != b.LevelStr[l]) return false;
  return true;
}

}  // namespace

int CountMovedLevels(const ProblemInputs& st, int id, const TScale& next) {
  if (!ValidScale(st, id)) return 0;
  const TScale& old = st.Scales[id];
  int n = 0;
  ForCriteriaOn(st, id, [&](int k) {
    // Each affected cell is counted once across all scenarios, measured against the scale still
    // stored.
    ForKnownCells(st, k, [&](const TEvalCell& cell) { n += MovedLevel(old, next, cell.Value) > 0; });
  });
  return n;
}

Change SaveScale(Store& st, int id, const TScale& next, bool follow) {
  // Checked here as well: next must have 2..kMaxLevels levels, all with finite values.
  if (!ValidScale(st, id) || next.Nlevels < 2 || next.Nlevels > kMaxLevels) return {};
  for (int l = 1; l <= next.Nlevels; ++l)
    if (!std::isfinite(next.LevelVal[l])) return {};
  // The old scale is copied, since its slot is overwritten before the cells are realigned against
  // it.
  const TScale old = st.Scales[id];
  const bool levels = !SameLevels(old, next);
  if (!levels && SameTexts(old, next)) return {};
  st.Scales[id] = next;
  // Only texts changed, so no evaluation is touched.
  if (!levels) return Names();
  ForCriteriaOn(st, id, [&](int k) {
    for (int s = 1; s <= st.Ns; ++s)
      for (int a = 1; a <= st.Na; ++a) {
        TEvalCell& cell = st.Cells[FlatIndex(st, k, a, s)];
        if (cell.Missing) continue;
        // Take old values 1, 2, 3 and next values 1, 5, 3. A cell at 2 becomes 5 when follow is
        // set, and missing otherwise. A cell at 3 is kept, since level 3 still holds 3. A value
        // that matches no level of next becomes missing.
        if (const int l = MovedLevel(old, next, cell.Value)) {
          if (follow) cell.Value = next.LevelVal[l];
          else cell.Missing = true;
        } else if (LevelOfValue(next, cell.Value) == 0) {
          cell.Missing = true;
        }
      }
  });
  return {ChangeKind::Cell, -1, -1};
}

}  // namespace orv
