// The workbook laid out on A4 pages: sheet 1, then each scenario sheet on a
// new page (the empty "Todos" sheet gives none). Table rows are drawn one by
// one in columns sized to their contents, with the table's header rows again
// at the top of every page it continues on; pictures at page width.
#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cstdlib>

#include "files/file_io.h"
#include "reports/report_writer.h"

namespace orv {

namespace {

// Applied on all four sides of the A4 page; with A4 at about 595 pt wide, 36 pt each way leaves
// about 523 pt for the columns.
constexpr double kMargin = 36;          // points
// No column grows past kMaxColumn however long its text, and a newly seen column starts at
// kMinColumn.
constexpr double kMaxColumn = 170;      // widest column, points
constexpr double kMinColumn = 22;
constexpr double kPad = 3;

// Banner rows hold one heading drawn across the page; header rows are drawn bold on a tinted fill.
bool Banner(BookStyle s) { return s == BookStyle::Title || s == BookStyle::Section || s == BookStyle::Item; }
bool HeaderStyle(BookStyle s) { return s == BookStyle::Table || s == BookStyle::Header; }

// Flows and weights have fixed decimals; otherwise the cell's number format decides. An empty
// format gives the general form, a trailing '%' gives the number times 100 with one decimal plus
// "%", and any other format takes as decimals the characters after its first '.'. For example,
// "0.000" gives 3 decimals and "0" none, and 0.125 under "0%" gives 12.5 in the locale's
// separator, followed by "%".
std::string NumberText(const BookCell& c, const TLocaleEntry& fmt) {
  if (c.Style == BookStyle::Flows) return FormatFixed(c.Number, 4, fmt);
  if (c.Style == BookStyle::Weight) return FormatFixed(c.Number, 2, fmt);
  const std::string& f = c.NumFmt;
  if (f.empty()) return FormatG(c.Number, fmt);
  if (f.back() == '%') return FormatFixed(c.Number * 100, 1, fmt) + "%";
  const std::size_t dot = f.find('.');
  return FormatFixed(c.Number, dot == std::string::npos ? 0 : static_cast<int>(f.size() - dot - 1), fmt);
}

class PdfLayout {
 public:
  PdfLayout(QPdfWriter& writer, const ReportImages& images, const TLocaleEntry& fmt, const ReportControl& control)
      : writer_(writer), images_(images), fmt_(fmt), control_(control), p_(&writer) {
    // The paint rectangle is the page inside the margins, in points; drawing uses the same units
    // because the writer is set to 72 dpi before the layout is made.
    const QRectF page = writer.pageLayout().paintRect(QPageLayout::Point);
    width_ = page.width();
    height_ = page.height();
    body_ = QFont(QStringLiteral("DejaVu Sans"));
    body_.setPointSizeF(7.5);
    bold_ = body_;
    bold_.setBold(true);
    // Every table row has this one height: the body font's line height plus 2 points.
    rowHeight_ = QFontMetricsF(body_, &writer_).height() + 2;
  }

