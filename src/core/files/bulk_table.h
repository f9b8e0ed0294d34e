// The tables of the command line's "rank": a delimited table of any number
// of actions, read as a stream into columns of numbers (the text is never
// held whole), and the flows and ranks written back as a stream.
//
// The table: a header line, "id" (any label) then one column per criterion,
// named by its name or short name, in any order; then one line per action,
// its id and its evaluations. The import rules apply to the fields: the
// delimiter and quotes of DelimitedFormat, numbers in the problem's number
// format (a level's label or value for a qualitative criterion), "?" or
// "n/a" missing; an empty field is missing too, as there is no value to
// keep. Lines end in CR LF, LF or CR; empty lines are skipped.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bulk_rank.h"
#include "files/delimited.h"

namespace orv {

struct BulkIds {
  std::string Text;                  // every id, one after the other
  std::vector<std::uint64_t> End;    // id k (0-based) ends at End[k]
  std::string_view At(std::size_t k) const {
    const std::uint64_t b = k ? End[k - 1] : 0;
    return std::string_view(Text).substr(b, End[k] - b);
  }
};

struct BulkInput {
  BulkTable Table;
  BulkIds Ids;
  // Per criterion id, the column's name as the header writes it (empty for
  // criteria without a column).
  std::vector<std::string> ColumnName;
  // Criterion ids in the order of the header's columns.
  std::vector<int> ColumnOrder;
};

struct BulkReadOptions {
  DelimitedFormat Format;
  TLocaleEntry Number;
  // Bytes read so far and the file's size, now and then.
  std::function<void(std::uint64_t, std::uint64_t)> Progress;
};

// Reads the table at path for the problem model; the criteria ids of needed
// must have a column (the others may have one, which is not read). Throws
// ImportError naming the line and field of what does not fit, FileError when
// the file cannot be read.
BulkInput ReadBulkTable(const Store& model, const std::vector<int>& needed,
                        const std::string& path, const BulkReadOptions& opt);

// Writes id, phi+, phi-, phi, rank (and, per criterion in crits, its net
// flow under the given header names) per row in the table's order, numbers
// in the shortest form that reads back to the same double, "." decimals.
// Through an AtomicFileWriter: nothing at path changes unless all is written.
// onTemporary sees the temporary file's name before anything is written.
struct BulkWriteOptions {
  DelimitedFormat Format;
  std::vector<int> UniCriteria;
  std::vector<std::string> UniNames;
  std::function<void(std::uint64_t, std::uint64_t)> Progress;  // rows done, rows
  std::function<void(const std::string&)> OnTemporary;
};
void WriteBulkRanking(const std::string& path, const BulkIds& ids, const BulkResult& r,
                      const BulkWriteOptions& opt);

}  // namespace orv
