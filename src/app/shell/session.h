// What the shell knows about the problem beside the problem itself: the file
// it came from, whether it is saved, and the scenario tab the user looks at.
#pragma once

#include <string>

namespace orv {

struct Session {
  std::string CurrentFile;  // empty: not yet saved under a name
  bool IsSaved = true;
  // History version of the inputs last read or written; -1 when no state
  // of the history is saved (a new problem, a template, a recovered copy).
  long long SavedVersion = 0;
  // The scenario tab the table and the views show (0 = "Todos"): a matter of
  // the session, so undo, the file and the recovery copy never carry it.
  int CurrentTab = 0;
};

}  // namespace orv
