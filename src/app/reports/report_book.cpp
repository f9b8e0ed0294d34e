/*
 * Turns the store and a report request into a ReportBook of plain cells, row styles and picture
 * anchors; nothing is written to a file here. BuildReportBook hands the work to BookBuilder::Run,
 * which picks the scenarios of the requested tab range, names every sheet through SheetNames,
 * fills the first sheet with the problem description and then fills one sheet per scenario,
 * leaving the second sheet empty. Each sheet is filled through a SheetWriter that only appends to
 * the sheet it wraps. A running row counter r passes from block to block, so each enabled section
 * or item starts below the previous one. Positions in ActOrder, CritOrder and ScenOrder are
 * 1-based and map display order to store indices.
 */
#include "reports/report_book.h"

#include <QString>
#include <algorithm>

namespace orv {

// Takes the greatest row among the cells and among the rows each picture covers. A picture at row
// 4 reaches row 4 + kImageRows - 1 = 18. An empty sheet gives 0.
int BookSheet::LastRow() const {
  int last = 0;
  for (const BookCell& c : Cells) last = std::max(last, c.Row);
  for (const BookImage& i : Images) last = std::max(last, i.Row + kImageRows - 1);
  return last;
}

// Cleans each name in turn and records the result in taken, so a later name that matches an
// earlier one regardless of letter case gets a numbered suffix.
std::vector<std::string> SheetNames(const std::string& first, const std::vector<std::string>& scenarios) {
  std::vector<QString> taken;
  auto isTaken = [&](const QString& n) {
    return std::any_of(taken.begin(), taken.end(),
                       [&](const QString& t) { return t.compare(n, Qt::CaseInsensitive) == 0; });
  };
  std::vector<std::string> out;
  auto add = [&](QString name, int position) {
    // Characters a sheet name cannot hold become underscores before the outer apostrophes are
    // stripped.
    for (QChar& ch : name)
      if (QStringLiteral(":\\/?*[]").contains(ch)) ch = QLatin1Char('_');
    while (name.startsWith(QLatin1Char('\''))) name.remove(0, 1);
    while (name.endsWith(QLatin1Char('\''))) name.chop(1);
    // A blank name becomes "Escenario N" with the position passed in: 1, 2 and so on for scenarios
    // in list order, and 0 for the first name.
    if (name.trimmed().isEmpty()) name = QStringLiteral("Escenario %1").arg(position);
    // Shortens the name to max UTF-16 units and drops a trailing high surrogate, so a character
    // outside the basic plane is never split; this can leave the name one unit shorter.
    auto cut = [](QString n, qsizetype max) {
      if (n.size() > max) {
        n.truncate(max);
        if (n.back().isHighSurrogate()) n.chop(1);
      }
      return n;
    };
    QString unique = cut(name, 31);
    // Tries " (2)", " (3)" and so on until a name is free, cutting the base so that name plus
    // suffix stays within 31 units. A 31-unit name that clashes once becomes its first 27 units
    // plus " (2)".
    for (int k = 2; isTaken(unique); ++k) {
      const QString suffix = QStringLiteral(" (%1)").arg(k);
      unique = cut(name, 31 - suffix.size()) + suffix;
    }
    taken.push_back(unique);
    out.push_back(unique.toStdString());
  };
  add(QString::fromStdString(first), 0);
  add(QStringLiteral("Todos"), 0);
  int position = 0;
  for (const std::string& s : scenarios) add(QString::fromStdString(s), ++position);
  return out;
}

namespace {

// Appends cells, row styles and images to the wrapped sheet in call order, without sorting or
// merging. It holds a reference, so the sheet must outlive the writer.
class SheetWriter {
 public:
  explicit SheetWriter(BookSheet& sh) : sh_(sh) {}
  void Text(int r, int c, std::string text, BookStyle style = BookStyle::None) {
    BookCell cell;
    cell.Row = r;
    cell.Col = c;
    cell.Text = std::move(text);
    cell.Style = style;
    sh_.Cells.push_back(std::move(cell));
  }
  // An empty fmt leaves the number format to the style, as with Flows and Weight.
  void Number(int r, int c, double v, BookStyle style = BookStyle::None, std::string fmt = {}) {
    BookCell cell;
    cell.Row = r;
    cell.Col = c;
    cell.IsNumber = true;
    cell.Number = v;
    cell.Style = style;
    cell.NumFmt = std::move(fmt);
    sh_.Cells.push_back(std::move(cell));
  }
  void RowStyle(int r, BookStyle style) { sh_.RowStyles.push_back({r, style}); }
  // Anchors the picture at its top-left cell (r, c), spanning the given number of columns. file is
  // the bare file name, with no folder.
  void Image(int r, int c, int columns, std::string file) { sh_.Images.push_back({r, c, columns, std::move(file)}); }

