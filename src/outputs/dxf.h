// Vek's drawings as DXF for a detailer's CAD (docs/dxf.md): one beam's
// elevation, line for line and text for text as the other drawings draw it,
// and a schedule: its sheet, every member's elevation and every bent mark's
// shape, each a block of its own. In millimetres, y up.
#pragma once

#include <string>
#include <string_view>

#include "details/solution.h"
#include "project/project.h"
#include "schedule/schedule.h"

namespace vek {

// The layers, in the order the files declare them.
inline constexpr std::string_view kDxfLayers[] = {"SUPPORTS", "BOTTOM_BARS", "TOP_BARS", "BENT_BARS", "LENGTHS",
                                                  "BAYS",     "LINKS",       "SHEET",    "SHAPES"};

// A drawing's user unit (a centimetre along the beam) in millimetres.
inline constexpr double kDxfPerUnit = 10;

// The height (of a capital) of a text of `points` in a beam's drawing whose
// elevation scale is `scale`: the text takes the share of the beam's width
// that it takes on the screen's band, the PDF's page and the PNG, 0.7 of its
// size.
double dxfTextHeight(double scale, int points);

// The elevation of one solve.
std::string beamDxf(const Solution& s);

// The schedule: its sheet, the members' elevations, the bent marks' shapes.
std::string scheduleDxf(const Project& project, const Schedule& schedule);

}  // namespace vek
