// orvanta-cli: reads, computes, creates and converts problem files without
// the windows. Errors go to stderr with exit code 2.
#include <charconv>
#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_args.h"
#include "cmd_gaia.h"
#include "cmd_sort.h"
#include "cmd_select.h"
#include "cmd_stability.h"
#include "doc/load.h"
#include "files/problem_file.h"
#include "model/editing.h"
#include "model/store.h"

namespace {

using namespace orv::cli;

constexpr const char* kUsage =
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
    "\n"
    "\"orvanta-cli ORDEN --help\" explica cada orden;\n"
    "\"orvanta-cli --version\" da la versión. Tras \"--\" todo argumento es un nombre\n"
    "de archivo, aunque empiece por \"-\".\n";

constexpr const char* kComputeHelp =
    "Uso: orvanta-cli compute FILE [--format json|csv]\n"
    "\n"
    "Lee el problema FILE, hace el cálculo completo y escribe en la salida estándar la\n"
    "clasificación PROMETHEE II de cada escenario: primero el índice 0 (todos los\n"
    "escenarios), luego los escenarios por su número. Para cada posición: la alternativa\n"
    "(id y nombre) y sus flujos phi+, phi- y phi, con todas sus cifras.\n"
    "\n"
    "  --format json   (por defecto) un objeto JSON\n"
    "  --format csv    una línea de cabecera y una línea por escenario y posición\n";

constexpr const char* kSampleHelp =
    "Uso: orvanta-cli sample OUT.qzg\n"
    "\n"
    "Escribe el problema de ejemplo (la compra de un coche) en OUT.qzg.\n";

constexpr const char* kNewHelp =
    "Uso: orvanta-cli new --actions N --criteria M --scenarios K OUT.qzg\n"
    "\n"
    "Escribe en OUT.qzg un problema nuevo de N alternativas, M criterios y K escenarios\n"
    "con los valores por defecto. Límites: de 2 a 10000 alternativas, de 1 a 10000\n"
    "criterios, de 1 a 10 escenarios y N x M x K <= 100000.\n";

constexpr const char* kConvertHelp =
    "Uso: orvanta-cli convert IN OUT [--legacy]\n"
    "\n"
    "Lee el problema IN y lo escribe en OUT con la forma actual del archivo.\n"
    "  --legacy   IN tiene la forma de los archivos antiguos\n";

std::string Shortest(double v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, res.ptr);
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// Ranked actions of scenario index s: positions 1..NaActive of Order.
template <typename F>
void ForEachRanked(const orv::Store& st, int s, F f) {
  for (int p = 1; p <= st.NaActive && p < static_cast<int>(st.Order.size()); ++p) {
    const int a = st.Order[p][s];
    if (a < 1 || a > st.Na) continue;
    f(p, a);
  }
}

std::string ComputeJson(const orv::Store& st, const std::string& file) {
  nlohmann::ordered_json root;
  root["file"] = file;
  root["actions"] = st.Na;
  root["criteria"] = st.Nc;
  root["scenarios"] = st.Ns;
  nlohmann::ordered_json results = nlohmann::ordered_json::array();
  for (int s = 0; s <= st.Ns; ++s) {
    nlohmann::ordered_json r;
    r["scenario"] = s;
    r["name"] = st.Scenarios[s].Name;
    nlohmann::ordered_json ranking = nlohmann::ordered_json::array();
    ForEachRanked(st, s, [&](int p, int a) {
      nlohmann::ordered_json e;
      e["position"] = p;
      e["id"] = a;
      e["name"] = st.Actions[a].Name;
      e["phi_plus"] = st.PhiPlus[a][s];
      e["phi_minus"] = st.PhiMinus[a][s];
      e["phi"] = st.Phi[a][s];
      ranking.push_back(std::move(e));
    });
    r["ranking"] = std::move(ranking);
    results.push_back(std::move(r));
  }
  root["results"] = std::move(results);
  return root.dump(2) + "\n";
}

std::string ComputeCsv(const orv::Store& st) {
  std::string out = "scenario,scenario_name,position,id,name,phi_plus,phi_minus,phi\n";
  for (int s = 0; s <= st.Ns; ++s) {
    ForEachRanked(st, s, [&](int p, int a) {
      out += std::to_string(s) + "," + CsvField(st.Scenarios[s].Name) + "," + std::to_string(p) +
             "," + std::to_string(a) + "," + CsvField(st.Actions[a].Name) + "," +
             Shortest(st.PhiPlus[a][s]) + "," + Shortest(st.PhiMinus[a][s]) + "," +
             Shortest(st.Phi[a][s]) + "\n";
    });
  }
  return out;
}

int RunCompute(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--format"}, {});
  if (args.help) return WriteStdout(kComputeHelp);
  ExpectPositionals(args, 1);
  const std::string format(Option(args, "--format").value_or("json"));
  if (format != "json" && format != "csv")
    throw UsageError{"formato desconocido: " + format + " (json o csv)"};
  const std::string file(args.positional[0]);
  orv::Store st;
  orv::ReadProblemFile(st, file, false);
  return WriteStdout(format == "json" ? ComputeJson(st, file) : ComputeCsv(st));
}

int RunSample(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {}, {});
  if (args.help) return WriteStdout(kSampleHelp);
  ExpectPositionals(args, 1);
  orv::Store st;
  orv::LoadSampleProblem(st);
  orv::WriteProblemFile(st, std::string(args.positional[0]));
  return 0;
}

