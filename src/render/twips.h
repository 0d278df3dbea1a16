// Window positions are twips (1/1440 inch): 15 twips to a logical pixel at 96 dpi.
// Qt's own high-DPI scaling takes it from there.
#pragma once

#include <QRect>

namespace vek::render {

inline constexpr double kTwipsPerPixel = 15.0;

inline int tw(double twips) { return static_cast<int>(twips / kTwipsPerPixel + 0.5); }
inline double toTwips(double pixels) { return pixels * kTwipsPerPixel; }
inline QRect twRect(double left, double top, double width, double height)
{
    return QRect(tw(left), tw(top), tw(width), tw(height));
}

}  // namespace vek::render

namespace vek::ui {
using render::kTwipsPerPixel;
using render::toTwips;
using render::tw;
using render::twRect;
}  // namespace vek::ui
