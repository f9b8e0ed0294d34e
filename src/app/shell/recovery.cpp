#include "shell/recovery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRunnable>
#include <QSet>
#include <atomic>
#include <csignal>
#include <cerrno>
#include <unistd.h>

#include "files/file_io.h"
#include "files/problem_file.h"

namespace orv {

namespace {

std::atomic<int> g_instances{0};
// Instances of this process that are alive, by name.
QSet<QString>& LiveInstances() {
  static QSet<QString> live;
  return live;
}

void WriteCopy(const QString& base, const ProblemInputs& in, const std::string& original) {
  try {
    const std::string bytes = FormatProblemFile(in);
    WriteFileAtomically((base + ".name").toStdString(), original);
    WriteFileAtomically((base + ".qzg").toStdString(), bytes);
  } catch (const std::exception&) {
    // A copy that cannot be written is no worse than no copy: the problem
    // itself is untouched, and the next change tries again.
  }
}

}  // namespace

std::function<bool(qint64, const QString&)> RecoveryFile::OwnerAlive =
    &RecoveryFile::DefaultOwnerAlive;

bool RecoveryFile::DefaultOwnerAlive(qint64 pid, const QString& instance) {
  if (pid == static_cast<qint64>(::getpid())) return LiveInstances().contains(instance);
  if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return false;
  // A zombie answers kill() but has ended: its copy is an orphan. The state
  // follows the command name in parentheses, which may itself hold any byte.
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (stat.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
    const QByteArray line = stat.read(4096);
    const qsizetype close = line.lastIndexOf(')');
    if (close >= 0 && close + 2 < line.size() && (line[close + 2] == 'Z' || line[close + 2] == 'X'))
      return false;
  }
  // A reused process number belongs to some other program.
  const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
  return exe.isEmpty() || exe == QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

RecoveryFile::RecoveryFile(const QString& folder, Source source, QObject* parent)
    : QObject(parent), folder_(folder), source_(std::move(source)) {
  instance_ = QStringLiteral("%1-%2").arg(::getpid()).arg(++g_instances);
  base_ = QDir(folder_).filePath(QStringLiteral("recovery-") + instance_);
  LiveInstances().insert(instance_);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &RecoveryFile::WriteNow);
  pool_.setMaxThreadCount(1);  // one write at a time, in order
}

RecoveryFile::~RecoveryFile() {
  pool_.waitForDone();
  LiveInstances().remove(instance_);
}

void RecoveryFile::Changed() {
  if (!timer_.isActive()) burst_.start();
  const qint64 left = kLongestMs - burst_.elapsed();
  timer_.start(static_cast<int>(std::max<qint64>(0, std::min<qint64>(kQuietMs, left))));
}

void RecoveryFile::WriteNow() {
  timer_.stop();
  auto [inputs, original] = source_();
  QDir().mkpath(folder_);
  const long long cells = static_cast<long long>(inputs.Na) * inputs.Nc * inputs.Ns;
  if (cells <= kInlineCells) {
    pool_.waitForDone();
    WriteCopy(base_, inputs, original);
    return;
  }
  // The copy of the inputs is taken; format and write it off the UI thread.
  const QString base = base_;
  pool_.start([base, in = std::move(inputs), name = std::move(original)] {
    WriteCopy(base, in, name);
  });
}

void RecoveryFile::Discard() {
  timer_.stop();
  pool_.waitForDone();
  QFile::remove(base_ + ".qzg");
  QFile::remove(base_ + ".name");
}

QList<RecoveryFile::Orphan> RecoveryFile::FindOrphans(const QString& folder) {
  static const QRegularExpression name(QStringLiteral("^recovery-((\\d+)-\\d+)\\.qzg$"));
  QList<Orphan> found;
  const QDir dir(folder);
  for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("recovery-*.qzg")}, QDir::Files,
                                              QDir::Time)) {
    const auto m = name.match(f.fileName());
    if (!m.hasMatch() || OwnerAlive(m.captured(2).toLongLong(), m.captured(1))) continue;
    Orphan o;
    o.path = f.absoluteFilePath();
    // The side file is read without blocking and within a file name's size:
    // a FIFO or a huge file there leaves the copy without a name.
    try {
      o.original = QString::fromStdString(
          ReadWholeFile(QFile::encodeName(o.path.chopped(4) + ".name").toStdString(), {},
                        kMaxNameBytes));
    } catch (const FileError&) {
    }
    o.when = f.lastModified();
    found << o;
  }
  return found;
}

bool RecoveryFile::Adopt(const Orphan& orphan) {
  Discard();
  if (::rename(QFile::encodeName(orphan.path).constData(),
               QFile::encodeName(Path()).constData()) != 0)
    return false;
  ::rename(QFile::encodeName(orphan.path.chopped(4) + ".name").constData(),
           QFile::encodeName(base_ + ".name").constData());
  return true;
}

void RecoveryFile::Remove(const Orphan& orphan) {
  QFile::remove(orphan.path);
  QFile::remove(orphan.path.chopped(4) + ".name");
}

}  // namespace orv
