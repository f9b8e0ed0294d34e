// What orvanta-cli rank writes for people: its help, its progress and its
// messages. The tests compare against these.
#pragma once

#include <string>

namespace orv::cli::txt {

// One string with its own line breaks, ending in one. The second usage line is indented with
// spaces to sit under the arguments of the first, and every option description starts in the same
// column, so renaming the command or an option means realigning by hand. The escaped quotes print
// as plain double quotes.
inline constexpr const char* kRankHelp =
    "Uso: orvanta-cli rank MODEL.qzg TABLE.csv OUT.csv [--scenario S] [--delimiter D]\n"
    "                      [--quotes] [--unicriterion] [--progress]\n"
    "\n"
    "Calcula los flujos PROMETHEE y la clasificación PROMETHEE II de una tabla de\n"
    "alternativas de cualquier longitud (millones de filas), con los criterios del\n"
    "problema MODEL.qzg: sus direcciones, funciones de preferencia, umbrales, pesos\n"
    "y escenarios. Las alternativas de MODEL.qzg no cuentan.\n"
    "\n"
    "TABLE.csv: una línea de cabecera con un rótulo para el id y el nombre o el\n"
    "nombre corto de cada criterio activo, en cualquier orden (una columna que no es\n"
    "un criterio se rechaza); luego una línea por alternativa: su id y sus\n"
    "evaluaciones, con el formato de números del problema. \"?\", \"n/a\" o un campo\n"
    "vacío: evaluación que falta.\n"
    "\n"
    "OUT.csv: id, phi+, phi-, phi y rank (la posición PROMETHEE II; los empates, en\n"
    "el orden de la tabla) por alternativa, en el orden de la tabla. Los números\n"
    "llevan \".\" y todas las cifras que hacen falta para leer el mismo double. Son los\n"
    "que da \"compute\" para el mismo problema. OUT.csv solo se escribe completo.\n"
    "\n"
    "  --scenario S     número del escenario; 0 es el conjunto de los escenarios\n"
    "                   activos (por defecto cuando hay más de uno)\n"
    "  --delimiter D    \";\" (por defecto), \",\", tab o space, para las dos tablas\n"
    "  --quotes         los textos pueden ir entre comillas dobles (y se escriben así)\n"
    "  --unicriterion   añade el flujo neto de cada criterio (con un escenario)\n"
    "  --progress       muestra el avance en la salida de errores aunque no sea un\n"
    "                   terminal\n";

// Stage names for the progress display: reading, computing and writing.
inline constexpr const char* kRankReading = "Leyendo";
inline constexpr const char* kRankComputing = "Calculando";
inline constexpr const char* kRankWriting = "Escribiendo";

// The table did not fit: what it needs per row and the limit it met.
inline std::string RankNoMemory(const std::string& table, long long limitMb,
                                long long bytesPerRow, long long rowsThatFit) {
  // Only formats: the three numbers are printed with std::to_string exactly as the caller gives
  // them, with no check that rowsThatFit agrees with limitMb and bytesPerRow. For example
  // ("t.csv", 512, 200, 2684354) reads "la tabla t.csv no cabe en la memoria: el límite es de 512
  // MB y cada alternativa necesita unos 200 bytes (caben unas 2684354 alternativas)".
  return "la tabla " + table + " no cabe en la memoria: el límite es de " +
         std::to_string(limitMb) + " MB y cada alternativa necesita unos " +
         std::to_string(bytesPerRow) + " bytes (caben unas " + std::to_string(rowsThatFit) +
         " alternativas)";
}

}  // namespace orv::cli::txt