  void Sheet(const BookSheet& sh, bool first) {
    if (!first) NewPage();
    y_ = 0;
    std::vector<const BookCell*> cells;
    cells.reserve(sh.Cells.size());
    for (const BookCell& c : sh.Cells) cells.push_back(&c);
    // Cells are drawn row by row, left to right; the stable sort keeps cells that share a place in
    // the sheet's own order.
    std::stable_sort(cells.begin(), cells.end(), [](const BookCell* a, const BookCell* b) {
      return a->Row != b->Row ? a->Row < b->Row : a->Col < b->Col;
    });
    // Indexed by row number, so the size leaves room for LastRow itself; styles for rows beyond it
    // are dropped.
    std::vector<BookStyle> rowStyle(static_cast<std::size_t>(sh.LastRow() + 2), BookStyle::None);
    for (const auto& [r, s] : sh.RowStyles)
      if (r < static_cast<int>(rowStyle.size())) rowStyle[static_cast<std::size_t>(r)] = s;
    // Texts must run before Columns, which measures the prepared texts.
    Texts(sh);
    Columns(cells, rowStyle);

    std::vector<const BookImage*> images;
    for (const BookImage& im : sh.Images) images.push_back(&im);
    std::size_t k = 0, img = 0;
    std::vector<std::size_t> header;  // the current table's header rows (cell ranges)
    std::vector<std::pair<std::size_t, std::size_t>> headerRanges;
    bool inBody = false;
    const int last = sh.LastRow();
    for (int r = 1; r <= last; ++r) {
      // Images are taken in the sheet's order, each when the loop reaches its row; the rows a
      // picture covers are skipped, and any collected table header is dropped.
      if (img < images.size() && images[img]->Row == r) {
        Picture(*images[img]);
        r += kImageRows - 1;
        ++img;
        headerRanges.clear();
        inBody = false;
        continue;
      }
      const std::size_t begin = k;
      while (k < cells.size() && cells[k]->Row == r) ++k;
      const BookStyle style = rowStyle[static_cast<std::size_t>(r)];
      // An empty or banner row ends the table. A run of header rows collects into the table's
      // header set, and the first header row after body rows starts a new set.
      if (begin == k || Banner(style)) {
        headerRanges.clear();
        inBody = false;
      } else if (HeaderStyle(style)) {
        if (inBody) headerRanges.clear();
        inBody = false;
        headerRanges.push_back({begin, k});
      } else {
        inBody = true;
      }
      // Banner rows are 24, 20 or 17 points high for title, section and item.
      double h = Banner(style) ? BannerHeight(style) : rowHeight_;
      // A picture's label and path stay on the picture's page.
      if (Banner(style) && img < images.size() && images[img]->Row - r <= 3)
        h += 2 * rowHeight_ + PictureHeight(*images[img]);
      // A row that would pass the page bottom starts a new page; inside a table body, the header
      // rows are drawn again first.
      if (y_ + h > height_) {
        NewPage();
        if (inBody)
          for (const auto& [b, e] : headerRanges) Row(cells, b, e, BookStyle::Table);
      }
      // An empty row still takes one row's height as vertical space.
      if (begin == k) {
        y_ += rowHeight_;
        continue;
      }
      if (Banner(style))
        BannerRow(*cells[begin], style);
      else
        Row(cells, begin, k, style);
      // Every 256th row checks for cancellation, which throws out of the layout, and reports
      // progress between 40 and 95. For example, row 256 of 1024 reports 40 + 14080 / 1024 = 53
      // with integer division.
      if ((r & 255) == 0) {
        if (control_.cancel && control_.cancel->load()) throw ReportCancelled{};
        if (control_.progress) control_.progress(40 + 55 * r / last);
      }
    }
  }

  void End() { p_.end(); }

 private:
  void NewPage() {
    writer_.newPage();
    y_ = 0;
  }

  static QFont Sized(QFont f, double pt, bool bold) {
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
  }
  double BannerHeight(BookStyle s) const {
    return s == BookStyle::Title ? 24 : s == BookStyle::Section ? 20 : 17;
  }
  void BannerRow(const BookCell& c, BookStyle style) {
    // Title 15 pt, section 12 pt, item 11 pt; sections are red and the others blue. Only the row's
    // first cell is drawn, on one line across the full width.
    const double pt = style == BookStyle::Title ? 15 : style == BookStyle::Section ? 12 : 11;
    p_.setFont(Sized(body_, pt, false));
    p_.setPen(style == BookStyle::Section ? QColor(0xFF, 0, 0) : QColor(0, 0, 0xFF));
    const double h = BannerHeight(style);
    p_.drawText(QRectF(0, y_, width_, h), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                texts_[Index(c)]);
    y_ += h;
  }

  // The position of c in the sheet's cell array; valid only for cells of the sheet last given to
  // Texts.
  std::size_t Index(const BookCell& c) const { return static_cast<std::size_t>(&c - base_); }

  void Texts(const BookSheet& sh) {
    base_ = sh.Cells.data();
    texts_.assign(sh.Cells.size(), QString());
    for (const BookCell& c : sh.Cells) {
      QString t = c.IsNumber ? QString::fromStdString(NumberText(c, fmt_)) : QString::fromStdString(c.Text);
      // Line breaks become spaces because every cell is drawn on a single line.
      t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
      texts_[Index(c)] = std::move(t);
    }
  }

  void Columns(const std::vector<const BookCell*>& cells, const std::vector<BookStyle>& rowStyle) {
    const QFontMetricsF fm(bold_, &writer_);
    // Columns are numbered from 1: slot 0 stays 0 wide, and a newly seen column starts at
    // kMinColumn.
    widths_.assign(1, 0);
    for (const BookCell* c : cells) {
      if (Banner(rowStyle[static_cast<std::size_t>(c->Row)]) || Banner(c->Style)) continue;
      if (static_cast<int>(widths_.size()) <= c->Col) widths_.resize(static_cast<std::size_t>(c->Col) + 1, kMinColumn);
      double& w = widths_[static_cast<std::size_t>(c->Col)];
      // Measuring every cell of a long table costs more than its drawing:
      // a column's width only grows, so texts no longer than the widest so
      // far are skipped.
      const QString& t = texts_[Index(*c)];
      // With w = 100, a 12-character text estimates to 12 × 7 + 6 = 90 and is skipped, while a
      // 14-character one (104) is measured.
      if (t.size() * 7.0 + 2 * kPad <= w) continue;
      w = std::min(kMaxColumn, std::max(w, fm.horizontalAdvance(t) + 2 * kPad));
    }
    double total = 0;
    for (double w : widths_) total += w;
    // When the columns together exceed the page width, all of them shrink by one factor and the
    // font with them, though not below 5 pt. For example, 1000 pt of columns on a 523 pt page
    // gives a factor of 0.523 and 5 pt type rather than 3.9 pt.
    const double scale = total > width_ ? width_ / total : 1.0;
    left_.assign(widths_.size() + 1, 0);
    for (std::size_t i = 1; i < widths_.size(); ++i) {
      widths_[i] *= scale;
      // left_[i] is the left edge of column i, and left_[1] is 0.
      left_[i + 1] = left_[i] + widths_[i];
    }
    font_ = scale < 1 ? Sized(body_, std::max(5.0, 7.5 * scale), false) : body_;
    boldFont_ = font_;
    boldFont_.setBold(true);
  }

