// The edits of the action, criterion and scenario dialogs and of the scales
// dialog: what each stores, what it refuses without a trace, and that the
// recomputation its change asks for leaves every scenario up to date.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "doc/recompute.h"
#include "engine/compute.h"
#include "model/editing.h"
#include "model/properties.h"
#include "model/store.h"

namespace orv {
namespace {

// Returns a reference into the store's cell vector at FlatIndex for criterion c, action a and
// scenario s, so tests can write evaluations in place as well as read them.
TEvalCell& CellOf(Store& st, int c, int a, int s) { return st.Cells[FlatIndex(st, c, a, s)]; }

// The inputs a refused edit must leave alone, as one comparable text.
std::string Inputs(const Store& st) {
  std::ostringstream o;
  // Seventeen significant digits make every double print distinctly, so a weight or level value
  // that moved by one bit still changes the text.
  o.precision(17);
  // The counts come first, so a refused edit that resized anything shows up even if the rows
  // printed afterwards look the same.
  o << st.Na << ' ' << st.Nc << ' ' << st.Ns << ' ' << st.NScales << '\n';
  for (int a = 1; a <= st.Na; ++a) {
    const TAction& x = st.Actions[a];
    o << x.Name << '|' << x.Short << '|' << x.Desc << '|' << x.Pic << '|' << x.CatID << '|'
      << x.Active << '|' << x.Latitude << '|' << x.Longitude << '|' << x.Address << '\n';
  }
  for (int c = 1; c <= st.Nc; ++c) {
    const TCriterion& x = st.Criteria[c];
    o << x.Name << '|' << x.CatID << '|' << x.ScaleType << '|' << x.ScaleID << '|' << x.UnitCrit
      << '|' << x.Decs << '|' << x.CurrSt << x.CurrFmt << x.NegCurrFmt << '|';
    // One direction and one weight per scenario, from 1 to Ns, so a change that reached only some
    // scenarios is caught.
    for (int s = 1; s <= st.Ns; ++s) o << x.Pref[s].Min << x.Pref[s].Weight << ',';
    o << '\n';
  }
  // Starts at 0 to include the aggregate entry, whose name and weight some edits must refuse to
  // touch.
  for (int s = 0; s <= st.Ns; ++s)
    o << st.Scenarios[s].Name << '|' << st.Scenarios[s].Weight << '|' << st.Scenarios[s].CoaID
      << '\n';
  for (int i = 1; i <= st.NScales; ++i) {
    const TScale& sc = st.Scales[i];
    o << sc.Name << '|' << sc.UnitScal << '|' << sc.Min << '|' << sc.Nlevels << ':';
    // Only the visible levels 1 to Nlevels are printed, so a value kept behind a hidden level does
    // not count as an input here.
    for (int l = 1; l <= sc.Nlevels; ++l) o << sc.LevelStr[l] << '=' << sc.LevelVal[l] << ',';
    o << '\n';
  }
  // Every cell, index 0 included, by value and missing flag only; flows are left out, so a
  // recomputation on its own never changes this text.
  for (const TEvalCell& cell : st.Cells) o << cell.Value << ',' << cell.Missing << ';';
  return o.str();
}

// Every flow equal to that of a full recomputation from scratch.
::testing::AssertionResult UpToDate(const Store& st) {
  // Works on a copy, so the store under test keeps exactly what the incremental recomputation left
  // in it.
  Store ref = st;
  // Arguments -1, -1 ask for the full computation that serves as the reference.
  Compute(ref, -1, -1);
  // Cell 0 is skipped and the other flows are compared within 1e-12, so rounding differences in
  // order of summation pass.
  for (std::size_t i = 1; i < st.Cells.size(); ++i)
    if (std::abs(st.Cells[i].UniPhi - ref.Cells[i].UniPhi) > 1e-12)
      return ::testing::AssertionFailure() << "stale unicriterion flow at cell " << i;
  // Scenario index 0 is the aggregate, so a stale aggregate fails just as a stale scenario does.
  for (int a = 1; a <= st.Na; ++a)
    for (int s = 0; s <= st.Ns; ++s)
      if (std::abs(st.Phi[a][s] - ref.Phi[a][s]) > 1e-12)
        return ::testing::AssertionFailure()
               << "stale flow of action " << a << " in scenario index " << s;
  if (st.NaActive != ref.NaActive || st.NcActive != ref.NcActive)
    return ::testing::AssertionFailure() << "stale active counts";
  return ::testing::AssertionSuccess();
}

// Applies the recomputation the returned change asks for and hands the change back, so a test can
// check both its kind and the store it left.
Change Done(Store& st, Change change) {
  ComputeAfterChange(st, change);
  return change;
}

// One numeric criterion evaluated values[a - 1] in each of ns scenarios,
// computed.
Store OneCriterion(const std::vector<double>& values, int ns) {
  Store st;
  // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a failure
  // is reported and the filling goes on.
  EXPECT_TRUE(NewProblem(st, static_cast<int>(values.size()), 1, ns));
  for (int s = 1; s <= ns; ++s)
    for (int a = 1; a <= st.Na; ++a) {
      // Actions are numbered from 1 and the vector from 0, so action a takes values[a - 1].
      CellOf(st, 1, a, s).Value = values[static_cast<std::size_t>(a - 1)];
      // Cleared explicitly so that every filled cell counts as an evaluation.
      CellOf(st, 1, a, s).Missing = false;
    }
  // A full computation, so each test begins from a store that is up to date.
  Compute(st, -1, -1);
  return st;
}

// Missing flags of criterion k in scenario s, listed in action order 1 to Na, for comparison with
// a whole expected vector.
std::vector<bool> MissingOf(Store& st, int k, int s) {
  std::vector<bool> m;
  for (int a = 1; a <= st.Na; ++a) m.push_back(CellOf(st, k, a, s).Missing);
  return m;
}

// ---------------------------------------------------------------- criteria

TEST(CriterionScale, FivePointKeepsItsLevelsAndMarksTheRestMissingInEveryScenario) {
  // Seven values 0 to 6; on scale 3 the test expects 0 and 6 to fall outside its levels and 1 to 5
  // to stay.
  Store st = OneCriterion({0, 1, 2, 3, 4, 5, 6}, 3);
  st.Criteria[1].ScaleType = stQual;  // on "9-point", as a file may leave it
  st.Criteria[1].ScaleID = 4;
  // What the dialog asks about first: 0 and 6 in each of 3 scenarios.
  EXPECT_EQ(CountLevelMisses(st, 1, 3), 6);
  // Moves the criterion from scale 4 to scale 3 and recomputes at once.
  const Change c = Done(st, SetCriterionScale(st, 1, 3));
  ASSERT_TRUE(c);
  EXPECT_EQ(c.Kind, ChangeKind::Criterion);
  // -1 for the scenario, because the scale change and its missing marks concern every scenario
  // together.
  EXPECT_EQ(c.Scen, -1);
  EXPECT_EQ(st.Criteria[1].UnitCrit, "5-point");
  // Actions 1 and 7 hold 0 and 6; six misses in all is these two in each of three scenarios.
  const std::vector<bool> want = {true, false, false, false, false, false, true};
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(MissingOf(st, 1, s), want) << "scenario " << s;
    // Action 4 keeps its 3: only the flag of a value outside the levels changes, and values on a
    // level stay as they are.
    EXPECT_EQ(CellOf(st, 1, 4, s).Value, 3);
  }
  EXPECT_TRUE(UpToDate(st));
}

TEST(CriterionScale, ChoosingAScaleTakesItsDirectionInEveryScenario) {
  Store st = OneCriterion({1, 2, 3}, 2);
  st.Criteria[1].ScaleType = stQual;
  st.Criteria[1].ScaleID = 3;
  ASSERT_TRUE(Done(st, SetCriterionScale(st, 1, 2)));  // "impacto" is minimised
  EXPECT_TRUE(st.Criteria[1].Pref[1].Min);
  EXPECT_TRUE(st.Criteria[1].Pref[2].Min);
  EXPECT_EQ(st.Criteria[1].UnitCrit, "impacto");
  EXPECT_TRUE(UpToDate(st));
  // The same scale again, or a scale on a numeric criterion: nothing to do.
  const std::string same = Inputs(st);
  // Choosing the scale the criterion is already on stores nothing.
  EXPECT_FALSE(SetCriterionScale(st, 1, 2));
  // Scale 11 lies beyond any scale the problem has.
  EXPECT_FALSE(SetCriterionScale(st, 1, 11));
  // On a numeric criterion the scale is refused; the type is put back before comparing, so the
  // check covers everything else.
  st.Criteria[1].ScaleType = stNum;
  EXPECT_FALSE(SetCriterionScale(st, 1, 3));
  st.Criteria[1].ScaleType = stQual;
  EXPECT_EQ(Inputs(st), same);
}

TEST(CriterionScale, NumericAndBackKeepsTheScale) {
  Store st = OneCriterion({1, 2, 3}, 1);
  st.Criteria[1].ScaleType = stQual;
  st.Criteria[1].ScaleID = 4;
  // Switching to numeric keeps the scale id, which is what lets the later switch back to
  // qualitative find scale 4 again.
  ASSERT_TRUE(Done(st, SetScaleType(st, 1, stNum)));
  EXPECT_EQ(st.Criteria[1].ScaleID, 4);
  ASSERT_TRUE(Done(st, SetScaleType(st, 1, stCurr)));
  // A round trip through currency and back to qualitative ends on scale 4 again.
  ASSERT_TRUE(Done(st, SetScaleType(st, 1, stQual)));
  EXPECT_EQ(st.Criteria[1].ScaleID, 4);
  // Values 1, 2 and 3 all stand on levels of scale 4, so the return to qualitative marks none of
  // them missing.
  EXPECT_EQ(MissingOf(st, 1, 1), std::vector<bool>(3, false));
  // Numeric and currency change no evaluation, even those of no level.
  CellOf(st, 1, 1, 1).Value = 0.5;
  CellOf(st, 1, 1, 1).Missing = false;
  ASSERT_TRUE(Done(st, SetScaleType(st, 1, stNum)));
  EXPECT_FALSE(CellOf(st, 1, 1, 1).Missing);
  EXPECT_TRUE(UpToDate(st));
}

TEST(CriterionProperties, DecimalsAndCurrencyInRangeOnly) {
  Store st = OneCriterion({1, 2}, 1);
  const std::string before = Inputs(st);
  // Decimals outside 0 to 10 are refused, and so is the value the criterion already has, because
  // it is no change.
  EXPECT_FALSE(SetDecimals(st, 1, -1));
  EXPECT_FALSE(SetDecimals(st, 1, 11));
  EXPECT_FALSE(SetDecimals(st, 1, st.Criteria[1].Decs));
  // The positive format accepts at most 3 and the negative format at most 15, as the accepted call
  // below shows; 4 and 16 are both refused.
  EXPECT_FALSE(SetCurrency(st, 1, "$", 4, 0));
  EXPECT_FALSE(SetCurrency(st, 1, "$", 0, 16));
  // The problem has one criterion, so criterion 2 is unknown.
  EXPECT_FALSE(SetCurrency(st, 2, "$", 0, 0));
  EXPECT_EQ(Inputs(st), before);
  // Ten decimals is the top of the range; the kind is Names, a display change that needs no new
  // flows.
  EXPECT_EQ(SetDecimals(st, 1, 10).Kind, ChangeKind::Names);
  // A multi-byte currency string is stored exactly as given, together with the top negative
  // format.
  EXPECT_EQ(SetCurrency(st, 1, "\xC2\xA3", 3, 15).Crit, 1);
  EXPECT_EQ(st.Criteria[1].CurrSt, "\xC2\xA3");
  EXPECT_EQ(st.Criteria[1].NegCurrFmt, 15);
}

TEST(CriterionProperties, NameChangeReachesTheDimensions) {
  Store st = OneCriterion({1, 2}, 1);
  ASSERT_TRUE(Done(st, SetItemText(st, ItemKind::Criterion, 1, TextField::Name, "Precio")));
  // A criterion's name is copied to the name of its dimension, found through DimID.
  EXPECT_EQ(st.DimName[st.Criteria[1].DimID], "Precio");
  // Setting the name it already has is no change.
  EXPECT_FALSE(SetItemText(st, ItemKind::Criterion, 1, TextField::Name, "Precio"));
}

// ---------------------------------------------------------------- protection

TEST(LastActiveItems, CategoryAndGroupChangesThatLeaveTooFewAreRefused) {
  Store st;
  // Three actions, two criteria and two scenarios.
  ASSERT_TRUE(NewProblem(st, 3, 2, 2));
  // Makes category 1 exist and then switches it off, so that moving an item into it takes that
  // item out of play.
  st.LastActCat = 1;
  st.ActCats[1].Active = false;
  st.LastCritCat = 1;
  st.CritCats[1].Active = false;
  // With action 3 and criterion 2 off, two actions and one criterion remain effectively active.
  st.Actions[3].Active = false;
  st.Criteria[2].Active = false;
  // A full computation, so the active counts that the guards read are current.
  Compute(st, -1, -1);
  const std::string before = Inputs(st);
  // Two effectively active actions and one criterion remain: none may go.
  EXPECT_FALSE(SetActionCategory(st, 1, 1));
  EXPECT_FALSE(SetActive(st, ItemKind::Action, 2, false));
  // Putting criterion 1 in the inactive group, or switching it off, would leave no criterion at
  // all.
  EXPECT_FALSE(SetCriterionGroup(st, 1, 1));
  EXPECT_FALSE(SetActive(st, ItemKind::Criterion, 1, false));
  EXPECT_EQ(Inputs(st), before);
  // The inactive ones may go anywhere; moving action 3 to the inactive
  // category while a third one is active is fine once it is active.
  EXPECT_TRUE(Done(st, SetCriterionGroup(st, 2, 1)));
  // Action 3 comes back, which makes three active actions.
  ASSERT_TRUE(Done(st, SetActive(st, ItemKind::Action, 3, true)));
  // Now moving action 1 into the inactive category leaves two, which the guard allows.
  const Change c = Done(st, SetActionCategory(st, 1, 1));
  ASSERT_TRUE(c);
  EXPECT_EQ(c.Kind, ChangeKind::ActionActivity);
  // Actions 2 and 3 remain.
  EXPECT_EQ(st.NaActive, 2);
  EXPECT_TRUE(UpToDate(st));
  // Unknown ids.
  EXPECT_FALSE(SetActionCategory(st, 2, 2));
  EXPECT_FALSE(SetCriterionGroup(st, 1, 2));
}

TEST(LastActiveItems, ActivityChangesReachEveryScenario) {
  Store st = OneCriterion({1, 5, 2, 7}, 3);
  // Four actions with one switched off, so three remain and the guard allows it.
  ASSERT_TRUE(Done(st, SetActive(st, ItemKind::Action, 2, false)));
  EXPECT_TRUE(UpToDate(st));
  st.LastActCat = 1;
  ASSERT_TRUE(Done(st, SetActionCategory(st, 3, 1)));
  // Switches the category off directly, without any guard, and recomputes fully, so action 3 drops
  // out with its category.
  st.ActCats[1].Active = false;  // as the categories dialog would, then:
  Compute(st, -1, -1);
  // Actions 1 and 4 remain active.
  EXPECT_EQ(st.NaActive, 2);
  EXPECT_TRUE(UpToDate(st));
}

// ---------------------------------------------------------------- actions

TEST(ActionDialog, NewActionIsNamedAfterTheCountAndStandsAtHome) {
  Store st;
  LoadSampleProblem(st);
  // The sample has six actions, so the new one is action 7.
  const Change c = Done(st, AddNamedAction(st));
  ASSERT_TRUE(c);
  EXPECT_EQ(c.Kind, ChangeKind::Structure);
  const TAction& a = st.Actions[7];
  EXPECT_EQ(a.Name, "alternativa7");
  EXPECT_EQ(a.Short, "A7");
  EXPECT_EQ(a.Desc, "Esta es la alternativa alternativa7");
  EXPECT_EQ(a.Pic, "");
  // Category 0, the one every action starts in.
  EXPECT_EQ(a.CatID, 0);
  EXPECT_TRUE(a.Active);
  EXPECT_EQ(a.Latitude, HomeLocation.Latitude);
  EXPECT_EQ(a.Longitude, HomeLocation.Longitude);
  EXPECT_EQ(a.Address, HomeLocation.Label);
  // The new action is appended to the display order, at its end.
  EXPECT_EQ(st.ActOrder[7], 7);
  // It has no evaluation yet, so its cell is missing.
  EXPECT_TRUE(CellOf(st, 1, 7, 1).Missing);
  EXPECT_TRUE(UpToDate(st));
}

TEST(ActionDialog, NewActionFollowsTheSizeRule) {
  Store st;
  // Ten thousand actions on ten criteria: at this size one more action is refused.
  ASSERT_TRUE(NewProblem(st, 10000, 10, 1));
  const std::string before = Inputs(st);
  EXPECT_FALSE(AddNamedAction(st));
  EXPECT_EQ(Inputs(st), before);
}

TEST(Location, BothNumbersAreReadAndCheckedBeforeAnythingIsStored) {
  // PlainFormat reads a dot as the decimal separator; the comma format swaps the two separators.
  const TLocaleEntry dot = PlainFormat();
  TLocaleEntry comma = dot;
  comma.DecimalSep = ",";
  comma.ThousandSep = ".";
  struct Case {
    const char* lat;
    const char* lon;
    const TLocaleEntry* fmt;
    bool ok;
    const char* error;  // a part of the message
  };
  // Each row gives latitude and longitude texts, the number format, whether parsing succeeds, and
  // a piece the error message must contain.
  const Case cases[] = {
      {"50.5", "4.25", &dot, true, ""},
      {"-90", "180", &dot, true, ""},
      {"90", "-180", &dot, true, ""},
      {"50,5", "4,25", &comma, true, ""},
      {"91", "4", &dot, false, "latitud"},
      {"-90.0001", "4", &dot, false, "latitud"},
      {"10", "180.5", &dot, false, "longitud"},
      {"abc", "4", &dot, false, "'abc'"},
      {"10", "", &dot, false, "''"},
      {"50.5", "4", &comma, false, "'50.5'"},
      {"1e400", "4", &dot, false, "'1e400'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lat) + " / " + c.lon);
    Store st;
    LoadSampleProblem(st);
    const std::string before = Inputs(st);
    // Both outputs start at -1, so a failure can be seen to write neither of them.
    double lat = -1, lon = -1;
    std::string error;
    // Only parses; nothing reaches the store until SetActionLocation below.
    const bool ok = ParseLocation({c.lat, c.lon, "Gent"}, *c.fmt, lat, lon, error);
    EXPECT_EQ(ok, c.ok);
    if (!ok) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A latitude that parsed well, as in the row that fails on its longitude, must still not be
      // written out.
      EXPECT_EQ(lat, -1);
      EXPECT_EQ(Inputs(st), before);
      continue;
    }
    // Each parsed pair is stored on action 2, with the address.
    ASSERT_TRUE(SetActionLocation(st, 2, lat, lon, "Gent"));
    EXPECT_EQ(st.Actions[2].Address, "Gent");
    EXPECT_EQ(st.Actions[2].Latitude, lat);
  }
  // The store's own guard: out of range or not finite stores none of the three.
  Store st;
  LoadSampleProblem(st);
  const std::string before = Inputs(st);
  EXPECT_FALSE(SetActionLocation(st, 1, 91, 0, "x"));
  // A NaN longitude is refused although its latitude of 0 is valid.
  EXPECT_FALSE(SetActionLocation(st, 1, 0, NAN, "x"));
  // The sample has six actions, so action 7 is unknown.
  EXPECT_FALSE(SetActionLocation(st, 7, 0, 0, "x"));
  EXPECT_EQ(Inputs(st), before);
}

// ---------------------------------------------------------------- scenarios

TEST(ScenarioDialog, WeightKeepsItsValueOnEmptyBadOrNegativeText) {
  TLocaleEntry comma = PlainFormat();
  comma.DecimalSep = ",";
  comma.ThousandSep = ".";
  Store st = OneCriterion({1, 2, 3}, 2);
  st.Scenarios[2].Weight = 3;
  // Empty, blank, non-numeric, negative, a dot in a comma format, and several decimal commas: all
  // are refused and the weight stays 3.
  for (const char* text : {"", " ", "abc", "-1", "2.5", "1,2,3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(SetScenarioWeight(st, 2, text, comma));
    EXPECT_EQ(st.Scenarios[2].Weight, 3);
  }
  EXPECT_FALSE(SetScenarioWeight(st, 0, "2", comma));  // the aggregate has none
  // The aggregate keeps its weight of 1.
  EXPECT_EQ(st.Scenarios[0].Weight, 1);
  // "0,5" in the comma format reads as 0.5, and the change is of kind Weights.
  const Change c = Done(st, SetScenarioWeight(st, 2, "0,5", comma));
  ASSERT_TRUE(c);
  EXPECT_EQ(c.Kind, ChangeKind::Weights);
  EXPECT_EQ(st.Scenarios[2].Weight, 0.5);
  EXPECT_TRUE(UpToDate(st));
  EXPECT_FALSE(SetScenarioWeight(st, 2, "0,50", comma));  // the same number
}

TEST(ScenarioDialog, TheAggregateTakesADescriptionOnly) {
  Store st = OneCriterion({1, 2}, 2);
  EXPECT_FALSE(SetItemText(st, ItemKind::Scenario, 0, TextField::Name, "x"));
  EXPECT_FALSE(SetItemText(st, ItemKind::Scenario, 0, TextField::Short, "x"));
  // The aggregate's name is unchanged after both refusals.
  EXPECT_EQ(st.Scenarios[0].Name, "Todos");
  EXPECT_TRUE(SetItemText(st, ItemKind::Scenario, 0, TextField::Desc, "x"));
  EXPECT_TRUE(SetItemText(st, ItemKind::Scenario, 2, TextField::Name, "Ana"));
  // With two scenarios, scenario 3 does not exist.
  EXPECT_FALSE(SetItemText(st, ItemKind::Scenario, 3, TextField::Name, "Ana"));
  EXPECT_FALSE(SetScenarioCoalition(st, 1, 1));  // no coalition 1 yet
  // Raising LastCoalition is what makes coalition 1 exist.
  st.LastCoalition = 1;
  EXPECT_TRUE(SetScenarioCoalition(st, 1, 1));
}

// ---------------------------------------------------------------- scales

TEST(Scales, NewScalesUpToTenAndNoEleventh) {
  Store st;
  LoadSampleProblem(st);
  // The sample has four scales, so the scales added are numbered 5 to kMaxScales.
  for (int n = 5; n <= kMaxScales; ++n) {
    ASSERT_TRUE(AddScale(st));
    const TScale& sc = st.Scales[n];
    // A new scale takes "escala" and its number as its name, and the same text as its unit.
    EXPECT_EQ(sc.Name, "escala" + std::to_string(n));
    EXPECT_EQ(sc.UnitScal, sc.Name);
    EXPECT_FALSE(sc.Min);
    // It starts with two levels, level l being "nivel" l of value l.
    EXPECT_EQ(sc.Nlevels, 2);
    EXPECT_EQ(sc.LevelStr[2], "nivel2");
    EXPECT_EQ(sc.LevelVal[2], 2);
  }
  const std::string full = Inputs(st);
  // Once the scales reach kMaxScales no further scale is added, and the inputs stay as they were.
  EXPECT_FALSE(AddScale(st));
  EXPECT_EQ(Inputs(st), full);
}

TEST(Scales, DeletingMovesTheScalesAboveAndTheirCriteria) {
  Store st;
  LoadSampleProblem(st);
  // Scales 5 to 8 are added, so the problem has eight.
  for (int n = 5; n <= 8; ++n) ASSERT_TRUE(AddScale(st));
  st.Criteria[2].ScaleID = 7;  // numeric, still on scale 7
  st.Criteria[3].ScaleID = 8;
  // Scale 3 comes with the sample and is refused as Standard, scale 7 is in use, and scale 9 does
  // not exist.
  EXPECT_EQ(CanDeleteScale(st, 3), ScaleDeleteRefusal::Standard);
  // Criterion 2 is numeric, but its stored ScaleID still counts as a use.
  EXPECT_EQ(CanDeleteScale(st, 7), ScaleDeleteRefusal::InUse);
  EXPECT_EQ(CanDeleteScale(st, 9), ScaleDeleteRefusal::NotFound);
  const std::string before = Inputs(st);
  // Both refusals leave the inputs unchanged.
  EXPECT_FALSE(DeleteScale(st, 4));
  EXPECT_FALSE(DeleteScale(st, 7));
  EXPECT_EQ(Inputs(st), before);

  // Scale 6 is one of the added scales and no criterion uses it.
  ASSERT_TRUE(DeleteScale(st, 6));
  EXPECT_EQ(st.NScales, 7);
  // Each scale above 6 moves down by one, and each criterion on such a scale follows it: 7 becomes
  // 6 and 8 becomes 7.
  EXPECT_EQ(st.Criteria[2].ScaleID, 6);
  EXPECT_EQ(st.Scales[6].Name, "escala7");
  EXPECT_EQ(st.Criteria[3].ScaleID, 7);
  EXPECT_EQ(st.Scales[7].Name, "escala8");
  // Criterion 4 stands on scale 3, below the deleted one, and keeps its id.
  EXPECT_EQ(st.Criteria[4].ScaleID, 3);
}

// Builds the dialog's input from a scale with n levels shown, filling every slot up to kMaxLevels,
// the hidden ones included, with default stream formatting for the values.
ScaleLevelsInput LevelsOf(const TScale& sc, int n) {
  ScaleLevelsInput in;
  in.Nlevels = n;
  for (int l = 1; l <= kMaxLevels; ++l) {
    in.Labels[l] = sc.LevelStr[l];
    std::ostringstream o;
    o << sc.LevelVal[l];
    in.Values[l] = o.str();
  }
  return in;
}

TEST(Scales, ALevelThatIsNotANumberIsNamedAndNothingIsRead) {
  Store st;
  LoadSampleProblem(st);
  // Scale 3 with all five of its levels shown.
  ScaleLevelsInput in = LevelsOf(st.Scales[3], 5);
  in.Labels[2] = "regular";
  in.Values[4] = "abc";
  // out starts as a copy of scale 1, so its name shows whether a failed parse wrote anything.
  TScale out = st.Scales[1];
  std::string error;
  EXPECT_FALSE(ParseScaleLevels(in, st.Scales[3], PlainFormat(), out, error));
  EXPECT_NE(error.find("Nivel 4"), std::string::npos) << error;
  EXPECT_NE(error.find("'abc'"), std::string::npos) << error;
  // Still scale 1's name: the failure on level 4 stopped before anything was written.
  EXPECT_EQ(out.Name, "s/n");
  // Now level 4 lies beyond Nlevels, so its bad text is never parsed.
  in.Nlevels = 3;  // level 4 hidden: not read
  ASSERT_TRUE(ParseScaleLevels(in, st.Scales[3], PlainFormat(), out, error));
  EXPECT_EQ(out.Nlevels, 3);
  EXPECT_EQ(out.LevelStr[2], "regular");
  // Level 4 takes its value 4 from scale 3, the scale being edited, not from the text.
  EXPECT_EQ(out.LevelVal[4], 4);  // the hidden level keeps its value
}

// The sample's two qualitative criteria stand on "5-point" (scale 3).
TEST(Scales, ChangedLevelValuesFollowOrBecomeMissingEverywhere) {
  // Both answers to the dialog's question, whether evaluations follow the moved value or become
  // missing.
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "Yes" : "No");
    Store st;
    LoadSampleProblem(st);
    // Adds a second scenario, so the change has to reach two scenarios.
    ASSERT_TRUE(Done(st, AddScenario(st, true, 1)));
    TScale next = st.Scales[3];
    next.LevelVal[5] = 10;  // "muy bueno" 5 -> 10
    // Habitability 4, 4, 3, 5, 2, 1 and Comfort 3, 5, 3, 4, 1, 2 in two
    // scenarios: one 5 each, per scenario.
    EXPECT_EQ(CountMovedLevels(st, 3, next), 4);
    const Change c = Done(st, SaveScale(st, 3, next, follow));
    ASSERT_TRUE(c);
    // Kind Cell with Crit -1: evaluations changed in more than one criterion.
    EXPECT_EQ(c.Kind, ChangeKind::Cell);
    EXPECT_EQ(c.Crit, -1);
    for (int s = 1; s <= 2; ++s) {
      // Criterion 4 gives action 4 a 5 and criterion 5 gives action 2 a 5; these are the cells
      // that move or become missing.
      EXPECT_EQ(CellOf(st, 4, 4, s).Missing, !follow);
      EXPECT_EQ(CellOf(st, 5, 2, s).Missing, !follow);
      if (follow) {
        EXPECT_EQ(CellOf(st, 4, 4, s).Value, 10);
      }
      // Action 1 rated 4, a level whose value did not change, so it stays a valid evaluation.
      EXPECT_EQ(CellOf(st, 4, 1, s).Value, 4);
      EXPECT_FALSE(CellOf(st, 4, 1, s).Missing);
    }
    EXPECT_TRUE(UpToDate(st));
  }
}

