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

// Reads the problem file at path into st and runs the full computation.
// The file is read into a fresh store that replaces st only when the whole
// file was read: on any error st is left exactly as it was and FileError (or
// NotAProblemFileError) is thrown, naming the file, the line and what was
// expected there. On success st.CurrentFile = path and st.IsSaved = true.
// legacy reads the layout of older files (no sorting fields in categories,
// no sort settings in "SORT"). A file that fails in the current layout but
// reads in the older one throws LegacyLayoutError.
void ReadProblemFile(Store& st, const std::string& path, bool legacy = false);

// The same from bytes already in memory; name stands for the file in
// messages and becomes CurrentFile.
void ReadProblemBytes(Store& st, std::string_view bytes, const std::string& name,
                      bool legacy = false);

// Only the parsing and checking of ReadProblemBytes: the store as the file
// describes it, nothing computed. session supplies what a file may leave
// unsaid and the program keeps across problems (the number format in use).
Store ParseProblem(std::string_view bytes, const std::string& name, bool legacy,
                   const Store* session = nullptr);

// The bytes of the problem file of st. Throws FileError, naming the item,
// when a number is not finite.
std::string FormatProblemFile(const Store& st);

// Writes the problem file of st at path through a temporary file renamed
// over the target, then sets st.IsSaved. On error (a number that is not
// finite, a full disk, a folder that cannot be written) the target is left
// as it was, st is unchanged and FileError is thrown.
void WriteProblemFile(Store& st, const std::string& path);

}  // namespace orv
