/*
 * Writes the report as one HTML string. HtmlEscape turns problem text into markup, Page collects
 * lines and cells ending in CR LF, and HtmlReport walks the requested sections in order. Run
 * writes the head and a contents list linking each enabled section to an anchor "S<n>", then each
 * enabled section; its subsections print their heading through Item and write content only when
 * Item reports them on. Everything is read from the store, which is never changed.
 */
#include "reports/html_report.h"

#include <QByteArray>
#include <QUrl>

#include "engine/promv.h"

namespace orv {

// Each character is copied or replaced on its own, and a CR directly followed by LF counts as one
// break. Example with breaks set: "a\r\nb\nc" gives "a<br />b<br />c"; without breaks, both line
// ends pass through unchanged.
std::string HtmlEscape(std::string_view text, bool breaks) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      case '\r':
      case '\n':
        if (!breaks) {
          out += ch;
          break;
        }
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "<br />";
        break;
      default: out += ch;
    }
  }
  return out;
}

namespace {

// Collects the page text. Every Line, Cell and Caption ends with CR LF; only Cell and Caption
// escape their text, while Line and Raw write it as given.
class Page {
 public:
  explicit Page(const TLocaleEntry& fmt) : fmt_(fmt) {}
  void Line(std::string_view s) {
    out_ += s;
    out_ += "\r\n";
  }
  // A cell: th or td, the text escaped.
  void Cell(bool header, std::string_view text) {
    const char* tag = header ? "th" : "td";
    out_ += '<';
    out_ += tag;
    out_ += '>';
    out_ += HtmlEscape(text);
    out_ += "</";
    out_ += tag;
    out_ += ">\r\n";
  }
  void Raw(std::string_view s) { Line(s); }
  void Caption(std::string_view text) { Line("<caption>" + HtmlEscape(text) + "</caption>"); }
  // Numbers follow the request's locale entry: Fixed with a set number of decimals, General in the
  // general form.
  std::string Fixed(double v, int decs) const { return FormatFixed(v, decs, fmt_); }
  std::string General(double v) const { return FormatG(v, fmt_); }
  // Moves the collected text out, so it is meant as the last call.
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  const TLocaleEntry& fmt_;
};

std::string Num(int n) { return std::to_string(n); }

// Per criterion in display order.
template <typename F>
void ForCriteria(const Store& st, F f) {
  // Positions 1..Nc map through CritOrder to criterion ids, so tables follow the display order
  // rather than id order; position 0 is never read.
  for (int p = 1; p <= st.Nc; ++p) f(st.CritOrder[static_cast<std::size_t>(p)]);
}
template <typename F>
void ForActions(const Store& st, F f) {
  for (int p = 1; p <= st.Na; ++p) f(st.ActOrder[static_cast<std::size_t>(p)]);
}
template <typename F>
void ForRanked(const Store& st, int s, F f) {
  // Visits positions 1..NaActive of column s of Order, yielding one action id per position in that
  // column's order.
  for (int p = 1; p <= st.NaActive; ++p) f(st.Order[static_cast<std::size_t>(p)][static_cast<std::size_t>(s)]);
}

const TCriterion& Crit(const Store& st, int c) { return st.Criteria[static_cast<std::size_t>(c)]; }
const TAction& Act(const Store& st, int a) { return st.Actions[static_cast<std::size_t>(a)]; }

class HtmlReport {
 public:
  // p_ takes the request's locale entry, which every number on the page uses.
  HtmlReport(const Store& st, const ReportRequest& r) : st_(st), r_(r), p_(r.Fmt) {}