 private:
  BookSheet& sh_;
};

// Builds a number format from a decimal count: 0 or less gives "0", 3 gives "0.000", and any count
// above 15 is held to 15 zeros.
std::string DecsFormat(int decs) {
  return decs <= 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(std::min(decs, 15)), '0');
}

class BookBuilder {
 public:
  BookBuilder(const Store& st, const ReportRequest& r) : st_(st), r_(r) {}

  ReportBook Run() {
    ReportBook book;
    std::vector<int> scens;
    if (r_.Sc1 > 0)
      for (int p = r_.Sc1; p <= r_.Sc2; ++p) scens.push_back(st_.ScenOrder[static_cast<std::size_t>(p)]);
    std::vector<std::string> names;
    for (int s : scens) names.push_back(st_.Scenarios[static_cast<std::size_t>(s)].Name);
    // Section 1's label names the first sheet whether or not section 1 is enabled.
    const std::vector<std::string> sheetNames = SheetNames(r_.Sections[1].Name, names);
    book.Sheets.resize(sheetNames.size());
    for (std::size_t i = 0; i < sheetNames.size(); ++i) book.Sheets[i].Name = sheetNames[i];
    FirstSheet(book.Sheets[0]);
    for (std::size_t i = 0; i < scens.size(); ++i) ScenarioSheet(book.Sheets[i + 2], scens[i]);
    return book;
  }

 private:
  const TCriterion& Crit(int c) const { return st_.Criteria[static_cast<std::size_t>(c)]; }
  const TAction& Act(int a) const { return st_.Actions[static_cast<std::size_t>(a)]; }
  int CritAt(int p) const { return st_.CritOrder[static_cast<std::size_t>(p)]; }
  int ActAt(int p) const { return st_.ActOrder[static_cast<std::size_t>(p)]; }
  const std::string& ItemName(int i, int j) const {
    return r_.Sections[i].SubSection[static_cast<std::size_t>(j)].Name;
  }

  // A header row of texts from column 1 in the table format.
  static void HeaderRow(SheetWriter& w, int r, std::initializer_list<std::string> texts) {
    w.RowStyle(r, BookStyle::Table);
    // c starts at 0 and is pre-incremented, so the first text lands in column 1.
    int c = 0;
    for (const std::string& t : texts) w.Text(r, ++c, t, BookStyle::Table);
  }

