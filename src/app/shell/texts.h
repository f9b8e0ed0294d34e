// The texts the shell shows, in one place.
#pragma once

#include <QString>

namespace orv::txt {

inline const QString kProduct = QStringLiteral("Orvanta");
inline const QString kUnnamed = QStringLiteral("sin nombre");
inline const QString kSaved = QStringLiteral("(guardado)");
inline const QString kNotSaved = QStringLiteral("(no guardado)");
inline const QString kConfirmLoss = QStringLiteral("Datos actuales no se guarda. ¿Estás seguro?");
// report_command asks this only after the final path is known, because SaveFileNameIn never asks
// about overwriting.
inline const QString kConfirmOverwrite =
    QStringLiteral("El archivo ya existe y será reemplazado. Está seguro?");
inline const QString kIniNotSaved = QStringLiteral("No se puede guardar el archivo INI");
inline const QString kRecentEmpty = QStringLiteral("<vacío>");
// The caption of scenario tab 0. Session::CurrentTab treats that tab as having no scenario of its
// own, and exportXmcda then falls back to tab 1's scenario.
inline const QString kAll = QStringLiteral("Todos");
inline const QString kAllCell = QStringLiteral("(todos)");
inline const QString kNA = QStringLiteral("n/a");
// Qt filter form: ";;" separates two entries that the file dialog offers as separate choices.
inline const QString kProblemFilter =
    QStringLiteral("Orvanta archivos (*.qzg);;text archivos (*.txt)");
inline const QString kTemplateFilter = QStringLiteral("Orvanta template (*.qzt)");
// "Importar XMCDA..." and "Exportar XMCDA...": folder choosers and the export's progress.
inline const QString kXmcdaImportCaption = QStringLiteral("Importar XMCDA");
inline const QString kXmcdaExportCaption = QStringLiteral("Exportar XMCDA");
inline const QString kXmcdaExporting = QStringLiteral("Exportando a XMCDA...");
// %1 is the folder exactly as the dialog returned it; exportXmcda asks this only when
// XmcdaFolderState reports NotEmpty.
inline QString XmcdaFolderNotEmpty(const QString& dir) {
  return QStringLiteral("La carpeta \"%1\" no está vacía: los archivos XMCDA que tenga serán "
                        "reemplazados. ¿Está seguro?").arg(dir);
}
inline const QString kConfirm = QStringLiteral("Confirmar");
// The undo commands; a step's caption follows ("Deshacer evaluación").
inline const QString kUndo = QStringLiteral("Deshacer");
inline const QString kRedo = QStringLiteral("Rehacer");
inline const QString kNotAvailable = QStringLiteral("No disponible");
inline const QString kAvailLater =
    QStringLiteral("Esta característica estará disponible en una próxima versión");
inline const QString kClose = QStringLiteral("Cerrar");
inline const QString kHelpFile = QStringLiteral("orvanta_help.html");
inline const QString kKeepTwoActions = QStringLiteral(
    "No se puede eliminar la alternativa: el problema necesita al menos dos alternativas.");
inline const QString kKeepOneCriterion = QStringLiteral(
    "No se puede eliminar el criterio: el problema necesita al menos un criterio.");
inline const QString kExamplesFolder = QStringLiteral("Ejemplos");
inline const QString kNoExamples = QStringLiteral("(no se encuentran los ejemplos)");
// The path goes on a line of its own under the message, so a long path does not run into the
// sentence.
inline QString ExamplesNotCopied(const QString& path) {
  return QStringLiteral("No se pueden copiar los ejemplos en:\n%1").arg(path);
}
// Level and Linear need Q <= P: an edit that would cross them is refused,
// and a file that holds them crossed shows it on both cells.
inline QString ThresholdsCrossed(const QString& q, const QString& p) {
  // arg(q, p) puts Q's text in %1 and P's in %2, as the caller formatted them. The message says
  // the edit left everything unchanged, so the caller must refuse the edit before showing it.
  return QStringLiteral("El umbral de indiferencia Q (%1) no puede ser mayor que el umbral de "
                        "preferencia P (%2) en las funciones Nivel y Lineal. No se ha cambiado "
                        "nada.")
      .arg(q, p);
}
// For the cells of a file that already holds crossed thresholds, where the edit-time refusal
// cannot apply.
inline const QString kThresholdsCrossedTip = QStringLiteral(
    "Q es mayor que P: corrija los umbrales (Q debe ser menor o igual que P).");
// The path is shown so the user can open the page by hand when the browser call fails.
inline QString HelpNotOpened(const QString& path) {
  return QStringLiteral("No se puede abrir la ayuda en el navegador. La página de ayuda está "
                        "en:\n%1").arg(path);
}
// The help menu's web pages.
inline const QString kWebSiteCaption = QStringLiteral("Orvanta en la web");
inline const QString kWebSiteUrl = QStringLiteral("https://orvanta.org/");
inline const QString kBlogUrl =
    QStringLiteral("https://en.wikipedia.org/wiki/Multiple-criteria_decision_analysis");
inline const QString kFaqUrl = QStringLiteral(
    "https://en.wikipedia.org/wiki/"
    "Preference_ranking_organization_method_for_enrichment_evaluation");

// why fills the parentheses, for example an exception's message; the text tells the user that
// default values are in use from then on.
inline QString SettingsUnread(const QString& why) {
  return QStringLiteral("No se pudo leer la configuración (%1). Se usan los valores por defecto.")
      .arg(why);
}
// name fills %1 and when fills %2; the message ends in a question, so it is meant for a Yes/No
// box.
inline QString RecoveryFound(const QString& name, const QString& when) {
  return QStringLiteral("Se encontró una copia de recuperación de %1 (%2). ¿Recuperarla?")
      .arg(name, when);
}

// The rejected input is shown in quotes so that leading or trailing spaces stay visible.
inline QString NotANumber(const QString& text) {
  return QStringLiteral("'%1' no es un valor numérico válido.").arg(text);
}

}  // namespace orv::txt
