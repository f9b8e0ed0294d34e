// The named colours of the pictures, as the store keeps colours: $00BBGGRR
// (so 0x0000FF is red). No Qt here: geometry functions use them too.
#pragma once

#include "model/store.h"

namespace orv {

inline constexpr TColor kClWhite = 0xFFFFFF;
inline constexpr TColor kClBlack = 0x000000;
inline constexpr TColor kClSilver = 0xC0C0C0;
inline constexpr TColor kClGrey = 0x808080;
inline constexpr TColor kClGreen = 0x008000;      // #008000
inline constexpr TColor kClLime = 0x00FF00;       // #00FF00
inline constexpr TColor kClRed = 0x0000FF;        // #FF0000
inline constexpr TColor kClBlue = 0xFF0000;       // #0000FF
inline constexpr TColor kClLightBlue = 0xE6D8AD;  // #ADD8E6
inline constexpr TColor kClLockBody = 0x20B0E0;   // the walking weights' lock
inline constexpr TColor kClLockLine = 0x404040;

}  // namespace orv