int RunNew(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {"--actions", "--criteria", "--scenarios"}, {});
  if (args.help) return WriteStdout(kNewHelp);
  ExpectPositionals(args, 1);
  const int na = IntOption(args, "--actions");
  const int nc = IntOption(args, "--criteria");
  const int ns = IntOption(args, "--scenarios");
  orv::Store st;
  if (!orv::NewProblem(st, na, nc, ns)) {
    std::fprintf(stderr,
                 "orvanta-cli: un problema de %d alternativas, %d criterios y %d escenarios no "
                 "es posible (de %d a %d alternativas, de 1 a %d criterios, de 1 a %d "
                 "escenarios y %d evaluaciones como m\xC3\xA1ximo)\n",
                 na, nc, ns, orv::kMinActions, orv::kMaxActions, orv::kMaxCriteria,
                 orv::kMaxScenarios, orv::kMaxProblemCells);
    return kExitError;
  }
  orv::WriteProblemFile(st, std::string(args.positional[0]));
  return 0;
}

int RunConvert(int argc, char** argv) {
  Args args = ParseArgs(argc, argv, {}, {"--legacy"});
  if (args.help) return WriteStdout(kConvertHelp);
  ExpectPositionals(args, 2);
  orv::Store st;
  orv::ReadProblemFile(st, std::string(args.positional[0]), Option(args, "--legacy").has_value());
  orv::WriteProblemFile(st, std::string(args.positional[1]));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed output pipe is an error to report, not a reason to die.
  std::signal(SIGPIPE, SIG_IGN);
  // So is the file-size limit: the save reports "File too large".
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc < 2) {
    std::fputs(kUsage, stderr);
    return kExitError;
  }
  const std::string_view cmd = argv[1];
  try {
    if (IsHelp(cmd)) return WriteStdout(kUsage);
    if (cmd == "--version" || cmd == "-V") return WriteStdout("orvanta-cli " ORV_VERSION "\n");
    if (cmd == "compute") return RunCompute(argc, argv);
    if (cmd == "sample") return RunSample(argc, argv);
    if (cmd == "new") return RunNew(argc, argv);
    if (cmd == "convert") return RunConvert(argc, argv);
    if (cmd == "stability") return orv::cli::RunStability(argc, argv);
    if (cmd == "gaia") return orv::cli::RunGaia(argc, argv);
    if (cmd == "sort") return orv::cli::RunSort(argc, argv);
    if (cmd == "select") return orv::cli::RunSelect(argc, argv);
    std::fprintf(stderr, "orvanta-cli: orden desconocida: %s\n\n%s", argv[1], kUsage);
    return kExitError;
  } catch (const UsageError& e) {
    std::fprintf(stderr, "orvanta-cli %s: %s\n(\"orvanta-cli %s --help\" explica el uso)\n",
                 argv[1], e.message.c_str(), argv[1]);
  } catch (const orv::LegacyLayoutError& e) {
    std::fprintf(stderr, "orvanta-cli: %s\n%s\n", e.what(),
                 cmd == "convert"
                     ? "Para leerlo, a\xC3\xB1" "ada --legacy."
                     : "Convi\xC3\xA9rtalo antes con \"orvanta-cli convert ENTRADA SALIDA --legacy\".");
  } catch (const std::bad_alloc&) {
    std::fputs("orvanta-cli: memoria insuficiente\n", stderr);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "orvanta-cli: %s\n", e.what());
  }
  return kExitError;
}