  void Row(const std::vector<const BookCell*>& cells, std::size_t b, std::size_t e, BookStyle style) {
    const bool header = HeaderStyle(style);
    for (std::size_t i = b; i < e; ++i) {
      const BookCell& c = *cells[i];
      const auto col = static_cast<std::size_t>(c.Col);
      // A column that was never measured, such as one used only in banner rows, has no width, so
      // its cell is not drawn.
      if (col >= widths_.size()) continue;
      const QRectF box(left_[col], y_, widths_[col], rowHeight_);
      // A header row or header cell is drawn bold on a tinted fill; numbers align right and text
      // left.
      const bool bold = header || c.Style == BookStyle::Header;
      if (bold) p_.fillRect(box, QColor(0xEE, 0xE4, 0xDD));
      p_.setFont(bold ? boldFont_ : font_);
      p_.setPen(Qt::black);
      const QString& t = texts_[Index(c)];
      p_.drawText(box.adjusted(kPad, 0, -kPad, 0),
                  (c.IsNumber ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine, t);
    }
    y_ += rowHeight_;
  }

  QSizeF PictureSize(const BookImage& im) const {
    auto it = images_.find(im.File);
    // A missing or null image has zero size, so it adds no height and Picture draws nothing.
    if (it == images_.end() || it->second.isNull()) return {};
    const QImage& image = it->second;
    // The picture takes the page width with its aspect ratio kept, unless it would then be taller
    // than the page less three rows. For example, a 1000 × 500 image becomes 523 × 261.5 pt.
    double w = width_, h = width_ * image.height() / image.width();
    if (h > height_ - 3 * rowHeight_) {
      h = height_ - 3 * rowHeight_;
      w = h * image.width() / image.height();
    }
    return {w, h};
  }
  double PictureHeight(const BookImage& im) const { return PictureSize(im).height(); }

  void Picture(const BookImage& im) {
    auto it = images_.find(im.File);
    if (it == images_.end() || it->second.isNull()) return;
    const QImage& image = it->second;
    const QSizeF size = PictureSize(im);
    const double w = size.width(), h = size.height();
    // A picture that doesn't fit below the current position starts a new page, and one row of
    // space follows it.
    if (y_ + h > height_) NewPage();
    p_.drawImage(QRectF(0, y_, w, h), image);
    y_ += h + rowHeight_;
  }

  QPdfWriter& writer_;
  const ReportImages& images_;
  const TLocaleEntry& fmt_;
  const ReportControl& control_;
  QPainter p_;
  QFont body_, bold_, font_, boldFont_;
  double width_ = 0, height_ = 0, y_ = 0, rowHeight_ = 10;
  std::vector<double> widths_, left_;
  std::vector<QString> texts_;
  const BookCell* base_ = nullptr;
};

}  // namespace

QByteArray PdfBytes(const ReportBook& book, const ReportImages& images, const TLocaleEntry& fmt,
                    const ReportControl& control) {
  // The painter is ended and the writer goes out of scope inside the inner block, before the bytes
  // are returned.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Point));
    writer.setResolution(72);
    // The PDF's title is the text of the first sheet's first cell, or empty when there is none.
    writer.setTitle(book.Sheets.empty() || book.Sheets[0].Cells.empty()
                        ? QString()
                        : QString::fromStdString(book.Sheets[0].Cells[0].Text));
    writer.setCreator(QStringLiteral("Orvanta"));
    PdfLayout layout(writer, images, fmt, control);
    // first keeps the first drawn sheet from starting with a new page.
    bool first = true;
    for (std::size_t i = 0; i < book.Sheets.size(); ++i) {
      if (i == 1) continue;  // "Todos" is empty
      layout.Sheet(book.Sheets[i], first);
      first = false;
      // Progress runs from 40 to 95 by sheets done; for example, sheet index 2 of 4 reports 40 +
      // 55 × 3 / 4 = 81.
      if (control.progress)
        control.progress(static_cast<int>(40 + 55 * (i + 1) / book.Sheets.size()));
    }
    layout.End();
  }
  return bytes;
}

}  // namespace orv
