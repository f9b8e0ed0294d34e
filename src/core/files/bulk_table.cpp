/*
 * Reads a delimited table of actions and their evaluations from a file, line by line, into one
 * column of doubles per criterion. It also writes the computed flows and ranks back out as a
 * delimited table. LineSource keeps a growing byte buffer over a file descriptor and hands out
 * views of whole lines. ReadBulkTable matches the header's columns to criteria, then splits each
 * body line with NextField and converts each needed field with FastNumber or ParseEvaluationText.
 * The ids are packed into one string with end offsets. WriteBulkRanking builds rows in a buffer
 * that it hands to an AtomicFileWriter in pieces of about 2 MiB, and commits only after the last
 * piece.
 */
#include "files/bulk_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "files/encoding.h"
#include "files/file_texts.h"

namespace orv {

namespace {

// A NaN marks a missing cell in the numeric columns. It is used for missing text, and for a
// qualitative field whose staged cell is not a value.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// A line longer than this is not a table's line.
constexpr std::size_t kMaxLineBytes = std::size_t{1} << 28;

// Wraps the text in double quotes for messages and copies it unchanged.
std::string Q(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Builds the prefix "name", line L, field F. A field of 0 leaves out the field part. The line kept
// in the ImportError is clamped to INT_MAX, but the message still shows the full 64-bit line
// number.
[[noreturn]] void Fail(const std::string& name, std::uint64_t line, std::size_t field,
                       const std::string& what) {
  std::string at = Q(name) + ", línea " + std::to_string(line);
  if (field > 0) at += ", campo " + std::to_string(field);
  throw ImportError(at + ": " + what, line > INT_MAX ? INT_MAX : static_cast<int>(line),
                    static_cast<int>(field));
}

// Only space and tab count as blanks. CR never reaches a field, because LineSource strips line
// ends.
bool Blank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && Blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && Blank(s.back())) s.remove_suffix(1);
  return s;
}

// True for an empty field, for "?", and for "n/a" in any mix of letter case ("N/a", "n/A"). Unlike
// ParseEvaluationText, an empty field here means missing, not unchanged.
bool IsMissingText(std::string_view t) {
  if (t.empty() || t == "?") return true;
  return t.size() == 3 && (t[0] == 'n' || t[0] == 'N') && t[1] == '/' &&
         (t[2] == 'a' || t[2] == 'A');
}

// The lines of a file read piece by piece: CR LF, LF or CR end a line.
class LineSource {
 public:
  // stat runs before open so that anything but a regular file is refused. O_NONBLOCK means that
  // open does not wait on a FIFO. fstat on the opened descriptor gives the size, which is used
  // only for progress reports and the row estimate.
  LineSource(const std::string& path) : path_(path), buf_(std::size_t{1} << 22) {
    struct stat sb;
    if (::stat(path.c_str(), &sb) != 0) Sys(ftxt::kCannotOpen);
    if (!S_ISREG(sb.st_mode)) throw FileError(ftxt::NotAFile(path, "algo que no es un archivo normal"));
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) Sys(ftxt::kCannotOpen);
    if (::fstat(fd_, &sb) != 0) Sys(ftxt::kCannotRead);
    // The size at open time. Growth of the file later is not reflected, so progress may report
    // more bytes than this.
    size_ = static_cast<std::uint64_t>(sb.st_size);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
  }
  // The destructor closes only a descriptor that was opened. If the constructor throws, the
  // destructor does not run at all.
  ~LineSource() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Copying is deleted because two copies would close the same descriptor.
  LineSource(const LineSource&) = delete;
  LineSource& operator=(const LineSource&) = delete;

  std::uint64_t Size() const { return size_; }
  // Bytes already shifted out of the buffer plus bytes consumed within it. This is the file offset
  // where the next unread line starts.
  std::uint64_t Consumed() const { return done_ + beg_; }
  std::uint64_t LineNo() const { return lineNo_; }

