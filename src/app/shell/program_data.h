// The data installed beside the program (share/orvanta): the help page and
// the worked examples. The folder is found from the program's own place, so
// an installed tree (<prefix>/bin, <prefix>/share/orvanta) and the build
// folder (build/src/app, build/share/orvanta) both work.
#pragma once

#include <QString>
#include <QStringList>

namespace orv {

// share/orvanta beside the running program; empty when there is none.
QString ProgramDataFolder();

// The example problems of a data folder (examples/*.qzg), by file name.
QStringList ExampleFiles(const QString& dataFolder);
// An example's menu caption: its file name without the extension.
QString ExampleCaption(const QString& file);

// Copies the examples that are not yet in target (made when missing); a
// copy already there, perhaps changed by the user, is kept. The copies can
// be written. False when target cannot be made or a copy fails.
bool CopyExamples(const QString& dataFolder, const QString& target);

}  // namespace orv