  // Writes fixed rows: the title at row 1, the date at row 4, the section label at row 6 and the
  // counts table at rows 7 to 10. If section 1 is off, nothing follows the date. Items 2 to 5 then
  // stack from row r, each followed by one blank row.
  void FirstSheet(BookSheet& sh) {
    SheetWriter w(sh);
    w.RowStyle(1, BookStyle::Title);
    w.Text(1, 1, ReportTitle(r_), BookStyle::Title);
    w.Text(4, 1, DateTimeText(r_.When));
    if (!r_.Sections.On(1)) return;
    w.RowStyle(6, BookStyle::Section);
    w.Text(6, 1, r_.Sections[1].Name, BookStyle::Section);
    w.RowStyle(7, BookStyle::Header);
    w.Text(7, 2, "Total", BookStyle::Header);
    w.Text(7, 3, "Activo", BookStyle::Header);
    // Rows 8, 9 and 10 give the total and active counts of alternatives, criteria and scenarios.
    const int counts[3][2] = {{st_.Na, st_.NaActive}, {st_.Nc, st_.NcActive}, {st_.Ns, st_.NsActive}};
    const char* labels[3] = {"Número de alternativas:", "Número de criterios:", "Número de escenarios:"};
    for (int k = 0; k < 3; ++k) {
      w.Text(8 + k, 1, labels[k]);
      w.Number(8 + k, 2, counts[k][0]);
      w.Number(8 + k, 3, counts[k][1]);
    }
    // Without item 1 the lists start at row 12. With it, the project info takes rows 12 to 16 and
    // the lists start at row 18, leaving row 17 blank.
    int r = 12;
    const TInfPro& inf = st_.InfPro;
    if (r_.Sections.On(1, 1)) {
      w.Text(r, 1, ItemName(1, 1), BookStyle::Item);
      w.RowStyle(r, BookStyle::Item);
      w.Text(r + 1, 1, "Autor:");
      w.Text(r + 1, 2, inf.Author);
      w.Text(r + 2, 1, "Descripción:");
      w.Text(r + 2, 2, inf.Desc);
      w.Text(r + 3, 1, "Creado:");
      w.Text(r + 3, 2, DateTimeText(inf.DateCreated));
      w.Text(r + 4, 1, "Guardado:");
      w.Text(r + 4, 2, DateTimeText(inf.DateSaved));
      r = 18;
    }
    // Writes the item label at the current row; each caller then puts its header at r + 1 and its
    // data from r + 2.
    auto item = [&](int j) {
      w.Text(r, 1, ItemName(1, j), BookStyle::Item);
      w.RowStyle(r, BookStyle::Item);
    };
    if (r_.Sections.On(1, 2)) {
      item(2);
      HeaderRow(w, r + 1, {"Nombre", "Nombre corto", "Activo", "Category", "Location"});
      r += 2;
      // Every alternative is listed in display order, active or not. With Na = 3 and r = 18, the
      // header sits at row 19, data fills rows 20 to 22, and r ends at 24 with row 23 blank.
      for (int p = 1; p <= st_.Na; ++p, ++r) {
        const TAction& a = Act(ActAt(p));
        w.Text(r, 1, a.Name);
        w.Text(r, 2, a.Short);
        w.Text(r, 3, YesNo(a.Active));
        // CatID indexes ActCats directly, unlike alternative positions, which go through ActOrder.
        w.Text(r, 4, st_.ActCats[static_cast<std::size_t>(a.CatID)].Name);
        w.Text(r, 5, a.Address);
      }
      ++r;
    }
    if (r_.Sections.On(1, 3)) {
      item(3);
      HeaderRow(w, r + 1, {"Nombre", "Nombre corto", "Activo", "Escala", "Unidad", "Cluster", "Grupo"});
      r += 2;
      for (int p = 1; p <= st_.Nc; ++p, ++r) {
        const TCriterion& k = Crit(CritAt(p));
        // The criterion's group supplies the group name and, through ClusterID, the cluster name.
        const TCritCat& g = st_.CritCats[static_cast<std::size_t>(k.CatID)];
        w.Text(r, 1, k.Name);
        w.Text(r, 2, k.Short);
        w.Text(r, 3, YesNo(k.Active));
        w.Text(r, 4, ScaleTypeText(k.ScaleType));
        w.Text(r, 5, k.UnitCrit);
        w.Text(r, 6, st_.Clusters[static_cast<std::size_t>(g.ClusterID)].Name);
        w.Text(r, 7, g.Name);
      }
      ++r;
    }
    if (r_.Sections.On(1, 4)) {
      item(4);
      HeaderRow(w, r + 1, {"Nombre", "Nombre corto", "Activo", "Coalition"});
      r += 2;
      for (int p = 1; p <= st_.Ns; ++p, ++r) {
        // Scenarios are listed in tab order through ScenOrder, not store order.
        const TScenario& sc = st_.Scenarios[static_cast<std::size_t>(st_.ScenOrder[static_cast<std::size_t>(p)])];
        w.Text(r, 1, sc.Name);
        w.Text(r, 2, sc.Short);
        w.Text(r, 3, YesNo(sc.Active));
        w.Text(r, 4, st_.Coalitions[static_cast<std::size_t>(sc.CoaID)].Name);
      }
      ++r;
    }
    if (r_.Sections.On(1, 5)) {
      item(5);
      ++r;
      // Scales are indexed 1..NScales directly, with no order table. Each scale takes a name row,
      // a unit and direction row, a header row, one row per level and a blank row.
      for (int k = 1; k <= st_.NScales; ++k) {
        const TScale& sc = st_.Scales[static_cast<std::size_t>(k)];
        w.Text(r, 1, sc.Name);
        w.Text(r + 1, 1, sc.UnitScal);
        w.Text(r + 1, 2, sc.Min ? "to Minimize" : "to Maximize");
        w.RowStyle(r + 2, BookStyle::Header);
        w.Text(r + 2, 1, "Nivel", BookStyle::Header);
        w.Text(r + 2, 2, "Valor", BookStyle::Header);
        r += 3;
        for (int l = 1; l <= sc.Nlevels; ++l, ++r) {
          w.Text(r, 1, sc.LevelStr[static_cast<std::size_t>(l)]);
          w.Number(r, 2, sc.LevelVal[static_cast<std::size_t>(l)]);
        }
        ++r;
      }
    }
  }

