// The workbook through libxlsxwriter: texts always as strings (a name that
// starts with "=" stays text), numbers with their formats, row formats, and
// the pictures scaled over their cell ranges.
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryFile>
#include <map>

#include "files/file_io.h"
#include "files/file_texts.h"
#include "reports/report_writer.h"

namespace orv {

namespace {

// Default cell sizes in pixels: a column of width 8.43, a row of 15 points.
constexpr double kColumnPixels = 64, kRowPixels = 20;

// Creates the workbook's fixed formats once and hands them out by BookStyle. Number formats are
// made on first use and cached by their format text. All formats are added through
// workbook_add_format, so they belong to the workbook.
class Formats {
 public:
  explicit Formats(lxw_workbook* wb) : wb_(wb) {
    auto font = [&](double size, lxw_color_t colour) {
      lxw_format* f = workbook_add_format(wb_);
      format_set_font_size(f, size);
      format_set_font_color(f, colour);
      return f;
    };
    // Colours are given as 0xRRGGBB.
    title_ = font(15, 0x0000FF);
    section_ = font(12, 0xFF0000);
    item_ = font(11, 0x0000FF);
    table_ = font(10, 0x000000);
    header_ = workbook_add_format(wb_);
    format_set_bold(header_);
    format_set_bg_color(header_, 0xDDE4EE);
    flows_ = workbook_add_format(wb_);
    format_set_num_format(flows_, "0.0000");
    weight_ = workbook_add_format(wb_);
    format_set_num_format(weight_, "0.00");
  }
  lxw_format* Style(BookStyle s) const {
    switch (s) {
      case BookStyle::Title: return title_;
      case BookStyle::Section: return section_;
      case BookStyle::Item: return item_;
      case BookStyle::Table: return table_;
      case BookStyle::Header: return header_;
      case BookStyle::Flows: return flows_;
      case BookStyle::Weight: return weight_;
      // nullptr makes libxlsxwriter use its default format.
      default: return nullptr;
    }
  }
  // Each distinct format text is added to the workbook only once, however many cells use it.
  lxw_format* Number(const std::string& numFmt) {
    auto it = custom_.find(numFmt);
    if (it != custom_.end()) return it->second;
    lxw_format* f = workbook_add_format(wb_);
    format_set_num_format(f, numFmt.c_str());
    custom_[numFmt] = f;
    return f;
  }

 private:
  lxw_workbook* wb_;
  lxw_format *title_, *section_, *item_, *table_, *header_, *flows_, *weight_;
  std::map<std::string, lxw_format*> custom_;
};

// Turns any error code other than LXW_NO_ERROR into a FileError that names path and carries
// libxlsxwriter's message.
void Check(lxw_error e, const std::string& path) {
  if (e != LXW_NO_ERROR) throw FileError(ftxt::SystemError(ftxt::kCannotWrite, path, lxw_strerror(e)));
}

}  // namespace

QByteArray XlsxBytes(const ReportBook& book, const std::map<std::string, QByteArray>& jpegs,
                     const std::string& tempFolder, const ReportControl& control) {
  // The temporary file only reserves a unique name in the given folder. It is closed so
  // libxlsxwriter can write to that path, and QTemporaryFile removes it when this function
  // returns.
  QTemporaryFile tmp(QString::fromStdString(tempFolder) + QStringLiteral("/.orvanta-XXXXXX.xlsx"));
  if (!tmp.open())
    throw FileError(ftxt::SystemError(ftxt::kCannotCreate, tempFolder, tmp.errorString().toStdString()));
  const std::string path = tmp.fileName().toStdString();
  tmp.close();

  lxw_workbook* wb = workbook_new(path.c_str());
  if (!wb) throw FileError(ftxt::SystemError(ftxt::kCannotCreate, path, "libxlsxwriter"));
  Formats formats(wb);
  std::vector<lxw_worksheet*> sheets;
  // All sheets are added before any cell is written. If libxlsxwriter rejects a sheet name, the
  // workbook is closed first and then the error is thrown.
  for (const BookSheet& sh : book.Sheets) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, sh.Name.c_str());
    if (!ws) {
      workbook_close(wb);
      throw FileError(ftxt::SystemError(ftxt::kCannotWrite, path, "nombre de hoja no válido: " + sh.Name));
    }
    sheets.push_back(ws);
  }
  std::size_t done = 0, total = 0;
  for (const BookSheet& sh : book.Sheets) total += sh.Cells.size();
  lxw_error err = LXW_NO_ERROR;
  for (std::size_t i = 0; i < book.Sheets.size() && err == LXW_NO_ERROR; ++i) {
    const BookSheet& sh = book.Sheets[i];
    lxw_worksheet* ws = sheets[i];
    for (const auto& [row, style] : sh.RowStyles)
      worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), LXW_DEF_ROW_HEIGHT, formats.Style(style));
    for (const BookCell& c : sh.Cells) {
      const auto r = static_cast<lxw_row_t>(c.Row - 1);
      const auto col = static_cast<lxw_col_t>(c.Col - 1);
      // A number with its own format text gets the cached custom format; any other cell uses its
      // style.
      lxw_format* f = c.IsNumber && !c.NumFmt.empty() ? formats.Number(c.NumFmt) : formats.Style(c.Style);
      err = c.IsNumber ? worksheet_write_number(ws, r, col, c.Number, f)
                       : worksheet_write_string(ws, r, col, c.Text.c_str(), f);
      if (err == LXW_ERROR_PARAMETER_VALIDATION || err == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        err = LXW_NO_ERROR;  // an empty or over-long text leaves its cell empty
      if (err != LXW_NO_ERROR) break;
      // Every 4096 cells, a set cancel flag ends this sheet's cells, and progress moves within 40
      // to 90. For example, 4096 of 8192 cells reports 65.
      if (++done % 4096 == 0) {
        if (control.cancel && control.cancel->load()) break;
        if (control.progress) control.progress(static_cast<int>(40 + 50 * done / std::max<std::size_t>(total, 1)));
      }
    }
    for (const BookImage& im : sh.Images) {
      auto it = jpegs.find(im.File);
      // A picture with no JPEG bytes, or whose bytes do not decode, is left out without an error.
      if (it == jpegs.end()) continue;
      const QImage size = QImage::fromData(it->second);
      if (size.isNull()) continue;
      lxw_image_options opt{};
      // Scales the picture to span its columns and kImageRows rows of default size. For example, a
      // 471-pixel-wide picture over 8 columns gets 512 / 471.
      opt.x_scale = im.Columns * kColumnPixels / size.width();
      opt.y_scale = kImageRows * kRowPixels / size.height();
      err = worksheet_insert_image_buffer_opt(ws, static_cast<lxw_row_t>(im.Row - 1),
                                              static_cast<lxw_col_t>(im.Col - 1),
                                              reinterpret_cast<const unsigned char*>(it->second.constData()),
                                              static_cast<size_t>(it->second.size()), &opt);
      if (err != LXW_NO_ERROR) break;
    }
  }
  // Makes the first sheet the one shown when the file opens.
  if (!sheets.empty()) worksheet_activate(sheets.front());
  // Closing writes the file, and it runs even after a write error so the workbook is always freed.
  const lxw_error closed = workbook_close(wb);
  // A cancel is reported before any write or close error; tmp still removes the file on the way
  // out.
  if (control.cancel && control.cancel->load()) throw ReportCancelled{};
  Check(err, path);
  Check(closed, path);
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::ReadOnly))
    throw FileError(ftxt::SystemError(ftxt::kCannotRead, path, f.errorString().toStdString()));
  return f.readAll();
}

}  // namespace orv