TEST(Scales, FewerLevelsLeaveTheirEvaluationsMissing) {
  Store st;
  LoadSampleProblem(st);
  TScale next = st.Scales[3];
  // Drops levels 4 and 5; these are not counted as moved values, so there is nothing to ask.
  next.Nlevels = 3;
  EXPECT_EQ(CountMovedLevels(st, 3, next), 0);  // nothing to ask
  ASSERT_TRUE(Done(st, SaveScale(st, 3, next, true)));
  // Habitability 4, 4, 3, 5, 2, 1.
  EXPECT_EQ(MissingOf(st, 4, 1), (std::vector<bool>{true, true, false, true, false, false}));
  EXPECT_TRUE(UpToDate(st));
}

TEST(Scales, TextsOnlyComputeNothingAndTheSameScaleIsNoChange) {
  Store st;
  LoadSampleProblem(st);
  TScale next = st.Scales[3];
  // An identical scale is no change.
  EXPECT_FALSE(SaveScale(st, 3, next, true));
  next.LevelStr[1] = "pésimo";
  next.Name = "cinco";
  // A new level label and a new name change only text, so the kind is Names and no flows are
  // recomputed.
  EXPECT_EQ(SaveScale(st, 3, next, true).Kind, ChangeKind::Names);
  EXPECT_EQ(st.Scales[3].LevelStr[1], "pésimo");
  // Eleven levels exceeds what a scale may hold, so this save is refused.
  next.Nlevels = 11;
  EXPECT_FALSE(SaveScale(st, 3, next, true));
  // Changing the scale's direction is also of kind Names; setting the same direction again is no
  // change.
  EXPECT_EQ(SetScaleMin(st, 3, true).Kind, ChangeKind::Names);
  EXPECT_FALSE(SetScaleMin(st, 3, true));
  // There is no scale 11.
  EXPECT_FALSE(SetScaleName(st, 11, "x"));
}

}  // namespace
}  // namespace orv
