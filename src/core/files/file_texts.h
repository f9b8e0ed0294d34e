// The messages of reading and writing files, in one place: the readers and
// writers build them here, and the tests compare against the same functions.
#pragma once

#include <string>

namespace orv::ftxt {

// Each kCannot* text is the "what" that file_io.cpp passes to SystemError through Fail, so it is
// followed by the quoted path and the system's reason.
inline constexpr const char* kCannotOpen = "No se puede abrir el archivo";
inline constexpr const char* kCannotRead = "No se puede leer el archivo";
inline constexpr const char* kCannotSave = "No se puede guardar el archivo";
inline constexpr const char* kCannotWrite = "No se puede escribir el archivo";
inline constexpr const char* kCannotCreate = "No se puede crear el archivo";
// Used only for a failing write during the overwrite in place, where the message must also warn
// that the file itself may now hold a mix of old and new content.
inline constexpr const char* kCannotWriteInPlace =
    "No se puede escribir el archivo (la carpeta no admite archivos nuevos y se escribía sobre "
    "el propio archivo, que puede haber quedado incompleto)";

// The path is wrapped in double quotes as it stands, with nothing escaped.
inline std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

// what (one of the k* above), the path and the system's reason.
inline std::string SystemError(const std::string& what, const std::string& path,
                               const std::string& reason) {
  // For example, SystemError(kCannotOpen, "a.txt", "No such file or directory") gives: No se puede
  // abrir el archivo "a.txt": No such file or directory. In file_io.cpp the reason comes from
  // strerror.
  return what + " " + Quoted(path) + ": " + reason;
}
// kind arrives with its article (from KindOf in file_io.cpp), so the sentence reads whole.
inline std::string NotAFile(const std::string& path, const std::string& kind) {
  return Quoted(path) + " no es un archivo: es " + kind + ".";
}
inline std::string TooLarge(const std::string& path) {
  return "El archivo " + Quoted(path) + " es demasiado grande";
}
inline std::string ChangedWhileRead(const std::string& path) {
  return "El archivo " + Quoted(path) + " cambió mientras se leía.";
}
// Unlike its neighbours, the path is not quoted here, which matches the wording file_io.h promises
// for a read-only target.
inline std::string ReadOnly(const std::string& path) {
  return "El archivo " + path + " es de solo lectura.";
}
// With an empty encoding only the first sentence is returned; otherwise a second one names the
// encoding found.
inline std::string NotAProblem(const std::string& name, const std::string& encoding = {}) {
  std::string s = "El archivo " + Quoted(name) + " no es un problema de Orvanta.";
  if (!encoding.empty())
    s += " Está en " + encoding + "; los problemas se guardan en Windows-1252 o UTF-8.";
  return s;
}
// where: the quoted file name; item: what was being read.
inline std::string EndsEarly(const std::string& where, int line, const std::string& expected,
                             const std::string& item) {
  // line is the last line that was read, and item names the element being read.
  return where + ": el archivo termina después de la línea " + std::to_string(line) +
         "; se esperaba " + expected + " (" + item + ").";
}
inline std::string DescUnclosed(const std::string& where, int line, const std::string& item) {
  return where + ", línea " + std::to_string(line) + ": el bloque de descripción (" + item +
         ") no termina con una línea \"</itemdesc>\".";
}
// This is the common "where, línea N: what" form; DeclaredUtf8 builds on it and quotes the name
// itself.
inline std::string AtLine(const std::string& where, int line, const std::string& what) {
  return where + ", línea " + std::to_string(line) + ": " + what;
}
inline std::string DeclaredUtf8(const std::string& name, int line) {
  return AtLine(Quoted(name), line, "el archivo se declara UTF-8 pero contiene texto que no lo es.");
}
// NotFinite and kInvalidUtf8 are lowercase fragments meant to follow a location prefix such as
// AtLine's.
inline std::string NotFinite(const std::string& item) {
  return "el valor de " + item + " no es un número finito.";
}
inline constexpr const char* kInvalidUtf8 = "el problema contiene texto que no es UTF-8 válido.";
// The leading space lets this be appended directly to a finished message.
inline constexpr const char* kOlderLayout = " El archivo tiene la forma de los archivos antiguos.";
inline std::string CannotSaveProblem(const std::string& path, const std::string& why) {
  return std::string(kCannotSave) + " " + Quoted(path) + ": " + why;
}

}  // namespace orv::ftxt
