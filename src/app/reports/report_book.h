// The workbook of a report as plain data: sheets of cells with their formats,
// row formats and pictures over cell ranges. The spreadsheet writer saves it
// with libxlsxwriter and the PDF writer lays the same content out on pages.
#pragma once

#include <string>
#include <vector>

#include "model/store.h"
#include "reports/report_content.h"

namespace orv {

enum class BookStyle : unsigned char {
  None,
  Title,    // 15 pt blue
  Section,  // 12 pt red
  Item,     // 11 pt blue
  Table,    // table header rows, 10 pt black
  Header,   // header cells, bold on grey
  Flows,    // "0.0000"
  Weight,   // "0.00"
};

struct BookCell {
  int Row = 1, Col = 1;  // 1-based
  bool IsNumber = false;
  double Number = 0;
  std::string Text;
  BookStyle Style = BookStyle::None;
  // Number format of a number cell outside Flows and Weight ("0", "0.00",
  // "0.0%"); empty: the style's or none.
  std::string NumFmt;
};

struct BookImage {
  int Row = 1, Col = 1;  // top-left cell; the picture covers 15 rows
  int Columns = 5;
  std::string File;  // the picture's file name ("PR1.jpg")
};

inline constexpr int kImageRows = 15;

struct BookSheet {
  std::string Name;
  std::vector<BookCell> Cells;  // in row order
  std::vector<std::pair<int, BookStyle>> RowStyles;
  std::vector<BookImage> Images;
  int LastRow() const;
};

struct ReportBook {
  // Sheet 1 (the problem), sheet 2 "Todos" (empty), then one per scenario
  // position of the range.
  std::vector<BookSheet> Sheets;
};

// The sheet names of the book: 1 the label of section 1, 2 "Todos", then
// the scenario names made valid: : \ / ? * [ ] as "_", no outer
// apostrophes, "Escenario N" for an empty one, at most 31 characters, and
// unique whatever the letter case by " (2)", " (3)"...
std::vector<std::string> SheetNames(const std::string& first, const std::vector<std::string>& scenarios);

ReportBook BuildReportBook(const Store& st, const ReportRequest& r);

}  // namespace orv
