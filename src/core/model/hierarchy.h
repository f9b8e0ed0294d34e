// The hierarchy assistant's edit besides a criterion's group (properties.h):
// the cluster a criteria group belongs to.
#pragma once

#include "model/change.h"
#include "model/store.h"

namespace orv {

// Group g (0..LastCritCat) into cluster k (0..LastCluster). Refused when it
// would leave no effectively active criterion. Change: Activity.
Change MoveGroupToCluster(Store& st, int g, int k);

}  // namespace orv
