// The analysis windows' captions, in one place (the tests compare against them).
#pragma once

#include <QString>

namespace orv::txt {

// Each caption is an inline variable, so every file that includes this header shares one object.
// Callers use kConstraintCaption and kBalanceCaption as window titles, and kBalanceCaption also
// labels the balance window's changes.
inline const QString kPromVCaption = QStringLiteral("PROMETHEE V");
inline const QString kConstraintCaption = QStringLiteral("Restricción");
inline const QString kPromSortCaption = QStringLiteral("PROMETHEE Sort");
inline const QString kEfficiencyCaption = QStringLiteral("Eficiencia I-O");
inline const QString kScoreCaption = QStringLiteral("Puntuación del Desempeño");
inline const QString kInputOutputCaption = QStringLiteral("Input/Output");
inline const QString kAdviserCaption = QStringLiteral("Bank Adviser");
inline const QString kDashboardCaption = QStringLiteral("Dashboard");
inline const QString kComparisonCaption = QStringLiteral("Comparación entre escenarios");
inline const QString kBalanceCaption = QStringLiteral("Balance of Power");

}  // namespace orv::txt
