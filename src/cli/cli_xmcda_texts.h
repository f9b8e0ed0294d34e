// What orvanta-cli import-xmcda and export-xmcda write for people.
#pragma once

#include <string>

namespace orv::cli::txt {

// Help text for import-xmcda, printed by the command's help option. It lists each XMCDA v3 file
// read from DIR and what it supplies to the new one-scenario problem. It also says that anything
// that can't be read names its file and element, and that OUT.qzg is then not written. Keep it in
// step with what the reader actually accepts.
inline constexpr const char* kImportXmcdaHelp =
    "Uso: orvanta-cli import-xmcda DIR OUT.qzg\n"
    "\n"
    "Lee la carpeta DIR de archivos XMCDA v3 (3.0.0 a 3.1.1, un archivo por clase de dato,\n"
    "como los intercambian los módulos PROMETHEE de diviz) y escribe en OUT.qzg un\n"
    "problema nuevo de un escenario, calculado:\n"
    "  alternatives.xml         alternativas (el id como nombre corto), activas o no\n"
    "  criteria.xml             criterios, activos o no\n"
    "  criteria_scales.xml      dirección de cada criterio (min o max; sin ella, max)\n"
    "  criteria_thresholds.xml  umbrales constantes: indifference, preference, sigma\n"
    "  weights.xml              el peso de cada criterio\n"
    "  performance_table.xml    las evaluaciones (una que falta es un valor ausente)\n"
    "  method_parameters.xml    la función de preferencia de todos, o specified\n"
    "  generalised_criteria.xml con specified: la función (1 a 6) de cada criterio\n"
    "Lo que el problema no puede contener (perfiles, categorías, un segundo juego de\n"
    "pesos) se nombra en un aviso y, si es opcional, se omite. Si algo no se puede leer,\n"
    "el mensaje nombra el archivo y el elemento, y no se escribe OUT.qzg.\n";

// Help text for export-xmcda. It lists the files written: the same set import-xmcda reads, plus
// the flow, rank and preference results. It states that preferences.xml is written only below 2000
// active alternatives, and that --force keeps files in DIR that are not XMCDA. Change it together
// with the export code.
inline constexpr const char* kExportXmcdaHelp =
    "Uso: orvanta-cli export-xmcda FILE DIR [--scenario S] [--force]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la carpeta DIR (que se\n"
    "crea si no existe) los archivos XMCDA v3 del escenario S: los mismos que lee\n"
    "import-xmcda y los resultados: positive_flows.xml, negative_flows.xml, flows.xml\n"
    "(flujo neto), ranks.xml (las alternativas de igual flujo neto comparten puesto) y,\n"
    "con menos de 2000 alternativas activas, preferences.xml (la matriz de preferencias\n"
    "agregadas). Los números llevan la forma más corta que se lee como el mismo número;\n"
    "cada archivo se escribe entero o no se escribe.\n"
    "\n"
    "  --scenario S   número del escenario; por defecto el de la primera pestaña\n"
    "  --force        escribe aunque DIR no esté vacía (reemplaza los archivos XMCDA;\n"
    "                 los demás quedan)\n";

// Hint sentence that suggests adding --force to write into the folder that was named.
inline constexpr const char* kForceHint = "Añada --force para escribir en ella.";
// Label word for notices, the "aviso" that the import help says names content the problem cannot
// hold.
inline constexpr const char* kWarning = "aviso";

}  // namespace orv::cli::txt
