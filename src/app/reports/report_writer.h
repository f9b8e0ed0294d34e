// Writing a report: the page, workbook or PDF and its pictures, all under
// temporary names in their folders and put in place only when every file is
// written, so that an error or a cancel leaves the earlier files as they were.
// Runs on any thread: it reads a copy of the store and images already drawn.
#pragma once

#include <QByteArray>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

#include "model/store.h"
#include "reports/report_book.h"
#include "reports/report_content.h"
#include "reports/report_pictures.h"

namespace orv {

enum class ReportFormat { Html, Pdf, Xlsx };

// The format of a report file by its extension in any letter case (".xls"
// gives Xlsx; the caller renames it); none for any other.
std::optional<ReportFormat> ReportFormatOf(const std::string& path);
// The file name with ".xls" made ".xlsx", and the format's extension added
// when the name has none of the three.
std::string ReportPathFor(const std::string& path, ReportFormat format);
// "NAME_Images", beside the report.
std::string ImagesFolderOf(const std::string& reportPath);

struct ReportJob {
  Store St;  // a copy: the window goes on meanwhile
  ReportRequest Request;
  ReportImages Images;
  ReportFormat Format = ReportFormat::Html;
  std::string Path;  // the report file
};

struct ReportControl {
  const std::atomic<bool>* cancel = nullptr;
  std::function<void(int percent)> progress;
};

// Thrown when the cancel flag stopped the writing; nothing was put in place.
struct ReportCancelled {};

// Writes everything; a FileError with the writer's message on failure.
void WriteReport(ReportJob& job, const ReportControl& control = {});

// The writers, for the tests and benchmarks; each returns the file's bytes.
QByteArray XlsxBytes(const ReportBook& book, const std::map<std::string, QByteArray>& jpegs,
                     const std::string& tempFolder, const ReportControl& control = {});
QByteArray PdfBytes(const ReportBook& book, const ReportImages& images, const TLocaleEntry& fmt,
                    const ReportControl& control = {});
// A picture as the report saves it: JPEG of quality 80.
QByteArray JpegBytes(const QImage& image);

}  // namespace orv
