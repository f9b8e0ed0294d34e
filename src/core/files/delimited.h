// Delimited text tables exchanged with spreadsheets: the import of
// evaluations (with names and preference parameters) into one scenario, the
// export of evaluations, parameters and flows, and the paste of a
// tab-separated block into the evaluation cells.
//
// Everything is read whole before anything is stored: a parse gives a staged
// table or an error naming the line and field (the cell for a paste), and
// only a staged table is ever applied. Bad input changes nothing.
//
// Encoding: a UTF-8 byte-order mark or valid UTF-8 reads as UTF-8, anything
// else as Windows-1252. Export writes Windows-1252 when every text fits, else
// UTF-8 with a mark; lines end in CR LF (CR LF, LF or CR are read).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_io.h"
#include "files/number_format.h"
#include "model/change.h"
#include "model/store.h"

namespace orv {

// The import layouts, numbered as the dialog lists them.
enum class ImportLayout {
  Complete = 1,     // "Completo": names and preference parameters too
  Table = 2,        // "Tabla": names and evaluations
  Evaluations = 3,  // "Evaluaciones": evaluations only
  Criterion = 4,    // "Criterio": one column, for one criterion
};

// Delimiter and quoting of the fields. Quoted fields run from a double quote
// to the next one; quotes inside them are not special.
struct DelimitedFormat {
  char Delimiter = ';';
  bool Quotes = false;
};

struct ImportOptions {
  ImportLayout Layout = ImportLayout::Table;
  DelimitedFormat Format;
  int Scen = 1;     // scenario id (1..Ns) the evaluations and parameters go to
  int CritPos = 1;  // display position of the criterion of ImportLayout::Criterion
};

// One staged evaluation.
struct StagedCell {
  enum Kind : unsigned char { Unchanged, Missing, Value };
  Kind What = Unchanged;
  double V = 0;
};

// Preference parameters of one criterion read from a file; absent ones are
// kept.
struct StagedParams {
  std::optional<std::string> Unit;
  std::optional<bool> Min, Abs;
  std::optional<double> Weight, Q, P, S;
  std::optional<PrefFunction> PrefFn;
};

// A block of the evaluation table of scenario Scen, ready to be stored: rows
// are action display positions Row0.., columns criterion display positions
// Col0... Names and parameters are empty for a paste.
struct StagedTable {
  int Na = 0, Nc = 0;  // the problem's counts when staged
  int Scen = 1;
  int Row0 = 1, Col0 = 1, Rows = 0, Cols = 0;
  std::vector<StagedCell> Cells;        // Rows * Cols, row by row
  std::vector<std::string> ActNames;    // per row; empty keeps the name
  std::vector<std::string> CritNames;   // per column; empty keeps the name
  std::vector<StagedParams> Params;     // per column, or empty
  StagedCell& At(int r, int c) { return Cells[static_cast<std::size_t>(r * Cols + c)]; }
  const StagedCell& At(int r, int c) const {
    return Cells[static_cast<std::size_t>(r * Cols + c)];
  }
};

// A table file that cannot be imported. Line and Field are 1-based (0: not
// about one line or field).
class ImportError : public FileError {
 public:
  ImportError(const std::string& message, int line, int field)
      : FileError(message), Line(line), Field(field) {}
  int Line, Field;
};

// A paste refused; the message names the cell.
class PasteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The text of a table file in UTF-8 (mark dropped).
std::string DecodeTableText(std::string_view bytes);

// Field reader: the field of line starting at pos (0-based), pos moved past
// the delimiter after it (to line.size() + 1 at the end of the line).
std::string ReadField(std::string_view line, std::size_t& pos, const DelimitedFormat& f);

// Reads the whole table file (bytes as read from disk) for the problem st.
// name stands for the file in messages. Throws ImportError naming the line
// and field when the file does not match the problem, a number or level does
// not convert, a parameter is out of range or the parameter block has no
// "s" line; a delimiter equal to a separator of fmt is refused (Line 0).
StagedTable ParseImportTable(const ProblemInputs& st, std::string_view bytes,
                             const ImportOptions& opt, const TLocaleEntry& fmt,
                             const std::string& name);

// Stores a staged table: names, parameters and evaluations of its scenario.
// Refused (None, nothing changed) when the counts are no longer those it was
// staged for. Change: None when nothing differs, Names when only names,
// Cell of the criterion when one criterion's parameters or evaluations
// changed, otherwise Cell of criterion -1 (every criterion) in the scenario,
// which RecomputationFor turns into Compute(-1, s).
Change ApplyImportTable(Store& st, const StagedTable& t);

// The "Exportar datos" choices.
struct ExportOptions {
  bool Evaluations = false;
  bool Preferences = false;
  bool UniFlows = true;
  bool Ranking = true;
  int Scen = 0;  // scenario id; 0: every scenario, in display order
  DelimitedFormat Format;
};

// Refused with this message: numbers would not read back.
inline constexpr const char* kDelimiterIsSeparator =
    "El delimitador coincide con un separador de los números.";
// Whether a delimiter clashes with the decimal or thousand separator of fmt.
bool DelimiterClashes(char delimiter, const TLocaleEntry& fmt);

// The exported text (UTF-8, CR LF). Throws FileError with
// kDelimiterIsSeparator when the delimiter clashes with fmt.
std::string ExportTables(const Store& st, const ExportOptions& opt, const TLocaleEntry& fmt);
// The bytes of an exported text: Windows-1252 when it fits, else UTF-8 with
// a mark.
std::string EncodeTableText(std::string_view text);
// ExportTables written at path through a temporary file renamed over it: a
// failure leaves the previous file and throws FileError.
void WriteExportFile(const Store& st, const ExportOptions& opt, const TLocaleEntry& fmt,
                     const std::string& path);

// Stages a tab-separated block (lines CR LF, LF or CR; a last empty line
// dropped) pasted on the evaluation cells of scenario s from action position
// row and criterion position col: numbers in fmt (for a currency criterion
// also as the table shows money), "?" or "n/a" for missing, an empty field
// for unchanged, a level label or level value for a qualitative criterion.
// Throws PasteError naming the cell for a bad field, a block past the last
// action or criterion, a cell outside the evaluations or scenario 0.
StagedTable ParsePasteBlock(const ProblemInputs& st, int s, int row, int col,
                            std::string_view text, const TLocaleEntry& fmt);

// One evaluation text of criterion k as typed, pasted or imported: false
// when it does not convert. money also takes the currency form of k.
bool ParseEvaluationText(const ProblemInputs& st, int k, std::string_view text,
                         const TLocaleEntry& fmt, bool money, StagedCell& out);

// The number format a problem names: its CurrentLocale entry of the
// built-in table, entry 0 ("Default") being "." decimals and "," thousands.
TLocaleEntry ProblemNumberFormat(const ProblemInputs& st);

}  // namespace orv