  std::string Run() {
    p_.Line("<!DOCTYPE html>");
    p_.Line("<html>");
    p_.Line("<head>");
    p_.Line("<meta charset=\"utf-8\">");
    p_.Line(std::string("<title>") + rtxt::kTitle + "</title>");
    p_.Line("<style type=\"text/css\">");
    p_.Line("h1 {color:blue;}");
    p_.Line("h2 {color:red;}");
    p_.Line("h3 {color:blue;}");
    p_.Line("h4 {color:black;}");
    p_.Line("</style>");
    p_.Line("</head>");
    p_.Line("<body>");
    p_.Line("<h1>" + HtmlEscape(ReportTitle(r_)) + "</h1>");
    p_.Line(std::string("<p><a href=\"") + rtxt::kWebSite + "\">" + rtxt::kWebSiteCaption + "</a></p>");
    p_.Line("<p>" + DateTimeText(r_.When) + "</p>");
    p_.Line("<h2>Tabla de contenidos</h2>");
    p_.Line("<ul>");
    // The contents links and the section headings below share the "S<n>" id, and both loops test
    // Sections.On(i), so every link has its anchor.
    for (int i = 1; i <= kNumSections; ++i)
      if (r_.Sections.On(i))
        p_.Line("<li><a href=\"#S" + Num(i) + "\">" + HtmlEscape(r_.Sections[i].Name) + "</a></li>");
    p_.Line("</ul>");
    for (int i = 1; i <= kNumSections; ++i) {
      if (!r_.Sections.On(i)) continue;
      p_.Line("<h2><a id=\"S" + Num(i) + "\">" + HtmlEscape(r_.Sections[i].Name) + "</a></h2>");
      Section(i);
    }
    p_.Line("</body>");
    p_.Line("</html>");
    return p_.Take();
  }

 private:
  // Prints the subsection heading only when that subsection is on and returns whether it did, so
  // callers guard their content with it; a subsection with no content of its own is just its
  // heading.
  bool Item(int i, int j) {
    if (!r_.Sections.On(i, j)) return false;
    p_.Line("<h3>" + HtmlEscape(r_.Sections[i].SubSection[static_cast<std::size_t>(j)].Name) + "</h3>");
    return true;
  }
  // Scenario ids of the range, by tab position.
  template <typename F>
  void ForScenarios(F f) {
    // A first position of 0 or less means there is no scenario range: nothing is called, and the
    // callers print a heading of their own instead.
    if (r_.Sc1 <= 0) return;
    for (int p = r_.Sc1; p <= r_.Sc2; ++p) f(st_.ScenOrder[static_cast<std::size_t>(p)]);
  }
  void Picture(int i, int j) {
    const ReportPictureItem* pic = PictureItemOf(i, j);
    // The images folder and the file name are percent-encoded separately and joined with a literal
    // '/', so the address stays relative to the page and the separator itself is not encoded.
    const QByteArray addr = QUrl::toPercentEncoding(QString::fromStdString(r_.ImagesName)) + '/' +
                            QUrl::toPercentEncoding(QString::fromLatin1(pic->file));
    p_.Line("<img src=\"" + addr.toStdString() + "\" alt=\"" + pic->alt + "\" />");
  }
  void OpenTable() { p_.Line("<table border=1>"); }
  void CloseTable() { p_.Line("</table>"); }
  void Row() { p_.Line("<tr>"); }
  void EndRow() { p_.Line("</tr>"); }

  void Section(int i) {
    // Sections 4 and 5 draw a picture only under their first subsection. Section 7 prints the
    // scenario heading and then falls into the default, which writes only the headings of the
    // section's subsections.
    switch (i) {
      case 1: Definition(); break;
      case 2: Evaluations(); break;
      case 3: Promethee(); break;
      case 4:
        if (Item(4, 1)) Picture(4, 1);
        Item(4, 2);
        Item(4, 3);
        break;
      case 5:
        if (Item(5, 1)) Picture(5, 1);
        Item(5, 2);
        break;
      case 6: PrometheeV(); break;
      case 7:
        p_.Line("<h3>Para escenario: " + HtmlEscape(ScenName(r_.Scenario)) + "</h3>");
        [[fallthrough]];
      default:
        for (int j = 1; j <= r_.Sections[i].NSub; ++j) Item(i, j);
    }
  }

  std::string ScenName(int s) const { return st_.Scenarios[static_cast<std::size_t>(s)].Name; }

  // For example, Count("Número de criterios:", 12, 10) writes "<li>Número de criterios: 12
  // (activo: 10)</li>".
  void Count(const char* label, int total, int active) {
    p_.Line(std::string("<li>") + label + " " + Num(total) + " (activo: " + Num(active) + ")</li>");
  }

