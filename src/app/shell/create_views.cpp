// The one place where the analysis windows are created at start-up, hidden,
// after the main window. Each view adds its line here and registers itself
// with main.Windows() (see analysis_windows.h).
#include "shell/analysis_windows.h"
#include "shell/main_form.h"

namespace orv {

void CreateAnalysisWindows(TMyMainForm& main) { (void)main; }

}  // namespace orv