  // The two header rows over the criteria: "Activo" and Si/No at row r,
  // the names at r + 1, from column 3.
  void CriteriaHeader(SheetWriter& w, int r) {
    w.RowStyle(r, BookStyle::Table);
    w.RowStyle(r + 1, BookStyle::Table);
    w.Text(r, 2, "Activo", BookStyle::Table);
    // The criterion at display position p goes to column p + 2. Column 1 is left for the row-side
    // flags and column 2 for names or labels.
    for (int p = 1; p <= st_.Nc; ++p) {
      w.Text(r, p + 2, YesNo(Crit(CritAt(p)).Active), BookStyle::Table);
      w.Text(r + 1, p + 2, Crit(CritAt(p)).Name, BookStyle::Table);
    }
  }

  void SectionLabel(SheetWriter& w, int r, int i) {
    w.RowStyle(r, BookStyle::Section);
    w.Text(r, 1, r_.Sections[i].Name, BookStyle::Section);
  }
  void ItemLabel(SheetWriter& w, int r, int i, int j) {
    w.RowStyle(r, BookStyle::Item);
    w.Text(r, 1, ItemName(i, j), BookStyle::Item);
  }
  // Label, path and picture from row h; the next block at h + 18.
  int PictureBlock(SheetWriter& w, int h, int i, int j) {
    // pic is the kReportPictures entry for (i, j). The folder path is written as text at h + 1 and
    // the picture is anchored at h + 3. With kImageRows = 15 the picture ends at h + 17, so the
    // next block at h + 18 starts just below it.
    const ReportPictureItem* pic = PictureItemOf(i, j);
    ItemLabel(w, h, i, j);
    w.Text(h + 1, 1, r_.ImagesFolder + pic->file);
    w.Image(h + 3, 1, pic->columns, pic->file);
    return h + 18;
  }