  void Definition() {
    p_.Line("<ul>");
    Count("Número de alternativas:", st_.Na, st_.NaActive);
    Count("Número de criterios:", st_.Nc, st_.NcActive);
    Count("Número de escenarios:", st_.Ns, st_.NsActive);
    p_.Line("</ul>");
    const TInfPro& inf = st_.InfPro;
    if (Item(1, 1)) {
      p_.Line("<p>Autor: " + HtmlEscape(inf.Author) + "</p>");
      // Only the description keeps its line breaks, as <br />.
      p_.Line("<p>Descripción: " + HtmlEscape(inf.Desc, true) + "</p>");
      p_.Line("<p>Creado: " + DateTimeText(inf.DateCreated) + "</p>");
      p_.Line("<p>Guardado: " + DateTimeText(inf.DateSaved) + "</p>");
    }
    if (Item(1, 2)) {
      OpenTable();
      p_.Caption(inf.ActionsSt);
      HeaderRow({"Nombre", "Nombre corto", "Activo", "Category", "Location"});
      ForActions(st_, [&](int a) {
        const TAction& x = Act(st_, a);
        Row();
        p_.Cell(true, x.Name);
        p_.Cell(false, x.Short);
        p_.Cell(false, YesNo(x.Active));
        // CatID indexes the action categories directly, just as CatID and ClusterID do for
        // criteria below.
        p_.Cell(false, st_.ActCats[static_cast<std::size_t>(x.CatID)].Name);
        p_.Cell(false, x.Address);
        EndRow();
      });
      CloseTable();
    }
    if (Item(1, 3)) {
      OpenTable();
      p_.Caption(inf.CriteriaSt);
      HeaderRow({"Nombre", "Nombre corto", "Activo", "Escala", "Unidad", "Cluster", "Grupo"});
      ForCriteria(st_, [&](int c) {
        const TCriterion& k = Crit(st_, c);
        const TCritCat& g = st_.CritCats[static_cast<std::size_t>(k.CatID)];
        Row();
        p_.Cell(true, k.Name);
        p_.Cell(false, k.Short);
        p_.Cell(false, YesNo(k.Active));
        p_.Cell(false, ScaleTypeText(k.ScaleType));
        p_.Cell(false, k.UnitCrit);
        p_.Cell(false, st_.Clusters[static_cast<std::size_t>(g.ClusterID)].Name);
        p_.Cell(false, g.Name);
        EndRow();
      });
      CloseTable();
    }
    if (Item(1, 4)) {
      OpenTable();
      p_.Caption("Escenarios");
      HeaderRow({"Nombre", "Nombre corto", "Activo", "Coalition"});
      // Scenarios are listed by tab position through ScenOrder, all of them, whatever the
      // requested range.
      for (int p = 1; p <= st_.Ns; ++p) {
        const TScenario& sc = st_.Scenarios[static_cast<std::size_t>(st_.ScenOrder[static_cast<std::size_t>(p)])];
        Row();
        p_.Cell(true, sc.Name);
        p_.Cell(false, sc.Short);
        p_.Cell(false, YesNo(sc.Active));
        p_.Cell(false, st_.Coalitions[static_cast<std::size_t>(sc.CoaID)].Name);
        EndRow();
      }
      CloseTable();
    }
    if (Item(1, 5)) {
      for (int k = 1; k <= st_.NScales; ++k) {
        const TScale& sc = st_.Scales[static_cast<std::size_t>(k)];
        p_.Line("<h4>" + HtmlEscape(sc.Name) + "</h4>");
        OpenTable();
        // For example, a scale in "pts" with 5 levels and Min unset gets the caption "pts - 5
        // levels - to Maximize".
        p_.Caption(sc.UnitScal + " - " + Num(sc.Nlevels) + " levels - to " +
                   (sc.Min ? "Minimize" : "Maximize"));
        Row();
        p_.Cell(true, "Nivel");
        for (int l = 1; l <= sc.Nlevels; ++l) p_.Cell(false, sc.LevelStr[static_cast<std::size_t>(l)]);
        EndRow();
        Row();
        p_.Cell(true, "Valor");
        for (int l = 1; l <= sc.Nlevels; ++l) p_.Cell(false, p_.General(sc.LevelVal[static_cast<std::size_t>(l)]));
        EndRow();
        CloseTable();
      }
    }
  }

