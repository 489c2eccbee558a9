#pragma once
// Window geometry of the suite is in twips: 1/1440 inch, 15 twips per logical pixel at 96 dpi.
// Qt's device-pixel ratio takes care of high-dpi screens.
#include <cmath>

namespace corvane::platform {

inline constexpr int TwipsPerPixel = 15;

inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline int pixelsToTwips(int pixels) { return pixels * TwipsPerPixel; }

} // namespace corvane::platform
