// The pictures' window captions, in one place (the tests compare against them).
#pragma once

#include <QString>

namespace orv::txt {

// Each caption is an inline const QString, so every file that includes this header shares one
// object per caption.
inline const QString kRankingCaption = QStringLiteral("Ordenamiento PROMETHEE");
inline const QString kDiamondCaption = QStringLiteral("PROMETHEE Diamond");
inline const QString kNetworkCaption = QStringLiteral("PROMETHEE Network");
inline const QString kRainbowCaption = QStringLiteral("PROMETHEE Rainbow");
inline const QString kFlowTableCaption = QStringLiteral("Tabla de flujos PROMETHEE");
inline const QString kFlowMatrixCaption = QStringLiteral("Flujos de Preferencia");
inline const QString kGaiaCaption = QStringLiteral("GAIA");
inline const QString kWalkingWeightsCaption = QStringLiteral("Walking Weights");
// The stability window passes this to PictureWindow as its title.
inline const QString kStabilityCaption = QStringLiteral("Visual Stability Intervals");

}  // namespace orv::txt