  void HeaderRow(std::initializer_list<std::string_view> cells) {
    Row();
    for (std::string_view c : cells) p_.Cell(true, c);
    EndRow();
  }

  // The two header rows of the statistics and parameter tables.
  void CriteriaHeader() {
    Row();
    p_.Cell(true, "Activo");
    ForCriteria(st_, [&](int c) { p_.Cell(false, YesNo(Crit(st_, c).Active)); });
    EndRow();
    Row();
    // The blank corner cell sits above the row labels, so the criterion names line up under their
    // active flags.
    p_.Line("<td> </td>");
    ForCriteria(st_, [&](int c) { p_.Cell(true, Crit(st_, c).Name); });
    EndRow();
  }

  template <typename F>
  void CriteriaRow(std::string_view head, F value) {
    Row();
    p_.Cell(true, head);
    ForCriteria(st_, [&](int c) { p_.Cell(false, value(c)); });
    EndRow();
  }

  void Evaluations() {
    if (Item(2, 1)) {
      if (r_.Sc1 <= 0) p_.Line(std::string("<h4>") + rtxt::kNoSelection + "</h4>");
      ForScenarios([&](int s) {
        OpenTable();
        p_.Caption(ScenarioCaption(st_, s, false));
        Row();
        p_.Line("<td> </td>");
        p_.Line("<th>Active</th>");
        ForCriteria(st_, [&](int c) { p_.Cell(false, YesNo(Crit(st_, c).Active)); });
        EndRow();
        Row();
        p_.Cell(true, "Activo");
        p_.Cell(true, ScenName(s));
        ForCriteria(st_, [&](int c) { p_.Cell(true, Crit(st_, c).Name); });
        EndRow();
        ForActions(st_, [&](int a) {
          Row();
          p_.Cell(false, YesNo(Act(st_, a).Active));
          p_.Cell(true, Act(st_, a).Name);
          ForCriteria(st_, [&](int c) {
            const TEvalCell& e = st_.Cells[static_cast<std::size_t>(FlatIndex(st_, c, a, s))];
            // A missing evaluation shows "n/a"; otherwise the value uses the criterion's own
            // number of decimals.
            p_.Cell(false, e.Missing ? std::string("n/a") : p_.Fixed(e.Value, Crit(st_, c).Decs));
          });
          EndRow();
        });
        CloseTable();
      });
    }
    if (Item(2, 2)) {
      if (r_.Sc1 <= 0) p_.Line("<h4>All scenarios statistics</h4>");
      ForScenarios([&](int s) {
        OpenTable();
        p_.Caption(ScenarioCaption(st_, s, false));
        CriteriaHeader();
        // stat turns a pointer to a TCritStat member into a cell function, so the four rows below
        // differ only in the member they read. f is captured by value because the returned
        // function outlives this call; s and the rest are read by reference within the same
        // scenario call.
        auto stat = [&](double TCritStat::*f) {
          return [&, f](int c) {
            const TCriterion& k = Crit(st_, c);
            const TCritStat& x = k.Stat[static_cast<std::size_t>(s)];
            // A criterion with no data in the scenario shows "n/a" in every statistics row.
            return x.NoData ? std::string("n/a") : p_.Fixed(x.*f, k.Decs);
          };
        };
        CriteriaRow("Mínimo", stat(&TCritStat::Min));
        CriteriaRow("Máximo", stat(&TCritStat::Max));
        CriteriaRow("Media", stat(&TCritStat::Mean));
        CriteriaRow("Desv. est.", stat(&TCritStat::StdDev));
        CloseTable();
      });
    }
    if (Item(2, 3)) {
      if (r_.Sc1 <= 0) p_.Line(std::string("<h4>") + rtxt::kNoSelection + "</h4>");
      ForScenarios([&](int s) {
        OpenTable();
        p_.Caption(ScenarioCaption(st_, s, false));
        CriteriaHeader();
        auto pref = [&](int c) -> const TPrefParams& { return Crit(st_, c).Pref[static_cast<std::size_t>(s)]; };
        CriteriaRow("Min/Max", [&](int c) { return std::string(pref(c).Min ? "min" : "max"); });
        CriteriaRow("Peso", [&](int c) { return p_.Fixed(pref(c).Weight, 2); });
        CriteriaRow("F. de Preferencia", [&](int c) { return std::string(PrefFnText(pref(c).PrefFn)); });
        CriteriaRow("Umbrales", [&](int c) { return std::string(pref(c).Abs ? "absoluto" : "Porcentaje"); });
        // none lists the PrefFn values for which that threshold is shown as "n/a". For example, a
        // criterion with PrefFn 3 shows "n/a" for Q and S but a value for P.
        auto threshold = [&](double TPrefParams::*f, std::initializer_list<int> none) {
          return [&, f, none](int c) {
            const int fn = pref(c).PrefFn;
            for (int n : none)
              if (fn == n) return std::string("n/a");
            return ThresholdText(st_, c, s, pref(c).*f, r_.Fmt);
          };
        };
        CriteriaRow("Q: Indiferencia", threshold(&TPrefParams::Q, {1, 3, 6}));
        CriteriaRow("P: Preferencia", threshold(&TPrefParams::P, {1, 2, 6}));
        CriteriaRow("S: Gausiano", threshold(&TPrefParams::S, {1, 2, 3, 4, 5}));
        CloseTable();
      });
    }
  }

