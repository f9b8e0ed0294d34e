// Default contents shared by a new problem, the sample problem and reading a
// file (which sets them before its optional sections may override them).
#pragma once

#include "model/store.h"

namespace orv {

// The four built-in qualitative scales ("s/n", "impacto", "5-point", "9-point").
void SetBuiltInScales(Store& st);
// The built-in entries 0 of coalitions, action categories, clusters and
// criteria groups, each the only entry of its table.
void SetBuiltInGroupings(Store& st);
// Constraints 1 "Mínimo" (>= 1) and 2 "Máximo" (<= NaActive), every
// coefficient of actions 1..Na equal to 1; NConstraints = NConstraints2 = 2.
void SetCardinalityConstraints(Store& st);
// The five presets with the given name and weight 1 for criteria 1..Nc.
void SetEqualPresets(Store& st, const char* name);
// LastClass = 0 and class 0 named as given; sort settings to their defaults.
void SetDefaultClass(Store& st, const char* name, const char* shortName);

}  // namespace orv
