// The edits of the property dialogs: the texts, category, picture and place
// of an action; the group, decimals, currency and scale of a criterion; the
// weight and coalition of a scenario; the qualitative scales themselves.
//
// Like the table's edits (editing.h), each changes the inputs only, says what
// it changed, and refuses (ChangeKind::None) without changing anything: a bad
// id, a value out of range, a text equal to the stored one, or a change that
// would leave too few active items (two actions, one criterion, one
// scenario).
#pragma once

#include <array>
#include <string>

#include "files/number_format.h"
#include "model/change.h"
#include "model/editing.h"
#include "model/store.h"

namespace orv {

// ---------------------------------------------------------------- texts

enum class TextField { Name, Short, Desc };
// Name, short name or description of an action, criterion or scenario.
// Scenario 0 (the aggregate) takes a description only. Change: Names, or
// Activity for a criterion's names (the dimensions carry them).
Change SetItemText(Store& st, ItemKind kind, int id, TextField field, const std::string& text);

// ---------------------------------------------------------------- actions

// The action's category (an id 0..LastActCat). Refused when it would leave
// fewer than two effectively active actions. Change: ActionActivity.
Change SetActionCategory(Store& st, int a, int cat);
// The path of the action's picture. Change: Names.
Change SetActionPicture(Store& st, int a, const std::string& path);
// Appends a plain action named after the count: "alternativa7", "A7",
// "Esta es la alternativa alternativa7", at the default place.
// Change: Structure.
Change AddNamedAction(Store& st);

// What the location dialog hands back: the two numbers as typed and the
// address.
struct LocationInput {
  std::string Latitude, Longitude, Address;
};
// Reads both numbers in the format fmt and checks them (latitude -90..90,
// longitude -180..180). False with a message for the user, lat and lon left
// as they were, when either fails.
bool ParseLocation(const LocationInput& in, const TLocaleEntry& fmt, double& lat, double& lon,
                   std::string& error);
// Latitude, longitude and address of action a, all three or none: refused
// when a number is out of range or not finite. Change: Names.
Change SetActionLocation(Store& st, int a, double lat, double lon, const std::string& address);

// ---------------------------------------------------------------- criteria

// The criterion's group (an id 0..LastCritCat). Refused when it would leave
// no effectively active criterion. Change: Activity.
Change SetCriterionGroup(Store& st, int k, int group);
// Decimals shown, 0..kMaxDecs. Change: Names (crit k).
Change SetDecimals(Store& st, int k, int decs);
// Currency text and the positive (0..3) and negative (0..15) patterns.
// Change: Names (crit k).
Change SetCurrency(Store& st, int k, const std::string& currSt, int currFmt, int negCurrFmt);

// Known evaluations of criterion k, in every scenario, that match no level of
// scale scaleId: what choosing that scale (or making k qualitative on it)
// would mark missing.
int CountLevelMisses(const ProblemInputs& st, int k, int scaleId);
// The scale a criterion of kind qualitative stands on: its own, or scale 1
// when it has none.
int ScaleOfKind(const ProblemInputs& st, int k);
// Scale kind of criterion k. ScaleID becomes ScaleOfKind, so that a
// criterion made numeric and qualitative again keeps its scale; made
// qualitative, its evaluations matching no level become missing in every
// scenario. Change: Criterion (crit k, every scenario).
Change SetScaleType(Store& st, int k, TScaleType type);
// Scale of a qualitative criterion: ScaleID, the unit (the scale's name) and
// the direction of every scenario (the scale's Min); evaluations matching no
// level become missing in every scenario. Change: Criterion (crit k, every
// scenario).
Change SetCriterionScale(Store& st, int k, int scaleId);

// ---------------------------------------------------------------- scenarios

// The weight of scenario s (1..Ns) as typed: a number in the format fmt, 0 or
// more. Empty, unreadable or negative text keeps the stored weight (refused).
// Change: Weights.
Change SetScenarioWeight(Store& st, int s, const std::string& text, const TLocaleEntry& fmt);
// The coalition of scenario s (0..Ns; 0 is the aggregate's own symbol), an id
// 0..LastCoalition. Change: Names.
Change SetScenarioCoalition(Store& st, int s, int coalition);

// ---------------------------------------------------------------- scales

// Scales 1..kStandardScales come with every problem and are never deleted.
inline constexpr int kStandardScales = 4;

// Appends scale NScales + 1 "escalaN" with two levels "nivel1" = 1 and
// "nivel2" = 2; refused at kMaxScales. Change: Names.
Change AddScale(Store& st);

enum class ScaleDeleteRefusal { None, NotFound, Standard, InUse };
// Why scale id may not be deleted: a standard scale, or the ScaleID of some
// criterion (whatever its kind).
ScaleDeleteRefusal CanDeleteScale(const ProblemInputs& st, int id);
// Removes scale id; scales above move down one id, and so do the criteria
// standing on them. Change: Names.
Change DeleteScale(Store& st, int id);

// The name, unit or orientation of scale id. Change: Names.
Change SetScaleName(Store& st, int id, const std::string& name);
Change SetScaleUnit(Store& st, int id, const std::string& unit);
Change SetScaleMin(Store& st, int id, bool min);

// The levels as the scales dialog holds them: a count and, for levels
// 1..kMaxLevels, the label and the value as typed.
struct ScaleLevelsInput {
  int Nlevels = 2;
  std::array<std::string, kMaxLevels + 1> Labels{}, Values{};
};
// The levels 1..Nlevels of in with their values read in the format fmt,
// over a copy of base (levels above the count keep base's). False with a
// message naming the first level whose value is not a number; out untouched.
bool ParseScaleLevels(const ScaleLevelsInput& in, const TScale& base, const TLocaleEntry& fmt,
                      TScale& out, std::string& error);
// Known evaluations of the qualitative criteria on scale id, in every
// scenario, standing at a level whose value next changes: those the user
// is asked about.
int CountMovedLevels(const ProblemInputs& st, int id, const TScale& next);
// Stores next as scale id and brings the evaluations of the qualitative
// criteria on it in line, in every scenario: one standing at a level whose
// value changed takes the new value (follow) or becomes missing; one that
// then matches no level becomes missing. Change: Cell (every criterion and
// scenario) when the levels changed, Names when only the texts did.
Change SaveScale(Store& st, int id, const TScale& next, bool follow);

}  // namespace orv