  // The next line, false at the end of the file. The view lasts until the
  // next call.
  bool Next(std::string_view& line) {
    // Looks for LF in the unread bytes, then for CR only before that LF. A CR ends a line only
    // when a byte after it is buffered or the file has ended, so a CR at the buffer's end waits
    // for a refill to learn whether an LF follows. For example, "a\r\nb" gives "a" then "b", and
    // "a\rb" gives the same two lines.
    for (;;) {
      const char* p = buf_.data() + beg_;
      const std::size_t len = end_ - beg_;
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', len));
      const std::size_t upTo = nl ? static_cast<std::size_t>(nl - p) : len;
      const char* cr = static_cast<const char*>(std::memchr(p, '\r', upTo));
      if (cr && (cr + 1 < p + len || eof_)) {
        const std::size_t l = static_cast<std::size_t>(cr - p);
        const bool crlf = cr + 1 < p + len && cr[1] == '\n';
        line = std::string_view(p, l);
        // Skips the CR, and also the LF when the two form a CR LF pair.
        beg_ += l + 1 + (crlf ? 1 : 0);
        ++lineNo_;
        return true;
      }
      if (!cr && nl) {
        line = std::string_view(p, upTo);
        beg_ += upTo + 1;
        ++lineNo_;
        return true;
      }
      // At the end of the file, a last line without a line end is still returned. Only an empty
      // remainder ends the stream.
      if (eof_) {
        if (len == 0) return false;
        line = std::string_view(p, len);
        beg_ = end_;
        ++lineNo_;
        return true;
      }
      // Each refill either adds bytes or sets eof_, so this loop always makes progress.
      Refill();
    }
  }

 private:
  [[noreturn]] void Sys(const char* what) {
    throw FileError(ftxt::SystemError(what, path_, std::strerror(errno)));
  }

  // Moves the unread bytes to the front and adds the dropped count to done_. This invalidates
  // every view returned earlier, which is why a line lasts only until the next call. The buffer
  // grows only when the unread bytes fill it entirely, that is, when a single line is longer than
  // the buffer.
  void Refill() {
    if (beg_ > 0) {
      std::memmove(buf_.data(), buf_.data() + beg_, end_ - beg_);
      done_ += beg_;
      end_ -= beg_;
      beg_ = 0;
    }
    if (end_ == buf_.size()) {
      if (buf_.size() >= kMaxLineBytes)
        throw FileError(Q(path_) + ", línea " + std::to_string(lineNo_ + 1) +
                        ": la línea es demasiado larga para una fila de la tabla.");
      buf_.resize(buf_.size() * 2);
    }
    for (;;) {
      // Makes one read per refill; a short read is enough because Next loops. A read interrupted
      // by a signal (EINTR) is retried.
      const ssize_t r = ::read(fd_, buf_.data() + end_, buf_.size() - end_);
      if (r < 0) {
        if (errno == EINTR) continue;
        Sys(ftxt::kCannotRead);
      }
      if (r == 0) eof_ = true;
      end_ += static_cast<std::size_t>(r);
      return;
    }
  }

  std::string path_;
  int fd_ = -1;
  // done_ counts the bytes shifted out of the buffer. lineNo_ is the 1-based number of the last
  // line returned, counting empty lines too.
  std::uint64_t size_ = 0, done_ = 0, lineNo_ = 0;
  std::vector<char> buf_;
  // The unread bytes are buf_[beg_, end_). eof_ is set once read returns 0.
  std::size_t beg_ = 0, end_ = 0;
  bool eof_ = false;
};

// ReadField of the import, on views: the field at pos, pos past the
// delimiter after it (line.size() + 1 at the end of the line).
std::string_view NextField(std::string_view line, std::size_t& pos, const DelimitedFormat& f) {
  // A pos past line.size() means no field is left, and the result is empty. A quoted field ends at
  // the next quote (a doubled quote is no escape), and any bytes between that quote and the next
  // delimiter are dropped. A quote with no closing quote takes the rest of the line. The views
  // point into line.
  if (pos > line.size()) return {};
  if (f.Quotes && pos < line.size() && line[pos] == '"') {
    const std::size_t close = line.find('"', pos + 1);
    if (close == std::string_view::npos) {
      const std::string_view field = line.substr(pos + 1);
      pos = line.size() + 1;
      return field;
    }
    const std::string_view field = line.substr(pos + 1, close - pos - 1);
    // The search for the delimiter starts after the closing quote, so for the line "a"x,b the
    // first field is a and pos lands on b.
    const void* d = std::memchr(line.data() + close + 1, f.Delimiter, line.size() - close - 1);
    pos = d ? static_cast<std::size_t>(static_cast<const char*>(d) - line.data()) + 1
            : line.size() + 1;
    return field;
  }
  // A delimiter as the last byte leaves pos equal to line.size(), so one more empty field follows.
  // For example, "a," gives "a" and then "".
  const void* d = std::memchr(line.data() + pos, f.Delimiter, line.size() - pos);
  if (!d) {
    const std::string_view field = line.substr(pos);
    pos = line.size() + 1;
    return field;
  }
  const std::size_t e = static_cast<std::size_t>(static_cast<const char*>(d) - line.data());
  const std::string_view field = line.substr(pos, e - pos);
  pos = e + 1;
  return field;
}

