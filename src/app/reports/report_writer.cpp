/*
 * Maps report file names to formats and picture folders, and writes a report job. Each picture is
 * encoded to JPEG and staged under a temporary name in the pictures folder. Then the page,
 * workbook or PDF is built and staged beside its target. Only after every file is staged, and no
 * cancel has been seen, are the temporary files renamed into place. StagedFiles' destructor
 * removes whatever was not renamed, plus a pictures folder it created if that folder is left
 * empty.
 */
#include "reports/report_writer.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/promv.h"
#include "files/file_io.h"
#include "files/file_texts.h"
#include "reports/html_report.h"

namespace orv {

std::optional<ReportFormat> ReportFormatOf(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  if (suffix == QLatin1String("html")) return ReportFormat::Html;
  if (suffix == QLatin1String("pdf")) return ReportFormat::Pdf;
  if (suffix == QLatin1String("xlsx") || suffix == QLatin1String("xls")) return ReportFormat::Xlsx;
  return std::nullopt;
}

std::string ReportPathFor(const std::string& path, ReportFormat format) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  // "r.XLS" becomes "r.XLSx": the name's own letters stay and only the x is added.
  if (suffix == QLatin1String("xls")) return path + "x";
  // A known extension wins over format: "r.pdf" stays a PDF name even for Html, while "r.txt" with
  // Html becomes "r.txt.html".
  if (ReportFormatOf(path)) return path;
  switch (format) {
    case ReportFormat::Pdf: return path + ".pdf";
    case ReportFormat::Xlsx: return path + ".xlsx";
    default: return path + ".html";
  }
}

std::string ImagesFolderOf(const std::string& reportPath) {
  const QFileInfo info(QString::fromStdString(reportPath));
  // completeBaseName drops only the last suffix, so "/d/r.v2.html" gives "/d/r.v2_Images/". The
  // trailing slash lets WriteReport append picture names directly.
  return (info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral("_Images/"))
      .toStdString();
}

QByteArray JpegBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 80);
  return bytes;
}

namespace {

// Files written under temporary names and renamed into place together.
class StagedFiles {
 public:
  ~StagedFiles() {
    for (const Staged& s : staged_) QFile::remove(s.temp);
    if (!createdFolder_.isEmpty()) QDir().rmdir(createdFolder_);  // only when left empty
  }
  void Folder(const QString& folder) {
    if (QDir(folder).exists()) return;
    if (!QDir().mkpath(folder))
      throw FileError(ftxt::SystemError(ftxt::kCannotCreate, folder.toStdString(), std::strerror(errno)));
    // Only a folder this call created is remembered, so a folder that already existed is never
    // removed.
    createdFolder_ = folder;
  }
  void Stage(const QString& target, const QByteArray& bytes) {
    const QFileInfo info(target);
    if (info.exists() && !info.isFile())
      throw FileError(ftxt::NotAFile(target.toStdString(), "una carpeta"));
    const QString temp = info.absolutePath() + QLatin1Char('/') +
                         QString::fromStdString(TempPrefixFor(info.fileName().toStdString())) +
                         QStringLiteral("report");
    QFile f(temp);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw FileError(ftxt::SystemError(ftxt::kCannotCreate, target.toStdString(), f.errorString().toStdString()));
    // Recorded before writing, so a failed write still has its temporary file removed by the
    // destructor.
    staged_.push_back({temp, target});
    if (f.write(bytes) != bytes.size() || !f.flush())
      throw FileError(ftxt::SystemError(ftxt::kCannotWrite, target.toStdString(), f.errorString().toStdString()));
    f.close();
  }
  void Commit() {
    for (const Staged& s : staged_)
      if (std::rename(QFile::encodeName(s.temp).constData(), QFile::encodeName(s.target).constData()) != 0)
        throw FileError(ftxt::SystemError(ftxt::kCannotWrite, s.target.toStdString(), std::strerror(errno)));
    // Cleared so the destructor has nothing left to undo once every rename has succeeded.
    staged_.clear();
    createdFolder_.clear();
  }

 private:
  struct Staged {
    QString temp, target;
  };
  std::vector<Staged> staged_;
  QString createdFolder_;
};

void CheckCancel(const ReportControl& c) {
  if (c.cancel && c.cancel->load()) throw ReportCancelled{};
}

}  // namespace

void WriteReport(ReportJob& job, const ReportControl& control) {
  auto progress = [&](int p) {
    if (control.progress) control.progress(p);
  };
  ReportRequest& r = job.Request;
  // Filled in on the job's request, which the writers below receive.
  r.ImagesFolder = ImagesFolderOf(job.Path);
  r.ImagesName = QFileInfo(QString::fromStdString(job.Path)).completeBaseName().toStdString() + "_Images";
  // PROMETHEE V's selection of the report's scenario, sought when stale.
  const int s = r.Scenario;
  // Only for HTML with section 6 selected. The solve runs on the job's copy of the store and
  // listens to the same cancel flag.
  if (job.Format == ReportFormat::Html && r.Sections.On(6) &&
      (job.St.PromVDirty || job.St.PromVScen != s)) {
    SelOptions sel;
    sel.cancel = control.cancel;
    SolveAndStoreSelection(job.St, s, sel);
    CheckCancel(control);
  }
  StagedFiles files;
  const QString folder = QString::fromStdString(r.ImagesFolder);
  std::map<std::string, QByteArray> jpegs;
  int n = 0;
  for (const auto& [name, image] : job.Images) {
    CheckCancel(control);
    // The folder is made at the first picture, so a job without pictures creates none.
    if (n == 0) files.Folder(folder);
    // Kept by name because the workbook writer takes these JPEG bytes; the PDF writer gets the
    // images themselves.
    jpegs[name] = JpegBytes(image);
    files.Stage(folder + QString::fromStdString(name), jpegs[name]);
    // n is at least 1 here, so the size is nonzero. With 3 pictures, progress reports 10, 20 and
    // 30.
    progress(30 * ++n / static_cast<int>(job.Images.size()));
  }
  const QString target = QString::fromStdString(job.Path);
  switch (job.Format) {
    case ReportFormat::Html:
      files.Stage(target, QByteArray::fromStdString(GenerateHTML(job.St, r)));
      break;
    case ReportFormat::Xlsx: {
      const ReportBook book = BuildReportBook(job.St, r);
      CheckCancel(control);
      files.Stage(target, XlsxBytes(book, jpegs, QFileInfo(target).absolutePath().toStdString(), control));
      break;
    }
    case ReportFormat::Pdf: {
      const ReportBook book = BuildReportBook(job.St, r);
      CheckCancel(control);
      files.Stage(target, PdfBytes(book, job.Images, r.Fmt, control));
      break;
    }
  }
  // Last chance to stop: once Commit starts renaming, a cancel no longer prevents the write.
  CheckCancel(control);
  files.Commit();
  progress(100);
}

}  // namespace orv