  // Writes the caption at row 1, then sections 2 to kNumSections in order from row 3. Each enabled
  // section writes its label and advances r by 2 before its items. s is a store index, and S is
  // the same value as an unsigned subscript into the per-scenario arrays.
  void ScenarioSheet(BookSheet& sh, int s) {
    SheetWriter w(sh);
    const auto S = static_cast<std::size_t>(s);
    w.RowStyle(1, BookStyle::Section);
    w.Text(1, 1, ScenarioCaption(st_, s, false), BookStyle::Section);
    int r = 3;
    if (r_.Sections.On(2)) {
      SectionLabel(w, r, 2);
      r += 2;
      if (r_.Sections.On(2, 1)) {
        ItemLabel(w, r, 2, 1);
        CriteriaHeader(w, r + 1);
        // CriteriaHeader put the criteria names on row r + 2, and this cell heads the column of
        // alternative active flags on that row.
        w.Text(r + 2, 1, "Activo", BookStyle::Table);
        r += 3;
        // All Na alternatives are listed, active or not. Missing evaluations are written as "n/a"
        // text, and the others use the criterion's decimals.
        for (int p = 1; p <= st_.Na; ++p, ++r) {
          const int a = ActAt(p);
          w.Text(r, 1, YesNo(Act(a).Active));
          w.Text(r, 2, Act(a).Name, BookStyle::Header);
          for (int q = 1; q <= st_.Nc; ++q) {
            const int c = CritAt(q);
            // Reads the evaluation of alternative a on criterion c in scenario s from st_.Cells,
            // at the index FlatIndex gives for them.
            const TEvalCell& e = st_.Cells[static_cast<std::size_t>(FlatIndex(st_, c, a, s))];
            if (e.Missing)
              w.Text(r, q + 2, "n/a");
            else
              w.Number(r, q + 2, e.Value, BookStyle::None, DecsFormat(Crit(c).Decs));
          }
        }
        ++r;
      }
      if (r_.Sections.On(2, 2)) {
        ItemLabel(w, r, 2, 2);
        CriteriaHeader(w, r + 1);
        r += 3;
        // Each pair binds a label to a member pointer of TCritStat, so one loop writes all four
        // rows. A criterion flagged NoData for this scenario shows "n/a" in every row.
        const std::pair<const char*, double TCritStat::*> rows[] = {
            {"Mínimo", &TCritStat::Min}, {"Máximo", &TCritStat::Max},
            {"Media", &TCritStat::Mean}, {"Desv. est.", &TCritStat::StdDev}};
        for (const auto& [label, field] : rows) {
          w.Text(r, 2, label, BookStyle::Header);
          for (int q = 1; q <= st_.Nc; ++q) {
            const TCriterion& k = Crit(CritAt(q));
            if (k.Stat[S].NoData)
              w.Text(r, q + 2, "n/a");
            else
              w.Number(r, q + 2, k.Stat[S].*field, BookStyle::None, DecsFormat(k.Decs));
          }
          ++r;
        }
        ++r;
      }
      if (r_.Sections.On(2, 3)) {
        ItemLabel(w, r, 2, 3);
        CriteriaHeader(w, r + 1);
        r += 3;
        // row writes a label in column 2, calls value once per criterion with its store index and
        // column, then moves to the next row. Because value reads r, it writes on the row being
        // built.
        auto row = [&](const char* label, auto value) {
          w.Text(r, 2, label, BookStyle::Header);
          for (int q = 1; q <= st_.Nc; ++q) value(CritAt(q), q + 2);
          ++r;
        };
        auto pref = [&](int c) -> const TPrefParams& { return Crit(c).Pref[S]; };
        row("Min/Max", [&](int c, int col) { w.Text(r, col, pref(c).Min ? "min" : "max"); });
        row("Peso", [&](int c, int col) { w.Number(r, col, pref(c).Weight, BookStyle::Weight); });
        row("F. de Preferencia", [&](int c, int col) { w.Text(r, col, PrefFnText(pref(c).PrefFn)); });
        row("Umbrales", [&](int c, int col) { w.Text(r, col, pref(c).Abs ? "absoluto" : "Porcentaje"); });
        // threshold returns a cell writer for member f. It shows "n/a" when the preference
        // function number is in none; for example, Q is "n/a" for functions 1, 3 and 6 (Usual,
        // V-shape and Gausiano in PrefFnText). Otherwise an absolute threshold uses the
        // criterion's decimals and a relative one uses the percent format.
        auto threshold = [&](double TPrefParams::*f, std::initializer_list<int> none) {
          return [&, f, none](int c, int col) {
            for (int n : none)
              if (pref(c).PrefFn == n) return w.Text(r, col, "n/a");
            // The percent format multiplies by 100 on display, so a stored relative value of 0.05
            // shows as 5.0%.
            if (pref(c).Abs)
              w.Number(r, col, pref(c).*f, BookStyle::None, DecsFormat(Crit(c).Decs));
            else
              w.Number(r, col, pref(c).*f, BookStyle::None, "0.0%");
          };
        };
        row("Indiferencia", threshold(&TPrefParams::Q, {1, 3, 6}));
        row("Preferencia", threshold(&TPrefParams::P, {1, 2, 6}));
        row("Gausiano", threshold(&TPrefParams::S, {1, 2, 3, 4, 5}));
        ++r;
      }
    }
    // Lists only the NaActive alternatives, in the scenario's ranking order Order[p][S], with
    // their Phi, Phi+ and Phi- values.
    if (r_.Sections.On(3)) {
      SectionLabel(w, r, 3);
      r += 2;
      HeaderRow(w, r, {st_.InfPro.ActionsSt, "Phi", "Phi+", "Phi-"});
      ++r;
      for (int p = 1; p <= st_.NaActive; ++p, ++r) {
        const auto a = static_cast<std::size_t>(st_.Order[static_cast<std::size_t>(p)][S]);
        w.Text(r, 1, st_.Actions[a].Name, BookStyle::Header);
        w.Number(r, 2, st_.Phi[a][S], BookStyle::Flows);
        w.Number(r, 3, st_.PhiPlus[a][S], BookStyle::Flows);
        w.Number(r, 4, st_.PhiMinus[a][S], BookStyle::Flows);
      }
      ++r;
      // Items 1 to 5 are pictures, and each takes an 18-row block through PictureBlock.
      for (int j = 1; j <= 5; ++j)
        if (r_.Sections.On(3, j)) r = PictureBlock(w, r, 3, j);
      if (r_.Sections.On(3, 6)) {
        ItemLabel(w, r, 3, 6);
        ++r;
        w.RowStyle(r, BookStyle::Table);
        w.Text(r, 1, st_.InfPro.ActionsSt, BookStyle::Table);
        // Only active criteria get a column here, packed from column 2 with no gaps left for
        // inactive ones. Each cell holds the UniPhi value stored for that criterion, alternative
        // and scenario.
        std::vector<int> crits;
        for (int q = 1; q <= st_.Nc; ++q)
          if (Crit(CritAt(q)).Active) crits.push_back(CritAt(q));
        for (std::size_t k = 0; k < crits.size(); ++k)
          w.Text(r, static_cast<int>(k) + 2, Crit(crits[k]).Name, BookStyle::Table);
        ++r;
        for (int p = 1; p <= st_.NaActive; ++p, ++r) {
          const int a = st_.Order[static_cast<std::size_t>(p)][S];
          w.Text(r, 1, Act(a).Name, BookStyle::Header);
          for (std::size_t k = 0; k < crits.size(); ++k)
            w.Number(r, static_cast<int>(k) + 2,
                     st_.Cells[static_cast<std::size_t>(FlatIndex(st_, crits[k], a, s))].UniPhi, BookStyle::Flows);
        }
        ++r;
      }
    }
    // Item 1 is the picture; items 2 and 3 write only their labels, two rows apart.
    if (r_.Sections.On(4)) {
      SectionLabel(w, r, 4);
      r += 2;
      if (r_.Sections.On(4, 1)) r = PictureBlock(w, r, 4, 1);
      for (int j = 2; j <= 3; ++j)
        if (r_.Sections.On(4, j)) {
          ItemLabel(w, r, 4, j);
          r += 2;
        }
    }
    if (r_.Sections.On(5)) {
      SectionLabel(w, r, 5);
      r += 2;
      // As in section 4, item 1 is a picture block and item 2 only writes its label.
      if (r_.Sections.On(5, 1)) r = PictureBlock(w, r, 5, 1);
      if (r_.Sections.On(5, 2)) {
        ItemLabel(w, r, 5, 2);
        r += 2;
      }
    }
    // Sections 6 to kNumSections write only their own label and the labels of their enabled items,
    // two rows each.
    for (int i = 6; i <= kNumSections; ++i) {
      if (!r_.Sections.On(i)) continue;
      SectionLabel(w, r, i);
      r += 2;
      for (int j = 1; j <= r_.Sections[i].NSub; ++j)
        if (r_.Sections.On(i, j)) {
          ItemLabel(w, r, i, j);
          r += 2;
        }
    }
  }

  // These are references to the caller's store and request. BuildReportBook uses the builder only
  // as a temporary, so both outlive it.
  const Store& st_;
  const ReportRequest& r_;
};

}  // namespace

ReportBook BuildReportBook(const Store& st, const ReportRequest& r) { return BookBuilder(st, r).Run(); }

}  // namespace orv