  // Flows for one scenario, with actions in ranked order and each flow fixed at 4 decimals.
  void FlowsTable(int s) {
    OpenTable();
    p_.Caption(ScenarioCaption(st_, s, true));
    HeaderRow({st_.InfPro.ActionsSt, "Phi", "Phi+", "Phi-"});
    ForRanked(st_, s, [&](int a) {
      Row();
      p_.Cell(true, Act(st_, a).Name);
      p_.Cell(false, p_.Fixed(st_.Phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)], 4));
      p_.Cell(false, p_.Fixed(st_.PhiPlus[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)], 4));
      p_.Cell(false, p_.Fixed(st_.PhiMinus[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)], 4));
      EndRow();
    });
    CloseTable();
  }

  void Promethee() {
    // The flows tables come first, one for every scenario of the range, whether or not any
    // subsection of this section is on.
    ForScenarios([&](int s) { FlowsTable(s); });
    // Subsections 1 to 5 are pictures only; subsection 6 is the per-criterion flows table.
    for (int j = 1; j <= 5; ++j)
      if (Item(3, j)) Picture(3, j);
    if (Item(3, 6)) {
      ForScenarios([&](int s) {
        OpenTable();
        p_.Caption(ScenarioCaption(st_, s, true));
        Row();
        p_.Cell(true, st_.InfPro.ActionsSt);
        ForCriteria(st_, [&](int c) {
          // Only active criteria get a column, in the header and in every row alike, so the
          // columns stay aligned.
          if (Crit(st_, c).Active) p_.Cell(false, Crit(st_, c).Name);
        });
        EndRow();
        ForRanked(st_, s, [&](int a) {
          Row();
          p_.Cell(true, Act(st_, a).Name);
          ForCriteria(st_, [&](int c) {
            if (Crit(st_, c).Active)
              p_.Cell(false, p_.Fixed(st_.Cells[static_cast<std::size_t>(FlatIndex(st_, c, a, s))].UniPhi, 4));
          });
          EndRow();
        });
        CloseTable();
      });
    }
  }

  // sel holds one entry per action: a negative entry, or an action past its end, gives "n/a", 0
  // gives "No" and any other value "Si". For sel {-1, 0, 1}: a = 1 gives "No", a = 2 "Si" and a =
  // 5 "n/a".
  static const char* Selected(const std::vector<int>& sel, int a) {
    const int v = a < static_cast<int>(sel.size()) ? sel[static_cast<std::size_t>(a)] : -1;
    return v < 0 ? "n/a" : v == 0 ? "No" : "Si";
  }
  // A constraint past the end of v reads as 0.
  static double At(const std::vector<double>& v, int k) {
    return k < static_cast<int>(v.size()) ? v[static_cast<std::size_t>(k)] : 0.0;
  }

  void PrometheeV() {
    // This section uses the request's single scenario, not the range.
    const int s = r_.Scenario;
    p_.Line("<h3>Para escenario: " + HtmlEscape(ScenName(s)) + "</h3>");
    const int m = st_.NConstraints;
    if (Item(6, 1)) {
      // The status lines come before the tables, which are written whatever the status.
      if (st_.PromVStatus == 1) p_.Line("<p>Sin solución factible</p>");
      if (st_.PromVStatus == 2) p_.Line("<p>Interrumpido</p>");
      p_.Line("<h4>Selección óptima</h4>");
      OpenTable();
      HeaderRow({st_.InfPro.ActionsSt, "Phi", "Seleccionado", "Comparado"});
      ForRanked(st_, s, [&](int a) {
        Row();
        p_.Cell(true, Act(st_, a).Name);
        p_.Cell(false, p_.Fixed(st_.Phi[static_cast<std::size_t>(a)][static_cast<std::size_t>(s)], 4));
        p_.Cell(false, Selected(st_.OptimalSelection, a));
        p_.Cell(false, Selected(st_.CompareSelection, a));
        EndRow();
      });
      CloseTable();
      p_.Line("<h4>Holguras de las restricciones</h4>");
      OpenTable();
      HeaderRow({"Restricción", "Opt. LHS", "Comp. LHS", "Tipo", "RHS"});
      for (int k = 1; k <= m; ++k) {
        const TConstraint& x = st_.Constraints[static_cast<std::size_t>(k)];
        Row();
        p_.Cell(true, x.Name);
        p_.Cell(false, p_.General(At(st_.OptimalLHS, k)));
        p_.Cell(false, p_.General(At(st_.CompareLHS, k)));
        p_.Cell(false, RelationText(x.LGE));
        p_.Cell(false, p_.General(x.B));
        EndRow();
      }
      CloseTable();
    }
    // Item is tested first, so the subsection heading appears even when fewer than two constraints
    // leave it empty. Constraints 1 and 2 give the minimum and maximum shown, and the table lists
    // only constraints 3 onward.
    if (Item(6, 2) && m >= 2) {
      p_.Line("<h4>Número de alternativas por seleccionar: Mínimo = " + p_.General(st_.Constraints[1].B) +
              " - Máximo = " + p_.General(st_.Constraints[2].B) + "</h4>");
      if (m > 2) {
        p_.Line("<h4>Restricciones adicionales</h4>");
        OpenTable();
        Row();
        p_.Cell(true, "Nombre");
        p_.Cell(false, "Activo");
        ForActions(st_, [&](int a) { p_.Cell(true, Act(st_, a).Name); });
        p_.Cell(false, "Tipo");
        p_.Line("<td>RHS</td>");
        EndRow();
        for (int k = 3; k <= m; ++k) {
          const TConstraint& x = st_.Constraints[static_cast<std::size_t>(k)];
          Row();
          p_.Cell(true, x.Name);
          p_.Cell(false, YesNo(x.Active));
          // x.A is indexed by action id, giving one coefficient under each action column.
          ForActions(st_, [&](int a) { p_.Cell(false, p_.General(x.A[static_cast<std::size_t>(a)])); });
          p_.Cell(false, RelationText(x.LGE));
          p_.Cell(false, p_.General(x.B));
          EndRow();
        }
        CloseTable();
      }
    }
  }

  const Store& st_;
  const ReportRequest& r_;
  Page p_;
};

}  // namespace

// A new report is built for each call, so nothing carries over between pages.
std::string GenerateHTML(const Store& st, const ReportRequest& r) { return HtmlReport(st, r).Run(); }

}  // namespace orv
