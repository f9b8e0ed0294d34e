// What orvanta-cli writes for people: the usage, each command's help and the
// error messages. The tests compare against these.
#pragma once

#include <string>
#include <string_view>

namespace orv::cli::txt {

// ---------------------------------------------------------------- help

inline constexpr const char* kUsage =
    "Uso: orvanta-cli ORDEN [ARGUMENTOS]\n"
    "\n"
    "Órdenes:\n"
    "  compute FILE [--format json|csv]   calcula el problema y escribe las clasificaciones\n"
    "  sample OUT.qzg                     escribe el problema de ejemplo\n"
    "  new --actions N --criteria M --scenarios K OUT.qzg\n"
    "                                     escribe un problema nuevo\n"
    "  convert IN OUT [--legacy]          lee un problema y lo escribe de nuevo\n"
    "  stability FILE [--scenario S] [--level L]\n"
    "                                     intervalos de estabilidad de los pesos\n"
    "  gaia FILE [--scenario S] [--mode criteria|scenarios]\n"
    "                                     el plano GAIA\n"
    "  sort FILE [--scenario S]           asignación PROMETHEE Sort a las clases\n"
    "  select FILE [--scenario S] [--timeout SEGUNDOS]\n"
    "                                     la selección PROMETHEE V\n"
    "  export FILE OUT [--scenario S|all] [--delimiter D] [--quotes]\n"
    "                                     exporta las tablas a un archivo de texto\n"
    "  import FILE TABLE OUT.qzg [--layout L] [--delimiter D] [--quotes]\n"
    "                                     importa una tabla de evaluaciones\n"
    "  report FILE OUT.html|OUT.xlsx|OUT.pdf [--sections LISTA]\n"
    "                                     escribe el reporte de todos los escenarios\n"
    "  rank MODEL.qzg TABLE.csv OUT.csv [--scenario S] [--unicriterion] ...\n"
    "                                     flujos y clasificación de una tabla de\n"
    "                                     millones de alternativas\n"
    "  import-xmcda DIR OUT.qzg           lee una carpeta XMCDA v3 como problema nuevo\n"
    "  export-xmcda FILE DIR [--scenario S] [--force]\n"
    "                                     escribe un escenario y sus flujos en XMCDA v3\n"
    "\n"
    "\"orvanta-cli ORDEN --help\" explica cada orden;\n"
    "\"orvanta-cli --version\" da la versión. Tras \"--\" todo argumento es un nombre\n"
    "de archivo, aunque empiece por \"-\".\n";

// Help of report: the output kind follows OUT's extension, HTML puts its images in a folder named
// after OUT, and --sections takes a comma list of whole sections such as 3 or subsections such as
// 3.5.
inline constexpr const char* kReportHelp =
    "Uso: orvanta-cli report FILE OUT.html|OUT.xlsx|OUT.pdf [--sections LISTA]\n"
    "\n"
    "Lee el problema FILE y escribe el reporte de todos sus escenarios en OUT, como página\n"
    "HTML (con sus imágenes en la carpeta OUT_Images), libro XLSX o documento PDF según la\n"
    "extensión de OUT. Las imágenes son las de cada vista en su primer estado.\n"
    "\n"
    "  --sections LISTA   secciones separadas por comas: \"completo\" (por defecto),\n"
    "                     \"basico\", una sección (\"3\": con todos sus apartados) o un\n"
    "                     apartado (\"3.5\": Rainbow)\n";

// Help of compute: scenario 0, the aggregate of all scenarios, comes before the numbered ones;
// each position gives id, name and three flows at full precision, as JSON unless --format csv.
inline constexpr const char* kComputeHelp =
    "Uso: orvanta-cli compute FILE [--format json|csv]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar la\n"
    "clasificación PROMETHEE II de cada escenario: primero el índice 0 (todos los\n"
    "escenarios), luego los escenarios por su número. Para cada posición: la alternativa\n"
    "(id y nombre) y sus flujos phi+, phi- y phi, con todas sus cifras.\n"
    "\n"
    "  --format json   (por defecto) un objeto JSON\n"
    "  --format csv    una línea de cabecera y una línea por escenario y posición\n";

// Help of sample, whose only argument is the output path.
inline constexpr const char* kSampleHelp =
    "Uso: orvanta-cli sample OUT.qzg\n"
    "\n"
    "Escribe el problema de ejemplo (la compra de un coche) en OUT.qzg.\n";

// Help of new: the limits of 2..10000 actions, 1..10000 criteria, 1..10 scenarios and at most
// 100000 cells are written into this text, while ProblemNotPossible receives its limits as
// arguments.
inline constexpr const char* kNewHelp =
    "Uso: orvanta-cli new --actions N --criteria M --scenarios K OUT.qzg\n"
    "\n"
    "Escribe en OUT.qzg un problema nuevo de N alternativas, M criterios y K escenarios\n"
    "con los valores por defecto. Límites: de 2 a 10000 alternativas, de 1 a 10000\n"
    "criterios, de 1 a 10 escenarios y N x M x K <= 100000.\n";

// Help of convert; --legacy says the input has the older file form, the case the legacy hints
// below refer to.
inline constexpr const char* kConvertHelp =
    "Uso: orvanta-cli convert IN OUT [--legacy]\n"
    "\n"
    "Lee el problema IN y lo escribe en OUT con la forma actual del archivo.\n"
    "  --legacy   IN tiene la forma de los archivos antiguos\n";

// Help of stability: an interval is the span of one dimension's weight, from 0 to 1, over which
// the order of the first L positions holds while the other weights keep their proportions; an L
// above the count means all.
inline constexpr const char* kStabilityHelp =
    "Uso: orvanta-cli stability FILE [--scenario S] [--level L]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar, como\n"
    "JSON, el intervalo de estabilidad del peso de cada dimensión: el tramo de pesos\n"
    "(de 0 a 1) dentro del cual no cambia el orden de las L primeras alternativas de la\n"
    "clasificación PROMETHEE II, las demás dimensiones conservando sus proporciones.\n"
    "\n"
    "  --scenario S   número del escenario; 0 (por defecto) es el conjunto de todos\n"
    "  --level L      número de primeras posiciones (por defecto todas; más de las que\n"
    "                 hay cuenta como todas)\n";

// Help of gaia: delta, the u, v, w coordinates of actions and axes, and a stick that is null when
// every weight is 0; scenarios mode needs scenario 0 and more than one active scenario, otherwise
// criteria are used and the output's mode says so.
inline constexpr const char* kGaiaHelp =
    "Uso: orvanta-cli gaia FILE [--scenario S] [--mode criteria|scenarios]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar, como\n"
    "JSON, el plano GAIA: la parte de la información que llevan los tres primeros ejes\n"
    "(delta), las coordenadas u, v, w de cada alternativa activa y del eje de cada\n"
    "variable, y el eje de decisión (stick; null cuando los pesos son todos 0). Todas\n"
    "las cifras de cada número.\n"
    "\n"
    "  --scenario S   número del escenario; 0 (por defecto) es el conjunto de todos\n"
    "  --mode criteria    (por defecto) una variable por dimensión\n"
    "  --mode scenarios   una variable por escenario activo; solo con el escenario 0 y\n"
    "                     más de un escenario activo, si no se calcula por criterios\n"
    "                     (\"mode\" dice lo calculado)\n";

// Help of sort: each action to sort gets a class interval from its net flow, null on scenario 0,
// for a relative threshold over a non-positive evaluation, or with central profiles; the default
// scenario is the first tab's.
inline constexpr const char* kSortHelp =
    "Uso: orvanta-cli sort FILE [--scenario S]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar, como\n"
    "JSON, la asignación PROMETHEE Sort: las clases 0..K y, para cada alternativa a\n"
    "clasificar (por su id), el intervalo de clases [low, high] según su flujo neto\n"
    "(PROMETHEE II). low y high son null cuando la alternativa no queda asignada\n"
    "(escenario 0, umbral relativo sobre una evaluación no positiva) y con perfiles\n"
    "centrales, que dan distancias y no clases.\n"
    "\n"
    "  --scenario S   número del escenario; por defecto el de la primera pestaña\n";

// Help of select: --timeout accepts decimal seconds and then gives the best selection found; the
// exit code is 0 for optimal, infeasible and interrupted alike.
inline constexpr const char* kSelectHelp =
    "Uso: orvanta-cli select FILE [--scenario S] [--timeout SEGUNDOS]\n"
    "\n"
    "Lee el problema FILE y escribe en la salida estándar, como JSON, la selección\n"
    "PROMETHEE V: el subconjunto de las alternativas activas que maximiza la suma de\n"
    "sus flujos netos bajo las restricciones del problema (las activas).\n"
    "\n"
    "  --scenario S        número del escenario de los flujos; 0 es el conjunto de\n"
    "                      todos; por defecto el primero en el orden de los escenarios\n"
    "  --timeout SEGUNDOS  detiene la búsqueda al cabo de ese tiempo (se admiten\n"
    "                      decimales) y da la mejor selección hallada (\"interrupted\")\n"
    "\n"
    "\"status\" es \"optimal\", \"infeasible\" (ninguna selección cumple las restricciones)\n"
    "o \"interrupted\"; el código de salida es 0 en los tres casos.\n";

// Help of export: the four tables of the data export, with numbers in the problem's own format;
// all and 0 both mean every scenario in tab order.
inline constexpr const char* kExportHelp =
    "Uso: orvanta-cli export FILE OUT [--scenario S|all] [--delimiter D] [--quotes]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en OUT, como texto\n"
    "delimitado, lo que escribe \"Exportar datos\" con las cuatro casillas marcadas: la\n"
    "tabla de evaluaciones, los parámetros de preferencia, los flujos unicriterio y el\n"
    "ordenamiento PROMETHEE. Los números llevan el formato que nombra el problema.\n"
    "\n"
    "  --scenario S     número del escenario; all o 0 (por defecto): todos, uno tras\n"
    "                   otro en el orden de las pestañas\n"
    "  --delimiter D    \";\" (por defecto), \",\", tab o space\n"
    "  --quotes         los textos entre comillas dobles\n";

// Help of import: the table's first line must give dimensions with the problem's action and
// criterion counts, the data goes into the first tab's scenario, and nothing is written when any
// part fails to read.
inline constexpr const char* kImportHelp =
    "Uso: orvanta-cli import FILE TABLE OUT.qzg [--layout L] [--delimiter D] [--quotes]\n"
    "\n"
    "Lee el problema FILE, importa el archivo de texto delimitado TABLE en el escenario\n"
    "de la primera pestaña, hace el cálculo completo y escribe el problema en OUT.qzg.\n"
    "La primera línea de TABLE es dimensions, el número de alternativas y el de\n"
    "criterios, que deben ser los del problema. Si algo de TABLE no se puede leer, no\n"
    "se escribe OUT.qzg.\n"
    "\n"
    "  --layout L       sin él, la tabla con los nombres (\"Tabla\");\n"
    "                   complete: nombres y parámetros de preferencia (\"Completo\");\n"
    "                   evaluations: solo las evaluaciones (\"Evaluaciones\");\n"
    "                   criterion N: una sola columna, la del criterio en la\n"
    "                   posición N (\"Criterio\")\n"
    "  --delimiter D    \";\" (por defecto), \",\", tab o space\n"
    "  --quotes         los textos pueden ir entre comillas dobles\n";

// ---------------------------------------------------------------- errors

inline constexpr std::string_view kProgram = "orvanta-cli";
// Thrown by ExpectPositionals when fewer positionals than required are given.
inline constexpr const char* kMissingArguments = "faltan argumentos";
// Printed by WriteStdout after the program name when stdout does not take the whole text.
inline constexpr const char* kOutputNotWritten = "no se puede escribir la salida";
inline constexpr const char* kOutOfMemory = "memoria insuficiente";
// A null why gives the message with nothing after the colon.
inline std::string ReportModuleMissing(const char* why) {
  return std::string("no se puede cargar el escritor de reportes: ") + (why ? why : "");
}
// Reported when a text from the problem cannot be written out because it is not valid UTF-8.
inline constexpr const char* kInvalidUtf8Output = "un texto del problema no es UTF-8 válido";
inline constexpr const char* kGaiaNotAvailable =
    "el plano GAIA no está disponible para este problema";
// After an older file read without --legacy.
inline constexpr const char* kLegacyHintConvert = "Para leerlo, añada --legacy.";
// The hint for commands other than convert: first turn the old file into the current form with
// convert and --legacy.
inline constexpr const char* kLegacyHintOther =
    "Conviértalo antes con \"orvanta-cli convert ENTRADA SALIDA --legacy\".";

// Turns a string_view into a std::string so the builders below can join it with +, which
// std::string offers for string_view operands only from C++26.
inline std::string S(std::string_view v) { return std::string(v); }

// e.g. UnknownCommand("foo") gives "orden desconocida: foo".
inline std::string UnknownCommand(std::string_view cmd) {
  return "orden desconocida: " + S(cmd);
}
// The help call is quoted inside parentheses; e.g. "sort" gives ("orvanta-cli sort --help" explica
// el uso).
inline std::string SeeHelp(std::string_view cmd) {
  return "(\"orvanta-cli " + S(cmd) + " --help\" explica el uso)";
}
// ParseArgs passes the whole argument, so "--foo=1" is reported with its "=1".
inline std::string UnknownOption(std::string_view arg) {
  return "opción desconocida: " + S(arg);
}
// ParseArgs passes the option name or, for a two-word value, the name and its first word, e.g.
// "--layout criterion".
inline std::string MissingValue(std::string_view option) {
  return "falta el valor de " + S(option);
}
// IntOption's message when an option with no fallback is absent, e.g. "falta --actions".
inline std::string MissingOption(std::string_view option) { return "falta " + S(option); }
// ExpectPositionals names the first positional beyond the expected count.
inline std::string ExtraArgument(std::string_view arg) { return "argumento de más: " + S(arg); }
// e.g. ("--level", "2.5") gives "--level espera un número entero: 2.5".
inline std::string NotAnInteger(std::string_view option, std::string_view value) {
  return S(option) + " espera un número entero: " + S(value);
}
// ScenarioOption's message; e.g. (5, 3) ends in "escenario 5 (0 a 3)", where 0 is the aggregate of
// all scenarios.
inline std::string NoSuchScenario(int s, int ns) {
  return "el problema no tiene el escenario " + std::to_string(s) + " (0 a " +
         std::to_string(ns) + ")";
}
// Lists json and csv, the two formats compute's help names.
inline std::string UnknownFormat(std::string_view format) {
  return "formato desconocido: " + S(format) + " (json o csv)";
}
// Names the three extensions that decide the report's output kind.
inline std::string BadReportExtension(std::string_view out) {
  return "el reporte " + S(out) + " debe terminar en .html, .xlsx o .pdf";
}
// criteria and scenarios are the two modes gaia's help accepts.
inline std::string UnknownMode(std::string_view mode) {
  return "modo desconocido: " + S(mode) + " (criteria o scenarios)";
}
// Lists the four delimiters that the export and import help texts name.
inline std::string UnknownDelimiter(std::string_view d) {
  return "delimitador desconocido: " + S(d) + " (\";\", \",\", tab o space)";
}
// Lists the three layout words; leaving out --layout, the plain named table, has no word of its
// own.
inline std::string UnknownLayout(std::string_view l) {
  return "formato de tabla desconocido: " + S(l) + " (complete, evaluations o criterion N)";
}
// n is shown as the text given, so a non-number appears as typed; positions run from 1 to nc.
inline std::string NoSuchCriterion(std::string_view n, int nc) {
  return "el problema no tiene el criterio en la posición " + S(n) + " (1 a " +
         std::to_string(nc) + ")";
}
// For export's --scenario, which accepts all besides a number.
inline std::string BadScenario(std::string_view v) {
  return "--scenario espera un número de escenario o all: " + S(v);
}
// The rejected level is printed, e.g. 0 gives a message ending in "mayor que 0: 0".
inline std::string LevelNotPositive(int level) {
  return "--level espera un número mayor que 0: " + std::to_string(level);
}
// Shows the rejected value exactly as typed.
inline std::string BadTimeout(std::string_view value) {
  return "--timeout espera un número de segundos: " + S(value);
}
// Every limit arrives as an argument except the lower bound of 1 for criteria and scenarios, which
// is fixed in the text.
inline std::string ProblemNotPossible(int na, int nc, int ns, int minActions, int maxActions,
                                      int maxCriteria, int maxScenarios, int maxCells) {
  return "un problema de " + std::to_string(na) + " alternativas, " + std::to_string(nc) +
         " criterios y " + std::to_string(ns) + " escenarios no es posible (de " +
         std::to_string(minActions) + " a " + std::to_string(maxActions) +
         " alternativas, de 1 a " + std::to_string(maxCriteria) + " criterios, de 1 a " +
         std::to_string(maxScenarios) + " escenarios y " + std::to_string(maxCells) +
         " evaluaciones como máximo)";
}

}  // namespace orv::cli::txt
