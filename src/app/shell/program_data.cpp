/*
 * Finds the data folder installed beside the program, lists its example problems and copies them
 * to a folder of the user's. ExampleFiles feeds CopyExamples, which writes each copy under a
 * temporary name before renaming it, skips files already there and keeps going after a failure.
 */
#include "shell/program_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace orv {

QString ProgramDataFolder() {
  const QDir bin(QCoreApplication::applicationDirPath());
  // The first existing directory wins: one level up suits <prefix>/bin, two levels up suits
  // build/src/app.
  for (const char* relative : {"../share/orvanta", "../../share/orvanta"}) {
    const QString path = QDir::cleanPath(bin.filePath(QString::fromLatin1(relative)));
    if (QFileInfo(path).isDir()) return path;
  }
  return {};
}

QStringList ExampleFiles(const QString& dataFolder) {
  // An empty folder gives no examples, so CopyExamples then only makes the target.
  if (dataFolder.isEmpty()) return {};
  const QDir dir(QDir(dataFolder).filePath(QStringLiteral("examples")));
  QStringList files;
  for (const QFileInfo& f :
       dir.entryInfoList({QStringLiteral("*.qzg")}, QDir::Files | QDir::Readable, QDir::Name))
    files << f.absoluteFilePath();
  return files;
}

// Only the last extension goes: "a.b.qzg" becomes "a.b".
QString ExampleCaption(const QString& file) { return QFileInfo(file).completeBaseName(); }

bool CopyExamples(const QString& dataFolder, const QString& target) {
  if (!QDir().mkpath(target)) return false;
  bool ok = true;
  for (const QString& from : ExampleFiles(dataFolder)) {
    const QString to = QDir(target).filePath(QFileInfo(from).fileName());
    if (QFileInfo::exists(to)) continue;
    // Written under a temporary name first: a half copy never passes for one.
    const QString part = to + QStringLiteral(".part");
    // QFile::copy does not overwrite, so a leftover part file from an earlier failed run would
    // block the copy.
    QFile::remove(part);
    if (!QFile::copy(from, part)) {
      ok = false;
      continue;
    }
    // The installed files are read-only; the user's copy is not.
    QFile::setPermissions(part, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    if (!QFile::rename(part, to)) {
      QFile::remove(part);
      ok = false;
    }
  }
  // False if any single copy failed, though the remaining examples were still tried.
  return ok;
}

}  // namespace orv
