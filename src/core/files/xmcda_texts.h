// The messages of the XML reader and of the XMCDA import and export; the
// tests compare against the same functions.
#pragma once

#include <cstddef>
#include <string>

namespace orv::xmltxt {

// Every message that names an element builds its tag here, so Tag("weight") gives "<weight>"
// throughout.
inline std::string Tag(const std::string& name) { return "<" + name + ">"; }
// Adds double quotes around s as it stands, without changing any character inside it.
inline std::string Q(const std::string& s) { return "\"" + s + "\""; }

// ---------------------------------------------------------------- XML

inline constexpr const char* kNoElements = "el documento no tiene ningún elemento";
// Like kNoElements, these reasons start in lower case and have no final period, because Malformed
// places them after "el XML no es válido: " and adds the period itself.
inline constexpr const char* kTagMismatch = "una etiqueta de cierre no corresponde a la abierta";
inline constexpr const char* kEndsEarly = "el documento termina antes de cerrar sus elementos";
inline constexpr const char* kInvalidToken = "carácter o marca no válidos";
inline constexpr const char* kSyntax = "error de sintaxis";
inline constexpr const char* kUndefinedEntity = "entidad no definida";
inline constexpr const char* kDuplicateAttribute = "atributo repetido";
inline constexpr const char* kJunkAfterRoot = "hay algo más tras el elemento raíz";
inline constexpr const char* kEncoding = "codificación desconocida o incorrecta";
inline constexpr const char* kUnboundPrefix = "prefijo de espacio de nombres no declarado";
// This one reaches the user through AtLine, as the builder's own refusal made when the declaration
// starts, not as an expat error with a column.
inline constexpr const char* kDoctype =
    "el documento trae una declaración <!DOCTYPE>, que no se lee (podría declarar entidades)";

// Used for refusals known by line only. what must lack a final period: AtLine("criteria.xml", 12,
// "<criterion> sin atributo id") gives "criteria.xml, línea 12: <criterion> sin atributo id."
inline std::string AtLine(const std::string& file, int line, const std::string& what) {
  return file + ", línea " + std::to_string(line) + ": " + what + ".";
}
// col arrives already counted from one, so the first character of a line is column 1.
inline std::string Malformed(const std::string& file, int line, int col,
                             const std::string& reason) {
  return file + ", línea " + std::to_string(line) + ", columna " + std::to_string(col) +
         ": el XML no es válido: " + reason + ".";
}
// TooDeep and TooManyElements are fragments that go inside AtLine. TooDeep(256) gives "más de 256
// elementos anidados".
inline std::string TooDeep(int depth) {
  return "más de " + std::to_string(depth) + " elementos anidados";
}
// Takes a size_t because the limit is compared with the size of the element vector.
inline std::string TooManyElements(std::size_t n) {
  return "más de " + std::to_string(n) + " elementos";
}

// ---------------------------------------------------------------- XMCDA import

inline std::string NotAFolder(const std::string& dir) {
  // NotAFolder and MissingFile are complete sentences with their own period, unlike the fragments
  // that follow.
  return "\"" + dir + "\" no es una carpeta.";
}
inline std::string MissingFile(const std::string& dir, const std::string& file) {
  return "Falta el archivo " + file + " en la carpeta \"" + dir + "\".";
}
// why continues the sentence after "que", so it must read as a relative clause with no period of
// its own.
inline std::string NeededFile(const std::string& file, const std::string& why) {
  return "Falta el archivo " + file + ", que " + why + ".";
}
// The namespace found is quoted as given; a root without a namespace shows as "".
inline std::string NotXmcda(const std::string& ns) {
  return "el elemento raíz no es <XMCDA> de XMCDA 3.0.0 a 3.1.1 (espacio de nombres " +
         Q(ns) + ")";
}
inline std::string NoElement(const std::string& file, const std::string& element) {
  return file + ": no hay ningún elemento " + Tag(element) + ".";
}
// From here to BadFunctionName, the fragments open with the element's tag and carry no file, line
// or final period; the full sentences among them, such as MissingThreshold, name their file and
// end in a period.
inline std::string MissingChild(const std::string& parent, const std::string& child) {
  return Tag(parent) + " sin " + Tag(child);
}
inline std::string MissingId(const std::string& element) {
  return Tag(element) + " sin atributo id";
}
// Says the element itself is empty: EmptyId("criterion") gives "<criterion> vacío".
inline std::string EmptyId(const std::string& element) { return Tag(element) + " vacío"; }
inline std::string DuplicateId(const std::string& element, const std::string& id) {
  return Tag(element) + ": el id " + Q(id) + " está repetido";
}
inline std::string UnknownId(const std::string& element, const std::string& id,
                             const std::string& list) {
  return Tag(element) + ": " + Q(id) + " no está en " + list;
}
inline std::string Repeated(const std::string& element, const std::string& id) {
  return Tag(element) + ": " + Q(id) + " aparece más de una vez";
}
// Names both the alternative and the criterion, since a pair is repeated here rather than a single
// id.
inline std::string RepeatedPair(const std::string& alt, const std::string& crit) {
  return "<performance>: la evaluación de " + Q(alt) + " en " + Q(crit) +
         " aparece más de una vez";
}
inline std::string NotANumber(const std::string& element, const std::string& text) {
  return Tag(element) + ": " + Q(text) + " no es un número";
}
inline std::string NotFinite(const std::string& element, const std::string& text) {
  return Tag(element) + ": " + Q(text) + " no es un número finito";
}
// what names the quantity; text is the value as written, shown in parentheses without quotes.
inline std::string Negative(const std::string& element, const std::string& what,
                            const std::string& text) {
  return Tag(element) + ": " + what + " no puede ser negativo (" + text + ")";
}
// An empty found drops the tail. ExpectedNumber("weight", "") gives "<weight>: se esperaba <real>
// o <integer>", and with "label" it adds ", no <label>".
inline std::string ExpectedNumber(const std::string& element, const std::string& found) {
  return Tag(element) + ": se esperaba <real> o <integer>" +
         (found.empty() ? std::string() : ", no " + Tag(found));
}
inline std::string OneValue(const std::string& element) {
  return Tag(element) + " con más de un <value>";
}
inline std::string NotBoolean(const std::string& text) {
  return "<active>: " + Q(text) + " no es true ni false";
}
inline std::string BadType(const std::string& text) {
  return "<type>: " + Q(text) + " no es real ni fictive";
}
inline std::string BadDirection(const std::string& text) {
  return "<preferenceDirection>: " + Q(text) + " no es min ni max";
}
inline std::string NominalScale(const std::string& crit) {
  return "<nominal>: la escala del criterio " + Q(crit) + " no tiene dirección de preferencia";
}
inline std::string SeveralScales(const std::string& crit) {
  return "<scales>: el criterio " + Q(crit) + " tiene más de una escala";
}
inline std::string LinearThreshold(const std::string& crit) {
  return "<linear>: el criterio " + Q(crit) +
         " tiene un umbral lineal; solo se importan umbrales constantes";
}
// kind is inserted without quotes here, while SkippedThreshold quotes it.
inline std::string RepeatedThreshold(const std::string& crit, const std::string& kind) {
  return "<threshold>: el umbral " + kind + " del criterio " + Q(crit) +
         " aparece más de una vez";
}
// A full sentence naming criteria_thresholds.xml; fn names the function that reads the missing
// threshold.
inline std::string MissingThreshold(const std::string& crit, const std::string& kind,
                                    const std::string& fn) {
  return "criteria_thresholds.xml: falta el umbral " + kind + " del criterio " + Q(crit) +
         ", que su función " + fn + " necesita.";
}
inline std::string MissingWeight(const std::string& crit) {
  return "weights.xml: falta el peso del criterio " + Q(crit) + ".";
}
inline std::string MissingFunction(const std::string& crit) {
  return "generalised_criteria.xml: falta la función del criterio " + Q(crit) + ".";
}
// BadFunctionNumber and BadFunctionName cover the two ways a function is given: an integer from 1
// to 6, or one of the seven labels listed.
inline std::string BadFunctionNumber(const std::string& text) {
  return "<integer>: " + Q(text) + " no es una función de 1 a 6";
}
inline std::string BadFunctionName(const std::string& text) {
  return "<label>: " + Q(text) +
         " no es usual, u-shape, v-shape, level, v-shape-ind, gaussian ni specified";
}
// TooMany("alternative", "alternativas", 100) gives "<alternative>: más de 100 alternativas (lo
// más que admite un problema)".
inline std::string TooMany(const std::string& element, const std::string& what, int max) {
  return Tag(element) + ": más de " + std::to_string(max) + " " + what +
         " (lo más que admite un problema)";
}
inline std::string TooFewAlternatives(int n) {
  return "alternatives.xml: " + std::to_string(n) +
         " alternativas; un problema necesita al menos dos.";
}
// Joins a file and a reason and adds the period. TooFewActive("criteria.xml", kNoActiveCriterion)
// gives "criteria.xml: ningún criterio activo."
inline std::string TooFewActive(const std::string& file, const std::string& what) {
  return file + ": " + what + ".";
}
inline constexpr const char* kTooFewActiveAlternatives =
    "menos de dos alternativas activas; no hay nada que comparar";
inline constexpr const char* kNoActiveCriterion = "ningún criterio activo";
// Reports the product of the two counts against max, naming both files because neither alone
// exceeds it.
inline std::string TooManyCells(int na, int nc, int max) {
  return "alternatives.xml y criteria.xml: " + std::to_string(na) + " alternativas por " +
         std::to_string(nc) + " criterios son más de las " + std::to_string(max) +
         " evaluaciones que admite un problema.";
}

// What is left out, one line each in the message after the import.
inline std::string SkippedElement(const std::string& file, const std::string& element) {
  // Each skipped line has no final period; the lines are listed one per line under kSkippedHeader.
  return file + ": " + Tag(element) + " no se importa";
}
inline std::string SkippedFile(const std::string& file) {
  return file + ": el archivo no se importa";
}
inline std::string SkippedFictive(const std::string& id) {
  return "alternatives.xml: la alternativa ficticia " + Q(id) +
         " (un perfil) no se importa, ni sus evaluaciones";
}
// file and element name where only the first set of that element was imported.
inline std::string SkippedSecondSet(const std::string& file, const std::string& element) {
  return file + ": solo se importa el primer " + Tag(element) + "; los demás no";
}
inline std::string SkippedThreshold(const std::string& crit, const std::string& kind) {
  return "criteria_thresholds.xml: el umbral " + Q(kind) + " del criterio " + Q(crit) +
         " no se importa";
}
inline std::string SkippedComparison(const std::string& with) {
  return "method_parameters.xml: la comparación con " + Q(with) +
         " no se importa; los flujos comparan las alternativas entre sí";
}
inline std::string SkippedParameter(const std::string& id) {
  return "method_parameters.xml: el parámetro " + Q(id) + " no se importa";
}
// Ends in a colon because the skipped lines follow it.
inline constexpr const char* kSkippedHeader =
    "El problema no puede contener todo lo que trae la carpeta XMCDA; esto no se ha importado:";

// ---------------------------------------------------------------- XMCDA export

inline std::string FolderNotEmpty(const std::string& dir) {
  return "La carpeta \"" + dir + "\" no está vacía.";
}
// reason is appended as given, so the message ends however reason ends.
inline std::string CannotCreateFolder(const std::string& dir, const std::string& reason) {
  return "No se puede crear la carpeta \"" + dir + "\": " + reason;
}
inline std::string RelativeThresholds(const std::string& crit) {
  return "El criterio " + Q(crit) +
         " tiene umbrales relativos, que XMCDA no puede expresar; no se ha escrito nada.";
}
// what opens the sentence as given, so it must already start with a capital letter.
inline std::string NotFiniteExport(const std::string& what) {
  return what + " no es un número finito; no se ha escrito nada.";
}
// Scenario 0 stands for all scenarios and has no parameters of its own.
inline std::string NoScenarioParameters() {
  return "El escenario 0 (todos) no tiene parámetros propios: elija un escenario.";
}

}  // namespace orv::xmltxt
