// Start-up of the program: fonts, folders, the system number format, the
// splash window and the main window.
#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

#include "files/number_format.h"
#include "shell/main_window.h"

namespace orv {

// The system's number format as a locale-table entry (entry 0, "Default").
TLocaleEntry SystemLocaleEntry(const QLocale& locale = QLocale::system());
// Tahoma when it can be found, else the default sans serif; 8 points.
void InstallProgramFont();
// "Kestrova" in the local application data and documents folders.
ShellFolders DefaultFolders();
// Qt's own texts (message-box buttons, file dialogs) in Spanish; false when
// the translations are not installed.
bool InstallQtTranslations();
// What the program sets on the application before any window: its name (no
// display name, which the platform would append to every title), Qt's
// Spanish texts and the font.
void SetUpApplication();
// Shows the main window made at start-up and queues the file named on the
// command line (args as QApplication::arguments()), unless a recovered copy
// was taken: that copy stays, unsaved.
void ShowMainWindow(MainWindow& form, const QStringList& args);
// The whole program; returns the exit code.
int RunOrvanta(int argc, char** argv);

}  // namespace orv