// ParseNumber and the finite test of ParseEvaluationText, without the copy
// when the decimal separator is ".".
bool FastNumber(std::string_view t, const TLocaleEntry& fmt, double& v) {
  // A decimal separator longer than one byte goes through ParseNumber and the finite test.
  if (fmt.DecimalSep.size() != 1) return ParseNumber(t, fmt, v) && std::isfinite(v);
  const char sep = fmt.DecimalSep[0];
  char tmp[64];
  // For a separator other than ".", the text is copied into a 64-byte buffer with the separator
  // turned into ".", and any "." refuses the field. With "," as the separator, "1.5" is refused
  // and "1,5" reads as 1.5. Longer texts fall back to ParseNumber.
  if (sep != '.') {
    if (t.size() > sizeof tmp) return ParseNumber(t, fmt, v) && std::isfinite(v);
    for (std::size_t i = 0; i < t.size(); ++i) {
      if (t[i] == '.') return false;
      tmp[i] = t[i] == sep ? '.' : t[i];
    }
    t = std::string_view(tmp, t.size());
  }
  // from_chars does not accept a leading "+", so it is removed here, and "+-1" is refused.
  // Overflowing text such as "1e400" fails with out_of_range, and "inf" or "nan" fail the finite
  // test.
  if (!t.empty() && t.front() == '+') {
    t.remove_prefix(1);
    if (!t.empty() && t.front() == '-') return false;
  }
  if (t.empty()) return false;
  double x = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), x);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(x)) return false;
  v = x;
  return true;
}

// The criterion's name, quoted for messages.
std::string CritLabel(const Store& st, int c) { return Q(st.Criteria[c].Name); }

}  // namespace

