// The sections of a report and their items, as the report dialog lists them
// (38 rows: each section's row followed by its items' rows), the two preset
// selections and the section list of orvanta-cli.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orv {

struct TSubSection {
  int ID = 0;  // its row among the 38
  std::string Name;
  bool Status = true;
};

struct TSection {
  int ID = 0;  // 1..10
  int NSub = 0;
  std::string Name;
  std::array<TSubSection, 7> SubSection{};  // 1..NSub
  bool Status = true;
  int Row = 0;  // the section's own row
};

inline constexpr int kNumSections = 10;
inline constexpr int kSectionRows = 38;

struct ReportSections {
  std::array<TSection, kNumSections + 1> S{};  // 1..10
  TSection& operator[](int i) { return S[static_cast<std::size_t>(i)]; }
  const TSection& operator[](int i) const { return S[static_cast<std::size_t>(i)]; }
  // Section i and its item j selected (j = 0: the section alone).
  bool On(int i, int j = 0) const;
};

// Every section and item, all selected ("Reporte completo").
ReportSections MakeReportSections();
void SelectAll(ReportSections& s);
// "Reporte básico": the sections 2, 3 and 4 with their main items.
void SelectBasic(ReportSections& s);

// Row 1..38 to (section, item); item 0 is the section's own row.
struct SectionRow {
  int section = 0, item = 0;
};
SectionRow RowOf(const ReportSections& s, int row);
bool RowStatus(const ReportSections& s, int row);
void SetRowStatus(ReportSections& s, int row, bool on);
const std::string& RowName(const ReportSections& s, int row);

// The section list of the command line: comma-separated "completo",
// "basico", a section ("3": with all its items) or an item ("3.5"),
// combined. False with error set on an unknown token; s untouched then.
bool ParseSectionList(std::string_view list, ReportSections& s, std::string& error);

}  // namespace orv
