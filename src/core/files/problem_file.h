// Problem files (".qzg", and templates ".qzt" in the same format): reading
// into the store and writing it back.
//
// Encoding: Windows-1252 whenever every text of the problem fits in it (the
// files other installations read); otherwise the whole file is UTF-8 and
// starts with a byte-order mark, which the reader recognises. Lines are
// written with CR LF and read with CR LF, LF or CR.
#pragma once

#include <string>
#include <string_view>

#include "files/file_io.h"
#include "model/store.h"

namespace orv {

// The first line is not "PROMETHEE": the file is something else. The
// message names the file, and the encoding when the file is UTF-16 or
// UTF-32 text (which a problem never is).
class NotAProblemFileError : public FileError {
 public:
  NotAProblemFileError(const std::string& name, const std::string& encoding = {})
      : FileError(Message(name, encoding)) {}
  static std::string Message(const std::string& name, const std::string& encoding);
};

// The file reads in the layout of older files but not in the current one:
// the reader of older files is the one to use.
class LegacyLayoutError : public FileError {
 public:
  using FileError::FileError;
};

// Refuses, before anything else is read, bytes that do not start with the
// signature line (after an optional UTF-8 mark). head is the start of the
// file (kHeadBytes are enough).
void CheckProblemSignature(std::string_view head, const std::string& name);

// Parses and checks the bytes of a problem file: the store as the file
// describes it, nothing computed (doc/load.h computes and swaps it in).
// Throws FileError (or NotAProblemFileError) naming the file ("name"), the
// line and what was expected there. legacy reads the layout of older files
// (no sorting fields in categories, no sort settings in "SORT"); a file that
// fails in the current layout but reads in the older one throws
// LegacyLayoutError. session supplies what a file may leave unsaid and the
// program keeps across problems (the number format in use).
Store ParseProblem(std::string_view bytes, const std::string& name, bool legacy,
                   const ProblemInputs* session = nullptr);

// The bytes of the problem file of the inputs st (no result is read).
// Throws FileError, naming the item, when a number is not finite.
std::string FormatProblemFile(const ProblemInputs& st);

// Writes the problem file of st at path through a temporary file renamed
// over the target. On error (a number that is not finite, a full disk, a
// folder that cannot be written) the target is left as it was and FileError
// is thrown.
void WriteProblemFile(const ProblemInputs& st, const std::string& path);

}  // namespace orv