// Reads the header first, then streams the body. Every line's field count must equal the header's,
// and only the columns of needed criteria are converted. Each column in in.Table.Columns is
// indexed by criterion id, and the needed ones each hold one value per non-empty body line, in
// file order.
BulkInput ReadBulkTable(const Store& model, const std::vector<int>& needed,
                        const std::string& path, const BulkReadOptions& opt) {
  const DelimitedFormat& f = opt.Format;
  const TLocaleEntry& fmt = opt.Number;
  // Numbers are read without thousand separators: only the decimal one
  // would make a field ambiguous.
  if (fmt.DecimalSep == std::string(1, f.Delimiter))
    throw ImportError(kDelimiterIsSeparator, 0, 0);
  // The constructor throws FileError when the path is not a regular file or cannot be opened or
  // read.
  LineSource src(path);
  BulkInput in;
  // Indexed by criterion id from 1 to Nc; slot 0 is unused. Every id in needed must lie in that
  // range.
  in.ColumnName.assign(static_cast<std::size_t>(model.Nc) + 1, std::string());
  std::vector<char> want(static_cast<std::size_t>(model.Nc) + 1, 0);
  for (int c : needed) want[c] = 1;

  // The header, skipping empty lines before it.
  std::string_view line;
  do {
    if (!src.Next(line)) throw ImportError(Q(path) + ": la tabla está vacía.", 1, 0);
  } while (line.empty());
  // The header's real line number, used in its messages even when empty lines came before it.
  const std::uint64_t headerLine = src.LineNo();
  std::vector<int> colCrit;  // per field: criterion id, 0 for the id
  {
    // Only the header is decoded (BOM or CP1252), so criterion names compare as UTF-8. Body fields
    // are compared as their bytes stand.
    const std::string header = DecodeTableText(line);
    std::vector<std::string> extra;
    std::vector<std::size_t> colOf(static_cast<std::size_t>(model.Nc) + 1, 0);
    std::size_t pos = 0;
    // The first field is the id column, whatever its label, and colCrit[0] is 0 for it.
    NextField(header, pos, f);
    colCrit.push_back(0);
    while (pos <= header.size()) {
      // The 1-based number of this field: colCrit holds one entry per field read so far. For
      // example, the first criterion column gets j = 2.
      const std::size_t j = colCrit.size() + 1;  // 1-based field number
      const std::string_view name = Trim(NextField(header, pos, f));
      int found = 0, byName = 0;
      // Full names are tried first, across every criterion, and only then short names. A header
      // "Cost" therefore takes the criterion named Cost, even if another criterion has Cost as its
      // short name. Two criteria with the same trimmed name or short name make the column
      // ambiguous, and the read fails.
      for (int c = 1; c <= model.Nc; ++c)
        if (Trim(model.Criteria[c].Name) == name) {
          if (byName) Fail(path, headerLine, j, "hay dos criterios llamados " + Q(name) + ".");
          byName = c;
        }
      found = byName;
      if (!found)
        for (int c = 1; c <= model.Nc; ++c)
          if (Trim(model.Criteria[c].Short) == name) {
            if (found)
              Fail(path, headerLine, j, Q(name) + " es el nombre corto de dos criterios.");
            found = c;
          }
      // Unknown columns are collected so that one error names all of them after the loop.
      if (!found) {
        extra.push_back(Q(name));
        colCrit.push_back(0);
        continue;
      }
      // colOf holds the field number already taken by each criterion, so a second column for the
      // same criterion fails.
      if (colOf[found])
        Fail(path, headerLine, j,
             "el criterio " + CritLabel(model, found) + " ya tiene la columna " +
                 std::to_string(colOf[found]) + ".");
      colOf[found] = j;
      colCrit.push_back(found);
      in.ColumnName[found] = std::string(name);
      in.ColumnOrder.push_back(found);
    }
    if (!extra.empty()) {
      std::string list;
      for (const std::string& e : extra) list += (list.empty() ? "" : ", ") + e;
      Fail(path, headerLine, 0,
           (extra.size() == 1 ? "la columna " + list + " no es un criterio del problema."
                              : "las columnas " + list + " no son criterios del problema."));
    }
    std::string missing;
    for (int c : needed)
      if (!colOf[c]) missing += (missing.empty() ? "" : ", ") + CritLabel(model, c);
    if (!missing.empty())
      Fail(path, headerLine, 0, "faltan las columnas de los criterios " + missing + ".");
  }
  const std::size_t nFields = colCrit.size();
  // Only needed criteria of qualitative scale go through ParseEvaluationText, which accepts level
  // labels as well as level values.
  std::vector<char> qual(static_cast<std::size_t>(model.Nc) + 1, 0);
  for (int c : needed) qual[c] = model.Criteria[c].ScaleType == stQual;
  // Sized Nc + 1 and never resized afterwards, so the column pointers below stay valid. Columns
  // not needed stay empty.
  in.Table.Columns.resize(static_cast<std::size_t>(model.Nc) + 1);
  // Field j's column, or null for the id and the columns not read.
  std::vector<std::vector<double>*> col(nFields, nullptr);
  for (std::size_t j = 1; j < nFields; ++j)
    if (want[colCrit[j]]) col[j] = &in.Table.Columns[colCrit[j]];

  std::size_t rows = 0;
  // The offset of the first body byte, the base for the bytes-per-row estimate.
  const std::uint64_t bodyStart = src.Consumed();
  std::uint64_t lastReport = 0;
  while (src.Next(line)) {
    if (line.empty()) continue;
    if (rows == static_cast<std::size_t>(INT_MAX) - 1)
      Fail(path, src.LineNo(), 0,
           "la tabla pasa de " + std::to_string(INT_MAX - 1) + " alternativas, el límite.");
    // After 4096 rows, the bytes read so far give an average row size. For example, 409600 bytes
    // make 100 bytes per row, and a 1e9-byte body gives about 1e7 rows. The reservation is then
    // 1.05 × 1e7 + 1024, capped at 2.2e9. The id text reserves the same multiple of its current
    // size.
    if (rows == 4096) {
      // Room for the rows the file seems to hold, so that the columns do not
      // grow by copies.
      const double perRow = static_cast<double>(src.Consumed() - bodyStart) / 4096.0;
      const double est = static_cast<double>(src.Size() - bodyStart) / std::max(perRow, 1.0);
      const std::size_t room = static_cast<std::size_t>(std::min(est * 1.05 + 1024, 2.2e9));
      for (std::vector<double>* c : col)
        if (c) c->reserve(room);
      in.Ids.End.reserve(room);
      in.Ids.Text.reserve(static_cast<std::size_t>(static_cast<double>(in.Ids.Text.size()) / 4096.0 * static_cast<double>(room)));
    }
    // The id is kept exactly as read, without trimming or decoding. End records where it stops in
    // Text.
    std::size_t pos = 0, j = 0;
    const std::string_view id = NextField(line, pos, f);
    in.Ids.Text.append(id);
    in.Ids.End.push_back(in.Ids.Text.size());
    // Stops when the header's count is reached or the line runs out of fields.
    for (j = 1; j < nFields && pos <= line.size(); ++j) {
      const std::string_view field = NextField(line, pos, f);
      std::vector<double>* c = col[j];
      // Columns that are not needed are skipped without parsing.
      if (!c) continue;
      const std::string_view t = Trim(field);
      double v = kMissing;
      if (IsMissingText(t)) {
      } else if (!qual[colCrit[j]]) {
        // Field numbers in messages are 1-based, hence j + 1.
        if (!FastNumber(t, fmt, v))
          Fail(path, src.LineNo(), j + 1,
               Q(field) + " no es un número (criterio " + CritLabel(model, colCrit[j]) + ").");
      } else {
        StagedCell cell;
        if (!ParseEvaluationText(model, colCrit[j], t, fmt, false, cell))
          Fail(path, src.LineNo(), j + 1,
               Q(field) + " no es un nivel de la escala del criterio " +
                   CritLabel(model, colCrit[j]) + ".");
        // Only a Value cell gives a number; any other kind is stored as missing.
        v = cell.What == StagedCell::Value ? cell.V : kMissing;
      }
      c->push_back(v);
    }
    // A short line (j < nFields) or leftover fields (pos still inside) fails. The remaining fields
    // are counted first so the message shows the total. For example, with a 4-field header,
    // "a,1,2" reports 3 fields.
    if (j < nFields || pos <= line.size()) {
      std::size_t count = j;
      while (pos <= line.size()) {
        NextField(line, pos, f);
        ++count;
      }
      Fail(path, src.LineNo(), 0,
           "la línea tiene " + std::to_string(count) + " campos y la cabecera " +
               std::to_string(nFields) + ".");
    }
    ++rows;
    // A progress report is sent at most once per 4 MiB of input.
    if (opt.Progress && src.Consumed() - lastReport >= (std::uint64_t{1} << 22)) {
      lastReport = src.Consumed();
      opt.Progress(lastReport, src.Size());
    }
  }
  in.Table.Rows = rows;
  // The final report always shows the whole file as read.
  if (opt.Progress) opt.Progress(src.Size(), src.Size());
  return in;
}

void WriteBulkRanking(const std::string& path, const BulkIds& ids, const BulkResult& r,
                      const BulkWriteOptions& opt) {
  AtomicFileWriter out(path);
  // OnTemporary is called before any byte goes to the temporary file.
  if (opt.OnTemporary) opt.OnTemporary(out.TempPath());
  const char d = opt.Format.Delimiter;
  std::string buf;
  buf.reserve(std::size_t{1} << 21);
  // Quotes are added only when the format asks for them; the text itself is copied unchanged.
  auto text = [&](std::string_view s) {
    if (opt.Format.Quotes) buf += '"';
    buf += s;
    if (opt.Format.Quotes) buf += '"';
  };
  // Writes a delimiter and then the shortest text that reads back to the same double, always with
  // "." as the decimal point. 32 bytes hold any such form.
  auto num = [&](double v) {
    char b[32];
    const auto res = std::to_chars(b, b + sizeof b, v);
    buf += d;
    buf.append(b, res.ptr);
  };
  text("id");
  for (const char* h : {"phi+", "phi-", "phi", "rank"}) {
    buf += d;
    text(h);
  }
  for (const std::string& name : opt.UniNames) {
    buf += d;
    text(name);
  }
  buf += "\r\n";
  // The row count comes from Phi. PhiPlus, PhiMinus, Rank and each UniPhi column must hold at
  // least that many entries.
  const std::size_t n = r.Phi.size();
  for (std::size_t a = 0; a < n; ++a) {
    text(ids.At(a));
    num(r.PhiPlus[a]);
    num(r.PhiMinus[a]);
    num(r.Phi[a]);
    buf += d;
    char b[16];
    buf.append(b, std::to_chars(b, b + sizeof b, r.Rank[a]).ptr);
    // UniPhi is indexed by criterion id. UniNames (in the header) and UniCriteria (in the rows)
    // are written in parallel, so they must match in length and order.
    for (int c : opt.UniCriteria) num(r.UniPhi[static_cast<std::size_t>(c)][a]);
    buf += "\r\n";
    // The buffer is flushed at about 2 MiB, and progress is reported in rows at each flush.
    if (buf.size() >= (std::size_t{1} << 21)) {
      out.Write(buf);
      buf.clear();
      if (opt.Progress) opt.Progress(a + 1, n);
    }
  }
  out.Write(buf);
  // Commit runs only after the last write, so an exception thrown earlier leaves path as it was.
  out.Commit();
  if (opt.Progress) opt.Progress(n, n);
}

}  // namespace orv
